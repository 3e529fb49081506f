// Button rows, the message box and the input dialog, run against the headless screen.
#include <vector>

#include <pavix/platform/text.h>
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/internal/inptwind_state.h>
#include <pavix/toolkit/internal/tallow_dialogs_state.h>
#include <pavix/toolkit/internal/tallow_state.h>
#include <pavix/toolkit/tallow_dialogs.h>

#include "fixture.h"

namespace pavix {
namespace {

// Scripts input the way a user gives it: every step a tick after the one before, so that
// the keyboard flush on entering a field does not swallow keys typed ahead.
struct Slow {
    HeadlessBackend& h;
    Slow& key(int code, bool shift = false) {
        h.wait(1).key(code, shift);
        return *this;
    }
    Slow& keys(std::initializer_list<int> codes) {
        for (int c : codes) key(c);
        return *this;
    }
    Slow& type(const std::string& text) {
        for (unsigned char c : text) key(c);
        return *this;
    }
    Slow& click(int row, int col) {
        h.wait(1).press(row, col).wait(1).release(row, col);
        return *this;
    }
};

class DialogsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        INPTINIT(1, 1, 1, 1, 1);
        MOUSEON(1);
    }
    Slow in() { return Slow{*hb}; }
    // Screen cells as text (rowText) and attributes.
    static int attrAt(int row, int col) { return cellAt(row, col).attr; }
    // Fills the screen with a pattern so that restoring can be checked.
    static void fillScreen() {
        for (int r = 1; r <= 25; ++r) APRINT(1, std::string(80, static_cast<char>('a' + r % 26)), r, 1, 7 + r % 3);
    }
};

const std::vector<std::string> kOkCancel{"OK", "CANCEL"};

// A button row at row 10 from column 21, 38 wide: buttons at columns 28 and 41.
constexpr int kRow = 10, kCol = 21, kWidth = 38;

// --- button rows -----------------------------------------------------------------------

TEST_F(DialogsTest, ButtonRowSpacing) {
    struct Case {
        std::vector<std::string> labels;
        int width;
        std::vector<int> offsets;
    } cases[] = {
        {kOkCancel, 38, {7, 20}},                    // g 7, r 8: both rules agree
        {kOkCancel, 39, {8, 21}},                    // g 7, r 9: the remainder goes in front
        {{"OK"}, 6, {0}},                            // exactly the button
        {{"Yes", "No"}, 20, {2, 11}},                // g 2, r 3
        {{"A", "B", "C", "D"}, 30, {2, 9, 16, 23}},  // g 2, r 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(BUTTONROW(c.labels, kRow, kCol, c.width, 112, 0, "VIEW"), 1);
        const InputScreen& s = inputEngine().screens[10];
        ASSERT_EQ(s.fields.size(), c.labels.size());
        for (size_t k = 0; k < c.labels.size(); ++k) {
            const std::string text = "< " + c.labels[k] + " >";
            EXPECT_EQ(s.fields[k].col, kCol + c.offsets[k]);
            EXPECT_EQ(s.fields[k].width, static_cast<int>(text.size()));
            EXPECT_EQ(rowText(kRow, kCol + c.offsets[k], static_cast<int>(text.size())), text);
        }
    }
}

TEST_F(DialogsTest, ButtonFieldsAndColours) {
    BUTTONROW(kOkCancel, kRow, kCol, kWidth, 0x9E, 4, "VIEW");
    const InputScreen& s = inputEngine().screens[10];
    EXPECT_EQ(s.hot, "OC");  // hot letters only with a hot colour of 2 or more
    EXPECT_EQ(s.hotColor, 4);
    const InputField& f = s.fields[0];
    EXPECT_EQ(f.type, 7);
    EXPECT_TRUE(f.word & kFieldFixedChoice);
    EXPECT_EQ(f.row, kRow);
    EXPECT_EQ(f.hp, 103);  // the label's first letter, with bracket colours
    EXPECT_EQ(f.cp, 3);
    EXPECT_EQ(f.bcol, 0x9E);
    EXPECT_EQ(f.actcol, 0x9E);
    EXPECT_EQ(f.mactcol, 0xE9);  // foreground and background colours exchanged, bits 3 and 7 kept

    BUTTONROW(kOkCancel, kRow, kCol, kWidth, 112, 1, "VIEW");
    EXPECT_EQ(inputEngine().screens[10].hot, "  ");
    EXPECT_EQ(inputEngine().screens[10].fields[0].hp, 100);
    EXPECT_EQ(buttonMouseColour(0), 0);
    EXPECT_EQ(buttonMouseColour(0x88), 0x88);  // exchanging gives 0x88 itself
}

