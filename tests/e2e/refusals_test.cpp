// A refused key or value says why on the bottom row for a few seconds, then the row shows
// what it showed before: pavix-run (with and without --info), the designer's test run (F9)
// and the Field Details dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

const std::string kCustomer =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples/customer/CUSTOMER.FRM")
        .string();
const std::string kLetters = " Only these characters here: ABCDEFGHIJKLMNOPQRSTUVWXYZ '-";
const std::string kMonth13 = " Not a date: there is no month 13";

// Waits until the field at (row, col) shows in the active colours (black background).
void waitActive(const TmuxSession& s, int row, int col) {
    ASSERT_TRUE(s.waitUntil([&] { return s.styleAt(row, col).bg == 0; })) << row << "," << col << "\n" << s.screen();
}

// On the customer form (in pavix-run or in the test run): a digit in the name, then an
// impossible date in SINCE; each reason on row 25 until `before` comes back.
void refuseDigitAndDate(const TmuxSession& s, const std::string& before) {
    waitActive(s, 8, 32);
    s.sendLiteral("7");
    ASSERT_TRUE(s.waitForLine(25, kLetters)) << s.screen();
    // Gone again after about three seconds.
    ASSERT_TRUE(s.waitUntil([&] { return s.line(25) == before; }, 6000)) << s.screen();
    s.sendKeys("M-s");
    waitActive(s, 12, 32);
    s.sendLiteral("13452020");
    ASSERT_TRUE(s.waitForLine(12, "13452020")) << s.screen();
    s.sendKeys("Tab");
    ASSERT_TRUE(s.waitForLine(25, kMonth13)) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return s.line(25) == before; }, 6000)) << s.screen();
    // The cursor stayed in the date field: a real date is taken.
    s.sendKeys("C-e");
    s.sendLiteral("12-24-2020");
    ASSERT_TRUE(s.waitForLine(12, "12-24-2020")) << s.screen();
    s.sendKeys("Tab");
    waitActive(s, 16, 28);
}

TEST(Refusals, PavixRunSaysWhyOnTheBottomRow) {
    TmuxSession s(shellQuote(kCustomer) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
    ASSERT_TRUE(s.waitForLine(16, "< CANCEL >")) << s.screen();
    ASSERT_NO_FATAL_FAILURE(refuseDigitAndDate(s, ""));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitExit()) << s.screen();
    EXPECT_EQ(fileText(s.dir() + "/out.txt"), "CUSTNAME=''\nBALANCE=''\nSINCE='12-24-2020'\nPAVIX_BUTTON='OK'\n");
}

// At 80x24 the screen's row 25 is off the terminal: the notice stands on its last row.
TEST(Refusals, OnAShorterTerminalTheNoticeIsOnItsLastRow) {
    TmuxSession s(shellQuote(kCustomer) + " > out.txt", "tmux-256color", 80, 24, "", false, PAVIX_RUN);
    ASSERT_TRUE(s.waitForLine(16, "< CANCEL >")) << s.screen();
    waitActive(s, 8, 32);
    s.sendLiteral("7");
    ASSERT_TRUE(s.waitForLine(24, kLetters)) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return s.line(24).empty(); }, 6000)) << s.screen();
    EXPECT_NE(s.line(20).find("\u2514\u2500"), std::string::npos) << s.screen();  // the form is where it was
}

TEST(Refusals, PavixRunGivesTheInformationLineBack) {
    TmuxSession s("--info 'Fill it in' " + shellQuote(kCustomer) + " > out.txt", "tmux-256color", 80, 25, "", false,
                  PAVIX_RUN);
    ASSERT_TRUE(s.waitForLine(25, "Fill it in")) << s.screen();
    ASSERT_NO_FATAL_FAILURE(refuseDigitAndDate(s, "Fill it in"));
    // A full field says so too.
    s.sendKeys("M-n");
    waitActive(s, 8, 32);
    s.sendLiteral(std::string(21, 'A'));
    ASSERT_TRUE(s.waitForLine(25, " The field is full")) << s.screen();
}

TEST(Refusals, TheTestRunSaysWhyOnTheInformationLine) {
    DesignerSession s;
    std::filesystem::copy_file(kCustomer, s.dir() + "/CUSTOMER.FRM");
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(s, "CUSTOMER.FRM"));
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitForLine(25, " TEST RUN:")) << s.screen();
    const std::string hint = s.line(25);
    ASSERT_NO_FATAL_FAILURE(refuseDigitAndDate(s, hint));
}

TEST(Refusals, FieldDetailsSaysWhyOnTheInformationLine) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    for (int i = 0; i < 3; ++i) s.sendKeys("Tab");
    ASSERT_TRUE(s.waitForLine(8, "\u25a0" + std::string(20, 'T') + "\u25a0")) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(3, "Text Field Details")) << s.screen();
    // Each row empties the keyboard when it is entered: a key that came too soon is sent again.
    const auto sendUntil = [&](const std::string& key, bool literal, const std::string& shown) {
        for (int i = 0; i < 4; ++i) {
            if (literal) s.sendLiteral(key);
            else s.sendKeys(key);
            if (s.waitForLine(25, shown, 2000)) return true;
        }
        return false;
    };
    ASSERT_TRUE(sendUntil("Tab", false, "Enter field's / button's name.")) << s.screen();
    const std::string hint = s.line(25);
    ASSERT_TRUE(sendUntil(",", true, " This field does not take \",\"")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return s.line(25) == hint; }, 6000)) << s.screen();
}

}  // namespace
}  // namespace pavix::e2e
