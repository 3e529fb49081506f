// The designer's changes to the open form as undo steps, whether the form differs from its
// file, and the short messages of the information line. The history itself is in
// designer/history.h; the canvas calls these.
#pragma once

#include <functional>
#include <string>

namespace pavix {

// A form that has just become the open one starts an empty history; fromFile says whether
// its content is that of its file (read from it) or not (a new form).
void startHistory(bool fromFile);
// Whether the open form differs from the file it was read from or last saved to.
bool formChanged();
// The form was written to its file.
void formSaved();

// Runs a change of the form as one undo step named `what` ("move field CUSTNAME"); nothing is
// recorded when the form is the same afterwards.
void changeStep(const std::string& what, const std::function<void()>& change);
// The same when the object selected before the change is not the selected one any more (a
// press selects the object it drags).
void changeStep(const std::string& what, int selectedBefore, const std::function<void()>& change);
// A step that adds an object, named by the object selected after it ("add field CUSTNAME");
// `what` when the selection did not move to another object.
void addStep(const std::string& what, const std::function<void()>& change);
// The common part: the step named by what `name` says once the change is made.
void recordStep(const std::function<std::string()>& name, int selectedBefore, const std::function<void()>& change);
// The same for a change that can alter the record of one label or field alone (a move, a
// drag, a label's text): when that record, the header and the counts are as before, nothing
// is recorded and the rest of the form is not looked at.
void changeObjectStep(const std::string& what, int code, int selectedBefore, const std::function<void()>& change);
// Ctrl+U (or Alt+Backspace) and Ctrl+Y on the canvas: the last step undone, or the next one
// redone, with the form drawn again and what was undone or redone on the information line
// ("Undo: move field CUSTNAME"). A beep and "Nothing to undo" ("Nothing to redo") when
// there is none.
void undoStep();
void redoStep();

// How long a message stands on the information line: about two seconds.
inline constexpr int kMessageTicks = 36;
// Shows a message on the information line now; `hint` comes back after it.
void showMessage(const std::string& text, const std::string& hint);
// A message to show when the menu run in progress ends (after Save, a printout).
void postMessage(const std::string& text);
// At the end of a menu run: the posted message, if any, in front of `hint`.
void showPostedMessage(const std::string& hint);
// Each round of the editing loop: the hint comes back when the message has stood its time
// or a key is waiting (the key then acts as usual). Reads the clock only while a message
// shows, so that the loop's wait ends at the next tick then and not otherwise.
void messageRound(bool keyWaiting);
// Forgets any message (a form opened or closed).
void clearMessage();

}  // namespace pavix
