// Keys and mouse: the key routines over the headless backend, the virtual pointer, and the
// decoding of what a terminal sends into key codes and mouse events.
#include <curses.h>
#include <gtest/gtest.h>

#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/terminal/internal/terminal_input.h>

namespace pavix {
namespace {

RawInput K(int code) {
    return RawInput{true, code};
}
RawInput C(int ch) {
    return RawInput{false, ch};
}

std::vector<InputEvent> decode(const std::vector<RawInput>& in, KeyDecoder::Config cfg = {}) {
    KeyDecoder d(cfg);
    std::vector<InputEvent> out;
    for (const RawInput& r : in) d.feed(r, out);
    d.flush(out);
    return out;
}

TEST(KeyDecoding, TerminalInputToKeyCodes) {
    KeyDecoder::Config cfg;
    cfg.ctrlHome = 1050;
    cfg.ctrlEnd = 1051;
    struct Case {
        const char* what;
        std::vector<RawInput> in;
        int code;
        bool shift;
    };
    const Case cases[] = {
        {"letter", {C('a')}, 'a', false},
        {"Enter", {C(13)}, 13, false},
        {"Tab", {C(9)}, 9, false},
        {"Ctrl+C is a key", {C(3)}, 3, false},
        {"Ctrl+E", {C(5)}, 5, false},
        {"Backspace code", {K(KEY_BACKSPACE)}, 8, false},
        {"Backspace DEL", {C(127)}, 8, false},
        {"Backspace ^H", {C(8)}, 8, false},
        {"Esc alone", {C(27)}, 27, false},
        {"Up", {K(KEY_UP)}, 18432, false},
        {"Down", {K(KEY_DOWN)}, 20480, false},
        {"Left", {K(KEY_LEFT)}, 19200, false},
        {"Right", {K(KEY_RIGHT)}, 19712, false},
        {"Shift+Up", {K(KEY_SR)}, 18432, true},
        {"Shift+Down", {K(KEY_SF)}, 20480, true},
        {"Shift+Left", {K(KEY_SLEFT)}, 19200, true},
        {"Shift+Right", {K(KEY_SRIGHT)}, 19712, true},
        {"Home", {K(KEY_HOME)}, 18176, false},
        {"End", {K(KEY_END)}, 20224, false},
        {"PgUp", {K(KEY_PPAGE)}, 18688, false},
        {"PgDn", {K(KEY_NPAGE)}, 20736, false},
        {"Ins", {K(KEY_IC)}, 20992, false},
        {"Del", {K(KEY_DC)}, 21248, false},
        {"Shift+Tab", {K(KEY_BTAB)}, 3840, false},
        {"F1", {K(KEY_F(1))}, 15104, false},
        {"F10", {K(KEY_F(10))}, 17408, false},
        {"Ctrl+Home", {K(1050)}, 30464, false},
        {"Ctrl+End", {K(1051)}, 29952, false},
        {"Alt+F", {C(27), C('f')}, 33 * 256, false},
        {"Alt+Shift+F", {C(27), C('F')}, 33 * 256, false},
        {"Alt+Q", {C(27), C('q')}, 16 * 256, false},
        {"Alt+M", {C(27), C('m')}, 50 * 256, false},
        {"Alt+1", {C(27), C('1')}, 120 * 256, false},
        {"Alt+9", {C(27), C('9')}, -32768, false},
        {"Alt+0", {C(27), C('0')}, (129 - 256) * 256, false},
        {"Alt+=", {C(27), C('=')}, (131 - 256) * 256, false},
        {"Alt+Backspace (DEL)", {C(27), C(127)}, 14 * 256, false},
        {"Alt+Backspace (^H)", {C(27), C(8)}, 14 * 256, false},
        {"e acute", {C(0xE9)}, 130, false},
        {"pound sign", {C(0xA3)}, 156, false},
        {"box corner", {C(0x2554)}, 201, false},
    };
    for (const Case& c : cases) {
        auto ev = decode(c.in, cfg);
        ASSERT_EQ(ev.size(), 1u) << c.what;
        EXPECT_EQ(ev[0].kind, InputEvent::Key) << c.what;
        EXPECT_EQ(ev[0].code, c.code) << c.what;
        EXPECT_EQ(ev[0].shift, c.shift) << c.what;
    }
}

TEST(KeyDecoding, DropsWhatHasNoCode) {
    // A CJK character has no code-page-437 form: it comes as a refusal, not as a key.
    auto cjk = decode({C(0x4E2D)});
    ASSERT_EQ(cjk.size(), 1u);
    EXPECT_TRUE(cjk[0].refused);
    EXPECT_TRUE(decode({K(KEY_F(11))}).empty());  // F11 is not a key of the program
    // Esc followed by a key with no Alt form gives both keys.
    auto ev = decode({C(27), C('[')});
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].code, 27);
    EXPECT_EQ(ev[1].code, '[');
}

