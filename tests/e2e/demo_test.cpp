// The toolkit demonstration in a real terminal: frame, shadow and desktop as drawn by the
// terminal, keys and the mouse, and the terminal restored however the program ends.
#include <gtest/gtest.h>

#include <signal.h>

#include "bells.h"
#include "tmux.h"

namespace pavix::e2e {
namespace {

constexpr int kFrameTop = 7, kFrameLeft = 15, kFrameRight = 66, kFrameBottom = 19;

bool restored(const TmuxSession& s) {
    return s.format("#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{mouse_any_flag}#{mouse_sgr_flag}") == "01000";
}

TEST(DemoTerminal, DrawsDesktopFrameAndShadowInColour) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    auto lines = s.lines();
    ASSERT_GE(lines.size(), 25u);
    EXPECT_EQ(s.line(1), std::string(80 * 3, ' ').replace(0, 240, [] {
        std::string r;
        for (int i = 0; i < 80; ++i) r += "\u2593";
        return r;
    }()));
    std::string top = s.line(kFrameTop);
    EXPECT_NE(top.find("\u2554\u2550\u2550"), std::string::npos) << top;  // double frame
    EXPECT_NE(s.line(kFrameTop + 2).find("\u2560\u2550"), std::string::npos);  // title divider
    EXPECT_NE(s.line(kFrameTop + 1).find("Pavix toolkit"), std::string::npos);
    EXPECT_NE(s.line(25).find("Esc quits"), std::string::npos);

    // Desktop: bright white on black. Frame: white on blue. Shadow: dark grey on black,
    // two columns right of the frame and one row below it, the characters left as they were.
    auto desk = s.styleAt(1, 1);
    EXPECT_EQ(desk.fg, 15);
    auto frame = s.styleAt(kFrameTop, kFrameLeft);
    EXPECT_EQ(frame.fg, 7);
    EXPECT_EQ(frame.bg, 4);
    for (auto [row, col] : {std::pair{kFrameTop + 1, kFrameRight + 1}, {kFrameTop + 1, kFrameRight + 2},
                            {kFrameBottom + 1, kFrameLeft + 2}, {kFrameBottom + 1, kFrameRight + 2}}) {
        auto sh = s.styleAt(row, col);
        EXPECT_EQ(sh.fg, 8) << row << "," << col;
        EXPECT_TRUE(sh.bg == 0 || sh.bg == -1) << row << "," << col;
    }
    // Outside the shadow: desktop again.
    EXPECT_EQ(s.styleAt(kFrameTop, kFrameRight + 1).fg, 15);
    EXPECT_EQ(s.styleAt(kFrameBottom + 1, kFrameLeft + 1).fg, 15);
}

TEST(DemoTerminal, MouseKeysAndEscRestoreTheTerminal) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Mouse at row"));
    s.press(12, 30);
    ASSERT_TRUE(s.waitFor("Mouse at row 12, column 30  (pressed)"));
    s.drag(13, 33);
    ASSERT_TRUE(s.waitFor("Mouse at row 13, column 33  (pressed)"));
    s.release(13, 33);
    ASSERT_TRUE(s.waitUntil([&] {
        std::string sc = s.screen();
        return sc.find("Mouse at row 13, column 33") != std::string::npos && sc.find("(pressed)") == std::string::npos;
    }));

    // W removes the window and gives the desktop back; W again makes it.
    s.sendKeys("w");
    ASSERT_TRUE(s.waitGone("Pavix toolkit"));
    EXPECT_EQ(s.line(kFrameTop).find("\u2554"), std::string::npos);
    s.sendKeys("w");
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));

    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 0);
    EXPECT_TRUE(restored(s)) << s.format("#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{mouse_any_flag}#{mouse_sgr_flag}");
}

TEST(DemoTerminal, CtrlCIsAnOrdinaryKeyAndSigtermRestores) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.sendKeys("C-c");
    s.sendKeys("w");  // still running: the window goes
    ASSERT_TRUE(s.waitGone("Pavix toolkit"));
    ASSERT_FALSE(s.dead());
    ASSERT_EQ(kill(s.pid(), SIGTERM), 0);
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 128 + SIGTERM);
    EXPECT_TRUE(restored(s));
}

