// The screen writer on terminals that scroll a region of rows: a block of rows that moved up
// or down goes out as a scroll and the rows it uncovers are drawn whole; every change still
// leaves the new screen on an emulated terminal. Terminals without scrolling get the bytes
// they always got.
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

// Rows first to last (0-based) of the screen moved by d rows (down when positive); the rows
// they leave keep what they had.
ScreenImage shifted(const ScreenImage& im, int first, int last, int d) {
    ScreenImage out = im;
    for (int r = first; r <= last; ++r) {
        const int to = r + d;
        if (to < 0 || to >= im.rows) continue;
        for (int c = 0; c < 80; ++c)
            out.cells[static_cast<size_t>(to * 80 + c)] = im.cells[static_cast<size_t>(r * 80 + c)];
    }
    return out;
}

// A sequence of screens: the dialog moved down and up by one and by several rows, across,
// then random rounds of blocks of rows moved and cells changed.
std::vector<ScreenImage> sequence(unsigned seed, int rounds) {
    std::vector<ScreenImage> v = {blank(),
                                  dialogScreen(5, 10),
                                  dialogScreen(6, 10),
                                  dialogScreen(9, 10),
                                  dialogScreen(8, 10),
                                  dialogScreen(2, 10),
                                  dialogScreen(2, 12),
                                  dialogScreen(14, 30),
                                  dialogScreen(1, 30),
                                  dialogScreen(14, 0)};
    std::mt19937 rng(seed);
    const uint8_t chars[] = {32, 32, 'a', 'b', 205, 176};
    const uint8_t attrs[] = {0x07, 0x1F, 0x70, 0x17, 0x30};
    ScreenImage im = v.back();
    for (int round = 0; round < rounds; ++round) {
        const int first = static_cast<int>(rng() % 25), last = first + static_cast<int>(rng() % (25 - first));
        const int d = static_cast<int>(rng() % 13) - 6;
        im = shifted(im, first, last, d);
        for (int k = static_cast<int>(rng() % 6); k > 0; --k)
            fill(im, static_cast<int>(rng() % 25), static_cast<int>(rng() % 80), 1 + static_cast<int>(rng() % 30),
                 chars[rng() % 6], attrs[rng() % 5]);
        v.push_back(im);
    }
    return v;
}

TerminalCaps scrollCaps(bool count) {
    TerminalCaps caps = runCaps();
    caps.scroll = true;
    caps.scrollCount = count;
    return caps;
}

uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Terminals without a scroll region get, byte for byte, what the writer sent before it could
// scroll: the sizes and checksums of the whole sequence, drawn on each kind of terminal.
TEST(TerminalScroll, WithoutScrollingTheBytesAreUnchanged) {
    struct Kind {
        const char* what;
        TerminalCaps caps;
        int rowOff = 0, colOff = 0;
        size_t bytes;
        uint64_t sum;
    };
    auto with = [](TerminalCaps c, auto change) {
        change(c);
        return c;
    };
    const Kind kinds[] = {
        {"plain ANSI", TerminalCaps{}, 0, 0, 48752, 0x420314f12c75a98full},
        {"REP, ECH and EL", runCaps(), 0, 0, 21305, 0x554ae6daafeb6087ull},
        {"no xenl", with(runCaps(), [](TerminalCaps& c) { c.xenl = false; }), 0, 0, 21304, 0x3a1ac11bb7691ee8ull},
        {"eight colours, no bce",
         with(runCaps(),
              [](TerminalCaps& c) {
                  c.colours = TerminalCaps::Eight;
                  c.bce = false;
              }),
         // Without background erase every blank is written: an erase would leave default colours.
         0, 0, 22275, 0x920c1b20a8e4dde3ull},
        {"mono, EL only",
         with(TerminalCaps{},
              [](TerminalCaps& c) {
                  c.colours = TerminalCaps::Mono;
                  c.el = true;
              }),
         0, 0, 44674, 0xd7fe36cbf5e5ba93ull},
        {"a larger terminal",
         with(runCaps(),
              [](TerminalCaps& c) {
                  c.cols = 100;
                  c.lines = 30;
              }),
         3, 10, 21669, 0x2c6843b2dce5406dull},
        // Wider than the screen, placed in its middle: nothing outside the screen may move.
        {"a larger terminal that scrolls",
         with(scrollCaps(true),
              [](TerminalCaps& c) {
                  c.cols = 100;
                  c.lines = 30;
              }),
         3, 10, 21669, 0x2c6843b2dce5406dull},
    };
    for (const Kind& k : kinds) {
        ScreenWriter w(k.caps);
        w.setOrigin(k.rowOff, k.colOff);
        std::string all;
        for (const ScreenImage& im : sequence(5, 40)) all += w.update(im);
        EXPECT_EQ(all.size(), k.bytes) << k.what;
        EXPECT_EQ(fnv(all), k.sum) << k.what;
    }
}

