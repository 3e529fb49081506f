// Canvas geometry: the form window's keyboard moves and resizes, its mouse drags, and the
// limits that keep it on the screen with its shadow and around its objects.
#include "designer/canvas_geometry.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include <pavix/platform/kb.h>

namespace pavix::canvas {
namespace {

// A new form: rows 6 to 20, columns 11 to 70, lower-right shadow, no objects.
FormGeometry newForm(int shadow = 10) {
    // Top, left, width and rows: the last row is 6 + 15 - 1 = 20 and the last column 11 + 60 - 1 =
    // 70, the borders that most limits below are counted from.
    return {6, 11, 60, 15, shadow, std::nullopt};
}

// Keeps only the bounds of the objects, not the objects themselves. g is a copy, so a form shared
// between cases is left as it was.
FormGeometry withObjects(FormGeometry g, std::vector<ObjectExtent> objects) {
    g.objects = objectBounds(objects);
    return g;
}

// Leaves the object bounds empty, so the form's limits come from its own size; an expected form
// that has objects is wrapped in withObjects().
FormGeometry at(int top, int left, int width, int rows, int shadow) {
    return {top, left, width, rows, shadow, {}};
}

// Presses the key until the form refuses it; the number of presses that acted.
int pressUntilRefused(FormGeometry& g, Arrow a, bool resize, int screenRows) {
    // formKey() changes g in place when it acts, so each pass tries the key on the form the last
    // one left. The refused press is not counted. The cap of 100 ends the loop if no refusal
    // comes; the greatest count expected below is 48.
    int n = 0;
    while (n < 100 && formKey(g, a, resize, screenRows).done) ++n;
    return n;
}

// Margins read below, above, right, left; areas read top, left, bottom, right. Kind 10 adds one
// row below and two columns on the right, so rows 6 to 20 become 6 to 21 and columns 11 to 70
// become 11 to 72. An unknown kind such as 5 adds nothing.
TEST(CanvasGeometry, ShadowMarginsAndArea) {
    struct Case {
        int shadow;
        ShadowMargins m;
        Rect area;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {6, 11, 20, 70}},  {10, {1, 0, 2, 0}, {6, 11, 21, 72}},
        {20, {1, 0, 0, 2}, {6, 9, 21, 70}},  {30, {0, 1, 0, 2}, {5, 9, 20, 70}},
        {40, {0, 1, 2, 0}, {5, 11, 20, 72}}, {5, {0, 0, 0, 0}, {6, 11, 20, 70}},  // not a shadow kind
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shadowMargins(c.shadow), c.m) << c.shadow;
        EXPECT_EQ(shadowedArea(newForm(c.shadow)), c.area) << c.shadow;
    }
}

// The values are the highest row the bottom border may take, then the furthest right the left
// border may stand, then the furthest left the right border may stand. An empty form counts each
// from the opposite border: 6 + 2 = 8, 70 - 11 = 59 and 11 + 11 = 22.
TEST(CanvasGeometry, BoundingValues) {
    // No objects: the form keeps at least 3 rows and 12 columns, wherever it stands.
    EXPECT_EQ(boundingValues(newForm()), (ObjectBounds{8, 59, 22}));
    // The borders are at rows 2 and 5 and columns 5 and 34: 2 + 2 = 4, 34 - 11 = 23, 5 + 11 = 16.
    EXPECT_EQ(boundingValues(at(2, 5, 30, 4, 0)), (ObjectBounds{4, 23, 16}));

    // Objects: bottom-most row + 1, left-most column - 1, furthest end (column + length) + 1.
    const std::vector<ObjectExtent> objects = {{9, 20, 5}, {14, 15, 3}, {10, 40, 12}};
    // The extremes may come from different objects: the second gives 14 + 1 = 15 and 15 - 1 = 14,
    // the third gives 40 + 12 + 1 = 53.
    EXPECT_EQ(objectBounds(objects), (ObjectBounds{15, 14, 53}));
    // No objects is nullopt, not a set of zeros, which tells boundingValues() apart from real
    // bounds that it must use the form's size.
    EXPECT_EQ(objectBounds({}), std::nullopt);
    EXPECT_EQ(boundingValues(withObjects(newForm(), objects)), (ObjectBounds{15, 14, 53}));

    // Objects only on the top border (a title): the form still keeps 3 rows.
    EXPECT_EQ(boundingValues(withObjects(newForm(), {{6, 12, 5}})).lowest, 8);
}

