// The menu bar demonstration (F5) in a real terminal: menus opened with Alt+letter, with F10
// and with the mouse, greyed items refused, a viewer of long lines scrolled sideways, and a
// long list scrolled with its scroll bar, marked and closed with OK.
#include <gtest/gtest.h>

#include "tmux.h"

namespace pavix::e2e {
namespace {

constexpr int kInfoRow = 25;
const char kBar[] = "  File     Window/Form     Objects     Information  ";
const char kIdle[] = "Alt+letter or F10: menu";

// Colours as the terminal shows them: the bar is white on blue, a highlighted title or
// item blue on light grey (ANSI background 7), a greyed item dark grey (ANSI 8).
constexpr int kBlue = 4, kLightGrey = 7, kDarkGrey = 8;

// The list of 60 items: its scroll bar is column 52, rows 7 (up arrow) to 18 (down arrow),
// the thumb starts on row 8; the buttons are on row 21.
constexpr int kBarCol = 52, kUpRow = 7, kThumbRow = 8, kTrackEnd = 17, kButtonRow = 21;

void openDemo(const TmuxSession& s) {
    ASSERT_TRUE(s.waitFor("Esc quits"));
    s.sendKeys("F5");
    ASSERT_TRUE(s.waitForLine(1, kBar)) << s.screen();
    ASSERT_TRUE(s.waitForLine(kInfoRow, kIdle));
}

// The character (UTF-8) in cell (row, col), "" beyond the row.
std::string cellText(const TmuxSession& s, int row, int col) {
    std::string l = s.line(row);
    int c = 1;
    for (size_t i = 0; i < l.size();) {
        size_t n = 1;
        while (i + n < l.size() && (static_cast<unsigned char>(l[i + n]) & 0xC0) == 0x80) ++n;
        if (c == col) return l.substr(i, n);
        i += n;
        ++c;
    }
    return "";
}

// The 1-based screen column where `text` starts in row `row` (0 when absent); the row is
// UTF-8, one character per cell.
int columnOf(const TmuxSession& s, int row, const std::string& text) {
    std::string l = s.line(row);
    size_t p = l.find(text);
    if (p == std::string::npos) return 0;
    int col = 1;
    for (size_t i = 0; i < p; ++i)
        if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) ++col;
    return col;
}

bool backgroundIs(const TmuxSession& s, int row, int col, int bg) {
    return s.waitUntil([&] { return s.styleAt(row, col).bg == bg; });
}

TEST(DemoMenus, KeyboardOpensMenusRefusesGreyedItemsAndChooses) {
    TmuxSession s;
    openDemo(s);

    // Alt+F opens File at once; its title is highlighted and its first item current.
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitForLine(3, "\u2502 Open an existing form ( .FRM ) file. \u2502"));
    EXPECT_EQ(columnOf(s, 2, "\u250C"), 3);  // the drop-down starts at row 2, column 3
    EXPECT_EQ(columnOf(s, 9, "\u2514"), 3);  // and is 8 rows high
    EXPECT_NE(s.line(7).find("\u251C\u2500\u2500"), std::string::npos) << "separator";
    EXPECT_NE(s.line(8).find("\u2502 Exit "), std::string::npos);
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Open an existing form ( .FRM ) file."));
    EXPECT_TRUE(backgroundIs(s, 1, 5, kLightGrey));
    EXPECT_TRUE(backgroundIs(s, 1, 14, kBlue));

    // Down moves onto the greyed Save; Save as below it is drawn greyed.
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Save the open form file."));
    EXPECT_EQ(s.styleAt(5, 5).fg, kDarkGrey);
    // The greyed item's hot letter and Enter on it are refused; Create's letter chooses.
    s.sendKeys("s");
    s.sendKeys("Enter");
    s.sendKeys("c");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 1, item 4 ")) << s.line(kInfoRow);
    EXPECT_TRUE(s.waitGone("Open an existing form"));

    // F10 stands for tapping Alt: the bar with File current, then Enter opens it; Right
    // walks through the drop-downs, and a hot letter chooses in Objects.
    s.sendKeys("F10");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Open, create, or save a form ( .FRM ) file."));
    EXPECT_TRUE(backgroundIs(s, 1, 5, kLightGrey));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form ( .FRM ) file."));
    s.sendKeys("Right");
    ASSERT_TRUE(s.waitForLine(3, "\u2502 Border "));
    EXPECT_EQ(columnOf(s, 2, "\u250C"), 12);
    s.sendKeys("Right");
    ASSERT_TRUE(s.waitForLine(3, "\u2502 Label ( text ). "));
    EXPECT_EQ(columnOf(s, 2, "\u250C"), 28);
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Add a text input field to the form."));
    s.sendKeys("n");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 3, item 3 "));

    // At the bar level Left from File wraps to Information; Esc there leaves the
    // demonstration, and the screen under the bar comes back.
    s.sendKeys("F10");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Open, create, or save"));
    s.sendKeys("Left");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " View or print form information."));
    EXPECT_TRUE(backgroundIs(s, 1, 42, kLightGrey));
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitForLine(kInfoRow, "Esc quits"));
    EXPECT_EQ(s.line(1).find("File"), std::string::npos) << s.line(1);
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 0);
}

