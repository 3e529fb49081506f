// The fewest bytes of a repaint, counted with the writer's own byte counts.
#include "repaint_estimate.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <pavix/terminal/internal/terminal_bytes.h>
#include <pavix/terminal/internal/terminal_output.h>

namespace pavix {
using terminal_bytes::digits;
using terminal_bytes::erasable;
using terminal_bytes::sgrLength;
using terminal_bytes::utf8Length;

size_t repaintEstimate(const ScreenImage* from, const ScreenImage& to, bool runs, bool brightBackground) {
    const ScreenWriter mover;  // ANSI addresses and relative moves
    const TerminalCaps::Colours colours = TerminalCaps::Sixteen;
    const CellStyle blankStyle = styleOf(Cell{32, 7}, colours, brightBackground);
    // Where a way through the rows so far can leave the terminal: the cursor's place (row -1:
    // unknown), its style (unknown: the one first needed) and the bytes it took.
    struct State {
        int row = -1, col = -1;
        CellStyle style;
        bool known = false;
        size_t cost = 0;
    };
    std::vector<State> states(1);
    if (from == nullptr || from->rows != to.rows) {
        // A clear in the colours of a blank cell leaves blanks everywhere.
        states[0] = State{0, 0, blankStyle, true, sgrLength(false, CellStyle{}, blankStyle) + 7};  // ESC[H ESC[2J
        from = nullptr;
    }
    constexpr size_t kInf = SIZE_MAX / 4;
    for (int r = 0; r < to.rows; ++r) {
        Cell cell[80];
        bool changed[80];
        int last = -1;
        for (int c = 0; c < 80; ++c) {
            const size_t i = static_cast<size_t>(r) * 80 + static_cast<size_t>(c);
            cell[c] = i < to.cells.size() ? to.cells[i] : Cell{};
            const Cell before = from ? (i < from->cells.size() ? from->cells[i] : Cell{}) : Cell{32, 7};
            changed[c] = !(cell[c] == before);
            if (changed[c]) last = c;
        }
        if (last < 0) continue;
        int next[81];  // the first changed column at or after each column (80: none)
        next[80] = 80;
        for (int c = 79; c >= 0; --c) next[c] = changed[c] ? c : next[c + 1];
        int run[81];
        run[80] = 0;
        for (int c = 79; c >= 0; --c) run[c] = c + 1 < 80 && cell[c + 1] == cell[c] ? run[c + 1] + 1 : 1;
        // The styles of the row and those the terminal may have on entering it are the states.
        std::vector<CellStyle> styles;
        auto indexOf = [&styles](const CellStyle& st) {
            for (size_t k = 0; k < styles.size(); ++k)
                if (styles[k] == st) return static_cast<int>(k);
            styles.push_back(st);
            return static_cast<int>(styles.size() - 1);
        };
        int styleAt[80];
        for (int c = 0; c < 80; ++c) styleAt[c] = indexOf(styleOf(cell[c], colours, brightBackground));
        for (const State& st : states)
            if (st.known) indexOf(st.style);
        const size_t ns = styles.size();
        std::vector<size_t> dp(81 * ns, kInf);  // cursor at column p in style s, cells before p done
        auto at = [&](int p, int st) -> size_t& { return dp[static_cast<size_t>(p) * ns + static_cast<size_t>(st)]; };
        std::vector<size_t> fin(81 * ns, kInf);  // done, the cursor at column col (index col + 1) in style s
        auto finish = [&](size_t cost, int col, int st) {
            size_t& f = fin[static_cast<size_t>(col + 1) * ns + static_cast<size_t>(st)];
            f = std::min(f, cost);
        };
        auto sgr = [&](int fromStyle, int toStyle) {
            if (fromStyle == toStyle) return size_t{0};
            return sgrLength(true, styles[static_cast<size_t>(fromStyle)], styles[static_cast<size_t>(toStyle)]);
        };
        auto move = [&](int fromR, int fromC, int c) { return mover.moveLength(fromR, fromC, r, c); };
        const int first = next[0];
        // Entering: from each way out of the rows before, the cursor goes to the first change.
        for (const State& st : states) {
            const size_t enter = st.cost + move(st.row, st.col, first);
            for (int k = 0; k < static_cast<int>(ns); ++k)
                if (!st.known || styles[static_cast<size_t>(k)] == st.style)
                    at(first, k) = std::min(at(first, k), enter);
        }
        for (int p = first; p < 80; ++p) {
            for (int s = 0; s < static_cast<int>(ns); ++s) {
                const size_t base = at(p, s);
                if (base >= kInf) continue;
                if (p > last) {
                    finish(base, p, s);
                    continue;
                }
                if (!changed[p]) {
                    const int j = next[p];
                    at(j, s) = std::min(at(j, s), base + move(r, p, j));
                }
                const int st = styleAt[p];
                const size_t into = base + sgr(s, st), ch = utf8Length(cell[p]);
                at(p + 1, st) = std::min(at(p + 1, st), into + ch);
                if (runs) {
                    for (int n = 2; n <= run[p]; ++n)
                        at(p + n, st) = std::min(at(p + n, st), into + ch + 3 + static_cast<size_t>(digits(n - 1)));
                    if (erasable(cell[p], styles[static_cast<size_t>(st)])) {
                        if (p + run[p] == 80) finish(into + 3, p, st);
                        for (int n = 1; n <= run[p]; ++n) {
                            const size_t ech = into + 3 + static_cast<size_t>(digits(n));
                            const int j = next[p + n];
                            if (j >= 80) finish(ech, p, st);
                            else at(j, st) = std::min(at(j, st), ech + move(r, p, j));
                        }
                    }
                }
            }
        }
        for (int s = 0; s < static_cast<int>(ns); ++s)
            if (at(80, s) < kInf) finish(at(80, s), -1, s);  // past the last column: the place is unknown
        states.clear();
        for (int col = -1; col < 80; ++col)
            for (int s = 0; s < static_cast<int>(ns); ++s) {
                const size_t f = fin[static_cast<size_t>(col + 1) * ns + static_cast<size_t>(s)];
                if (f < kInf) states.push_back(State{col < 0 ? -1 : r, col, styles[static_cast<size_t>(s)], true, f});
            }
    }
    size_t best = kInf;
    for (const State& st : states) best = std::min(best, st.cost);
    return best;
}

}  // namespace pavix