TEST_F(DialogsTest, ButtonRowResults) {
    auto click = [](Slow& h, int col) { h.click(kRow, col); };
    struct Case {
        const char* what;
        std::string options;
        int hotcol;
        std::function<void(Slow&)> script;
        int result;
    } cases[] = {
        {"Enter on the first", "", 0, [](Slow& h) { h.key(kEnter); }, 1},
        {"Tab then Enter", "", 0, [](Slow& h) { h.key(kTab).key(kEnter); }, 2},
        {"Tab wraps to the first", "", 0, [](Slow& h) { h.key(kTab).key(kTab).key(kEnter); }, 1},
        {"Space", "", 0, [](Slow& h) { h.key(kTab).key(kSpace); }, 2},
        {"hot letter", "", 4, [](Slow& h) { h.type("c"); }, 2},
        {"no hot letters below colour 2", "", 1, [](Slow& h) { h.type("c").key(kEnter); }, 1},
        {"click", "", 0, [&](Slow& h) { click(h, 43); }, 2},
        {"Esc with E", "E", 0, [](Slow& h) { h.key(kEsc); }, 27},
        {"Esc without E", "", 0, [](Slow& h) { h.key(kEsc).key(kEnter); }, 1},
        {"click outside with O", "O", 0, [&](Slow& h) { click(h, 22); }, 200},
        {"click outside without O", "", 0,
         [&](Slow& h) {
             click(h, 22);
             h.key(kEnter);
         },
         1},
        {"F1", "1", 0, [](Slow& h) { h.key(kF1); }, -1},
        {"F10", "0", 0, [](Slow& h) { h.key(kF10); }, -10},
        {"PgUp", "U", 0, [](Slow& h) { h.key(kPgUp); }, -11},
        {"PgDn", "D", 0, [](Slow& h) { h.key(kPgDn); }, -12},
        {"F2 not enabled", "1", 0, [](Slow& h) { h.key(kF2).key(kEnter); }, 1},
        {"T: Shift+Tab on the first", "T", 0, [](Slow& h) { h.key(kShiftTab, true); }, 14},
        {"T: Tab on the last", "T", 0, [](Slow& h) { h.key(kTab).key(kTab); }, 15},
        {"T: Tab on the first moves on", "T", 0, [](Slow& h) { h.key(kTab).key(kEnter); }, 2},
        {"T: Shift+Tab on the last moves back", "T", 0, [](Slow& h) { h.key(kTab).key(kShiftTab, true).key(kEnter); },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hb = &useHeadless();
        MOUSEON(1);
        Slow script{*hb};
        c.script(script);
        EXPECT_EQ(BUTTONROW(kOkCancel, kRow, kCol, kWidth, 112, c.hotcol, c.options), c.result);
        EXPECT_TRUE(hb->scriptDone());
    }
}

TEST_F(DialogsTest, ButtonRowRestoresTheCursor) {
    setCursorPos(3, 7);
    const int32_t before = GETCURS();
    in().key(kTab).key(kEnter);
    BUTTONROW(kOkCancel, kRow, kCol, kWidth, 112, 0, "");
    EXPECT_EQ(GETCURS(), before);
}

TEST_F(DialogsTest, ButtonRowErrors) {
    std::vector<std::string> eleven(11, "X");
    struct Case {
        std::vector<std::string> labels;
        int row, col, width, error;
    } cases[] = {
        {kOkCancel, 0, 1, 38, 12},  {kOkCancel, 26, 1, 38, 12},
        {kOkCancel, 1, 0, 38, 12},  {kOkCancel, 1, 43, 39, 12},  // one column past the screen
        {kOkCancel, 1, 1, 15, 12},                               // narrower than the two texts (16)
        {{}, 1, 1, 38, 14},         {eleven, 1, 1, 78, 14},
        {kOkCancel, 25, 43, 38, 0},  // the last row, up to column 80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << "," << c.width);
        EXPECT_EQ(toolErrOf([&] { BUTTONROW(c.labels, c.row, c.col, c.width, 112, 0, "VIEW"); }), c.error);
    }
}

TEST_F(DialogsTest, ButtonRowUsesTheDialogContextScreen) {
    // A list's buttons use screen 11 and leave a program's screen 10 alone.
    BUTTONROW({"A"}, 5, 1, 10, 112, 0, "VIEW");
    toolkit().dialogContext = 1;
    BUTTONROW(kOkCancel, kRow, kCol, kWidth, 112, 0, "VIEW");
    toolkit().dialogContext = 0;
    EXPECT_EQ(inputEngine().screens[10].fields.size(), 1u);
    EXPECT_EQ(inputEngine().screens[11].fields.size(), 2u);
}

// --- message boxes -----------------------------------------------------------------------

// Runs a message box whose script runs out: the box stays on the screen to be looked at.
void openMessageBox(const std::string& title, const std::vector<std::string>& lines,
                    const std::vector<std::string>& buttons, int border, int esc = 1) {
    EXPECT_THROW(MSGBOX(title, lines, buttons, 5, 10, 112, 0, esc, border), ScriptExhausted);
}

TEST_F(DialogsTest, MessageBoxSizes) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> buttons;
        int border, rows, width;
    } cases[] = {
        {{"First line", "Second line here"}, {"Yes", "No"}, 111, 8, 20},  // 2 + 5 + 1
        {{}, {"OK"}, 112, 5, 12},                                         // title "@ Message " + 2
        {{"First line", "Second line here"}, {"Yes", "No"}, 11, 6, 20},   // no title line
        {{}, {"OK"}, 1, 3, 12},
        {{"x"}, {"Yes", "No", "Cancel"}, 101, 7, 29},  // 3+2+6 + 4 per button + 3 + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        SetUp();
        openMessageBox("@ Message ", c.lines, c.buttons, c.border);
        const WindowRecord& r = toolkit().windows[22];
        const int shadow = (c.border % 100) / 10 ? 1 : 0;
        EXPECT_EQ(r.rows, c.rows + shadow);
        EXPECT_EQ(r.width, c.width + 2 * shadow);
        // The buttons sit on the last inside row.
        const InputScreen& s = inputEngine().screens[13];
        ASSERT_EQ(s.fields.size(), c.buttons.size());
        EXPECT_EQ(s.fields[0].row, 5 + c.rows - 2);
    }
}

