// Screens of 43 and 50 rows in a real terminal: the designer on an 80x50 terminal moving a
// new form below row 25 and saving it there, pavix-run running a form placed at rows 32-46
// and naming the size it needs on a smaller terminal, PAVIX_ROWS choosing a size, and a
// terminal made smaller than the screen showing the notice until it is large enough again.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

const std::string kCustomer =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples/customer/CUSTOMER.FRM")
        .string();

// The customer form with every row (window, fields, labels) moved down by `by`.
std::string customerMovedDown(int by) {
    std::string text = fileText(kCustomer);
    const auto shift = [by](const std::string& s, const std::regex& re) {
        std::string out;
        std::sregex_iterator it(s.begin(), s.end(), re), end;
        size_t last = 0;
        for (; it != end; ++it) {
            const std::smatch& m = *it;
            out += s.substr(last, static_cast<size_t>(m.position(2)) - last);
            out += std::to_string(std::stoi(m.str(2)) + by);
            last = static_cast<size_t>(m.position(2) + m.length(2));
        }
        return out + s.substr(last);
    };
    // Field lines: TYPE,CODE,ROW,...; the window and label lines start with the row.
    text = shift(text, std::regex("(DATA [1-5],[0-9]+,)([0-9]+)(,[0-9]+,[0-9]+,\")"));
    text = shift(text, std::regex("(DATA )([0-9]+)(,[0-9]+,(\"|60,))"));
    return text;
}

TEST(ScreenRows, DesignerAt80x50MovesANewFormBelowRow25AndSavesItThere) {
    TmuxSession s("", "tmux-256color", 80, 50, "", false, PAVIX_DESIGNER);
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));
    // The key line is on the last row.
    ASSERT_TRUE(s.waitForLine(50, "ALT=MENU")) << s.screen();
    // The new form's top border is on row 6: 25 steps down bring it to row 31.
    for (int i = 0; i < 25; ++i) s.sendKeys("Down");
    ASSERT_TRUE(s.waitForLine(31, "\u25a0\u2500\u2500\u2500")) << s.screen();
    EXPECT_TRUE(s.waitForLine(50, "ALT=MENU")) << s.screen();
    saveThroughTheMenu(s);
    const std::vector<std::string> lines = fileLines(s.dir() + "/ORDERS.FRM");
    bool found = false;
    for (const std::string& l : lines)
        if (l.rfind("DATA 31,11,60,15,", 0) == 0) found = true;
    EXPECT_TRUE(found) << fileText(s.dir() + "/ORDERS.FRM");
}

TEST(ScreenRows, PavixRunShowsAFormBelowRow25OnATallTerminalAndNamesTheSizeOnAShortOne) {
    const std::string dir = "/tmp/pavix-screen-rows-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string form = dir + "/LOW.FRM";
    std::ofstream(form, std::ios::binary) << customerMovedDown(26);  // the window at rows 32-46

    {
        TmuxSession s(shellQuote(form) + " > " + shellQuote(dir + "/out.txt"), "tmux-256color", 80, 50, "", false,
                      PAVIX_RUN);
        ASSERT_TRUE(s.waitForLine(42, "< CANCEL >")) << s.screen();
        ASSERT_TRUE(s.waitForLine(32, "[ Customer ]")) << s.screen();
        s.sendLiteral("ann");
        ASSERT_TRUE(s.waitForLine(34, "ANN")) << s.screen();
        s.sendKeys("M-o");
        s.sendKeys("Enter");
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(s.exitStatus(), 0);
        EXPECT_EQ(fileText(dir + "/out.txt"), "CUSTNAME='ANN'\nBALANCE=''\nSINCE=''\nPAVIX_BUTTON='OK'\n");
    }
    {
        TmuxSession s(shellQuote(form), "tmux-256color", 200, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(s.exitStatus(), 70);
        EXPECT_NE(s.screen().find("the form needs a screen of 50 rows (80x50), and the screen here has 25 rows"),
                  std::string::npos)
            << s.screen();
    }
    {
        // PAVIX_ROWS=50 on the short terminal: the screen is moved so that the form shows.
        TmuxSession s(shellQuote(form), "tmux-256color", 80, 25, "PAVIX_ROWS=50", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitFor("< CANCEL >")) << s.screen();
        s.sendKeys("Escape");
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(s.exitStatus(), 1);
    }
    {
        TmuxSession s("--check " + shellQuote(form), "tmux-256color", 200, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(s.exitStatus(), 0);
        EXPECT_NE(s.screen().find("warning: the form needs a screen of 50 rows (80x50)"), std::string::npos)
            << s.screen();
        EXPECT_EQ(s.screen().find("would stop"), std::string::npos) << s.screen();
    }
    std::filesystem::remove_all(dir);
}

// The size is chosen at the start and kept: PAVIX_ROWS=43 on a tall terminal gives 43 rows, a
// terminal made smaller than them shows the notice naming the size, and the screen comes
// back when it is large enough again.
TEST(ScreenRows, ChosenOnceTheNoticeNamesTheSize) {
    TmuxSession s("", "tmux-256color", 80, 50, "PAVIX_ROWS=43", false, PAVIX_DESIGNER);
    ASSERT_TRUE(s.waitForLine(43, "Open, create, or save a form")) << s.screen();
    s.tmux("resize-window -t t -x 80 -y 30");
    ASSERT_TRUE(s.waitFor("Pavix needs a terminal of 80 columns by 43 rows.")) << s.screen();
    s.tmux("resize-window -t t -x 80 -y 45");
    ASSERT_TRUE(s.waitForLine(43, "Open, create, or save a form")) << s.screen();

    TmuxSession bad("", "tmux-256color", 80, 25, "PAVIX_ROWS=30", false, PAVIX_DESIGNER);
    ASSERT_TRUE(bad.waitExit()) << bad.screen();
    EXPECT_EQ(bad.exitStatus(), 70);
    EXPECT_NE(bad.screen().find("PAVIX_ROWS must be 25, 43 or 50 (it is 30)"), std::string::npos) << bad.screen();
}

}  // namespace
}  // namespace pavix::e2e
