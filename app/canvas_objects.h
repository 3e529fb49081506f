// The canvas's hand-over points for labels and fields: what the editing loop does with the
// selected label or field, handed to the label and field modules.
#pragma once

#include "app/canvas_geometry.h"

namespace pavix {

// Enter on a label or a field.
void editLabel(int n);
void editField(int n);
// Delete: the object goes and the object before it in the selection order is selected.
void deleteLabelObject(int n);
void deleteFieldObject(int n);
// An arrow key (Shift or not) on a label or a field.
void moveLabel(int n, int key);
void moveField(int n, int key);
// The left button pressed on a label or a field at (row, col); returns on the release.
void dragLabel(int n, int row, int col);
void dragField(int n, int row, int col);

}  // namespace pavix
