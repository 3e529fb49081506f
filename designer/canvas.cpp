// The design canvas: drawing the form and its objects and the selection marks. The form's
// moves and resizes are in designer/form_moves.cpp.
#include "designer/canvas.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas_parts.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/inptmker_rules.h"
#include "designer/setup_rules.h"
#include "designer/texts.h"
#include "designer/txtmaker_rules.h"

namespace pavix {

using canvas::FormGeometry;
using canvas::ObjectExtent;

namespace canvas_parts {

// The one set of marks, created on the first call and shared by the drawing code. While shown is
// true, under holds the cells that the marks cover, in the same order as index.
Marks& marks() {
    static Marks m;
    return m;
}

// A reference into the open form's model, so callers see header changes at once and must copy what
// they need from before a change.
FormHeader& H() {
    return formModel().FORMHEADER;
}

canvas::FormRect formRect() {
    return canvas::FormRect{H().TOP_ROW, H().LEFT_COLUMN, H().WIDTH, H().ROWS};
}

// Code page 437 characters in the order top left, top right, bottom left, bottom right,
// horizontal, vertical. Kind 1 is a single line, 2 a double line, and other kinds give blanks, so
// a row can be built the same way with or without a border.
BorderChars borderChars(int kind) {
    if (kind == 1) return {218, 191, 192, 217, 196, 179};
    if (kind == 2) return {201, 187, 200, 188, 205, 186};
    return {32, 32, 32, 32, 32, 32};
}

// Cells off the screen are dropped without an error, so callers need not clip. Rows and columns
// count from 1 and the cell index from 0: with 80 columns, row 2, column 5 is index 84.
void putCell(int row, int col, uint8_t ch, int attr) {
    if (row < 1 || row > SCRNROWS() || col < 1 || col > kScreenColumns) return;
    Cell c{ch, static_cast<uint8_t>(attr)};
    writeCells((row - 1) * kScreenColumns + col - 1, &c, 1);
}

// Puts back the saved cells, and does nothing when no marks are shown, so a second call is
// harmless. Call it before drawing over marked cells: afterwards it would write old content over
// the new drawing.
void eraseMarks() {
    Marks& m = marks();
    if (m.shown)
        for (size_t i = 0; i < m.index.size(); ++i) writeCells(m.index[i], &m.under[i], 1);
    m.shown = false;
}

// The rectangle includes its last row and column and may reach past the screen; it is clipped
// first.
void paintDesktopOver(const canvas::Rect& r) {
    const int top = std::max(1, r.top), bottom = std::min(SCRNROWS(), r.bottom);
    const int left = std::max(1, r.left), right = std::min(kScreenColumns, r.right);
    // An empty width has to stop here, since the negative length would turn into a huge unsigned
    // one. An empty row range needs no test because the loop does not run.
    if (left > right) return;
    for (int row = top; row <= bottom; ++row)
        APRINT(1, std::string(static_cast<size_t>(right - left + 1), static_cast<char>(setup::kDesktopChar)), row, left,
               setup::kDesktopAttr);
}

}  // namespace canvas_parts

using canvas_parts::borderChars;
using canvas_parts::BorderChars;
using canvas_parts::eraseMarks;
using canvas_parts::formRect;
using canvas_parts::H;
using canvas_parts::kOutlineAttr;
using canvas_parts::Marks;
using canvas_parts::marks;
using canvas_parts::paintDesktopOver;
using canvas_parts::putCell;

namespace {

constexpr uint8_t kMarkChar = 254;  // the selection mark
constexpr int kMarkAttr = 15;

FormModel& M() {
    return formModel();
}

// Draws a label from its trimmed text, cut at column 80: at column 75 at most 6 characters appear.
// An empty label, or one that starts past the edge, draws nothing.
void drawLabel(int n) {
    const LABELREC& l = M().LABELS[static_cast<size_t>(n)];
    const std::string text = l.TEXT.trimmed();
    if (text.empty()) return;
    const int len = std::min<int>(static_cast<int>(text.size()), 81 - l.COLUMN);
    if (len <= 0) return;
    APRINT(1, text.substr(0, static_cast<size_t>(len)), l.ROW, l.COLUMN, designer().colours.FORMCOLOR);
    // Drawn after the text so that its colour wins. The column found must lie within the trimmed
    // text, because the character is taken from there.
    if (auto k = txtmaker::keyCharColumn(l))
        putCell(l.ROW, *k, static_cast<uint8_t>(text[static_cast<size_t>(*k - l.COLUMN)]), designer().colours.KEYCOLOR);
}

// A field's placeholder: one letter by type repeated over its width; a button shows its key
// character's cell brighter.
void drawField(int n) {
    const FIELDREC& f = M().FIELDS[static_cast<size_t>(n)];
    // Cut at the screen edge as labels are; the placeholder is built first and then shortened to
    // this width.
    const int width = std::min(f.WIDTH, 81 - f.COLUMN);
    if (width <= 0) return;
    APRINT(1, inptmker::placeholder(f).substr(0, static_cast<size_t>(width)), f.ROW, f.COLUMN,
           inptmker::kPlaceholderAttr);
    if (auto k = inptmker::keyCharColumn(f))
        putCell(f.ROW, *k, static_cast<uint8_t>(inptmker::placeholderLetter(f.TYPE)), inptmker::kKeyCharAttr);
}

// A form code or a code of no object draws nothing; the frame comes from MAKEWIND or REDRAWROW.
void drawObject(int code) {
    if (canvas::objectKind(code) == canvas::ObjectKind::Label) drawLabel(canvas::labelNumber(code));
    if (canvas::objectKind(code) == canvas::ObjectKind::Field) drawField(canvas::fieldNumber(code));
}

// The cells that mark an object as selected: the form's four corners, or the cells just left
// and just right of a label or field.
std::vector<int> markCells(int code) {
    std::vector<int> cells;
    // Cells off the screen are left out, so drawMarks may read and write each index it gets. An
    // object in column 1 therefore has no left mark.
    auto add = [&](int row, int col) {
        if (row >= 1 && row <= SCRNROWS() && col >= 1 && col <= kScreenColumns)
            cells.push_back((row - 1) * kScreenColumns + col - 1);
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
            // The first cell after the text: a 4-character label at column 10 is marked in columns
            // 9 and 14.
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

// Saves each cell before the mark covers it. Earlier marks must be erased or painted over by then,
// or a mark character would be saved as content and come back later.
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

// Copies only the frame and the shadow kind; the object bounds in g stay as they were.
void setGeometry(FormGeometry& g, const FormHeader& h) {
    g.top = h.TOP_ROW;
    g.left = h.LEFT_COLUMN;
    g.width = h.WIDTH;
    g.rows = h.ROWS;
    g.shadowKind = h.shadowKind();
}

// The form's geometry as formGeometry() gives it, every label's and field's extent (labels
// first) and the cells they cover (each counted once per object).
FormGeometry formGeometryCounted(int& objectCells, std::vector<ObjectExtent>& all);

}  // namespace

// For callers that need just the geometry; the cell count and the extents are dropped.
canvas::FormGeometry formGeometry() {
    int cells = 0;
    std::vector<ObjectExtent> all;
    return formGeometryCounted(cells, all);
}

namespace {

// The form's frame and shadow from the header, without its objects.
FormGeometry headerGeometry() {
    // The object bounds are not filled in here; the callers add them, either computed or from a
    // kept summary.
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
    // The tables are read from slot 1 to the count, so the number in an object code is the index
    // itself.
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
    // A negative count is taken as 0, because as an unsigned size it would ask for an enormous
    // block.
    all.reserve(static_cast<size_t>(std::max(0, M().NUMTEXT) + std::max(0, M().NUMINPT)));
    appendLabelExtents(all);
    appendFieldExtents(all);
    objectCells = 0;
    for (const ObjectExtent& e : all) objectCells += e.length;
    g.objects = canvas::objectBounds(all);
    return g;
}

}  // namespace

// Gives the geometry without walking the tables when the designer holds a summary made for the
// present history version. The header is read anew either way. On the slow path the summary is
// computed and handed back, but not stored in the designer here.
FormGeometry canvas_parts::presentGeometry(canvas::ObjectSummary& objects) {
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

// The form and a code of no object share the default hint.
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
    // The negative form is for a screen that has just been redrawn. The saved cells are out of
    // date then, so the marks are just forgotten, not written back.
    if (code < 0) {
        marks().shown = false;
        code = -code;
    } else {
        eraseMarks();
    }
    // A code that the tables do not hold leaves OBJPOS alone, although its marks and hint are
    // still shown.
    const int pos = d.tables.positionOf(code);
    if (pos > 0) d.tables.OBJPOS = pos;
    drawMarks(code);
    INFOPRINT(selectionHintFor(code));
}

void REBUILDCANVAS(int flag) {
    Designer& d = designer();
    const FormHeader& h = H();
    if (flag >= 0) MAKEWIND(kBaseWindow, "", h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS, d.colours.FORMCOLOR, h.BORDER);
    // Building the tables anew replaces OBJPOS, so it is saved and put back if the new order is
    // long enough. What is kept is the position, not the object: a caller that changes the set of
    // objects has to select by code afterwards, as restoreForm does.
    const int pos = d.tables.OBJPOS;
    const std::vector<ObjectExtent> labels = labelExtents(), fields = fieldExtents();
    d.tables = canvas::buildCanvasTables(formRect(), labels, fields);
    if (pos >= 1 && pos <= static_cast<int>(d.tables.OBJORDER.size())) d.tables.OBJPOS = pos;
    // Labels go first, so a field that overlaps a label is drawn on top of it.
    for (int i = 1; i <= M().NUMTEXT; ++i) drawLabel(i);
    for (int i = 1; i <= M().NUMINPT; ++i) drawField(i);
    // The marks were painted over rather than erased; with the flag cleared, a later eraseMarks
    // does not write old cells into the new drawing.
    marks().shown = false;
}

// The order matters: the information line goes before the desktop is painted and comes back last.
// OBJPOS is set to 1 before the rebuild, which would otherwise carry over the previous form's
// position.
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
    // Taken before the content is applied, because afterwards the model no longer tells which area
    // the old form covered.
    const FormGeometry now = formGeometry();
    FormGeometry next = now;
    setGeometry(next, content.header);
    // The line is taken off when either the old or the new frame comes near it, since both areas
    // are repainted.
    const bool infoOff = canvas::reachesInfoLine(now, d.screenRows) || canvas::reachesInfoLine(next, d.screenRows);
    if (infoOff) INFOOFF(1);
    eraseMarks();
    // Clears the old form with its shadow; the new one may be smaller or stand elsewhere and leave
    // parts of it uncovered.
    paintDesktopOver(canvas::shadowedArea(now));
    history::applyContent(content, M());
    REBUILDCANVAS(0);
    // An undo can take away the object that was selected; the form is selected then.
    const int code = d.tables.positionOf(selected) > 0 ? selected : canvas::kFormCode;
    if (infoOff) restoreInfoLine(selectionHintFor(code));
    SELECTOBJECT(-code);
}

void REDRAWROW(int row, int selected) {
    Designer& d = designer();
    const FormHeader& h = H();
    if (row < h.TOP_ROW || row > h.TOP_ROW + h.ROWS - 1) return;
    // Marks go even when they belong to an object on another row. With selected 0 none are drawn
    // again, so the caller has to select something afterwards.
    if (marks().shown) eraseMarks();
    const BorderChars b = borderChars(h.lineKind());
    // The row is built at full width with its edge characters and cut at the screen edge
    // afterwards, so a right border beyond column 80 is lost instead of moving inwards. The width
    // must be at least 1 for front and back to be valid.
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
    // The object lists cover kMapRows rows, so a row outside them gets its background but no
    // listed objects.
    if (row >= 0 && row < canvas::kMapRows)
        for (canvas::ObjectCode c : d.tables.ROWOBJS[static_cast<size_t>(row)])
            if (c != selected) drawObject(c);
    // The selected object is drawn last, on top of any it overlaps.
    if (selected != 0) {
        drawObject(selected);
        // Negative because the row has just been redrawn and the old marks are gone.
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
        writeCells((at.row - 1) * kScreenColumns + at.column - 1, under.data(), static_cast<int>(under.size()));
    };
    // The old placeholder is removed before the new place is read; where the two overlap, dashes
    // would otherwise be saved as content.
    auto show = [&](canvas::Cell where, int attr) {
        hide();
        at = where;
        // Cut at the screen edge: 10 cells dragged to column 78 show 3 dashes.
        const int n = std::max(0, std::min(length, 81 - where.column));
        under.assign(static_cast<size_t>(n), Cell{});
        readCells((where.row - 1) * kScreenColumns + where.column - 1, under.data(), n);
        if (n > 0) APRINT(1, std::string(static_cast<size_t>(n), '-'), where.row, where.column, attr);
        shownOnce = true;
    };
    show(start, firstAttr);
    // No screen cell equals this, so the first turn works out a place even if the pointer has not
    // moved.
    canvas::Cell pointer{-1, -1};
    while (MOUSELEFT()) {
        const canvas::Cell p{MOUSEROW(), MOUSECOL()};
        if (p == pointer) continue;
        pointer = p;
        const canvas::Cell to = dropAt(p);
        if (!(to == at)) show(to, kOutlineAttr);
    }
    // The object goes where the placeholder last stood, which need not be the pointer's cell. The
    // placeholder is removed and the full pointer range given back before MOVEOBJECT redraws the
    // rows.
    const canvas::Cell drop = at;
    hide();
    MOUSERANGE(1, designer().screenRows, 1, kScreenColumns);
    MOUSESHOW();
    MOVEOBJECT(code, drop.row, drop.column);
}

// Codes that are neither label nor field, including the code for none, give the form's corner.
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
    // The marks have to go while their saved cells still match the screen, before any row is
    // drawn.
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
    // The extents are collected anew on each call, so setPosition must have run before it, or the
    // object would be mapped at its old place.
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
    // The map gets the object on top, and REDRAWROW draws it last and selects it, so a click on
    // overlapping cells finds the object that is seen there.
    if (inMap(row)) rebuild(row, code);
    REDRAWROW(row, code);
}

std::string objectName(int code) {
    const FormModel& m = formModel();
    switch (canvas::objectKind(code)) {
        case canvas::ObjectKind::Label: {
            const int n = canvas::labelNumber(code);
            // A number outside the table gives the bare kind, so the name can be asked for even
            // when the object is no longer there.
            if (n < 1 || n > m.NUMTEXT) return "label";
            std::string text = m.LABELS[static_cast<size_t>(n)].TEXT.trimmed();
            // Longer texts are cut to 21 characters plus three dots, 24 in all.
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
