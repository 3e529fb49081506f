// The demonstration form, message box and input dialog in a real terminal: typing, refused
// keys, number formatting, a refused date, Tab order, a mouse click on OK and the values the
// program reports afterwards.
#include <gtest/gtest.h>

#include "tmux.h"

namespace pavix::e2e {
namespace {

// The form: frame rows 7-18 from column 19; fields from column 31 on rows 11 (name),
// 13 (amount) and 15 (date); OK at columns 30-35 and CANCEL at 43-52 on row 17. The cursor
// rests on a button's first label letter.
constexpr int kNameRow = 11, kAmountRow = 13, kDateRow = 15, kButtonRow = 17, kFieldCol = 31;
constexpr int kOkCol = 32, kCancelCol = 45;

// Waits until the cursor is at (row, col), 1-based.
bool cursorAt(const TmuxSession& s, int row, int col) {
    const std::string want = std::to_string(row - 1) + " " + std::to_string(col - 1);
    return s.waitUntil([&] { return s.format("#{cursor_y} #{cursor_x}") == want; });
}

void openForm(const TmuxSession& s) {
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Demo form"));
    ASSERT_TRUE(cursorAt(s, kNameRow, kFieldCol));
}

TEST(DemoForm, EditsTheFieldsAndReportsTheValuesAfterAClickOnOk) {
    TmuxSession s;
    openForm(s);

    s.sendLiteral("Ann Lee");
    ASSERT_TRUE(s.waitForLine(kNameRow, "Name:    Ann Lee"));
    s.sendKeys("Tab");
    ASSERT_TRUE(cursorAt(s, kAmountRow, kFieldCol));

    // A letter is refused in a number field; the number is formatted when it is left.
    s.sendLiteral("x12.5");
    ASSERT_TRUE(s.waitForLine(kAmountRow, "Amount:  12.5"));
    s.sendKeys("Tab");
    ASSERT_TRUE(cursorAt(s, kDateRow, kFieldCol));
    EXPECT_NE(s.line(kAmountRow).find("Amount:       12.50"), std::string::npos) << s.line(kAmountRow);

    // A date that does not exist keeps the cursor in the field: the Backspace after the Tab
    // still edits the date.
    s.sendLiteral("13-45-2020");
    ASSERT_TRUE(s.waitForLine(kDateRow, "13-45-2020"));
    s.sendKeys("Tab");
    s.sendKeys("BSpace");
    ASSERT_TRUE(s.waitForLine(kDateRow, "Date:    13-45-202 "));
    EXPECT_TRUE(cursorAt(s, kDateRow, kFieldCol + 9));

    s.sendKeys("C-e");
    s.sendLiteral("12-24-2020");
    ASSERT_TRUE(s.waitForLine(kDateRow, "Date:    12-24-2020"));

    // Tab order: date, OK, CANCEL; Shift+Tab back to OK, and on back to the date.
    s.sendKeys("Tab");
    ASSERT_TRUE(cursorAt(s, kButtonRow, kOkCol));
    s.sendKeys("Tab");
    ASSERT_TRUE(cursorAt(s, kButtonRow, kCancelCol));
    s.sendKeys("BTab");
    ASSERT_TRUE(cursorAt(s, kButtonRow, kOkCol));
    s.sendKeys("BTab");
    ASSERT_TRUE(cursorAt(s, kDateRow, kFieldCol));
    s.sendKeys("BTab");
    ASSERT_TRUE(cursorAt(s, kAmountRow, kFieldCol));

    s.click(kButtonRow, kOkCol + 1);
    ASSERT_TRUE(s.waitFor("Form values"));
    EXPECT_TRUE(s.waitFor("Name: Ann Lee"));
    EXPECT_TRUE(s.waitFor("Amount: 12.50"));
    EXPECT_TRUE(s.waitFor("Date: 12-24-2020"));
    EXPECT_TRUE(s.waitFor("Ended with: OK"));
    EXPECT_EQ(s.screen().find("Demo form"), std::string::npos);  // the form's window is gone

    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Form values"));
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
}

TEST(DemoForm, ReportsHowItWasLeft) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // tmux key names, after "Zed" in the name field
        const char* ended;
    } cases[] = {
        {"Esc", {"Escape"}, "Ended with: Esc"},
        {"Enter on CANCEL", {"Tab", "Tab", "Tab", "Tab", "Enter"}, "Ended with: CANCEL"},
        {"hot letter of CANCEL on OK", {"Tab", "Tab", "Tab", "c"}, "Ended with: CANCEL"},
        {"Space on OK", {"Tab", "Tab", "Tab", "Space"}, "Ended with: OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmuxSession s;
        openForm(s);
        s.sendLiteral("Zed");
        ASSERT_TRUE(s.waitForLine(kNameRow, "Zed"));
        // Each Tab is taken before the next key goes: a button row empties the keyboard
        // when it takes over, so a key typed ahead of it would be lost.
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const std::string before = s.format("#{cursor_y} #{cursor_x}");
            s.sendKeys(c.keys[i]);
            if (i + 1 < c.keys.size()) {
                ASSERT_TRUE(s.waitUntil([&] { return s.format("#{cursor_y} #{cursor_x}") != before; }));
            }
        }
        ASSERT_TRUE(s.waitFor(c.ended)) << s.screen();
        EXPECT_TRUE(s.waitFor("Name: Zed"));
    }
}

TEST(DemoDialogs, MessageBoxAndInputDialogReportTheAnswer) {
    struct Case {
        const char* what;
        const char* open;
        const char* shown;
        std::vector<std::string> keys;
        const char* literal;
        const char* report;
    } cases[] = {
        {"message box: hot letter", "F3", "Do you like this toolkit?", {"n"}, "", "You answered: No"},
        {"message box: Enter", "F3", "Do you like this toolkit?", {"Enter"}, "", "You answered: Yes"},
        {"message box: Esc", "F3", "Do you like this toolkit?", {"Escape"}, "", "You answered: Esc"},
        {"input dialog: OK", "F4", "Your name, please", {"Enter"}, "Bob", "You typed: Bob"},
        {"input dialog: CANCEL", "F4", "Your name, please", {"BTab", "Enter"}, "Bob", "Cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmuxSession s;
        ASSERT_TRUE(s.waitFor("Pavix toolkit"));
        s.sendKeys(c.open);
        ASSERT_TRUE(s.waitFor(c.shown));
        if (*c.literal) {
            s.sendLiteral(c.literal);
            ASSERT_TRUE(s.waitFor(c.literal));
        }
        // Each key but the last is taken (the cursor moves) before the next goes: a button row
        // empties the keyboard when it takes over.
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const std::string before = s.format("#{cursor_y} #{cursor_x}");
            s.sendKeys(c.keys[i]);
            if (i + 1 < c.keys.size()) {
                ASSERT_TRUE(s.waitUntil([&] { return s.format("#{cursor_y} #{cursor_x}") != before; }));
            }
        }
        ASSERT_TRUE(s.waitFor(c.report)) << s.screen();
        s.sendKeys("Enter");
        ASSERT_TRUE(s.waitGone(c.report));
    }
}

}  // namespace
}  // namespace pavix::e2e
