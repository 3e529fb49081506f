// The screen writer: a cell-by-cell difference against what the terminal shows.
#include "terminal_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cp437.h"

namespace pavix {
namespace {

// PC colour numbers to ANSI colour numbers.
const int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
int ansi(int pc) {
    return pc < 8 ? kPcToAnsi[pc] : 8 + kPcToAnsi[pc - 8];
}

std::string ansiMove(int r, int c) {
    return "\033[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
}

}  // namespace

CellStyle styleOf(Cell c, TerminalCaps::Colours colours, bool brightBackground) {
    CellStyle s;
    int fg = c.attr & 15, bg = (c.attr >> 4) & 7;
    bool bit7 = (c.attr & 128) != 0;
    switch (colours) {
        case TerminalCaps::Sixteen:
            if (bit7 && brightBackground) bg += 8;
            else s.blink = bit7;
            s.fg = ansi(fg);
            s.bg = ansi(bg);
            break;
        case TerminalCaps::Eight:
            s.fg = ansi(fg & 7);
            s.bg = ansi(bg);
            s.bold = fg >= 8;
            s.blink = bit7;
            break;
        case TerminalCaps::Mono:
            s.fg = s.bg = -1;
            s.reverse = bg != 0;
            s.bold = fg >= 8;
            s.blink = bit7;
            break;
    }
    return s;
}

ScreenWriter::ScreenWriter(TerminalCaps caps) : caps_(std::move(caps)) {
    if (!caps_.moveTo) caps_.moveTo = ansiMove;
}

void ScreenWriter::resize(int cols, int lines) {
    caps_.cols = cols;
    caps_.lines = lines;
    invalidate();
}

void ScreenWriter::setOrigin(int rowOffset, int colOffset) {
    rowOff_ = rowOffset;
    colOff_ = colOffset;
    invalidate();
}

void ScreenWriter::invalidate() {
    known_ = false;
    styleKnown_ = false;
    curRow_ = curCol_ = -1;
    cursorVisible_ = -1;
    shape_ = 0;
}

void ScreenWriter::moveCursor(std::string& out, int r, int c) {
    if (r == curRow_ && c == curCol_) return;
    std::string move = caps_.moveTo(r + rowOff_, c + colOff_);
    // On ANSI terminals a short relative move is often cheaper than an address.
    if (caps_.ansiMoves && curRow_ >= 0 && curCol_ >= 0) {
        std::string rel;
        if (r == curRow_) {
            if (c + colOff_ == 0) rel = "\r";
            else if (c == curCol_ - 1) rel = "\b";
            else if (c < curCol_) rel = "\033[" + std::to_string(curCol_ - c) + "D";
            else rel = c == curCol_ + 1 ? "\033[C" : "\033[" + std::to_string(c - curCol_) + "C";
        } else if (c == curCol_) {
            int d = r - curRow_;
            rel = d == -1  ? "\033[A"
                  : d == 1 ? "\033[B"
                           : "\033[" + std::to_string(d < 0 ? -d : d) + (d < 0 ? "A" : "B");
        }
        if (!rel.empty() && rel.size() < move.size()) move = rel;
    }
    out += move;
    curRow_ = r;
    curCol_ = c;
}

void ScreenWriter::setStyle(std::string& out, const CellStyle& st) {
    if (styleKnown_ && st == style_) return;
    std::string p;
    auto add = [&p](int v) {
        if (!p.empty()) p.push_back(';');
        p += std::to_string(v);
    };
    if (!styleKnown_) {
        add(0);
        if (st.bold) add(1);
        if (st.blink) add(5);
        if (st.reverse) add(7);
    } else {
        if (st.bold != style_.bold) add(st.bold ? 1 : 22);
        if (st.blink != style_.blink) add(st.blink ? 5 : 25);
        if (st.reverse != style_.reverse) add(st.reverse ? 7 : 27);
    }
    if (st.fg >= 0 && (!styleKnown_ || st.fg != style_.fg)) add(st.fg < 8 ? 30 + st.fg : 90 + st.fg - 8);
    if (st.bg >= 0 && (!styleKnown_ || st.bg != style_.bg)) add(st.bg < 8 ? 40 + st.bg : 100 + st.bg - 8);
    out += "\033[" + p + "m";
    style_ = st;
    styleKnown_ = true;
}

std::string ScreenWriter::update(const ScreenImage& im) {
    std::string out;
    const int rows = im.rows;
    const size_t n = static_cast<size_t>(rows) * 80;
    if (im.brightBackground != bright_) {
        bright_ = im.brightBackground;
        if (caps_.colours == TerminalCaps::Sixteen) known_ = false;
    }
    if (!known_ || shown_.size() != n) {
        // Clear in the colours of a blank cell; where the clear fills with that background
        // (or no colours are used) the blanks need not be written again.
        setStyle(out, styleOf(Cell{32, 7}, caps_.colours, bright_));
        out += caps_.clear;
        // The clear leaves the cursor in the terminal's corner (a negative place: unknown).
        curRow_ = -rowOff_;
        curCol_ = -colOff_;
        shown_.assign(n, Cell{32, 7});
        bool blanksShown = caps_.bce || caps_.colours == TerminalCaps::Mono;
        staleRows_.assign(static_cast<size_t>(rows), !blanksShown);
        known_ = true;
    }
    // The screen cells that fall on the terminal.
    const int firstRow = std::max(0, -rowOff_), endRow = std::min(rows, caps_.lines - rowOff_);
    const int firstCol = std::max(0, -colOff_), endCol = std::min(80, caps_.cols - colOff_);
    for (int r = firstRow; r < endRow; ++r) {
        const size_t rowStart = static_cast<size_t>(r) * 80;
        const bool stale = staleRows_[static_cast<size_t>(r)];
        // Most rows are unchanged: one comparison skips them.
        if (!stale && rowStart + 80 <= im.cells.size() &&
            std::memcmp(&im.cells[rowStart], &shown_[rowStart], 80 * sizeof(Cell)) == 0)
            continue;
        staleRows_[static_cast<size_t>(r)] = false;
        for (int c = firstCol; c < endCol; ++c) {
            size_t i = rowStart + static_cast<size_t>(c);
            const Cell cell = i < im.cells.size() ? im.cells[i] : Cell{};
            if (cell == shown_[i] && !stale) continue;
            // Writing the terminal's bottom-right cell would scroll a terminal that wraps at once.
            if (!caps_.xenl && r + rowOff_ == caps_.lines - 1 && c + colOff_ == caps_.cols - 1) continue;
            CellStyle st = styleOf(cell, caps_.colours, bright_);
            // A short gap of unchanged cells in the current style is cheaper to write again
            // than to jump over.
            if (!stale && r == curRow_ && c > curCol_ && c - curCol_ <= 3 && styleKnown_) {
                bool same = true;
                for (int k = curCol_; k < c && same; ++k)
                    same = styleOf(shown_[rowStart + static_cast<size_t>(k)], caps_.colours, bright_) == style_;
                if (same) {
                    for (int k = curCol_; k < c; ++k)
                        appendUtf8(out, kCp437ToUnicode[shown_[rowStart + static_cast<size_t>(k)].ch]);
                    curCol_ = c;
                }
            }
            moveCursor(out, r, c);
            setStyle(out, st);
            appendUtf8(out, kCp437ToUnicode[cell.ch]);
            shown_[i] = cell;
            // At the last column the cursor's place depends on the terminal's wrapping.
            curCol_ = c + colOff_ + 1 >= caps_.cols ? -1 : c + 1;
            if (curCol_ < 0) curRow_ = -1;
        }
    }
    bool visible = im.cursorRow >= 1 && im.cursorRow <= rows && im.cursorCol >= 1 && im.cursorCol <= 80 &&
                   im.cursorRow - 1 >= firstRow && im.cursorRow - 1 < endRow && im.cursorCol - 1 >= firstCol &&
                   im.cursorCol - 1 < endCol;
    if (visible) {
        moveCursor(out, im.cursorRow - 1, im.cursorCol - 1);
        // Insert mode has a low cursor (an underline), overwrite mode a tall one (a block).
        int shape = im.cursorStart <= 2 ? 1 : 3;
        if (caps_.cursorShape && shape != shape_) {
            out += "\033[" + std::to_string(shape) + " q";
            shape_ = shape;
        }
    }
    if ((visible ? 1 : 0) != cursorVisible_) {
        out += visible ? caps_.showCursor : caps_.hideCursor;
        cursorVisible_ = visible ? 1 : 0;
    }
    return out;
}

std::string ScreenWriter::tooSmall(int cols, int rows) {
    invalidate();
    std::string out = caps_.normal + caps_.clear;
    out += "Pavix needs a terminal of " + std::to_string(cols) + " columns by " + std::to_string(rows) + " rows.";
    out += caps_.moveTo(1, 0);
    out += "Please make this window larger.";
    out += caps_.hideCursor;
    return out;
}

std::string ScreenWriter::leave() {
    std::string out = caps_.normal;
    if (caps_.cursorShape && shape_ != 0) out += "\033[0 q";
    out += caps_.showCursor;
    invalidate();
    return out;
}

}  // namespace pavix
