// The border, shadow and date-format dialogs on the headless screen: their windows and the
// selection shown, choosing by number, Space, mouse and OK, Esc and Cancel, the shadow that
// does not fit, the canvas drawn again, and the date format's widths and its block.
#include "dialogs/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/internal/inptwind_state.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "dialogs/options_rules.h"

namespace pavix {
namespace {

constexpr int kShade = 178;
constexpr int kShadowAttr = 8;

// The screen as text, for failure messages.
std::string screenText() {
    std::string s;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            unsigned char ch = cellAt(r, c).ch;
            s.push_back(ch >= 32 && ch < 127 ? static_cast<char>(ch) : ch == kShade ? ':' : '#');
        }
        s.push_back('\n');
    }
    return s;
}

bool onScreen(const std::string& text) {
    return screenText().find(text) != std::string::npos;
}

std::vector<Cell> screenCells() {
    return screenImage().cells;
}

// One scripted user action: a key or a left click.
struct Act {
    int key = 0;
    int row = 0, col = 0;  // a click when key is 0
};
Act click(int row, int col) {
    return Act{0, row, col};
}

class OptionDialogsTest : public ::testing::Test {
protected:
    // The designer after start-up with an open form drawn on the canvas, the form selected.
    void open(const FormModel& model, const std::string& words = "") {
        hb = &useHeadless();
        hb->setIdleLimitMs(200);
        resetToolkit();
        designerStartUp(words);
        formModel() = model;
        designer().FORMOPEN = 1;
        setFormMenus(true);
        designer().tables.OBJPOS = 1;
        REBUILDCANVAS(0);
        SELECTOBJECT(-canvas::kFormCode);
    }
    void open(const FormHeader& header = FormHeader::newForm(), const std::string& words = "") {
        FormModel m;
        m.reset();
        m.FORMHEADER = header;
        open(m, words);
    }
    // Scripts the actions, each a tick after the one before (the input screens and message
    // boxes drop keys typed ahead), and runs the dialog. False when it still waited for input
    // after the last action.
    bool run(const std::function<void()>& dialog, std::vector<Act> acts) {
        for (const Act& a : acts) {
            hb->wait(1);
            if (a.key != 0) hb->key(a.key);
            else hb->click(a.row, a.col);
        }
        hb->wait(1);
        try {
            dialog();
        } catch (const ScriptExhausted&) {
            return false;
        }
        return true;
    }

    HeadlessBackend* hb = nullptr;
};

FormHeader at(int top, int left, int width, int rows, int border = 11) {
    return FormHeader{top, left, width, rows, border, 0};
}

// The dialog windows are gone and the form window is the active one again.
void expectDialogClosed() {
    for (int w = 9; w <= 14; ++w) EXPECT_FALSE(windowOpen(w)) << w;
    EXPECT_EQ(activeWindow(), kBaseWindow);
}

TEST_F(OptionDialogsTest, OptionScreensShowTheirWindowsAndTheCurrentChoice) {
    struct Case {
        const char* what;
        std::function<void()> dialog;
        std::string words;
        int border;
        const char* title;
        const char* hint;
        int optionRow;
        std::vector<int> optionColumns;
        int selected;  // the option shown "(X)"
        int dialogAttr;
    };
    const Case cases[] = {
        {"border, single line",
         BORDERDIALOG,
         "",
         11,
         "Select the form's border type.",
         "SPACE BAR, MOUSE or number ( 1 to 3 ) selects.",
         12,
         {12, 40, 68},
         2,
         31},
        {"border, none, BW",
         BORDERDIALOG,
         "BW",
         10,
         "Select the form's border type.",
         "SPACE BAR, MOUSE or number ( 1 to 3 ) selects.",
         12,
         {12, 40, 68},
         1,
         112},
        {"shadow, lower right",
         SHADOWDIALOG,
         "",
         11,
         "Select a shadow type.",
         "SPACE BAR, MOUSE or number ( 1 to 5 ) selects.",
         8,
         {15, 40, 65},
         2,
         31},
        {"shadow, none, BW",
         SHADOWDIALOG,
         "BW",
         1,
         "Select a shadow type.",
         "SPACE BAR, MOUSE or number ( 1 to 5 ) selects.",
         8,
         {15, 40, 65},
         1,
         112},
    };
    for (const Case& c : cases) {
        open(at(6, 11, 60, 15, c.border), c.words);
        EXPECT_FALSE(run(c.dialog, {})) << c.what;
        const std::string screen = screenText();
        EXPECT_NE(rowText(2).find(c.title), std::string::npos) << c.what << "\n" << screen;
        EXPECT_NE(rowText(25).find(c.hint), std::string::npos) << c.what << "\n" << screen;
        EXPECT_EQ(cellAt(4, 2).ch, kShade) << c.what;
        EXPECT_EQ(cellAt(4, 2).attr, c.dialogAttr) << c.what;
        for (size_t i = 0; i < c.optionColumns.size(); ++i) {
            const int option = static_cast<int>(i) + 1;
            EXPECT_EQ(rowText(c.optionRow, c.optionColumns[i], 3), option == c.selected ? "(X)" : "( )")
                << c.what << ", option " << option;
        }
        EXPECT_NE(screen.find("<   OK   >"), std::string::npos) << c.what;
        EXPECT_NE(screen.find("< CANCEL >"), std::string::npos) << c.what;
    }
}

