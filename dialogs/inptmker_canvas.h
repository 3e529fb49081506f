// INPTMKER: fields, buttons and mouse-select fields on the canvas: moving one cell with the
// arrow keys and dragging with the mouse, as labels do. The rules are in
// designer/inptmker_rules.h.
#pragma once

namespace pavix {

// An arrow key (Shift or not) on field n: one cell, when the field stays on the form. Keys
// typed meanwhile are discarded.
void MOVEFIELD(int key, int n);
// The left button pressed on field n at column `col`: the field follows the pointer until
// the release.
void DRAGFIELD(int n, int col);

}  // namespace pavix
