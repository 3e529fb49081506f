// The designer's menu bar: its description lines and help texts as the toolkit's menu bar
// builds, draws and runs them.
#include "shared/menudata.h"

#include <cctype>

#include <pavix/toolkit/internal/pulldown_state.h>
#include <pavix/toolkit/internal/scroll_state.h>
#include <pavix/toolkit/internal/tallow_state.h>
#include <pavix/toolkit/toolkit.h>

#include "toolkit/fixture.h"

namespace pavix {
namespace {

constexpr int kBar = 23, kHot = 31, kGrey = 24;

int altKey(char c) {
    return altKeyFor(c);
}

class PulldownTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        INFOSET(25, 1, 80, 31);
        MOUSEON(1);
        MAKEMENU(menuDescriptionLines(), 1, 3, 76);
    }

    struct Result {
        int menu = 1, item = 0, last = 0;
    };
    // One run of the designer's bar (menu number 1 in, as the designer passes it).
    Result run(const std::string& exits, int menuIn = 1) {
        Result r;
        r.menu = menuIn;
        PULLMENU(menuHelpTexts(), r.menu, r.item, exits, r.last, kBar, kHot, 11);
        return r;
    }
    // Runs until the script is used up and stops there, leaving the screen as it was then.
    void runUntilScriptEnds(const std::string& exits) {
        hb->setIdleLimitMs(100);
        EXPECT_THROW(run(exits), ScriptExhausted);
        EXPECT_EQ(toolkit().callerContext, kProgramCall);  // given back on the way out
    }
    std::string infoLine() { return rowText(25); }
    static std::string padded(const std::string& s) {
        std::string r = s;
        r.resize(80, ' ');
        return r;
    }
    // The designer's start-up greying: everything but Open, Create new and Exit.
    void greyAsAtStart() {
        MENUSTATE(2, -1, kGrey);
        MENUSTATE(3, -1, kGrey);
        MENUSTATE(4, -1, kGrey);
        MENUSTATE(1, 2, kGrey);
        MENUSTATE(1, 3, kGrey);
    }
};

TEST_F(PulldownTest, DesignerBarGeometry) {
    const PullDown& p = pulldown();
    ASSERT_EQ(p.count, 4);
    EXPECT_EQ(p.row, 1);
    EXPECT_EQ(p.col, 3);
    EXPECT_EQ(p.width, 76);
    EXPECT_EQ(p.hotLetters, "FWOI");
    EXPECT_EQ(p.slotCol, (std::vector<int>{4, 13, 29, 41}));
    EXPECT_EQ(p.dropWidth, (std::vector<int>{40, 15, 24, 29}));
    EXPECT_EQ(p.itemCount, (std::vector<int>{6, 2, 7, 3}));
    EXPECT_EQ(p.barText, padded("  File     Window/Form     Objects     Information").substr(0, 76));
    EXPECT_EQ(toolkit().menuRow, 1);
    EXPECT_EQ(toolkit().menuCol, 3);
    EXPECT_EQ(toolkit().menuWidth, 76);
    EXPECT_EQ(menuTitle(2), "Window/Form   ");
    EXPECT_EQ(menuTitleHelp(3), " Add a label, input field, button, or mouse select object.");
    EXPECT_EQ(menuItem(1, 2), "Save form ( .FRM ) file.");
    EXPECT_EQ(menuItem(1, 5), "-");
    EXPECT_EQ(menuItem(1, 6), "Ex@it");
    EXPECT_EQ(menuItem(1, 7), "");
    // The list's menu mode finds the titles through this link.
    EXPECT_EQ(listMenuBar().titleCol, (std::vector<int>{4, 13, 29, 41}));
    EXPECT_EQ(listMenuBar().titleLen, (std::vector<int>{7, 14, 10, 11}));
    // Building draws nothing.
    EXPECT_EQ(rowText(1), std::string(80, ' '));
}

