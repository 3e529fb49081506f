// What the canvas's drawing (designer/canvas.cpp) and the form's moves (designer/form_moves.cpp)
// share: the selection marks, the form's header and frame, cells and the desktop.
#pragma once

#include <cstdint>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/backend.h>

#include "designer/canvas_geometry.h"

namespace pavix::canvas_parts {

inline constexpr int kOutlineAttr = 15;  // the outline of a dragged form or object

// The cells under the selection marks, to put back when the selection moves on.
struct Marks {
    bool shown = false;
    std::vector<int> index;  // linear cell indexes
    std::vector<Cell> under;
};
Marks& marks();
// The selection marks taken off (what they covered put back).
void eraseMarks();

// The open form's header, and its window as a rectangle.
FormHeader& H();
canvas::FormRect formRect();

// Border characters of a line kind: corners top-left, top-right, bottom-left, bottom-right,
// the horizontal and the vertical line.
struct BorderChars {
    uint8_t tl, tr, bl, br, h, v;
};
BorderChars borderChars(int kind);

// One cell written, when it is on the screen.
void putCell(int row, int col, uint8_t ch, int attr);
// Paints the desktop over the cells of a rectangle (clipped to the screen).
void paintDesktopOver(const canvas::Rect& r);

// The form's geometry with the objects' summary: the one kept with the history's present state
// when there is one, otherwise worked out from the tables.
canvas::FormGeometry presentGeometry(canvas::ObjectSummary& objects);

}  // namespace pavix::canvas_parts
