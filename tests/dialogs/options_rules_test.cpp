// Border, shadow and date-format dialogs: options, the option screens' keys, the shadow fit
// check and the full date format's block.
#include "dialogs/options_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pavix::options {
namespace {

// Only the position and size differ from a new form, so the border value stays at its default of
// single line with lower-right shadow. The right border falls on left + width - 1 and the bottom
// on top + rows - 1.
FormHeader at(int top, int left, int width, int rows) {
    FormHeader h = FormHeader::newForm();
    h.TOP_ROW = top;
    h.LEFT_COLUMN = left;
    h.WIDTH = width;
    h.ROWS = rows;
    return h;
}

TEST(OptionsTest, OptionsAndKinds) {
    for (int kind = 0; kind <= 2; ++kind) EXPECT_EQ(lineKindOfOption(borderOption(kind)), kind);
    for (int shadow = 0; shadow <= 40; shadow += 10) EXPECT_EQ(shadowKindOfOption(shadowOption(shadow)), shadow);
    // The loops above would also pass if both directions were shifted alike, so these two lines
    // pin the numbering: options count from 1, kinds from 0, and shadow kinds go in steps of ten.
    EXPECT_EQ(borderOption(0), 1);
    EXPECT_EQ(shadowOption(30), 4);
    EXPECT_EQ(optionScreenTexts(3, 2), (std::vector<std::string>{"( )", "(X)", "( )", "<   OK   >", "< CANCEL >"}));

    FormHeader h = FormHeader::newForm();  // single line, lower-right shadow
    // BORDER holds the shadow kind in its tens and the line kind in its units. Option 3 is line
    // kind 2, so 11 becomes 12, and the shadow's 10 must survive.
    applyBorderOption(h, 3);
    EXPECT_EQ(h.BORDER, 12);
    applyBorderOption(h, 1);
    EXPECT_EQ(h.BORDER, 10);
    // Five shadow options plus OK and Cancel.
    EXPECT_EQ(optionFields(kShadowScreen).size(), 7u);
    EXPECT_EQ(optionFields(kBorderScreen).back(), (OptionField{20, 51, 10, 'C', 3, 3, 112, 112, 15}));
}

TEST(OptionsTest, OptionScreenKeys) {
    struct Case {
        int options, k;
        // An OptionLoop is the current field, then the selected option. Fields 1 to `options` are
        // the choices, the next is OK and the one after it Cancel: 4 and 5 with three options, 6
        // and 7 with five.
        OptionLoop before, after;
        OptionEnd end;
    };
    // The selection follows the current field, not the digit in k: 50 is '2', yet on field 1 it
    // selects option 1, and on the OK field it accepts.
    const Case cases[] = {
        {3, 14, {1, 2}, {5, 2}, OptionEnd::Continue},  // before the first field: Cancel
        {3, 14, {3, 2}, {3, 2}, OptionEnd::Continue},  // the engine already moved back
        {3, 15, {5, 2}, {1, 2}, OptionEnd::Continue},  // past Cancel: the first field
        {5, 14, {1, 1}, {7, 1}, OptionEnd::Continue},
        {5, 15, {7, 1}, {1, 1}, OptionEnd::Continue},
        {3, 32, {3, 1}, {3, 3}, OptionEnd::Continue},   // Space selects
        {3, 100, {2, 1}, {2, 2}, OptionEnd::Continue},  // so does a click
        {3, 50, {1, 3}, {1, 1}, OptionEnd::Continue},   // and its number
        {3, 13, {3, 1}, {3, 3}, OptionEnd::Accept},     // Enter selects and accepts
        {3, 13, {4, 2}, {4, 2}, OptionEnd::Accept},     // OK
        {3, 32, {4, 2}, {4, 2}, OptionEnd::Accept},
        {3, 100, {5, 2}, {5, 2}, OptionEnd::Cancel},  // Cancel
        {3, 13, {5, 2}, {5, 2}, OptionEnd::Cancel},
        {5, 50, {6, 1}, {6, 1}, OptionEnd::Accept},  // the OK of the shadow screen
        {3, 27, {2, 2}, {2, 2}, OptionEnd::Cancel},
        {3, 16, {2, 2}, {2, 2}, OptionEnd::Continue},
    };
    for (const Case& c : cases) {
        OptionLoop loop = c.before;
        EXPECT_EQ(optionKey(loop, c.options, c.k), c.end) << c.k << " on " << c.before.field;
        EXPECT_EQ(loop, c.after) << c.k << " on " << c.before.field;
    }
}

TEST(OptionsTest, ShadowFitsOnTheScreen) {
    struct Case {
        const char* what;
        FormHeader form;
        bool fits[5];  // shadows 0, 10, 20, 30, 40
    };
    // A side shadow needs two free columns and an upper or lower one a free row. With left 20 and
    // width 60 the right border is at 79, leaving only column 80, so both right-hand shadows fail.
    const Case cases[] = {
        {"new form", FormHeader::newForm(), {true, true, true, true, true}},
        {"at column 2: no left shadow", at(6, 2, 60, 15), {true, true, false, false, true}},
        {"at column 3", at(6, 3, 60, 15), {true, true, true, true, true}},
        {"right border at 79: no right shadow", at(6, 20, 60, 15), {true, false, true, true, false}},
        {"right border at 78", at(6, 19, 60, 15), {true, true, true, true, true}},
        {"at row 1: no upper shadow", at(1, 11, 60, 15), {true, true, true, false, false}},
        {"at row 2", at(2, 11, 60, 15), {true, true, true, true, true}},
        {"bottom on row 25: no lower shadow", at(11, 11, 60, 15), {true, false, false, true, true}},
        {"bottom on row 24", at(10, 11, 60, 15), {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        for (int option = 1; option <= 5; ++option) {
            const int shadow = shadowKindOfOption(option);
            EXPECT_EQ(shadowFits(c.form, shadow, 25), c.fits[option - 1]) << c.what << ", shadow " << shadow;
            FormHeader h = c.form;
            EXPECT_EQ(applyShadowOption(h, option, 25), c.fits[option - 1]);
            // A refused shadow must leave the previous kind in place, not clear it to none.
            EXPECT_EQ(h.shadowKind(), c.fits[option - 1] ? shadow : c.form.shadowKind()) << c.what;
            EXPECT_EQ(h.lineKind(), c.form.lineKind());
        }
    }
}

// The new-form window (right border at column 70) with a date field at the column.
FormModel withDateField(int column, int dateFormat) {
    FormModel m;
    m.reset();
    m.FORMHEADER.DATEFORMAT = dateFormat;
    m.FIELDS[1].TYPE = kTextField;
    m.FIELDS[1].NAME = "T";
    // It covers columns 65 to 69, nearer the border than the blocking date field, so a check that
    // ignored the type would report field 1.
    m.FIELDS[1].COLUMN = 65;  // a text field is never in the way
    m.FIELDS[1].WIDTH = 5;
    m.FIELDS[2].TYPE = kDateField;
    m.FIELDS[2].NAME = "D";
    m.FIELDS[2].COLUMN = column;
    m.FIELDS[2].WIDTH = dateFormat;
    // The second date field, far from the border, shows that a width change reaches every date
    // field and not just the first found.
    m.FIELDS[3] = m.FIELDS[2];
    m.FIELDS[3].NAME = "E";
    m.FIELDS[3].COLUMN = 12;
    m.NUMINPT = 3;
    return m;
}

TEST(OptionsTest, FullDateFormatBlockedByAFieldNearTheBorder) {
    // 9 columns left of the border blocks; 10 does not.
    EXPECT_EQ(dateFieldBlockingFullFormat(withDateField(61, 8)), 2);
    // The result is the blocking field's number, or 0 for none. Ten characters from column 61
    // would end on the border at 70; from column 60 they end at 69.
    EXPECT_EQ(dateFieldBlockingFullFormat(withDateField(60, 8)), 0);

    FormModel blocked = withDateField(61, 8);
    const FormModel before = blocked;
    // The block is all or nothing: field 3 has room to widen but must keep its width too, as must
    // the header's format.
    EXPECT_EQ(applyDateFormatButton(blocked, 1), DateFormatChange::Blocked);
    EXPECT_EQ(blocked.FORMHEADER, before.FORMHEADER);
    EXPECT_EQ(blocked.FIELDS, before.FIELDS);

    FormModel full = withDateField(60, 8);
    EXPECT_EQ(applyDateFormatButton(full, 1), DateFormatChange::Changed);
    EXPECT_EQ(full.FORMHEADER.DATEFORMAT, 10);
    EXPECT_EQ(full.FIELDS[2].WIDTH, 10);
    EXPECT_EQ(full.FIELDS[3].WIDTH, 10);
    EXPECT_EQ(full.FIELDS[1].WIDTH, 5);

    // Partial always succeeds and narrows every date field.
    FormModel partial = withDateField(61, 10);
    EXPECT_EQ(applyDateFormatButton(partial, 2), DateFormatChange::Changed);
    EXPECT_EQ(partial.FORMHEADER.DATEFORMAT, 8);
    EXPECT_EQ(partial.FIELDS[2].WIDTH, 8);
    EXPECT_EQ(partial.FIELDS[3].WIDTH, 8);

    // Cancel (3) and Esc (27) change nothing.
    for (int button : {3, 27, 0}) {
        // Column 61 would make button 1 return Blocked, so Unchanged here also shows that these
        // codes are not taken as a request for the full format.
        FormModel m = withDateField(61, 8);
        EXPECT_EQ(applyDateFormatButton(m, button), DateFormatChange::Unchanged);
        EXPECT_EQ(m.FORMHEADER.DATEFORMAT, 8);
    }
}

}  // namespace
}  // namespace pavix::options
