// The form's moves and resizes on the canvas: by one cell with the arrow keys (Shift: resize)
// and by its border with the mouse, redrawing only the window where the objects allow it.
#include <algorithm>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/canvas_parts.h"
#include "designer/designer.h"
#include "designer/texts.h"

namespace pavix {

using canvas::FormGeometry;
using canvas_parts::borderChars;
using canvas_parts::BorderChars;
using canvas_parts::eraseMarks;
using canvas_parts::formRect;
using canvas_parts::H;
using canvas_parts::kOutlineAttr;
using canvas_parts::marks;
using canvas_parts::paintDesktopOver;
using canvas_parts::presentGeometry;
using canvas_parts::putCell;

namespace {

FormModel& M() {
    return formModel();
}

// Moves every label and field with the form.
void shiftObjects(int rows, int cols) {
    FormModel& m = M();
    for (int i = 1; i <= m.NUMTEXT; ++i) {
        m.LABELS[static_cast<size_t>(i)].ROW += rows;
        m.LABELS[static_cast<size_t>(i)].COLUMN += cols;
    }
    for (int i = 1; i <= m.NUMINPT; ++i) {
        m.FIELDS[static_cast<size_t>(i)].ROW += rows;
        m.FIELDS[static_cast<size_t>(i)].COLUMN += cols;
    }
}

void setHeader(const FormGeometry& g) {
    H().TOP_ROW = g.top;
    H().LEFT_COLUMN = g.left;
    H().WIDTH = g.width;
    H().ROWS = g.rows;
}

// A block of screen cells, rows top to bottom and columns left to right, inclusive.
struct Block {
    int top, left, bottom, right;
};

// The cells of a form's window (`border`: its border included, otherwise only inside it).
Block windowBlock(const canvas::FormRect& f, bool border) {
    const int m = border ? 0 : 1;
    return Block{f.top + m, f.left + m, f.top + f.rows - 1 - m, f.left + f.width - 1 - m};
}

// Whether every label and field lies in block `b`, none overlapping another, given the cells
// the objects cover (`objectCells`, each object counted in full): the map's object cells in the
// block are as many only when every object is there, on the map, apart from the others. Then
// the block's screen cells hold all the objects.
bool objectsInBlockApart(const Block& b, int objectCells) {
    const canvas::CanvasTables& t = designer().tables;
    if (b.top < 0 || b.bottom >= canvas::kMapRows || b.left < 1 || b.right > canvas::kMapColumns) return false;
    int marked = 0;
    for (int r = b.top; r <= b.bottom; ++r) {
        const auto& line = t.OBJMAP[static_cast<size_t>(r)];
        for (int c = b.left; c <= b.right; ++c) {
            const canvas::ObjectCode code = line[static_cast<size_t>(c - 1)];
            marked += code != canvas::kNoCode && code != canvas::kFormCode;
        }
    }
    return marked == objectCells;
}

// A move or resize of the form that redraws only the window, so that its cost does not grow
// with the number of objects: a move carries the window's cells, objects and all, to the new
// place; a resize keeps the cells inside the border where the new window still has them; the
// canvas tables are changed in place. False, with nothing done, when the objects do not all lie
// in those cells apart from each other (the full rebuild handles that: objects outside the
// window, overlapping ones, or a resize's border across an object).
bool redrawFormInPlace(const FormGeometry& to, const canvas::Rect& shadowBefore, int rowShift, int columnShift,
                       int objectCells) {
    Designer& d = designer();
    const canvas::FormRect before = formRect();
    const canvas::FormRect after{to.top, to.left, to.width, to.rows};
    const bool move = rowShift != 0 || columnShift != 0;
    if (move && (after.width != before.width || after.rows != before.rows)) return false;
    const Block from = windowBlock(before, move);
    Block onto = windowBlock(after, move);
    if (!move) {
        // The cells inside both borders.
        onto = Block{std::max(from.top, onto.top), std::max(from.left, onto.left), std::min(from.bottom, onto.bottom),
                     std::min(from.right, onto.right)};
    }
    // Only cells that show the window itself are carried: not the top row or the information
    // line's row, where the bar and the line (or what they kept of the screen) may stand.
    auto showsWindow = [&](const Block& b) {
        return b.top > 1 && b.left >= 1 && b.bottom < d.screenRows && b.right <= kScreenColumns;
    };
    if (!showsWindow(from) || !showsWindow(onto)) return false;
    if (static_cast<size_t>(from.bottom) * kScreenColumns > screenImage().cells.size()) return false;
    if (!objectsInBlockApart(move ? from : onto, objectCells)) return false;
    if (move && !canvas::shiftTables(d.tables, before, rowShift, columnShift)) return false;
    if (!move) canvas::reframeTables(d.tables, before, after);
    eraseMarks();
    const int w = from.right - from.left + 1;
    // The block's cells, copied straight from the screen image into a buffer kept for the next
    // move: this runs on every key.
    static std::vector<Cell> cells;
    cells.resize(static_cast<size_t>(std::max(0, w * (from.bottom - from.top + 1))));
    const std::vector<Cell>& screen = screenImage().cells;
    for (int r = from.top; r <= from.bottom && w > 0; ++r)
        std::copy_n(screen.begin() + (r - 1) * kScreenColumns + from.left - 1, w, cells.begin() + (r - from.top) * w);
    paintDesktopOver(shadowBefore);
    setHeader(to);
    if (move) shiftObjects(rowShift, columnShift);
    const FormHeader& h = H();
    MAKEWIND(kBaseWindow, "", h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS, d.colours.FORMCOLOR, h.BORDER);
    // Each saved row at its place now (shifted with a move), only the part inside `onto`.
    for (int r = from.top; r <= from.bottom && w > 0; ++r) {
        const int row = r + rowShift, first = from.left + columnShift;
        const int left = std::max(first, onto.left), right = std::min(first + w - 1, onto.right);
        if (row < onto.top || row > onto.bottom || left > right) continue;
        writeCells((row - 1) * kScreenColumns + left - 1,
                   &cells[static_cast<size_t>((r - from.top) * w + (left - first))], right - left + 1);
    }
    marks().shown = false;
    return true;
}

// After a form move or resize that shifted every label and field by rows and columns: when the
// form's top-left corner moved by as much (`start` is where it was), the objects stand where
// they stood relative to it, and the undo step need not look at them.
void noteObjectsWithForm(const FormGeometry& start, int rows, int columns) {
    designer().objectsStayWithForm = H().TOP_ROW - start.top == rows && H().LEFT_COLUMN - start.left == columns;
}

}  // namespace

void formArrow(canvas::Arrow arrow, bool resize) {
    Designer& d = designer();
    canvas::ObjectSummary objects;
    FormGeometry g = presentGeometry(objects);
    const FormGeometry start = g;
    const int objectCells = objects.cells;
    const canvas::Rect before = canvas::shadowedArea(g);
    const bool infoOff = canvas::reachesInfoLine(g, d.screenRows);
    if (infoOff) INFOOFF(1);
    canvas::KeyStep step = canvas::formKey(g, arrow, resize, d.screenRows);
    if (step.done && (step.rowShift != 0 || step.columnShift != 0) &&
        !canvas::shiftFits16Bits(objects, step.rowShift, step.columnShift))
        step.done = false;
    if (step.done && !redrawFormInPlace(g, before, step.rowShift, step.columnShift, objectCells)) {
        eraseMarks();
        paintDesktopOver(before);
        setHeader(g);
        shiftObjects(step.rowShift, step.columnShift);
        REBUILDCANVAS(0);
    }
    d.objectsAfter = step.done ? objects.shifted(step.rowShift, step.columnShift) : objects;
    noteObjectsWithForm(start, step.done ? step.rowShift : 0, step.done ? step.columnShift : 0);
    if (infoOff) restoreInfoLine(texts::kFormSelectedHint);
    SELECTOBJECT(-canvas::kFormCode);
}

namespace {

// The outline of a form being dragged, drawn over the screen and taken off again.
class Outline {
public:
    void show(const FormGeometry& g) {
        hide();
        top_ = std::max(1, g.top);
        left_ = std::max(1, g.left);
        bottom_ = std::min(SCRNROWS(), g.top + g.rows - 1);
        right_ = std::min(kScreenColumns, g.left + g.width - 1);
        if (top_ > bottom_ || left_ > right_) return;
        const int w = right_ - left_ + 1;
        saved_.assign(static_cast<size_t>((bottom_ - top_ + 1) * w), Cell{});
        for (int r = top_; r <= bottom_; ++r)
            readCells((r - 1) * kScreenColumns + left_ - 1, &saved_[static_cast<size_t>((r - top_) * w)], w);
        const BorderChars b = borderChars(1);
        for (int c = left_; c <= right_; ++c) {
            putCell(top_, c, b.h, kOutlineAttr);
            putCell(bottom_, c, b.h, kOutlineAttr);
        }
        for (int r = top_; r <= bottom_; ++r) {
            putCell(r, left_, b.v, kOutlineAttr);
            putCell(r, right_, b.v, kOutlineAttr);
        }
        putCell(top_, left_, b.tl, kOutlineAttr);
        putCell(top_, right_, b.tr, kOutlineAttr);
        putCell(bottom_, left_, b.bl, kOutlineAttr);
        putCell(bottom_, right_, b.br, kOutlineAttr);
        shown_ = true;
    }
    void hide() {
        if (!shown_) return;
        const int w = right_ - left_ + 1;
        for (int r = top_; r <= bottom_; ++r)
            writeCells((r - 1) * kScreenColumns + left_ - 1, &saved_[static_cast<size_t>((r - top_) * w)], w);
        shown_ = false;
    }

private:
    bool shown_ = false;
    int top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
    std::vector<Cell> saved_;
};

}  // namespace

void formDrag(int row, int col) {
    Designer& d = designer();
    canvas::ObjectSummary objects;
    const FormGeometry start = presentGeometry(objects);
    const int objectCells = objects.cells;
    const canvas::Cell pressed{row, col};
    const canvas::FormDrag kind = canvas::formDragAt(start, pressed);
    if (kind == canvas::FormDrag::None) {
        // A press inside the form only selects it; wait for the release.
        while (MOUSELEFT()) {
        }
        SELECTOBJECT(canvas::kFormCode);
        return;
    }
    const canvas::Rect confine = canvas::dragConfinement(start, kind, d.screenRows);
    MOUSERANGE(confine.top, confine.bottom, confine.left, confine.right);
    INFOOFF(1);
    Outline outline;
    FormGeometry shown = start;
    outline.show(shown);
    while (MOUSELEFT()) {
        const FormGeometry g =
            canvas::dragForm(start, kind, pressed, canvas::Cell{MOUSEROW(), MOUSECOL()}, d.screenRows);
        // The objects go along with a move: never to a place a form file cannot hold.
        const bool fits =
            kind != canvas::FormDrag::Move || canvas::shiftFits16Bits(objects, g.top - start.top, g.left - start.left);
        if (fits && !(g == shown)) {
            shown = g;
            outline.show(shown);
        }
    }
    outline.hide();
    MOUSERANGE(1, d.screenRows, 1, kScreenColumns);
    const bool moved = shown.top != start.top || shown.left != start.left;
    const bool changed = moved || shown.width != start.width || shown.rows != start.rows;
    if (changed) {
        // A move takes the objects along; a resize (the left edge too) leaves them in place.
        const bool carried = kind == canvas::FormDrag::Move;
        if (!redrawFormInPlace(shown, canvas::shadowedArea(start), carried ? shown.top - start.top : 0,
                               carried ? shown.left - start.left : 0, objectCells)) {
            eraseMarks();
            paintDesktopOver(canvas::shadowedArea(start));
            if (carried) shiftObjects(shown.top - start.top, shown.left - start.left);
            setHeader(shown);
            REBUILDCANVAS(1);
        }
        d.objectsAfter = carried ? objects.shifted(shown.top - start.top, shown.left - start.left) : objects;
        noteObjectsWithForm(start, carried ? shown.top - start.top : 0, carried ? shown.left - start.left : 0);
        restoreInfoLine(texts::kMenuObjectHint);
        SELECTOBJECT(-canvas::kFormCode);
        // The hint after a drag stays until the form is selected again by the user.
        INFOPRINT(texts::kMenuObjectHint);
    } else {
        restoreInfoLine(texts::kFormSelectedHint);
        SELECTOBJECT(-canvas::kFormCode);
    }
}

}  // namespace pavix
