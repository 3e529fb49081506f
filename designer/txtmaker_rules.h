// TXTMAKER's rules: adding, editing, moving, dragging and deleting labels, as pure functions
// over the form model. The placement rules of an object on the form are shared with fields
// (designer/inptmker_rules.h), which follow them with WIDTH in place of the text length. Nothing
// here draws, reads keys or touches the canvas tables; the canvas code does that and asks here
// what is allowed.
//
// With T = TOP_ROW, L = LEFT_COLUMN, W = WIDTH and R = ROWS of the form, an object of len cells
// stands legally at rows T .. T + R - 2 (the top border row is allowed, so a label can be the
// window's title) and from column L + 1 to its last cell at L + W - 2 at most.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pavix/forms/form.h>

namespace pavix::txtmaker {

struct Position {
    int row = 0, column = 0;
    bool operator==(const Position&) const = default;
};

// --- Any object on the form: a label of its text length, a field of its WIDTH ---

bool legalPlacement(const FormHeader& form, Position at, int length);

// One cell per arrow key, Shift held or not (key codes Up 18432, Down 20480, Left 19200,
// Right 19712):
//   Down   row < T + R - 2                  Up     row > T
//   Left   column > L + 1                   Right  column + len < L + W - 1
// The new position, or none when the key is not an arrow or the move is not allowed.
std::optional<Position> stepObject(const FormHeader& form, Position at, int length, int key);

// A mouse drag. The grab offset is the pressed column's distance from the object's first
// column; the placeholder keeps it under the pointer.
int grabOffset(int mouseColumn, int objectColumn);

// The rectangle the pointer is confined to, as MOUSERANGE takes it: rows T .. T + R - 2,
// columns L + 1 + grab .. L + W - len - 1 + grab, so that the placeholder only reaches legal
// places. An object too long for the form (a hand-edited file) cannot move sideways: its
// columns are its present one.
struct PointerRange {
    int top = 0, bottom = 0, left = 0, right = 0;
    bool operator==(const PointerRange&) const = default;
};
PointerRange dragRange(const FormHeader& form, Position at, int length, int grab);

// Where the placeholder stands, and the object drops, for a pointer position: row = the
// pointer's row, column = the pointer's column - grab, with the pointer first brought into
// dragRange (where the platform cannot confine it).
Position dragPosition(const FormHeader& form, Position at, int length, int grab, Position pointer);

// The placeholder drawn during a drag: len "-" characters.
std::string dragPlaceholder(int length);

// --- Labels ---

inline constexpr char kNewLabelText[] = "Label";

// The visible text and its length (TEXT without trailing blanks).
int textLength(const LABELREC& label);
Position positionOf(const LABELREC& label);
std::optional<Position> stepLabel(const FormHeader& form, const LABELREC& label, int key);

// Adding a label. Refused at MAXLABELS with a message box that has this title (the number with
// a leading blank: "@  Attempt to exceed maximum of 10 labels.  "), no lines and the button
// "OK", centred, attribute 15, then 0 and 1, window kind 112.
bool canAddLabel(const FormModel& model);
std::string tooManyLabelsTitle(int maxLabels = MAXLABELS);
// The new label: "Label" on the top border, one column right of the left border corner.
LABELREC newLabel(const FormHeader& form);
// Appends the new label; its number, or 0 when refused (nothing changed).
int addLabel(FormModel& model);

// Editing the text in place. The input line runs from COLUMN to the right border: maxlen =
// L + W - COLUMN - 1 cells, with "[" just left of it and "]" on the border column.
struct TextEntry {
    int row = 0;
    int column = 0;       // first cell of the input line (COLUMN)
    int width = 0;        // maxlen
    int openColumn = 0;   // "[" at COLUMN - 1
    int closeColumn = 0;  // "]" at COLUMN + maxlen
};
TextEntry textEntry(const FormHeader& form, const LABELREC& label);
inline constexpr char kTextEntryHint[] = " Enter text.  Press ENTER to accept.";

// The text to store after the input line ended with action code `action`: the typed text
// when it ended with Enter (13) and is not empty once trailing blanks are removed; none (the
// label keeps its old text) on Esc or an emptied text.
std::optional<std::string> acceptedText(int action, std::string_view typed);

// The key-character prompt asked after the text.
inline constexpr char kKeyCharTitle[] = "   Enter KEY CHARACTER POSITION.  ";
// Its information line: " Enter character position for KEY COLOR character.  ( 0 to 5 )"
// for a text of 5 characters.
std::string keyCharHint(int textLength);
// The value offered first: "0" when the text was changed (the label's visible text differs
// from oldText), otherwise the present KEY_CHAR_POSITION with a leading blank.
std::string keyCharStart(std::string_view oldText, const LABELREC& label);
// The prompt stands at row 4 for a label below row 12 and at row 15 otherwise, centred; it is
// 1 digit wide for a text shorter than 10 characters and 2 digits otherwise.
int keyCharPromptRow(int labelRow);
int keyCharPromptWidth(int textLength);
// The position entered, when it is 0 .. the text length; none means the warning tone sounds
// and the prompt asks again with the entered text.
std::optional<int> acceptedKeyCharPosition(std::string_view entered, int textLength);

// Where the key character is drawn again in the key colour: COLUMN + k - 1 for a position k
// within the text; none for 0 (and for a position beyond the text, from a hand-edited file).
std::optional<int> keyCharColumn(const LABELREC& label);

// The object selected after label n is deleted: the label before it, or the form (255).
int objectBeforeLabel(int n);

}  // namespace pavix::txtmaker
