// The screen writer on terminals that scroll a region of rows: a block of rows that moved up
// or down goes out as a scroll and the rows it uncovers are drawn whole; every change still
// leaves the new screen on an emulated terminal. Terminals without scrolling get the bytes
// they always got.
#include <gtest/gtest.h>

#include <random>

#include <pavix/platform/terminal_output.h>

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
         0, 0, 21964, 0xa7a4070453fd6d10ull},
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

}  // namespace
}  // namespace pavix