TEST_F(OptionDialogsTest, BorderPreviewsAndBoxes) {
    open();
    EXPECT_FALSE(run(BORDERDIALOG, {}));
    // The previews at row 5: no line, single line, double line; their numbers on row 10.
    EXPECT_EQ(cellAt(5, 7).ch, ' ');
    EXPECT_EQ(cellAt(5, 7).attr, 112);
    EXPECT_EQ(cellAt(5, 35).ch, 218);
    EXPECT_EQ(cellAt(5, 63).ch, 201);
    for (int col : {13, 41, 69}) EXPECT_EQ(cellAt(10, col).attr, 127) << col;
    EXPECT_EQ(rowText(10, 13, 1) + rowText(10, 41, 1) + rowText(10, 69, 1), "123");
    // The double boxes around OK and Cancel.
    EXPECT_EQ(cellAt(19, 22).ch, 201);
    EXPECT_EQ(cellAt(19, 22).attr, 112);
    EXPECT_EQ(cellAt(21, 61).ch, 188);
}

TEST_F(OptionDialogsTest, ShadowPreviewsShowEachShadow) {
    open();
    EXPECT_FALSE(run(SHADOWDIALOG, {}));
    // Window 10 has none; 11 lower right, 12 lower left, 13 upper left, 14 upper right.
    EXPECT_EQ(cellAt(12, 23).attr, 31);           // where window 10 would have one
    EXPECT_EQ(cellAt(12, 45).attr, kShadowAttr);  // below window 11
    EXPECT_EQ(cellAt(8, 59).attr, kShadowAttr);   // left of window 12
    EXPECT_EQ(cellAt(14, 9).attr, kShadowAttr);   // above window 13
    EXPECT_EQ(cellAt(17, 48).attr, kShadowAttr);  // right of window 14
    EXPECT_EQ(rowText(10, 16, 1) + rowText(10, 41, 1) + rowText(10, 66, 1) + rowText(20, 16, 1) + rowText(20, 41, 1),
              "12345");
}

TEST_F(OptionDialogsTest, BorderChosenByNumberSpaceMouseAndOk) {
    struct Case {
        const char* what;
        std::vector<Act> acts;
        int lineKind;
        int frameChar;  // the top border's line on the canvas
    };
    const Case cases[] = {
        {"number 3, then O", {{'3'}, {'o'}}, 2, 205},
        {"number 1, then Enter on it", {{'1'}, {kEnter}}, 0, ' '},
        {"Tab, Space, Tab to OK, Enter", {{kTab}, {kSpace}, {kTab}, {kEnter}}, 2, 205},
        {"Space stays on the option, then the OK button's key", {{kSpace}, {'O'}}, 1, 196},
        {"click on option 1, click on OK", {click(12, 13), click(20, 27)}, 0, ' '},
        {"click on option 3, Enter on it", {click(12, 69), {kEnter}}, 2, 205},
        {"Enter at once keeps the present kind", {{kEnter}}, 1, 196},
        {"Shift+Tab from option 1 reaches Cancel, Tab comes back", {{'1'}, {kShiftTab}, {kTab}, {kEnter}}, 0, ' '},
    };
    for (const Case& c : cases) {
        open();
        ASSERT_TRUE(run(BORDERDIALOG, c.acts)) << c.what << "\n" << screenText();
        const FormHeader& h = formModel().FORMHEADER;
        EXPECT_EQ(h.lineKind(), c.lineKind) << c.what;
        EXPECT_EQ(h.shadowKind(), 10) << c.what;
        expectDialogClosed();
        EXPECT_EQ(cellAt(6, 30).ch, c.frameChar) << c.what << "\n" << screenText();
        EXPECT_EQ(cellAt(12, 11).ch, c.lineKind == 0 ? ' ' : c.lineKind == 1 ? 179 : 186) << c.what;
        EXPECT_EQ(cellAt(6, 11).ch, 254) << c.what;  // the form selected again
        EXPECT_EQ(cellAt(12, 71).attr, kShadowAttr) << c.what;
        EXPECT_NE(rowText(1).find("File"), std::string::npos) << c.what;
    }
}

