// The design canvas's geometry of the form window: moving and resizing it with the arrow keys,
// dragging it with the mouse, and the limits of both. The limits keep the form and its shadow
// on the screen and keep its borders around every label and field. Pure functions on a small
// plain description of the form; the editing loop draws and keeps the canvas tables.
//
// Rows and columns count from 1; the screen is screenRows rows (N) of 80 columns. T, L, W and R
// are the form's top row, left column, width and rows, both borders included.
#pragma once

#include <optional>
#include <span>

namespace pavix::canvas {

// Rows and columns a shadow adds outside the form.
struct ShadowMargins {
    int below = 0, above = 0, right = 0, left = 0;
    bool operator==(const ShadowMargins&) const = default;
};

// Margins of shadow kind 0 (none), 10 (lower right), 20 (lower left), 30 (upper left) or
// 40 (upper right); any other value has none.
ShadowMargins shadowMargins(int shadowKind);

// Where a label or field stands: its row, its first column and its cells (the visible text
// length of a label, the WIDTH of a field).
struct ObjectExtent {
    int row = 0, column = 0, length = 0;
};

// The objects' bounding values, which limit shrinking the form:
//   lowest    = bottom-most object row + 1     (the bottom border may not rise above it)
//   leftmost  = left-most object column - 1    (the left border may not pass it)
//   rightmost = right-most object end + 1, the end being column + length
//               (the right border may not come left of it)
struct ObjectBounds {
    int lowest = 0, leftmost = 0, rightmost = 0;
    bool operator==(const ObjectBounds&) const = default;
};

// Whether every object's row and column stays a signed 16-bit value (all a form file can
// hold) when they all move by rows and columns with the form.
bool shiftFits16Bits(std::span<const ObjectExtent> objects, int rows, int columns);

// Bounding values of the given objects; none when there are none.
std::optional<ObjectBounds> objectBounds(std::span<const ObjectExtent> objects);

// What a form move or resize needs of the objects, worked out once for all of them: their
// bounding values, the first and last row and column (the 16-bit check) and the cells they
// cover (each object counted in full).
struct ObjectSummary {
    std::optional<ObjectBounds> bounds;  // none when there are no objects
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    int cells = 0;
    // The summary after every object moved by rows and columns.
    ObjectSummary shifted(int rows, int columns) const;
    bool operator==(const ObjectSummary&) const = default;
};
ObjectSummary summarizeObjects(std::span<const ObjectExtent> objects);
// shiftFits16Bits for the summarized objects.
bool shiftFits16Bits(const ObjectSummary& objects, int rows, int columns);

// The form window as the canvas moves and resizes it.
struct FormGeometry {
    int top = 0, left = 0, width = 0, rows = 0;  // T, L, W, R
    int shadowKind = 0;                          // 0, 10, 20, 30, 40
    // The bounding values of the form's labels and fields; none when the form has none.
    // Keyboard and mouse moves shift them with the form; the caller sets them again (from
    // objectBounds) whenever objects are added, moved, resized or deleted.
    std::optional<ObjectBounds> objects;
    bool operator==(const FormGeometry&) const = default;
};

// The bounding values that limit the form. With no objects: lowest T + 2, leftmost L + W - 12,
// rightmost L + 11, so an empty form keeps at least 3 rows and 12 columns. With objects, lowest
// is at least T + 2 as well: a form whose only objects stand on its top border keeps 3 rows,
// since the window manager refuses a framed window of fewer.
ObjectBounds boundingValues(const FormGeometry& g);

// Whether the form with its shadow lies on the screen: T - above >= 1, L - left >= 1,
// T + R + below <= N + 1, L + W + right <= 81.
bool fitsOnScreen(const FormGeometry& g, int screenRows);

// An inclusive rectangle of screen cells.
struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const Rect&) const = default;
};

// The cells of the form and its shadow: rows T - above to T + R + below - 1, columns L - left
// to L + W + right - 1 (what the desktop must be repainted over when the form leaves).
Rect shadowedArea(const FormGeometry& g);