// Keys that are not arrows must give nullopt, since a direction returned for them would move the
// form.
TEST(CanvasGeometry, ArrowKeysOfKeyCodes) {
    EXPECT_EQ(arrowOf(kUp), Arrow::Up);
    EXPECT_EQ(arrowOf(kDown), Arrow::Down);
    EXPECT_EQ(arrowOf(kLeft), Arrow::Left);
    EXPECT_EQ(arrowOf(kRight), Arrow::Right);
    EXPECT_EQ(arrowOf(kTab), std::nullopt);
    EXPECT_EQ(arrowOf(kHome), std::nullopt);
}

// Each key held down until it stops: where the form ends up.
TEST(CanvasGeometry, KeyboardLimits) {
    struct Case {
        const char* what;
        FormGeometry start;
        Arrow arrow;
        bool resize;
        int screenRows;
        int presses;
        FormGeometry end;
    };
    // The title alone would let the bottom border rise to row 6 + 1 = 7, leaving 2 rows. The
    // minimum of 3 rows sets the limit at row 8, 12 presses up from row 20.
    const FormGeometry titled = withObjects(newForm(), {{6, 12, 5}});
    // The bottom border can rise from row 17 to 12, 5 presses, and the right border can come in
    // from column 22 to 14 + 5 + 1 = 20, 2 presses. That leaves 10 columns: the minimum of 12
    // applies to an empty form, not to one with objects.
    const FormGeometry inner = withObjects(at(6, 11, 12, 12, 0), {{11, 14, 5}});  // last cell in column 18
    // The press count is the room left beside the form and its shadow. Kind 10 reaches row 21 and
    // column 72, so there are 25 - 21 = 4 steps down and 80 - 72 = 8 steps right. A shadow on the
    // opposite side takes no room, and growing stops where moving does.
    const Case cases[] = {
        {"shadow 10 stops one row above the last row", newForm(10), Arrow::Down, false, 25, 4, at(10, 11, 60, 15, 10)},
        {"no shadow reaches the last row", newForm(0), Arrow::Down, false, 25, 5, at(11, 11, 60, 15, 0)},
        {"shadow 20 is below too", newForm(20), Arrow::Down, false, 25, 4, at(10, 11, 60, 15, 20)},
        {"an upper shadow does not limit Down", newForm(40), Arrow::Down, false, 25, 5, at(11, 11, 60, 15, 40)},
        {"a taller screen", newForm(10), Arrow::Down, false, 50, 29, at(35, 11, 60, 15, 10)},
        {"Shift+Down grows to the same limit", newForm(10), Arrow::Down, true, 25, 4, at(6, 11, 60, 19, 10)},
        {"Up with no shadow reaches row 1", newForm(0), Arrow::Up, false, 25, 5, at(1, 11, 60, 15, 0)},
        {"Up with an upper shadow stops at row 2", newForm(30), Arrow::Up, false, 25, 4, at(2, 11, 60, 15, 30)},
        {"shadow 40 is above too", newForm(40), Arrow::Up, false, 25, 4, at(2, 11, 60, 15, 40)},
        {"Right with a right shadow stops at border 78", newForm(10), Arrow::Right, false, 25, 8,
         at(6, 19, 60, 15, 10)},
        {"Right with no shadow reaches column 80", newForm(0), Arrow::Right, false, 25, 10, at(6, 21, 60, 15, 0)},
        {"a left shadow does not limit Right", newForm(20), Arrow::Right, false, 25, 10, at(6, 21, 60, 15, 20)},
        {"Shift+Right grows to the same limit", newForm(40), Arrow::Right, true, 25, 8, at(6, 11, 68, 15, 40)},
        {"Left with a left shadow stops at column 3", newForm(20), Arrow::Left, false, 25, 8, at(6, 3, 60, 15, 20)},
        {"shadow 30 is left too", newForm(30), Arrow::Left, false, 25, 8, at(6, 3, 60, 15, 30)},
        {"Left with no shadow reaches column 1", newForm(0), Arrow::Left, false, 25, 10, at(6, 1, 60, 15, 0)},
        {"an empty form of 3 rows ignores Shift+Up", at(3, 11, 60, 3, 10), Arrow::Up, true, 25, 0,
         at(3, 11, 60, 3, 10)},
        {"an empty form shrinks to 3 rows", newForm(), Arrow::Up, true, 25, 12, at(6, 11, 60, 3, 10)},
        {"an empty form of 12 columns ignores Shift+Left", at(6, 11, 12, 15, 10), Arrow::Left, true, 25, 0,
         at(6, 11, 12, 15, 10)},
        {"an empty form shrinks to 12 columns", newForm(), Arrow::Left, true, 25, 48, at(6, 11, 12, 15, 10)},
        {"the bottom border stops right below the lowest object", inner, Arrow::Up, true, 25, 5,
         withObjects(at(6, 11, 12, 7, 0), {{11, 14, 5}})},
        {"the right border stops one column clear of the object's last cell", inner, Arrow::Left, true, 25, 2,
         withObjects(at(6, 11, 10, 12, 0), {{11, 14, 5}})},
        {"a form with only a title keeps 3 rows", titled, Arrow::Up, true, 25, 12,
         withObjects(at(6, 11, 60, 3, 10), {{6, 12, 5}})},
    };
    for (const Case& c : cases) {
        FormGeometry g = c.start;
        EXPECT_EQ(pressUntilRefused(g, c.arrow, c.resize, c.screenRows), c.presses) << c.what;
        EXPECT_EQ(g, c.end) << c.what;
        // At its limit the form must still fit with its shadow, so formKey() and fitsOnScreen()
        // have to agree on where the screen ends.
        EXPECT_TRUE(fitsOnScreen(g, c.screenRows)) << c.what;
    }
}