TEST_F(OptionDialogsTest, EscAndCancelChangeNothing) {
    struct Case {
        const char* what;
        std::function<void()> dialog;
        std::vector<Act> acts;
    };
    const Case cases[] = {
        {"border: Esc after choosing", BORDERDIALOG, {{'3'}, {kEsc}}},
        {"border: Cancel's key", BORDERDIALOG, {{'3'}, {'c'}}},
        {"border: click on Cancel", BORDERDIALOG, {{'1'}, click(20, 55)}},
        {"border: Shift+Tab to Cancel, Enter", BORDERDIALOG, {{kSpace}, {'1'}, {kShiftTab}, {kEnter}}},
        {"shadow: Esc after choosing", SHADOWDIALOG, {{'4'}, {kEsc}}},
        {"shadow: Cancel's key", SHADOWDIALOG, {{'5'}, {'C'}}},
        {"shadow: click on Cancel", SHADOWDIALOG, {click(18, 16), click(20, 65)}},
    };
    for (const Case& c : cases) {
        open();
        const std::vector<Cell> before = screenCells();
        ASSERT_TRUE(run(c.dialog, c.acts)) << c.what << "\n" << screenText();
        EXPECT_EQ(formModel().FORMHEADER, FormHeader::newForm()) << c.what;
        expectDialogClosed();
        EXPECT_TRUE(screenCells() == before) << c.what << "\n" << screenText();
    }
}

TEST_F(OptionDialogsTest, AFittingShadowIsDrawnInPlaceOfTheOldOne) {
    open();
    ASSERT_TRUE(run(SHADOWDIALOG, {{'4'}, {kEnter}})) << screenText();
    EXPECT_EQ(formModel().FORMHEADER.BORDER, 31);
    expectDialogClosed();
    // Upper left: the row above from column 9 and the two columns left of the form.
    EXPECT_EQ(cellAt(5, 9).attr, kShadowAttr);
    EXPECT_EQ(cellAt(5, 68).attr, kShadowAttr);
    EXPECT_EQ(cellAt(5, 69).attr, 15);
    EXPECT_EQ(cellAt(12, 10).attr, kShadowAttr);
    EXPECT_EQ(cellAt(20, 10).attr, 15);
    // The old lower-right shadow is desktop again.
    for (const Cell c : {cellAt(12, 71), cellAt(12, 72), cellAt(21, 40), cellAt(21, 72)}) {
        EXPECT_EQ(c.ch, kShade);
        EXPECT_EQ(c.attr, 15);
    }
    EXPECT_EQ(cellAt(6, 11).ch, 254);  // the form selected again
    // The desktop was painted again; the menu bar shows only during a menu run.
    EXPECT_EQ(rowText(1), std::string(80, static_cast<char>(kShade))) << screenText();
    EXPECT_NE(rowText(25).find("ALT=MENU"), std::string::npos) << rowText(25);
    EXPECT_EQ(informationLine().row, 25);

    // No shadow at all, chosen with the mouse and OK.
    ASSERT_TRUE(run(SHADOWDIALOG, {click(8, 16), click(16, 65)})) << screenText();
    EXPECT_EQ(formModel().FORMHEADER.BORDER, 1);
    EXPECT_EQ(cellAt(5, 9).attr, 15);
    EXPECT_EQ(cellAt(12, 10).attr, 15);
}