TEST(KeyDecoding, SgrMouseReports) {
    auto feed = [](const std::string& report) {
        std::vector<RawInput> in{K(1100)};
        for (char c : report) in.push_back(C(c));
        return in;
    };
    struct Case {
        const char* report;
        InputEvent::Kind kind;
        int row, col, button;
    };
    const Case cases[] = {
        {"0;10;5M", InputEvent::MousePress, 5, 10, 0},   {"0;10;5m", InputEvent::MouseRelease, 5, 10, 0},
        {"2;80;25M", InputEvent::MousePress, 25, 80, 1}, {"2;80;25m", InputEvent::MouseRelease, 25, 80, 1},
        {"32;11;6M", InputEvent::MouseMove, 6, 11, 0},   {"35;40;12M", InputEvent::MouseMove, 12, 40, 0},
    };
    for (const Case& c : cases) {
        auto ev = decode(feed(c.report));
        ASSERT_EQ(ev.size(), 1u) << c.report;
        EXPECT_EQ(ev[0].kind, c.kind) << c.report;
        EXPECT_EQ(ev[0].row, c.row) << c.report;
        EXPECT_EQ(ev[0].col, c.col) << c.report;
        if (c.kind != InputEvent::MouseMove) {
            EXPECT_EQ(ev[0].button, c.button) << c.report;
        }
    }
    EXPECT_TRUE(decode(feed("64;10;5M")).empty());  // wheel
    // A key right after a report is read normally.
    auto in = feed("0;3;4M");
    in.push_back(C('x'));
    auto ev = decode(in);
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].code, 'x');
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        hb = &useHeadless();
        MOUSEON(1);
    }
    HeadlessBackend* hb = nullptr;
};

TEST_F(Input, GetkeyReturnsZeroWhenNothingWaitsAndKeepsOrder) {
    EXPECT_EQ(GETKEY(), 0);
    hb->keys({27, kUp, -32768, 130});
    EXPECT_EQ(GETKEY(), 27);
    EXPECT_EQ(GETKEY(), kUp);
    EXPECT_EQ(GETKEY(), -32768);
    EXPECT_EQ(GETKEY(), 130);
    EXPECT_EQ(GETKEY(), 0);
}

TEST_F(Input, KbflushAndShiftState) {
    hb->keys({'a', 'b'});
    KBFLUSH();
    EXPECT_EQ(GETKEY(), 0);
    hb->key(kLeft, true).key(kLeft);
    EXPECT_EQ(GETKEY(), kLeft);
    EXPECT_TRUE(lastKeyShifted());
    EXPECT_EQ(GETKEY(), kLeft);
    EXPECT_FALSE(lastKeyShifted());
}

TEST_F(Input, AltdownApproximation) {
    EXPECT_EQ(ALTDOWN(), 0);
    hb->key(altKeyFor('f'));
    EXPECT_EQ(ALTDOWN(), 1);
    EXPECT_EQ(ALTDOWN(), 1);  // the Alt key still waits
    EXPECT_EQ(GETKEY(), altKeyFor('f'));
    EXPECT_EQ(ALTDOWN(), 0);
    hb->keys({kF10, 'x'});
    EXPECT_EQ(ALTDOWN(), 1);  // F10 stands for tapping Alt: answered once and taken
    EXPECT_EQ(ALTDOWN(), 0);
    EXPECT_EQ(GETKEY(), 'x');
}

TEST(AltTable, TranslatesBothWays) {
    const char* letters = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";
    for (const char* p = letters; *p; ++p) EXPECT_EQ(altChar(altKeyFor(*p)), *p) << *p;
    EXPECT_EQ(altChar(16 * 256), 'Q');
    EXPECT_EQ(altChar((129 - 256) * 256), '0');
    EXPECT_EQ(altChar((131 - 256) * 256), '=');
    EXPECT_EQ(altChar(kUp), 0);
    EXPECT_EQ(altChar('a'), 0);
}

// Polls MOUSELEFT until it answers `want`; returns the virtual milliseconds that took.
int64_t msUntilLeft(HeadlessBackend& hb, int want) {
    int64_t t0 = hb.nowMs();
    for (int i = 0; i < 1000 && MOUSELEFT() != want; ++i) {
    }
    EXPECT_EQ(MOUSELEFT(), want);
    return hb.nowMs() - t0;
}

