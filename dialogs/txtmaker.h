// TXTMAKER: the labels of the form on the canvas: adding one from the Objects menu, editing
// its text in place and then its key-colour character, moving it one cell with the arrow
// keys, and dragging it with the mouse. The rules are in designer/txtmaker_rules.h.
#pragma once

namespace pavix {

// Objects / Label: a new label "Label" on the top border, selected; refused with a message
// box at the most labels a form may hold.
void ADDLABEL();
// Enter on label n: its text in place, then the key character position.
void EDITLABEL(int n);
// An arrow key (Shift or not) on label n: one cell, when the label stays on the form. Keys
// typed meanwhile are discarded, so a held arrow does not queue moves.
void MOVELABEL(int key, int n);
// The left button pressed on label n at column `col`: the label follows the pointer until
// the release.
void DRAGLABEL(int n, int col);

}  // namespace pavix