TEST_F(OptionDialogsTest, AShadowThatDoesNotFitIsRefusedWithTheErrorBox) {
    struct Case {
        const char* what;
        FormHeader form;
        int key;  // the option's number
    };
    const Case cases[] = {
        {"column 2, lower left", at(6, 2, 60, 15), '3'},
        {"right border at 79, upper right", at(6, 20, 60, 15, 21), '5'},
        {"row 1, upper left", at(1, 11, 60, 15), '4'},
        {"bottom on row 25, lower right", at(11, 11, 60, 15, 31), '2'},
    };
    for (const Case& c : cases) {
        // The box, while it is up.
        open(c.form);
        const int bells = hb->bells;
        EXPECT_FALSE(run(SHADOWDIALOG, {{c.key}, {kEnter}})) << c.what;
        EXPECT_TRUE(onScreen("ERROR !")) << c.what << "\n" << screenText();
        EXPECT_TRUE(onScreen("  Present form position/size will not accomadate selected shadow  ")) << c.what;
        EXPECT_GT(hb->bells, bells) << c.what;
        // Any answer closes it; nothing changed.
        open(c.form);
        const std::vector<Cell> before = screenCells();
        ASSERT_TRUE(run(SHADOWDIALOG, {{c.key}, {kEnter}, {kEnter}})) << c.what << "\n" << screenText();
        EXPECT_EQ(formModel().FORMHEADER, c.form) << c.what;
        expectDialogClosed();
        EXPECT_FALSE(windowOpen(kMessageBoxWindow));
        EXPECT_TRUE(screenCells() == before) << c.what << "\n" << screenText();
    }
}

TEST_F(OptionDialogsTest, TheDialogsNeedAnOpenForm) {
    open();
    designer().FORMOPEN = 0;
    const std::vector<Cell> before = screenCells();
    for (const auto& dialog : {BORDERDIALOG, SHADOWDIALOG, DATEFORMATDIALOG}) EXPECT_TRUE(run(dialog, {}));
    EXPECT_TRUE(screenCells() == before);
}

// --- Date format ---

constexpr int kFieldRow = 10;

// The new form (right border at column 70) with a text field at column 62 and date fields
// at columns 12 and `column`, all of the format's width.
FormModel withDateFields(int column, int format) {
    FormModel m;
    m.reset();
    m.FORMHEADER.DATEFORMAT = format;
    auto field = [&](int n, int type, const char* name, int row, int col, int width) {
        FIELDREC& f = m.FIELDS[static_cast<size_t>(n)];
        f.TYPE = type;
        f.NAME = name;
        f.ROW = row;
        f.COLUMN = col;
        f.WIDTH = width;
    };
    field(1, kDateField, "FROM", kFieldRow + 2, 12, format);
    field(2, kTextField, "NOTE", kFieldRow + 4, 62, 5);
    field(3, kDateField, "TO", kFieldRow, column, format);
    m.NUMINPT = 3;
    return m;
}

TEST_F(OptionDialogsTest, DateFormatSetsEveryDateFieldsWidth) {
    struct Case {
        const char* what;
        int column, format;
        std::vector<Act> acts;
        int want;
    };
    const Case cases[] = {
        {"full, a date field 10 columns left of the border", 60, 8, {{kEnter}}, 10},
        {"partial from full", 61, 10, {{kTab}, {kEnter}}, 8},
        {"partial by Space on its button", 61, 10, {{kTab}, {kSpace}}, 8},
        {"full by a click on its button", 60, 8, {click(21, 20)}, 10},
        {"Cancel", 60, 8, {{kTab}, {kTab}, {kEnter}}, 8},
        {"Esc", 60, 8, {{kEsc}}, 8},
    };
    for (const Case& c : cases) {
        open(withDateFields(c.column, c.format));
        SELECTOBJECT(fieldObject(2));
        ASSERT_TRUE(run(DATEFORMATDIALOG, c.acts)) << c.what << "\n" << screenText();
        const FormModel& m = formModel();
        const int format = c.want;
        EXPECT_EQ(m.FORMHEADER.DATEFORMAT, format) << c.what;
        EXPECT_EQ(m.FIELDS[1].WIDTH, format) << c.what;
        EXPECT_EQ(m.FIELDS[3].WIDTH, format) << c.what;
        EXPECT_EQ(m.FIELDS[2].WIDTH, 5) << c.what;
        EXPECT_FALSE(windowOpen(kMessageBoxWindow)) << c.what;
        // The placeholders and the object map follow the widths.
        EXPECT_EQ(rowText(kFieldRow, c.column, format), std::string(static_cast<size_t>(format), 'D')) << c.what;
        EXPECT_EQ(OBJECTAT(kFieldRow, c.column + format - 1), fieldObject(3)) << c.what;
        EXPECT_EQ(rowText(kFieldRow + 2, 12, format + 1), std::string(static_cast<size_t>(format), 'D') + " ")
            << c.what << "\n"
            << screenText();
        if (c.column + format < 70) {  // the cells a narrowed field gave up are blank
            EXPECT_EQ(rowText(kFieldRow, c.column + format, 1), " ") << c.what << "\n" << screenText();
            EXPECT_EQ(OBJECTAT(kFieldRow, c.column + format), 0) << c.what;
        }
        // The text field still selected: its marks on both sides.
        EXPECT_EQ(cellAt(kFieldRow + 4, 61).ch, 254) << c.what;
        EXPECT_EQ(cellAt(kFieldRow + 4, 67).ch, 254) << c.what;
        EXPECT_EQ(cellAt(6, 11).ch, 218) << c.what;
    }
    // A form without date fields takes its first format.
    FormModel none;
    none.reset();
    open(none);
    ASSERT_TRUE(run(DATEFORMATDIALOG, {{kTab}, {kEnter}}));
    EXPECT_EQ(formModel().FORMHEADER.DATEFORMAT, 8);
}

