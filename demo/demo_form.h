// The toolkit demonstration's dialogs: a small data-entry form, a message box and an
// input dialog. Each runs to its end and reports what it got in a message box.
#pragma once

namespace pavix {

// A framed form with a text, a number (two decimals) and a date field and OK / CANCEL
// buttons; afterwards a message box shows the values and how the form was left.
void demoForm();
// A Yes / No question; a second message box reports the answer.
void demoMessage();
// An input dialog asking for a name; a message box reports what was typed.
void demoInput();

}  // namespace pavix