// Under UTF-8 text a box is as wide as its texts' cells, not their bytes.
TEST_F(DialogsTest, BoxesUnderUtf8TextMeasureCells) {
    TextEncodingScope utf8(TextEncoding::Utf8);
    struct Case {
        std::string line, button;
        int width;
    } cases[] = {
        {"\xC5\x81ukasz \xC3\x98rsted", "OK", 17},           // 13 characters (15 bytes) + 4
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE6\xA9\x8B", "OK", 10},  // 6 cells (9 bytes): the button row decides
        {"x",
         "\xC3\x9C"
         "bernehmen",
         18},  // "Übernehmen": 10 cells + 4 + 1 + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        openMessageBox("", {c.line}, {c.button}, 101);
        EXPECT_EQ(toolkit().windows[22].width, c.width);
    }
    SetUp();
    in().key(kEnter);
    std::string value = "abc";
    int code = 0, buttons = 0;
    INPTDIALOG(
        "Stra\xC3\x9F"
        "e: ",
        "A", 5, 10, 10, 112, 15, value, code, buttons, 0);  // "Straße: ", 8 cells
    EXPECT_EQ(toolkit().windows[21].width, 18);
}

TEST_F(DialogsTest, MessageBoxLines) {
    openMessageBox("@ Note ", {"left", "@middle", "-", "@", "last line is long"}, {"OK"}, 111);
    // Frame rows 5-15; working top 7 (the divider under the title); width 21, columns 10-30.
    EXPECT_EQ(rowText(6, 11, 19), "       Note        ");
    EXPECT_EQ(rowText(8, 11, 19), "left               ");
    EXPECT_EQ(rowText(9, 11, 19), "      middle       ");
    EXPECT_EQ(rowText(10, 10, 21), "\xC3" + std::string(19, '\xC4') + "\xB4");  // "-": a divider
    EXPECT_EQ(rowText(11, 11, 19), "@                  ");                      // a lone "@" stays
    EXPECT_EQ(rowText(12, 11, 19), "last line is long  ");
    EXPECT_EQ(rowText(13, 10, 21), "\xC3" + std::string(19, '\xC4') + "\xB4");  // above the buttons
    EXPECT_NE(rowText(14, 11, 19).find("< OK >"), std::string::npos);
    // The box was left by an exception (the script ran out): the contexts are given back.
    EXPECT_EQ(toolkit().callerContext, kProgramCall);
    EXPECT_EQ(toolkit().dialogContext, kNoDialog);
}