TEST_F(Input, AClickShowsTheButtonDownForAtLeastTheShortestClick) {
    hb->click(12, 40);  // press and release arrive together
    EXPECT_EQ(MOUSELEFT(), 1);
    EXPECT_EQ(MOUSEROW(), 12);
    EXPECT_EQ(MOUSECOL(), 40);
    int64_t down = msUntilLeft(*hb, 0);
    EXPECT_GE(down, 40);
    EXPECT_LE(down, 80);
    // A press held longer than that is released when its release comes.
    hb->press(3, 4).wait(5).release(3, 4);
    EXPECT_EQ(GETKEY(), 0);  // GETKEY does not swallow a press: the caller looks at the mouse
    EXPECT_EQ(MOUSELEFT(), 1);
    down = msUntilLeft(*hb, 0);
    EXPECT_GE(down, 5 * 55 - 10);
    EXPECT_LE(down, 5 * 55 + 40);
    hb->press(5, 6, 1);
    EXPECT_EQ(MOUSERIGHT(), 1);
    EXPECT_EQ(MOUSELEFT(), 0);
}

TEST_F(Input, AQuickClickIsSeenByAKeyAndMouseLoop) {
    // The usual dialog loop: GETKEY, then the button. Press and release arrive together,
    // then a key.
    hb->click(7, 8).key('k');
    std::vector<int> seen;
    for (int i = 0; i < 20; ++i) {
        int k = GETKEY();
        if (k) seen.push_back(k);
        int left = MOUSELEFT() ? -1 : 0;
        if (seen.empty() || seen.back() != left) seen.push_back(left);
    }
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 'k', 0}));
    // A loop that reads only keys is never held up by mouse events.
    hb->click(1, 1).click(2, 2).key('z');
    int k = 0;
    for (int i = 0; i < 50 && k == 0; ++i) k = GETKEY();
    EXPECT_EQ(k, 'z');
}

TEST_F(Input, APressIsReadWhereItHappenedEvenWithAMotionRightBehindIt) {
    // A press and a motion in one burst, as a fast drag sends them.
    hb->press(5, 10).move(9, 30).wait(3).release(9, 30);
    EXPECT_EQ(GETKEY(), 0);
    EXPECT_EQ(MOUSELEFT(), 1);
    EXPECT_EQ(MOUSEROW(), 5);
    EXPECT_EQ(MOUSECOL(), 10);
    EXPECT_EQ(GETKEY(), 0);  // a key query in between does not move the pointer either
    EXPECT_EQ(MOUSEROW(), 5);
    // The next look at the buttons lets the motion in.
    EXPECT_EQ(MOUSELEFT(), 1);
    EXPECT_EQ(MOUSEROW(), 9);
    EXPECT_EQ(MOUSECOL(), 30);
    // A loop that stops looking at the buttons after a fresh press is not held up: the
    // motion and the key behind it come in once it has found nothing for a while.
    hb->wait(5).press(2, 2).move(3, 3).key('k');
    for (int i = 0; i < 400 && MOUSEROW() != 2; ++i) GETKEY();
    ASSERT_EQ(MOUSELEFT(), 1);  // the fresh press, seen: the pointer stays at (2, 2)
    int k = 0;
    for (int i = 0; i < 100 && k == 0; ++i) k = GETKEY();
    EXPECT_EQ(k, 'k');
    EXPECT_EQ(MOUSEROW(), 3);
}

TEST_F(Input, VirtualPointerAndRange) {
    MOUSEPOS(12, 40);
    EXPECT_EQ(MOUSEROW(), 12);
    EXPECT_EQ(MOUSECOL(), 40);
    hb->move(3, 3);
    EXPECT_EQ(MOUSEROW(), 3);  // a real movement ends the virtual position
    MOUSERANGE(5, 10, 20, 30);
    EXPECT_EQ(MOUSEROW(), 5);
    EXPECT_EQ(MOUSECOL(), 20);
    hb->move(25, 80);
    EXPECT_EQ(MOUSEROW(), 10);
    EXPECT_EQ(MOUSECOL(), 30);
    MOUSEPOS(1, 1);
    EXPECT_EQ(MOUSEROW(), 5);
    EXPECT_EQ(MOUSECOL(), 20);
}

TEST_F(Input, MouseOffOrAbsentAnswersZero) {
    hb->press(12, 40);
    EXPECT_EQ(MOUSEON(0), 0);
    EXPECT_EQ(MOUSELEFT(), 0);
    EXPECT_EQ(MOUSEROW(), 0);
    EXPECT_EQ(MOUSECOL(), 0);
    MOUSEPOS(5, 5);
    EXPECT_EQ(MOUSEON(1), 1);
    hb->setMouse(false);
    EXPECT_EQ(MOUSEON(1), 0);
    EXPECT_EQ(mousePresent(), 0);
}

TEST_F(Input, ExhaustedScriptFailsInsteadOfHanging) {
    hb->setIdleLimitMs(500);
    EXPECT_THROW(
        {
            for (;;) GETKEY();
        },
        ScriptExhausted);
    useHeadless().setIdleLimitMs(500);
    MOUSEON(1);
    EXPECT_THROW(
        {
            for (;;) MOUSELEFT();
        },
        ScriptExhausted);
}

}  // namespace
}  // namespace pavix