// What one allowed key changes, and how far the objects move with the form.
TEST(CanvasGeometry, KeyboardEffects) {
    struct Case {
        Arrow arrow;
        bool resize;
        int dTop, dLeft, dWidth, dRows, rowShift, columnShift;
    };
    const Case cases[] = {
        {Arrow::Down, false, 1, 0, 0, 0, 1, 0},  {Arrow::Up, false, -1, 0, 0, 0, -1, 0},
        {Arrow::Right, false, 0, 1, 0, 0, 0, 1}, {Arrow::Left, false, 0, -1, 0, 0, 0, -1},
        {Arrow::Down, true, 0, 0, 0, 1, 0, 0},   {Arrow::Up, true, 0, 0, 0, -1, 0, 0},
        {Arrow::Right, true, 0, 0, 1, 0, 0, 0},  {Arrow::Left, true, 0, 0, -1, 0, 0, 0},
    };
    // The form stands clear of the screen's edges and the object clear of the borders, so none of
    // the eight single steps is refused.
    const FormGeometry start = withObjects(newForm(), {{10, 20, 5}});
    for (const Case& c : cases) {
        FormGeometry g = start;
        const KeyStep step = formKey(g, c.arrow, c.resize, 25);
        const std::string what = std::to_string(static_cast<int>(c.arrow)) + (c.resize ? " resize" : " move");
        ASSERT_TRUE(step.done) << what;
        EXPECT_EQ(g.top - start.top, c.dTop) << what;
        EXPECT_EQ(g.left - start.left, c.dLeft) << what;
        EXPECT_EQ(g.width - start.width, c.dWidth) << what;
        EXPECT_EQ(g.rows - start.rows, c.dRows) << what;
        EXPECT_EQ(step.rowShift, c.rowShift) << what;
        EXPECT_EQ(step.columnShift, c.columnShift) << what;
        // The object in row 10, columns 20 to 24, starts with bounds 11, 19 and 26. A move carries
        // them along by its own step; a resize has shifts of 0 and must leave them alone.
        EXPECT_EQ(g.objects, (ObjectBounds{11 + c.rowShift, 19 + c.columnShift, 26 + c.columnShift})) << what;
    }
}

