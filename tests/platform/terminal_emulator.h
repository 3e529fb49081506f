// A small ANSI terminal for tests: it takes the bytes the screen writer sends (addresses,
// relative moves, colours, clears, EL, ECH, REP, scroll regions and scrolls, cells inserted
// and deleted, UTF-8 characters) and keeps the cells they leave, so that a test can compare what a person would
// see with the image that was drawn. Rows a scroll uncovers are blanks in the present
// background, as on a real terminal: a writer that takes them for anything else shows it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <pavix/platform/cp437.h>
#include <pavix/platform/text.h>
#include <pavix/terminal/internal/terminal_output.h>

namespace pavix::test {

class Emulator {
public:
    struct Shown {
        char32_t ch = U' ';
        CellStyle style;
        bool operator==(const Shown&) const = default;
    };

    // `asciiRep`: REP repeats only an ASCII character, as tmux does (after another it does nothing).
    // Without `bce` an erase leaves the terminal's default colours, not the present background.
    Emulator(int cols = 80, int rows = 25, bool xenl = true, bool asciiRep = false, bool bce = true)
        : cols_(cols),
          rows_(rows),
          xenl_(xenl),
          asciiRep_(asciiRep),
          bce_(bce),
          cells_(static_cast<size_t>(cols * rows)) {}

    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                i = escape(bytes, i + 1);
            } else if (b == '\r') {
                col_ = 0, wrap_ = false, ++i;
            } else if (b == '\n') {
                index();
                ++i;
            } else if (b == '\b') {
                if (col_ > 0) --col_;
                wrap_ = false, ++i;
            } else if (b == 0x0F || b == 0x0E || b == 0x07) {
                ++i;  // character set shifts and the bell leave the cells alone
            } else if (b < 0x20) {
                faults_.push_back("control byte " + std::to_string(b));
                ++i;
            } else {
                char32_t u = 0;
                int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                u = n == 1 ? b : b & (0x3F >> (n - 1));
                for (int k = 1; k < n && i + static_cast<size_t>(k) < bytes.size(); ++k)
                    u = (u << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
                i += static_cast<size_t>(n);
                print(u);
            }
        }
        if (top_ != 0 || bottom_ != rows_ - 1) faults_.push_back("scroll region left set");
    }

    // The cell at a 0-based row and column.
    const Shown& at(int r, int c) const { return cells_[static_cast<size_t>(r * cols_ + c)]; }
    // What went wrong while reading: unknown sequences, writes past the screen, scrolls of
    // the whole screen, a scroll region left set.
    const std::vector<std::string>& faults() const { return faults_; }

    // How a cell looks: a blank shows only its background (reversed: its foreground).
    static Shown looks(const Shown& s) {
        if (s.ch != U' ') return s;
        Shown b;
        b.style.fg = 0;
        b.style.bg = s.style.reverse ? s.style.fg : s.style.bg;
        return b;
    }

    // The differences between what the emulator shows and an image drawn in `colours` with
    // its top-left corner at terminal row rowOff and column colOff (0-based).
    std::vector<std::string> differences(const ScreenImage& im, TerminalCaps::Colours colours = TerminalCaps::Sixteen,
                                         bool skipLastCell = false, int rowOff = 0, int colOff = 0) const {
        std::vector<std::string> d;
        for (int r = 0; r < im.rows && r + rowOff < rows_; ++r) {
            // The row as a terminal can show it: wide characters cut in two are blanks.
            Cell row[80];
            for (int c = 0; c < 80; ++c) row[c] = im.cells[static_cast<size_t>(r * 80 + c)];
            showableRow(row, 80);
            for (int c = 0; c < 80 && c + colOff < cols_; ++c) {
                if (skipLastCell && r + rowOff == rows_ - 1 && c + colOff == cols_ - 1) continue;
                const Cell cell = row[c];
                Shown want{cell.form() == kCellWideTail ? kTail : cellUnicode(cell.form()),
                           styleOf(cell, colours, im.brightBackground)};
                if (want.ch == U'\u00A0') want.ch = U' ';
                Shown got = at(r + rowOff, c + colOff);
                if (got.ch == U'\u00A0') got.ch = U' ';
                if (!(looks(want) == looks(got)))
                    d.push_back("row " + std::to_string(r + 1) + " column " + std::to_string(c + 1));
            }
        }
        return d;
    }

    // The right half of a wide character.
    static constexpr char32_t kTail = 0x110000;

