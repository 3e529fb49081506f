// The canvas tables: object map, row lists, selection order.
#include "app/canvas_tables.h"

#include <algorithm>

namespace pavix::canvas {
namespace {

// Tells which object lies under a screen cell and which comes next in the selection order, both by
// object code. buildCanvasTables marks the form's frame, then the labels, then the fields, so a
// later object takes the cells it shares with an earlier one. The row lists filled on the way let
// rebuildRow mark one map row again without a full build. Map rows count from 0, while columns,
// object numbers and selection positions count from 1.
bool onMap(int row, int column) {
    return row >= 0 && row < kMapRows && column >= 1 && column <= kMapColumns;
}

// Sets the cells of a run on one row to code, leaving out cells off the map.
void mark(CanvasTables& t, int row, int column, int length, ObjectCode code) {
    if (row < 0 || row >= kMapRows) return;
    // The run is clipped at both ends: column -1 with length 4 marks columns 1 and 2, stored at
    // indexes 0 and 1.
    for (int c = std::max(column, 1); c < column + length && c <= kMapColumns; ++c) t.OBJMAP[row][c - 1] = code;
}

// The extent of a label or field code; nullptr for any other code or a number not described.
const ObjectExtent* extentOf(int code, std::span<const ObjectExtent> labels, std::span<const ObjectExtent> fields) {
    const int label = labelNumber(code), field = fieldNumber(code);
    // Numbers start at 1, so the 0 that stands for another kind of object fails both tests.
    if (label >= 1 && label <= static_cast<int>(labels.size())) return &labels[label - 1];
    if (field >= 1 && field <= static_cast<int>(fields.size())) return &fields[field - 1];
    return nullptr;
}

void markObject(CanvasTables& t, int row, ObjectCode code, std::span<const ObjectExtent> labels,
                std::span<const ObjectExtent> fields) {
    // The row is the caller's; the extent's own row is not looked at.
    if (const ObjectExtent* e = extentOf(code, labels, fields)) mark(t, row, e->column, e->length, code);
}

void place(CanvasTables& t, const ObjectExtent& e, ObjectCode code) {
    mark(t, e.row, e.column, e.length, code);
    // mark clips by itself, but this index needs its own check. An object off the map still gets
    // its place in the selection order.
    if (e.row >= 0 && e.row < kMapRows) t.ROWOBJS[e.row].push_back(code);
    t.OBJORDER.push_back(code);
}

}  // namespace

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

ObjectCode CanvasTables::objectAt(int row, int column) const {
    return onMap(row, column) ? OBJMAP[row][column - 1] : kNoCode;
}

ObjectCode CanvasTables::selected() const {
    // Position 0, which positionOf gives for an absent code, selects nothing.
    return OBJPOS >= 1 && OBJPOS <= static_cast<int>(OBJORDER.size()) ? OBJORDER[OBJPOS - 1] : kNoCode;
}

int CanvasTables::positionOf(int code) const {
    auto it = std::find(OBJORDER.begin(), OBJORDER.end(), code);
    return it == OBJORDER.end() ? 0 : static_cast<int>(it - OBJORDER.begin()) + 1;
}

CanvasTables buildCanvasTables(const FormRect& form, std::span<const ObjectExtent> labels,
                               std::span<const ObjectExtent> fields) {
    CanvasTables t;
    // Both edges belong to the form: top 3 with 5 rows gives bottom 7, so the side loop covers
    // rows 4 to 6.
    const int bottom = form.top + form.rows - 1, right = form.left + form.width - 1;
    mark(t, form.top, form.left, form.width, kFormCode);
    mark(t, bottom, form.left, form.width, kFormCode);
    for (int r = form.top + 1; r < bottom; ++r) {
        mark(t, r, form.left, 1, kFormCode);
        mark(t, r, right, 1, kFormCode);
    }
    t.OBJORDER.push_back(kFormCode);
    for (size_t i = 0; i < labels.size(); ++i) place(t, labels[i], labelCode(static_cast<int>(i) + 1));
    for (size_t i = 0; i < fields.size(); ++i) place(t, fields[i], fieldCode(static_cast<int>(i) + 1));
    t.OBJPOS = 1;
    return t;
}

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
    // onTop is held back and marked last, so it wins the cells it shares; if this row does not
    // list it, it is not marked.
    for (ObjectCode code : t.ROWOBJS[row]) {
        if (onTop != kNoCode && code == onTop) {
            topListed = true;
        } else {
            markObject(t, row, code, labels, fields);
        }
    }
    if (topListed) markObject(t, row, onTop, labels, fields);
}

int nextPosition(int pos, int count) {
    return pos >= count ? 1 : pos + 1;
}
int previousPosition(int pos, int count) {
    // Position 1 of 5 wraps to 5; an empty order still gives 1.
    return pos <= 1 ? std::max(count, 1) : pos - 1;
}

}  // namespace pavix::canvas