TEST(CanvasGeometry, ObjectBoundsFollowKeyboardMoves) {
    // An object 5 rows below the top border whose last cell is 4 columns left of the right border.
    FormGeometry g = withObjects(at(6, 11, 20, 10, 0), {{11, 14, 13}});
    // After both loops the form's corner is at row 9, column 13, and the bounds have gone from 12,
    // 13, 28 to 15, 15, 30. Bounds left at the old place would let the borders cut into the object
    // below.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(formKey(g, Arrow::Down, false, 25).done);
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(formKey(g, Arrow::Right, false, 25).done);
    // The bottom border rises from row 18 to the moved limit, row 15.
    EXPECT_EQ(pressUntilRefused(g, Arrow::Up, true, 25), 3);
    EXPECT_EQ(g.rows, 7);  // the bottom border right below the object
    EXPECT_EQ(pressUntilRefused(g, Arrow::Left, true, 25), 2);
    EXPECT_EQ(g.width, 18);  // the right border in column 30, the object's last cell in 28

    // An empty form's limits follow its size: after growing, it still shrinks from the left
    // edge to 12 columns and no further.
    FormGeometry e = newForm();
    ASSERT_TRUE(formKey(e, Arrow::Left, true, 25).done);
    // With 59 columns the right border is in column 69, so the left edge may come in to 69 - 11 =
    // 58. The limit kept from the old width, 59, would leave only 11 columns.
    EXPECT_EQ(dragConfinement(e, FormDrag::LeftEdge, 25).right, 11 + 59 - 12);
}

