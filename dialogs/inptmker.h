// INPTMKER: the Field Details dialog, through which every input field, button and
// mouse-select field is added and changed. The dialog is window 11 holding input screen 6;
// its rules (rows, choices, help lines, validation, the record it makes) are in
// designer/inptmker_rules.h.
#pragma once

namespace pavix {

// Field Details for type t and index n:
//   t 1-5 (text, numeric, date, button, mouse select) adds a field as the next one
//         (n is NUMINPT + 1); the field limit and, for a date field, a missing date format
//         refuse with their message boxes and the dialog does not open
//   t 0   edits field n (1 .. NUMINPT); t is written back as the field's TYPE
// On confirmation the field table is resequenced, the canvas drawn again with the field
// selected, and n receives the field's new index. Esc or Cancel changes neither the table
// nor the canvas. Any other t, or an edit of a field that does not exist, does nothing.
void FIELDDETAILS(int& type, int& n);
// The same for values that need no write-back (the Objects menu's items).
void FIELDDETAILS(const int& type, const int& n);

}  // namespace pavix