TEST_F(PulldownTest, TitleHitTest) {
    struct Case {
        int row, col, menu;
    } cases[] = {
        {1, 3, 0},  {1, 4, 1},  {1, 12, 1}, {1, 13, 2}, {1, 28, 2}, {1, 29, 3},
        {1, 40, 3}, {1, 41, 4}, {1, 53, 4}, {1, 54, 0}, {2, 5, 0},  {25, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(menuTitleAt(c.row, c.col), c.menu) << c.row << "," << c.col;
}

TEST_F(PulldownTest, BarWidthAndDropWidthRules) {
    struct Case {
        std::vector<std::string> lines;
        int col, minWidth, width;
        std::vector<int> drop;
    } cases[] = {
        // Raised to the minimum, but never past column 80.
        {{"Ab", " h", "x", "***", "ENDPULL"}, 3, 76, 76, {6}},
        {{"Ab", " h", "x", "***", "ENDPULL"}, 10, 76, 71, {6}},
        {{"Ab", " h", "x", "***", "ENDPULL"}, 3, 0, 6, {6}},
        // A longer bar text is cut at column 80.
        {{std::string(90, 'T'), " h", "x", "***", "ENDPULL"}, 1, 10, 80, {94}},
        // An "@" after the first character takes no column; an item that is not longer
        // than the widest so far changes nothing.
        {{"  Menu ", " h", "Ex@item", "Item", "***", "ENDPULL"}, 3, 0, 9, {10}},
        {{"M", " h", "@abc", "***", "ENDPULL"}, 3, 0, 5, {8}},
        {{"M", " h", "Longest", "Ex@itxy", "***", "ENDPULL"}, 3, 0, 5, {11}},
        // Without "ENDPULL" or a final "***" the lines end the last menu.
        {{"A", " h", "one", "***", "B", " h", "three"}, 3, 0, 8, {7, 9}},
    };
    for (const Case& c : cases) {
        MAKEMENU(c.lines, 1, c.col, c.minWidth);
        EXPECT_EQ(pulldown().width, c.width) << c.lines[0];
        EXPECT_EQ(static_cast<int>(pulldown().barText.size()), c.width);
        EXPECT_EQ(pulldown().dropWidth, c.drop) << c.lines[0];
    }
}

TEST_F(PulldownTest, BuildErrors) {
    std::vector<std::string> eleven;
    for (int m = 0; m < 11; ++m) eleven.insert(eleven.end(), {"M", " h", "x", "***"});
    std::vector<std::string> ten(eleven.begin(), eleven.end() - 4);
    struct Case {
        std::vector<std::string> lines;
        int row, col, error;
    } cases[] = {
        {menuDescriptionLines(), 0, 3, 12},
        {menuDescriptionLines(), 26, 3, 12},
        {menuDescriptionLines(), 1, 0, 12},
        {menuDescriptionLines(), 1, 81, 12},
        {eleven, 1, 1, 14},
        {ten, 1, 1, 0},
        {{"A", " h", "***", "ENDPULL"}, 1, 1, 14},
        {{"ENDPULL"}, 1, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolErrOf([&] { MAKEMENU(c.lines, c.row, c.col, 0); }), c.error) << c.row << "," << c.col;
}

TEST_F(PulldownTest, ItemStates) {
    struct Case {
        int menu, item, attr;
        int checkMenu, checkItem, expected;
    } cases[] = {
        {1, 2, 24, 1, 2, 24},  {1, 2, 0, 1, 2, 0},     // available again
        {1, 3, 200, 1, 3, 72},                         // modulo 128
        {1, 3, -1, 1, 3, 127}, {3, -1, 24, 3, 7, 24},  // every item
        {2, 3, 24, 2, 2, 0},                           // beyond the items: nothing
        {2, 0, 24, 2, 1, 0},   {5, 1, 24, 4, 1, 0},    // no such menu
        {0, -1, 24, 1, 1, 0},
    };
    for (const Case& c : cases) {
        MENUSTATE(c.menu, c.item, c.attr);
        EXPECT_EQ(menuItemState(c.checkMenu, c.checkItem), c.expected) << c.menu << "," << c.item;
    }
    EXPECT_EQ(menuItemState(3, 1), 24);
    EXPECT_EQ(menuItemState(2, 1), 0);
    // With bright backgrounds the state keeps bit 7.
    display().brightBackground = 1;
    MENUSTATE(4, 1, 200);
    EXPECT_EQ(menuItemState(4, 1), 200);
    display().brightBackground = 0;
}

TEST_F(PulldownTest, RunDrawsTheBarAndCloseRestoresIt) {
    APRINT(1, std::string(80, '\xB2'), 1, 1, 15);
    hb->key(kEsc);
    Result r = run("E");
    EXPECT_EQ(r.last, 27);
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.item, 0);
    EXPECT_EQ(rowText(1, 3, 76), pulldown().barText);
    EXPECT_EQ(cellAt(1, 3).attr, kBar);
    EXPECT_EQ(cellAt(1, 5).attr, kHot);  // F
    EXPECT_EQ(cellAt(1, 6).attr, kBar);
    EXPECT_EQ(cellAt(1, 14).attr, kHot);  // W
    EXPECT_EQ(cellAt(1, 1).ch, 0xB2);
    EXPECT_EQ(toolkit().callerContext, 0);
    CLOSEMENU(0);
    EXPECT_EQ(rowText(1, 3, 76), pulldown().barText);
    CLOSEMENU(1);
    EXPECT_EQ(rowText(1), std::string(80, '\xB2'));
    EXPECT_EQ(WINDFREE(24), 1);
}

TEST_F(PulldownTest, RebuildingWhileTheBarIsShown) {
    // Building a new bar while the old one (and a drop-down left open by a choice) is on the
    // screen first gives back what lay under them, so that closing the new bar restores the
    // screen and its drop-downs can open.
    struct Case {
        std::vector<std::string> lines;
        int minWidth;
    } cases[] = {
        {{"Ab", " h", "x", "***", "ENDPULL"}, 0},   // narrower than the old bar
        {{"Ab", " h", "x", "***", "ENDPULL"}, 78},  // wider
    };
    for (const Case& c : cases) {
        MAKEMENU(menuDescriptionLines(), 1, 3, 76);
        for (int r = 1; r <= 10; ++r) APRINT(1, std::string(80, static_cast<char>('a' + r)), r, 1, 7);
        // The rows the bars and drop-downs cover (row 25, the information line, changes).
        auto top = [] {
            std::string s;
            for (int r = 1; r <= 10; ++r) s += rowText(r);
            return s;
        };
        const std::string before = top();
        hb->key(altKey('F')).key('c');
        ASSERT_EQ(run("").item, 4);
        MAKEMENU(c.lines, 1, 1, c.minWidth);
        EXPECT_EQ(top(), before);
        hb->key(altKey('A')).key('x');
        Result r = run("");
        EXPECT_EQ(r.menu, 1);
        EXPECT_EQ(r.item, 1);
        CLOSEMENU(1);
        EXPECT_EQ(top(), before) << c.minWidth;
    }
}

TEST_F(PulldownTest, HighlightedTitleColours) {
    struct Case {
        int bar, hot, plain, plainHot, high, highHot;
    } cases[] = {
        {23, 31, 23, 31, 113, 127},
        {112, 127, 112, 127, 7, 15},
        {0x9F, 0x1E, 0x17, 0x1E, 0x71, 0x7E},  // blink and bright-foreground bits dropped
    };
    for (const Case& c : cases) {
        hb->key(kRight);
        hb->setIdleLimitMs(100);
        int menu = 1, item = 0, last = 0;
        EXPECT_THROW(PULLMENU(menuHelpTexts(), menu, item, "", last, c.bar, c.hot, 11), ScriptExhausted);
        EXPECT_EQ(toolkit().callerContext, kProgramCall);
        EXPECT_EQ(cellAt(1, 4).attr, c.plain);
        EXPECT_EQ(cellAt(1, 5).attr, c.plainHot);
        EXPECT_EQ(cellAt(1, 13).attr, c.high);  // Window/Form's slot
        EXPECT_EQ(cellAt(1, 14).attr, c.highHot);
        EXPECT_EQ(cellAt(1, 27).attr, c.high);
        EXPECT_EQ(cellAt(1, 28).attr, c.high);
        EXPECT_EQ(cellAt(1, 29).attr, c.plain);
    }
}

// Keys at the bar level; the information line shows the help line of the current title.
TEST_F(PulldownTest, BarLevelKeys) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string exits;
        int last, currentMenu, bells;
    } cases[] = {
        {"Right from the last title wraps to File", {kRight, kRight, kRight, kRight, kEsc}, "E", 27, 1, 0},
        {"Left from File goes to Information", {kLeft, kEsc}, "E", 27, 4, 0},
        {"Right twice", {kRight, kRight, kEsc}, "E", 27, 3, 0},
        {"Esc without E goes back to File", {kRight, kRight, kEsc, kF1}, "1", 1, 1, 0},
        {"Esc without E on File changes nothing", {kEsc, kEsc, kF10}, "0", 10, 1, 0},
        {"an allowed function key ends the run", {kRight, kF3}, "3e", 3, 2, 0},
        {"other function keys beep", {kF2, kF1}, "1", 1, 1, 1},
        {"unknown letters and keys beep", {'z', kHome, kIns, '7', kEsc}, "E", 27, 1, 4},
        {"Up does nothing but beep", {kUp, kEsc}, "E", 27, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k : c.keys) hb->key(k);
        int bells = hb->bells;
        Result r = run(c.exits);
        EXPECT_EQ(r.last, c.last);
        EXPECT_EQ(r.menu, 0);
        EXPECT_EQ(r.item, 0);
        EXPECT_EQ(infoLine(), padded(menuTitleHelp(c.currentMenu)));
        EXPECT_EQ(hb->bells - bells, c.bells);
        EXPECT_TRUE(menuEndedAtBar());
        EXPECT_TRUE(hb->scriptDone());
        CLOSEMENU(1);
    }
}