TEST(DemoMenus, MouseOnTitlesItemsAndOutside) {
    TmuxSession s;
    openDemo(s);

    // Press on the Information title: its drop-down opens; release there, then press and
    // release on the second item, which opens the viewer.
    s.press(1, 44);
    ASSERT_TRUE(s.waitForLine(3, "Display form information."));
    s.release(1, 44);
    s.press(4, 45);
    ASSERT_TRUE(s.waitForLine(kInfoRow, " View field information."));
    s.release(4, 45);
    ASSERT_TRUE(s.waitFor("Line 01: the quick brown fox"));
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Look mode"));
    EXPECT_NE(s.line(4).find("....+....1....+....2"), std::string::npos) << s.line(4);

    // The viewer's lines scroll sideways (Tab: 14 columns) and down, one line at a time.
    for (int i = 0; i < 11; ++i) s.sendKeys("Tab");
    ASSERT_TRUE(s.waitFor("[end of line 01]"));
    EXPECT_EQ(s.line(4).find("....+....1....+....2"), std::string::npos) << "the ruler scrolls too";
    s.sendKeys("Down");
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitForLine(6, "[end of line 03]"));
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 4, item 2: viewer closed"));
    EXPECT_TRUE(s.waitGone("Line 01: the quick"));

    // A press outside the bar and the drop-down ends the run; nothing is chosen.
    s.press(1, 31);
    ASSERT_TRUE(s.waitForLine(3, "Label ( text )."));
    s.release(1, 31);
    s.press(20, 70);
    ASSERT_TRUE(s.waitGone("Label ( text )."));
    s.release(20, 70);
    ASSERT_TRUE(s.waitForLine(kInfoRow, kIdle));

    // Dragging from one title onto another opens the other; a click on an item chooses it.
    s.press(1, 6);
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.drag(1, 31);
    ASSERT_TRUE(s.waitForLine(3, "Label ( text )."));
    s.release(1, 31);
    s.press(8, 32);
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Add a mouse select button to the form."));
    s.release(8, 32);
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 3, item 6 "));
    EXPECT_TRUE(s.waitGone("Label ( text )."));

    // A greyed item cannot be chosen with the mouse either: the drop-down stays.
    s.press(1, 6);
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.release(1, 6);
    s.press(4, 10);
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Save the open form file."));
    s.release(4, 10);
    s.sendKeys("x");  // Exit, chosen by its hot letter, ends the demonstration
    ASSERT_TRUE(s.waitForLine(kInfoRow, "Esc quits"));
}

TEST(DemoMenus, LongListScrollsByItsBarTakesMarksAndReportsOk) {
    TmuxSession s;
    openDemo(s);
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.sendKeys("o");
    ASSERT_TRUE(s.waitFor("Sixty items"));
    ASSERT_TRUE(s.waitForLine(kUpRow, "Item 01"));
    EXPECT_NE(s.line(18).find("Item 12"), std::string::npos);
    EXPECT_EQ(cellText(s, kUpRow, kBarCol), "\u2191");
    EXPECT_EQ(cellText(s, kThumbRow, kBarCol), "\u2593");

    // Dragging the thumb down the bar pages down to the last page.
    s.press(kThumbRow, kBarCol);
    s.drag(kTrackEnd, kBarCol);
    ASSERT_TRUE(s.waitForLine(18, "Item 60"));
    s.release(kTrackEnd, kBarCol);
    EXPECT_NE(s.line(kUpRow).find("Item 49"), std::string::npos) << s.line(kUpRow);

    // Holding the button on the up arrow scrolls back to the top.
    s.press(kUpRow, kBarCol);
    ASSERT_TRUE(s.waitForLine(kUpRow, "Item 01", 15000));
    s.release(kUpRow, kBarCol);
    EXPECT_EQ(cellText(s, kThumbRow, kBarCol), "\u2593");

    // "+" marks the current item and moves down.
    s.sendKeys("Home");
    s.sendLiteral("+");
    s.sendKeys("Down");
    s.sendLiteral("+");
    ASSERT_TRUE(s.waitForLine(kUpRow + 2, "\u25BAItem 03"));
    EXPECT_NE(s.line(kUpRow).find("\u25BAItem 01"), std::string::npos);
    EXPECT_NE(s.line(kUpRow + 1).find(" Item 02"), std::string::npos);

    // A click on OK closes the list; the result names the button and the marks. While the
    // button is held the focus is on the buttons: the list box's top edge is a plain line.
    int ok = columnOf(s, kButtonRow, "< OK >");
    ASSERT_GT(ok, 0) << s.line(kButtonRow);
    s.press(kButtonRow, ok + 2);
    ASSERT_TRUE(s.waitForLine(6, "\u250C\u2500\u2500\u2500"));
    s.release(kButtonRow, ok + 2);
    ASSERT_TRUE(s.waitFor("Closed with OK"));
    EXPECT_TRUE(s.waitFor("Marked: 01 03"));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 1, item 1: OK, marked: 01 03"));
    EXPECT_TRUE(s.waitGone("Sixty items"));

    // CANCEL is reported too.
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.sendKeys("o");
    ASSERT_TRUE(s.waitFor("Sixty items"));
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitFor("Closed with CANCEL"));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(kInfoRow, " Menu 1, item 1: CANCEL, marked: none"));

    // A quick click (press and release in one report burst) on CANCEL chooses it at once.
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.sendKeys("o");
    ASSERT_TRUE(s.waitFor("Sixty items"));
    int cancel = columnOf(s, kButtonRow, "< CANCEL >");
    ASSERT_GT(cancel, 0) << s.line(kButtonRow);
    s.click(kButtonRow, cancel + 2);
    ASSERT_TRUE(s.waitFor("Closed with CANCEL"));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Sixty items"));

    // File / Exit leaves the demonstration.
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitForLine(3, "Open an existing form"));
    s.sendKeys("x");
    ASSERT_TRUE(s.waitForLine(kInfoRow, "Esc quits"));
    EXPECT_EQ(s.line(1).find("File"), std::string::npos);
}

}  // namespace
}  // namespace pavix::e2e