TEST(TerminalScroll, CapabilitiesAreTakenInTheirAnsiForms) {
    const std::string csr = "\033[%i%p1%d;%p2%dr", indn = "\033[%p1%dS", rin = "\033[%p1%dT";
    const struct {
        const char* what;
        std::string csr, ind, ri, indn, rin;
        bool scroll, count;
    } cases[] = {
        {"xterm, tmux, screen", csr, "\n", "\033M", indn, rin, true, true},
        {"vt100 (padding taken out), linux: no counts", csr, "\n", "\033M", "", "", true, false},
        {"a count one way only", csr, "\n", "\033M", indn, "", true, false},
        {"no region", "", "\n", "\033M", indn, rin, false, false},
        {"another region form", "\033[%p1%d;%p2%dr", "\n", "\033M", indn, rin, false, false},
        {"no reverse index", csr, "\n", "", indn, rin, false, false},
        {"another index", csr, "\033D", "\033M", indn, rin, false, false},
    };
    for (const auto& c : cases) {
        TerminalCaps caps;
        readScrollCaps(caps, c.csr, c.ind, c.ri, c.indn, c.rin);
        EXPECT_EQ(caps.scroll, c.scroll) << c.what;
        EXPECT_EQ(caps.scrollCount, c.count) << c.what;
    }
}

struct Move {
    const char* what;
    ScreenImage a, b;
    TerminalCaps caps = scrollCaps(true);
    int rowOff = 0;
    bool scrolls = true;  // the change goes out as a scroll
};

ScreenImage withStatus(ScreenImage im, const std::string& s) {
    text(im, 24, 10, s, 0x30);
    return im;
}

// The canvas down to the last row, the dialog's bottom on it.
ScreenImage toTheBottom(int top) {
    ScreenImage im = dialogScreen(top, 20);
    if (top + 9 < 24) fill(im, 24, 0, 80, 176, 0x17);
    return im;
}

