// The border, shadow and date-format dialogs' rules.
#include "dialogs/options_rules.h"

#include "designer/canvas_geometry.h"

namespace pavix::options {
namespace {

// Codes that runOptionScreen receives from FIELDINPUT and hands to optionKey.
constexpr int kEnterAction = 13;
constexpr int kBackAction = 14;
constexpr int kForwardAction = 15;
constexpr int kEscAction = 27;
constexpr int kSpaceAction = 32;
constexpr int kHotAction = 50;
constexpr int kClickAction = 100;

// A choice field three columns wide. It passes no colours, so those come from OptionField itself,
// while button() sets its own.
OptionField option(int row, int column, char hotKey) {
    return {row, column, 3, hotKey, 0, 2};
}

// pos is given twice, for the hot letter and for the cursor, so the cursor rests on the letter
// that picks the button.
OptionField button(int row, int column, char hotKey, int pos) {
    return {row, column, 10, hotKey, pos, pos, 112, 112, 15};
}

}  // namespace

// Line kinds count from 0 and options from 1: kind 2 is option 3. lineKindOfOption is the inverse,
// and both must change together.
int borderOption(int lineKind) {
    return lineKind + 1;
}

int lineKindOfOption(int option) {
    return option - 1;
}

// The shadow is the tens digit of the kind, and integer division drops the units: 20 and 21 both
// give option 3.
int shadowOption(int shadowKind) {
    return shadowKind / 10 + 1;
}

// Gives the tens only, so option 3 becomes 20 and option 1 becomes 0.
int shadowKindOfOption(int option) {
    return 10 * (option - 1);
}

// The texts stand in field order, options first, then OK and Cancel, so text i - 1 belongs to
// field i. A selected value outside 1 to options marks none of them.
std::vector<std::string> optionScreenTexts(int options, int selected) {
    std::vector<std::string> texts;
    for (int i = 1; i <= options; ++i) texts.push_back(i == selected ? kSelectedMarker : kUnselectedMarker);
    texts.push_back(kOkButton);
    texts.push_back(kCancelButton);
    return texts;
}

// A field's number on the screen is its place in the list plus one, as defineOptionFields makes
// them. The options must therefore come first, then OK, then Cancel, because optionKey finds the
// buttons at options + 1 and options + 2. Any other screen gets an empty list.
const std::vector<OptionField>& optionFields(int screen) {
    static const std::vector<OptionField> border = {
        option(12, 12, '1'), option(12, 40, '2'), option(12, 68, '3'), button(20, 23, 'O', 5), button(20, 51, 'C', 3),
    };
    static const std::vector<OptionField> shadow = {
        option(8, 15, '1'),  option(8, 40, '2'),     option(8, 65, '3'),     option(18, 15, '4'),
        option(18, 40, '5'), button(16, 61, 'O', 5), button(20, 61, 'C', 3),
    };
    static const std::vector<OptionField> none;
    if (screen == kBorderScreen) return border;
    if (screen == kShadowScreen) return shadow;
    return none;
}

OptionEnd optionKey(OptionLoop& loop, int options, int k) {
    const int ok = options + 1, cancel = options + 2;
    switch (k) {
        case kBackAction:
            if (loop.field == 1) loop.field = cancel;
            return OptionEnd::Continue;
        case kForwardAction:
            if (loop.field == cancel) loop.field = 1;
            return OptionEnd::Continue;
        case kEscAction: return OptionEnd::Cancel;
        case kEnterAction:
        case kSpaceAction:
        case kHotAction:
        case kClickAction:
            // Cancel is tested before anything else, so Enter, Space, a hot key or a click on it
            // all end the dialog without an accepted option.
            if (loop.field == cancel) return OptionEnd::Cancel;
            if (loop.field == ok) return OptionEnd::Accept;
            if (loop.field >= 1 && loop.field <= options) loop.selected = loop.field;
            // On an option Enter both selects and accepts: on field 2 the dialog returns 2. Space,
            // a hot key or a click only moves the marker, and the loop goes on until OK or Enter.
            return k == kEnterAction ? OptionEnd::Accept : OptionEnd::Continue;
        default: return OptionEnd::Continue;
    }
}

void applyBorderOption(FormHeader& form, int option) {
    form.setLineKind(lineKindOfOption(option));
}

// Tries the shadow on a temporary geometry, so the header is not touched by the test.
bool shadowFits(const FormHeader& form, int shadowKind, int screenRows) {
    const canvas::FormGeometry g{form.TOP_ROW, form.LEFT_COLUMN, form.WIDTH, form.ROWS, shadowKind, std::nullopt};
    return canvas::fitsOnScreen(g, screenRows);
}

// The fit is tested before the header is written; on false the form still has its old shadow and
// the caller has nothing to undo.
bool applyShadowOption(FormHeader& form, int option, int screenRows) {
    const int shadow = shadowKindOfOption(option);
    if (!shadowFits(form, shadow, screenRows)) return false;
    form.setShadowKind(shadow);
    return true;
}

const std::string kDateFormatTitle = "@Select date format.";
const std::vector<std::string> kDateFormatLines = {
    "",
    "@Date fields may accommadate full years or partial years.",
    "",
    "@( Full year formats ) ",
    "@MM-DD-YYYY - MM/DD/YYYY - DD-MM-YYYY",
    "@DD/MM/YYYY - DD.MM.YYYY - YYYY-MM-DD",
    "",
    "@( Partial year formats ) ",
    "@MM-DD-YY - MM/DD/YY - DD-MM-YY",
    "@DD/MM/YY - DD.MM.YY - YY-MM-DD",
    "",
    "@Use full or partial year format?",
    "-",
    "@** SEE ROUTINE INPTINIT IN FILE TALLOW.DOC FOR DATE FORMATS **",
};
// dateFormatOfButton depends on this order: button 1 is the full format, button 2 the partial one.
const std::vector<std::string> kDateFormatButtons = {"Full year format", "Partial year format", "Cancel"};

const std::string kFullFormatBlockedTitle = "@Can not change date format.";
const std::vector<std::string> kFullFormatBlockedLines = {
    "",
    " An existing date field position will not allow the date",
    " format to change to the full format.   The change would",
    " extend the date field beyond the form's border.",
    "",
    "-",
    "@Request to change to full format is aborted!",
};
const std::vector<std::string> kFullFormatBlockedButtons = {"OK"};

int dateFormatOfButton(int button) {
    if (button == 1) return kFullYear;
    if (button == 2) return kPartialYear;
    return 0;
}

// Returns the first date field that ten columns would carry onto the right border, or 0. With
// LEFT_COLUMN 10 and WIDTH 30 the border is column 39: a field at 29 ends at 38 and passes, one at
// 30 would end at 39 and blocks.
int dateFieldBlockingFullFormat(const FormModel& model) {
    const int border = model.FORMHEADER.LEFT_COLUMN + model.FORMHEADER.WIDTH - 1;
    // Fields count from 1, and the second bound keeps the index inside the table whatever NUMINPT
    // says.
    for (int i = 1; i <= model.NUMINPT && i < kFieldRecords; ++i) {
        const FIELDREC& f = model.FIELDS[i];
        if (f.TYPE == kDateField && border < f.COLUMN + kFullYear) return i;
    }
    return 0;
}

// Does no fitting test of its own; for the full format the caller must have checked the date
// fields first.
void setDateFormat(FormModel& model, int format) {
    model.FORMHEADER.DATEFORMAT = format;
    for (int i = 1; i <= model.NUMINPT && i < kFieldRecords; ++i) {
        if (model.FIELDS[i].TYPE == kDateField) model.FIELDS[i].WIDTH = format;
    }
}

DateFormatChange applyDateFormatButton(FormModel& model, int button) {
    const int format = dateFormatOfButton(button);
    if (format == 0) return DateFormatChange::Unchanged;
    // Tested before anything is written, so a blocked change leaves the header and all field
    // widths as they were. Only the full format needs the test, being the wider one.
    if (format == kFullYear && dateFieldBlockingFullFormat(model) != 0) return DateFormatChange::Blocked;
    setDateFormat(model, format);
    return DateFormatChange::Changed;
}

}  // namespace pavix::options