TEST_F(PulldownTest, MouseAtTheBarLevel) {
    // A press outside the bar ends the run only with "O"; a press on the bar beside the
    // titles does nothing. (The first wait lets the run reach the bar level; the button is
    // held for a tick, as a hand does.)
    struct Case {
        int row, col;
        std::string exits;
        int last;
    } cases[] = {
        {10, 10, "EO", 200},
        {10, 10, "E", 27},
        {1, 70, "EO", 27},
    };
    for (const Case& c : cases) {
        hb->wait(2).press(c.row, c.col).wait(1).release(c.row, c.col).key(kEsc);
        Result r = run(c.exits);
        EXPECT_EQ(r.last, c.last) << c.row << "," << c.col << " " << c.exits;
        EXPECT_EQ(r.menu, 0);
        EXPECT_TRUE(menuEndedAtBar());
        while (!hb->scriptDone()) GETKEY();
    }
}

TEST_F(PulldownTest, EntryWithTheButtonDown) {
    // The button is already down when the run begins: outside the titles the run ends at
    // once, with 200 only when "O" is given.
    struct Case {
        int row, col;
        std::string exits;
        int last;
    } cases[] = {
        {10, 10, "O", 200},
        {10, 10, "", 0},
        {1, 70, "EO", 200},
    };
    for (const Case& c : cases) {
        hb->press(c.row, c.col);
        ASSERT_EQ(MOUSELEFT(), 1);
        Result r = run(c.exits);
        EXPECT_EQ(r.last, c.last) << c.row << "," << c.col;
        EXPECT_EQ(r.menu, 0);
        EXPECT_EQ(WINDFREE(24), 1) << "nothing is drawn";
        hb->release(c.row, c.col);
        MOUSELEFT();
    }
}

