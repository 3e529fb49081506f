// INPTMKER's rules: the Field Details dialog (its rows, their choices and codes, the
// remembered settings, the help line, validation and the record it makes) and the fields on
// the canvas (placeholders, moves, drags, deletion), as pure functions over the form model.
// The dialog code builds window 11 and screen 6 from these, runs the input engine and calls
// back here for every decision.
//
// The dialog's rows, numbered as its fields on screen 6:
//    1 field type (case or number format)   8 restrict string
//    2 name                                  9 go-to character
//    3 sequence                             10 key character position (buttons)
//    4 property                             11 cursor position (buttons)
//    5 Auto Exit                            12 Hot brackets (buttons)
//    6 Auto Advance                         13 the OK button
//    7 length                               14 the Cancel button
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pavix/forms/fieldcode.h>
#include <pavix/forms/form.h>

#include "designer/numbers.h"
#include "designer/txtmaker_rules.h"

namespace pavix::inptmker {

enum DetailRow : int {
    kTypeRow = 1,
    kNameRow,
    kSequenceRow,
    kPropertyRow,
    kAutoExitRow,
    kAutoAdvanceRow,
    kLengthRow,
    kRestrictRow,
    kGotoRow,
    kKeyCharRow,
    kCursorRow,
    kHotBracketsRow,
    kOkRow,
    kCancelRow,
};
inline constexpr int kDetailRows = 14;

// --- Choice lists, shown by their text ---

const std::string& yesNoName(bool yes);             // "Yes", "No"
const std::string& typeName(int type);              // 1 "Text" .. 5 "Mouse Select"; "" otherwise
const std::string& propertyName(int property);      // 1 "Normal", 2 "Protected", 3 "Fixed Choice"
const std::string& caseName(int caseChoice);        // 1 "Upper & Lower case" .. 3 "Lower case"
const std::string& numericName(int numericChoice);  // 1 "Whole number" .. 16 "Real number - Padded w/0's"

// --- Remembered settings ---

// The choices that carry over from one run of the dialog to the next and start every new
// field. The property is not among them: a new field always starts Normal.
struct Settings {
    int caseChoice = 1;     // "Upper & Lower case"
    int numericChoice = 1;  // "Whole number"
    bool autoExit = true;
    bool autoAdvance = false;
    bool hotBrackets = true;
    bool operator==(const Settings&) const = default;
};

struct RememberedSettings {
    bool used = false;  // the dialog has run before
    Settings values;
};

// The settings of the program's run.
RememberedSettings& rememberedSettings();

// --- The dialog's values ---

struct Details {
    int type = 0;  // FieldType
    bool isNew = true;
    int index = 0;  // the field's index on opening: NUMINPT + 1 for a new field
    int property = kNormal;
    Settings choices;  // the remembered settings while the dialog runs
    // The rows the user types, as typed.
    std::string name, sequence, length, restrict, gotoChar, keyChar, cursor;
    bool operator==(const Details&) const = default;
};

// Opens the dialog for a new field of the given type (1 .. 5) and for an edit of field n.
// The remembered settings are first set to their defaults on the first run and whenever the
// form has no fields. A new field starts from them; an edit takes the field's values, and for
// a text, numeric or date field the choices decomposed from its code, which then become the
// remembered settings (a Protected field shows Auto Exit and Auto Advance No, a Fixed Choice
// one Auto Exit Yes and Auto Advance No). For a button, Hot brackets is Yes when BRACKET is 1.
Details openNew(int type, const FormModel& model, RememberedSettings& remembered);
Details openEdit(int n, const FormModel& model, RememberedSettings& remembered);
// Every way out of the dialog (confirmed or not) keeps the choices made in it.
void closeDetails(const Details& d, RememberedSettings& remembered);

// The row editing starts on: the field type for text and numeric fields, the name otherwise.
int firstRow(int type);

// --- Window 11 and screen 6 ---

// "@" + type name + " Field Details".
std::string windowTitle(int type);

// Where a row's caption and field stand. The caption is printed at window column 2 of its
// window row only when shown; the field exists in every case.
struct RowLayout {
    std::string caption;  // "" for the two buttons
    int captionRow = 0;   // window row (row + 1); 0 for the buttons
    bool captionShown = false;
    int screenRow = 0, column = 0, width = 0;
    std::string restrict;  // the characters the row accepts ("" any): acceptedCharacters
    int cursorPos = 0;     // the buttons: 5 and 3
    bool bracketed = false;
};
RowLayout rowLayout(int type, int row);
// The field code of a row for the dialog's type and property; a protected row (code with
// 100, and not a fixed choice the user can step) cannot be entered.
int rowCode(const Details& d, int row);
// The characters a typed row accepts, its restrict string on screen 6: the digits for the key
// character and cursor rows; for the name, the restrict string and the go-to character every
// character from the blank up that the form file carries back (no double quote, and no comma
// in a name: typing one sounds the warning tone); "" (any) for the other rows.
std::string acceptedCharacters(int row);
// The value a row shows: the choice texts of rows 1, 4, 5, 6 and 12, the typed rows as typed,
// the button texts "<   Ok   >" and "< Cancel >", and "" for a row its type does not use.
std::string rowText(const Details& d, int row);

// The divider at window row 14, and the window's placement.
using numbers::kDetailsScreen;
using numbers::kDetailsWindow;
inline constexpr int kDetailsRow = 2;
inline constexpr int kDetailsColumn = 100;  // centred
inline constexpr int kDetailsWidth = 66;
inline constexpr int kDetailsRows = 19;
inline constexpr int kDetailsKind = 111;  // title line, lower-right shadow, single line
inline constexpr int kDividerRow = 14;

// --- The input loop ---

// The action the loop acts on, from the engine's action code k, the row where editing ended
// and the row it continues from: Enter ending on Cancel is Esc (27); Space (32), a go-to
// character (50) or a click (100) with the current row on OK is Enter (13), on Cancel Esc.
// Every other k is itself.
int loopAction(int k, int endedRow, int currentRow);
// Whether k steps the choice of the current row: Space or a click that ended on the choice row
// (1, 4, 5, 6 or 12) it continues from; Backspace (33, the screen's option "B") on such a row
// steps it backwards.
bool stepsChoice(int k, int endedRow, int currentRow);
bool stepsBackwards(int k);

// Steps the choice of a row and gives the rows to show again (rows 5, 6 and 8 also to make
// again with rowCode, whose codes follow the property); nothing for a row that has no choice
// for this type:
//   row 1   text: case 1 > 2 > 3 > 1; numeric: number format 1 > 2 > ... > 16 > 1
//   row 4   text, numeric, date: property Normal > Protected > Fixed Choice > Normal; Fixed
//           Choice sets Auto Exit Yes and Auto Advance No, Protected both No, and both
//           empty the restrict string
//   row 5/6 text, numeric, date: Yes <> No, only while the property is Normal
//   row 12  buttons: Hot brackets Yes <> No
// `backwards` (Backspace) steps the other way: 1 < 2 < ... < 16 < 1.
std::vector<int> stepChoice(Details& d, int row, bool backwards = false);

// The help line for a row; none for the two buttons, where the previous help stays.
std::optional<std::string> helpLine(const Details& d, const FormModel& model, int row);
// The length help of row 7 alone.
std::string lengthHelp(const Details& d, const FormModel& model);
// The largest sequence allowed: NUMINPT + 1 for a new field, NUMINPT for an edit.
int largestSequence(const Details& d, const FormModel& model);

// --- Confirmation ---

// The first failing check, in this order, with its message and the row made current:
//   name empty                                          "Blank Field name...."       2
//   another field has the name (trailing blanks off)    "Duplicate Field name...."   2
//   sequence below 1 or above largestSequence           "Sequence out of range."     3
//   edit: COLUMN + len > L + W - 1                      "Illegal field length..."    7
//   text, button, mouse select: len outside 1 .. W - 2  "Illegal field length..."    7
//   numeric: len outside decimal places + 1 .. W - 2    "Illegal field length!"      7
//   (each length message followed by the lengths these checks take: " ( 1 to 58 )", or
//   " ( none fits here )")
//   key character position > len    "Key char. position must be 0 to " + row 7 + "....."  10
//   cursor position > len           "Cursor position must be 0 to " + row 7 + "....."     11
// len is the number in row 7. Date fields have no length checks: their width is the date
// format.
struct Failure {
    std::string message;
    int row = 0;
    bool operator==(const Failure&) const = default;
};
std::optional<Failure> validate(const Details& d, const FormModel& model);

// The field code of the dialog's choices. Buttons and mouse-select fields are Fixed Choice
// and never auto advance: the Auto Advance left by an earlier field is not shown for them
// and does not change them (30007 and 30107).
int composeCode(const Details& d);
// The record the dialog makes (ROW and COLUMN are the model's to set): the date format as a
// date field's width; the restrict string only for a Normal text field; no go-to character
// for a mouse-select field; key character, cursor and brackets only for a button.
FIELDREC composeField(const Details& d, const FormModel& model);
// Stores a validated dialog: a new field is inserted at its sequence s (placed at TOP_ROW,
// LEFT_COLUMN + 1), an edited one moved from its index to s keeping its place; the fields
// between move one place towards the old index. The new index s, 0 when the model refused.
int confirm(const Details& d, FormModel& model);

// --- Preconditions of adding a field ---

// A message box of the dialog's refusals: the title, its lines and the button "OK", centred
// (row and column 100), attribute 15, then 0 and 1, window kind 112.
struct RefusalBox {
    std::string title;
    std::vector<std::string> lines;
    bool operator==(const RefusalBox&) const = default;
};
// Why a field of the type cannot be added: NUMINPT at MAXFIELDS ("@  Attempt to exceed
// maximum of 15 fields. "), or a date field while the date format is not set; none when it
// can.
std::optional<RefusalBox> addFieldRefusal(int type, const FormModel& model);

// --- Fields on the canvas ---

inline constexpr int kPlaceholderAttr = 7;
inline constexpr int kKeyCharAttr = 15;
inline constexpr int kDragStartAttr = 7;  // the drag placeholder over the field, then 15

// The placeholder letter of a type: T, N, D, B, M; '?' for any other.
char placeholderLetter(int type);
// WIDTH copies of the letter.
std::string placeholder(const FIELDREC& f);
// A button's key character cell (one more "B" in attribute 15): COLUMN + HOTCHARPOS - 1 for a
// position within the button; none otherwise.
std::optional<int> keyCharColumn(const FIELDREC& f);

txtmaker::Position positionOf(const FIELDREC& f);
// The label rules with WIDTH as the length.
std::optional<txtmaker::Position> stepField(const FormHeader& form, const FIELDREC& f, int key);
txtmaker::PointerRange fieldDragRange(const FormHeader& form, const FIELDREC& f, int grab);
txtmaker::Position fieldDragPosition(const FormHeader& form, const FIELDREC& f, int grab, txtmaker::Position pointer);

// The object selected after field n is deleted: the field before it, else the last label,
// else the form (255).
int objectBeforeField(int n, int numText);

}  // namespace pavix::inptmker
