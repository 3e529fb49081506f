// The canvas's editing loop: reads keys and clicks and hands them to the form moves, the
// label and field modules, the history and the canvas's helping keys.
#include <optional>
#include <string>

#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/toolkit/toolkit.h>

#include "app/canvas_tools.h"
#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/inptmker_rules.h"
#include "designer/txtmaker_rules.h"
#include "dialogs/inptmker.h"
#include "dialogs/inptmker_canvas.h"
#include "dialogs/txtmaker.h"

namespace pavix {

namespace {

// Keys of the canvas beyond the moves and the object commands.
constexpr int kCtrlD = 4, kCtrlU = 21, kCtrlY = 25;

// The name of the undo step a key or a press makes on an object.
std::string stepName(const char* verb, int code) {
    return std::string(verb) + " " + objectName(code);
}

// A deleted label or field: the model drops it (later ones of its kind move down one number),
// the canvas is drawn again and the object before it in the selection order, which keeps its
// number, is selected.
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

}  // namespace

void editRound() {
    Designer& d = designer();
    canvas::CanvasTables& t = d.tables;
    CURSOFF();
    if (t.OBJORDER.empty()) {
        t.OBJORDER = {canvas::kFormCode};
        t.OBJPOS = 1;
    }
    // A key that is waiting is looked at before it is taken, so an Alt combination (or F10)
    // always reaches the menu and an ordinary key always reaches the canvas.
    const bool waiting = keyWaiting();
    if (d.FORMOPEN == 1) messageRound(waiting);
    if (d.FORMOPEN == 0 || (waiting && ALTDOWN())) {
        if (d.FORMOPEN == 1 && tabOrderShown()) hideTabOrder();
        MAINMENU();
        return;
    }
    const int key = waiting ? GETKEY() : 0;
    const bool shifted = key != 0 && lastKeyShifted();
    int current = selectedObject();

    if (MOUSELEFT()) {
        const int row = MOUSEROW(), col = MOUSECOL();
        const int hit = OBJECTAT(row, col);
        if (hit != 0) {
            messageRound(true);
            if (tabOrderShown()) hideTabOrder();
            const int before = current;
            if (hit != current) SELECTOBJECT(hit);
            current = hit;
            switch (canvas::objectKind(hit)) {
                case canvas::ObjectKind::Form: {
                    const bool move =
                        canvas::formDragAt(formGeometry(), canvas::Cell{row, col}) == canvas::FormDrag::Move;
                    changeStep(move ? "move form" : "resize form", before, [&] { formDrag(row, col); });
                    break;
                }
                case canvas::ObjectKind::Label:
                    changeObjectStep(stepName("move", hit), hit, before,
                                     [&] { DRAGLABEL(canvas::labelNumber(hit), col); });
                    break;
                case canvas::ObjectKind::Field:
                    changeObjectStep(stepName("move", hit), hit, before,
                                     [&] { DRAGFIELD(canvas::fieldNumber(hit), col); });
                    break;
                case canvas::ObjectKind::None: break;
            }
        }
    }
    if (key == 0) return;

    const canvas::ObjectKind kind = canvas::objectKind(current);
    if (tabOrderShown()) {
        // While the sequence numbers show, + and - move the selected field in the sequence;
        // any other key takes them off and acts as usual (F2 and Esc only take them off).
        if (key == '+' || key == '-') {
            moveInSequence(current, key == '+' ? 1 : -1);
            return;
        }
        hideTabOrder();
        if (key == kF2 || key == kEsc) return;
    }
    if (key == kTab || key == kShiftTab) {
        const int count = static_cast<int>(t.OBJORDER.size());
        const int pos = key == kTab ? canvas::nextPosition(t.OBJPOS, count) : canvas::previousPosition(t.OBJPOS, count);
        t.OBJPOS = pos;
        SELECTOBJECT(t.OBJORDER[static_cast<size_t>(pos - 1)]);
    } else if (key == kEnter) {
        if (kind == canvas::ObjectKind::Label)
            changeObjectStep(stepName("edit", current), current, selectedObject(),
                             [&] { EDITLABEL(canvas::labelNumber(current)); });
        if (kind == canvas::ObjectKind::Field)
            changeStep(stepName("edit", current), [&] {
                int type = 0;
                FIELDDETAILS(type, canvas::fieldNumber(current));
            });
    } else if (key == kDel) {
        if (kind == canvas::ObjectKind::Label)
            changeStep(stepName("delete", current), [&] { deleteLabelObject(canvas::labelNumber(current)); });
        if (kind == canvas::ObjectKind::Field)
            changeStep(stepName("delete", current), [&] { deleteFieldObject(canvas::fieldNumber(current)); });
        KBFLUSH();
        waitTicks(3);
    } else if (std::optional<canvas::Arrow> arrow = canvas::arrowOf(key)) {
        if (kind == canvas::ObjectKind::Form)
            changeStep(shifted ? "resize form" : "move form", [&] { formArrow(*arrow, shifted); });
        if (kind == canvas::ObjectKind::Label)
            changeObjectStep(stepName("move", current), current, selectedObject(),
                             [&] { MOVELABEL(key, canvas::labelNumber(current)); });
        if (kind == canvas::ObjectKind::Field)
            changeObjectStep(stepName("move", current), current, selectedObject(),
                             [&] { MOVEFIELD(key, canvas::fieldNumber(current)); });
    } else if (key == kCtrlU || key == kAltBackspace) {
        undoStep();
    } else if (key == kCtrlY) {
        redoStep();
    } else if (key == kCtrlD) {
        if (kind != canvas::ObjectKind::Form)
            changeStep(stepName("duplicate", current), [&] { duplicateObject(current); });
    } else if (key == kF1) {
        showHelp();
    } else if (key == kF2) {
        showTabOrder();
    } else if (key == kF9) {
        testRun();
    }
}

void EDITLOOP() {
    while (!designer().exitRequested) editRound();
}

}  // namespace pavix
