// The designer's changes as undo steps, and the information line's short messages.
#include "designer/changes.h"

#include <algorithm>

#include <pavix/forms/form.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/designer.h"

namespace pavix {

void startHistory(bool fromFile) {
    designer().history.reset(history::contentOf(formModel()), fromFile);
    designer().tabOrderShown = false;
    clearMessage();
}

bool formChanged() {
    return designer().history.changed(history::contentOf(formModel()));
}

void formSaved() {
    designer().history.markSaved(history::contentOf(formModel()));
}

void changeStep(const std::string& what, const std::function<void()>& change) {
    changeStep(what, selectedObject(), change);
}

void changeStep(const std::string& what, int selectedBefore, const std::function<void()>& change) {
    recordStep([&] { return what; }, selectedBefore, change);
}

// The selection is read before the change runs, while the name is worked out after it, so the step
// can carry the name of an object that did not exist when it began. A selection of 0 or an unmoved
// one falls back to `what`.
void addStep(const std::string& what, const std::function<void()>& change) {
    const int before = selectedObject();
    recordStep(
        [&] {
            const int added = selectedObject();
            return added != before && added != 0 ? "add " + objectName(added) : what;
        },
        before, change);
}

void recordStep(const std::function<std::string()>& name, int selectedBefore, const std::function<void()>& change) {
    Designer& d = designer();
    // Both values are handed over by the change itself, through formArrow or formDrag, so
    // leftovers from an earlier step must go first.
    d.objectsAfter.reset();
    d.objectsStayWithForm = false;
    change();
    // The change may have left no form open; there is then no state to record.
    if (d.FORMOPEN != 1) return;
    const std::string what = name();
    // With the objects unmoved relative to the form's corner, the header alone describes the step,
    // which spares a copy of the whole content.
    if (d.objectsStayWithForm) d.history.recordHeader(what, formModel().FORMHEADER, selectedBefore, selectedObject());
    else d.history.record(what, history::contentOf(formModel()), selectedBefore, selectedObject());
    d.objectsStayWithForm = false;
    // A form move or resize left the objects' summary for the state it made.
    if (d.objectsAfter) {
        d.objects = d.objectsAfter;
        // The version is read after the recording, so that the summary is paired with the state
        // this step made.
        d.objectsVersion = d.history.version();
        d.objectsAfter.reset();
    }
}

void changeObjectStep(const std::string& what, int code, int selectedBefore, const std::function<void()>& change) {
    Designer& d = designer();
    const bool label = canvas::objectKind(code) == canvas::ObjectKind::Label;
    const bool field = canvas::objectKind(code) == canvas::ObjectKind::Field;
    if (!label && !field) {
        changeStep(what, selectedBefore, change);
        return;
    }
    d.objectsAfter.reset();
    d.objectsStayWithForm = false;
    change();
    if (d.FORMOPEN != 1) return;
    // The number 0 stands for the kind that is not concerned: a label passes its number and 0 for
    // the field.
    if (d.history.presentHolds(formModel(), label ? canvas::labelNumber(code) : 0,
                               field ? canvas::fieldNumber(code) : 0))
        return;
    d.history.record(what, history::contentOf(formModel()), selectedBefore, selectedObject());
}

namespace {

void restoreStep(const history::Restore& r, const char* prefix, const char* nothing) {
    if (r.content == nullptr) {
        WARNTONE();
        showMessage(std::string(" ") + nothing + " ", selectionHintFor(selectedObject()));
        return;
    }
    // The form goes back first, because the hint below is chosen from the object selected
    // afterwards.
    restoreForm(*r.content, r.selected);
    showMessage(std::string(" ") + prefix + r.what + " ", selectionHintFor(selectedObject()));
}

}  // namespace

void undoStep() {
    restoreStep(designer().history.undo(), "Undo: ", "Nothing to undo");
}

void redoStep() {
    restoreStep(designer().history.redo(), "Redo: ", "Nothing to redo");
}

void showMessage(const std::string& text, const std::string& hint) {
    Designer::Message& m = designer().message;
    m.text.clear();
    m.shown = true;
    m.since = TICKCOUNT();
    m.hint = hint;
    // A text longer than the line keeps its end: the file name of a long path.
    const size_t width = static_cast<size_t>(std::max(informationLine().width, 4));
    // With a width of 20, a text of 30 characters becomes " ..." and its last 16. The minimum of 4
    // above keeps the unsigned width - 4 from wrapping.
    INFOPRINT(text.size() <= width ? text : " ..." + text.substr(text.size() - (width - 4)));
}

void postMessage(const std::string& text) {
    designer().message.text = text;
}

void showPostedMessage(const std::string& hint) {
    // A copy, not a reference: showMessage clears the posted text before it prints its argument.
    const std::string posted = designer().message.text;
    if (!posted.empty()) showMessage(posted, hint);
}

void messageRound(bool keyWaiting) {
    Designer::Message& m = designer().message;
    if (!m.shown) return;
    // The difference turns negative when the tick count restarts at midnight. Otherwise 35 ticks
    // keep the message and 36 end it.
    const int32_t elapsed = TICKCOUNT() - m.since;
    // A clock that passed midnight counts as the time being up.
    if (!keyWaiting && elapsed >= 0 && elapsed < kMessageTicks) return;
    m.shown = false;
    INFOPRINT(m.hint);
}

// Drops a posted text as well as a shown one, and leaves the screen line untouched.
void clearMessage() {
    designer().message = Designer::Message{};
}

}  // namespace pavix
