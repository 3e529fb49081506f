// The form window's keyboard moves and resizes and its mouse drags, with their limits.
#include "designer/canvas_geometry.h"

#include <algorithm>

#include <pavix/platform/kb.h>

namespace pavix::canvas {
namespace {

// v brought into lo .. hi; lo when the range is empty.
int confine(int v, int lo, int hi) {
    // The lower bound is applied last and so wins: 5 confined to 3 .. 1 gives 3.
    return std::max(lo, std::min(v, hi));
}

// The bottom limit follows the rows, the two side limits follow the columns.
ObjectBounds shifted(ObjectBounds b, int rows, int columns) {
    return {b.lowest + rows, b.leftmost + columns, b.rightmost + columns};
}

// Moves the frame and the object bounds together, so the room between them stays the same; the
// size is not touched.
void moveBy(FormGeometry& g, int rows, int columns) {
    g.top += rows;
    g.left += columns;
    if (g.objects) *g.objects = shifted(*g.objects, rows, columns);
}

}  // namespace

// Each of the four kinds has one margin of 1, one of 2 and zeros. The screen limits below are
// computed from these margins, so a new shadow kind needs its case here.
ShadowMargins shadowMargins(int shadowKind) {
    switch (shadowKind) {
        case 10: return {1, 0, 2, 0};
        case 20: return {1, 0, 0, 2};
        case 30: return {0, 1, 0, 2};
        case 40: return {0, 1, 2, 0};
        default: return {};
    }
}

std::optional<ObjectBounds> objectBounds(std::span<const ObjectExtent> objects) {
    if (objects.empty()) return std::nullopt;
    int bottom = objects[0].row, first = objects[0].column, end = objects[0].column + objects[0].length;
    for (const ObjectExtent& o : objects) {
        bottom = std::max(bottom, o.row);
        first = std::min(first, o.column);
        end = std::max(end, o.column + o.length);
    }
    // These are limits for the border, not the objects' own cells. One object at row 5, column 10,
    // length 4 gives 6, 9 and 15: the bottom border may rise to row 6, the left one come to column
    // 9, the right one to column 15.
    return ObjectBounds{bottom + 1, first - 1, end + 1};
}

ObjectSummary ObjectSummary::shifted(int rows, int columns) const {
    // Without objects the first and last positions describe nothing, so the summary is returned as
    // it is.
    if (!bounds) return *this;
    ObjectSummary s = *this;
    s.bounds = ObjectBounds{bounds->lowest + rows, bounds->leftmost + columns, bounds->rightmost + columns};
    s.firstRow += rows;
    s.lastRow += rows;
    s.firstColumn += columns;
    s.lastColumn += columns;
    return s;
}

// The first and last columns are where objects start, not where they end; the ends are in bounds.
// The cell count adds up the lengths, so overlapping cells count once for each object.
ObjectSummary summarizeObjects(std::span<const ObjectExtent> objects) {
    ObjectSummary s;
    s.bounds = objectBounds(objects);
    if (objects.empty()) return s;
    s.firstRow = s.lastRow = objects[0].row;
    s.firstColumn = s.lastColumn = objects[0].column;
    for (const ObjectExtent& o : objects) {
        s.firstRow = std::min(s.firstRow, o.row);
        s.lastRow = std::max(s.lastRow, o.row);
        s.firstColumn = std::min(s.firstColumn, o.column);
        s.lastColumn = std::max(s.lastColumn, o.column);
        s.cells += o.length;
    }
    return s;
}

bool shiftFits16Bits(const ObjectSummary& objects, int rows, int columns) {
    if (!objects.bounds) return true;
    // Rows and columns are checked apart, so the two corners stand for every object.
    const ObjectExtent corners[] = {{objects.firstRow, objects.firstColumn, 0},
                                    {objects.lastRow, objects.lastColumn, 0}};
    return shiftFits16Bits(std::span<const ObjectExtent>(corners), rows, columns);
}

// The limits for resizing, with a least size: the bottom border stays 2 rows below the top one or
// lower, which makes 3 rows. An empty form keeps 12 columns from either side: with left 10 and
// width 30, the right border stops at column 21 and the left one at 28.
ObjectBounds boundingValues(const FormGeometry& g) {
    const int leastLowest = g.top + 2;
    if (!g.objects) return {leastLowest, g.left + g.width - 12, g.left + 11};
    ObjectBounds b = *g.objects;
    b.lowest = std::max(b.lowest, leastLowest);
    return b;
}

// Top plus rows is the first row below the form, hence the comparison with one more than the
// screen has. On 25 rows a form without shadow at row 20 with 6 rows just fits.
bool fitsOnScreen(const FormGeometry& g, int screenRows) {
    const ShadowMargins m = shadowMargins(g.shadowKind);
    return g.top - m.above >= 1 && g.left - m.left >= 1 && g.top + g.rows + m.below <= screenRows + 1 &&
           g.left + g.width + m.right <= 81;
}

// The corners are inclusive and are not clipped to the screen here.
Rect shadowedArea(const FormGeometry& g) {
    const ShadowMargins m = shadowMargins(g.shadowKind);
    return {g.top - m.above, g.left - m.left, g.top + g.rows + m.below - 1, g.left + g.width + m.right - 1};
}

// True from the last row but one: on 25 rows, a form whose shadow or border ends in row 24 counts,
// one ending in row 23 does not.
bool reachesInfoLine(const FormGeometry& g, int screenRows) {
    return g.top + g.rows + shadowMargins(g.shadowKind).below > screenRows - 1;
}

std::optional<Arrow> arrowOf(int key) {
    switch (key) {
        case kUp: return Arrow::Up;
        case kDown: return Arrow::Down;
        case kLeft: return Arrow::Left;
        case kRight: return Arrow::Right;
        default: return std::nullopt;
    }
}

bool shiftFits16Bits(std::span<const ObjectExtent> objects, int rows, int columns) {
    // Added in a wider type, so that the sum cannot overflow before it is tested.
    const auto fits = [](long long v) { return v >= -32768 && v <= 32767; };
    for (const ObjectExtent& o : objects)
        if (!fits(static_cast<long long>(o.row) + rows) || !fits(static_cast<long long>(o.column) + columns))
            return false;
    return true;
}

// Every refusal returns before g is changed. The shifts in the step tell the caller how far the
// objects have to move; after a resize they stay unset, as the objects keep their places.
KeyStep formKey(FormGeometry& g, Arrow arrow, bool resize, int screenRows) {
    const ShadowMargins m = shadowMargins(g.shadowKind);
    const ObjectBounds b = boundingValues(g);
    KeyStep step;
    switch (arrow) {
        case Arrow::Down:
            // Moving down and growing both need one more free row below, so one test serves both.
            if (g.top + g.rows + m.below >= screenRows + 1) return step;
            if (resize) {
                ++g.rows;
            } else {
                step.rowShift = 1;
            }
            break;
        case Arrow::Up:
            if (resize) {
                // Refused once the bottom border stands at the limit: with lowest 6 and the border
                // in row 6, top plus rows is 7.
                if (g.top + g.rows <= b.lowest + 1) return step;
                --g.rows;
            } else {
                if (g.top - m.above <= 1) return step;
                step.rowShift = -1;
            }
            break;
        case Arrow::Right:
            if (g.left + g.width + m.right >= 81) return step;
            if (resize) {
                ++g.width;
            } else {
                step.columnShift = 1;
            }
            break;
        case Arrow::Left:
            if (resize) {
                if (g.left + g.width <= b.rightmost + 1) return step;
                --g.width;
            } else {
                if (g.left - m.left <= 1) return step;
                step.columnShift = -1;
            }
            break;
    }
    // For a resize both shifts are zero and this changes nothing.
    moveBy(g, step.rowShift, step.columnShift);
    step.done = true;
    return step;
}

FormDrag formDragAt(const FormGeometry& g, Cell pressed) {
    const int bottom = g.top + g.rows - 1, right = g.left + g.width - 1;
    const int r = pressed.row, c = pressed.column;
    if (r < g.top || r > bottom || c < g.left || c > right) return FormDrag::None;
    // The order decides the corners: the whole top row moves the form, corners included, and the
    // bottom corners are taken before the plain side columns.
    if (r == g.top) return FormDrag::Move;
    if (r == bottom) {
        if (c == g.left) return FormDrag::LeftEdgeHeight;
        if (c == right) return FormDrag::HeightWidth;
        return FormDrag::Height;
    }
    if (c == right) return FormDrag::Width;
    if (c == g.left) return FormDrag::LeftEdge;
    return FormDrag::None;
}

Rect dragConfinement(const FormGeometry& g, FormDrag drag, int screenRows) {
    const ShadowMargins m = shadowMargins(g.shadowKind);
    const ObjectBounds b = boundingValues(g);
    const int bottom = g.top + g.rows - 1, right = g.left + g.width - 1;
    // Rows of the bottom border, columns of the right and of the left border.
    const int lowest = std::min(b.lowest, bottom), bottomLimit = screenRows - m.below;
    const int rightmost = std::min(b.rightmost, right), rightLimit = 80 - m.right;
    const int leftLimit = m.left + 1, leftmost = std::max(b.leftmost, g.left);
    const int innerTop = g.top + 1, innerBottom = g.top + g.rows - 2;
    switch (drag) {
        // The lowest row still leaves room for the whole form: 10 rows on a 25-row screen without
        // shadow give 16, and the form ends in row 25.
        case FormDrag::Move: return {m.above + 1, m.left + 2, screenRows - g.rows - m.below + 1, 79 - m.right};
        case FormDrag::Height: return {lowest, g.left + 1, bottomLimit, g.left + g.width - 2};
        case FormDrag::Width: return {innerTop, rightmost, innerBottom, rightLimit};
        case FormDrag::HeightWidth: return {lowest, rightmost, bottomLimit, rightLimit};
        case FormDrag::LeftEdge: return {innerTop, leftLimit, innerBottom, leftmost};
        case FormDrag::LeftEdgeHeight: return {lowest, leftLimit, bottomLimit, leftmost};
        case FormDrag::None: break;
    }
    return {1, 1, screenRows, 80};
}

// Computed from the geometry at the start of the drag, not from the last step, so rounding at the
// limits does not add up and returning the pointer returns the form.
FormGeometry dragForm(const FormGeometry& start, FormDrag drag, Cell pressed, Cell pointer, int screenRows) {
    const Rect box = dragConfinement(start, drag, screenRows);
    const auto inBox = [&box](Cell c) {
        return Cell{confine(c.row, box.top, box.bottom), confine(c.column, box.left, box.right)};
    };
    const Cell p = inBox(pointer);
    const int right = start.left + start.width - 1;
    FormGeometry g = start;
    switch (drag) {
        case FormDrag::Move: {
            // The pressed cell is confined like the pointer. A press in column 1, outside the box,
            // would otherwise shift the form by a column before the pointer moved.
            const Cell from = inBox(pressed);
            moveBy(g, p.row - from.row, p.column - from.column);
            break;
        }
        case FormDrag::Height: g.rows = p.row - g.top + 1; break;
        case FormDrag::Width: g.width = p.column - g.left + 1; break;
        case FormDrag::HeightWidth:
            g.rows = p.row - g.top + 1;
            g.width = p.column - g.left + 1;
            break;
        case FormDrag::LeftEdgeHeight: g.rows = p.row - g.top + 1; [[fallthrough]];
        case FormDrag::LeftEdge:
            // The right border stays put: with left 10 and width 30 it is in column 39, and a
            // pointer in column 15 gives left 15 and width 25.
            g.left = p.column;
            g.width = right - g.left + 1;
            break;
        case FormDrag::None: return start;
    }

    // Keep the form and its shadow on the screen: a move shifts the form back, a resize
    // gives up size.
    const ShadowMargins m = shadowMargins(g.shadowKind);
    if (drag == FormDrag::Move) {
        // If the form is too tall for the screen the range is empty and the top limit wins, which
        // keeps the top border in view.
        const int top = confine(g.top, m.above + 1, screenRows + 1 - m.below - g.rows);
        const int left = confine(g.left, m.left + 1, 81 - m.right - g.width);
        moveBy(g, top - g.top, left - g.left);
    } else {
        g.rows = std::min(g.rows, screenRows + 1 - m.below - g.top);
        g.width = std::min(g.width, 81 - m.right - g.left);
        // The width gives up as many columns as the left border is pushed back, so the right
        // border does not move.
        if (g.left < m.left + 1) {
            g.width -= m.left + 1 - g.left;
            g.left = m.left + 1;
        }
    }
    return g;
}

}  // namespace pavix::canvas