TEST_F(PulldownTest, PollingUse) {
    // Without Alt held the polling use reads one key and returns an allowed function key.
    struct Case {
        int key;
        std::string exits;
        int last;
    } cases[] = {
        {kF5, "5", 5},
        {kF5, "4", 0},
        {'a', "E", 0},
        {kEsc, "E", 0},
    };
    for (const Case& c : cases) {
        hb->key(c.key);
        Result r = run(c.exits, 0);
        EXPECT_EQ(r.last, c.last) << c.key;
        EXPECT_TRUE(hb->scriptDone());
    }
    // Alt held, but no bar on the screen: not opened.
    hb->key(altKey('F'));
    Result r = run("", 0);
    EXPECT_EQ(r.last, 0);
    EXPECT_EQ(WINDFREE(24), 1);
}

TEST_F(PulldownTest, AltTappedAloneHighlightsFile) {
    // F10 stands for tapping Alt: the bar level follows with File current, and a key typed
    // right after it is not lost in the Alt loop.
    hb->key(kF10).key(kRight).key(kEsc);
    Result r = run("E");
    EXPECT_EQ(r.last, 27);
    EXPECT_EQ(infoLine(), padded(menuTitleHelp(2)));
    EXPECT_TRUE(hb->scriptDone());
}

TEST_F(PulldownTest, AltDigitIsIgnoredThenFileIsCurrent) {
    // Alt+digit is no menu letter: ignored while Alt is held.
    hb->key(altKey('5'));
    runUntilScriptEnds("E");
    // After the Alt combination the bar level highlights File.
    EXPECT_EQ(cellAt(1, 4).attr, 113);
    EXPECT_EQ(cellAt(1, 13).attr, kBar);
    EXPECT_EQ(infoLine(), padded(menuTitleHelp(1)));
}

