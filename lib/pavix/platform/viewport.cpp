// The screen's place on the terminal and the input gate in front of the program.
#include "viewport.h"

#include <algorithm>

#include "platform.h"

namespace pavix {
namespace {

struct Axis {
    bool fits;
    int offset;
};

// One direction: a screen of `size` cells on a terminal of `term` cells, the cells from
// `first` for `len` needed. The preferred offset (centred, or none) is moved into the range
// that keeps the needed cells on the terminal.
Axis place(int size, int term, int first, int len, bool centre) {
    if (len > term) return {false, 0};
    const int last = first + len - 1;
    const int preferred = centre ? (term - size) / 2 : 0;
    return {true, std::clamp(preferred, 1 - first, term - last)};
}

}  // namespace

ScreenArea unite(const ScreenArea& a, const ScreenArea& b) {
    if (a.rows <= 0 || a.cols <= 0) return b;
    if (b.rows <= 0 || b.cols <= 0) return a;
    const int top = std::min(a.top, b.top), left = std::min(a.left, b.left);
    const int bottom = std::max(a.top + a.rows, b.top + b.rows), right = std::max(a.left + a.cols, b.left + b.cols);
    return {top, left, bottom - top, right - left};
}

Viewport placeScreen(const ScreenNeed& need, int screenRows, int termCols, int termLines) {
    // The needed area, cut to the screen (rows 0: all of them).
    const ScreenArea& a = need.area;
    const int top = std::clamp(a.top, 1, screenRows), left = std::clamp(a.left, 1, kScreenColumns);
    const int rows = std::clamp(a.rows <= 0 ? screenRows : a.rows, 1, screenRows - top + 1);
    const int cols = std::clamp(a.cols, 1, kScreenColumns - left + 1);
    const Axis r = place(screenRows, termLines, top, rows, need.centre);
    const Axis c = place(kScreenColumns, termCols, left, cols, need.centre);
    Viewport v;
    v.fits = r.fits && c.fits;
    v.rowOffset = v.fits ? r.offset : 0;
    v.colOffset = v.fits ? c.offset : 0;
    v.needRows = rows;
    v.needCols = cols;
    return v;
}

void InputGate::place(const Viewport& v, std::vector<InputEvent>& out) {
    view_ = v;
    if (v.fits) return;
    for (int b = 0; b < 2; ++b) {
        if (!down_[b]) continue;
        InputEvent up;
        up.kind = InputEvent::MouseRelease;
        up.button = b;
        up.row = row_;
        up.col = col_;
        out.push_back(up);
        down_[b] = false;
    }
}

bool InputGate::pass(const InputEvent& ev, std::vector<InputEvent>& out) {
    const bool mouse =
        ev.kind == InputEvent::MouseMove || ev.kind == InputEvent::MousePress || ev.kind == InputEvent::MouseRelease;
    if (!view_.fits && (mouse || ev.kind == InputEvent::Key)) return ev.kind == InputEvent::Key;
    if (!mouse) {
        out.push_back(ev);
        return false;
    }
    InputEvent m = ev;
    m.row -= view_.rowOffset;
    m.col -= view_.colOffset;
    row_ = m.row;
    col_ = m.col;
    if (m.kind != InputEvent::MouseMove && m.button >= 0 && m.button <= 1)
        down_[m.button] = m.kind == InputEvent::MousePress;
    out.push_back(m);
    return false;
}

void dropUnseen(std::deque<InputEvent>& queue) {
    std::erase_if(queue, [](const InputEvent& ev) {
        return ev.kind == InputEvent::Key || ev.kind == InputEvent::MousePress || ev.kind == InputEvent::MouseMove;
    });
}

void needScreen(const ScreenNeed& need) {
    if (hasBackend()) backend().setNeed(need);
}

}  // namespace pavix
