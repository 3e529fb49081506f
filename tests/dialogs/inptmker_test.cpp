// The Field Details dialog on the headless designer: its window, adding each type end to end,
// validation failures that keep the dialog open on the failing row, Esc and Cancel, editing
// with resequencing, the remembered settings, the refusals of adding, and the characters the
// form file cannot carry.
#include "dialogs/inptmker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/designer_fixture.h"
#include "designer/inptmker_rules.h"

namespace pavix {
namespace {

using inptmker::rememberedSettings;

FIELDREC record(int type, const char* name, int code, int row, int column, int width, const char* restrict = "",
                const char* go = "", int hot = 0, int cursor = 0, int bracket = 0) {
    FIELDREC f;
    f.TYPE = type;
    f.NAME = name;
    f.CODE = code;
    f.ROW = row;
    f.COLUMN = column;
    f.WIDTH = width;
    f.RESTRICT = restrict;
    f.GOTO = go;
    f.HOTCHARPOS = hot;
    f.CURPOS = cursor;
    f.BRACKET = bracket;
    return f;
}

class FieldDetailsDialogTest : public DesignerTest {
protected:
    // A new form (60 x 15 at row 6, column 11) with the full date format; the dialog as at
    // the program's start.
    void SetUp() override {
        DesignerTest::SetUp();
        freshForm();
    }
    void freshForm() {
        newForm();
        formModel().FORMHEADER.DATEFORMAT = 10;
        rememberedSettings() = {};
    }
    // The form with fields set directly, drawn.
    void withFields(std::initializer_list<FIELDREC> fields) {
        FormModel& m = formModel();
        m.NUMINPT = 0;
        for (const FIELDREC& f : fields) m.FIELDS[static_cast<size_t>(++m.NUMINPT)] = f;
        REBUILDCANVAS(0);
        SELECTOBJECT(-canvas::kFormCode);
    }
    // Runs the dialog until it returns or the script is used up; the arguments as written back.
    struct Result {
        int type, index;
        bool returned;
    };
    Result details(int type, int index) {
        try {
            FIELDDETAILS(type, index);
            return {type, index, true};
        } catch (const ScriptExhausted&) {
            return {type, index, false};
        }
    }
    Result add(int type) { return details(type, formModel().NUMINPT + 1); }

public:
    // Script steps, each a tick after the one before (entering a row empties the keyboard):
    // Tab to the next open row, Space on a choice, typing a row's text, Enter, Esc, a click.
    FieldDetailsDialogTest& tab(int times = 1) {
        for (int i = 0; i < times; ++i) hb->wait(1).key(kTab);
        return *this;
    }
    FieldDetailsDialogTest& space(int times = 1) {
        for (int i = 0; i < times; ++i) hb->wait(1).key(' ');
        return *this;
    }
    FieldDetailsDialogTest& text(const std::string& s) {
        hb->wait(1).type(s);
        return *this;
    }
    FieldDetailsDialogTest& enter() {
        hb->wait(1).key(kEnter);
        return *this;
    }
    FieldDetailsDialogTest& esc() {
        hb->wait(1).key(kEsc);
        return *this;
    }
    FieldDetailsDialogTest& click(int row, int col) {
        hb->wait(1).click(row, col);
        return *this;
    }

protected:
    const FIELDREC& field(int n) { return formModel().FIELDS[static_cast<size_t>(n)]; }
};

// The screen rows of the dialog (window 11 from row 2): captions at column 10, fields at 30.
constexpr int kTitleScreenRow = 3, kFirstRowScreenRow = 6, kDividerScreenRow = 18, kButtonScreenRow = 19;

TEST_F(FieldDetailsDialogTest, TheWindowShowsTheCaptionsOfItsType) {
    EXPECT_FALSE(add(kTextField).returned);
    ASSERT_TRUE(windowOpen(inptmker::kDetailsWindow));
    EXPECT_EQ(windowArea(inptmker::kDetailsWindow).top, 2);
    EXPECT_NE(rowText(kTitleScreenRow).find("Text Field Details"), std::string::npos) << screenText();
    EXPECT_EQ(rowText(kFirstRowScreenRow, 10, 20), "Field type..........");
    EXPECT_EQ(rowText(kFirstRowScreenRow, 30, 18), "Upper & Lower case");
    EXPECT_EQ(rowText(8, 30, 3), "  1");  // the sequence of the new field
    EXPECT_EQ(rowText(9, 30, 6), "Normal");
    EXPECT_EQ(rowText(10, 30, 3), "Yes");
    EXPECT_EQ(rowText(11, 30, 3), "No ");
    EXPECT_EQ(rowText(13, 10, 20), "Restrict string.....");
    EXPECT_EQ(rowText(15, 10, 20), std::string(20, ' '));  // no key character caption for text
    EXPECT_EQ(cellAt(kDividerScreenRow, 9).ch, 196);       // the divider
    EXPECT_EQ(rowText(kButtonScreenRow, 23, 10), "<   Ok   >");
    EXPECT_EQ(rowText(kButtonScreenRow, 51, 10), "< Cancel >");
    EXPECT_EQ(cellAt(kFirstRowScreenRow, 10).attr, designer().colours.FORMCOLOR);
    // Editing starts on the field type, with its help.
    EXPECT_NE(rowText(25).find("Press SPACE bar to select field type."), std::string::npos) << rowText(25);

    // A button: its own rows and no field type, property or Auto Exit captions; editing
    // starts on the name. Tab twice reaches the length with its help.
    freshForm();
    tab(2);
    EXPECT_FALSE(add(kButtonField).returned);
    EXPECT_NE(rowText(kTitleScreenRow).find("Button Field Details"), std::string::npos);
    EXPECT_EQ(rowText(kFirstRowScreenRow, 10, 20), std::string(20, ' '));
    EXPECT_EQ(rowText(9, 10, 20), std::string(20, ' '));
    EXPECT_EQ(rowText(15, 10, 20), "Key char. position..");
    EXPECT_EQ(rowText(17, 10, 20), "Hot brackets........");
    EXPECT_EQ(rowText(17, 30, 3), "Yes");
    EXPECT_NE(rowText(25).find(" Enter field length. ( 1 to  58 ) ** If button will = < OK > length = 6. **"),
              std::string::npos)
        << rowText(25);
}

TEST_F(FieldDetailsDialogTest, AddingEachTypeStoresItsRecordAndSelectsIt) {
    struct Case {
        const char* what;
        int type;
        std::function<void(FieldDetailsDialogTest&)> script;
        FIELDREC want;
    };
    const Case cases[] = {
        {"text: upper case by a click on the field type, restrict string and go-to character", kTextField,
         [](FieldDetailsDialogTest& t) {
             t.click(kFirstRowScreenRow, 35)
                 .tab()
                 .text("custname")
                 .tab(5)
                 .text("20")
                 .tab()
                 .text("ABC")
                 .tab()
                 .text("n")
                 .enter();
         },
         record(kTextField, "CUSTNAME", 10017, 6, 12, 20, "ABC", "N")},
        {"numeric: two decimals, no Auto Exit, Auto Advance", kNumericField,
         [](FieldDetailsDialogTest& t) {
             t.space(2).tab().text("AMOUNT").tab(3).space().tab().space().tab().text("8").enter();
         },
         record(kNumericField, "AMOUNT", 1002, 6, 12, 8)},
        {"date: protected, its width the date format", kDateField,
         [](FieldDetailsDialogTest& t) { t.text("DUE").tab(2).space().enter(); },
         record(kDateField, "DUE", 108, 6, 12, 10)},
        {"button: key character, cursor and hot brackets", kButtonField,
         [](FieldDetailsDialogTest& t) {
             t.text("OK").tab(2).text("6").tab().text("o").tab().text("3").tab().text("3").enter();
         },
         record(kButtonField, "OK", 30007, 6, 12, 6, "", "O", 3, 3, 1)},
        {"button without hot brackets", kButtonField,
         [](FieldDetailsDialogTest& t) { t.text("GO").tab(2).text("4").tab(4).space().enter(); },
         record(kButtonField, "GO", 30007, 6, 12, 4)},
        {"mouse select: no go-to character; a click on OK confirms", kMouseSelectField,
         [](FieldDetailsDialogTest& t) { t.text("PICK").tab(2).text("5").click(kButtonScreenRow, 27); },
         record(kMouseSelectField, "PICK", 30107, 6, 12, 5)},
    };
    for (const Case& c : cases) {
        freshForm();
        c.script(*this);
        const Result r = add(c.type);
        ASSERT_TRUE(r.returned) << c.what << "\n" << screenText();
        EXPECT_EQ(r.index, 1) << c.what;
        ASSERT_EQ(formModel().NUMINPT, 1) << c.what;
        EXPECT_EQ(field(1), c.want) << c.what << ": code " << field(1).CODE << " width " << field(1).WIDTH
                                    << " restrict '" << field(1).RESTRICT.trimmed() << "' go-to '"
                                    << field(1).GOTO.trimmed() << "' hot " << field(1).HOTCHARPOS << " cursor "
                                    << field(1).CURPOS << " bracket " << field(1).BRACKET;
        EXPECT_FALSE(windowOpen(inptmker::kDetailsWindow)) << c.what;
        // On the canvas, selected: the object map has it at its place.
        EXPECT_EQ(OBJECTAT(6, 12), 101) << c.what;
        EXPECT_EQ(designer().tables.selected(), 101) << c.what;
        EXPECT_EQ(rowText(25).find("Field Details"), std::string::npos) << c.what;
    }
}

TEST_F(FieldDetailsDialogTest, AFailedCheckShowsItsMessageAndKeepsTheDialogOnTheRow) {
    struct Case {
        const char* what;
        int type;
        std::function<void(FieldDetailsDialogTest&)> before;  // up to the Enter that fails
        const char* message;
        std::function<void(FieldDetailsDialogTest&)> fix;  // typed into the row made current
        FIELDREC want;
    };
    const Case cases[] = {
        {"blank name", kMouseSelectField, [](FieldDetailsDialogTest& t) { t.tab(2).text("5"); }, "Blank Field name....",
         [](FieldDetailsDialogTest& t) { t.text("SEL"); }, record(kMouseSelectField, "SEL", 30107, 6, 12, 5)},
        {"empty length", kTextField, [](FieldDetailsDialogTest& t) { t.tab().text("NAME"); }, "Illegal field length...",
         [](FieldDetailsDialogTest& t) { t.text("7"); }, record(kTextField, "NAME", 10007, 6, 12, 7)},
        {"numeric length below the decimals", kNumericField,
         [](FieldDetailsDialogTest& t) { t.space(3).tab().text("SUM").tab(5).text("3"); }, "Illegal field length!",
         [](FieldDetailsDialogTest& t) { t.text("4"); }, record(kNumericField, "SUM", 10003, 6, 12, 4)},
        {"key character beyond the length", kButtonField,
         [](FieldDetailsDialogTest& t) { t.text("OK").tab(2).text("6").tab(2).text("7"); },
         "Key char. position must be 0 to 6.....", [](FieldDetailsDialogTest& t) { t.text("2"); },
         record(kButtonField, "OK", 30007, 6, 12, 6, "", "", 2, 0, 1)},
    };
    for (const Case& c : cases) {
        // The box with the message, over the dialog.
        freshForm();
        c.before(*this);
        enter();
        EXPECT_FALSE(add(c.type).returned);
        EXPECT_NE(screenText().find(c.message), std::string::npos) << c.what << "\n" << screenText();
        EXPECT_NE(screenText().find("ERROR !"), std::string::npos) << c.what;
        EXPECT_TRUE(windowOpen(inptmker::kDetailsWindow)) << c.what;
        EXPECT_EQ(formModel().NUMINPT, 0) << c.what;

        // OK on the box: the failing row is current, the other entries as typed.
        freshForm();
        c.before(*this);
        enter().enter();
        c.fix(*this);
        enter();
        ASSERT_TRUE(add(c.type).returned) << c.what << "\n" << screenText();
        EXPECT_EQ(field(1), c.want) << c.what << ": code " << field(1).CODE << " width " << field(1).WIDTH;
    }
}

TEST_F(FieldDetailsDialogTest, EscAndCancelChangeNothing) {
    withFields({record(kTextField, "A", 10007, 8, 20, 5, "XY"), record(kButtonField, "B", 30007, 10, 20, 6)});
    const FormModel before = formModel();
    const std::string screenBefore = screenText();
    struct Case {
        const char* what;
        std::function<void(FieldDetailsDialogTest&)> leave;
    };
    const Case cases[] = {
        {"Esc", [](FieldDetailsDialogTest& t) { t.esc(); }},
        {"Enter on Cancel", [](FieldDetailsDialogTest& t) { t.tab(4).enter(); }},
        {"a click on Cancel", [](FieldDetailsDialogTest& t) { t.click(kButtonScreenRow, 55); }},
    };
    for (const Case& c : cases) {
        for (int n : {0, 1}) {  // an edit of field 1 and a new text field
            // A new name and sequence, the property Protected (which leaves Length, the
            // go-to character and the buttons open), then leaving.
            tab().text("CHANGED").tab().text("1").tab().space();
            c.leave(*this);
            const Result r = n == 0 ? details(0, 1) : add(kTextField);
            ASSERT_TRUE(r.returned) << c.what << "\n" << screenText();
            EXPECT_EQ(r.index, n == 0 ? 1 : 3) << c.what;
            EXPECT_TRUE(formModel().NUMINPT == before.NUMINPT && formModel().FIELDS == before.FIELDS) << c.what;
            EXPECT_FALSE(windowOpen(inptmker::kDetailsWindow)) << c.what;
            EXPECT_EQ(screenText().substr(0, 80 * 24), screenBefore.substr(0, 80 * 24)) << c.what;
        }
    }
}

TEST_F(FieldDetailsDialogTest, EditingShowsTheFieldAndResequences) {
    withFields({record(kTextField, "A", 10017, 8, 20, 5, "XY", "A"), record(kNumericField, "B", 1002, 9, 20, 6),
                record(kDateField, "C", 108, 10, 20, 10),
                record(kButtonField, "D", 30007, 11, 20, 6, "", "D", 2, 1, 1)});
    // The values of the field, without a key pressed.
    EXPECT_FALSE(details(0, 4).returned);
    EXPECT_NE(rowText(kTitleScreenRow).find("Button Field Details"), std::string::npos);
    EXPECT_EQ(rowText(7, 30, 12), "D           ");
    EXPECT_EQ(rowText(8, 30, 3), "  4");
    EXPECT_EQ(rowText(12, 30, 2), " 6");
    EXPECT_EQ(rowText(14, 30, 1), "D");
    EXPECT_EQ(rowText(15, 30, 2), "2 ");
    EXPECT_EQ(rowText(16, 30, 2), "1 ");
    EXPECT_NE(rowText(25).find("Enter field's / button's name."), std::string::npos);

    // Button D moved from 4 to 1: the others move up one place, and D keeps its place on the
    // form and is selected.
    freshForm();
    withFields({record(kTextField, "A", 10017, 8, 20, 5, "XY", "A"), record(kNumericField, "B", 1002, 9, 20, 6),
                record(kDateField, "C", 108, 10, 20, 10),
                record(kButtonField, "D", 30007, 11, 20, 6, "", "D", 2, 1, 1)});
    tab().text("1").enter();
    Result r = details(0, 4);
    ASSERT_TRUE(r.returned) << screenText();
    EXPECT_EQ(r.type, kButtonField);
    EXPECT_EQ(r.index, 1);
    EXPECT_EQ(field(1), record(kButtonField, "D", 30007, 11, 20, 6, "", "D", 2, 1, 1));
    EXPECT_EQ(field(2).NAME.trimmed(), "A");
    EXPECT_EQ(field(4).NAME.trimmed(), "C");
    EXPECT_EQ(OBJECTAT(11, 20), 101);
    EXPECT_EQ(OBJECTAT(8, 20), 102);
    EXPECT_EQ(designer().tables.selected(), 101);

    // Confirming an edit unchanged keeps the record (the Protected date field among them),
    // and an edit accepts sequences 1 to NUMINPT only.
    const FormModel before = formModel();
    for (int n = 1; n <= 4; ++n) {
        enter();
        ASSERT_TRUE(details(0, n).returned) << n << "\n" << screenText();
        EXPECT_TRUE(formModel().FIELDS == before.FIELDS) << n;
    }
    tab().text("5").enter();
    EXPECT_FALSE(details(0, 1).returned);
    EXPECT_NE(screenText().find("Sequence out of range."), std::string::npos) << screenText();
}

TEST_F(FieldDetailsDialogTest, ChoicesAreRememberedUntilTheFormHasNoFields) {
    // A numeric field: from the name, Tab 5 times reaches the length.
    auto addNumeric = [&](const char* name) {
        tab().text(name).tab(5).text("6").enter();
        ASSERT_TRUE(add(kNumericField).returned) << name << "\n" << screenText();
        const FIELDREC& f = field(formModel().NUMINPT);
        ASSERT_EQ(f.NAME.trimmed(), name);
    };
    auto lastCode = [&] { return field(formModel().NUMINPT).CODE; };
    // Three decimals and no Auto Exit.
    space(3).tab().text("ONE").tab(3).space().tab(2).text("6").enter();
    ASSERT_TRUE(add(kNumericField).returned) << screenText();
    EXPECT_EQ(lastCode(), 3);
    // The next numeric field starts from those choices.
    addNumeric("TWO");
    EXPECT_EQ(lastCode(), 3);
    // Esc keeps what was chosen in the dialog: Auto Exit back to Yes.
    tab(4).space().esc();
    ASSERT_TRUE(add(kNumericField).returned);
    addNumeric("THREE");
    EXPECT_EQ(lastCode(), 10003);
    // An edit takes over the field's choices: field 1 ("ONE", no Auto Exit).
    enter();
    ASSERT_TRUE(details(0, 1).returned);
    addNumeric("FOUR");
    EXPECT_EQ(lastCode(), 3);
    // With every field deleted the defaults are back.
    while (formModel().NUMINPT > 0) formModel().deleteField(1);
    addNumeric("FIVE");
    EXPECT_EQ(lastCode(), 10000);
}

TEST_F(FieldDetailsDialogTest, RefusalsOfAddingOpenNoDialog) {
    struct Case {
        const char* what;
        int fields, dateFormat, type;
        const char* box;
    };
    const Case cases[] = {
        {"a 16th field", 15, 10, kTextField, "Attempt to exceed maximum of 15 fields."},
        {"a date field before the date format is set", 0, 0, kDateField, "** Date format is not set. **"},
    };
    for (const Case& c : cases) {
        FormModel& m = formModel();
        m.clearTables();
        for (int i = 1; i <= c.fields; ++i)
            m.FIELDS[static_cast<size_t>(i)] = record(kTextField, std::to_string(i).c_str(), 10007, 7 + i / 3, 12, 2);
        m.NUMINPT = c.fields;
        m.FORMHEADER.DATEFORMAT = c.dateFormat;
        const FormModel before = m;
        const int bells = hb->bells;
        EXPECT_FALSE(add(c.type).returned);
        EXPECT_NE(screenText().find(c.box), std::string::npos) << c.what << "\n" << screenText();
        EXPECT_EQ(hb->bells - bells, 1) << c.what;  // the box's tone
        EXPECT_FALSE(windowOpen(inptmker::kDetailsWindow)) << c.what;
        // OK: nothing changed, no dialog.
        startUp();
        designer().FORMOPEN = 1;
        formModel() = before;
        REBUILDCANVAS(0);
        enter();
        ASSERT_TRUE(add(c.type).returned) << c.what;
        EXPECT_TRUE(formModel().NUMINPT == before.NUMINPT && formModel().FIELDS == before.FIELDS) << c.what;
        EXPECT_FALSE(windowOpen(inptmker::kDetailsWindow)) << c.what;
    }
    // With the format set the date field is added with its width and no length entered.
    formModel().FORMHEADER.DATEFORMAT = 8;
    text("WHEN").enter();
    ASSERT_TRUE(add(kDateField).returned) << screenText();
    EXPECT_EQ(field(1).WIDTH, 8);
}

TEST_F(FieldDetailsDialogTest, CharactersTheFileCannotCarryAreRefusedWithTheTone) {
    const int bells = hb->bells;
    tab().text("A,B").tab(5).text("5").tab().text("1\"2").tab().text("\"g").enter();
    ASSERT_TRUE(add(kTextField).returned) << screenText();
    EXPECT_EQ(hb->bells - bells, 3);
    EXPECT_EQ(field(1), record(kTextField, "AB", 10007, 6, 12, 5, "12", "G"));
}

}  // namespace
}  // namespace pavix