TEST_F(PulldownTest, UnbuiltBarReturnsNoChoice) {
    resetPulldown();
    Result r = run("EO");
    EXPECT_EQ(r.menu, 0);
    EXPECT_EQ(r.last, 0);
    CLOSEMENU(1);
}

// --- drop-downs ------------------------------------------------------------------------

TEST_F(PulldownTest, FileDropDownGeometry) {
    hb->key(altKey('F'));
    runUntilScriptEnds("");
    const WindowRecord& r = toolkit().windows[23];
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.width, 42);  // 40 and the shadow
    EXPECT_EQ(r.rows, 9);    // 8 and the shadow
    EXPECT_EQ(cellAt(2, 3).ch, 218);
    EXPECT_EQ(cellAt(2, 42).ch, 191);
    EXPECT_EQ(cellAt(9, 3).ch, 192);
    EXPECT_EQ(rowText(3, 5, 36), "Open an existing form ( .FRM ) file.");
    EXPECT_EQ(rowText(4, 5, 25), "Save form ( .FRM ) file. ");  // no stray quote after it
    EXPECT_EQ(rowText(5, 5, 16), "Save as.........");
    EXPECT_EQ(cellAt(5, 6).attr, kHot);  // the "a" of Sa@ve
    // The separator is the fifth item, drawn as a divider joined to the frame; Exit the sixth.
    EXPECT_EQ(cellAt(7, 3).ch, 195);
    EXPECT_EQ(cellAt(7, 10).ch, 196);
    EXPECT_EQ(cellAt(7, 42).ch, 180);
    EXPECT_EQ(rowText(8, 5, 4), "Exit");
    EXPECT_EQ(cellAt(8, 6).attr, kHot);
    // The title stays highlighted while its drop-down is open; the first item is current.
    EXPECT_EQ(cellAt(1, 4).attr, 113);
    EXPECT_EQ(cellAt(3, 5).attr, 127);  // its hot letter
    EXPECT_EQ(cellAt(3, 6).attr, 113);
    EXPECT_EQ(infoLine(), padded(menuHelpTexts()[0]));
}

TEST_F(PulldownTest, HotLettersOfTheDesignerItems) {
    // The letter drawn in a hot colour on each item row ("-" for the separator).
    struct Case {
        char letter;
        int left, width;
        std::string hot;
    } cases[] = {
        {'F', 3, 40, "OSAC-X"},
        {'W', 12, 15, "BS"},
        {'O', 28, 24, "LTNDBMS"},
        {'I', 40, 29, "DVP"},
    };
    for (const Case& c : cases) {
        hb->key(altKey(c.letter));
        runUntilScriptEnds("");
        std::string hot;
        for (size_t i = 0; i < c.hot.size(); ++i) {
            const int row = 3 + static_cast<int>(i);
            char found = '-';
            for (int col = c.left + 1; col < c.left + c.width - 1; ++col) {
                const int a = cellAt(row, col).attr;
                if (a == kHot || a == 127) {
                    found = static_cast<char>(std::toupper(cellAt(row, col).ch));
                    break;
                }
            }
            hot.push_back(found);
        }
        EXPECT_EQ(hot, c.hot) << c.letter;
        CLOSEMENU(1);
    }
}

