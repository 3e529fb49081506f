// The design canvas: drawing the form and its objects, the selection marks, the keyboard
// moves and resizes of the form and its mouse drags.
#include "designer/canvas.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/inptmker_rules.h"
#include "designer/setup_rules.h"
#include "designer/texts.h"
#include "designer/txtmaker_rules.h"

namespace pavix {

using canvas::FormGeometry;
using canvas::ObjectExtent;

namespace {

constexpr uint8_t kMarkChar = 254;  // the selection mark
constexpr int kMarkAttr = 15;
constexpr int kOutlineAttr = 15;

// The cells under the selection marks, to put back when the selection moves on.
struct Marks {
    bool shown = false;
    std::vector<int> index;  // linear cell indexes
    std::vector<Cell> under;
};
Marks& marks() {
    static Marks m;
    return m;
}

FormModel& M() {
    return formModel();
}

// The form's geometry as formGeometry() gives it, every label's and field's extent (labels
// first) and the cells they cover (each counted once per object).
FormGeometry formGeometryCounted(int& objectCells, std::vector<ObjectExtent>& all);
// The form's geometry with the objects' summary: the one kept with the history's present state
// when there is one, otherwise worked out from the tables.
FormGeometry presentGeometry(canvas::ObjectSummary& objects);
FormHeader& H() {
    return formModel().FORMHEADER;
}

canvas::FormRect formRect() {
    return canvas::FormRect{H().TOP_ROW, H().LEFT_COLUMN, H().WIDTH, H().ROWS};
}

// Border characters of a line kind: corners top-left, top-right, bottom-left, bottom-right,
// the horizontal and the vertical line.
struct BorderChars {
    uint8_t tl, tr, bl, br, h, v;
};
BorderChars borderChars(int kind) {
    if (kind == 1) return {218, 191, 192, 217, 196, 179};
    if (kind == 2) return {201, 187, 200, 188, 205, 186};
    return {32, 32, 32, 32, 32, 32};
}

void putCell(int row, int col, uint8_t ch, int attr) {
    if (row < 1 || row > SCRNROWS() || col < 1 || col > 80) return;
    Cell c{ch, static_cast<uint8_t>(attr)};
    writeCells((row - 1) * 80 + col - 1, &c, 1);
}

void drawLabel(int n) {
    const LABELREC& l = M().LABELS[static_cast<size_t>(n)];
    const std::string text = l.TEXT.trimmed();
    if (text.empty()) return;
    const int len = std::min<int>(static_cast<int>(text.size()), 81 - l.COLUMN);
    if (len <= 0) return;
    APRINT(1, text.substr(0, static_cast<size_t>(len)), l.ROW, l.COLUMN, designer().colours.FORMCOLOR);
    if (auto k = txtmaker::keyCharColumn(l))
        putCell(l.ROW, *k, static_cast<uint8_t>(text[static_cast<size_t>(*k - l.COLUMN)]), designer().colours.KEYCOLOR);
}

// A field's placeholder: one letter by type repeated over its width; a button shows its key
// character's cell brighter.
void drawField(int n) {
    const FIELDREC& f = M().FIELDS[static_cast<size_t>(n)];
    const int width = std::min(f.WIDTH, 81 - f.COLUMN);
    if (width <= 0) return;
    APRINT(1, inptmker::placeholder(f).substr(0, static_cast<size_t>(width)), f.ROW, f.COLUMN,
           inptmker::kPlaceholderAttr);
    if (auto k = inptmker::keyCharColumn(f))
        putCell(f.ROW, *k, static_cast<uint8_t>(inptmker::placeholderLetter(f.TYPE)), inptmker::kKeyCharAttr);
}

void drawObject(int code) {
    if (canvas::objectKind(code) == canvas::ObjectKind::Label) drawLabel(canvas::labelNumber(code));
    if (canvas::objectKind(code) == canvas::ObjectKind::Field) drawField(canvas::fieldNumber(code));
}

// The cells that mark an object as selected: the form's four corners, or the cells just left
// and just right of a label or field.
std::vector<int> markCells(int code) {
    std::vector<int> cells;
    auto add = [&](int row, int col) {
        if (row >= 1 && row <= SCRNROWS() && col >= 1 && col <= 80) cells.push_back((row - 1) * 80 + col - 1);
    };
    const FormHeader& h = H();
    switch (canvas::objectKind(code)) {
        case canvas::ObjectKind::Form:
            add(h.TOP_ROW, h.LEFT_COLUMN);
            add(h.TOP_ROW, h.LEFT_COLUMN + h.WIDTH - 1);
            add(h.TOP_ROW + h.ROWS - 1, h.LEFT_COLUMN);
            add(h.TOP_ROW + h.ROWS - 1, h.LEFT_COLUMN + h.WIDTH - 1);
            break;
        case canvas::ObjectKind::Label: {
            const LABELREC& l = M().LABELS[static_cast<size_t>(canvas::labelNumber(code))];
            add(l.ROW, l.COLUMN - 1);
            add(l.ROW, l.COLUMN + static_cast<int>(l.TEXT.trimmedSize()));
            break;
        }
        case canvas::ObjectKind::Field: {
            const FIELDREC& f = M().FIELDS[static_cast<size_t>(canvas::fieldNumber(code))];
            add(f.ROW, f.COLUMN - 1);
            add(f.ROW, f.COLUMN + f.WIDTH);
            break;
        }
        case canvas::ObjectKind::None: break;
    }
    return cells;
}

void eraseMarks() {
    Marks& m = marks();
    if (m.shown)
        for (size_t i = 0; i < m.index.size(); ++i) writeCells(m.index[i], &m.under[i], 1);
    m.shown = false;
}

void drawMarks(int code) {
    Marks& m = marks();
    m.index = markCells(code);
    m.under.assign(m.index.size(), Cell{});
    const Cell mark{kMarkChar, kMarkAttr};
    for (size_t i = 0; i < m.index.size(); ++i) {
        readCells(m.index[i], &m.under[i], 1);
        writeCells(m.index[i], &mark, 1);
    }
    m.shown = true;
}

// Paints the desktop over the cells of a rectangle (clipped to the screen).
void paintDesktopOver(const canvas::Rect& r) {
    const int top = std::max(1, r.top), bottom = std::min(SCRNROWS(), r.bottom);
    const int left = std::max(1, r.left), right = std::min(80, r.right);
    if (left > right) return;
    for (int row = top; row <= bottom; ++row)
        APRINT(1, std::string(static_cast<size_t>(right - left + 1), static_cast<char>(setup::kDesktopChar)), row, left,
               setup::kDesktopAttr);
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

void setGeometry(FormGeometry& g, const FormHeader& h) {
    g.top = h.TOP_ROW;
    g.left = h.LEFT_COLUMN;
    g.width = h.WIDTH;
    g.rows = h.ROWS;
    g.shadowKind = h.shadowKind();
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
        return b.top > 1 && b.left >= 1 && b.bottom < d.screenRows && b.right <= 80;
    };
    if (!showsWindow(from) || !showsWindow(onto)) return false;
    if (static_cast<size_t>(from.bottom) * 80 > screenImage().cells.size()) return false;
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
        std::copy_n(screen.begin() + (r - 1) * 80 + from.left - 1, w, cells.begin() + (r - from.top) * w);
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
        writeCells((row - 1) * 80 + left - 1, &cells[static_cast<size_t>((r - from.top) * w + (left - first))],
                   right - left + 1);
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
        right_ = std::min(80, g.left + g.width - 1);
        if (top_ > bottom_ || left_ > right_) return;
        const int w = right_ - left_ + 1;
        saved_.assign(static_cast<size_t>((bottom_ - top_ + 1) * w), Cell{});
        for (int r = top_; r <= bottom_; ++r)
            readCells((r - 1) * 80 + left_ - 1, &saved_[static_cast<size_t>((r - top_) * w)], w);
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
            writeCells((r - 1) * 80 + left_ - 1, &saved_[static_cast<size_t>((r - top_) * w)], w);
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
    MOUSERANGE(1, d.screenRows, 1, 80);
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

canvas::FormGeometry formGeometry() {
    int cells = 0;
    std::vector<ObjectExtent> all;
    return formGeometryCounted(cells, all);
}

namespace {

// The form's frame and shadow from the header, without its objects.
FormGeometry headerGeometry() {
    FormGeometry g;
    g.top = H().TOP_ROW;
    g.left = H().LEFT_COLUMN;
    g.width = H().WIDTH;
    g.rows = H().ROWS;
    g.shadowKind = H().shadowKind();
    return g;
}

// Every label's extent, then every field's, appended to `all`.
void appendLabelExtents(std::vector<ObjectExtent>& all) {
    const FormModel& m = M();
    for (int i = 1; i <= m.NUMTEXT; ++i) {
        const LABELREC& l = m.LABELS[static_cast<size_t>(i)];
        all.push_back(ObjectExtent{l.ROW, l.COLUMN, static_cast<int>(l.TEXT.trimmedSize())});
    }
}
void appendFieldExtents(std::vector<ObjectExtent>& all) {
    const FormModel& m = M();
    for (int i = 1; i <= m.NUMINPT; ++i) {
        const FIELDREC& f = m.FIELDS[static_cast<size_t>(i)];
        all.push_back(ObjectExtent{f.ROW, f.COLUMN, f.WIDTH});
    }
}

FormGeometry formGeometryCounted(int& objectCells, std::vector<ObjectExtent>& all) {
    FormGeometry g = headerGeometry();
    // Labels and fields into one vector: this runs on form moves and resizes.
    all.clear();
    all.reserve(static_cast<size_t>(std::max(0, M().NUMTEXT) + std::max(0, M().NUMINPT)));
    appendLabelExtents(all);
    appendFieldExtents(all);
    objectCells = 0;
    for (const ObjectExtent& e : all) objectCells += e.length;
    g.objects = canvas::objectBounds(all);
    return g;
}

FormGeometry presentGeometry(canvas::ObjectSummary& objects) {
    Designer& d = designer();
    if (d.objects && d.objectsVersion == d.history.version()) {
        objects = *d.objects;
        FormGeometry g = headerGeometry();
        g.objects = objects.bounds;
        return g;
    }
    int cells = 0;
    std::vector<ObjectExtent> all;
    const FormGeometry g = formGeometryCounted(cells, all);
    objects = canvas::summarizeObjects(all);
    return g;
}

}  // namespace

std::vector<canvas::ObjectExtent> labelExtents() {
    std::vector<ObjectExtent> v;
    v.reserve(static_cast<size_t>(std::max(0, M().NUMTEXT)));
    appendLabelExtents(v);
    return v;
}

std::vector<canvas::ObjectExtent> fieldExtents() {
    std::vector<ObjectExtent> v;
    v.reserve(static_cast<size_t>(std::max(0, M().NUMINPT)));
    appendFieldExtents(v);
    return v;
}

const std::string& selectionHintFor(int code) {
    switch (canvas::objectKind(code)) {
        case canvas::ObjectKind::Label: return texts::kLabelSelectedHint;
        case canvas::ObjectKind::Field: return texts::kFieldSelectedHint;
        default: return texts::kFormSelectedHint;
    }
}

int OBJECTAT(int row, int col) {
    return designer().tables.objectAt(row, col);
}

int selectedObject() {
    const int code = designer().tables.selected();
    return code == 0 ? canvas::kFormCode : code;
}

void SELECTOBJECT(int code) {
    Designer& d = designer();
    if (code < 0) {
        marks().shown = false;
        code = -code;
    } else {
        eraseMarks();
    }
    const int pos = d.tables.positionOf(code);
    if (pos > 0) d.tables.OBJPOS = pos;
    drawMarks(code);
    INFOPRINT(selectionHintFor(code));
}

void REBUILDCANVAS(int flag) {
    Designer& d = designer();
    const FormHeader& h = H();
    if (flag >= 0) MAKEWIND(kBaseWindow, "", h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS, d.colours.FORMCOLOR, h.BORDER);
    const int pos = d.tables.OBJPOS;
    const std::vector<ObjectExtent> labels = labelExtents(), fields = fieldExtents();
    d.tables = canvas::buildCanvasTables(formRect(), labels, fields);
    if (pos >= 1 && pos <= static_cast<int>(d.tables.OBJORDER.size())) d.tables.OBJPOS = pos;
    for (int i = 1; i <= M().NUMTEXT; ++i) drawLabel(i);
    for (int i = 1; i <= M().NUMINPT; ++i) drawField(i);
    marks().shown = false;
}

void PRESENTCANVAS(bool fromFile) {
    startHistory(fromFile);
    INFOOFF(1);
    paintDesktop();
    designer().tables.OBJPOS = 1;
    REBUILDCANVAS(0);
    SELECTOBJECT(-canvas::kFormCode);
    restoreInfoLine(selectionHintFor(canvas::kFormCode));
}

void restoreForm(const history::FormContent& content, int selected) {
    Designer& d = designer();
    const FormGeometry now = formGeometry();
    FormGeometry next = now;
    setGeometry(next, content.header);
    const bool infoOff = canvas::reachesInfoLine(now, d.screenRows) || canvas::reachesInfoLine(next, d.screenRows);
    if (infoOff) INFOOFF(1);
    eraseMarks();
    paintDesktopOver(canvas::shadowedArea(now));
    history::applyContent(content, M());
    REBUILDCANVAS(0);
    const int code = d.tables.positionOf(selected) > 0 ? selected : canvas::kFormCode;
    if (infoOff) restoreInfoLine(selectionHintFor(code));
    SELECTOBJECT(-code);
}

void REDRAWROW(int row, int selected) {
    Designer& d = designer();
    const FormHeader& h = H();
    if (row < h.TOP_ROW || row > h.TOP_ROW + h.ROWS - 1) return;
    if (marks().shown) eraseMarks();
    const BorderChars b = borderChars(h.lineKind());
    std::string line(static_cast<size_t>(h.WIDTH), ' ');
    if (row == h.TOP_ROW || row == h.TOP_ROW + h.ROWS - 1) {
        const bool top = row == h.TOP_ROW;
        line.assign(static_cast<size_t>(h.WIDTH), static_cast<char>(b.h));
        line.front() = static_cast<char>(top ? b.tl : b.bl);
        line.back() = static_cast<char>(top ? b.tr : b.br);
    } else {
        line.front() = static_cast<char>(b.v);
        line.back() = static_cast<char>(b.v);
    }
    const int len = std::min(h.WIDTH, 81 - h.LEFT_COLUMN);
    if (len > 0) APRINT(1, line.substr(0, static_cast<size_t>(len)), row, h.LEFT_COLUMN, d.colours.FORMCOLOR);
    if (row >= 0 && row < canvas::kMapRows)
        for (canvas::ObjectCode c : d.tables.ROWOBJS[static_cast<size_t>(row)])
            if (c != selected) drawObject(c);
    // The selected object is drawn last, on top of any it overlaps.
    if (selected != 0) {
        drawObject(selected);
        SELECTOBJECT(-selected);
    }
}

void DRAGOBJECT(int code, int length, const canvas::Rect& confine, int firstAttr,
                const std::function<canvas::Cell(canvas::Cell)>& dropAt) {
    const canvas::Cell start = objectPosition(code);
    MOUSERANGE(confine.top, confine.bottom, confine.left, confine.right);
    MOUSEHIDE();
    // The placeholder: "-" over the object's cells, following the pointer.
    std::vector<Cell> under;
    canvas::Cell at{0, 0};
    bool shownOnce = false;
    auto hide = [&] {
        if (!shownOnce) return;
        writeCells((at.row - 1) * 80 + at.column - 1, under.data(), static_cast<int>(under.size()));
    };
    auto show = [&](canvas::Cell where, int attr) {
        hide();
        at = where;
        const int n = std::max(0, std::min(length, 81 - where.column));
        under.assign(static_cast<size_t>(n), Cell{});
        readCells((where.row - 1) * 80 + where.column - 1, under.data(), n);
        if (n > 0) APRINT(1, std::string(static_cast<size_t>(n), '-'), where.row, where.column, attr);
        shownOnce = true;
    };
    show(start, firstAttr);
    canvas::Cell pointer{-1, -1};
    while (MOUSELEFT()) {
        const canvas::Cell p{MOUSEROW(), MOUSECOL()};
        if (p == pointer) continue;
        pointer = p;
        const canvas::Cell to = dropAt(p);
        if (!(to == at)) show(to, kOutlineAttr);
    }
    const canvas::Cell drop = at;
    hide();
    MOUSERANGE(1, designer().screenRows, 1, 80);
    MOUSESHOW();
    MOVEOBJECT(code, drop.row, drop.column);
}

canvas::Cell objectPosition(int code) {
    if (canvas::objectKind(code) == canvas::ObjectKind::Label) {
        const LABELREC& l = M().LABELS[static_cast<size_t>(canvas::labelNumber(code))];
        return {l.ROW, l.COLUMN};
    }
    if (canvas::objectKind(code) == canvas::ObjectKind::Field) {
        const FIELDREC& f = M().FIELDS[static_cast<size_t>(canvas::fieldNumber(code))];
        return {f.ROW, f.COLUMN};
    }
    return {H().TOP_ROW, H().LEFT_COLUMN};
}

void MOVEOBJECT(int code, int row, int col) {
    Designer& d = designer();
    const canvas::ObjectKind kind = canvas::objectKind(code);
    if (kind != canvas::ObjectKind::Label && kind != canvas::ObjectKind::Field) return;
    eraseMarks();
    const canvas::Cell from = objectPosition(code);
    auto setPosition = [&] {
        if (kind == canvas::ObjectKind::Label) {
            M().LABELS[static_cast<size_t>(canvas::labelNumber(code))].ROW = row;
            M().LABELS[static_cast<size_t>(canvas::labelNumber(code))].COLUMN = col;
        } else {
            M().FIELDS[static_cast<size_t>(canvas::fieldNumber(code))].ROW = row;
            M().FIELDS[static_cast<size_t>(canvas::fieldNumber(code))].COLUMN = col;
        }
    };
    auto rebuild = [&](int r, int onTop) {
        const std::vector<ObjectExtent> labels = labelExtents(), fields = fieldExtents();
        canvas::rebuildRow(d.tables, formRect(), r, labels, fields, static_cast<canvas::ObjectCode>(onTop));
    };
    auto inMap = [](int r) { return r >= 0 && r < canvas::kMapRows; };
    if (from.row != row && inMap(from.row) && inMap(row)) {
        // Out of the old row's list and map, and that row drawn without it.
        auto& old = d.tables.ROWOBJS[static_cast<size_t>(from.row)];
        old.erase(std::remove(old.begin(), old.end(), static_cast<canvas::ObjectCode>(code)), old.end());
        setPosition();
        rebuild(from.row, 0);
        REDRAWROW(from.row, 0);
        d.tables.ROWOBJS[static_cast<size_t>(row)].push_back(static_cast<canvas::ObjectCode>(code));
    } else {
        setPosition();  // the row is drawn again below: the old cells show the form again
    }
    if (inMap(row)) rebuild(row, code);
    REDRAWROW(row, code);
}

std::string objectName(int code) {
    const FormModel& m = formModel();
    switch (canvas::objectKind(code)) {
        case canvas::ObjectKind::Label: {
            const int n = canvas::labelNumber(code);
            if (n < 1 || n > m.NUMTEXT) return "label";
            std::string text = m.LABELS[static_cast<size_t>(n)].TEXT.trimmed();
            if (text.size() > 24) text = text.substr(0, 21) + "...";
            return "label \"" + text + "\"";
        }
        case canvas::ObjectKind::Field: {
            const int n = canvas::fieldNumber(code);
            if (n < 1 || n > m.NUMINPT) return "field";
            return "field " + m.FIELDS[static_cast<size_t>(n)].NAME.trimmed();
        }
        default: return "form";
    }
}

}  // namespace pavix