TEST(DemoTerminal, ToolkitErrorShowsItsBoxWaitsForAKeyAndStops) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.sendKeys("e");
    ASSERT_TRUE(s.waitForLine(13, "\u2502 ERROR 8:WINDOW PRE-EXISTS \u2502"));
    EXPECT_NE(s.line(12).find("\u2500\u2500\u2500"), std::string::npos);
    EXPECT_FALSE(s.dead());
    s.sendKeys("x");
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 1);
    EXPECT_TRUE(restored(s));
}

TEST(DemoTerminal, CrashSignalRestoresTheTerminal) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    ASSERT_EQ(kill(s.pid(), SIGSEGV), 0);
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 128 + SIGSEGV);
    EXPECT_TRUE(restored(s));
}

TEST(DemoTerminal, CtrlZSuspendsAndFgRepaints) {
    TmuxSession s("", "tmux-256color", 80, 25, "", true);
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.sendKeys("C-z");
    ASSERT_TRUE(s.waitFor("Stopped"));
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}"), "00");
    s.sendLiteral("fg");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    EXPECT_EQ(s.format("#{mouse_sgr_flag}"), "1");
    s.click(12, 30);
    ASSERT_TRUE(s.waitFor("Mouse at row 12, column 30"));
}

TEST(DemoTerminal, SmallTerminalShowsANoticeUntilLargeEnough) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.tmux("resize-window -t t -x 60 -y 20");
    ASSERT_TRUE(s.waitFor("needs a terminal of 80 columns by 25 rows"));
    countBells(s);
    s.sendKeys("w");  // behind the notice a key only rings the bell
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; }));
    s.tmux("resize-window -t t -x 80 -y 25");
    ASSERT_TRUE(s.waitGone("needs a terminal"));
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));  // the window is still there
    s.sendKeys("w");
    ASSERT_TRUE(s.waitForLine(1, "\u2593\u2593\u2593"));
    EXPECT_TRUE(s.waitGone("Pavix toolkit"));  // now the W takes effect
}

TEST(DemoTerminal, EightColourTerminalUsesBoldForBrightColours) {
    TmuxSession s("", "xterm");
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    auto frame = s.styleAt(kFrameTop, kFrameLeft);
    EXPECT_EQ(frame.fg, 7);
    EXPECT_EQ(frame.bg, 4);
    auto shadow = s.styleAt(kFrameTop + 1, kFrameRight + 1);  // dark grey: black made bold
    EXPECT_EQ(shadow.fg, 0);
    EXPECT_TRUE(shadow.bold);
}

TEST(DemoTerminal, DrawsLineCharactersUnderTheCLocaleToo) {
    TmuxSession s("", "tmux-256color", 80, 25, "LANG=C LC_ALL=C");
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    EXPECT_NE(s.line(kFrameTop).find("\u2554\u2550\u2550"), std::string::npos) << s.line(kFrameTop);
    EXPECT_NE(s.line(1).find("\u2593\u2593"), std::string::npos);
}

TEST(DemoTerminal, UnknownTerminalTypeGivesAClearMessage) {
    TmuxSession s("", "no-such-terminal");
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 70);
    EXPECT_NE(s.screen().find("cannot use this terminal (TERM=no-such-terminal)"), std::string::npos) << s.screen();
}

TEST(DemoTerminal, IdleUsesNextToNoProcessorTime) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Mouse at row"));
    long before = s.cpuTicks();
    // Watch the idle program for two seconds of wall time, polling its screen.
    s.waitUntil([] { return false; }, 2000);
    long used = s.cpuTicks() - before;
    long hz = sysconf(_SC_CLK_TCK);
    // Less than 5% of one core, with a wide margin for sanitizer builds.
    EXPECT_LT(used, hz * 2 / 20) << "used " << used << " ticks of " << hz << " per second";
    RecordProperty("idle_cpu_ticks_in_2s", static_cast<int>(used));
}

}  // namespace
}  // namespace pavix::e2e
