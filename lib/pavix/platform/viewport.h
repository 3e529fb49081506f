// Where the program's screen stands on a terminal of another size. A program names the cells
// it needs (by default the whole screen, from the terminal's top-left corner); the terminal
// backend shows the screen moved so that those cells are whole on the terminal, maps the mouse
// to match, and shows a notice instead when they cannot fit. While the notice shows, no key
// or mouse event reaches the program.
#pragma once

#include <deque>
#include <vector>

#include "../export.h"
#include "backend.h"

PAVIX_API_BEGIN
namespace pavix {

// A rectangle of screen cells; rows and columns count from 1.
struct ScreenArea {
    int top = 1, left = 1, rows = 0, cols = kScreenColumns;  // rows 0: every row of the screen
    bool operator==(const ScreenArea&) const = default;
};
// The smallest area that holds both (an area of no rows or columns holds nothing).
ScreenArea unite(const ScreenArea& a, const ScreenArea& b);

// What a program needs of the terminal.
struct ScreenNeed {
    ScreenArea area;      // the cells that must show whole
    bool centre = false;  // the screen in the middle of the terminal (else from its top-left corner)
    bool operator==(const ScreenNeed&) const = default;
};

// The screen's place on the terminal: terminal cell = screen cell + offset.
struct Viewport {
    bool fits = true;
    int rowOffset = 0, colOffset = 0;
    int needRows = 25, needCols = kScreenColumns;  // the size the notice asks for
    bool operator==(const Viewport&) const = default;
};
// Places a screen of screenRows x 80 cells on a terminal of termCols x termLines: centred (or
// at the top-left corner), moved as little as needed to show the needed area whole.
Viewport placeScreen(const ScreenNeed& need, int screenRows, int termCols, int termLines);

// The terminal's input on its way to the program: mouse cells become screen cells, and while
// the screen does not fit, keys and mouse events are held off (a key rings the bell). A button
// held when the notice comes is let go, so that no loop waits for a release it cannot get.
class InputGate {
public:
    void place(const Viewport& v, std::vector<InputEvent>& out);
    // Appends what the program gets of `ev` to `out`; returns whether a key was refused.
    bool pass(const InputEvent& ev, std::vector<InputEvent>& out);
    const Viewport& viewport() const { return view_; }

private:
    Viewport view_;
    bool down_[2] = {false, false};  // buttons the program saw pressed and not released
    int row_ = 1, col_ = 1;          // where the program last saw the pointer
};

// Takes out of a queue of events not yet taken the keys and mouse presses and moves, which
// would act unseen once the notice shows (releases stay: a loop that saw a press waits for
// its release).
void dropUnseen(std::deque<InputEvent>& queue);

// The cells the program needs (the runner names its form's); the designer keeps the default.
void needScreen(const ScreenNeed& need);

}  // namespace pavix
PAVIX_API_END