TEST_F(OptionDialogsTest, ADateFieldNineColumnsLeftOfTheBorderBlocksTheFullFormat) {
    // The refusal, while it is up.
    open(withDateFields(61, 8));
    EXPECT_FALSE(run(DATEFORMATDIALOG, {{kEnter}}));
    EXPECT_TRUE(onScreen("Can not change date format.")) << screenText();
    EXPECT_TRUE(onScreen("Request to change to full format is aborted!"));
    EXPECT_TRUE(onScreen(" extend the date field beyond the form's border."));

    // OK closes it and nothing changed.
    open(withDateFields(61, 8));
    const FormModel before = formModel();
    const std::vector<Cell> screen = screenCells();
    ASSERT_TRUE(run(DATEFORMATDIALOG, {{kEnter}, {kEnter}})) << screenText();
    EXPECT_EQ(formModel().FORMHEADER, before.FORMHEADER);
    EXPECT_EQ(formModel().FIELDS, before.FIELDS);
    EXPECT_TRUE(screenCells() == screen) << screenText();

    // Partial is never blocked.
    open(withDateFields(61, 10));
    ASSERT_TRUE(run(DATEFORMATDIALOG, {{kTab}, {kEnter}}));
    EXPECT_EQ(formModel().FIELDS[3].WIDTH, 8);
}

TEST_F(OptionDialogsTest, DateFormatBoxShowsItsTextsAndButtons) {
    open(withDateFields(60, 8));
    EXPECT_FALSE(run(DATEFORMATDIALOG, {}));
    for (const char* text :
         {"Select date format.", "Date fields may accommadate full years or partial years.", "( Full year formats )",
          "MM-DD-YYYY - MM/DD/YYYY - DD-MM-YYYY", "DD/MM/YY - DD.MM.YY - YY-MM-DD", "Use full or partial year format?",
          "** SEE ROUTINE INPTINIT IN FILE TALLOW.DOC FOR DATE FORMATS **", "< Full year format >",
          "< Partial year format >", "< Cancel >"})
        EXPECT_TRUE(onScreen(text)) << text << "\n" << screenText();
}

TEST(OptionScreensTest, PreparedAtStartUp) {
    useHeadless();
    resetToolkit();
    INPTINIT(1, 1, 1, 1, 1);
    prepareOptionScreens();
    for (int s : {options::kShadowScreen, options::kBorderScreen}) {
        const InputScreen& sc = inputEngine().screens[s];
        const std::vector<options::OptionField>& want = options::optionFields(s);
        ASSERT_EQ(sc.fields.size(), want.size()) << s;
        EXPECT_EQ(sc.length, 25);
        for (size_t i = 0; i < want.size(); ++i) {
            const InputField& f = sc.fields[i];
            EXPECT_EQ(f.row, want[i].row) << s << "/" << i;
            EXPECT_EQ(f.col, want[i].column) << s << "/" << i;
            EXPECT_EQ(f.width, want[i].width) << s << "/" << i;
            EXPECT_EQ(f.mactcol, want[i].mactcol) << s << "/" << i;
            EXPECT_EQ(f.hp, want[i].keyCharPos + 100) << s << "/" << i;  // brackets on
            EXPECT_EQ(sc.hot[i], want[i].hotKey) << s << "/" << i;
        }
    }
    EXPECT_EQ(inputEngine().screens[4].length, 25);
    EXPECT_TRUE(inputEngine().screens[4].fields.empty());
}

}  // namespace
}  // namespace pavix
