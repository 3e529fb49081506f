// The screen writer: a cell-by-cell difference against what the terminal shows.
#include "internal/terminal_output.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "../platform/cp437.h"
#include "../platform/text.h"
#include "internal/terminal_bytes.h"

namespace pavix {
using terminal_bytes::digits;
using terminal_bytes::erasable;
using terminal_bytes::sgrLength;
using terminal_bytes::sgrParams;
using terminal_bytes::utf8Length;

namespace {

int ansi(int pc) {
    return pc < 8 ? kPcToAnsi[pc] : 8 + kPcToAnsi[pc - 8];
}

// Appends a number without a temporary string (the writer builds every key's output).
void appendInt(std::string& out, int n) {
    char b[12];
    int i = 12;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        b[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0) b[--i] = '-';
    out.append(b + i, static_cast<size_t>(12 - i));
}

// ESC [ n, the letter.
void appendCsi(std::string& out, int n, char letter) {
    out += "\033[";
    appendInt(out, n);
    out += letter;
}

// ESC [ a ; b, the letter (a cursor address, a scroll region).
void appendCsi(std::string& out, int a, int b, char letter) {
    out += "\033[";
    appendInt(out, a);
    out += ';';
    appendInt(out, b);
    out += letter;
}

// The ANSI cursor address of a 0-based cell.
std::string ansiMove(int r, int c) {
    std::string s;
    appendCsi(s, r + 1, c + 1, 'H');
    return s;
}

// Appends a cell's character (nothing for a wide character's right half: the character in
// the cell before it covers both).
[[gnu::noinline]] void appendUnicode(std::string& out, uint32_t ch) {
    if (!(ch & kCellWideTail)) appendUtf8(out, cellUnicode(ch));
}

inline void appendCell(std::string& out, const Cell& c) {
    if (c.hi == 0) appendUtf8(out, kCp437ToUnicode[c.ch & 255]);
    else appendUnicode(out, c.form());
}

bool isWideHead(const Cell& c) {
    return c.hi != 0 && !(c.form() & kCellWideTail) && cellCharWidth(c.form()) == 2;
}

// The attribute sequence from one style to another: only what differs, or everything after
// a reset when the terminal's present style is unknown. Empty when nothing changes.
void appendSgr(std::string& out, bool known, const CellStyle& from, const CellStyle& st) {
    if (known && st == from) return;
    out += "\033[";
    bool firstParam = true;
    sgrParams(known, from, st, [&](int v) {
        if (!firstParam) out.push_back(';');
        firstParam = false;
        appendInt(out, v);
    });
    out.push_back('m');
}

// Whether an erase leaves blanks in the style they are drawn in: a terminal without
// background erase fills with its default colours, which only styles without colours are.
bool eraseKeepsStyle(const TerminalCaps& caps) {
    return caps.bce || caps.colours == TerminalCaps::Mono;
}

// A hash of a row of 80 cells, for finding rows that moved: four lanes of ten words each,
// mixed independently, then together.
uint64_t rowHash(const Cell* row) {
    static_assert(sizeof(Cell) == 4 && kScreenColumns == 80, "a row is 320 bytes");
    const unsigned char* p = reinterpret_cast<const unsigned char*>(row);
    // The lanes are four variables, not an array, so that they stay in registers: as an
    // array the compiler made vector code of the lanes, without a vector 64-bit multiply.
    uint64_t l0 = 0x9E3779B97F4A7C15ull, l1 = 0xC2B2AE3D27D4EB4Full, l2 = 0x165667B19E3779F9ull,
             l3 = 0x27D4EB2F165667C5ull;
    auto mix = [p](uint64_t& lane, int word) {
        uint64_t w, v;
        std::memcpy(&w, p + 8 * word, 8);
        std::memcpy(&v, p + 8 * (word + 4), 8);
        lane = (lane ^ (w + std::rotl(v, 29))) * 0xFF51AFD7ED558CCDull;
        lane ^= lane >> 32;
    };
    // Two words a step (a match is checked cell by cell: the hash only has to be cheap and
    // rarely equal for rows that differ).
    for (int k = 0; k < 40; k += 8) {
        mix(l0, k);
        mix(l1, k + 1);
        mix(l2, k + 2);
        mix(l3, k + 3);
    }
    uint64_t h = l0;
    for (uint64_t lane : {l1, l2, l3}) {
        h = (h ^ lane) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

void readScrollCaps(TerminalCaps& caps, std::string_view csr, std::string_view ind, std::string_view ri,
                    std::string_view indn, std::string_view rin) {
    caps.scroll = csr == "\033[%i%p1%d;%p2%dr" && ind == "\n" && ri == "\033M";
    caps.scrollCount = caps.scroll && indn == "\033[%p1%dS" && rin == "\033[%p1%dT";
}

void readShiftCaps(TerminalCaps& caps, std::string_view ich1, std::string_view ich, std::string_view dch1,
                   std::string_view dch) {
    const std::string insert = ich1 == "\033[@" ? "\033[@" : ich == "\033[%p1%d@" ? "\033[1@" : "";
    const std::string remove = dch1 == "\033[P" ? "\033[P" : dch == "\033[%p1%dP" ? "\033[1P" : "";
    caps.insertCell = insert.empty() || remove.empty() ? "" : insert;
    caps.deleteCell = insert.empty() || remove.empty() ? "" : remove;
}

std::string withoutPadding(std::string_view cap) {
    std::string out;
    out.reserve(cap.size());
    for (size_t i = 0; i < cap.size(); ++i) {
        // "$<" digits, an optional decimal, then "*" and "/" in any order, and ">".
        if (cap[i] == '$' && i + 1 < cap.size() && cap[i + 1] == '<') {
            size_t j = i + 2, start = j;
            while (j < cap.size() && cap[j] >= '0' && cap[j] <= '9') ++j;
            if (j < cap.size() && cap[j] == '.') {
                ++j;
                while (j < cap.size() && cap[j] >= '0' && cap[j] <= '9') ++j;
            }
            bool number = j > start && cap[start] != '.';
            while (j < cap.size() && (cap[j] == '*' || cap[j] == '/')) ++j;
            if (number && j < cap.size() && cap[j] == '>') {
                i = j;
                continue;
            }
        }
        out.push_back(cap[i]);
    }
    return out;
}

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
    ansiAddress_ = !caps_.moveTo;
    if (!caps_.moveTo) caps_.moveTo = ansiMove;
    fillStyles();
}

void ScreenWriter::fillStyles() {
    for (int a = 0; a < 256; ++a)
        styles_[static_cast<size_t>(a)] = styleOf(Cell{32, static_cast<uint8_t>(a)}, caps_.colours, bright_);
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

// A relative move on ANSI terminals from a known place: Return or Backspace, or a cursor key
// sequence with its count (none written for one step). Kind 0: none reaches the cell.
ScreenWriter::RelativeMove ScreenWriter::relativeMove(int fromRow, int fromCol, int r, int c) const {
    if (!caps_.ansiMoves || fromRow < 0 || fromCol < 0) return {};
    auto counted = [](char kind, int n) {
        return RelativeMove{kind, n, static_cast<size_t>(n == 1 ? 3 : 3 + digits(n))};
    };
    if (r == fromRow) {
        if (c + colOff_ == 0) return {'\r', 0, 1};
        if (c == fromCol - 1) return {'\b', 0, 1};
        return c < fromCol ? counted('D', fromCol - c) : counted('C', c - fromCol);
    }
    if (c == fromCol) return r < fromRow ? counted('A', fromRow - r) : counted('B', r - fromRow);
    return {};
}

void ScreenWriter::appendRelative(std::string& out, const RelativeMove& m) {
    if (m.kind == '\r' || m.kind == '\b') {
        out += m.kind;
    } else if (m.count == 1) {
        out += "\033[";
        out += m.kind;
    } else {
        appendCsi(out, m.count, m.kind);
    }
}

// The cheapest move from one cell to another: an address, or on ANSI terminals a short
// relative move when that is shorter. An unknown start (negative) needs an address.
std::string ScreenWriter::moveString(int fromRow, int fromCol, int r, int c) const {
    std::string move;
    if (r == fromRow && c == fromCol) return move;
    if (ansiAddress_) {
        appendMove(move, fromRow, fromCol, r, c);
        return move;
    }
    move = caps_.moveTo(r + rowOff_, c + colOff_);
    const RelativeMove rel = relativeMove(fromRow, fromCol, r, c);
    if (rel.kind != 0 && rel.length < move.size()) {
        move.clear();
        appendRelative(move, rel);
    }
    return move;
}

// The length of moveString's move, counted without building it on ANSI terminals.
size_t ScreenWriter::moveLength(int fromRow, int fromCol, int r, int c) const {
    if (r == fromRow && c == fromCol) return 0;
    if (!caps_.ansiMoves) return moveString(fromRow, fromCol, r, c).size();
    const size_t address = static_cast<size_t>(4 + digits(r + rowOff_ + 1) + digits(c + colOff_ + 1));
    const RelativeMove rel = relativeMove(fromRow, fromCol, r, c);
    return rel.kind != 0 && rel.length < address ? rel.length : address;
}

// moveString's move with the ANSI address, appended without temporary strings.
void ScreenWriter::appendMove(std::string& out, int fromRow, int fromCol, int r, int c) const {
    const int row = r + rowOff_ + 1, col = c + colOff_ + 1;
    const RelativeMove rel = relativeMove(fromRow, fromCol, r, c);
    if (rel.kind != 0 && rel.length < static_cast<size_t>(4 + digits(row) + digits(col))) {
        appendRelative(out, rel);
        return;
    }
    appendCsi(out, row, col, 'H');
}

void ScreenWriter::moveCursor(std::string& out, int r, int c) {
    if (r == curRow_ && c == curCol_) return;
    if (ansiAddress_) appendMove(out, curRow_, curCol_, r, c);
    else out += moveString(curRow_, curCol_, r, c);
    curRow_ = r;
    curCol_ = c;
}

void ScreenWriter::setStyle(std::string& out, const CellStyle& st) {
    if (styleKnown_ && st == style_) return;
    appendSgr(out, styleKnown_, style_, st);
    style_ = st;
    styleKnown_ = true;
}

// One changed row, cell by cell: each changed cell written as a character (a wide character
// and its right half as one).
void ScreenWriter::writeRowCells(std::string& out, const Cell* cell, int r, bool stale, int firstCol, int endCol) {
    const size_t rowStart = static_cast<size_t>(r) * kScreenColumns;
    for (int c = firstCol; c < endCol; ++c) {
        size_t i = rowStart + static_cast<size_t>(c);
        const bool wide = rowWide_ && cell[c].hi != 0 && c + 1 < endCol && isWideHead(cell[c]);
        if (cell[c] == shown_[i] && (!wide || cell[c + 1] == shown_[i + 1]) && !stale) {
            if (wide) ++c;
            continue;
        }
        // Writing the terminal's bottom-right cell would scroll a terminal that wraps at once.
        if (!caps_.xenl && r + rowOff_ == caps_.lines - 1 && c + (wide ? 1 : 0) + colOff_ == caps_.cols - 1) continue;
        const CellStyle& st = styles_[cell[c].attr];
        // A short gap of unchanged cells in the current style is cheaper to write again
        // than to jump over.
        if (!stale && r == curRow_ && c > curCol_ && c - curCol_ <= 3 && styleKnown_ &&
            shown_[rowStart + static_cast<size_t>(curCol_)].form() != kCellWideTail) {
            bool same = true;
            for (int k = curCol_; k < c && same; ++k)
                same = styles_[shown_[rowStart + static_cast<size_t>(k)].attr] == style_;
            if (same) {
                for (int k = curCol_; k < c; ++k) appendCell(out, shown_[rowStart + static_cast<size_t>(k)]);
                curCol_ = c;
            }
        }
        moveCursor(out, r, c);
        setStyle(out, st);
        appendCell(out, cell[c]);
        shown_[i] = cell[c];
        if (wide) {
            shown_[i + 1] = cell[c + 1];
            ++c;
        }
        // At the last column the cursor's place depends on the terminal's wrapping.
        curCol_ = c + colOff_ + 1 >= caps_.cols ? -1 : c + 1;
        if (curCol_ < 0) curRow_ = -1;
    }
}

// One changed row on a terminal with run sequences, as a row planner in three steps: plan
// (which cells changed, and the runs of equal cells), steps (the cheapest way through the
// changed cells, found column by column) and emit (those steps written out). From each
// column the next cells can be skipped (unchanged), written as a character, as a character
// and REP over the run of equal cells that starts there, or blanked by ECH (the cursor
// stays) or by EL to the row's end. This runs for every changed row of every key, after the
// program slept: the planner lives on the stack, its arrays are small and none is
// constructed, for fewer cold cache lines; its steps are inlined into writeRowRuns.
struct ScreenWriter::RowPlanner {
    // The terminal's style in a search state: an attribute byte's style, the writer's own
    // present style, or unknown.
    static constexpr uint16_t kPresentStyle = 256, kUnknownStyle = 257;
    enum Op : uint8_t { None, Skip, Literal, Rep, Ech, El };
    // A way to reach a column: its bytes, where the cursor is then (a row of -1: unknown) and
    // the terminal's style.
    struct Node {
        uint16_t cost;
        int16_t curRow;
        int8_t curCol;
        Op op;
        uint8_t from, fromState;
        uint16_t style;
    };
    static constexpr uint16_t kUnreached = UINT16_MAX;
    // A step of the way: the column it reaches and the state there.
    struct Step {
        uint8_t q, k;
    };

    RowPlanner(ScreenWriter& writer, const Cell* cells, int row, bool staleRow, int fromCol, int endCol)
        : w(writer),
          cell(cells),
          r(row),
          stale(staleRow),
          firstCol(fromCol),
          cols(endCol),
          rowStart(static_cast<size_t>(row) * kScreenColumns),
          shownRow(writer.shown_.data() + rowStart),
          cornerBlocked(!writer.caps_.xenl && row + writer.rowOff_ == writer.caps_.lines - 1) {}

    [[gnu::always_inline]] inline bool plan();
    [[gnu::always_inline]] inline bool steps();
    [[gnu::always_inline]] inline void emit(std::string& out) const;

    ScreenWriter& w;
    const Cell* const cell;
    const int r;
    const bool stale;
    const int firstCol, cols;
    const size_t rowStart;
    const Cell* const shownRow;
    const bool cornerBlocked;  // the terminal's bottom-right cell, which would scroll it, is in the row
    // From plan: the changed columns, the first and last of them, and the runs of equal cells.
    bool changed[kScreenColumns];
    int first = -1, last = -1, runEnd = -1;
    uint8_t run[kScreenColumns + 1];
    // From steps: the ways to each column, and the steps of the cheapest way, last first.
    // Two states a column: the cursor on it (0) or anywhere else (1); a gap that is written
    // again and one that is jumped over reach the same column differently.
    Node node[kScreenColumns + 1][2];
    Step way[2 * kScreenColumns + 2];
    int count = 0;
};

// The changed cells (a wide character and its right half together) and the runs of equal
// cells; false when nothing is to be written.
bool ScreenWriter::RowPlanner::plan() {
    const int cols = this->cols, firstCol = this->firstCol;
    const bool stale = this->stale;
    const Cell* const cell = this->cell;
    const Cell* const shownRow = this->shownRow;
    const bool cornerBlocked = this->cornerBlocked;
    const TerminalCaps& caps = w.caps_;
    const int colOff = w.colOff_;
    auto writable = [&](int c) { return !(cornerBlocked && c + colOff == caps.cols - 1); };
    int first = -1, last = -1;
    // Equal cells at both ends are passed over four at a time.
    int lo = firstCol, hi = cols;
    if (!stale) {
        auto same4 = [&](int c) {
            uint64_t x[2], y[2];  // two words, compared without a call
            std::memcpy(x, cell + c, sizeof x);
            std::memcpy(y, shownRow + c, sizeof y);
            return x[0] == y[0] && x[1] == y[1];
        };
        while (lo + 4 <= hi && same4(lo)) lo += 4;
        while (hi - 4 >= lo && same4(hi - 4)) hi -= 4;
    }
    // A wide character and its right half change together (one is written with the other).
    const bool wideRow = w.rowWide_;
    for (int c = lo; c < hi; ++c) {
        changed[c] = (stale || !(cell[c] == shownRow[c])) && writable(c);
        if (changed[c]) {
            if (first < 0) first = c;
            last = c;
        }
    }
    if (wideRow) {
        first = last = -1;
        if (lo > firstCol && cell[lo].form() == kCellWideTail) --lo;  // the character of a right half
        if (hi < cols && hi > lo && isWideHead(cell[hi - 1])) ++hi;
        for (int c = lo; c < hi; ++c) {
            changed[c] = (stale || !(cell[c] == shownRow[c])) && writable(c);
        }
        for (int c = lo; c + 1 < hi; ++c)
            if (isWideHead(cell[c])) {
                const bool ch = (changed[c] || changed[c + 1]) && writable(c) && writable(c + 1);
                changed[c] = changed[c + 1] = ch;
                ++c;
            }
        for (int c = lo; c < hi; ++c) {
            if (changed[c]) {
                if (first < 0) first = c;
                last = c;
            }
        }
    }
    this->first = first;
    this->last = last;
    if (first < 0) return false;
    // The runs of equal cells, counted from each column to the right, for the columns up to
    // the end of the run the last change is in: no step of the search starts further right,
    // and none ends further right than there but at the row's end (an erase).
    int runEnd = last;
    while (runEnd + 1 < cols && cell[runEnd + 1] == cell[last]) ++runEnd;
    run[cols] = 0;
    run[runEnd] = 1;
    for (int c = runEnd - 1; c >= first; --c)
        run[c] = static_cast<uint8_t>(cell[c + 1] == cell[c] ? run[c + 1] + 1 : 1);
    this->runEnd = runEnd;
    return true;
}

// The cheapest way from the first change to the last: the search over the columns, then its
// steps taken back from the cheapest end; false when no way was found.
bool ScreenWriter::RowPlanner::steps() {
    const int cols = this->cols, firstCol = this->firstCol, r = this->r;
    const int first = this->first, last = this->last, runEnd = this->runEnd;
    const Cell* const cell = this->cell;
    const bool cornerBlocked = this->cornerBlocked;
    ScreenWriter& w = this->w;
    const bool wideRow = w.rowWide_;
    const TerminalCaps& caps = w.caps_;
    const int termCols = caps.cols;
    // Copied out: read through caps in the search they cost more instructions (measured).
    const bool el = caps.el, ech = caps.ech;
    const int colOff = w.colOff_;
    const std::array<CellStyle, 256>& styles = w.styles_;
    auto writable = [&](int c) { return !(cornerBlocked && c + colOff == termCols - 1); };
    // EL erases to the terminal's last column: where the terminal reaches beyond the screen,
    // only in the clear's colours, which those cells keep.
    const CellStyle& clearStyle = styles[7];
    const bool eraseOk = eraseKeepsStyle(caps);
    auto styleAt = [&](uint16_t s) -> const CellStyle* {
        return s < 256 ? &styles[s] : s == kPresentStyle ? &w.style_ : nullptr;
    };
    // Only the columns from the first change to just past runEnd, and the row's end, are
    // reached, and only they are made unreached.
    const int reachEnd = runEnd + 1;
    for (int p = first; p <= reachEnd; ++p) node[p][0].cost = node[p][1].cost = kUnreached;
    node[cols][0].cost = node[cols][1].cost = kUnreached;
    auto relax = [&](int to, size_t cost, int curRow, int curCol, uint16_t st, Op op, int from, int fromState) {
        Node& n = node[to][curRow == r && curCol == to ? 0 : 1];
        if (cost < n.cost)
            n = Node{static_cast<uint16_t>(cost),
                     static_cast<int16_t>(curRow < 0 ? -1 : curRow),
                     static_cast<int8_t>(curCol < 0 ? -1 : curCol),
                     op,
                     static_cast<uint8_t>(from),
                     static_cast<uint8_t>(fromState),
                     st};
    };
    // Any negative place is an unknown one (the moves treat them all alike), kept as -1.
    relax(first, 0, w.curRow_, w.curCol_, w.styleKnown_ ? kPresentStyle : kUnknownStyle, None, first, 0);
    auto after = [&](int c) { return c + colOff >= termCols ? -1 : c; };  // past the last column: unknown
    // The next changed column from each column on. Far inside a stretch of unchanged cells
    // writing cells costs more than the move over them that the search also weighs (at most
    // an address); only a run sequence from the start of a run that reaches the next change
    // can be cheaper (with addresses only, a REP over blanks beats a move). Other such
    // columns are only passed: most changes are a few cells far apart (a selection's marks).
    constexpr int kNearChange = 8;
    uint8_t nextChange[kScreenColumns + 1];
    nextChange[last + 1] = static_cast<uint8_t>(last + 1);
    for (int c = last; c >= first; --c) nextChange[c] = changed[c] ? static_cast<uint8_t>(c) : nextChange[c + 1];
    for (int p = first; p <= last; ++p) {
        const uint16_t attr = cell[p].attr;
        const CellStyle& st = styles[attr];
        const bool runStart = p == firstCol || !(cell[p - 1] == cell[p]);
        const bool passOnly = !changed[p] && nextChange[p] - p > kNearChange && p + colOff != 0 &&
                              !(runStart && p + run[p] + kNearChange >= nextChange[p]);
        for (int k = 0; k < 2; ++k) {
            const Node& n = node[p][k];
            if (n.cost == kUnreached) continue;
            if (!changed[p]) relax(p + 1, n.cost, n.curRow, n.curCol, n.style, Skip, p, k);
            if (passOnly || !writable(p)) continue;
            // A wide character: written once, over its two cells (never from its right half).
            int cells = 1;
            if (wideRow && cell[p].hi != 0) {
                if (cell[p].form() == kCellWideTail) continue;
                if (p + 1 < cols && isWideHead(cell[p])) cells = 2;
            }
            const CellStyle* from = styleAt(n.style);
            const size_t into =
                w.moveLength(n.curRow, n.curCol, r, p) +
                (from == &st || (from && *from == st) ? 0 : sgrLength(from != nullptr, from ? *from : st, st));
            const size_t ch = utf8Length(cell[p]);
            {
                const int c = after(p + cells);
                relax(p + cells, n.cost + into + ch, c < 0 ? -1 : r, c, attr, Literal, p, k);
            }
            if (cells == 2) continue;
            int len = run[p];
            if (cornerBlocked && p + len + colOff >= termCols) len = termCols - 1 - colOff - p;
            if (caps.rep && len >= 2 && (caps.repeatsAny || ch == 1)) {
                const int c = after(p + len);
                relax(p + len, n.cost + into + ch + 3 + static_cast<size_t>(digits(len - 1)), c < 0 ? -1 : r, c, attr,
                      Rep, p, k);
            }
            if (eraseOk && erasable(cell[p], st)) {
                if (el && p + run[p] == cols && (cols + colOff >= termCols || st == clearStyle))
                    relax(cols, n.cost + into + 3, r, p, attr, El, p, k);
                const int blanks = std::min<int>(run[p], last + 1 - p);
                if (ech && blanks >= 2)
                    relax(p + blanks, n.cost + into + 3 + static_cast<size_t>(digits(blanks)), r, p, attr, Ech, p, k);
            }
        }
    }
    // The cheapest state at or past the last change (the reached columns, left to right).
    int best = -1, bestState = 0;
    auto consider = [&](int q) {
        for (int k = 0; k < 2; ++k)
            if (node[q][k].cost != kUnreached && (best < 0 || node[q][k].cost < node[best][bestState].cost))
                best = q, bestState = k;
    };
    for (int q = last + 1; q <= reachEnd; ++q) consider(q);
    if (reachEnd < cols) consider(cols);
    if (best < 0) return false;
    // The steps back from there.
    int count = 0;
    for (Step at{static_cast<uint8_t>(best), static_cast<uint8_t>(bestState)}; node[at.q][at.k].op != None;
         at = Step{node[at.q][at.k].from, node[at.q][at.k].fromState})
        way[count++] = at;
    this->count = count;
    return true;
}

// The steps written in order, the writer's record of the terminal kept with them.
void ScreenWriter::RowPlanner::emit(std::string& out) const {
    const int r = this->r;
    const Cell* const cell = this->cell;
    const size_t rowStart = this->rowStart;
    ScreenWriter& w = this->w;
    for (int i = count - 1; i >= 0; --i) {
        const int q = way[i].q;
        const Node& n = node[q][way[i].k];
        const int p = n.from;
        if (n.op == Skip) continue;
        w.moveCursor(out, r, p);
        w.setStyle(out, w.styles_[cell[p].attr]);
        switch (n.op) {
            case Literal:
            case Rep:
                appendCell(out, cell[p]);
                if (n.op == Rep) appendCsi(out, q - p - 1, 'b');
                break;
            case Ech: appendCsi(out, q - p, 'X'); break;
            case El: out += "\033[K"; break;
            default: break;
        }
        for (int c = p; c < q; ++c) w.shown_[rowStart + static_cast<size_t>(c)] = cell[c];
        w.curRow_ = n.curRow;
        w.curCol_ = n.curCol;
    }
}

void ScreenWriter::writeRowRuns(std::string& out, const Cell* cell, int r, bool stale, int firstCol, int endCol) {
    RowPlanner row(*this, cell, r, stale, firstCol, endCol);
    if (row.plan() && row.steps()) row.emit(out);
}

size_t ScreenWriter::rowEstimate(const Cell* want, const Cell* have, size_t limit) const {
    const bool runs = caps_.rep || caps_.ech || caps_.el;
    size_t cost = 0;
    int end = -1;  // the column after the last cell written (-1: none yet)
    const CellStyle* st = nullptr;
    for (int c = 0; c < kScreenColumns;) {
        if (have != nullptr && want[c] == have[c]) {
            ++c;
            continue;
        }
        // Into the cell: an address first, then a short gap written again or jumped over.
        if (end < 0) cost += 8;
        else if (c > end) cost += static_cast<size_t>(std::min(c - end, 4));
        const CellStyle& s = styles_[want[c].attr];
        if (st == nullptr) cost += sgrLength(styleKnown_, style_, s);
        else if (!(s == *st)) cost += sgrLength(true, *st, s);
        st = &s;
        const size_t ch = utf8Length(want[c]);
        int len = 1;
        if (runs)
            while (c + len < kScreenColumns && want[c + len] == want[c]) ++len;
        size_t best = ch * static_cast<size_t>(len);
        if (len >= 2) {
            if (caps_.rep && (caps_.repeatsAny || ch == 1))
                best = std::min(best, ch + 3 + static_cast<size_t>(digits(len - 1)));
            if (eraseKeepsStyle(caps_) && erasable(want[c], s)) {
                if (caps_.el && c + len == kScreenColumns) best = std::min<size_t>(best, 3);
                if (caps_.ech)
                    best = std::min(best, 3 + static_cast<size_t>(digits(len)) + (c + len < kScreenColumns ? 4 : 0));
            }
        }
        cost += best;
        if (cost >= limit) return cost;
        c += len;
        end = c;
    }
    return cost;
}

// A row whose cells moved one column left or right (a window moved sideways over a background
// that is the same along the row) goes out as the cell at its first change deleted or a blank
// inserted there, then drawn as usual: the writer's row moves the same way, and the cell the
// move leaves (the blank at the row's end or at the change) is taken as unknown, so the row's
// drawing that follows writes it. Taken only where the move and what is left to draw cost
// fewer bytes than drawing the row again.
void ScreenWriter::shiftRow(std::string& out, const Cell* want, int r) {
    constexpr int kLeastChange = 8;  // changed columns, first to last, below which no move pays
    // The bottom-right cell of a terminal that wraps at once is never written: no move may
    // leave it unknown.
    if (!caps_.xenl && r + rowOff_ == caps_.lines - 1) return;
    Cell* have = shown_.data() + static_cast<size_t>(r) * kScreenColumns;
    // Equal cells at both ends are passed over four at a time, then one at a time.
    auto same4 = [&](int c) {
        uint64_t x[2], y[2];
        std::memcpy(x, want + c, sizeof x);
        std::memcpy(y, have + c, sizeof y);
        return x[0] == y[0] && x[1] == y[1];
    };
    int first = 0;
    while (first + 4 <= kScreenColumns && same4(first)) first += 4;
    while (first < kScreenColumns && want[first] == have[first]) ++first;
    int last = kScreenColumns - 1;
    while (last - 4 >= first && same4(last - 3)) last -= 4;
    while (last > first && want[last] == have[last]) --last;
    if (last - first < kLeastChange) return;
    // Which way: the first changed cell holds what stood right of it (a move left), or the
    // next one what stood at it (a move right).
    const bool left = want[first] == have[first + 1];
    if (!left && !(want[first + 1] == have[first])) return;
    // Only code page 437 cells: a move never splits a wide character.
    for (int c = first; c < kScreenColumns; ++c)
        if (want[c].hi != 0 || have[c].hi != 0) return;
    constexpr Cell kUnknown{0xFFFF, 0, 0xFF};  // no cell of an image
    std::array<Cell, kScreenColumns> moved;
    std::copy(have, have + kScreenColumns, moved.begin());
    if (left) {
        std::copy(have + first + 1, have + kScreenColumns, moved.begin() + first);
        moved[kScreenColumns - 1] = kUnknown;
    } else {
        std::copy_backward(have + first, have + kScreenColumns - 1, moved.end());
        moved[static_cast<size_t>(first)] = kUnknown;
    }
    const std::string& move = left ? caps_.deleteCell : caps_.insertCell;
    // Drawing the row again is counted only as far as it takes to pass the move's cost.
    const size_t withMove = moveLength(curRow_, curCol_, r, first) + move.size() + rowEstimate(want, moved.data());
    if (withMove >= rowEstimate(want, have, withMove + 1)) return;
    moveCursor(out, r, first);
    out += move;
    std::copy(moved.begin(), moved.end(), have);
}

// The rows of the new image that equal the rows the terminal shows d rows further down (or
// up), found by their hashes and checked cell by cell, are scrolled into place inside a
// scroll region: the rows the scroll uncovers are drawn whole afterwards, the rows moved
// then compare equal. Taken only where the bytes of the scroll and of the uncovered rows
// come below those of drawing the moved rows again.
bool ScreenWriter::scrollMoved(std::string& out, const ScreenImage& im, int firstRow, int endRow) {
    // Without xenl the terminal's last row stays out: its last cell is never written, so
    // what it holds is not known well enough to move.
    const int lo = firstRow, hi = caps_.xenl ? endRow : std::min(endRow, caps_.lines - 1 - rowOff_);
    if (hi - lo < 2 || im.cells.size() < static_cast<size_t>(im.rows) * kScreenColumns) return false;
    auto imageRow = [&im](int r) { return &im.cells[static_cast<size_t>(r) * kScreenColumns]; };
    auto shownRow = [this](int r) { return &shown_[static_cast<size_t>(r) * kScreenColumns]; };
    // How many changed rows lie at or below each row.
    changedFrom_.assign(static_cast<size_t>(im.rows) + 1, 0);
    for (int r = hi - 1; r >= lo; --r)
        changedFrom_[static_cast<size_t>(r)] =
            changedFrom_[static_cast<size_t>(r) + 1] + rowChanged_[static_cast<size_t>(r)];
    if (changedFrom_[static_cast<size_t>(lo)] < 2) return false;
    // An unchanged row's hash is the one kept for what the terminal shows there.
    imageHash_.resize(static_cast<size_t>(im.rows));
    for (int r = lo; r < hi; ++r)
        imageHash_[static_cast<size_t>(r)] =
            rowChanged_[static_cast<size_t>(r)] ? rowHash(imageRow(r)) : rowHash_[static_cast<size_t>(r)];
    // A changed row can be spared only where the terminal shows it in another row: most
    // updates with a few changed rows (a selection moved) end here.
    bool found = false;
    for (int r = lo; r < hi && !found; ++r) {
        if (!rowChanged_[static_cast<size_t>(r)]) continue;
        for (int q = lo; q < hi && !found; ++q)
            found = q != r && rowHash_[static_cast<size_t>(q)] == imageHash_[static_cast<size_t>(r)];
    }
    if (!found) return false;
    // The block a..b of new rows showing the terminal's rows a + d..b + d (d > 0: they moved
    // up) that spares the most changed rows; the smaller shift wins a tie. A stale row's hash
    // is 0, which no row is taken to have (the block is checked cell by cell below); a shift
    // is given up once the changed rows left cannot beat the best block.
    int bestGain = 0, bestA = 0, bestB = 0, bestD = 0;
    for (int m = 1; m < hi - lo; ++m)
        for (const int d : {m, -m}) {
            const int from = std::max(lo, lo - d), to = std::min(hi, hi - d);
            int start = -1, gain = 0;
            for (int r = from; r <= to; ++r) {
                const size_t i = static_cast<size_t>(r);
                const bool match = r < to && imageHash_[i] == rowHash_[static_cast<size_t>(r + d)];
                if (match) {
                    if (start < 0) start = r, gain = 0;
                    gain += rowChanged_[i];
                    continue;
                }
                if (start >= 0 && gain > bestGain) bestGain = gain, bestA = start, bestB = r - 1, bestD = d;
                start = -1;
                if (changedFrom_[i] <= bestGain) break;
            }
        }
    if (bestGain == 0) return false;
    for (int r = bestA; r <= bestB; ++r)
        if (staleRows_[static_cast<size_t>(r + bestD)] ||
            std::memcmp(imageRow(r), shownRow(r + bestD), kScreenColumns * sizeof(Cell)) != 0)
            return false;
    // The region and the rows the scroll uncovers in it.
    const bool up = bestD > 0;
    const int k = up ? bestD : -bestD;
    const int top = up ? bestA : bestA - k, bottom = up ? bestB + k : bestB;
    const int openFirst = up ? bestB + 1 : top, openLast = up ? bottom : bestA - 1;
    size_t scrolled = 0;
    for (int r = openFirst; r <= openLast; ++r) scrolled += rowEstimate(imageRow(r), nullptr);
    const int termTop = top + rowOff_, termBottom = bottom + rowOff_;
    std::string seq;
    appendCsi(seq, termTop + 1, termBottom + 1, 'r');
    if (caps_.scrollCount) {
        appendCsi(seq, k, up ? 'S' : 'T');
    } else {
        seq += caps_.moveTo(up ? termBottom : termTop, 0);
        for (int i = 0; i < k; ++i) seq += up ? "\n" : "\033M";
    }
    seq += "\033[r";
    // The cursor's place is unknown afterwards: the next write needs an address.
    scrolled += seq.size() + 4;
    // Drawing the region's changed rows instead, counted until it costs more.
    size_t plain = 0;
    for (int r = top; r <= bottom && plain <= scrolled; ++r)
        if (rowChanged_[static_cast<size_t>(r)])
            plain += rowEstimate(imageRow(r), staleRows_[static_cast<size_t>(r)] ? nullptr : shownRow(r));
    if (scrolled >= plain) return false;
    out += seq;
    scrolled_ = true;
    curRow_ = curCol_ = -1;
    // The same shift in what the terminal shows; the uncovered rows are unknown.
    auto moveRow = [&](int to, int from) {
        std::memcpy(shownRow(to), shownRow(from), kScreenColumns * sizeof(Cell));
        rowHash_[static_cast<size_t>(to)] = rowHash_[static_cast<size_t>(from)];
        staleRows_[static_cast<size_t>(to)] = staleRows_[static_cast<size_t>(from)];
    };
    if (up)
        for (int r = top; r + k <= bottom; ++r) moveRow(r, r + k);
    else
        for (int r = bottom; r - k >= top; --r) moveRow(r, r - k);
    for (int r = openFirst; r <= openLast; ++r) {
        staleRows_[static_cast<size_t>(r)] = true;
        rowHash_[static_cast<size_t>(r)] = 0;
    }
    return true;
}

const Cell* ScreenWriter::showableCells(const ScreenImage& im, int r, int firstCol, int endCol) {
    const size_t rowStart = static_cast<size_t>(r) * kScreenColumns;
    rowWide_ = false;
    if (rowStart + kScreenColumns <= im.cells.size() &&
        ((r < 64 && (im.unicodeRows >> r & 1) == 0) || !anyUnicode(im.cells.data() + rowStart, kScreenColumns)))
        return im.cells.data() + rowStart;
    rowWide_ = true;
    for (size_t c = 0; c < kScreenColumns; ++c)
        rowCopy_[c] = rowStart + c < im.cells.size() ? im.cells[rowStart + c] : Cell{};
    // Only whole wide characters are drawn, and only those that fall on the terminal whole.
    showableRow(rowCopy_.data(), kScreenColumns);
    if (firstCol > 0 && rowCopy_[static_cast<size_t>(firstCol)].form() == kCellWideTail)
        rowCopy_[static_cast<size_t>(firstCol)].setForm(' ');
    if (endCol < kScreenColumns && endCol > 0 && isWideHead(rowCopy_[static_cast<size_t>(endCol - 1)]))
        rowCopy_[static_cast<size_t>(endCol - 1)].setForm(' ');
    return rowCopy_.data();
}

std::string ScreenWriter::update(const ScreenImage& im, uint64_t rowsToCompare) {
    std::string out;
    update(out, im, rowsToCompare);
    return out;
}

void ScreenWriter::update(std::string& out, const ScreenImage& im, uint64_t rowsToCompare) {
    const int rows = im.rows;
    const size_t n = static_cast<size_t>(rows) * kScreenColumns;
    if (im.brightBackground != bright_) {
        bright_ = im.brightBackground;
        fillStyles();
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
        const std::vector<Cell> blankRow(kScreenColumns, Cell{32, 7});
        rowHash_.assign(static_cast<size_t>(rows), blanksShown ? rowHash(blankRow.data()) : 0);
        known_ = true;
        rowsToCompare = ~uint64_t{0};
    }
    const bool runs = caps_.rep || caps_.ech || caps_.el;
    // The screen cells that fall on the terminal.
    const int firstRow = std::max(0, -rowOff_), endRow = std::min(rows, caps_.lines - rowOff_);
    const int firstCol = std::max(0, -colOff_), endCol = std::min(kScreenColumns, caps_.cols - colOff_);
    // The rows that differ from what the terminal shows. Rows nobody wrote since the last
    // update do not and are not even looked at (their cells stay out of the cache).
    auto findChanged = [&](uint64_t written) {
        rowChanged_.assign(static_cast<size_t>(rows) + 1, 0);
        for (int r = firstRow; r < endRow; ++r) {
            const size_t rowStart = static_cast<size_t>(r) * kScreenColumns;
            rowChanged_[static_cast<size_t>(r)] =
                staleRows_[static_cast<size_t>(r)] ||
                ((r >= 64 || (written >> r & 1) != 0) &&
                 (rowStart + kScreenColumns > im.cells.size() ||
                  std::memcmp(&im.cells[rowStart], &shown_[rowStart], kScreenColumns * sizeof(Cell)) != 0));
        }
    };
    findChanged(rowsToCompare);
    // Scrolling moves whole terminal rows: only where they are the screen's rows. After a
    // scroll the rows of its region differ from what they were: all are compared again.
    const bool scrolls = caps_.scroll && caps_.cols == kScreenColumns && colOff_ == 0;
    if (scrolls && scrollMoved(out, im, firstRow, endRow)) findChanged(~uint64_t{0});
    // Moving the rest of a row moves terminal cells: only where they are the screen's cells.
    const bool shifts =
        !caps_.insertCell.empty() && !caps_.deleteCell.empty() && caps_.cols == kScreenColumns && colOff_ == 0;
    for (int r = firstRow; r < endRow; ++r) {
        if (!rowChanged_[static_cast<size_t>(r)]) continue;
        const bool stale = staleRows_[static_cast<size_t>(r)];
        staleRows_[static_cast<size_t>(r)] = false;
        const Cell* row = showableCells(im, r, firstCol, endCol);
        if (shifts && !stale) shiftRow(out, row, r);
        if (runs) writeRowRuns(out, row, r, stale, firstCol, endCol);
        else writeRowCells(out, row, r, stale, firstCol, endCol);
        // The hashes are only for finding rows that moved.
        if (scrolls) rowHash_[static_cast<size_t>(r)] = rowHash(&shown_[static_cast<size_t>(r) * kScreenColumns]);
    }
    bool visible = im.cursorRow >= 1 && im.cursorRow <= rows && im.cursorCol >= 1 && im.cursorCol <= kScreenColumns &&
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
}

std::vector<std::string> tooSmallLines(int cols, int rows, int termCols, int termLines) {
    const int width = std::max(1, termCols);
    // Pieces kept on one line where the width allows: the size stays whole.
    const auto wrap = [&](const std::vector<std::string>& pieces) {
        std::vector<std::string> words;
        for (const std::string& p : pieces) {
            if (static_cast<int>(p.size()) <= width) {
                words.push_back(p);
                continue;
            }
            size_t at = 0;
            while (at < p.size()) {
                const size_t space = p.find(' ', at);
                words.push_back(p.substr(at, space == std::string::npos ? std::string::npos : space - at));
                at = space == std::string::npos ? p.size() : space + 1;
            }
        }
        std::vector<std::string> lines;
        std::string line;
        for (std::string w : words) {
            if (!line.empty() && static_cast<int>(line.size() + 1 + w.size()) <= width) {
                line += ' ' + w;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            // A word longer than the terminal is wide goes on in the next lines.
            while (static_cast<int>(w.size()) > width) {
                lines.push_back(w.substr(0, static_cast<size_t>(width)));
                w.erase(0, static_cast<size_t>(width));
            }
            line = w;
        }
        if (!line.empty()) lines.push_back(line);
        return lines;
    };
    std::vector<std::string> lines = wrap({"Pavix", "needs", "a", "terminal", "of",
                                           std::to_string(cols) + " columns by " + std::to_string(rows) + " rows."});
    const std::vector<std::string> please = wrap({"Please", "make", "this", "window", "larger."});
    // Where not everything fits, the request to make the window larger is left off first.
    if (static_cast<int>(lines.size() + please.size()) <= std::max(1, termLines))
        lines.insert(lines.end(), please.begin(), please.end());
    if (static_cast<int>(lines.size()) > std::max(1, termLines))
        lines.resize(static_cast<size_t>(std::max(1, termLines)));
    return lines;
}

std::string ScreenWriter::tooSmall(int cols, int rows) {
    invalidate();
    std::string out = caps_.normal + caps_.clear;
    const std::vector<std::string> lines = tooSmallLines(cols, rows, caps_.cols, caps_.lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Without xenl, the terminal's last cell would scroll the screen up.
        if (!caps_.xenl && static_cast<int>(i) == caps_.lines - 1 && static_cast<int>(line.size()) >= caps_.cols)
            line.resize(static_cast<size_t>(std::max(0, caps_.cols - 1)));
        if (i > 0) out += caps_.moveTo(static_cast<int>(i), 0);
        out += line;
    }
    out += caps_.hideCursor;
    return out;
}

std::string ScreenWriter::leave() {
    // An update cut short (a stop signal between two writes) may have left a scroll region.
    std::string out = scrolled_ ? "\033[r" : "";
    scrolled_ = false;
    out += caps_.normal;
    if (caps_.cursorShape && shape_ != 0) out += "\033[0 q";
    out += caps_.showCursor;
    invalidate();
    return out;
}

}  // namespace pavix
