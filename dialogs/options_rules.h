// The form-wide option dialogs' rules: the border and shadow option screens (their options,
// markers and buttons, and what each key does), the check that a shadow fits on the screen,
// and the date-format dialog (its texts, the check that blocks the full format, and rewriting
// the date fields). Pure functions over the form model; the dialogs draw the windows, run the
// input screens and show the boxes.
#pragma once

#include <string>
#include <vector>

#include <pavix/forms/form.h>

#include "designer/numbers.h"

namespace pavix::options {

// --- Border and shadow option screens ---

// The option screens: screen 2 offers the three border kinds, screen 1 the five shadows. Their
// fields are the options, then OK, then Cancel.
using numbers::kBorderScreen;
using numbers::kShadowScreen;
inline constexpr int kBorderOptions = 3;
inline constexpr int kShadowOptions = 5;

inline constexpr char kSelectedMarker[] = "(X)";
inline constexpr char kUnselectedMarker[] = "( )";
inline constexpr char kOkButton[] = "<   OK   >";
inline constexpr char kCancelButton[] = "< CANCEL >";

// The option of a border line kind (0 none, 1 single, 2 double): kind + 1, and back.
int borderOption(int lineKind);
int lineKindOfOption(int option);
// The option of a shadow kind (0, 10, 20, 30, 40): kind / 10 + 1, and back.
int shadowOption(int shadowKind);
int shadowKindOfOption(int option);

// The fields' texts of a screen of `options` options with `selected` marked: the markers, then
// the two buttons.
std::vector<std::string> optionScreenTexts(int options, int selected);

// One field of an option screen as it is prepared at start-up: code 30007, no restrict
// string, brackets on.
struct OptionField {
    int row = 0, column = 0, width = 0;
    char hotKey = 0;     // the go-to key
    int keyCharPos = 0;  // position shown in the hot colour
    int cursorPos = 0;
    int bcol = 112, actcol = 112, mactcol = 112;  // the buttons' mouse-active colour is 15
    bool operator==(const OptionField&) const = default;
};
inline constexpr int kOptionFieldCode = 30007;
const std::vector<OptionField>& optionFields(int screen);

// The state of an option screen's loop: the current field and the selected option.
struct OptionLoop {
    int field = 0;
    int selected = 0;
    bool operator==(const OptionLoop&) const = default;
};
enum class OptionEnd { Continue, Accept, Cancel };

// Acts on the action code k the input screen returned, with loop.field the field it continues
// from (for 50 and 100 the caller first makes the field under the mouse, or of the go-to key,
// the current one):
//   14 on the first field goes to Cancel, 15 on Cancel goes to the first field;
//   13, 32, 50 or 100: Cancel cancels, OK accepts, an option becomes the selected one, and
//   Enter (13) also accepts with it ("ENTER accepts");
//   27 cancels; anything else goes on.
OptionEnd optionKey(OptionLoop& loop, int options, int k);

// The dialogs' fixed texts.
inline constexpr char kBorderTitle[] = "@Select the form's border type.";
inline constexpr char kBorderHint[] = " SPACE BAR, MOUSE or number ( 1 to 3 ) selects.  ENTER accepts.";
inline constexpr char kShadowTitle[] = "@Select a shadow type.";
inline constexpr char kShadowHint[] = " SPACE BAR, MOUSE or number ( 1 to 5 ) selects.  ENTER accepts.";

// Accepting a border option: the line kind becomes option - 1 (BORDER recomputed).
void applyBorderOption(FormHeader& form, int option);

// Whether the form still fits on a screen of screenRows rows with the shadow kind: an upper
// shadow (30, 40) needs TOP_ROW >= 2, a lower one (10, 20) TOP_ROW + ROWS <= screenRows, a
// right one (10, 40) LEFT_COLUMN + WIDTH <= 79, a left one (20, 30) LEFT_COLUMN >= 3. This
// is the canvas's own check that the form with its shadow lies on the screen.
bool shadowFits(const FormHeader& form, int shadowKind, int screenRows);
// The error box's message when it does not.
inline constexpr char kShadowDoesNotFit[] = "Present form position/size will not accomadate selected shadow";
// Accepting a shadow option: when the shadow fits, the shadow kind becomes 10 * (option - 1)
// (BORDER recomputed) and true; otherwise nothing changes and false.
bool applyShadowOption(FormHeader& form, int option, int screenRows);

// --- Date format ---

// The date-format dialog's message box: its title, lines and buttons, centred, attribute 15,
// button attribute 0, default button 1, border code 112.
extern const std::string kDateFormatTitle;
extern const std::vector<std::string> kDateFormatLines;
extern const std::vector<std::string> kDateFormatButtons;  // 1 full, 2 partial, 3 Cancel
// The box that refuses the full format, with the one button "OK", placed and coloured alike.
extern const std::string kFullFormatBlockedTitle;
extern const std::vector<std::string> kFullFormatBlockedLines;
extern const std::vector<std::string> kFullFormatBlockedButtons;
inline constexpr int kDateBoxRow = 100;
inline constexpr int kDateBoxColumn = 100;
inline constexpr int kDateBoxAttr = 15;
inline constexpr int kDateBoxButtonAttr = 0;
inline constexpr int kDateBoxDefaultButton = 1;
inline constexpr int kDateBoxBorder = 112;

inline constexpr int kFullYear = 10;
inline constexpr int kPartialYear = 8;

// The format a button of the dialog chooses: 1 full (10), 2 partial (8); 0 (no change) for
// Cancel, Esc and anything else.
int dateFormatOfButton(int button);

// The first date field that would reach past the form's right border at the full width: the
// border column (LEFT_COLUMN + WIDTH - 1) is less than its COLUMN + 10. 0 when none; a date
// field starting 9 columns left of the border blocks, one 10 columns left does not.
int dateFieldBlockingFullFormat(const FormModel& model);

// Stores the format with the form and makes it the WIDTH of every date field.
void setDateFormat(FormModel& model, int format);

enum class DateFormatChange { Unchanged, Blocked, Changed };
// What the dialog's answer does: Cancel or Esc nothing; partial always changes; full only
// when no date field blocks it (Blocked: the refusal box is shown, nothing changes).
DateFormatChange applyDateFormatButton(FormModel& model, int button);

}  // namespace pavix::options