TEST_F(PulldownTest, DropDownPositionsOfTheOtherMenus) {
    struct Case {
        char letter;
        int left, width, rows;
    } cases[] = {
        {'W', 12, 15, 4},
        {'O', 28, 24, 9},
        {'I', 40, 29, 5},
    };
    for (const Case& c : cases) {
        hb->key(altKey(c.letter));
        runUntilScriptEnds("");
        const WindowRecord& r = toolkit().windows[23];
        EXPECT_EQ(r.top, 2) << c.letter;
        EXPECT_EQ(r.left, c.left) << c.letter;
        EXPECT_EQ(r.width, c.width + 2) << c.letter;
        EXPECT_EQ(r.rows, c.rows + 1) << c.letter;
        CLOSEMENU(1);
        EXPECT_EQ(WINDFREE(23), 1);
    }
}

// Keys inside the drop-downs; the designer's start-up greying applies, except for the
// menu a case enables.
TEST_F(PulldownTest, DropDownKeys) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::string exits;
        int enable, menu, item, last, bells;
    } cases[] = {
        {"a hot letter chooses", {altKey('F'), 'c'}, "", 0, 1, 4, 13, 0},
        {"the hot letter after @", {altKey('F'), 'x'}, "", 0, 1, 6, 13, 0},
        {"Enter chooses the current item", {altKey('F'), kDown, kDown, kDown, kEnter}, "", 0, 1, 4, 13, 0},
        {"the separator is skipped", {altKey('F'), kUp, kUp, kEnter}, "", 0, 1, 4, 13, 0},
        {"greyed hot letters are refused", {altKey('F'), 's', 'a', 'o'}, "", 0, 1, 1, 13, 2},
        {"Enter on a greyed item is refused", {altKey('F'), kDown, kEnter, kDown, kDown, kEnter}, "", 0, 1, 4, 13, 1},
        {"a greyed menu opens but nothing in it can be chosen", {altKey('W'), 'b', kEnter, kEsc}, "", 0, 0, 0, 27, 2},
        {"Esc in a drop-down ends the run without E", {altKey('F'), kEsc}, "", 0, 0, 0, 27, 0},
        {"Esc in a drop-down ends the run with E", {altKey('F'), kEsc}, "EO", 0, 0, 0, 27, 0},
        {"Right moves to the next drop-down and wraps",
         {altKey('F'), kRight, kRight, kRight, kRight, 'x'},
         "",
         0,
         1,
         6,
         13,
         0},
        {"Left from File goes to Information", {altKey('F'), kLeft, kEnter}, "", 4, 4, 1, 13, 0},
        {"Right from Window/Form opens Objects on its first item", {altKey('W'), kRight, kEnter}, "", 3, 3, 1, 13, 0},
        {"a function key given as exit letter", {altKey('F'), kF2}, "2", 0, 0, 0, 2, 0},
        {"a function key not given", {altKey('F'), kF3, kEsc}, "2", 0, 0, 0, 27, 1},
        {"Down at the bar opens, a letter chooses", {kF10, kDown, 'o'}, "", 0, 1, 1, 13, 0},
        {"Enter at the bar opens", {kF10, kEnter, kDown, kDown, kDown, kEnter}, "", 0, 1, 4, 13, 0},
        {"a hot letter at the bar opens", {kF10, 'f', 'x'}, "", 0, 1, 6, 13, 0},
        {"Alt+letter at the bar opens that menu", {kF10, kLeft, altKey('O'), 'm'}, "", 3, 3, 6, 13, 0},
        {"Alt+letter opens Objects directly", {altKey('O'), 'm'}, "", 3, 3, 6, 13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetPulldown();
        MAKEMENU(menuDescriptionLines(), 1, 3, 76);
        greyAsAtStart();
        if (c.enable) MENUSTATE(c.enable, -1, 0);
        for (int k : c.keys) hb->key(k);
        int bells = hb->bells;
        Result r;
        hb->setIdleLimitMs(1000);
        EXPECT_NO_THROW(r = run(c.exits));
        EXPECT_EQ(r.menu, c.menu);
        EXPECT_EQ(r.item, c.item);
        EXPECT_EQ(r.last, c.last);
        EXPECT_EQ(hb->bells - bells, c.bells);
        EXPECT_FALSE(menuEndedAtBar());
        EXPECT_TRUE(hb->scriptDone());
        EXPECT_EQ(toolkit().callerContext, 0);
        // After a choice the drop-down stays until CLOSEMENU; otherwise it is gone.
        EXPECT_EQ(WINDFREE(23), r.last == 13 ? 0 : 1);
        CLOSEMENU(1);
        EXPECT_EQ(WINDFREE(23), 1);
        EXPECT_EQ(WINDFREE(24), 1);
        while (!hb->scriptDone()) GETKEY();
    }
}