TEST_F(DialogsTest, MessageBoxTone) {
    const int before = hb->bells;
    in().key(kEnter);
    EXPECT_EQ(MSGBOX("", {"Hello"}, {"OK"}, 100, 100, 112, 0, 1, 111), 1);
    EXPECT_EQ(hb->bells, before + 1);

    INITWIND(1, 0, 8, 0, 15);  // sound off
    in().key(kEnter);
    MSGBOX("", {"Hello"}, {"OK"}, 100, 100, 112, 0, 1, 111);
    EXPECT_EQ(hb->bells, before + 1);
}

TEST_F(DialogsTest, MessageBoxEsc) {
    struct Case {
        int esc;
        std::function<void(Slow&)> script;
        int result;
    } cases[] = {
        {0, [](Slow& h) { h.key(kEsc).key(kTab).key(kEnter); }, 2},  // Esc does nothing
        {1, [](Slow& h) { h.key(kEsc); }, 27},
        {3, [](Slow& h) { h.key(kEsc); }, 27},
        {1, [](Slow& h) { h.type("n"); }, 2},  // hot letters with HOTCOL% 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.esc);
        Slow script{*hb};
        c.script(script);
        EXPECT_EQ(MSGBOX("@ Sure? ", {"Really?"}, {"Yes", "No"}, 100, 100, 112, 4, c.esc, 111), c.result);
        EXPECT_TRUE(hb->scriptDone());
    }
}

TEST_F(DialogsTest, MessageBoxRestoresScreenWindowAndCursor) {
    fillScreen();
    MAKEWIND(3, "", 2, 2, 20, 5, 23, 1);
    setCursorPos(20, 30);
    const int32_t cursor = GETCURS();
    const std::vector<Cell> before = screenImage().cells;
    in().click(15, 40);  // the OK button of a centred box: frame rows 10-16, OK at 38-43
    EXPECT_EQ(MSGBOX("@ Done ", {"All saved."}, {"OK"}, 100, 100, 112, 0, 1, 111), 1);
    EXPECT_EQ(screenImage().cells, before);
    EXPECT_EQ(toolkit().active, 3);
    EXPECT_EQ(toolkit().top, 2);
    EXPECT_EQ(toolkit().width, 20);
    EXPECT_EQ(WINDFREE(22), 1);
    EXPECT_EQ(toolkit().callerContext, 0);
    EXPECT_EQ(toolkit().dialogContext, 0);
    EXPECT_EQ(GETCURS(), cursor);
}

TEST_F(DialogsTest, MessageBoxBorderZero) {
    int border = 0;
    EXPECT_EQ(toolErrOf([&] { MSGBOX("", {"x"}, {"OK"}, 100, 100, 112, 0, 1, border); }), 5);
    EXPECT_EQ(border, 2000);
    // No buttons: the window is made, then the button row refuses.
    SetUp();
    EXPECT_EQ(toolErrOf([&] { MSGBOX("", {"x"}, {}, 100, 100, 112, 0, 1, 111); }), 14);
}

// --- input dialog ------------------------------------------------------------------------

TEST_F(DialogsTest, InputDialogTypes) {
    struct Case {
        const char* type;
        int code;
    } cases[] = {{"A", 7},   {"u", 17},  {"L", 27},  {"D", 8},   {"0", 0},   {"6", 6},   {"R", 30},
                 {"2P", 12}, {"p0", 10}, {"RP", 40}, {"PR", 40}, {"7", -1},  {"P7", -1}, {"P", -1},
                 {"PP", -1}, {"AP", -1}, {"AB", -1}, {"", -1},   {"2PX", -1}};
    for (const Case& c : cases) EXPECT_EQ(dialogFieldType(c.type), c.code) << c.type;

    std::string value;
    int code = 0;
    EXPECT_EQ(toolErrOf([&] { INPTDIALOG("Name ", "X", 5, 10, 10, 112, 15, value, code, 0, 1); }), 24);
}