std::vector<Move> moves() {
    auto caps = [](bool count, auto change) {
        TerminalCaps c = scrollCaps(count);
        change(c);
        return c;
    };
    auto noXenl = [](TerminalCaps& c) { c.xenl = false; };
    auto taller = [](TerminalCaps& c) { c.lines = 31; };
    ScreenImage edited = dialogScreen(9, 10);
    text(edited, 12, 14, "Named", 0x1E);
    ScreenImage whole = blank();
    for (int r = 0; r < 25; ++r) fill(whole, r, 0, 80, static_cast<uint8_t>('A' + r), static_cast<uint8_t>(r % 7 + 1));
    std::vector<Move> v = {
        {"down one row", dialogScreen(5, 10), dialogScreen(6, 10)},
        {"up one row", dialogScreen(6, 10), dialogScreen(5, 10)},
        {"down several rows", dialogScreen(3, 10), dialogScreen(9, 10)},
        {"up several rows", dialogScreen(12, 10), dialogScreen(4, 10)},
        {"down one row by index", dialogScreen(5, 10), dialogScreen(6, 10), scrollCaps(false)},
        {"up several rows by reverse index", dialogScreen(12, 10), dialogScreen(4, 10), scrollCaps(false)},
        {"a move and other changes", withStatus(dialogScreen(8, 10), "moved"), withStatus(edited, "again")},
        {"under the menu row", dialogScreen(2, 10), dialogScreen(1, 10)},
        {"from under the menu row", dialogScreen(1, 10), dialogScreen(3, 10)},
        {"onto the status row", dialogScreen(13, 10), dialogScreen(15, 10)},
        {"every row of the screen", whole, shifted(whole, 0, 24, -3)},
        {"every row of the screen, down", whole, shifted(whole, 0, 24, 2)},
        {"onto the bottom row without xenl", toTheBottom(13), toTheBottom(15), caps(true, noXenl)},
        {"off the bottom row without xenl", toTheBottom(15), toTheBottom(12), caps(false, noXenl)},
        {"a taller terminal", dialogScreen(5, 10), dialogScreen(8, 10), caps(true, taller)},
        {"a taller terminal, the screen lower down", dialogScreen(9, 10), dialogScreen(6, 10), caps(false, taller), 4},
        {"a taller terminal, at the screen's bottom", toTheBottom(13), toTheBottom(15), caps(true, taller), 6},
        {"a wider terminal: no scroll", dialogScreen(5, 10), dialogScreen(6, 10),
         caps(true, [](TerminalCaps& c) { c.cols = 81; }), 0, false},
        {"one short row moved: no scroll",
         [] {
             ScreenImage im = blank();
             text(im, 3, 0, "ab", 0x07);
             return im;
         }(),
         [] {
             ScreenImage im = blank();
             text(im, 4, 0, "ab", 0x07);
             return im;
         }(),
         scrollCaps(true), 0, false},
    };
    return v;
}

bool hasRegion(const std::string& bytes) {
    for (size_t p = bytes.find("\033["); p != std::string::npos; p = bytes.find("\033[", p + 1)) {
        size_t q = p + 2;
        while (q < bytes.size() && ((bytes[q] >= '0' && bytes[q] <= '9') || bytes[q] == ';')) ++q;
        if (q < bytes.size() && bytes[q] == 'r' && q > p + 2) return true;
    }
    return false;
}

// Screen A, then B: the emulator shows B; a moved block goes out as a scroll and costs less
// than drawing it again.
TEST(TerminalScroll, MovedRowsScrollAndShowTheNewScreen) {
    for (const Move& m : moves()) {
        ScreenWriter w(m.caps);
        w.setOrigin(m.rowOff, 0);
        test::Emulator e(m.caps.cols, m.caps.lines, m.caps.xenl, false, m.caps.bce);
        e.feed(w.update(m.a));
        const std::string bytes = w.update(m.b);
        e.feed(bytes);
        EXPECT_EQ(e.differences(m.b, m.caps.colours, !m.caps.xenl, m.rowOff), std::vector<std::string>{}) << m.what;
        EXPECT_EQ(e.faults(), std::vector<std::string>{}) << m.what;
        EXPECT_EQ(hasRegion(bytes), m.scrolls) << m.what;
        TerminalCaps still = m.caps;
        still.scroll = still.scrollCount = false;
        ScreenWriter plain(still);
        plain.setOrigin(m.rowOff, 0);
        plain.update(m.a);
        const size_t plainBytes = plain.update(m.b).size();
        if (m.scrolls) EXPECT_LT(bytes.size(), plainBytes) << m.what;
        else EXPECT_EQ(bytes.size(), plainBytes) << m.what;
        // Nothing changed afterwards: nothing to send.
        EXPECT_EQ(w.update(m.b), "") << m.what;
    }
}

// Without xenl the bottom row stays out of the scroll: its last cell is never written, and
// what the terminal leaves there must never be moved up into sight. Every row scrolls up a
// row at each step, the last cell of every row a black blank among blue ones.
TEST(TerminalScroll, WithoutXenlTheBottomRowStaysInPlace) {
    TerminalCaps caps = scrollCaps(true);
    caps.xenl = false;
    ScreenWriter w(caps);
    test::Emulator e(80, 25, false);
    for (int step = 0; step < 4; ++step) {
        ScreenImage im = blank();
        for (int r = 0; r < 25; ++r) fill(im, r, 0, 79, static_cast<uint8_t>('a' + r + step), 0x1F);
        const std::string bytes = w.update(im);
        e.feed(bytes);
        EXPECT_EQ(e.differences(im, caps.colours, true), std::vector<std::string>{}) << "step " << step;
        if (step > 0) {
            EXPECT_TRUE(hasRegion(bytes)) << "step " << step;
        }
    }
    EXPECT_EQ(e.faults(), std::vector<std::string>{});
}

