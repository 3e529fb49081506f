// Canvas tables: the object map, the row lists and the selection order built from a form and
// its objects, one row rebuilt after a move, and TAB stepping.
#include "designer/canvas_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pavix::canvas {
namespace {

// A form at rows 3 to 10, columns 5 to 34.
const FormRect kForm{3, 5, 30, 8};

// Row r of OBJMAP, columns 1 to 40: "." nothing, "#" the form, digits labels, letters fields.
std::string picture(const CanvasTables& t, int r) {
    std::string s;
    for (int c = 1; c <= 40; ++c) {
        const int code = t.objectAt(r, c);
        switch (objectKind(code)) {
            case ObjectKind::None: s += '.'; break;
            case ObjectKind::Form: s += '#'; break;
            case ObjectKind::Label: s += static_cast<char>('0' + code); break;
            case ObjectKind::Field: s += static_cast<char>('a' + code - 101); break;
        }
    }
    return s;
}

using Codes = std::vector<ObjectCode>;

TEST(CanvasTables, BuiltFromTheForm) {
    const std::vector<ObjectExtent> labels = {{3, 7, 5}, {5, 7, 4}};  // a title on the top border
    const std::vector<ObjectExtent> fields = {{5, 12, 6}, {7, 7, 10}};
    const CanvasTables t = buildCanvasTables(kForm, labels, fields);
    const char* const rows[] = {
        "........................................",  // row 2
        "....##11111#######################......",  // the top border under the title
        "....#............................#......", "....#.2222.aaaaaa................#......",
        "....#............................#......", "....#.bbbbbbbbbb.................#......",
        "....#............................#......", "....#............................#......",
        "....##############################......",  // the bottom border
        "........................................",  // row 11: shadow cells are not marked
    };
    for (int r = 2; r <= 11; ++r) EXPECT_EQ(picture(t, r), rows[r - 2]) << "row " << r;

    EXPECT_EQ(t.ROWOBJS[3], (Codes{1}));
    EXPECT_EQ(t.ROWOBJS[5], (Codes{2, 101}));
    EXPECT_EQ(t.ROWOBJS[7], (Codes{102}));
    EXPECT_TRUE(t.ROWOBJS[4].empty());
    EXPECT_EQ(t.OBJORDER, (Codes{255, 1, 2, 101, 102}));
    EXPECT_EQ(t.OBJPOS, 1);
    EXPECT_EQ(t.selected(), kFormCode);
    EXPECT_EQ(t.positionOf(101), 4);
    EXPECT_EQ(t.positionOf(103), 0);
}

TEST(CanvasTables, EmptyFormAndEdgesOfTheMap) {
    const CanvasTables t = buildCanvasTables({1, 1, 80, 25}, {}, {});
    EXPECT_EQ(t.OBJORDER, (Codes{255}));
    EXPECT_EQ(t.objectAt(1, 1), kFormCode);
    EXPECT_EQ(t.objectAt(1, 80), kFormCode);
    EXPECT_EQ(t.objectAt(25, 80), kFormCode);
    EXPECT_EQ(t.objectAt(12, 40), kNoCode);
    for (auto [r, c] : {std::pair{0, 0}, {1, 0}, {1, 81}, {-1, 5}, {kMapRows, 5}, {1000, 1000}}) {
        EXPECT_EQ(t.objectAt(r, c), kNoCode) << r << "," << c;
    }
}

TEST(CanvasTables, OverlapsAndRowRebuilds) {
    std::vector<ObjectExtent> labels = {{5, 7, 6}, {3, 8, 3}};
    const std::vector<ObjectExtent> fields = {{5, 10, 4}};
    CanvasTables t = buildCanvasTables(kForm, labels, fields);
    EXPECT_EQ(picture(t, 5), "....#.111aaaa....................#......");  // the later object wins

    rebuildRow(t, kForm, 5, labels, fields, labelCode(1));
    EXPECT_EQ(picture(t, 5), "....#.111111a....................#......");  // the object on top wins

    // Label 1 moved two columns right.
    labels[0].column = 9;
    rebuildRow(t, kForm, 5, labels, fields, labelCode(1));
    EXPECT_EQ(picture(t, 5), "....#...111111...................#......");
    rebuildRow(t, kForm, 5, labels, fields, kNoCode);
    EXPECT_EQ(picture(t, 5), "....#...1aaaa1...................#......");

    // The title moved along the top border: the border is marked again under its old cells.
    labels[1].column = 20;
    rebuildRow(t, kForm, 3, labels, fields, labelCode(2));
    EXPECT_EQ(picture(t, 3), "....###############222############......");

    // A label moved down from row 5 to row 6.
    t.ROWOBJS[5] = {101};
    t.ROWOBJS[6].push_back(1);
    labels[0].row = 6;
    rebuildRow(t, kForm, 5, labels, fields, kNoCode);
    rebuildRow(t, kForm, 6, labels, fields, labelCode(1));
    EXPECT_EQ(picture(t, 5), "....#....aaaa....................#......");
    EXPECT_EQ(picture(t, 6), "....#...111111...................#......");

    // The bottom border row keeps its border.
    rebuildRow(t, kForm, 10, labels, fields, kNoCode);
    EXPECT_EQ(picture(t, 10), "....##############################......");
}

// A move or a resize done on the tables in place gives what a rebuild gives.
TEST(CanvasTables, MovesAndResizesInPlaceEqualARebuild) {
    const std::vector<ObjectExtent> labels = {{5, 7, 5}, {6, 20, 3}};
    const std::vector<ObjectExtent> fields = {{5, 13, 6}, {8, 7, 10}, {9, 30, 2}};
    auto shifted = [](std::vector<ObjectExtent> v, int rows, int cols) {
        for (ObjectExtent& e : v) e.row += rows, e.column += cols;
        return v;
    };
    auto same = [](const CanvasTables& a, const CanvasTables& b) {
        return a.OBJMAP == b.OBJMAP && a.ROWOBJS == b.ROWOBJS && a.OBJORDER == b.OBJORDER;
    };
    const struct Move {
        int rows, cols;
        bool done;
    } moves[] = {{1, 0, true},   {-1, 0, true},  {0, 1, true},  {0, -1, true},
                 {12, 40, true}, {-2, -4, true}, {-3, 0, true},  // the top border on row 0, still on the map
                 {-4, 0, false},                                 // off the map: refused, the tables as they were
                 {0, 47, false}};
    for (const Move& m : moves) {
        CanvasTables t = buildCanvasTables(kForm, labels, fields);
        const CanvasTables before = t;
        const FormRect after{kForm.top + m.rows, kForm.left + m.cols, kForm.width, kForm.rows};
        EXPECT_EQ(shiftTables(t, kForm, m.rows, m.cols), m.done) << m.rows << "," << m.cols;
        const CanvasTables want =
            m.done ? buildCanvasTables(after, shifted(labels, m.rows, m.cols), shifted(fields, m.rows, m.cols))
                   : before;
        EXPECT_TRUE(same(t, want)) << m.rows << "," << m.cols;
    }
    // Every object stays inside the border.
    const FormRect sizes[] = {{3, 5, 30, 9}, {3, 5, 31, 8}, {2, 5, 30, 9},
                              {3, 4, 31, 8}, {4, 5, 29, 7}, {1, 1, 60, 20}};
    for (const FormRect& f : sizes) {
        CanvasTables t = buildCanvasTables(kForm, labels, fields);
        reframeTables(t, kForm, f);
        EXPECT_TRUE(same(t, buildCanvasTables(f, labels, fields)))
            << f.top << "," << f.left << "," << f.width << "," << f.rows;
    }
}

TEST(CanvasTables, TabOrder) {
    struct Case {
        int pos, count, next, previous;
    };
    const Case cases[] = {
        {1, 5, 2, 5},  // Shift+TAB on the form selects the last object
        {5, 5, 1, 4},  // TAB on the last object selects the form
        {3, 5, 4, 2},
        {1, 1, 1, 1},  // the form alone
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextPosition(c.pos, c.count), c.next) << c.pos << "/" << c.count;
        EXPECT_EQ(previousPosition(c.pos, c.count), c.previous) << c.pos << "/" << c.count;
    }
}

TEST(CanvasTables, ObjectCodes) {
    struct Case {
        int code;
        ObjectKind kind;
        int label, field;
    };
    const Case cases[] = {
        {0, ObjectKind::None, 0, 0},    {1, ObjectKind::Label, 1, 0},     {100, ObjectKind::Label, 100, 0},
        {101, ObjectKind::Field, 0, 1}, {226, ObjectKind::Field, 0, 126}, {227, ObjectKind::None, 0, 0},
        {254, ObjectKind::None, 0, 0},  {255, ObjectKind::Form, 0, 0},    {-1, ObjectKind::None, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(objectKind(c.code), c.kind) << c.code;
        EXPECT_EQ(labelNumber(c.code), c.label) << c.code;
        EXPECT_EQ(fieldNumber(c.code), c.field) << c.code;
    }
}

}  // namespace
}  // namespace pavix::canvas
