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

}  // namespace
}  // namespace pavix::e2e
