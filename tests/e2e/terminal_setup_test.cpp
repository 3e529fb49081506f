// The designer in terminals set up in other ways: GNU screen's own terminal types get the
// mouse, ESCDELAY sets how long Esc waits for the letter of an Alt key, and NO_COLOR asks for
// the monochrome colours.
#include <gtest/gtest.h>

#include <chrono>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

TEST(TerminalSetup, GnuScreensDefaultTypeHasTheMouse) {
    TmuxSession s("", "screen.xterm-256color", 80, 25, "", false, PAVIX_DESIGNER);
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.click(1, 5);  // "File" on the menu bar
    ASSERT_TRUE(s.waitFor("Create a new form")) << s.screen();
}

// With ESCDELAY=3000, Esc and then F a good while later (a person's pace, far beyond the
// 25 ms default) is Alt+F: the File menu opens over the open form.
TEST(TerminalSetup, EscdelaySetsTheEscPrefixWindow) {
    DesignerSession s("ESCDELAY=3000");
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));
    s.sendKeys("Escape");
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(s.waitUntil([&] { return std::chrono::steady_clock::now() - sent > std::chrono::milliseconds(400); }));
    s.sendLiteral("f");
    ASSERT_TRUE(s.waitFor("Save form ( .FRM ) file.")) << s.screen();
}

// The menu bar's colour: blue (light grey on blue) in the usual scheme, grey (black on grey)
// in the monochrome one. NO_COLOR chooses it when the command line gives no colour word.
TEST(TerminalSetup, NoColorChoosesTheMonochromeSchemeUnlessAColourWordIsGiven) {
    struct Case {
        const char* args;
        const char* env;
        int menuBackground;
    };
    const Case cases[] = {
        {"", "", 4}, {"", "NO_COLOR=1", 7}, {"", "NO_COLOR=", 4}, {"BW", "NO_COLOR=1", 4}, {"MONO", "", 7},
    };
    for (const Case& c : cases) {
        TmuxSession s(c.args, "tmux-256color", 80, 25, c.env, false, PAVIX_DESIGNER);
        ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )")) << c.args << c.env;
        EXPECT_TRUE(s.waitUntil([&] { return s.styleAt(1, 26).bg == c.menuBackground; }, 2000))
            << c.args << " " << c.env << " " << s.styleAt(1, 26).bg;
    }
}

}  // namespace
}  // namespace pavix::e2e
