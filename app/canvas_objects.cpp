// The canvas's label and field commands.
#include "app/canvas_objects.h"

#include "app/canvas.h"
#include "app/designer.h"
#include "forms/form.h"
#include "forms/inptmker.h"
#include "forms/inptmker_canvas.h"
#include "forms/txtmaker.h"

namespace pavix {
namespace {

// The object before `code` in the selection order (the form when it was the first object).
int objectBefore(int code) {
    const canvas::CanvasTables& t = designer().tables;
    const int pos = t.positionOf(code);
    if (pos <= 1) return canvas::kFormCode;
    return t.OBJORDER[static_cast<size_t>(pos - 2)];
}

// Deletes an object: the model drops it (later objects move down one number), the canvas
// is drawn again and the object before it is selected.
template <class Delete>
void deleteObject(int code, Delete del) {
    int before = objectBefore(code);
    const canvas::ObjectKind kind = canvas::objectKind(code);
    // Objects of the same kind after the deleted one take the number below theirs.
    if (canvas::objectKind(before) == kind && before > code) --before;
    if (!del()) return;
    REBUILDCANVAS(0);
    const int pos = designer().tables.positionOf(before);
    designer().tables.OBJPOS = pos > 0 ? pos : 1;
    SELECTOBJECT(-(pos > 0 ? before : canvas::kFormCode));
}

}  // namespace

void editLabel(int n) {
    EDITLABEL(n);
}
void editField(int n) {
    int type = 0;
    FIELDDETAILS(type, n);
}

void deleteLabelObject(int n) {
    deleteObject(canvas::labelCode(n), [n] { return formModel().deleteLabel(n); });
}

void deleteFieldObject(int n) {
    deleteObject(canvas::fieldCode(n), [n] { return formModel().deleteField(n); });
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
