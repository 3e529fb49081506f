// INPTWIND: the input-field engine. A program defines numbered input screens, each a table
// of fields at fixed screen positions (text, upper- or lower-case text, numbers, real
// numbers, dates, buttons and mouse-select fields), and runs a screen with FIELDINPUT: the
// user moves between the fields and edits them with keys and mouse, and the engine returns
// the edited values and an action code telling how editing ended.
//
// Screens: 1-10 for programs. While a toolkit dialog runs (its dialog context
// 1 list buttons, 2 input dialog, 3 message box, see pavix::DialogContext) the screens
// 11 .. 10 + dialogContext are accepted as well (11 list buttons, 12 input dialog,
// 13 message box).
//
// Numbering of values: fields are numbered from 1; in C++ the values array is a 0-based
// vector, so the value of field x is values[x - 1]. FIELDINPUT needs
// values.size() >= number of fields of the screen (else error 13).
//
// Action codes (CODE%, pavix::ActionCode below): 1-10 F1-F10, 11 PgUp, 12 PgDn, 13 Enter,
// 14 Shift+Tab / backwards, 15 Tab / forwards, 16 up, 17 first, 18 last, 19 down, 20 left by
// auto advance, 27 Esc, 32 Space on a button, 33 Backspace on a button (option "B"), 50 hot
// character, 100 mouse click, 200 mouse click outside every field (option "O"). The
// toolkit's dialogs, the scrolling list and the menu bar report how they ended with the same
// codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// How an input screen (and a dialog, a list or the menu bar) ended.
enum ActionCode : int {
    kActionF1 = 1,  // F1-F10 give 1-10 (pavix::functionKeyNumber)
    kActionF10 = 10,
    kActionPgUp = 11,
    kActionPgDn = 12,
    kActionEnter = 13,     // Enter; for lists and dialogs: chosen, OK
    kActionBackward = 14,  // Shift+Tab (or Left off a field's start)
    kActionForward = 15,   // Tab (or Right off a field's end)
    kActionUp = 16,
    kActionFirst = 17,  // Ctrl+Home
    kActionLast = 18,   // Ctrl+End
    kActionDown = 19,
    kActionAutoAdvance = 20,  // the field filled up and auto advance left it
    kActionEsc = 27,          // Esc; for lists and dialogs also CANCEL
    kActionSpace = 32,        // Space on a button
    kActionBackspace = 33,    // Backspace on a button (option "B")
    kActionHotChar = 50,
    kActionClick = 100,    // a mouse click on a field
    kActionOutside = 200,  // a mouse click outside every field (option "O")
};

// Input screen numbers.
enum InputScreenNumber : int {
    kFirstProgramScreen = 1,
    kLastProgramScreen = 10,
    kListButtonsScreen = 11,  // kLastProgramScreen + the dialog context
    kInputDialogScreen = 12,
    kMessageBoxScreen = 13,
};

// Engine settings; must be called before any screen is defined.
//   dateFmt   1-6 (anything else means 1): 1 MM-DD-YYYY, 2 MM/DD/YYYY, 3 DD-MM-YYYY,
//             4 DD/MM/YYYY, 5 DD.MM.YYYY, 6 YYYY-MM-DD (a date field of width 8 has a
//             two-digit year, read as 19YY)
//   decimal   below 1 selects ",", otherwise "."
//   curStart  1 or more: the cursor starts on the first character of an entered field
//             (otherwise after its text)
//   clears    1 or more: the first typed character replaces the field's old value
//   beep      1 or more: refused keys sound WARNTONE
void INPTINIT(int dateFmt, int decimal, int curStart, int clears, int beep);

// Starts (or restarts) screen s: no fields, no hot characters, no restrict strings.
//   scrLen   25, 43 or 50 (error 29 otherwise); FIELDINPUT needs it to equal SCRNROWS()
//   options  letters (case-insensitive): "1"-"9","0" F1-F10 end the input; "U"/"D" PgUp/PgDn
//            end it; "E" Esc ends it (without it Esc restores the field's old value);
//            "S" arrows and Ctrl+Home/Ctrl+End never leave a field; "O" a click outside
//            every field ends the input with 200; "B" Backspace on a fixed-choice field ends
//            it with 33
//   hotCol   low four bits: foreground colour of hot characters
// Errors: 9 before INPTINIT, 21 bad screen number, 29 bad screen length.
void SCREENINIT(int s, int scrLen, const std::string& options, int hotCol);

// Defines field x of screen s (x = count + 1 appends, a smaller x replaces that field).
//   cd       field code: base type (7 text, 17 upper case, 27 lower case, 0-6 number with
//            that many decimals padded with spaces, 10-16 the same padded with zeros, 30 real,
//            40 real padded with zeros, 8 date) + 100 protected + 1000 auto advance
//            + 10000 auto exit / + 20000 class 2 / + 30000 fixed choice (buttons; with + 100
//            a mouse-select field)
//   r, c, w  absolute row, column and width (c + w may not exceed 80)
//   bcol, actcol, mactcol   normal, active (cursor in the field) and mouse-active attributes
//   restrict characters a text field accepts ("" = any); only for editable text fields
//   hot      its first character is the field's go-to character (Alt+character, or the
//            plain character on a fixed-choice field); "" = none
//   hp       fixed choice: position (1-based) of the character shown in the hot colour,
//            0 none; written back with 100 added when brk > 0
//   cp       fixed choice: character the cursor rests on (0 = first)
//   brk      above 0: the active display shows bracket colours on the first and last cell
// Errors: 21 screen, 22 field number, 23 colour 0, 24 field code, 25 width, 26 position,
// 27 restrict string of 256 characters or more, 28 restrict pool full (1024 bytes).
void MAKEFIELD(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
               const std::string& restrict, const std::string& hot, int& hp, int cp, int brk);