// Leaving after a scroll gives the whole terminal back as the scroll region, in case an update
// was cut short between its writes; leaving without one sends what it always sent.
TEST(TerminalScroll, LeavingAfterAScrollResetsTheRegion) {
    ScreenWriter w(scrollCaps(true));
    w.update(dialogScreen(5, 10));
    const std::string plain = w.leave();
    EXPECT_EQ(plain.find("\033[r"), std::string::npos);
    w.update(dialogScreen(5, 10));
    ASSERT_TRUE(hasRegion(w.update(dialogScreen(6, 10))));
    EXPECT_EQ(w.leave(), "\033[r" + plain);
    w.update(dialogScreen(6, 10));
    EXPECT_EQ(w.leave(), plain);
}

// A window moved by one row costs a fraction of drawing its rows again.
TEST(TerminalScroll, AMoveCostsAFractionOfTheRowsDrawnAgain) {
    for (const bool count : {true, false}) {
        ScreenWriter w(scrollCaps(count)), plain(runCaps());
        w.update(dialogScreen(5, 10));
        plain.update(dialogScreen(5, 10));
        const size_t bytes = w.update(dialogScreen(6, 10)).size(), before = plain.update(dialogScreen(6, 10)).size();
        EXPECT_LE(bytes * 3, before) << bytes << " against " << before << (count ? "" : " (by index)");
    }
}

// Random rounds of blocks of rows moved and cells changed, on each kind of terminal.
TEST(TerminalScroll, RandomShiftedRoundsShowTheNewScreen) {
    struct Kind {
        const char* what;
        TerminalCaps caps;
        int rowOff = 0;
    };
    auto with = [](TerminalCaps c, auto change) {
        change(c);
        return c;
    };
    const Kind kinds[] = {
        {"counts", scrollCaps(true)},
        {"index and reverse index", scrollCaps(false)},
        {"no xenl", with(scrollCaps(true), [](TerminalCaps& c) { c.xenl = false; })},
        {"eight colours, no bce", with(scrollCaps(false),
                                       [](TerminalCaps& c) {
                                           c.colours = TerminalCaps::Eight;
                                           c.bce = false;
                                       })},
        {"mono, EL only", with(TerminalCaps{},
                               [](TerminalCaps& c) {
                                   c.colours = TerminalCaps::Mono;
                                   c.el = c.scroll = true;
                               })},
        {"no run sequences", with(TerminalCaps{}, [](TerminalCaps& c) { c.scroll = c.scrollCount = true; })},
        {"a taller terminal", with(scrollCaps(true), [](TerminalCaps& c) { c.lines = 32; }), 5},
        {"a shorter terminal", with(scrollCaps(true), [](TerminalCaps& c) { c.lines = 20; })},
    };
    for (const Kind& k : kinds) {
        ScreenWriter w(k.caps);
        w.setOrigin(k.rowOff, 0);
        test::Emulator e(k.caps.cols, k.caps.lines, k.caps.xenl, false, k.caps.bce);
        int scrolls = 0, round = 0;
        for (const ScreenImage& im : sequence(11, 150)) {
            const std::string bytes = w.update(im);
            scrolls += hasRegion(bytes);
            e.feed(bytes);
            ASSERT_EQ(e.differences(im, k.caps.colours, !k.caps.xenl, k.rowOff), std::vector<std::string>{})
                << k.what << ", round " << round;
            ASSERT_EQ(e.faults(), std::vector<std::string>{}) << k.what << ", round " << round;
            ++round;
        }
        EXPECT_GE(scrolls, 20) << k.what;
    }
}

}  // namespace
}  // namespace pavix
