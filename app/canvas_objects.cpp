// The canvas's label and field commands.
#include "app/canvas_objects.h"

#include <pavix/forms/form.h>

#include "app/canvas.h"
#include "forms/inptmker.h"
#include "forms/inptmker_canvas.h"
#include "forms/inptmker_rules.h"
#include "forms/txtmaker.h"
#include "forms/txtmaker_rules.h"

namespace pavix {

void editLabel(int n) {
    EDITLABEL(n);
}
void editField(int n) {
    int type = 0;
    FIELDDETAILS(type, n);
}

// The model drops the object (later ones of its kind move down one number), the canvas is
// drawn again and the object before it in the selection order, which keeps its number, is
// selected.
void deleteLabelObject(int n) {
    if (!formModel().deleteLabel(n)) return;
    REBUILDCANVAS(0);
    SELECTOBJECT(-txtmaker::objectBeforeLabel(n));
}

void deleteFieldObject(int n) {
    if (!formModel().deleteField(n)) return;
    REBUILDCANVAS(0);
    SELECTOBJECT(-inptmker::objectBeforeField(n, formModel().NUMTEXT));
}

void moveLabel(int n, int key) {
    MOVELABEL(key, n);
}
void moveField(int n, int key) {
    MOVEFIELD(key, n);
}

void dragLabel(int n, int, int col) {
    DRAGLABEL(n, col);
}
void dragField(int n, int, int col) {
    DRAGFIELD(n, col);
}

}  // namespace pavix