// Rows and columns must stay within -32768 to 32767 after the shift. One object that would leave
// that range refuses the move for all: the one at 32767 cannot go down although the other has
// room. An empty list has nothing to overflow.
TEST(CanvasGeometry, AMoveKeepsEveryObjectWithin16Bits) {
    struct Case {
        std::vector<ObjectExtent> objects;
        int rows, columns;
        bool fits;
    };
    const Case cases[] = {
        {{}, -1, -1, true},
        {{{-32768, -32768, 20}}, 0, 0, true},
        {{{-32768, -32768, 20}}, 0, -1, false},  // one column left: -32769
        {{{-32768, -32768, 20}}, -1, 0, false},
        {{{-32768, -32768, 20}}, 1, 1, true},
        {{{8, 24, 20}, {32767, 32767, 1}}, 1, 0, false},
        {{{8, 24, 20}, {32767, 32767, 1}}, 0, 1, false},
        {{{8, 24, 20}, {32767, 32767, 1}}, -60, -60, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shiftFits16Bits(c.objects, c.rows, c.columns), c.fits)
            << c.objects.size() << " objects by " << c.rows << "," << c.columns;
}

// The answer turns true as soon as the form or its lower shadow is on the row above the last, such
// as 24 of 25 or 49 of 50. It is thus known before the step that covers the information line.
TEST(CanvasGeometry, InfoLineReached) {
    struct Case {
        FormGeometry g;
        bool reaches;
        // Cases that leave this out are for a screen of 25 rows.
        int screenRows = 25;
    };
    const Case cases[] = {
        {at(10, 11, 60, 14, 0), false},   // bottom row 23
        {at(11, 11, 60, 14, 0), true},    // bottom row 24: a step down covers row 25
        {at(12, 11, 60, 14, 0), true},    // on row 25
        {at(10, 11, 60, 14, 10), true},   // its shadow on row 24
        {at(10, 11, 60, 14, 30), false},  // an upper shadow adds nothing below
        {at(9, 11, 60, 14, 20), false},     {at(12, 11, 60, 14, 0), false, 50},  // the information line on row 50
        {at(35, 11, 60, 14, 0), false, 50},                                      // bottom row 48
        {at(36, 11, 60, 14, 0), true, 50},                                       // bottom row 49
        {at(29, 11, 60, 14, 0), true, 43},                                       // bottom row 42
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesInfoLine(c.g, c.screenRows), c.reaches)
            << c.g.top << " " << c.g.shadowKind << " " << c.screenRows;
}

TEST(CanvasGeometry, FitsOnScreen) {
    // Whether a shadow fits a form where it stands (the shadow dialog's test).
    struct Case {
        FormGeometry g;
        bool fits;
    };
    // Kinds 20 and 30 need two columns on the left, so a left border in column 2 fails and column
    // 3 passes. Kinds 10 and 40 need two on the right, so a right border in 79 fails and 78
    // passes. A top border in row 1 fails for 30 and 40, a bottom border in row 25 for 10 and 20.
    const Case cases[] = {
        {at(6, 2, 60, 15, 20), false},   {at(6, 2, 60, 15, 30), false},   {at(6, 3, 60, 15, 20), true},
        {at(6, 2, 60, 15, 10), true},    {at(6, 20, 60, 15, 10), false},  // right border 79
        {at(6, 20, 60, 15, 40), false},  {at(6, 19, 60, 15, 40), true},   {at(6, 20, 60, 15, 20), true},
        {at(1, 11, 60, 15, 30), false},  {at(1, 11, 60, 15, 40), false},  {at(2, 11, 60, 15, 30), true},
        {at(1, 11, 60, 15, 10), true},   {at(11, 11, 60, 15, 10), false},  // bottom row 25
        {at(11, 11, 60, 15, 20), false}, {at(10, 11, 60, 15, 20), true},  {at(11, 11, 60, 15, 40), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitsOnScreen(c.g, 25), c.fits) << c.g.top << "," << c.g.left << " shadow " << c.g.shadowKind;
    }
}

TEST(CanvasGeometry, DragKindOfPressedCell) {
    struct Case {
        Cell cell;
        FormDrag drag;
    };
    // The whole top border moves the form, corners included, so the top edge has no resize. A
    // bottom corner joins the height with the side it stands on. Only border cells count: column
    // 71 belongs to the shadow and starts nothing.
    const Case cases[] = {
        {{6, 11}, FormDrag::Move},      {{6, 40}, FormDrag::Move},
        {{6, 70}, FormDrag::Move},      {{20, 40}, FormDrag::Height},
        {{10, 70}, FormDrag::Width},    {{20, 70}, FormDrag::HeightWidth},
        {{10, 11}, FormDrag::LeftEdge}, {{20, 11}, FormDrag::LeftEdgeHeight},
        {{10, 40}, FormDrag::None},  // inside
        {{21, 40}, FormDrag::None},  // the shadow
        {{10, 71}, FormDrag::None},     {{5, 40}, FormDrag::None},
        {{10, 10}, FormDrag::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formDragAt(newForm(), c.cell), c.drag) << c.cell.row << "," << c.cell.column;
    }
}

// Each box is the area the pointer is held to, as top, left, bottom, right. In a resize the
// dragged border follows the pointer, so the box ends where that border must stop. The other
// direction just stays between the borders, such as rows 7 to 19 for a width drag.
TEST(CanvasGeometry, DragConfinement) {
    struct Case {
        const char* what;
        FormGeometry g;
        FormDrag drag;
        Rect box;
    };
    const FormGeometry objects = withObjects(newForm(), {{12, 20, 10}});  // lowest 13, leftmost 19, rightmost 31
    // The object's own limit would be column 61 + 9 + 1 = 71, outside the right border. The width
    // box starts at the border's column 70 instead, so a press there does not widen the form.
    const FormGeometry touching = withObjects(newForm(), {{12, 61, 9}});  // last cell 69, by the border
    // For a move the rows are those the top border can take: with kind 10, 15 rows and the
    // shadow's row end on row 25 from row 10. The columns stay one inside the borders' reach: the
    // borders can get to columns 1 and 78, the box holds 2 to 77.
    const Case cases[] = {
        {"move", newForm(10), FormDrag::Move, {1, 2, 10, 77}},
        {"move, upper-left shadow", newForm(30), FormDrag::Move, {2, 4, 11, 79}},
        {"height, empty", newForm(10), FormDrag::Height, {8, 12, 24, 69}},
        {"width, empty", newForm(10), FormDrag::Width, {7, 22, 19, 78}},
        {"both, empty", newForm(10), FormDrag::HeightWidth, {8, 22, 24, 78}},
        {"left edge, empty", newForm(10), FormDrag::LeftEdge, {7, 1, 19, 59}},
        {"left edge, left shadow", newForm(20), FormDrag::LeftEdge, {7, 3, 19, 59}},
        {"left edge and height, empty", newForm(20), FormDrag::LeftEdgeHeight, {8, 3, 24, 59}},
        {"height, object", objects, FormDrag::Height, {13, 12, 24, 69}},
        {"width, object", objects, FormDrag::Width, {7, 31, 19, 78}},
        {"left edge, object", objects, FormDrag::LeftEdge, {7, 1, 19, 19}},
        {"both, no shadow", withObjects(newForm(0), {{12, 20, 10}}), FormDrag::HeightWidth, {13, 31, 25, 80}},
        {"width, object touching the border", touching, FormDrag::Width, {7, 70, 19, 78}},
        // Objects standing on a border (a file written elsewhere): that border cannot come in, and
        // pressing it does not push it out.
        {"left edge, object on the left border",
         withObjects(newForm(), {{12, 11, 5}}),
         FormDrag::LeftEdge,
         {7, 1, 19, 11}},
        {"height, object on the bottom border",
         withObjects(newForm(), {{20, 20, 5}}),
         FormDrag::Height,
         {20, 12, 24, 69}},
        {"none", newForm(10), FormDrag::None, {1, 1, 25, 80}},
    };
    for (const Case& c : cases) EXPECT_EQ(dragConfinement(c.g, c.drag, 25), c.box) << c.what;
}

TEST(CanvasGeometry, DragResults) {
    struct Case {
        const char* what;
        FormGeometry start;
        Cell pressed, pointer;
        FormGeometry end;
    };
    const FormGeometry objects = withObjects(newForm(), {{12, 20, 10}});
    // Its corner in column 1 lies outside the move box, which starts in column 2, so the press
    // counts as column 2. A pointer in column 2 then moves nothing, and one in column 7 moves the
    // form 7 - 2 = 5 columns, to column 6.
    const FormGeometry cornered = at(1, 1, 30, 10, 0);
    // A move adds pointer minus press, 8 - 6 rows and 33 - 30 columns in the first case, to the
    // form and its objects. A width drag to column 25 is held at 31, giving 31 - 11 + 1 = 21
    // columns. A left edge dragged to column 5 keeps the right border in 70, giving 70 - 5 + 1 =
    // 66.
    const Case cases[] = {
        {"move", objects, {6, 30}, {8, 33}, withObjects(at(8, 14, 60, 15, 10), {{14, 23, 10}})},
        {"move up and left", newForm(), {6, 11}, {3, 5}, at(3, 5, 60, 15, 10)},
        {"move stops at the right edge", newForm(), {6, 11}, {6, 77}, at(6, 19, 60, 15, 10)},
        {"move stops at the bottom", newForm(), {6, 40}, {25, 40}, at(10, 11, 60, 15, 10)},
        {"move stops at the left edge with a left shadow", newForm(20), {6, 60}, {6, 4}, at(6, 3, 60, 15, 20)},
        {"pressing the corner in column 1 does not move", cornered, {1, 1}, {1, 2}, cornered},
        {"pressing the corner in column 80", at(1, 51, 30, 10, 0), {1, 80}, {1, 79}, at(1, 51, 30, 10, 0)},
        {"move back after the grab point was confined", cornered, {1, 1}, {4, 7}, at(4, 6, 30, 10, 0)},
        {"height", objects, {20, 40}, {22, 40}, withObjects(at(6, 11, 60, 17, 10), {{12, 20, 10}})},
        {"height stops below the objects",
         objects,
         {20, 40},
         {3, 40},
         withObjects(at(6, 11, 60, 8, 10), {{12, 20, 10}})},
        {"height stops above the shadow's last row", newForm(), {20, 40}, {25, 40}, at(6, 11, 60, 19, 10)},
        {"width", newForm(), {10, 70}, {12, 75}, at(6, 11, 65, 15, 10)},
        {"width stops at the shadow", newForm(), {10, 70}, {10, 80}, at(6, 11, 68, 15, 10)},
        {"width stops right of the objects",
         objects,
         {10, 70},
         {10, 25},
         withObjects(at(6, 11, 21, 15, 10), {{12, 20, 10}})},
        {"both", newForm(), {20, 70}, {22, 75}, at(6, 11, 65, 17, 10)},
        {"both to the least size", newForm(), {20, 70}, {1, 1}, at(6, 11, 12, 3, 10)},
        {"left edge", newForm(), {10, 11}, {12, 5}, at(6, 5, 66, 15, 10)},
        {"left edge stops at the objects",
         objects,
         {10, 11},
         {10, 25},
         withObjects(at(6, 19, 52, 15, 10), {{12, 20, 10}})},
        {"left edge keeps an empty form 12 wide", newForm(), {10, 11}, {10, 65}, at(6, 59, 12, 15, 10)},
        {"left edge stops at a left shadow", newForm(30), {10, 11}, {10, 1}, at(6, 3, 68, 15, 30)},
        {"left edge and height; the top stays", newForm(), {20, 11}, {22, 5}, at(6, 5, 66, 17, 10)},
        {"a press elsewhere changes nothing", newForm(), {10, 40}, {12, 45}, newForm()},
    };
    for (const Case& c : cases) {
        const FormDrag drag = formDragAt(c.start, c.pressed);
        // Takes the form as it stood at the press together with both cells, so a single call gives
        // the end of the drag with no steps between.
        const FormGeometry g = dragForm(c.start, drag, c.pressed, c.pointer, 25);
        EXPECT_EQ(g, c.end) << c.what;
        // Must hold even for a pointer in column 80 or row 25, where the shadow still needs its
        // own cells beyond the border.
        EXPECT_TRUE(fitsOnScreen(g, 25)) << c.what;
    }
}

TEST(CanvasGeometry, AnObjectSummaryMovesWithItsObjects) {
    // The summary kept across form moves equals the one worked out from the moved objects,
    // and its 16-bit check gives what the check over every object gives.
    std::mt19937 rng(21);
    // Both ends of a range can be drawn: objects of length 0, empty lists, and places off the
    // screen on either side are part of the test.
    std::uniform_int_distribution<int> place(-40, 120), length(0, 78), count(0, 12);
    // Places from -40 to 120 stay within 16 bits when shifted by 32000 either way. The last pair
    // pushes out rows below -8 and columns above 7, so the check can give both answers.
    const std::pair<int, int> shifts[] = {{0, 0}, {1, 0}, {0, -1}, {-7, 13}, {32000, 0}, {0, -32000}, {-32760, 32760}};
    for (int round = 0; round < 200; ++round) {
        std::vector<ObjectExtent> objects(static_cast<size_t>(count(rng)));
        // Braces evaluate their values from left to right, so the draws are taken as row, column
        // and length in that order.
        for (ObjectExtent& o : objects) o = ObjectExtent{place(rng), place(rng), length(rng)};
        const ObjectSummary s = summarizeObjects(objects);
        EXPECT_EQ(s.bounds, objectBounds(objects));
        // The count is the plain sum of the lengths, so cells shared by overlapping objects count
        // once for each object.
        int cells = 0;
        for (const ObjectExtent& o : objects) cells += o.length;
        EXPECT_EQ(s.cells, cells);
        for (const auto& [rows, columns] : shifts) {
            // Starts again from the unmoved objects, so that the shifts do not add up.
            std::vector<ObjectExtent> moved = objects;
            for (ObjectExtent& o : moved) {
                o.row += rows;
                o.column += columns;
            }
            // Compared even for shifts that do not fit 16 bits: shifted() does the sums without a
            // limit, and refusing the move is left to shiftFits16Bits().
            EXPECT_EQ(s.shifted(rows, columns), summarizeObjects(moved)) << round << " by " << rows << "," << columns;
            EXPECT_EQ(shiftFits16Bits(s, rows, columns), shiftFits16Bits(objects, rows, columns))
                << round << " by " << rows << "," << columns;
        }
    }
}

}  // namespace
}  // namespace pavix::canvas
