// Screens for the writer's tests: a blank screen, fills and texts, and a dialog on a desktop
// of shaded blocks (long runs, blank interiors, coloured rows to the end).
#pragma once

#include <string>

#include <pavix/terminal/internal/terminal_output.h>

namespace pavix::test {

inline ScreenImage blank() {
    ScreenImage im;
    im.cursorRow = 51;  // hidden
    return im;
}

inline void fill(ScreenImage& im, int row, int col, int count, uint8_t ch, uint8_t attr) {
    for (int c = col; c < col + count && c < 80; ++c) im.cells[static_cast<size_t>(row * 80 + c)] = Cell{ch, attr};
}

inline void text(ScreenImage& im, int row, int col, const std::string& s, uint8_t attr) {
    for (size_t k = 0; k < s.size(); ++k) fill(im, row, col + static_cast<int>(k), 1, static_cast<uint8_t>(s[k]), attr);
}

inline TerminalCaps runCaps() {
    TerminalCaps caps;
    caps.rep = caps.ech = caps.el = true;
    return caps;
}

// The dialog is 10 rows high and 40 columns wide with a shadow two columns wide at its right.
inline ScreenImage dialogScreen(int top, int left) {
    ScreenImage im = blank();
    for (int r = 1; r < 24; ++r) fill(im, r, 0, 80, 176, 0x17);
    fill(im, 0, 0, 80, 32, 0x70);
    text(im, 0, 1, "File  Window  Options  Info", 0x70);
    fill(im, 24, 0, 80, 32, 0x30);
    text(im, 24, 1, "F1 Help", 0x30);
    fill(im, top, left, 40, 205, 0x1F);
    for (int r = top + 1; r < top + 9; ++r) {
        fill(im, r, left, 40, 32, 0x1F);
        fill(im, r, left, 1, 186, 0x1F);
        fill(im, r, left + 39, 1, 186, 0x1F);
        fill(im, r, left + 40, 2, 176, 0x07);  // the shadow
    }
    fill(im, top + 9, left, 40, 205, 0x1F);
    text(im, top + 3, left + 4, "Name", 0x1E);
    fill(im, top + 3, left + 10, 20, 'X', 0x70);
    return im;
}

}  // namespace pavix::test
