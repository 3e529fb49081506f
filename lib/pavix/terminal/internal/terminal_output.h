// Turns the cell screen into the bytes a terminal needs, sending only what changed since
// the last update: cursor moves, colour changes and UTF-8 characters. Pure: the terminal
// backend writes what it returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../../platform/backend.h"
#include "../../platform/cp437.h"

namespace pavix {

// What the writer needs to know of the terminal.
struct TerminalCaps {
    enum Colours { Mono, Eight, Sixteen } colours = Sixteen;  // Sixteen: 16 colours or more
    bool bce = true;                                          // a clear fills with the current background colour
    bool xenl = true;                                         // writing the last column does not wrap at once
    int cols = kScreenColumns, lines = 25;
    // Cursor address (0-based row and column); default: the ANSI sequence.
    std::function<std::string(int, int)> moveTo;
    std::string clear = "\033[H\033[2J";
    std::string showCursor = "\033[?25h";
    std::string hideCursor = "\033[?25l";
    std::string normal = "\033[m";  // all attributes off
    bool cursorShape = true;        // the terminal takes "\033[N q" cursor shapes
    bool ansiMoves = true;          // relative ANSI moves (Backspace, CUB, CUF, CUU, CUD) work
    // Run sequences; without them every cell is written as a character.
    bool rep = false;        // "\033[Nb" repeats the character just written N more times
    bool repeatsAny = true;  // REP repeats any character, not only an ASCII one
    bool ech = false;        // "\033[NX" blanks N cells from the cursor, which stays where it is
    bool el = false;         // "\033[K" blanks the row from the cursor to its end
    // Scrolling a region of rows: "\033[T;Br" sets the region (the cursor goes home),
    // "\033[r" gives the whole terminal back, "\n" at the region's bottom scrolls it up and
    // "\033M" at its top down; with scrollCount also "\033[NS" and "\033[NT" (N rows, the
    // cursor anywhere). Used only where the screen spans the terminal's width.
    bool scroll = false;
    bool scrollCount = false;
    // Moving the rest of a row: the bytes that insert one blank cell at the cursor (the
    // row's cells from there one column to the right, its last one lost) and that delete the
    // cell at the cursor (the cells right of it one column to the left, a blank at the end);
    // the cursor stays. Empty: not used. Used only where the screen spans the terminal's width.
    std::string insertCell, deleteCell;
};

// Which scrolling the terminal offers, from its terminfo strings (padding taken out; empty:
// absent): only the ANSI forms are taken.
void readScrollCaps(TerminalCaps& caps, std::string_view csr, std::string_view ind, std::string_view ri,
                    std::string_view indn, std::string_view rin);
// Which cell insertion and deletion the terminal offers, from its terminfo strings (padding
// taken out; empty: absent): only the ANSI forms, and only both together.
void readShiftCaps(TerminalCaps& caps, std::string_view ich1, std::string_view ich, std::string_view dch1,
                   std::string_view dch);

// A terminfo string without its padding ("$<5>", "$<2*/>"): the delays were for terminals on
// slow serial lines; the terminals a pseudo-terminal reaches need none, and written as text the
// padding shows on the screen.
std::string withoutPadding(std::string_view cap);

// The colours and attributes a cell is drawn with.
struct CellStyle {
    int fg = 7, bg = 0;  // ANSI colour numbers 0-15; -1 in Mono mode
    bool bold = false, blink = false, reverse = false;
    bool operator==(const CellStyle&) const = default;
};
CellStyle styleOf(Cell c, TerminalCaps::Colours colours, bool brightBackground);

class ScreenWriter {
public:
    explicit ScreenWriter(TerminalCaps caps = {});
    const TerminalCaps& caps() const { return caps_; }
    // A new terminal size; the next update repaints everything.
    void resize(int cols, int lines);
    // Where the screen stands: terminal cell = screen cell + offset (0 0: the top-left
    // corner). Cells that fall outside the terminal are not drawn. Repaints everything.
    void setOrigin(int rowOffset, int colOffset);
    // The terminal's contents are unknown (resumed, notice shown): repaint everything.
    void invalidate();
    // The bytes that bring the terminal from what it shows to `image`; empty when nothing
    // changed. Only the rows set in `rowsToCompare` (bit r for screen row r; rows from 64 on
    // always) can have changed since the last update; a repaint looks at every row.
    std::string update(const ScreenImage& image, uint64_t rowsToCompare = ~uint64_t{0});
    // The same, appended to `out`.
    void update(std::string& out, const ScreenImage& image, uint64_t rowsToCompare);
    // The notice for a terminal smaller than the cols x rows needed (the next update repaints).
    std::string tooSmall(int cols, int rows);
    // Attributes back to normal and the cursor shown (before leaving or suspending).
    std::string leave();
    // The bytes of the cheapest cursor move between two screen cells (a negative start row or
    // column: unknown, an address).
    std::string moveString(int fromRow, int fromCol, int r, int c) const;
    // Its length (counted, not built, on ANSI terminals).
    size_t moveLength(int fromRow, int fromCol, int r, int c) const;

private:
    void moveCursor(std::string& out, int r, int c);
    // A move relative to the cursor: '\r', '\b', or the final letter of a cursor key
    // sequence ('A' 'B' 'C' 'D') with its count; its length in bytes.
    struct RelativeMove {
        char kind = 0;
        int count = 0;
        size_t length = 0;
    };
    RelativeMove relativeMove(int fromRow, int fromCol, int r, int c) const;
    static void appendRelative(std::string& out, const RelativeMove& m);
    void appendMove(std::string& out, int fromRow, int fromCol, int r, int c) const;
    void setStyle(std::string& out, const CellStyle& st);
    void fillStyles();
    // One changed row, its columns firstCol to endCol - 1 (those on the terminal).
    // `cell` is the row's kScreenColumns cells as showableCells gives them.
    void writeRowCells(std::string& out, const Cell* cell, int r, bool stale, int firstCol, int endCol);
    void writeRowRuns(std::string& out, const Cell* cell, int r, bool stale, int firstCol, int endCol);
    // The planner of writeRowRuns (terminal_output.cpp): plan, steps, emit.
    struct RowPlanner;
    // Row r of the image as the terminal can show it: the image's own cells, or (for a row
    // with characters beyond code page 437, or a short image) a copy in which a wide
    // character cut in two, or not whole on the terminal, is a space.
    const Cell* showableCells(const ScreenImage& im, int r, int firstCol, int endCol);
    // Scrolls a block of rows that moved (of the rows in rowChanged_), where that is cheaper
    // than drawing them again; whether it did.
    bool scrollMoved(std::string& out, const ScreenImage& im, int firstRow, int endRow);
    // Moves the terminal's row r one column left or right from its first change (a cell
    // deleted or inserted), where the row's cells moved so and that costs fewer bytes than
    // drawing them again.
    void shiftRow(std::string& out, const Cell* want, int r);
    // A cheap estimate of the bytes that draw a row: its cells that differ from `have`, or
    // all of them when `have` is null.
    // Counting stops once the estimate reaches `limit` (what is returned is then at least it).
    size_t rowEstimate(const Cell* want, const Cell* have, size_t limit = SIZE_MAX) const;
    TerminalCaps caps_;
    bool ansiAddress_ = true;  // cursor addresses are the ANSI sequence (no moveTo given)
    std::vector<Cell> shown_;
    std::vector<bool> staleRows_;      // rows whose terminal contents are unknown
    std::vector<uint64_t> rowHash_;    // the hash of each row of shown_ (0: stale)
    std::vector<uint64_t> imageHash_;  // scratch: the hashes of the new image's rows
    std::vector<char> rowChanged_;     // scratch: the rows of the image that differ from shown_
    std::vector<int> changedFrom_;     // scratch: the changed rows at or below each row
    std::array<Cell, kScreenColumns> rowCopy_;  // scratch: a row made showable
    bool rowWide_ = false;             // the row showableCells gave may hold wide characters
    bool known_ = false;               // whether the terminal holds what shown_ says
    bool scrolled_ = false;            // a scroll region was set since the last leave
    bool bright_ = false;
    CellStyle style_;
    bool styleKnown_ = false;
    std::array<CellStyle, 256> styles_;  // the style of each attribute byte, for bright_
    int curRow_ = -1, curCol_ = -1;      // where the terminal's cursor is (a screen cell), negative unknown
    int rowOff_ = 0, colOff_ = 0;        // the screen's origin on the terminal
    int cursorVisible_ = -1;             // -1 unknown
    int shape_ = 0;                      // 0 unknown, 1 block, 3 underline
};

// The lines of the notice for a terminal smaller than the cols x rows needed, wrapped to a
// terminal of termCols x termLines (the size needed kept on one line where it fits; lines
// that do not fit left off, the request to make the window larger before the size).
std::vector<std::string> tooSmallLines(int cols, int rows, int termCols, int termLines);

// Bells closer together than 100 ms sound once: a burst of refused keys rings once.
class BellThrottle {
public:
    bool allow(int64_t nowMs) {
        if (nowMs - last_ < 100) return false;
        last_ = nowMs;
        return true;
    }

private:
    int64_t last_ = -1'000'000;
};

}  // namespace pavix
