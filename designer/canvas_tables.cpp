// The canvas tables: object map, row lists, selection order.
#include "designer/canvas_tables.h"

#include <algorithm>
#include <cstring>

namespace pavix::canvas {
namespace {

// Row 0 passes although it is never a screen row, because OBJMAP has a line for it. Columns count
// from 1, so an accepted column less 1 is a valid index into that line.
bool onMap(int row, int column) {
    return row >= 0 && row < kMapRows && column >= 1 && column <= kMapColumns;
}

// Sets the cells of a run on one row to code, leaving out cells off the map.
void mark(CanvasTables& t, int row, int column, int length, ObjectCode code) {
    if (row < 0 || row >= kMapRows) return;
    // Clips the run at both sides of the map: column -2 with length 5 covers -2 to 2, so just
    // columns 1 and 2 are marked. A length of 0 or less marks nothing.
    for (int c = std::max(column, 1); c < column + length && c <= kMapColumns; ++c) t.OBJMAP[row][c - 1] = code;
}

// The extent of a label or field code; nullptr for any other code or a number not described.
const ObjectExtent* extentOf(int code, std::span<const ObjectExtent> labels, std::span<const ObjectExtent> fields) {
    // A code has one kind, so at most one of the two numbers is not 0: code 101 gives label 0 and
    // field 1, hence fields[0]. A number past the end of its span falls through to nullptr.
    const int label = labelNumber(code), field = fieldNumber(code);
    if (label >= 1 && label <= static_cast<int>(labels.size())) return &labels[label - 1];
    if (field >= 1 && field <= static_cast<int>(fields.size())) return &fields[field - 1];
    return nullptr;
}

// The form's frame: its top and bottom rows and its left and right columns.
void markBorder(CanvasTables& t, const FormRect& f, ObjectCode code) {
    // A form with top 3 and 5 rows has its bottom border on row 7, so the side columns are marked
    // on rows 4 to 6.
    const int bottom = f.top + f.rows - 1, right = f.left + f.width - 1;
    mark(t, f.top, f.left, f.width, code);
    mark(t, bottom, f.left, f.width, code);
    for (int r = f.top + 1; r < bottom; ++r) {
        mark(t, r, f.left, 1, code);
        mark(t, r, right, 1, code);
    }
}

// Marks the object on the row asked for and not on its extent's own row, so a code must already
// stand in the list of the right row before that row is marked again.
void markObject(CanvasTables& t, int row, ObjectCode code, std::span<const ObjectExtent> labels,
                std::span<const ObjectExtent> fields) {
    if (const ObjectExtent* e = extentOf(code, labels, fields)) mark(t, row, e->column, e->length, code);
}

// An object off the map's rows gets no marks and no row list entry but still enters OBJORDER,
// which keeps the positions there in step with the label and field numbers.
void place(CanvasTables& t, const ObjectExtent& e, ObjectCode code) {
    mark(t, e.row, e.column, e.length, code);
    if (e.row >= 0 && e.row < kMapRows) t.ROWOBJS[e.row].push_back(code);
    t.OBJORDER.push_back(code);
}

}  // namespace

// Codes 227 to 254 belong to no kind and give None, as do 0 and negative values.
ObjectKind objectKind(int code) {
    if (code == kFormCode) return ObjectKind::Form;
    if (code >= 1 && code <= kLastLabelCode) return ObjectKind::Label;
    if (code > kLastLabelCode && code <= kLastFieldCode) return ObjectKind::Field;
    return ObjectKind::None;
}

int labelNumber(int code) {
    return objectKind(code) == ObjectKind::Label ? code : 0;
}
int fieldNumber(int code) {
    return objectKind(code) == ObjectKind::Field ? code - kFieldObjectBase : 0;
}

// A cell off the map reads the same as an empty one, so a search for free cells has to keep to the
// map's rows by itself.
ObjectCode CanvasTables::objectAt(int row, int column) const {
    return onMap(row, column) ? OBJMAP[row][column - 1] : kNoCode;
}

ObjectCode CanvasTables::selected() const {
    return OBJPOS >= 1 && OBJPOS <= static_cast<int>(OBJORDER.size()) ? OBJORDER[OBJPOS - 1] : kNoCode;
}

int CanvasTables::positionOf(int code) const {
    auto it = std::find(OBJORDER.begin(), OBJORDER.end(), code);
    return it == OBJORDER.end() ? 0 : static_cast<int>(it - OBJORDER.begin()) + 1;
}

CanvasTables buildCanvasTables(const FormRect& form, std::span<const ObjectExtent> labels,
                               std::span<const ObjectExtent> fields) {
    CanvasTables t;
    markBorder(t, form, kFormCode);
    t.OBJORDER.push_back(kFormCode);
    // Labels go in before fields, which both gives the selection order and lets a field's code win
    // on a cell they share. The span index counts from 0 and the codes from 1.
    for (size_t i = 0; i < labels.size(); ++i) place(t, labels[i], labelCode(static_cast<int>(i) + 1));
    for (size_t i = 0; i < fields.size(); ++i) place(t, fields[i], fieldCode(static_cast<int>(i) + 1));
    t.OBJPOS = 1;
    return t;
}

// Only OBJMAP changes here. ROWOBJS[row] and the extents are read as they stand, so both must
// already show the object's new place.
void rebuildRow(CanvasTables& t, const FormRect& form, int row, std::span<const ObjectExtent> labels,
                std::span<const ObjectExtent> fields, ObjectCode onTop) {
    if (row < 0 || row >= kMapRows) return;
    t.OBJMAP[row].fill(kNoCode);
    if (row == form.top || row == form.top + form.rows - 1) {
        mark(t, row, form.left, form.width, kFormCode);
    } else if (row > form.top && row < form.top + form.rows - 1) {
        mark(t, row, form.left, 1, kFormCode);
        mark(t, row, form.left + form.width - 1, 1, kFormCode);
    }
    bool topListed = false;
    for (ObjectCode code : t.ROWOBJS[row]) {
        // The top object is passed over here and marked after the loop, and only when this row
        // lists it. An object that has moved to another row therefore leaves no marks on the row
        // it left.
        if (onTop != kNoCode && code == onTop) {
            topListed = true;
        } else {
            markObject(t, row, code, labels, fields);
        }
    }
    if (topListed) markObject(t, row, onTop, labels, fields);
}

bool shiftTables(CanvasTables& t, const FormRect& before, int rows, int columns) {
    auto rectOnMap = [](const FormRect& f) {
        return f.top >= 0 && f.top + f.rows - 1 < kMapRows && f.left >= 1 && f.left + f.width - 1 <= kMapColumns;
    };
    const FormRect after{before.top + rows, before.left + columns, before.width, before.rows};
    // With a width of at least 1, both rectangles lying on the map also limit columns to 79 either
    // way, which keeps the index ranges and the count of kept cells below valid.
    if (!rectOnMap(before) || !rectOnMap(after)) return false;
    // Every mark must land on the map: the rows and the columns that would leave it are empty.
    auto empty = [&t](int r, int c) { return t.OBJMAP[static_cast<size_t>(r)][static_cast<size_t>(c)] == kNoCode; };
    for (int r = 0; r < kMapRows; ++r) {
        const bool rowLeaves = r + rows < 0 || r + rows >= kMapRows;
        if (rowLeaves) {
            for (int c = 0; c < kMapColumns; ++c)
                if (!empty(r, c)) return false;
        } else if (columns > 0) {
            // A shift right by 2 pushes out indexes 78 and 79, so these must be empty. All these
            // checks finish before the first write, so a refusal leaves the tables as they were.
            for (int c = kMapColumns - columns; c < kMapColumns; ++c)
                if (!empty(r, c)) return false;
        } else {
            for (int c = 0; c < -columns; ++c)
                if (!empty(r, c)) return false;
        }
    }
    // Rows in the order that never overwrites a row still to be moved; each row shifted
    // within itself.
    const int start = rows > 0 ? kMapRows - 1 : 0, end = rows > 0 ? -1 : kMapRows, step = rows > 0 ? -1 : 1;
    // The cells of a line that stay on the map: a shift by 3 either way keeps 77.
    const size_t keep = static_cast<size_t>(kMapColumns - (columns < 0 ? -columns : columns));
    for (int r = start; r != end; r += step) {
        auto& line = t.OBJMAP[static_cast<size_t>(r)];
        // For rows = 1 the loop runs from row 50 up to row 0: row 50 takes row 49 before row 49 is
        // itself replaced. Row 0 then has no source and is emptied.
        const int from = r - rows;
        if (from < 0 || from >= kMapRows) {
            line.fill(kNoCode);
            // This list may have been moved from already, which leaves its contents unspecified,
            // so it is cleared explicitly.
            t.ROWOBJS[static_cast<size_t>(r)].clear();
            continue;
        }
        const auto& src = t.OBJMAP[static_cast<size_t>(from)];
        if (columns >= 0) {
            // In a purely sideways move the source and the target are the same line and overlap,
            // which memmove allows and memcpy does not.
            std::memmove(line.data() + columns, src.data(), keep);
            std::fill(line.begin(), line.begin() + columns, kNoCode);
        } else {
            std::memmove(line.data(), src.data() - columns, keep);
            std::fill(line.begin() + static_cast<long>(keep), line.end(), kNoCode);
        }
        // A sideways move keeps each list on its row. The test avoids moving a vector onto itself,
        // which could lose its contents.
        if (from != r) t.ROWOBJS[static_cast<size_t>(r)] = std::move(t.ROWOBJS[static_cast<size_t>(from)]);
    }
    return true;
}

void reframeTables(CanvasTables& t, const FormRect& before, const FormRect& after) {
    // The old frame has to go first: the two frames usually share cells, and clearing afterwards
    // would cut holes in the new one.
    markBorder(t, before, kNoCode);
    markBorder(t, after, kFormCode);
}

int nextPosition(int pos, int count) {
    // A position beyond the end, as after the order got shorter, also wraps to 1.
    return pos >= count ? 1 : pos + 1;
}
int previousPosition(int pos, int count) {
    return pos <= 1 ? std::max(count, 1) : pos - 1;
}

}  // namespace pavix::canvas
