// Field Details rules: validation, the code and record it makes, confirmation with
// resequencing, the remembered settings, choice stepping, help lines and refusals; fields on
// the canvas.
#include "designer/inptmker_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <pavix/platform/kb.h>

namespace pavix::inptmker {
namespace {

// Exercises the field dialog's rules without a screen. A Details value comes from openNew or
// openEdit, is changed as a user would change it, and then goes to validate, composeField,
// confirm, stepChoice or the functions that describe rows and help. The models start from
// threeFields, so many expected numbers follow from its three records and from a form whose
// borders are columns 11 and 70. A RememberedSettings carries choices from one opening to the
// next, which makes the order of calls matter wherever a test reuses one. The last test takes
// records and a header directly and checks fields on the canvas.
FIELDREC field(int type, const char* name, int code, int row, int column, int width) {
    FIELDREC f;
    f.TYPE = type;
    f.NAME = name;
    f.CODE = code;
    f.ROW = row;
    f.COLUMN = column;
    f.WIDTH = width;
    return f;
}

// The new-form window (columns 11 to 70) with three fields: text A at column 60 (room for
// 10 cells), numeric B, button C; date format full.
FormModel threeFields() {
    FormModel m;
    m.reset();
    m.FORMHEADER.DATEFORMAT = 10;
    m.FIELDS[1] = field(kTextField, "A", 10007, 8, 60, 5);
    m.FIELDS[2] = field(kNumericField, "B", 10002, 9, 20, 6);
    m.FIELDS[3] = field(kButtonField, "C", 30007, 10, 20, 6);
    // The records are written straight into their slots, without addField, so the count has to be
    // set by hand. Loops over the fields run from 1 to NUMINPT and would find nothing without it.
    m.NUMINPT = 3;
    return m;
}

// Valid values of a new field of the type on threeFields().
Details validNew(int type, const FormModel& m) {
    // Fresh settings on each call keep the new field at the default choices, whatever an earlier
    // case chose.
    RememberedSettings r;
    Details d = openNew(type, m, r);
    d.name = "NEW";
    // A date field has no length to enter, as its width comes from the form's date format. For the
    // other types 6 is long enough for the default number format and fits the form.
    d.length = type == kDateField ? "" : "6";
    return d;
}

// validate reports one failure at a time, the first in the order name, sequence, length, key
// character, cursor. The number beside each message is the dialog row it belongs to, so a change
// in the row numbers has to be carried over to these cases.
TEST(FieldDetailsTest, ValidationOrderAndMessages) {
    struct Case {
        const char* what;
        int type;  // 0: an edit of field 1 (text A at column 60)
        std::function<void(Details&)> change;
        std::optional<Failure> failure;
    };
    const Failure blank{"Blank Field name....", 2}, duplicate{"Duplicate Field name....", 2};
    const Failure sequence{"Sequence out of range.", 3};
    // The length messages name the lengths the checks take.
    const Failure length{"Illegal field length... ( 1 to 58 )", 7},
        numericLength{"Illegal field length! ( 1 to 15 )", 7};
    // An edited field is measured from where it stands: from column 60 up to the border at 70
    // there are 70 - 60 = 10 cells. A new field is measured against the whole interior, 60 - 2 =
    // 58.
    const Failure editLength{"Illegal field length... ( 1 to 10 )", 7};
    // The lower limit grows with the number format, as the decimals and their point must fit:
    // three decimals need 3 + 1 = 4 characters, six need 7.
    const auto numericFrom = [](int lo) {
        return Failure{"Illegal field length! ( " + std::to_string(lo) + " to 15 )", 7};
    };
    // Makes a change that puts a text into one member of Details. The closure keeps the bare
    // pointer v, so the text must outlive the case; string literals do.
    const auto set = [](std::string Details::*row, const char* v) { return [row, v](Details& d) { d.*row = v; }; };
    // Joins several changes into one, run in the order given. The list is captured by value
    // because the closure is used after this call has returned.
    const auto all = [](std::vector<std::function<void(Details&)>> fs) {
        return [fs](Details& d) {
            for (const auto& f : fs) f(d);
        };
    };
    // Cases with more than one bad row pin down which check comes first. A new field may take
    // sequence 1 to 4, one past the three there are, while an edited one stays within 1 to 3. The
    // key character and the cursor are limited by the length entered, so " 6" has to be read as 6
    // before they are checked.
    const Case cases[] = {
        {"valid text field", kTextField, [](Details&) {}, std::nullopt},
        {"blank name", kTextField, set(&Details::name, ""), blank},
        {"name of blanks", kTextField, set(&Details::name, "   "), blank},
        {"blank name before a bad sequence and length", kTextField,
         all({set(&Details::name, ""), set(&Details::sequence, "9"), set(&Details::length, "")}), blank},
        {"duplicate name", kTextField, set(&Details::name, "B"), duplicate},
        {"duplicate with trailing blanks", kTextField, set(&Details::name, "B   "), duplicate},
        {"duplicate before a bad sequence", kTextField, all({set(&Details::name, "C"), set(&Details::sequence, "0")}),
         duplicate},
        {"edit keeps its own name", 0, [](Details&) {}, std::nullopt},
        {"edit renamed to another field's name", 0, set(&Details::name, "C"), duplicate},
        {"new field: sequence 4 of 3", kTextField, set(&Details::sequence, "4"), std::nullopt},
        {"new field: sequence 1", kTextField, set(&Details::sequence, "1"), std::nullopt},
        {"new field: sequence 5", kTextField, set(&Details::sequence, "5"), sequence},
        {"new field: sequence 0", kTextField, set(&Details::sequence, "0"), sequence},
        {"new field: sequence empty", kTextField, set(&Details::sequence, ""), sequence},
        {"edit: sequence 4 of 3", 0, set(&Details::sequence, "4"), sequence},
        {"bad sequence before a bad length", kTextField,
         all({set(&Details::sequence, "7"), set(&Details::length, "0")}), sequence},
        {"edit: length up to the border", 0, set(&Details::length, "10"), std::nullopt},
        {"edit: length past the border", 0, set(&Details::length, "11"), editLength},
        {"text: empty length", kTextField, set(&Details::length, ""), length},
        {"text: length 0", kTextField, set(&Details::length, "0"), length},
        {"text: interior width", kTextField, set(&Details::length, "58"), std::nullopt},
        {"text: wider than the interior", kTextField, set(&Details::length, "59"), length},
        {"mouse select: length 0", kMouseSelectField, set(&Details::length, "0"), length},
        {"button: length 59", kButtonField, set(&Details::length, "59"), length},
        {"numeric: empty length", kNumericField, set(&Details::length, ""), numericLength},
        {"numeric: three decimals need 4", kNumericField,
         all({[](Details& d) { d.choices.numericChoice = 4; }, set(&Details::length, "3")}), numericFrom(4)},
        {"numeric: three decimals in 4", kNumericField,
         all({[](Details& d) { d.choices.numericChoice = 4; }, set(&Details::length, "4")}), std::nullopt},
        {"numeric: padded six decimals need 7", kNumericField,
         all({[](Details& d) { d.choices.numericChoice = 15; }, set(&Details::length, "6")}), numericFrom(7)},
        {"numeric: 15 characters", kNumericField, set(&Details::length, "15"), std::nullopt},
        {"numeric: 16 characters, which the engine refuses", kNumericField, set(&Details::length, "16"), numericLength},
        {"numeric: wider than the interior", kNumericField, set(&Details::length, "59"), numericLength},
        {"date: no length check", kDateField, [](Details&) {}, std::nullopt},
        {"button: key character at the end", kButtonField, set(&Details::keyChar, "6"), std::nullopt},
        {"button: key character past the end", kButtonField, set(&Details::keyChar, "7"),
         Failure{"Key char. position must be 0 to 6.....", 10}},
        {"button: cursor past the end", kButtonField, set(&Details::cursor, "7"),
         Failure{"Cursor position must be 0 to 6.....", 11}},
        {"button: length as entered, blanks off", kButtonField,
         all({set(&Details::length, " 6"), set(&Details::cursor, "9")}),
         Failure{"Cursor position must be 0 to 6.....", 11}},
        {"key character before cursor", kButtonField, all({set(&Details::keyChar, "8"), set(&Details::cursor, "9")}),
         Failure{"Key char. position must be 0 to 6.....", 10}},
        {"length before key character", kButtonField, all({set(&Details::length, "0"), set(&Details::keyChar, "8")}),
         length},
    };
    const FormModel m = threeFields();
    for (const Case& c : cases) {
        // openEdit writes into the settings it is given, so a new set for each case keeps one case
        // from changing the choices of the next.
        RememberedSettings r;
        Details d = c.type == 0 ? openEdit(1, m, r) : validNew(c.type, m);
        c.change(d);
        EXPECT_EQ(validate(d, m), c.failure) << c.what;
    }
}

TEST(FieldDetailsTest, CodeComposedFromTheChoices) {
    struct Case {
        const char* what;
        int type, property;
        bool autoExit, autoAdvance;
        int caseChoice, numericChoice;
        int code;
    };
    // The expected codes can be read as sums. Auto Exit adds 10000, Auto Advance 1000 and
    // Protected 100, while lower case is 27, so lower case with both flags gives 10000 + 1000 + 27
    // = 11027. Two decimals are 2, and Protected makes that 102. Fixed Choice puts 30000 before
    // the case number, and there the Auto Exit flag adds nothing further.
    const Case cases[] = {
        {"text, upper case, auto exit", kTextField, kNormal, true, false, 2, 1, 10017},
        {"text, lower case, exit and advance", kTextField, kNormal, true, true, 3, 1, 11027},
        {"text, upper and lower, no flags", kTextField, kNormal, false, false, 1, 1, 7},
        {"text, fixed choice", kTextField, kFixedChoice, true, false, 1, 1, 30007},
        {"numeric, two decimals, protected", kNumericField, kProtected, false, false, 1, 3, 102},
        {"numeric, real padded, auto exit", kNumericField, kNormal, true, false, 1, 16, 10040},
        {"numeric, whole padded, advance", kNumericField, kNormal, false, true, 1, 9, 1010},
        {"date, exit and advance", kDateField, kNormal, true, true, 1, 1, 11008},
        {"date, protected", kDateField, kProtected, false, false, 1, 1, 108},
        // Buttons and mouse-select fields never take the remembered Auto Advance.
        {"button", kButtonField, kNormal, true, false, 1, 1, 30007},
        {"button after an auto-advance field", kButtonField, kNormal, true, true, 1, 1, 30007},
        {"mouse select after an auto-advance field", kMouseSelectField, kNormal, false, true, 1, 1, 30107},
    };
    for (const Case& c : cases) {
        // composeCode gets the Details and no model, so the members that decide the code are set
        // directly here and no form or opening is needed.
        Details d;
        d.type = c.type;
        d.property = c.property;
        d.choices.autoExit = c.autoExit;
        d.choices.autoAdvance = c.autoAdvance;
        d.choices.caseChoice = c.caseChoice;
        d.choices.numericChoice = c.numericChoice;
        EXPECT_EQ(composeCode(d), c.code) << c.what;
    }
}

TEST(FieldDetailsTest, RecordOfTheDialog) {
    FormModel m = threeFields();
    RememberedSettings r;

    Details ok = openNew(kButtonField, m, r);
    ok.name = "OK";
    ok.length = "6";
    ok.gotoChar = "O";
    ok.keyChar = "3";
    ok.cursor = "3";
    FIELDREC f = composeField(ok, m);
    EXPECT_EQ(f.TYPE, kButtonField);
    // full() gives the name with its padding, 12 characters, whereas trimmed() drops the blanks.
    EXPECT_EQ(f.NAME.full(), "OK          ");
    EXPECT_EQ(f.CODE, 30007);
    EXPECT_EQ(f.WIDTH, 6);
    EXPECT_EQ(f.GOTO.trimmed(), "O");
    EXPECT_EQ(f.HOTCHARPOS, 3);
    EXPECT_EQ(f.CURPOS, 3);
    EXPECT_EQ(f.BRACKET, 1);  // Hot brackets Yes, the default
    ok.choices.hotBrackets = false;
    // The same Details is composed a second time after the change, so the zeros below show that
    // nothing is carried over from the first record.
    ok.keyChar = ok.cursor = "";
    f = composeField(ok, m);
    EXPECT_EQ(f.BRACKET, 0);
    EXPECT_EQ(f.HOTCHARPOS, 0);  // empty rows are 0
    EXPECT_EQ(f.CURPOS, 0);

    // A date field is as wide as the date format.
    Details date = validNew(kDateField, m);
    // The length in the Details is empty here; the width is read from the model at the time of
    // composing. That is why the same Details gives 10 and then, after the format changes, 8.
    EXPECT_EQ(composeField(date, m).WIDTH, 10);
    m.FORMHEADER.DATEFORMAT = 8;
    EXPECT_EQ(composeField(date, m).WIDTH, 8);

    // Only a Normal text field keeps a restrict string; a mouse-select field has no go-to
    // character; only a button has key character, cursor and brackets.
    Details text = validNew(kTextField, m);
    text.restrict = "0123456789";
    EXPECT_EQ(composeField(text, m).RESTRICT.trimmed(), "0123456789");
    // The property is set directly and the restrict text is still in the Details. In the dialog
    // stepChoice would have emptied it, so this shows that composeField drops it by itself.
    text.property = kProtected;
    EXPECT_TRUE(composeField(text, m).RESTRICT.blank());
    text.keyChar = "2";
    EXPECT_EQ(composeField(text, m).HOTCHARPOS, 0);
    EXPECT_EQ(composeField(text, m).BRACKET, 0);
    Details mouse = validNew(kMouseSelectField, m);
    mouse.gotoChar = "M";
    EXPECT_TRUE(composeField(mouse, m).GOTO.blank());
    EXPECT_EQ(composeField(mouse, m).CODE, 30107);
}

// Joins the names in table order, so that with one-letter names a whole sequence can be compared
// as one word such as "CAB".
std::string order(const FormModel& m) {
    std::string names;
    for (int i = 1; i <= m.NUMINPT; ++i) names += m.FIELDS[i].NAME.trimmed();
    return names;
}

TEST(FieldDetailsTest, ConfirmingResequencesTheTable) {
    RememberedSettings r;
    {
        // An edited field moved from 3 to 1 keeps its place; the others move up one.
        FormModel m = threeFields();
        Details d = openEdit(3, m, r);
        d.sequence = "1";
        // confirm is called on values that have passed validate, which is what keeps the sequence
        // within the table.
        ASSERT_EQ(validate(d, m), std::nullopt);
        // The result is the field's number after the move, which differs from the number it was
        // opened with. Taking C out of 3 and putting it in at 1 pushes A to 2 and B to 3.
        EXPECT_EQ(confirm(d, m), 1);
        EXPECT_EQ(order(m), "CAB");
        // Sequence changes the order in the table and not the place on the screen: each record
        // takes its row and column along to its new number.
        EXPECT_EQ(positionOf(m.FIELDS[1]), (txtmaker::Position{10, 20}));
        EXPECT_EQ(positionOf(m.FIELDS[2]), (txtmaker::Position{8, 60}));
    }
    {
        // An edited field moved from 1 to 3.
        FormModel m = threeFields();
        Details d = openEdit(1, m, r);
        d.sequence = "3";
        EXPECT_EQ(confirm(d, m), 3);
        EXPECT_EQ(order(m), "BCA");
        EXPECT_EQ(positionOf(m.FIELDS[3]), (txtmaker::Position{8, 60}));
    }
    {
        // A new field with sequence 1 becomes field 1 on the top border; the rest move down.
        FormModel m = threeFields();
        Details d = validNew(kTextField, m);
        d.sequence = "1";
        EXPECT_EQ(confirm(d, m), 1);
        EXPECT_EQ(order(m), "NEWABC");
        EXPECT_EQ(m.NUMINPT, 4);
        // Row 6 is the form's top border and column 12 the first one inside the left border at 11.
        EXPECT_EQ(positionOf(m.FIELDS[1]), (txtmaker::Position{6, 12}));
        EXPECT_EQ(m.FIELDS[1].CODE, 10007);
    }
    {
        // Unchanged values give the same record back, here a Protected date field.
        FormModel m = threeFields();
        m.FIELDS[2] = field(kDateField, "D", 108, 9, 20, 10);
        // A copy of the whole model, so that the comparison at the end covers every slot of the
        // table and not just the field edited. It holds only while openEdit and confirm are exact
        // opposites: 108 has to be taken apart into a date and Protected and put together again as
        // 108.
        const FormModel before = m;
        Details d = openEdit(2, m, r);
        EXPECT_EQ(d.property, kProtected);
        EXPECT_EQ(confirm(d, m), 2);
        EXPECT_EQ(m.FIELDS, before.FIELDS);
    }
}

TEST(FieldDetailsTest, RememberedSettings) {
    FormModel m = threeFields();
    RememberedSettings r;

    // The first run starts from the defaults; the property always starts Normal.
    Details d = openNew(kTextField, m, r);
    EXPECT_EQ(d.choices, Settings{});
    // In order, the five values are the text case, the number format, Auto Exit, Auto Advance and
    // Hot brackets. The shorter lists further down have the same order.
    EXPECT_EQ(d.choices, (Settings{1, 1, true, false, true}));
    EXPECT_EQ(d.property, kNormal);

    // Choices made in a run survive it, even when it ends with Esc.
    stepChoice(d, kTypeRow);         // Upper case
    stepChoice(d, kAutoAdvanceRow);  // Yes
    // This step has to come last. Protected turns off the Auto Advance just switched on, and once
    // the property is no longer Normal the Yes/No rows do not step at all.
    stepChoice(d, kPropertyRow);     // Protected: both flags No
    // Closing hands the choices of the run to r, where the next openNew picks them up. The
    // property is not among them.
    closeDetails(d, r);
    Details next = openNew(kNumericField, m, r);
    EXPECT_EQ(next.choices, (Settings{2, 1, false, false, true}));
    EXPECT_EQ(next.property, kNormal);

    // Editing a field makes its decomposed choices the remembered ones.
    m.FIELDS[2].CODE = 11013;  // numeric, three decimals padded, exit and advance
    Details edit = openEdit(2, m, r);
    // The text case is still 2 from the earlier run, since a numeric field's code says nothing
    // about it.
    EXPECT_EQ(edit.choices, (Settings{2, 12, true, true, true}));
    // The settings are already replaced when the dialog opens, before closeDetails is called.
    EXPECT_EQ(r.values, edit.choices);
    closeDetails(edit, r);
    m.FIELDS[3].BRACKET = 0;  // a button without hot brackets
    // The Details made here is thrown away, but the call also leaves Hot brackets No in r, and the
    // next line depends on that. The button's code leaves the remembered format and flags as they
    // were.
    EXPECT_FALSE(openEdit(3, m, r).choices.hotBrackets);
    EXPECT_EQ(openNew(kButtonField, m, r).choices, (Settings{2, 12, true, true, false}));

    // A run on a form without fields starts from the defaults again.
    FormModel empty;
    empty.reset();
    // r still holds other choices at this point, so it is the model's lack of fields that brings
    // the defaults back.
    EXPECT_EQ(openNew(kTextField, empty, r).choices, Settings{});

    // A Protected field shows both flags No, a Fixed Choice one Auto Exit Yes and no advance.
    m.FIELDS[1].CODE = 107;
    EXPECT_EQ(openEdit(1, m, r).choices.autoExit, false);
    m.FIELDS[1].CODE = 30017;
    Details fixed = openEdit(1, m, r);
    EXPECT_EQ(fixed.property, kFixedChoice);
    EXPECT_TRUE(fixed.choices.autoExit);
    EXPECT_FALSE(fixed.choices.autoAdvance);
    EXPECT_EQ(fixed.choices.caseChoice, 2);
}

TEST(FieldDetailsTest, ChoiceStepping) {
    FormModel m = threeFields();
    RememberedSettings r;
    Details text = openNew(kTextField, m, r);
    text.restrict = "ABC";

    // Case 1 > 2 > 3 > 1.
    EXPECT_EQ(stepChoice(text, kTypeRow), std::vector<int>{kTypeRow});
    stepChoice(text, kTypeRow);
    EXPECT_EQ(rowText(text, kTypeRow), "Lower case");
    stepChoice(text, kTypeRow);
    EXPECT_EQ(text.choices.caseChoice, 1);

    // Property Normal > Protected > Fixed Choice > Normal, remaking rows 5, 6 and 8.
    const std::vector<int> remade = {kPropertyRow, kAutoExitRow, kAutoAdvanceRow, kRestrictRow};
    // The row's code tells whether it can be typed in: 10017 takes text, 107 is protected. It has
    // to follow the property, or a restrict string could be entered that the record would not
    // keep.
    EXPECT_EQ(rowCode(text, kRestrictRow), 10017);
    EXPECT_EQ(stepChoice(text, kPropertyRow), remade);
    EXPECT_EQ(text.property, kProtected);
    // Leaving Normal also empties the restrict text, and coming back to Normal does not restore
    // it.
    EXPECT_EQ(text.restrict, "");
    EXPECT_FALSE(text.choices.autoExit);
    EXPECT_EQ(rowCode(text, kAutoExitRow), 107);
    EXPECT_EQ(rowCode(text, kRestrictRow), 107);
    EXPECT_TRUE(stepChoice(text, kAutoExitRow).empty());  // Yes/No only while Normal
    stepChoice(text, kPropertyRow);
    EXPECT_EQ(rowText(text, kPropertyRow), "Fixed Choice");
    EXPECT_EQ(rowText(text, kAutoExitRow), "Yes");
    EXPECT_EQ(rowText(text, kAutoAdvanceRow), "No");
    stepChoice(text, kPropertyRow);
    EXPECT_EQ(text.property, kNormal);
    // Back at Normal the Auto Exit row changes from the protected 107 to the fixed-choice code
    // 30007, so it can be stepped again.
    EXPECT_EQ(rowCode(text, kAutoExitRow), 30007);
    EXPECT_EQ(rowCode(text, kRestrictRow), 10017);
    EXPECT_EQ(stepChoice(text, kAutoAdvanceRow), std::vector<int>{kAutoAdvanceRow});
    EXPECT_TRUE(text.choices.autoAdvance);

    // Number formats 1 > ... > 16 > 1.
    Details number = openNew(kNumericField, m, r);
    for (int i = 0; i < 15; ++i) stepChoice(number, kTypeRow);
    EXPECT_EQ(rowText(number, kTypeRow), "Real number - Padded w/0's");
    stepChoice(number, kTypeRow);
    EXPECT_EQ(rowText(number, kTypeRow), "Whole number");
    // Backwards (Backspace): 1 < 2 < ... < 16 < 1.
    stepChoice(number, kTypeRow, true);
    EXPECT_EQ(rowText(number, kTypeRow), "Real number - Padded w/0's");
    stepChoice(number, kTypeRow, true);
    EXPECT_EQ(number.choices.numericChoice, 15);
    // From 15, fourteen steps back arrive at 1 without wrapping.
    for (int i = 0; i < 14; ++i) stepChoice(number, kTypeRow, true);
    EXPECT_EQ(number.choices.numericChoice, 1);
    Details back = openNew(kTextField, m, r);
    stepChoice(back, kTypeRow, true);
    EXPECT_EQ(rowText(back, kTypeRow), "Lower case");
    // Backwards from Normal leads straight to Fixed Choice, and the same four rows are made again
    // as on the way forward.
    EXPECT_EQ(stepChoice(back, kPropertyRow, true), remade);
    EXPECT_EQ(back.property, kFixedChoice);
    EXPECT_TRUE(back.choices.autoExit);

    // Rows a type does not use have no choice.
    Details date = openNew(kDateField, m, r);
    EXPECT_TRUE(stepChoice(date, kTypeRow).empty());
    EXPECT_TRUE(stepChoice(date, kHotBracketsRow).empty());
    // A date steps through the properties like a text field, but its restrict row stays protected
    // even at Normal.
    EXPECT_EQ(stepChoice(date, kPropertyRow).size(), 4u);
    EXPECT_EQ(rowCode(date, kRestrictRow), 107);  // stays protected for a date
    Details button = openNew(kButtonField, m, r);
    EXPECT_TRUE(stepChoice(button, kPropertyRow).empty());
    EXPECT_TRUE(stepChoice(button, kAutoExitRow).empty());
    EXPECT_EQ(rowText(button, kAutoExitRow), "");
    // For a button the Auto Exit row is both empty and protected, so there is neither a value to
    // show nor one to change.
    EXPECT_EQ(rowCode(button, kAutoExitRow), 107);
    EXPECT_EQ(stepChoice(button, kHotBracketsRow), std::vector<int>{kHotBracketsRow});
    EXPECT_EQ(rowText(button, kHotBracketsRow), "No");
}

TEST(FieldDetailsTest, LoopActions) {
    // k is the key, ended the row where the editing stopped and current the row it moved to. Enter
    // is judged by ended: with Cancel there it turns into 27, although current is OK. A go-to key
    // or a click is judged by current, because it names the row to go to.
    const struct {
        int k, ended, current, action;
        bool steps;
    } cases[] = {
        {13, 2, 3, 13, false},                // Enter on a row: validate
        {13, kCancelRow, kOkRow, 27, false},  // Enter on Cancel: Esc
        {13, kOkRow, kCancelRow, 13, false},  // Enter on OK
        {32, kOkRow, kOkRow, 13, false},      // Space on OK
        {32, kCancelRow, kCancelRow, 27, false},
        {50, 2, kOkRow, 13, false},       // the go-to key of OK
        {100, 4, kCancelRow, 27, false},  // a click on Cancel
        {32, 4, 4, 32, true},             // Space on a choice row
        {33, 1, 1, 33, true},             // Backspace on a choice row: backwards
        {33, 2, 2, 33, false},            // not on a typed row
        {33, kOkRow, kOkRow, 33, false},  // nor on OK
        {100, 1, 1, 100, true},           // a click on the row being edited
        {100, 2, 4, 100, false},          // a click on another row only moves there
        {15, 3, 4, 15, false},
        {27, 2, 2, 27, false},
    };
    // One key gives two answers, and they must agree. Space on OK becomes 13 and steps nothing,
    // while Space on a choice row stays 32 and steps the choice.
    for (const auto& c : cases) {
        EXPECT_EQ(loopAction(c.k, c.ended, c.current), c.action) << c.k << " " << c.ended << " " << c.current;
        EXPECT_EQ(stepsChoice(c.k, c.ended, c.current), c.steps) << c.k << " " << c.ended << " " << c.current;
    }
}

TEST(FieldDetailsTest, HelpLines) {
    FormModel m = threeFields();
    RememberedSettings r;
    const Details text = openNew(kTextField, m, r);
    // A new field can also go after the last one, hence 4 with three fields in the table; an
    // edited field cannot leave the three places there are.
    EXPECT_EQ(helpLine(text, m, kSequenceRow), " Enter field's sequence. 1 to 4.");
    EXPECT_EQ(helpLine(openEdit(2, m, r), m, kSequenceRow), " Enter field's sequence. 1 to 3.");
    EXPECT_EQ(helpLine(text, m, kOkRow), std::nullopt);  // the previous help stays
    EXPECT_EQ(helpLine(text, m, kCancelRow), std::nullopt);
    EXPECT_EQ(helpLine(text, m, kAutoAdvanceRow), " Press SPACE bar to select Yes or No.");

    // The upper limit is the smaller of the room on the form and, for numbers, 15. A width of 17
    // leaves 17 - 2 = 15, a width of 16 leaves 14. Six decimals need 7 characters, but a width of
    // 8 leaves 6, so no length can be right and the warning takes the place of the range. The room
    // on the form is printed with one more blank before it than the fixed 15.
    const struct {
        const char* what;
        int type;  // 0: an edit of field 1 at column 60
        int numericChoice, formWidth;
        const char* help;
    } cases[] = {
        {"new text field", kTextField, 1, 60, " Enter field length. ( 1 to  58 )"},
        {"new numeric field", kNumericField, 1, 60, " Enter field length. ( 1 to 15 )"},
        {"three decimals", kNumericField, 4, 60, " Enter field length. ( 4 to 15 )"},
        {"padded six decimals", kNumericField, 15, 60, " Enter field length. ( 7 to 15 )"},
        {"real number", kNumericField, 8, 60, " Enter field length. ( 1 to 15 )"},
        {"numeric on a form of 17", kNumericField, 1, 17, " Enter field length. ( 1 to 15 )"},
        {"numeric on a form of 16", kNumericField, 1, 16, " Enter field length. ( 1 to  14 )"},
        {"six decimals on a form of 8", kNumericField, 7, 8,
         " CHANGE IN FIELD TYPE WILL NOT ALLOW FIELD TO FIT ON FORM!!!"},
        {"edit: room to the border", 0, 1, 60, " Enter field length. ( 1 to  10 )"},
        {"button", kButtonField, 1, 60, " Enter field length. ( 1 to  58 ) ** If button will = < OK > length = 6. **"},
    };
    for (const auto& c : cases) {
        FormModel f = threeFields();
        // The width has to change before the dialog is opened and its help asked for, as the room
        // is worked out from this header.
        f.FORMHEADER.WIDTH = c.formWidth;
        Details d = c.type == 0 ? openEdit(1, f, r) : openNew(c.type, f, r);
        d.choices.numericChoice = c.numericChoice;
        EXPECT_EQ(helpLine(d, f, kLengthRow), c.help) << c.what;
    }
}

TEST(FieldDetailsTest, OpeningTheDialog) {
    FormModel m = threeFields();
    m.FIELDS[1].RESTRICT = "XYZ";
    m.FIELDS[1].GOTO = "N";
    RememberedSettings r;
    const Details edit = openEdit(1, m, r);
    EXPECT_EQ(edit.type, kTextField);
    EXPECT_EQ(edit.index, 1);
    EXPECT_FALSE(edit.isNew);
    EXPECT_EQ(rowText(edit, kNameRow), "A");
    EXPECT_EQ(rowText(edit, kSequenceRow), "1");
    EXPECT_EQ(rowText(edit, kLengthRow), "5");
    EXPECT_EQ(rowText(edit, kRestrictRow), "XYZ");
    EXPECT_EQ(rowText(edit, kGotoRow), "N");
    // A text field starts at its case choice. A button has nothing to choose on that row, so it
    // starts at the name.
    EXPECT_EQ(firstRow(kTextField), kTypeRow);
    EXPECT_EQ(firstRow(kButtonField), kNameRow);
    EXPECT_EQ(windowTitle(kNumericField), "@Numeric Field Details");

    const Details button = openEdit(3, m, r);
    // A stored 0 is shown as "0" and not as an empty row; composeField turns either into 0.
    EXPECT_EQ(rowText(button, kKeyCharRow), "0");
    EXPECT_EQ(rowText(button, kHotBracketsRow), "No");  // BRACKET 0
    EXPECT_EQ(rowText(button, kTypeRow), "");

    // A date field's length row is protected and empty.
    m.FIELDS[2] = field(kDateField, "D", 10008, 9, 20, 10);
    const Details date = openEdit(2, m, r);
    // The row is empty although the record is 10 wide, because the width of a date is not for the
    // user to enter.
    EXPECT_EQ(rowText(date, kLengthRow), "");
    EXPECT_EQ(rowCode(date, kLengthRow), 10100);
    EXPECT_FALSE(rowLayout(kDateField, kLengthRow).captionShown);
    EXPECT_TRUE(rowLayout(kTextField, kLengthRow).captionShown);
    EXPECT_EQ(rowLayout(kButtonField, kKeyCharRow).restrict, "1234567890");
    // The place on the screen and the caption's number are separate values, 13 and 9 for this row,
    // and cannot stand in for one another.
    EXPECT_EQ(rowLayout(kTextField, kRestrictRow).screenRow, 13);
    EXPECT_EQ(rowLayout(kTextField, kRestrictRow).captionRow, 9);
    EXPECT_EQ(rowText(date, kOkRow), "<   Ok   >");
    EXPECT_EQ(rowCode(openNew(kMouseSelectField, m, r), kGotoRow), 100);
}

// The typed rows' restrict strings: the rows the form file quotes take no double quote, the
// name no comma either; the pool of screen 6 (1024 bytes) holds all of them at once.
TEST(FieldDetailsTest, AcceptedCharacters) {
    struct Case {
        int row;
        bool quote, comma, blank;
    };
    for (const Case c : {Case{kNameRow, false, false, true}, Case{kRestrictRow, false, true, true},
                         Case{kGotoRow, false, true, true}}) {
        const std::string a = acceptedCharacters(c.row);
        EXPECT_EQ(a.find('"') != std::string::npos, c.quote) << c.row;
        EXPECT_EQ(a.find(',') != std::string::npos, c.comma) << c.row;
        EXPECT_EQ(a.find(' ') != std::string::npos, c.blank) << c.row;
        EXPECT_NE(a.find('A'), std::string::npos) << c.row;
        EXPECT_NE(a.find('\x9a'), std::string::npos) << c.row;  // code page 437 letters too
        EXPECT_EQ(a.find('\t'), std::string::npos) << c.row;
        EXPECT_LT(a.size(), 256u) << c.row;
        // The layout must hand out the very string checked above, or the editor would accept other
        // characters than these.
        EXPECT_EQ(rowLayout(kTextField, c.row).restrict, a);
    }
    EXPECT_EQ(acceptedCharacters(kCursorRow), "1234567890");
    for (int row : {kTypeRow, kSequenceRow, kLengthRow, kHotBracketsRow, kOkRow})
        EXPECT_EQ(acceptedCharacters(row), "");
    // Adds up the strings of all rows, with one byte more for each that is not empty, and compares
    // the sum with the pool's 1024 bytes. A longer character set for one row can therefore fail
    // here while still under its own limit of 256.
    std::size_t pool = 0;
    for (int row = 1; row <= kDetailRows; ++row)
        if (const std::string a = acceptedCharacters(row); !a.empty()) pool += a.size() + 1;
    EXPECT_LT(pool, 1024u);
}

TEST(FieldDetailsTest, RefusalsOfAdding) {
    FormModel m = threeFields();
    EXPECT_EQ(addFieldRefusal(kDateField, m), std::nullopt);
    // A format of 0 counts as not set. It stops date fields only: the text field below is still
    // accepted.
    m.FORMHEADER.DATEFORMAT = 0;
    const RefusalBox noFormat{"@ ** Date format is not set. ** ",
                              {"", "@ Set the date format before adding a date field!!  ", ""}};
    EXPECT_EQ(addFieldRefusal(kDateField, m), noFormat);
    EXPECT_EQ(addFieldRefusal(kTextField, m), std::nullopt);
    // The count alone is raised and the records stay as they are, with the date format still
    // unset. Both reasons then apply to a date field, which shows which one is reported.
    m.NUMINPT = MAXFIELDS;
    const RefusalBox full{"@  Attempt to exceed maximum of 15 fields. ", {}};
    EXPECT_EQ(addFieldRefusal(kTextField, m), full);
    EXPECT_EQ(addFieldRefusal(kDateField, m), full);  // the limit comes first
}

TEST(FieldsOnCanvasTest, PlaceholdersMovesAndDeletion) {
    // The letter comes from the field's type and is repeated over its width; the name plays no
    // part, as the button called OK shows with its row of B.
    EXPECT_EQ(placeholder(field(kTextField, "T", 7, 8, 20, 12)), "TTTTTTTTTTTT");
    EXPECT_EQ(placeholder(field(kNumericField, "N", 0, 8, 20, 3)), "NNN");
    EXPECT_EQ(placeholder(field(kDateField, "D", 8, 8, 20, 8)), "DDDDDDDD");
    EXPECT_EQ(placeholder(field(kMouseSelectField, "M", 30107, 8, 20, 2)), "MM");
    FIELDREC b = field(kButtonField, "OK", 30007, 12, 30, 6);
    EXPECT_EQ(placeholder(b), "BBBBBB");
    EXPECT_EQ(keyCharColumn(b), std::nullopt);
    b.HOTCHARPOS = 3;
    // Position 1 is the field's first cell, so 3 in a button at column 30 is 30 + 3 - 1 = 32.
    // Position 0 and positions past the width of 6 give no column.
    EXPECT_EQ(keyCharColumn(b), 32);
    b.HOTCHARPOS = 7;
    EXPECT_EQ(keyCharColumn(b), std::nullopt);
    FIELDREC t = field(kTextField, "T", 7, 8, 20, 12);
    t.HOTCHARPOS = 2;
    EXPECT_EQ(keyCharColumn(t), std::nullopt);

    // Right stops with the last cell one column left of the border (column 69).
    const FormHeader form = FormHeader::newForm();
    // Twelve cells from column 58 end at 58 + 12 - 1 = 69. One step further would put the last
    // cell on the border at 70, so the answer is no position at all.
    EXPECT_EQ(stepField(form, field(kTextField, "T", 7, 8, 57, 12), kRight), (txtmaker::Position{8, 58}));
    EXPECT_EQ(stepField(form, field(kTextField, "T", 7, 8, 58, 12), kRight), std::nullopt);
    // Columns 12 to 69 are the whole interior, which leaves no step to either side, while moving
    // down is still possible.
    const FIELDREC full = field(kTextField, "T", 7, 8, 12, 58);
    EXPECT_EQ(stepField(form, full, kRight), std::nullopt);
    EXPECT_EQ(stepField(form, full, kLeft), std::nullopt);
    EXPECT_EQ(stepField(form, full, kDown), (txtmaker::Position{9, 12}));
    EXPECT_EQ(fieldDragRange(form, field(kTextField, "T", 7, 8, 20, 12), 0), (txtmaker::PointerRange{6, 19, 12, 58}));
    // The pointer at column 80 is well past the range, so the column is held at 58, the furthest a
    // field of 12 can start, and the row follows the pointer.
    EXPECT_EQ(fieldDragPosition(form, field(kTextField, "T", 7, 8, 20, 12), 4, {9, 80}), (txtmaker::Position{9, 58}));

    // Labels are numbered from 1 and fields from 101, so the one before field 3 is 102. Before
    // field 1 comes the last label or, with no labels, the form itself.
    EXPECT_EQ(objectBeforeField(1, 0), kFormObject);
    EXPECT_EQ(objectBeforeField(1, 2), 2);  // the last label
    EXPECT_EQ(objectBeforeField(3, 2), 102);
}

}  // namespace
}  // namespace pavix::inptmker