TEST_F(PulldownTest, GreyedItemsAreDrawnInTheirColour) {
    greyAsAtStart();
    hb->key(altKey('F')).key(kDown);
    runUntilScriptEnds("");
    EXPECT_EQ(cellAt(3, 5).attr, kHot);  // Open, no longer current
    EXPECT_EQ(cellAt(3, 6).attr, kBar);
    EXPECT_EQ(cellAt(4, 6).attr, 113);    // Save: current, highlighted
    EXPECT_EQ(cellAt(5, 5).attr, kGrey);  // Save as: text and hot letter greyed
    EXPECT_EQ(cellAt(5, 6).attr, kGrey);
    EXPECT_EQ(cellAt(6, 5).attr, kHot);  // Create: available, hot letter C
    EXPECT_EQ(infoLine(), padded(menuHelpTexts()[1]));
}

TEST_F(PulldownTest, ItemHelpIsNumberedAcrossMenus) {
    struct Case {
        char letter;
        int downs;
        int help;
    } cases[] = {
        {'F', 0, 1}, {'F', 4, 6}, {'F', 5, 1}, {'W', 1, 8}, {'O', 0, 9}, {'O', 6, 15}, {'I', 2, 18},
    };
    for (const Case& c : cases) {
        hb->key(altKey(c.letter));
        for (int i = 0; i < c.downs; ++i) hb->key(kDown);
        runUntilScriptEnds("");
        EXPECT_EQ(infoLine(), padded(menuHelpTexts()[static_cast<size_t>(c.help - 1)])) << c.letter << c.downs;
        CLOSEMENU(1);
    }
    // A missing help text shows as a blank line.
    std::vector<std::string> shortHelp = {" one"};
    hb->key(altKey('F')).key(kDown);
    hb->setIdleLimitMs(100);
    int menu = 1, item = 0, last = 0;
    EXPECT_THROW(PULLMENU(shortHelp, menu, item, "", last, kBar, kHot, 11), ScriptExhausted);
    EXPECT_EQ(toolkit().callerContext, kProgramCall);
    EXPECT_EQ(infoLine(), std::string(80, ' '));
}

TEST_F(PulldownTest, MouseOnTitlesAndItems) {
    // Press on the Objects title (held): its drop-down opens; release on the title, then
    // a click on the third item chooses it.
    hb->press(1, 31).wait(2).release(1, 31).wait(2).press(5, 32).wait(2).release(5, 32);
    Result r = run("");
    EXPECT_EQ(r.menu, 3);
    EXPECT_EQ(r.item, 3);
    EXPECT_EQ(r.last, 13);
    CLOSEMENU(1);

    // From the bar level: a press on a title opens its drop-down; a press on another
    // title moves there.
    hb->key(kF10)
        .wait(2)
        .press(1, 45)
        .wait(2)
        .release(1, 45)
        .wait(2)
        .press(1, 6)
        .wait(2)
        .release(1, 6)
        .wait(2)
        .press(8, 6)
        .wait(2)
        .release(8, 6);
    r = run("");
    EXPECT_EQ(r.menu, 1);
    EXPECT_EQ(r.item, 6);
    EXPECT_EQ(r.last, 13);
    CLOSEMENU(1);
}

