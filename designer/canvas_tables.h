// The design canvas's tables: which object occupies which screen cell (OBJMAP), which objects
// stand on each row (ROWOBJS), the TAB selection order (OBJORDER) and the selected position in
// it (OBJPOS). Built from plain descriptions of the form window, its labels and its fields;
// nothing here draws.
//
// Object codes are the form model's (forms/form.h: 255 the form itself, label n is n, field n
// is n + 100, 0 no object), held here in one byte: labels run up to 100 and fields, buttons
// and mouse-select fields, which share one numbering, up to 226.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <pavix/forms/form.h>

#include "designer/canvas_geometry.h"

namespace pavix::canvas {

using ObjectCode = std::uint8_t;

inline constexpr ObjectCode kNoCode = kNoObject;
inline constexpr ObjectCode kFormCode = kFormObject;
inline constexpr int kLastLabelCode = 100;
inline constexpr int kLastFieldCode = 226;

constexpr ObjectCode labelCode(int n) {
    return static_cast<ObjectCode>(labelObject(n));
}
constexpr ObjectCode fieldCode(int n) {
    return static_cast<ObjectCode>(fieldObject(n));
}

enum class ObjectKind { None, Form, Label, Field };
ObjectKind objectKind(int code);
// Label number of a label code, field number of a field code; 0 for any other code.
int labelNumber(int code);
int fieldNumber(int code);

// Rows 0 to kMapRows - 1 of OBJMAP and ROWOBJS; row 0 is never a screen row. ROWOBJS has as
// many rows as OBJMAP, so that a screen of more than 25 rows has a list for each of its rows.
inline constexpr int kMapRows = 51;
inline constexpr int kMapColumns = 80;

// The form window's rectangle as the tables need it.
struct FormRect {
    int top = 0, left = 0, width = 0, rows = 0;  // T, L, W, R, borders included
};

struct CanvasTables {
    // OBJMAP[row][column - 1]: the code of the object on that screen cell.
    std::array<std::array<ObjectCode, kMapColumns>, kMapRows> OBJMAP{};
    // ROWOBJS[row]: codes of the labels and fields on that row, in the order they were placed.
    std::array<std::vector<ObjectCode>, kMapRows> ROWOBJS{};
    // The selection order: the form first, then the labels, then the fields.
    std::vector<ObjectCode> OBJORDER;
    int OBJPOS = 0;  // 1-based position of the selected object in OBJORDER

    // The object at a screen cell; 0 outside the map.
    ObjectCode objectAt(int row, int column) const;
    // The code at OBJPOS; 0 when OBJPOS is outside OBJORDER.
    ObjectCode selected() const;
    // 1-based position of code in OBJORDER; 0 when it is not there.
    int positionOf(int code) const;
};

// Builds all tables for a form and its objects, as a full redraw does: the form's border cells
// (top and bottom border rows across the whole width, both side columns between them) hold
// 255, then label i's cells hold i and field i's cells field code i, later objects over
// earlier ones where they overlap; each object is appended to its row's list; OBJORDER is 255,
// the label codes, the field codes. labels[i - 1] and fields[i - 1] describe label i and
// field i. Shadow cells, and cells off the map, are not marked. OBJPOS is set to 1.
CanvasTables buildCanvasTables(const FormRect& form, std::span<const ObjectExtent> labels,
                               std::span<const ObjectExtent> fields);

// Marks one row of OBJMAP again after an object on it moved: the row is cleared; on the top
// (or bottom) border row the whole width holds 255, on a row between them the two side columns
// do; then the objects of ROWOBJS[row] are marked in list order, except that the object onTop
// (0 for none), when it is in the list, is marked last so that it wins where objects overlap.
// labels and fields give the objects' present columns and lengths.
void rebuildRow(CanvasTables& t, const FormRect& form, int row, std::span<const ObjectExtent> labels,
                std::span<const ObjectExtent> fields, ObjectCode onTop);

// A move of the form with all its objects, done on the tables in place: every mark of OBJMAP
// and every row list of ROWOBJS shifts by rows and columns, which gives what buildCanvasTables
// gives for the moved form when nothing of it lies off the map, before or after. False, with
// the tables unchanged, when a mark would leave the map or `before` (the form's rectangle
// before the move) is not wholly on it.
bool shiftTables(CanvasTables& t, const FormRect& before, int rows, int columns);

// A resize of the form that leaves its objects in place, done on the tables in place: the
// border marks of `before` cleared, those of `after` set. Exact when every object lies inside
// both borders (no object on a border cell).
void reframeTables(CanvasTables& t, const FormRect& before, const FormRect& after);

// TAB and Shift+TAB: the next and the previous position in an order of count objects,
// wrapping from the last to 1 and from 1 to the last. With no objects, 1.
int nextPosition(int pos, int count);
int previousPosition(int pos, int count);

}  // namespace pavix::canvas