private:
    void print(char32_t u) {
        if (wrap_) {
            // A character after the last column wraps to the next row.
            wrap_ = false;
            col_ = 0;
            if (++row_ >= rows_) {
                faults_.push_back("scrolled");
                row_ = rows_ - 1;
            }
        }
        if (row_ < 0 || row_ >= rows_ || col_ < 0 || col_ >= cols_) {
            faults_.push_back("write outside the screen");
            return;
        }
        // A wide character takes two cells; writing over either half of one blanks the other.
        const int w = charWidth(u) == 2 ? 2 : 1;
        if (w == 2 && col_ + 1 >= cols_) faults_.push_back("a wide character at the last column");
        auto unpair = [&](int c) {
            if (c < 0 || c >= cols_) return;
            Shown& here = cells_[static_cast<size_t>(row_ * cols_ + c)];
            if (here.ch == kTail && c > 0) cells_[static_cast<size_t>(row_ * cols_ + c - 1)].ch = U' ';
            if (here.ch != kTail && charWidth(here.ch) == 2 && c + 1 < cols_)
                cells_[static_cast<size_t>(row_ * cols_ + c + 1)].ch = U' ';
        };
        unpair(col_);
        if (w == 2) unpair(col_ + 1);
        cells_[static_cast<size_t>(row_ * cols_ + col_)] = Shown{u, style_};
        if (w == 2 && col_ + 1 < cols_) {
            cells_[static_cast<size_t>(row_ * cols_ + col_ + 1)] = Shown{kTail, style_};
            ++col_;
        }
        last_ = u;
        if (col_ + 1 < cols_) {
            ++col_;
        } else if (xenl_) {
            wrap_ = true;
        } else {
            col_ = 0;
            if (++row_ >= rows_) {
                faults_.push_back("scrolled");
                row_ = rows_ - 1;
            }
        }
    }

    // LF and IND: down a row, at the region's bottom the region scrolls up.
    void index() {
        wrap_ = false;
        if (row_ == bottom_) scrollUp(1);
        else if (row_ + 1 < rows_) ++row_;
    }

    // The region's rows moved up n rows (down when n is negative); those uncovered blanked.
    void scrollUp(int n) {
        const int height = bottom_ - top_ + 1;
        n = std::max(-height, std::min(height, n));
        if (n > 0) {
            for (int r = top_; r + n <= bottom_; ++r) copyRow(r, r + n);
            for (int r = bottom_ - n + 1; r <= bottom_; ++r) erase(r, 0, cols_);
        } else if (n < 0) {
            for (int r = bottom_; r + n >= top_; --r) copyRow(r, r + n);
            for (int r = top_; r < top_ - n; ++r) erase(r, 0, cols_);
        }
    }

    // ICH (n > 0): n blanks inserted at the cursor, the cells from there moved right and
    // those pushed past the last column lost; DCH (n < 0): -n cells deleted at the cursor,
    // the cells right of them moved left and blanks at the row's end. The cursor stays.
    void shiftCells(int n) {
        Shown* row = &cells_[static_cast<size_t>(row_ * cols_)];
        if (n > 0) {
            n = std::min(n, cols_ - col_);
            std::copy_backward(row + col_, row + cols_ - n, row + cols_);
            erase(row_, col_, col_ + n);
        } else {
            n = std::min(-n, cols_ - col_);
            std::copy(row + col_ + n, row + cols_, row + col_);
            erase(row_, cols_ - n, cols_);
        }
    }

    void copyRow(int to, int from) {
        for (int c = 0; c < cols_; ++c)
            cells_[static_cast<size_t>(to * cols_ + c)] = cells_[static_cast<size_t>(from * cols_ + c)];
    }

    void erase(int r, int from, int to) {
        Shown blank;
        blank.style =
            bce_ ? CellStyle{style_.fg, style_.bg, false, false, false} : CellStyle{-1, -1, false, false, false};
        for (int c = std::max(0, from); c < to && c < cols_; ++c) cells_[static_cast<size_t>(r * cols_ + c)] = blank;
    }

    size_t escape(const std::string& s, size_t i) {
        if (i >= s.size()) return i;
        if (s[i] == '(' && i + 1 < s.size()) return i + 2;                           // character set designation
        if (s[i] == '>' || s[i] == '=' || s[i] == '7' || s[i] == '8') return i + 1;  // keypad modes
        if (s[i] == 'D') {
            index();
            return i + 1;
        }
        if (s[i] == 'M') {
            // RI: up a row, at the region's top the region scrolls down.
            wrap_ = false;
            if (row_ == top_) scrollUp(-1);
            else if (row_ > 0) --row_;
            return i + 1;
        }
        if (s[i] != '[') {
            faults_.push_back(std::string("escape ") + s[i]);
            return i + 1;
        }
        ++i;
        bool priv = i < s.size() && s[i] == '?';
        if (priv) ++i;
        std::vector<int> p;
        int v = -1;
        for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';'); ++i) {
            if (s[i] == ';') {
                p.push_back(v < 0 ? 0 : v);
                v = -1;
            } else {
                v = (v < 0 ? 0 : v) * 10 + (s[i] - '0');
            }
        }
        if (v >= 0 || !p.empty()) p.push_back(v < 0 ? 0 : v);
        bool space = i < s.size() && s[i] == ' ';
        if (space) ++i;
        if (i >= s.size()) return i;
        const char f = s[i];
        auto arg = [&p](size_t k, int d) { return k < p.size() && p[k] > 0 ? p[k] : d; };
        if (priv || space) return i + 1;  // modes, cursor shapes
        switch (f) {
            case 'H': row_ = arg(0, 1) - 1, col_ = arg(1, 1) - 1; break;
            case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
            case 'B': row_ = std::min(rows_ - 1, row_ + arg(0, 1)); break;
            case 'C': col_ = std::min(cols_ - 1, col_ + arg(0, 1)); break;
            case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
            case 'J':
                if (arg(0, 0) == 2 || (arg(0, 0) == 0 && row_ == 0 && col_ == 0))
                    for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
                else faults_.push_back("partial J");
                break;
            case 'K': erase(row_, col_, cols_); break;
            case 'X': erase(row_, col_, col_ + arg(0, 1)); break;
            case 'b':
                if (asciiRep_ && last_ >= 0x80) return i + 1;
                for (int k = arg(0, 1); k > 0; --k) print(last_);
                return i + 1;
            case 'm': sgr(p); break;
            case 'r': {
                const int top = arg(0, 1) - 1, bottom = std::min(arg(1, rows_), rows_) - 1;
                if (top < bottom) top_ = top, bottom_ = bottom;
                else faults_.push_back("a scroll region of one row");
                row_ = col_ = 0;  // the cursor goes home
                break;
            }
            case '@': shiftCells(arg(0, 1)); break;
            case 'P': shiftCells(-arg(0, 1)); break;
            case 'S': scrollUp(arg(0, 1)); break;
            case 'T': scrollUp(-arg(0, 1)); break;
            default: faults_.push_back(std::string("CSI ") + f);
        }
        wrap_ = false;
        return i + 1;
    }

    void sgr(std::vector<int> p) {
        if (p.empty()) p.push_back(0);
        for (int v : p) {
            if (v == 0) style_ = CellStyle{-1, -1, false, false, false};
            else if (v == 1) style_.bold = true;
            else if (v == 22) style_.bold = false;
            else if (v == 5) style_.blink = true;
            else if (v == 25) style_.blink = false;
            else if (v == 7) style_.reverse = true;
            else if (v == 27) style_.reverse = false;
            else if (v >= 30 && v <= 37) style_.fg = v - 30;
            else if (v >= 40 && v <= 47) style_.bg = v - 40;
            else if (v >= 90 && v <= 97) style_.fg = v - 90 + 8;
            else if (v >= 100 && v <= 107) style_.bg = v - 100 + 8;
            else faults_.push_back("SGR " + std::to_string(v));
        }
    }

    int cols_, rows_;
    bool xenl_, asciiRep_, bce_;
    std::vector<Shown> cells_;
    int row_ = 0, col_ = 0;
    int top_ = 0, bottom_ = rows_ - 1;  // the scroll region
    bool wrap_ = false;
    char32_t last_ = U' ';
    CellStyle style_{-1, -1, false, false, false};
    std::vector<std::string> faults_;
};

}  // namespace pavix::test
