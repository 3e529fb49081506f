// The canvas's hand-over points for labels and fields: what the editing loop does with the
// selected label or field. Deleting is here; editing in place, the Field Details dialog,
// moves by one cell and drags come with the label and field modules.
#pragma once

#include "app/canvas_geometry.h"

namespace pavix {

// Enter on a label or a field.
void editLabel(int n);
void editField(int n);
// Delete: the object goes and the object before it in the selection order is selected.
void deleteLabelObject(int n);
void deleteFieldObject(int n);
// An arrow key (with Shift: resize) on a label or a field.
void moveLabel(int n, canvas::Arrow arrow, bool resize);
void moveField(int n, canvas::Arrow arrow, bool resize);
// The left button pressed on a label or a field at (row, col); returns on the release.
void dragLabel(int n, int row, int col);
void dragField(int n, int row, int col);

}  // namespace pavix