TEST_F(DialogsTest, InputDialogShapes) {
    struct Case {
        const char* title;
        int border, buttons, width;
        int wide, rows;          // the window (frame; no shadows here)
        int fieldRow, fieldCol;  // absolute, for a window at row 5, column 10
    } cases[] = {
        {"Name: ", 0, 0, 10, 16, 1, 5, 16},
        {"Name: ", 0, 2, 10, 18, 2, 5, 16},  // 16 widened to the two buttons' 18
        {"Name: ", 0, 1, 1, 9, 2, 5, 16},    // 7 widened by 1 + 1 (odd shortfall)
        {"Name: ", 1, 0, 10, 19, 3, 6, 17},
        {"Name: ", 1, 1, 10, 21, 7, 7, 18},
        {"@Name: ", 2, 2, 10, 21, 7, 7, 18},  // "@" does not count
        {"@ Title ", 101, 0, 5, 9, 5, 8, 12},
        {"@ Title ", 101, 1, 5, 11, 9, 9, 13},            // L + 2 + 1 = 10 (L odd) < 5 + 6
        {"@ Title ", 101, 2, 5, 19, 9, 9, 17},            // 11 widened by 7 + 1
        {"@ Long title here ", 102, 1, 2, 20, 9, 9, 19},  // 17 + 2 + 1 (L odd)
        {"@Hi", 101, 0, 10, 12, 5, 8, 11},                // the field still fits inside the frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.title << " " << c.border << " " << c.buttons);
        SetUp();
        in().key(kEnter);
        std::string value = "abc";
        int code = 0, buttons = c.buttons;
        INPTDIALOG(c.title, "A", 5, 10, c.width, 112, 15, value, code, buttons, c.border);
        EXPECT_EQ(code, 13);
        const WindowRecord& r = toolkit().windows[21];
        EXPECT_EQ(r.top, 5);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.width, c.wide);
        EXPECT_EQ(r.rows, c.rows);
        const InputScreen& s = inputEngine().screens[12];
        ASSERT_EQ(s.fields.size(), static_cast<size_t>(c.buttons + 1));
        const InputField& f = s.fields.back();
        EXPECT_EQ(f.row, c.fieldRow);
        EXPECT_EQ(f.col, c.fieldCol);
        EXPECT_EQ(f.width, c.width);
        EXPECT_TRUE(f.word & kFieldAutoExit);
        EXPECT_EQ(rowText(c.fieldRow, c.fieldCol, std::min(3, c.width)),
                  std::string("abc").substr(0, static_cast<size_t>(c.width)));
        if (c.buttons) {
            // The buttons are on the window's last inside row.
            EXPECT_EQ(s.fields[0].row, c.border == 0 ? 6 : 5 + c.rows - 2);
            if (c.border != 0) {
                EXPECT_EQ(cellAt(c.fieldRow - 1, c.fieldCol - 1).ch, 218);  // the box round the field
                EXPECT_EQ(cellAt(c.fieldRow + 1, c.fieldCol + c.width).ch, 217);
            }
        }
    }
}

TEST_F(DialogsTest, InputDialogPromptPlacement) {
    std::string value;
    int code = 0;
    in().key(kEnter);
    INPTDIALOG("Name: ", "A", 5, 10, 10, 112, 15, value, code, 1, 1);  // 7 rows: prompt on row 2
    EXPECT_EQ(rowText(7, 11, 6), "Name: ");
    INPTCLOSE(1);
    in().key(kEnter);
    INPTDIALOG("Name: ", "A", 5, 10, 10, 112, 15, value, code, 0, 0);  // no frame: prompt, then the field
    EXPECT_EQ(rowText(5, 10, 6), "Name: ");
}

