// Field Details and fields on the canvas.
#include "designer/inptmker_rules.h"

#include <array>

#include "designer/typed_text.h"

namespace pavix::inptmker {
namespace {

// The widest number field the input engine takes.
constexpr int kWidestNumber = 15;

// The values of k that loopAction() and stepsChoice() act on; loopAction() also returns the first
// two as its own results. They are not all character codes: backspace is 33 here.
constexpr int kEnterAction = 13;
constexpr int kEscAction = 27;
constexpr int kSpaceAction = 32;
constexpr int kBackspaceAction = 33;
constexpr int kHotAction = 50;
constexpr int kClickAction = 100;

// pick() returns a reference, so the empty answer has to be an object that outlives the call.
const std::string kEmpty;

// Choices count from 1: choice 2 gives names[1], while 0 or N + 1 gives the empty string instead
// of reading outside the array.
template <std::size_t N>
const std::string& pick(const std::array<std::string, N>& names, int choice) {
    return choice >= 1 && choice <= static_cast<int>(N) ? names[choice - 1] : kEmpty;
}

bool isButton(int type) {
    return type == kButtonField;
}
// Text, numeric and date fields have a property and the two Yes/No rows.
bool hasProperty(int type) {
    return type == kTextField || type == kNumericField || type == kDateField;
}
bool hasFormat(int type) {
    return type == kTextField || type == kNumericField;
}
// A date field has no length of its own; composeField() takes its width from the form's
// DATEFORMAT.
bool hasLength(int type) {
    return type != kDateField;
}
// This needs the whole Details, not just the type, because stepping the property away from Normal
// takes the restrict string away from a text field.
bool hasRestrict(const Details& d) {
    return d.type == kTextField && d.property == kNormal;
}
bool hasGoto(int type) {
    return type != kMouseSelectField;
}

// Wraps round at both ends: with count 3, forwards goes 1, 2, 3, 1 and backwards from 1 gives 3. A
// choice outside the range is brought back in, to 1 forwards or to count backwards.
int stepped(int choice, int count, bool backwards = false) {
    if (backwards) return choice > 1 && choice <= count ? choice - 1 : count;
    return choice >= 1 && choice < count ? choice + 1 : 1;
}

// Auto Exit and Auto Advance as a property other than Normal fixes them.
void fixFlags(Details& d) {
    // Normal has no branch here, so a property stepped back to Normal keeps the flags that the
    // last fixed property set.
    if (d.property == kFixedChoice) {
        d.choices.autoExit = true;
        d.choices.autoAdvance = false;
    } else if (d.property == kProtected) {
        d.choices.autoExit = false;
        d.choices.autoAdvance = false;
    }
}

// The remembered settings start afresh on first use and whenever the form has no fields yet;
// otherwise the choices of the previous Field Details carry over to the next.
void startRun(RememberedSettings& r, const FormModel& model) {
    if (!r.used || model.NUMINPT == 0) r.values = Settings{};
    r.used = true;
}

struct Caption {
    const char* text;
    bool (*shown)(int type);
};

// Entry i belongs to row i + 1, and kRowWidths follows the same order, so a row added or moved
// must change in both arrays. `shown` decides by field type whether the caption appears.
const std::array<Caption, 12> kCaptions = {{
    {"Field type..........", hasFormat},
    {"Field Name..........", [](int) { return true; }},
    {"Sequence............", [](int) { return true; }},
    {"Property............", hasProperty},
    {"Auto Exit...........", hasProperty},
    {"Auto Advance........", hasProperty},
    {"Length..............", hasLength},
    {"Restrict string.....", [](int t) { return t == kTextField; }},
    {"Go to character.....", hasGoto},
    {"Key char. position..", isButton},
    {"Cursor position.....", isButton},
    {"Hot brackets........", isButton},
}};
// The widths fit the longest text of the choice rows: 35 is the length of "Three decimal places -
// Padded w/0's", 12 that of "Fixed Choice" and 3 that of "Yes".
constexpr std::array<int, 12> kRowWidths = {35, 12, 3, 12, 3, 3, 2, 42, 1, 2, 2, 3};

// Both button texts are 10 characters long, the width rowLayout() gives their rows. Its cursor
// positions 5 and 3, counted from 1, fall on the O of Ok and the C of Cancel.
const std::string kOkText = "<   Ok   >";
const std::string kCancelText = "< Cancel >";

}  // namespace

const std::string& yesNoName(bool yes) {
    static const std::string names[] = {"Yes", "No"};
    return names[yes ? 0 : 1];
}

const std::string& typeName(int type) {
    static const std::array<std::string, 5> names = {"Text", "Numeric", "Date", "Button", "Mouse Select"};
    return pick(names, type);
}

const std::string& propertyName(int property) {
    static const std::array<std::string, 3> names = {"Normal", "Protected", "Fixed Choice"};
    return pick(names, property);
}

const std::string& caseName(int caseChoice) {
    static const std::array<std::string, 3> names = {"Upper & Lower case", "Upper case", "Lower case"};
    return pick(names, caseChoice);
}

// Choices 9 to 16 repeat 1 to 8 in the same order with zero padding, so adding 8 to a plain choice
// gives its padded form. stepChoice() steps through 16 choices, which must match this list.
const std::string& numericName(int numericChoice) {
    static const std::array<std::string, 16> names = {
        "Whole number",
        "One decimal place",
        "Two decimal places",
        "Three decimal places",
        "Four decimal places",
        "Five decimal places",
        "Six decimal places",
        "Real number",
        "Whole number - Padded w/0's",
        "One decimal place - Padded w/0's",
        "Two decimal places - Padded w/0's",
        "Three decimal places - Padded w/0's",
        "Four decimal places - Padded w/0's",
        "Five decimal places - Padded w/0's",
        "Six decimal places - Padded w/0's",
        "Real number - Padded w/0's",
    };
    return pick(names, numericChoice);
}

// One set of settings for the whole program, created at the first call. The functions that use
// settings take them as a parameter, so they work equally on a separate set.
RememberedSettings& rememberedSettings() {
    static RememberedSettings settings;
    return settings;
}

// The new field is proposed as the last in sequence: with 4 fields its index and sequence are 5.
// The choices come from the remembered settings, but the property starts at Normal. Nothing is
// added to the model until confirm().
Details openNew(int type, const FormModel& model, RememberedSettings& remembered) {
    startRun(remembered, model);
    Details d;
    d.type = type;
    d.isNew = true;
    d.index = model.NUMINPT + 1;
    d.property = kNormal;
    d.choices = remembered.values;
    d.sequence = std::to_string(d.index);
    return d;
}

// The choices start from the remembered settings and only those this field really has are then
// overwritten. Opening a text field thus takes its case from the record and leaves the remembered
// numeric format alone. A number outside the table reads record 0.
Details openEdit(int n, const FormModel& model, RememberedSettings& remembered) {
    startRun(remembered, model);
    const FIELDREC& f = model.FIELDS[n >= 0 && n < kFieldRecords ? n : 0];
    Details d;
    d.type = f.TYPE;
    d.isNew = false;
    d.index = n;
    d.choices = remembered.values;
    d.name = f.NAME.trimmed();
    d.sequence = std::to_string(n);
    if (hasProperty(f.TYPE)) {
        const FieldChoices c = decomposeFieldCode(f.TYPE, f.CODE);
        d.property = c.property;
        d.choices.autoExit = c.autoExit;
        d.choices.autoAdvance = c.autoAdvance;
        // For a property other than Normal the flags follow from the property, whatever the
        // field's code gave for them.
        fixFlags(d);
        if (f.TYPE == kTextField) d.choices.caseChoice = c.caseChoice;
        if (f.TYPE == kNumericField) d.choices.numericChoice = c.numericChoice;
    }
    if (hasLength(f.TYPE)) d.length = std::to_string(f.WIDTH);
    // hasRestrict() looks at d.property, so this must come after the property has been taken from
    // the field's code.
    if (hasRestrict(d)) d.restrict = f.RESTRICT.trimmed();
    if (hasGoto(f.TYPE)) d.gotoChar = f.GOTO.trimmed();
    if (isButton(f.TYPE)) {
        d.keyChar = std::to_string(f.HOTCHARPOS);
        d.cursor = std::to_string(f.CURPOS);
        d.choices.hotBrackets = f.BRACKET == 1;
    }
    // The edited field's choices are remembered as soon as it is opened, not only when
    // closeDetails() is called.
    remembered.values = d.choices;
    return d;
}

// Only the choices are kept for the next field. The property, name, length and other texts are
// not, which is why openNew() sets the property itself.
void closeDetails(const Details& d, RememberedSettings& remembered) {
    remembered.values = d.choices;
    remembered.used = true;
}

int firstRow(int type) {
    return hasFormat(type) ? kTypeRow : kNameRow;
}

// A type outside 1 to 5 has an empty name, which leaves "@ Field Details".
std::string windowTitle(int type) {
    return "@" + typeName(type) + " Field Details";
}

// Rows 1 to 12 are placed by formula: row 1 has captionRow 2 and screenRow 6, row 12 has 13 and
// 17. Ok and Cancel share screen row 19 and take no caption. Any other number returns the default
// layout, which also keeps the array lookups below in range.
RowLayout rowLayout(int type, int row) {
    RowLayout l;
    if (row == kOkRow || row == kCancelRow) {
        l.screenRow = 19;
        l.column = row == kOkRow ? 23 : 51;
        l.width = 10;
        l.cursorPos = row == kOkRow ? 5 : 3;
        l.bracketed = true;
        return l;
    }
    if (row < 1 || row > 12) return l;
    const Caption& c = kCaptions[row - 1];
    l.caption = c.text;
    l.captionRow = row + 1;
    l.captionShown = c.shown(type);
    l.screenRow = row + 5;
    l.column = 30;
    l.width = kRowWidths[row - 1];
    l.restrict = acceptedCharacters(row);
    return l;
}

// An empty result means that this function names no character set for the row, as for the sequence
// and length rows. The name, restrict and go-to rows ask refusedCharacter() about each character,
// so the set offered follows the rules for typed text.
std::string acceptedCharacters(int row) {
    if (row == kKeyCharRow || row == kCursorRow) return "1234567890";
    TypedText kind;
    switch (row) {
        case kNameRow: kind = TypedText::FieldName; break;
        case kRestrictRow: kind = TypedText::RestrictString; break;
        case kGotoRow: kind = TypedText::GotoCharacter; break;
        default: return "";
    }
    std::string accepted;
    // The counter is an int because an 8-bit one could never pass 255 and end the loop. 127 is
    // left out whatever the kind of text.
    for (int c = ' '; c <= 255; ++c) {
        const char ch = static_cast<char>(c);
        if (c != 127 && !refusedCharacter(kind, ch)) accepted += ch;
    }
    return accepted;
}

// The code depends on the current details, not on the type alone. When a text field goes from
// Normal to Protected, the two auto rows change from 30007 to 107 and the restrict row from 10017
// to 107, so codes must be asked for again after a property step.
int rowCode(const Details& d, int row) {
    const int t = d.type;
    switch (row) {
        case kTypeRow: return hasFormat(t) ? 30007 : 107;
        case kNameRow: return 10017;
        case kSequenceRow: return 10000;
        case kPropertyRow: return hasProperty(t) ? 30007 : 107;
        case kAutoExitRow:
        case kAutoAdvanceRow: return hasProperty(t) && d.property == kNormal ? 30007 : 107;
        case kLengthRow: return hasLength(t) ? 10000 : 10100;
        case kRestrictRow: return hasRestrict(d) ? 10017 : 107;
        case kGotoRow: return hasGoto(t) ? 10017 : 100;
        case kKeyCharRow:
        case kCursorRow: return isButton(t) ? 10007 : 100;
        case kHotBracketsRow: return isButton(t) ? 30000 : 100;
        case kOkRow:
        case kCancelRow: return 30007;
        default: return 100;
    }
}

// A row that the field type lacks gives an empty text even if `d` still holds a value for it. The
// auto rows show their Yes or No for every property, though rowCode() gives them the choice code
// only under Normal, so fixed flags remain visible.
std::string rowText(const Details& d, int row) {
    const int t = d.type;
    switch (row) {
        case kTypeRow:
            if (t == kTextField) return caseName(d.choices.caseChoice);
            if (t == kNumericField) return numericName(d.choices.numericChoice);
            return "";
        case kNameRow: return d.name;
        case kSequenceRow: return d.sequence;
        case kPropertyRow: return hasProperty(t) ? propertyName(d.property) : "";
        case kAutoExitRow: return hasProperty(t) ? yesNoName(d.choices.autoExit) : "";
        case kAutoAdvanceRow: return hasProperty(t) ? yesNoName(d.choices.autoAdvance) : "";
        case kLengthRow: return hasLength(t) ? d.length : "";
        case kRestrictRow: return hasRestrict(d) ? d.restrict : "";
        case kGotoRow: return hasGoto(t) ? d.gotoChar : "";
        case kKeyCharRow: return isButton(t) ? d.keyChar : "";
        case kCursorRow: return isButton(t) ? d.cursor : "";
        case kHotBracketsRow: return isButton(t) ? yesNoName(d.choices.hotBrackets) : "";
        case kOkRow: return kOkText;
        case kCancelRow: return kCancelText;
        default: return "";
    }
}

// Enter is judged by the row where input ended, the other actions by the current row. Enter on
// Cancel becomes Esc, while a space, hot key or click on a button becomes that button's Enter or
// Esc. Everything else passes through unchanged, so Enter on an ordinary row stays Enter.
int loopAction(int k, int endedRow, int currentRow) {
    if (k == kEnterAction && endedRow == kCancelRow) return kEscAction;
    if (k == kSpaceAction || k == kHotAction || k == kClickAction) {
        if (currentRow == kOkRow) return kEnterAction;
        if (currentRow == kCancelRow) return kEscAction;
    }
    return k;
}

bool stepsChoice(int k, int endedRow, int currentRow) {
    const bool choiceRow = currentRow == kTypeRow || currentRow == kPropertyRow || currentRow == kAutoExitRow ||
                           currentRow == kAutoAdvanceRow || currentRow == kHotBracketsRow;
    // Requiring the same row before and after keeps an action that has just arrived at a choice
    // row from altering it: a click that ends the name row and makes the property row current
    // steps nothing, a click with both on the property row does.
    return choiceRow && (k == kSpaceAction || k == kBackspaceAction || k == kClickAction) && endedRow == currentRow;
}

bool stepsBackwards(int k) {
    return k == kBackspaceAction;
}

// Returns the rows whose content the step may have altered, or an empty list when this field has
// no such choice. The counts 3 and 16 passed to stepped() must match the lists in caseName(),
// propertyName() and numericName().
std::vector<int> stepChoice(Details& d, int row, bool backwards) {
    Settings& c = d.choices;
    switch (row) {
        case kTypeRow:
            if (d.type == kTextField) c.caseChoice = stepped(c.caseChoice, 3, backwards);
            else if (d.type == kNumericField) c.numericChoice = stepped(c.numericChoice, 16, backwards);
            else return {};
            return {kTypeRow};
        case kPropertyRow:
            if (!hasProperty(d.type)) return {};
            d.property = stepped(d.property, 3, backwards);
            // Only a Normal text field has a restrict string. It is discarded here, so stepping
            // round to Normal again shows an empty one.
            if (d.property != kNormal) d.restrict.clear();
            fixFlags(d);
            // One property step can also change both flags through fixFlags() and clear the
            // restrict string, so all four rows are reported.
            return {kPropertyRow, kAutoExitRow, kAutoAdvanceRow, kRestrictRow};
        case kAutoExitRow:
        case kAutoAdvanceRow: {
            if (!hasProperty(d.type) || d.property != kNormal) return {};
            bool& flag = row == kAutoExitRow ? c.autoExit : c.autoAdvance;
            // With two values, forwards and backwards are the same step, so `backwards` is not
            // looked at.
            flag = !flag;
            return {row};
        }
        case kHotBracketsRow:
            if (!isButton(d.type)) return {};
            c.hotBrackets = !c.hotBrackets;
            return {kHotBracketsRow};
        default: return {};
    }
}

// A new field may go one place beyond the present ones: with 4 fields a new one takes 1 to 5, an
// edited one 1 to 4.
int largestSequence(const Details& d, const FormModel& model) {
    return d.isNew ? model.NUMINPT + 1 : model.NUMINPT;
}

std::string lengthHelp(const Details& d, const FormModel& model) {
    const FormHeader& form = model.FORMHEADER;
    // The form's two border columns are not available to a field, so a form 40 wide leaves 38.
    const int interior = form.WIDTH - 2;
    int lo = 1;
    int hi = interior;
    std::string hiText = withLeadingBlank(interior);
    if (d.type == kNumericField) {
        // A number needs room for its decimal places and at least one more character, so a format
        // for which decimalPlaces() gives 2 starts at length 3.
        lo = decimalPlaces(d.choices.numericChoice) + 1;
        if (form.WIDTH >= kWidestNumber + 2) {
            hi = kWidestNumber;
            hiText = std::to_string(kWidestNumber);
        }
    }
    if (!d.isNew && d.index >= 1 && d.index < kFieldRecords) {
        hi = form.LEFT_COLUMN + form.WIDTH - model.FIELDS[d.index].COLUMN - 1;
        hiText = withLeadingBlank(hi);
    }
    // When the lower limit passes the upper one, no length fits, and the text says so instead of
    // showing an impossible range.
    std::string help = lo <= hi ? " Enter field length. ( " + std::to_string(lo) + " to " + hiText + " )"
                                : " CHANGE IN FIELD TYPE WILL NOT ALLOW FIELD TO FIT ON FORM!!!";
    if (isButton(d.type)) help += " ** If button will = < OK > length = 6. **";
    return help;
}

// The Ok and Cancel rows, and unknown rows, have no help line. "1 to" ends without a blank because
// withLeadingBlank() supplies it.
std::optional<std::string> helpLine(const Details& d, const FormModel& model, int row) {
    switch (row) {
        case kTypeRow: return " Press SPACE bar to select field type. ( BACKSPACE = the one before )";
        case kNameRow: return " Enter field's / button's name.";
        case kSequenceRow: return " Enter field's sequence. 1 to" + withLeadingBlank(largestSequence(d, model)) + ".";
        case kPropertyRow: return " Press SPACE bar to select field's property. ( BACKSPACE = the one before )";
        case kAutoExitRow:
        case kAutoAdvanceRow: return " Press SPACE bar to select Yes or No.";
        case kLengthRow: return lengthHelp(d, model);
        case kRestrictRow: return " Enter field restrict string. LEAVE BLANK IF NOT REQUIRED!!!";
        case kGotoRow: return " Enter field's GO TO character. ( When pressed with the ALT key )";
        case kKeyCharRow: return " Enter character position in button which will assume the KEY COLOR.";
        case kCursorRow: return " Enter cursor position in button field when field becomes active.";
        case kHotBracketsRow: return " Press SPACE BAR to toggle. Yes= 1st and last char will assume bracket color.";
        default: return std::nullopt;
    }
}

// Checks run from the name down to the button positions and stop at the first failure, which
// carries the row it concerns. An empty result means that every check passed; confirm() makes none
// of them itself, so this belongs before it.
std::optional<Failure> validate(const Details& d, const FormModel& model) {
    const FormHeader& form = model.FORMHEADER;
    // The name is tested in its 12-character form, without surrounding blanks, so one made only of
    // blanks counts as empty.
    const std::string name = FixedText<12>(d.name).trimmed();
    if (name.empty()) return Failure{"Blank Field name....", kNameRow};
    // An edited field passes its own number, so that keeping its name is not taken for a
    // duplicate; a new field passes 0.
    if (model.findFieldName(name, d.isNew ? 0 : d.index) != 0) return Failure{"Duplicate Field name....", kNameRow};

    const int s = enteredNumber(d.sequence);
    if (s < 1 || s > largestSequence(d, model)) return Failure{"Sequence out of range.", kSequenceRow};

    // Read before the length checks because the key character and cursor positions below are
    // measured against it too.
    const int len = enteredNumber(d.length);
    if (hasLength(d.type)) {
        const bool edit = !d.isNew && d.index >= 1 && d.index < kFieldRecords;
        // The message names the lengths these checks take.
        const int lo = d.type == kNumericField ? decimalPlaces(d.choices.numericChoice) + 1 : 1;
        // A number field holds at most 15 characters: the toolkit refuses a wider one, so
        // a form saved with it could not be read back or run.
        const int widest = d.type == kNumericField ? std::min(form.WIDTH - 2, kWidestNumber) : form.WIDTH - 2;
        int hi = widest;
        // An edited field keeps its column, so only the room to its right counts. With LEFT_COLUMN
        // 10, WIDTH 40 and COLUMN 20, the last column inside the border is 48 and hi becomes 29; a
        // length of 30 fails the next check, as 20 + 30 exceeds 49.
        if (edit) hi = std::min(hi, form.LEFT_COLUMN + form.WIDTH - 1 - model.FIELDS[d.index].COLUMN);
        const std::string range =
            lo <= hi ? " ( " + std::to_string(lo) + " to " + std::to_string(hi) + " )" : " ( none fits here )";
        if (edit && model.FIELDS[d.index].COLUMN + len > form.LEFT_COLUMN + form.WIDTH - 1)
            return Failure{"Illegal field length..." + range, kLengthRow};
        // The room to the right of an edited field is already checked, so this compares with
        // `widest`, the limit that holds wherever the field stands.
        if (d.type == kNumericField) {
            if (len < lo || len > widest) return Failure{"Illegal field length!" + range, kLengthRow};
        } else if (len < 1 || len > form.WIDTH - 2) {
            return Failure{"Illegal field length..." + range, kLengthRow};
        }
    }

    // The positions may be 0 up to the length itself: a button of length 6 takes 0 to 6. The
    // message quotes the length as typed, without its blanks.
    const std::string asEntered = withoutBlanks(d.length);
    if (enteredNumber(d.keyChar) > len)
        return Failure{"Key char. position must be 0 to " + asEntered + ".....", kKeyCharRow};
    if (enteredNumber(d.cursor) > len)
        return Failure{"Cursor position must be 0 to " + asEntered + ".....", kCursorRow};
    return std::nullopt;
}

// The choices may carry over from an earlier field, so Auto Advance is masked for types without
// that row; otherwise a button could take on a Yes left by a text field.
int composeCode(const Details& d) {
    FieldChoices c;
    c.type = d.type;
    c.property = d.property;
    c.autoExit = d.choices.autoExit;
    c.autoAdvance = hasProperty(d.type) && d.choices.autoAdvance;
    c.caseChoice = d.choices.caseChoice;
    c.numericChoice = d.choices.numericChoice;
    return composeFieldCode(c);
}

// Values that do not apply to the type keep the defaults of FIELDREC, even where `d` still holds
// text for them. ROW and COLUMN are not set here.
FIELDREC composeField(const Details& d, const FormModel& model) {
    FIELDREC f;
    f.TYPE = d.type;
    f.NAME = d.name;
    f.CODE = composeCode(d);
    f.WIDTH = d.type == kDateField ? model.FORMHEADER.DATEFORMAT : enteredNumber(d.length);
    if (hasRestrict(d)) f.RESTRICT = d.restrict;
    if (hasGoto(d.type)) f.GOTO = d.gotoChar;
    if (isButton(d.type)) {
        f.HOTCHARPOS = enteredNumber(d.keyChar);
        f.CURPOS = enteredNumber(d.cursor);
        f.BRACKET = d.choices.hotBrackets ? 1 : 0;
    }
    return f;
}

// Returns the sequence number the field was stored under, or 0 when the model refuses it. The two
// cannot be confused, because validate() accepts no sequence below 1.
int confirm(const Details& d, FormModel& model) {
    const int s = enteredNumber(d.sequence);
    const FIELDREC rec = composeField(d, model);
    const bool stored = d.isNew ? model.addField(s, rec) : model.updateField(d.index, s, rec);
    return stored ? s : 0;
}

std::optional<RefusalBox> addFieldRefusal(int type, const FormModel& model) {
    if (model.NUMINPT >= MAXFIELDS)
        return RefusalBox{"@  Attempt to exceed maximum of" + withLeadingBlank(MAXFIELDS) + " fields. ", {}};
    // DATEFORMAT becomes the width of a date field in composeField(), so with 0 the field would
    // have no width.
    if (type == kDateField && model.FORMHEADER.DATEFORMAT == 0)
        return RefusalBox{"@ ** Date format is not set. ** ",
                          {"", "@ Set the date format before adding a date field!!  ", ""}};
    return std::nullopt;
}

char placeholderLetter(int type) {
    switch (type) {
        case kTextField: return 'T';
        case kNumericField: return 'N';
        case kDateField: return 'D';
        case kButtonField: return 'B';
        case kMouseSelectField: return 'M';
        default: return '?';
    }
}

// A width of 4 on a numeric field gives "NNNN". A negative width is treated as 0, since converted
// to std::size_t it would become a huge length.
std::string placeholder(const FIELDREC& f) {
    return std::string(static_cast<std::size_t>(f.WIDTH > 0 ? f.WIDTH : 0), placeholderLetter(f.TYPE));
}

// The position counts from 1 within the button: at column 20, position 3 is column 22. Position 0,
// or one beyond the width, has no column to colour.
std::optional<int> keyCharColumn(const FIELDREC& f) {
    if (!isButton(f.TYPE) || f.HOTCHARPOS < 1 || f.HOTCHARPOS > f.WIDTH) return std::nullopt;
    return f.COLUMN + f.HOTCHARPOS - 1;
}

txtmaker::Position positionOf(const FIELDREC& f) {
    return {f.ROW, f.COLUMN};
}

// Stepping and dragging a field use the same txtmaker functions as other objects, with the field's
// WIDTH as the object's width, so a change to those rules reaches fields through these three
// wrappers.
std::optional<txtmaker::Position> stepField(const FormHeader& form, const FIELDREC& f, int key) {
    return txtmaker::stepObject(form, positionOf(f), f.WIDTH, key);
}

txtmaker::PointerRange fieldDragRange(const FormHeader& form, const FIELDREC& f, int grab) {
    return txtmaker::dragRange(form, positionOf(f), f.WIDTH, grab);
}

txtmaker::Position fieldDragPosition(const FormHeader& form, const FIELDREC& f, int grab, txtmaker::Position pointer) {
    return txtmaker::dragPosition(form, positionOf(f), f.WIDTH, grab, pointer);
}

// The order is the form, then the labels, then the fields. Field 3 is preceded by field 2, and
// field 1 by the last label, or by the form itself when there are no labels.
int objectBeforeField(int n, int numText) {
    if (n > 1) return fieldObject(n - 1);
    return numText > 0 ? labelObject(numText) : kFormObject;
}

}  // namespace pavix::inptmker
