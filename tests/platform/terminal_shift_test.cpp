// The screen writer on terminals that insert and delete cells within a row: a row whose cells
// moved one column left or right (a window moved sideways) goes out as a cell deleted or a
// blank inserted at its first change, then what is left to draw; every change still leaves
// the new screen on an emulated terminal. Terminals without them get the bytes they always got.
#include <gtest/gtest.h>

#include <random>

#include <pavix/terminal/internal/terminal_output.h>

#include "terminal_emulator.h"
#include "test_screens.h"

namespace pavix {
namespace {

using test::blank;
using test::dialogScreen;
using test::fill;
using test::runCaps;
using test::text;

TerminalCaps shiftCaps(TerminalCaps caps = runCaps()) {
    caps.insertCell = "\033[@";
    caps.deleteCell = "\033[P";
    return caps;
}

// How many cells the bytes insert or delete.
int shifts(const std::string& bytes) {
    int n = 0;
    for (const char* s : {"\033[@", "\033[P", "\033[1@", "\033[1P"})
        for (size_t p = bytes.find(s); p != std::string::npos; p = bytes.find(s, p + 1)) ++n;
    return n;
}

TEST(TerminalShift, CapabilitiesAreTakenInTheirAnsiFormsAndBothTogether) {
    const std::string ich = "\033[%p1%d@", dch = "\033[%p1%dP";
    const struct {
        const char* what;
        std::string ich1, ich, dch1, dch, insert, remove;
    } cases[] = {
        {"xterm, tmux, screen, st: ich with a count, dch1", "", ich, "\033[P", dch, "\033[1@", "\033[P"},
        {"linux: both without counts", "\033[@", ich, "\033[P", dch, "\033[@", "\033[P"},
        {"rxvt: no deletion", "\033[@", ich, "", "", "", ""},
        {"vt102: no insertion", "", "", "\033[P", "", "", ""},
        {"vt100: neither", "", "", "", "", "", ""},
        {"another form", "", "\033[%p1%dI", "\033[P", dch, "", ""},
    };
    for (const auto& c : cases) {
        TerminalCaps caps;
        readShiftCaps(caps, c.ich1, c.ich, c.dch1, c.dch);
        EXPECT_EQ(caps.insertCell, c.insert) << c.what;
        EXPECT_EQ(caps.deleteCell, c.remove) << c.what;
    }
}

struct Move {
    const char* what;
    ScreenImage a, b;
    TerminalCaps caps = shiftCaps();
    int colOff = 0;
    bool shifted = true;  // the change goes out with cells inserted or deleted
};

// The dialog on the canvas down to the last row, its bottom on it.
ScreenImage toTheBottom(int left) {
    ScreenImage im = dialogScreen(15, left);
    fill(im, 24, 0, 80, 176, 0x17);
    return im;
}

std::vector<Move> moves() {
    auto caps = [](auto change) {
        TerminalCaps c = shiftCaps();
        change(c);
        return c;
    };
    ScreenImage edited = dialogScreen(6, 11);
    text(edited, 9, 15, "Named", 0x1E);
    return {
        {"left one column", dialogScreen(6, 11), dialogScreen(6, 10)},
        {"right one column", dialogScreen(6, 10), dialogScreen(6, 11)},
        {"to the left edge", dialogScreen(6, 1), dialogScreen(6, 0)},
        {"to the right edge", dialogScreen(6, 37), dialogScreen(6, 38)},
        {"a move and other changes", dialogScreen(6, 12), edited},
        {"without run sequences", dialogScreen(6, 11), dialogScreen(6, 10), shiftCaps(TerminalCaps{})},
        {"eight colours, no bce", dialogScreen(6, 10), dialogScreen(6, 11), caps([](TerminalCaps& c) {
             c.colours = TerminalCaps::Eight;
             c.bce = false;
         })},
        {"onto the bottom row without xenl", toTheBottom(11), toTheBottom(10),
         caps([](TerminalCaps& c) { c.xenl = false; })},
        {"a wider terminal: no shift", dialogScreen(6, 11), dialogScreen(6, 10),
         caps([](TerminalCaps& c) { c.cols = 100; }), 10, false},
        {"two columns: no shift", dialogScreen(6, 12), dialogScreen(6, 10), shiftCaps(), 0, false},
    };
}

// Screen A, then B: the emulator shows B; a window moved sideways goes out with cells inserted
// or deleted and costs less than drawing its rows again; nothing is left to send.
TEST(TerminalShift, RowsMovedSidewaysShiftAndShowTheNewScreen) {
    for (const Move& m : moves()) {
        ScreenWriter w(m.caps);
        w.setOrigin(0, m.colOff);
        test::Emulator e(m.caps.cols, m.caps.lines, m.caps.xenl, false, m.caps.bce);
        e.feed(w.update(m.a));
        const std::string bytes = w.update(m.b);
        e.feed(bytes);
        EXPECT_EQ(e.differences(m.b, m.caps.colours, !m.caps.xenl, 0, m.colOff), std::vector<std::string>{}) << m.what;
        EXPECT_EQ(e.faults(), std::vector<std::string>{}) << m.what;
        EXPECT_EQ(shifts(bytes) > 0, m.shifted) << m.what;
        TerminalCaps still = m.caps;
        still.insertCell = still.deleteCell = "";
        ScreenWriter plain(still);
        plain.setOrigin(0, m.colOff);
        plain.update(m.a);
        const size_t plainBytes = plain.update(m.b).size();
        if (m.shifted) EXPECT_LT(bytes.size() * 2, plainBytes) << m.what;
        else EXPECT_EQ(bytes.size(), plainBytes) << m.what;
        EXPECT_EQ(w.update(m.b), "") << m.what;
    }
}

// Random rounds: the dialog moved sideways by one or two columns, blocks of rows moved along
// a span, cells changed, on each kind of terminal.
TEST(TerminalShift, RandomSidewaysRoundsShowTheNewScreen) {
    struct Kind {
        const char* what;
        TerminalCaps caps;
    };
    auto with = [](TerminalCaps c, auto change) {
        change(c);
        return c;
    };
    const Kind kinds[] = {
        {"REP, ECH and EL", shiftCaps()},
        {"no run sequences", shiftCaps(TerminalCaps{})},
        {"no xenl", with(shiftCaps(), [](TerminalCaps& c) { c.xenl = false; })},
        {"eight colours, no bce", with(shiftCaps(),
                                       [](TerminalCaps& c) {
                                           c.colours = TerminalCaps::Eight;
                                           c.bce = false;
                                       })},
        {"scrolls too", with(shiftCaps(), [](TerminalCaps& c) { c.scroll = c.scrollCount = true; })},
        {"a shorter terminal", with(shiftCaps(), [](TerminalCaps& c) { c.lines = 20; })},
    };
    const uint8_t chars[] = {32, 32, 'a', 'b', 205, 176};
    const uint8_t attrs[] = {0x07, 0x1F, 0x70, 0x17, 0x30};
    for (const Kind& k : kinds) {
        ScreenWriter w(k.caps);
        test::Emulator e(k.caps.cols, k.caps.lines, k.caps.xenl, false, k.caps.bce);
        std::mt19937 rng(7);
        int top = 6, left = 20, shifted = 0;
        for (int round = 0; round < 200; ++round) {
            const int d = static_cast<int>(rng() % 5) - 2;
            left = std::clamp(left + (d == 0 ? 1 : d), 0, 38);
            if (rng() % 8 == 0) top = static_cast<int>(rng() % 15) + 1;
            ScreenImage im = dialogScreen(top, left);
            // A span of rows whose cells from some column on moved one column.
            if (rng() % 3 == 0) {
                const int r0 = static_cast<int>(rng() % 24), r1 = std::min(24, r0 + static_cast<int>(rng() % 6));
                const int c0 = static_cast<int>(rng() % 60);
                for (int r = r0; r <= r1; ++r) {
                    Cell* row = &im.cells[static_cast<size_t>(r * 80)];
                    if (rng() % 2 == 0) std::copy(row + c0 + 1, row + 80, row + c0);
                    else std::copy_backward(row + c0, row + 79, row + 80);
                }
            }
            for (int n = static_cast<int>(rng() % 4); n > 0; --n)
                fill(im, static_cast<int>(rng() % 25), static_cast<int>(rng() % 80), 1 + static_cast<int>(rng() % 20),
                     chars[rng() % 6], attrs[rng() % 5]);
            const std::string bytes = w.update(im);
            shifted += shifts(bytes) > 0;
            e.feed(bytes);
            ASSERT_EQ(e.differences(im, k.caps.colours, !k.caps.xenl), std::vector<std::string>{})
                << k.what << ", round " << round;
            ASSERT_EQ(e.faults(), std::vector<std::string>{}) << k.what << ", round " << round;
        }
        EXPECT_GE(shifted, 40) << k.what;
    }
}

}  // namespace
}  // namespace pavix