TEST_F(PulldownTest, GreyedItemsCannotBeClicked) {
    // A click on greyed "Save" beeps and chooses nothing; a click on "Create" then does.
    greyAsAtStart();
    hb->key(altKey('F')).wait(2).press(4, 8).wait(2).release(4, 8).wait(2).press(6, 8).wait(2).release(6, 8);
    const int bells = hb->bells;
    Result r = run("");
    EXPECT_EQ(r.menu, 1);
    EXPECT_EQ(r.item, 4);
    EXPECT_EQ(hb->bells - bells, 1);
    CLOSEMENU(1);
}

TEST_F(PulldownTest, MouseOutsideTheDropDown) {
    struct Case {
        std::string exits;
        int last;
    } cases[] = {
        {"O", 200},  // a fresh press outside bar and drop-down ends the run
        {"", 27},    // without "O" the release outside ends the list
    };
    for (const Case& c : cases) {
        hb->key(altKey('F')).wait(2).press(20, 70).wait(2).release(20, 70);
        Result r = run(c.exits);
        EXPECT_EQ(r.last, c.last) << c.exits;
        EXPECT_EQ(r.menu, 0);
        EXPECT_EQ(r.item, 0);
        EXPECT_EQ(WINDFREE(23), 1);
        while (!hb->scriptDone()) GETKEY();
        CLOSEMENU(1);
    }
}

TEST_F(PulldownTest, ResumesTheOpenDropDown) {
    MAKEWIND(1, "", 10, 10, 20, 5, 23, 1);
    hb->key(altKey('O')).key(kDown).key(kDown).key(kEnter);
    Result r = run("");
    EXPECT_EQ(r.menu, 3);
    EXPECT_EQ(r.item, 3);
    EXPECT_EQ(toolkit().active, 1) << "the active window is given back";
    EXPECT_EQ(WINDFREE(23), 0);
    // Entered again while the drop-down is open: the same drop-down, the same item.
    hb->key(kDown).key(kEnter);
    r = run("");
    EXPECT_EQ(r.menu, 3);
    EXPECT_EQ(r.item, 4);
    EXPECT_EQ(toolkit().active, 1);
    CLOSEMENU(0);
    EXPECT_EQ(WINDFREE(23), 1);
    EXPECT_EQ(WINDFREE(24), 0);
    // Once closed, a new run starts at the bar again.
    hb->key(kEsc);
    r = run("E");
    EXPECT_EQ(r.last, 27);
    EXPECT_TRUE(menuEndedAtBar());
}

TEST_F(PulldownTest, ResumedDropDownLeftWithoutAChoice) {
    // A resumed drop-down that is left without a choice is gone: its title is drawn plainly
    // again and the next run starts at the bar, not in a drop-down that is no longer there.
    struct Case {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"Esc", {kEsc}},
        {"Right, then Esc in the next drop-down", {kRight, kEsc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hb->key(altKey('F')).key('c');
        Result r = run("");
        ASSERT_EQ(r.item, 4);
        for (int k : c.keys) hb->key(k);
        r = run("");
        EXPECT_EQ(r.last, 27);
        EXPECT_EQ(WINDFREE(23), 1);
        for (int col : {4, 13}) EXPECT_EQ(cellAt(1, col).attr, kBar) << col;
        hb->key(kEsc);
        r = run("E");
        EXPECT_EQ(r.last, 27);
        EXPECT_TRUE(menuEndedAtBar());
        EXPECT_TRUE(hb->scriptDone());
        CLOSEMENU(1);
    }
}

}  // namespace
}  // namespace pavix