TEST_F(DialogsTest, InputDialogRuns) {
    struct Case {
        const char* what;
        int buttons;
        std::string options;
        std::function<void(Slow&)> script;
        int code;
        std::string value;
    } cases[] = {
        {"Enter in the field", 2, "", [](Slow& h) { h.type("abc").key(kEnter); }, 13, "abc"},
        {"Enter on CANCEL", 2, "", [](Slow& h) { h.type("abc").key(kShiftTab, true).key(kEnter); }, 27, "abc"},
        {"Enter on OK", 2, "", [](Slow& h) { h.type("x").key(kTab).key(kEnter); }, 13, "x"},
        {"Space on OK", 2, "", [](Slow& h) { h.type("x").key(kTab).key(kSpace); }, 13, "x"},
        {"Space on CANCEL", 2, "", [](Slow& h) { h.key(kShiftTab, true).key(kSpace); }, 27, "old"},
        {"click on OK", 2, "", [](Slow& h) { h.type("y").click(10, 16); }, 13, "y"},
        {"click on CANCEL", 2, "", [](Slow& h) { h.click(10, 28); }, 27, "old"},
        {"Esc with two buttons", 2, "", [](Slow& h) { h.type("z").key(kEsc); }, 27, "z"},
        {"Esc with one button restores", 1, "", [](Slow& h) { h.type("z").key(kEsc).key(kEnter); }, 13, "old"},
        {"Tab cycles through the buttons", 2, "", [](Slow& h) { h.key(kTab).key(kTab).key(kTab).key(kEnter); }, 13,
         "old"},
        {"no buttons: Enter", 0, "", [](Slow& h) { h.type("q").key(kEnter); }, 13, "q"},
        {"no buttons: Esc", 0, "", [](Slow& h) { h.key(kEsc); }, 27, "old"},
        {"no buttons: Tab ignored", 0, "", [](Slow& h) { h.key(kTab).key(kShiftTab, true).key(kEnter); }, 13, "old"},
        {"no buttons, T: Tab", 0, "T", [](Slow& h) { h.type("t").key(kTab); }, 15, "t"},
        {"no buttons, T: Shift+Tab", 0, "T", [](Slow& h) { h.key(kShiftTab, true); }, 14, "old"},
        {"buttons, T: Tab in the field", 2, "T", [](Slow& h) { h.key(kTab); }, 15, "old"},
        {"F3 enabled", 0, "3", [](Slow& h) { h.key(kF3); }, 3, "old"},
        {"click outside with O", 2, "O", [](Slow& h) { h.click(20, 70); }, 200, "old"},
        {"the first key clears only in the first run", 2, "",
         [](Slow& h) {
             h.keys({kTab, kTab, kTab}).type("x").key(kEnter);
         },
         13, "xold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        INPTCLOSE(1);
        hb = &useHeadless();
        MOUSEON(1);
        Slow script{*hb};
        c.script(script);
        std::string value = "old";
        int code = -5, buttons = c.buttons;
        INPTDIALOGSET(c.options, "");
        // Frame rows 5-11 from column 10, 30 wide: the buttons on row 10, OK at columns
        // 15-20 and CANCEL at 25-34.
        INPTDIALOG("Value: ", "A", 5, 10, 18, 112, 15, value, code, buttons, 1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(hb->scriptDone());
    }
}

TEST_F(DialogsTest, InputDialogReusesItsOpenWindow) {
    fillScreen();
    const std::vector<Cell> before = screenImage().cells;
    MAKEWIND(2, "", 1, 1, 30, 5, 23, 1);
    setCursorPos(22, 5);
    const int32_t cursor = GETCURS();

    std::string value;
    int code = 0;
    in().type("axb").key(kEnter);
    INPTDIALOGSET("", "abc");
    INPTDIALOG("@ First ", "A", 5, 10, 10, 112, 15, value, code, 2, 101);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(value, "ab");             // x is not in the restrict string
    EXPECT_EQ(dialogs().restrict, "");  // the settings were for this dialog only
    EXPECT_EQ(dialogs().options, "");
    EXPECT_EQ(toolkit().active, 2);
    EXPECT_EQ(toolkit().callerContext, 0);
    EXPECT_EQ(toolkit().dialogContext, 0);
    EXPECT_EQ(inputEngine().clears, 1);
    EXPECT_EQ(GETCURS(), cursor);
    const WindowRecord first = toolkit().windows[21];
    const std::string title = rowText(6, 11, 17);
    EXPECT_NE(title.find("First"), std::string::npos);

    // Asked again with other settings: the open window and its field are used as they are.
    value = "old";
    in().type("cz").key(kEnter);
    INPTDIALOG("Second: ", "U", 1, 1, 30, 23, 31, value, code, 0, 0);
    EXPECT_EQ(code, 13);
    EXPECT_EQ(value, "c");
    EXPECT_EQ(toolkit().windows[21].top, first.top);
    EXPECT_EQ(toolkit().windows[21].width, first.width);
    EXPECT_EQ(toolkit().windows[21].rows, first.rows);
    EXPECT_EQ(rowText(6, 11, 17), title);
    EXPECT_EQ(inputEngine().screens[12].fields.size(), 3u);

    INPTCLOSE(1);
    REMOVEWIND(2, 1);
    EXPECT_EQ(WINDFREE(21), 1);
    EXPECT_EQ(screenImage().cells, before);
}

}  // namespace
}  // namespace pavix