// The same for a literal hp (nothing written back).
void MAKEFIELD(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
               const std::string& restrict, const std::string& hot, const int& hp, int cp, int brk);

// Runs screen s. The keyboard is flushed each time a field is entered (keys typed ahead
// into the next field are dropped) unless the program keeps them (keepTypeAhead,
// platform/options.h), and the cursor is put back as it was on return.
//   field       in: field to start on (1..count); out: the next field (where a new call
//               would continue; for action 50 the field whose hot character was pressed)
//   mode        "VIEW" only displays the fields (only := field) and returns; "U" makes Tab
//               and Shift+Tab follow field numbers (15 -> 19, 14 -> 16); "" normal
//   only        in: 0 prepares and shows every field, k shows only field k at the start;
//               out: the field where editing ended (for 100 the field clicked, for 50 the
//               field on which the hot character was pressed)
//   code        out: the action code (see the top of this header); 0 for "VIEW"
//   values      values[x - 1] is the value of field x: read on entry, written back
//   mouseField  out: the mouse-select field chosen with the mouse, 0 when none
// Errors: 21 screen, 13 values too small, 22 field / only out of range, 29 screen length
// is not SCRNROWS(), 30 every field protected.
void FIELDINPUT(int s, int& field, const std::string& mode, int& only, int& code, std::vector<std::string>& values,
                int& mouseField);

// Redisplays field x of screen s with value (trimmed and formatted as on entry) in its
// normal colours. Does nothing for a bad screen or field number.
void SHOWFIELD(int s, int x, const std::string& value);

// The field of screen s under the mouse pointer (first in field order), 0 when none or when
// s is not a valid initialised screen. A mouse-select field found is remembered as the
// chosen mouse-select field.
int FIELDAT(int s);

// Closes the input dialog's window 21: flag above 0 restores the screen under it; in every
// case its saved copy is freed.
void INPTCLOSE(int flag);

// Number and date helpers. They work on the current field: the one being edited, or the one
// chosen with pavix::selectInputField.
// The formatted text of a number field (decimals, padding, right-aligned to the width).
std::string NUMFORMAT(const std::string& value);
// 1 when the value is acceptable for the current field (value becomes the normalised
// value), 0 otherwise (value is left trimmed and WARNTONE sounds).
int FIELDCHECK(std::string& value);
// A number read from a digit string from the right: spaces are skipped, "-" negates what was
// read and ends, any other non-digit gives 0.
int32_t DIGITVALUE(const std::string& text);

// The date format INPTINIT set (1-6, see INPTINIT), 0 before INPTINIT.
int inputDateFormat();

// Whether s is a screen number accepted now (see the top of this header).
bool validScreen(int s);
// The screen length SCREENINIT gave screen s, 0 when s is not a started screen.
int screenLength(int s);

// Makes field x of screen s the current field for NUMFORMAT and FIELDCHECK, with the text
// length set to the field width. False (nothing changed) for a bad screen or field.
bool selectInputField(int s, int x);

// The separator of the date format in use ("-/-/.-").
char dateSeparator();

// NUMFORMAT with explicit settings: decimals 0-6 (30 = real, free decimals), zero padding,
// field width and decimal character.
std::string formatNumber(const std::string& value, int decimals, bool zeroPad, int width, char decimal);
// Whether a date text is valid for date format 1-6 in a field of width 8 or 10.
bool validDate(const std::string& value, int width, int format);
// Why it is not, in one line ("Not a date: there is no month 13"); "" when it is valid.
std::string dateFault(const std::string& value, int width, int format);
// The order a date of this format and width is typed in: "MM-DD-YYYY", "YY-MM-DD", ...
std::string dateOrder(int width, int format);
// With `on`, every refusal of a key or a value by FIELDINPUT also says why in a notice on
// the information line or the screen's last row (pavix::showNotice), besides the warning
// tone: "The field is full", "Only these characters here: ABC", a date's fault. The notice
// is taken away when FIELDINPUT returns. Off at the start.
void setRefusalReasons(bool on);
// With `text`, a typed or pasted character the text encoding cannot hold (under code page
// 437: one without a form there), refused with the warning tone as always, also shows a
// notice: `text` with the character and its code point after it ("The form file holds code
// page 437, which has no" gives ' The form file holds code page 437, which has no "ł"
// (U+0142)'). "" (the start) shows none.
void setUnholdableNotice(const std::string& text);
// Why the current field refuses a value on leaving (FIELDCHECK fails), "" when it takes it.
std::string valueFault(const std::string& value);
// FIELDCHECK with the warning tone optional.
int checkFieldValue(std::string& value, bool warn);
// A character typed into a text field after its case rule (0 none, 1 upper, 2 lower case;
// the code page 437 letters with two cases included).
unsigned char caseRuleChar(unsigned char c, int caseRule);

}  // namespace pavix
PAVIX_API_END
