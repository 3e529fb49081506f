// The screen writer on terminals with REP, ECH and EL: every change of screen A into
// screen B leaves screen B on an emulated terminal (row ends, the last row, attributes,
// reversed blanks), and costs little more than the fewest bytes that could do it. Also the
// byte-cost yardstick itself and terminfo padding.
#include <gtest/gtest.h>

#include <random>

#include <pavix/terminal/internal/terminal_output.h>

#include "repaint_estimate.h"

#include "terminal_emulator.h"
#include "test_screens.h"

namespace pavix {
namespace {

using test::blank;
using test::dialogScreen;
using test::fill;
using test::runCaps;
using test::text;

struct Change {
    const char* what;
    std::function<ScreenImage()> a, b;  // a returns a blank screen with no cells drawn for a first paint
    TerminalCaps caps = runCaps();
};

std::vector<Change> changes() {
    auto blankScreen = [] { return blank(); };
    std::vector<Change> v = {
        {"a first screen with a dialog", blankScreen, [] { return dialogScreen(5, 10); }},
        {"the dialog moved one row down", [] { return dialogScreen(5, 10); }, [] { return dialogScreen(6, 10); }},
        {"the dialog moved one column right", [] { return dialogScreen(5, 10); }, [] { return dialogScreen(5, 11); }},
        {"the dialog moved to the right edge", [] { return dialogScreen(5, 10); }, [] { return dialogScreen(5, 38); }},
        {"a coloured row blanked to its end",
         [] {
             ScreenImage im = blank();
             text(im, 3, 0, std::string(80, 'a'), 0x1F);
             return im;
         },
         [] {
             ScreenImage im = blank();
             text(im, 3, 0, "abc", 0x1F);
             fill(im, 3, 3, 77, 32, 0x1F);
             return im;
         }},
        {"blanks inside a row, then text",
         [] {
             ScreenImage im = blank();
             text(im, 2, 0, std::string(80, 'q'), 0x07);
             return im;
         },
         [] {
             ScreenImage im = blank();
             text(im, 2, 0, "q", 0x07);
             fill(im, 2, 1, 60, 32, 0x07);
             text(im, 2, 61, std::string(19, 'q'), 0x07);
             return im;
         }},
        {"reversed blanks are written, not erased", [] { return blank(); },
         [] {
             ScreenImage im = blank();
             fill(im, 4, 0, 80, 32, 0x70);
             return im;
         },
         [] {
             TerminalCaps c = runCaps();
             c.colours = TerminalCaps::Mono;
             return c;
         }()},
        {"blink and bold runs on an eight-colour terminal", [] { return blank(); },
         [] {
             ScreenImage im = blank();
             fill(im, 7, 5, 30, 'b', 0x8E);
             fill(im, 7, 35, 30, 'c', 0x0E);
             fill(im, 7, 65, 15, 32, 0x40);
             return im;
         },
         [] {
             TerminalCaps c = runCaps();
             c.colours = TerminalCaps::Eight;
             return c;
         }()},
        {"a run into the last cell of a terminal that wraps at once", [] { return blank(); },
         [] {
             ScreenImage im = blank();
             fill(im, 24, 0, 80, 196, 0x1F);
             fill(im, 23, 70, 10, 32, 0x20);
             return im;
         },
         [] {
             TerminalCaps c = runCaps();
             c.xenl = false;
             return c;
         }()},
        {"a terminal wider than the screen: no EL into the columns beyond",
         [] {
             ScreenImage im = blank();
             fill(im, 1, 0, 80, 'z', 0x1F);
             return im;
         },
         [] {
             ScreenImage im = blank();
             fill(im, 1, 0, 80, 32, 0x1F);
             return im;
         },
         [] {
             TerminalCaps c = runCaps();
             c.cols = 100;
             return c;
         }()},
        {"REP only after ASCII characters (inside tmux)", [] { return dialogScreen(2, 2); },
         [] { return dialogScreen(12, 30); },
         [] {
             TerminalCaps c = runCaps();
             c.repeatsAny = false;
             return c;
         }()},
        {"without background erase every blank is written", [] { return blank(); }, [] { return dialogScreen(3, 3); },
         [] {
             TerminalCaps c = runCaps();
             c.bce = false;
             return c;
         }()},
    };
    return v;
}

// Paints screen A (from a blank terminal), then B; the emulator must show B.
TEST(TerminalRuns, ScreenAToScreenBShowsScreenB) {
    for (const Change& ch : changes()) {
        ScreenWriter w(ch.caps);
        test::Emulator e(ch.caps.cols, ch.caps.lines, ch.caps.xenl, !ch.caps.repeatsAny, ch.caps.bce);
        const ScreenImage a = ch.a(), b = ch.b();
        e.feed(w.update(a));
        const std::string bytes = w.update(b);
        e.feed(bytes);
        EXPECT_EQ(e.differences(b, ch.caps.colours, !ch.caps.xenl), std::vector<std::string>{}) << ch.what;
        EXPECT_EQ(e.faults(), std::vector<std::string>{}) << ch.what;
    }
}

// The screen placed inside a larger terminal: the runs stay inside its columns, EL only where
// the screen reaches the terminal's right edge.
TEST(TerminalRuns, AScreenPlacedInALargerTerminal) {
    for (const int colOff : {0, 7, 20}) {
        TerminalCaps caps = runCaps();
        caps.cols = 80 + colOff;
        caps.lines = 30;
        ScreenWriter w(caps);
        w.setOrigin(3, colOff);
        test::Emulator e(caps.cols, caps.lines);
        e.feed(w.update(dialogScreen(5, 10)));
        const ScreenImage b = dialogScreen(9, 30);
        e.feed(w.update(b));
        EXPECT_EQ(e.differences(b, caps.colours, false, 3, colOff), std::vector<std::string>{}) << colOff;
        // Left of the screen the terminal keeps the clear's blanks.
        for (int r = 0; r < caps.lines; ++r)
            for (int c = 0; c < colOff; ++c) ASSERT_EQ(test::Emulator::looks(e.at(r, c)).style.bg, 0) << r << "," << c;
        EXPECT_EQ(e.faults(), std::vector<std::string>{});
    }
}

// Random screens of few characters and colours (many runs, many gaps), changed at random.
TEST(TerminalRuns, RandomChangesShowTheNewScreen) {
    std::mt19937 rng(17);
    const uint8_t chars[] = {32, 32, 32, 'a', 'b', 205, 176};
    const uint8_t attrs[] = {0x07, 0x1F, 0x70, 0x8E, 0x30};
    for (int colours = 0; colours < 3; ++colours) {
        TerminalCaps caps = runCaps();
        caps.colours = static_cast<TerminalCaps::Colours>(colours);
        caps.bce = colours != 1;
        ScreenWriter w(caps);
        test::Emulator e(80, 25, true, false, caps.bce);
        ScreenImage im = blank();
        for (int round = 0; round < 60; ++round) {
            const int changesNow = 1 + static_cast<int>(rng() % 400);
            for (int k = 0; k < changesNow; ++k) {
                const int len = 1 + static_cast<int>(rng() % 20);
                fill(im, static_cast<int>(rng() % 25), static_cast<int>(rng() % 80), len, chars[rng() % 7],
                     attrs[rng() % 5]);
            }
            e.feed(w.update(im));
            ASSERT_EQ(e.differences(im, caps.colours), std::vector<std::string>{})
                << "colours " << colours << " round " << round;
        }
        EXPECT_EQ(e.faults(), std::vector<std::string>{});
    }
}

// The writer stays within 1.3 times the fewest bytes with runs, and never sends more than
// without them.
TEST(TerminalRuns, BytesStayNearTheEstimate) {
    const struct {
        const char* what;
        ScreenImage a, b;
        bool first;
    } cases[] = {
        {"first screen", blank(), dialogScreen(5, 10), true},
        {"move down", dialogScreen(5, 10), dialogScreen(6, 10), false},
        {"move right", dialogScreen(5, 10), dialogScreen(5, 11), false},
        {"move across", dialogScreen(5, 10), dialogScreen(12, 30), false},
    };
    for (const auto& c : cases) {
        ScreenWriter w(runCaps());
        w.update(c.a);
        const size_t bytes = c.first ? ScreenWriter(runCaps()).update(c.b).size() : w.update(c.b).size();
        const ScreenImage* from = c.first ? nullptr : &c.a;
        const size_t withRuns = repaintEstimate(from, c.b, true), without = repaintEstimate(from, c.b, false);
        EXPECT_LE(static_cast<double>(bytes), 1.3 * static_cast<double>(withRuns))
            << c.what << ": " << bytes << " bytes, estimate " << withRuns;
        EXPECT_LE(withRuns, without) << c.what;
        ScreenWriter plain;
        plain.update(c.a);
        const size_t plainBytes = c.first ? ScreenWriter().update(c.b).size() : plain.update(c.b).size();
        EXPECT_LE(bytes, plainBytes) << c.what;
    }
}

// The writer weighs moves by their counted length: it matches the move it writes.
TEST(TerminalRuns, CountedMovesMatchTheMovesWritten) {
    for (const int off : {0, 3}) {
        ScreenWriter w(runCaps());
        w.setOrigin(off, off);
        const int places[][2] = {{-1, -1}, {0, 0},  {0, 1}, {0, 9},   {0, 10},
                                 {4, 0},   {4, 79}, {9, 9}, {10, 10}, {24, 99}};
        for (const auto& from : places)
            for (const auto& to : places) {
                if (to[0] < 0) continue;
                EXPECT_EQ(w.moveLength(from[0], from[1], to[0], to[1]),
                          w.moveString(from[0], from[1], to[0], to[1]).size())
                    << from[0] << "," << from[1] << " to " << to[0] << "," << to[1] << " origin " << off;
            }
    }
}

TEST(TerminalRuns, EstimateCountsMovesColoursAndRuns) {
    ScreenImage row = blank();
    fill(row, 0, 0, 80, 'x', 0x07);
    const size_t clear = std::string("\033[0;37;40m\033[H\033[2J").size();
    // Without runs: 80 characters; with them: one character and "\033[79b".
    EXPECT_EQ(repaintEstimate(nullptr, row, false), clear + 80);
    EXPECT_EQ(repaintEstimate(nullptr, row, true), clear + 1 + 5);
    // From that row to blanks again: EL at the row's start after an address (the style before
    // is taken as the one needed).
    const ScreenImage empty = blank();
    EXPECT_EQ(repaintEstimate(&row, empty, true), std::string("\033[1;1H\033[K").size());
    // Nothing changed: nothing to send.
    EXPECT_EQ(repaintEstimate(&row, row, true), 0u);
    // Two changed cells: an address, the character, and for the second a move and its colours.
    ScreenImage two = row;
    fill(two, 4, 9, 1, 'y', 0x1F);
    fill(two, 4, 20, 1, 'z', 0x1E);
    EXPECT_EQ(repaintEstimate(&row, two, true), std::string("\033[5;10Hy\033[10C\033[93mz").size());
}

// Terminals without the run sequences get every changed cell as a character, as before.
TEST(TerminalRuns, WithoutRunSequencesEveryCellIsACharacter) {
    ScreenWriter w;
    const std::string out = w.update(dialogScreen(5, 10));
    EXPECT_EQ(out.find("b"), std::string::npos);
    EXPECT_EQ(out.find("\033[K"), std::string::npos);
    size_t blocks = 0;
    for (size_t p = out.find("\xE2\x96\x91"); p != std::string::npos; p = out.find("\xE2\x96\x91", p + 1)) ++blocks;
    EXPECT_GE(blocks, 23u * 80u - 400u);
}

TEST(TerminalPadding, PaddingIsTakenOutOfCapabilities) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\033[H\033[J$<50>", "\033[H\033[J"},
        {"\033[%i%p1%d;%p2%dH$<5>", "\033[%i%p1%d;%p2%dH"},
        {"\033[m\017$<2>", "\033[m\017"},
        {"$<2*/>\033[K", "\033[K"},
        {"a$<1.5*>b$<20/>c", "abc"},
        {"\033[0;10%?%p1%t;7%;m$<2>", "\033[0;10%?%p1%t;7%;m"},
        // Not padding: kept as written.
        {"$<x>", "$<x>"},
        {"$<>", "$<>"},
        {"$<.5>", "$<.5>"},
        {"$5", "$5"},
        {"a$<5", "a$<5"},
        {"$$<3>", "$"},
    };
    for (const auto& c : cases) EXPECT_EQ(withoutPadding(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pavix