// Whether the form or its shadow comes down to the row above the information line or below
// (T + R + below > N - 1), so that it covers the information line on row N now or after a
// step down: the information line is taken off before the key acts and set up again afterwards.
bool reachesInfoLine(const FormGeometry& g, int screenRows = 25);

// --- Keyboard: one cell per arrow key; with either Shift key held the key resizes ---

enum class Arrow { Up, Down, Left, Right };

// The arrow of a key code (Up 18432, Down 20480, Left 19200, Right 19712); none for other keys.
std::optional<Arrow> arrowOf(int key);

// What an arrow key did to the form.
struct KeyStep {
    bool done = false;    // false: the key is not allowed and nothing changed
    int rowShift = 0;     // rows every label and field moves with the form
    int columnShift = 0;  // columns every label and field moves with the form
};

// Applies an arrow key to the form (resize: Shift held), when allowed:
//   Down        T + R + below < N + 1       T + 1 (objects move along)
//   Shift+Down  the same                    R + 1
//   Up          T - above > 1               T - 1 (objects move along)
//   Shift+Up    T + R > lowest + 1          R - 1
//   Right       L + W + right < 81          L + 1 (objects move along)
//   Shift+Right the same                    W + 1
//   Left        L - left > 1                L - 1 (objects move along)
//   Shift+Left  L + W > rightmost + 1       W - 1
// A key that is not allowed changes nothing.
KeyStep formKey(FormGeometry& g, Arrow arrow, bool resize, int screenRows);

// --- Mouse: dragging the form by its border while the left button is held ---

struct Cell {
    int row = 0, column = 0;
    bool operator==(const Cell&) const = default;
};

// The drag a press on a cell of the form's border starts:
//   Move            the top border row, corners included: the whole form follows the pointer
//   Height          the bottom border row between the corners: the bottom border follows
//   Width           the right border column between the corners: the right border follows
//   HeightWidth     the bottom-right corner: both
//   LeftEdge        the left border column between the corners: the left border follows,
//                   the right one stays
//   LeftEdgeHeight  the bottom-left corner: the left and the bottom border follow; T stays
//   None            any other cell
enum class FormDrag { None, Move, Height, Width, HeightWidth, LeftEdge, LeftEdgeHeight };

FormDrag formDragAt(const FormGeometry& g, Cell pressed);

// The rectangle the pointer is confined to during a drag (N screen rows):
//   Move            rows above + 1 .. N - R - below + 1,  columns left + 2 .. 79 - right
//   Height          rows lowest .. N - below,              columns L + 1 .. L + W - 2
//   Width           rows T + 1 .. T + R - 2,               columns rightmost .. 80 - right
//   HeightWidth     rows lowest .. N - below,              columns rightmost .. 80 - right
//   LeftEdge        rows T + 1 .. T + R - 2,               columns left + 1 .. leftmost
//   LeftEdgeHeight  rows lowest .. N - below,              columns left + 1 .. leftmost
// A border that already stands closer to an object than the bounding value (an object whose
// last cell touches the right border) may stay where it is: the lower limits are never past
// the border's present place, so pressing on a border never moves it by itself.
// None gives the whole screen.
Rect dragConfinement(const FormGeometry& g, FormDrag drag, int screenRows);

// The form after dragging from the pressed cell to the pointer. The pointer is first brought
// into the confinement rectangle. A move shifts the form by the pointer's travel from the
// pressed cell (itself taken inside the rectangle, so that confining the pointer at the press
// does not count as travel) and shifts the object bounds with it; the resizes put the dragged
// border on the pointer's row or column. Then the form is kept on the screen with its shadow
// (L + W + right <= 81, L >= left + 1, T >= above + 1, T + R + below <= N + 1).
FormGeometry dragForm(const FormGeometry& start, FormDrag drag, Cell pressed, Cell pointer, int screenRows);

}  // namespace pavix::canvas
