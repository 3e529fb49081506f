// The canvas's helping keys: the key help (F1), the fields' Tab order on view with moves in
// the sequence (F2, + and -), the test run of the form in place (F9) and the duplicate of a
// label or field (Ctrl+D). The rules they follow are in designer/canvas_tools_rules.h.
#pragma once

namespace pavix {

// F1: a window of the canvas's keys and mouse actions until Esc or F1.
void showHelp();

// F2: every field's sequence number over its placeholder, until tabOrder is taken off.
void showTabOrder();
bool tabOrderShown();
// The canvas drawn again without the numbers, the selection as it was.
void hideTabOrder();
// + and - while the numbers show: the selected field one place later (1) or earlier (-1) in
// the sequence, as one undo step; the warning tone when that is not possible.
void moveInSequence(int code, int delta);

// F9: the form run with its real field rules, as pavix-run runs its file, until Esc or a
// button ends it; a form the loader refuses shows the loader's message in the error box.
void testRun();

// Ctrl+D: a copy of label or field `code` at the first free place below it inside the form,
// selected; refused at the label and field limits with their boxes, and with the error box
// where no place below is free.
void duplicateObject(int code);

}  // namespace pavix
