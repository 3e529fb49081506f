// TALLOW: the window table, frames, shadows and saved backgrounds, window printing,
// the information line, toolkit initialisation, the error box and the window list.
#include "tallow.h"

#include <algorithm>

#include "../platform/stop.h"
#include "../platform/text.h"
#include "internal/tallow_state.h"

namespace pavix {

// One Toolkit object, built on the first call, holds the window table, the saved backgrounds, the
// active window's working geometry, the information line and the notice. The functions below pass
// data to each other through it, so a call such as USEWIND changes where every later WPRINT lands.
Toolkit& toolkit() {
    static Toolkit t;
    return t;
}

// Assigning a fresh Toolkit puts each member back to its default, saved backgrounds included.
// Nothing is repainted and the display() settings are left as they are.
void resetWindowManager() {
    toolkit() = Toolkit{};
}

namespace {

Toolkit& T() {
    return toolkit();
}

// The hot offset switches the bounds checks of window printing off while it is positive;
// a value above 80 does so without colouring any cell.
constexpr int kChecksOff = 1000;

// WPRINT writes this row back when the text does not fit.
constexpr int kRowDoesNotFit = 1000;

// Indexed by the units digit of the border code. The order within a row is top-left, top-right,
// horizontal, vertical, bottom-left, bottom-right, which differs from kBoxChars, so the two tables
// can't be swapped.
const unsigned char kFrames[3][6] = {
    {32, 32, 32, 32, 32, 32},
    {218, 191, 196, 179, 192, 217},
    {201, 187, 205, 186, 200, 188},
};

// Box characters by kind: top-left, top-right, bottom-left, bottom-right, vertical, horizontal.
const unsigned char kBoxChars[3][6] = {
    {32, 32, 32, 32, 32, 32},
    {218, 191, 192, 217, 179, 196},
    {201, 187, 200, 188, 186, 205},
};

// Divider joints by frame line kind and divider style: left joint, fill, right joint.
const unsigned char kDividers[3][3][3] = {
    {{32, 32, 32}, {32, 196, 32}, {32, 205, 32}},
    {{179, 32, 179}, {195, 196, 180}, {198, 205, 181}},
    {{186, 32, 186}, {199, 196, 182}, {204, 205, 185}},
};

// The position of a text is its error number, so adding or removing one "*" renumbers everything
// after it. Doubled stars keep unused numbers such as 7 and 10 empty.
const char kErrors[] =
    "*NO ACTIVE WINDOW*WINDOW MEMORY NOT SET*WINDOW OUT OF RANGE*WINDOW SIZE/LOCATION*BAD BORDER"
    "*NOT PRE-MADE BY MAKEWIND**WINDOW PRE-EXISTS*INPUT NOT INITIALIZED**BAD ROW/COLUMN/WIDTH"
    "*INFOLINE/PULLDOWN MENUBAR LOCATION"
    "*ARRAY DIMENSION*NUMBER OF ENTRIES*WINDOW WIDTH/ROWS*STRING WON'T FIT*****SCREEN NUMBER"
    "*FIELD NUMBER*FIELD COLOR*FIELD CODE*FIELD WIDTH*FIELD POSITION*FIELD RESTRICT CHARS."
    "*TOTAL RESTRICT CHARS.*SCREEN LENGTH*ALL FIELDS PROTECTED*";

// A number as BASIC prints it: a leading blank (or minus sign) and a trailing blank.
std::string basicNumber(long v) {
    // 12 becomes " 12 " and -5 becomes "-5 ".
    std::string s = std::to_string(v);
    return (v >= 0 ? " " : "") + s + " ";
}

// The window number check. `lowest` is the smallest number a plain call may use.
void checkWindow(int w, int lowest) {
    // TOOLERR throws in both of its modes, so code after a failed check is not reached. The
    // callers index the window table straight after this check and depend on that.
    if (!T().initialised) TOOLERR(2);
    if (T().callerContext == kProgramCall) {
        if (w < lowest || w > kLastProgramWindow) TOOLERR(3);
    } else if (w < kBaseWindow || w > kInfoLineWindow) {
        // The toolkit's own dialogs are not checked, but a number outside the table is
        // still refused rather than written past it.
        TOOLERR(3);
    }
}

// The frame's own rectangle, borders included, in 1-based screen positions.
struct Geometry {
    int top, left, width, rows;
};

// The working geometry of a record: the outer rectangle less the shadow and the title line.
Geometry working(const WindowRecord& r) {
    // Undoes the enlargement placeWind made for the shadow. An outer record of top 4, left 8, 22
    // by 11 with shadow 3 gives back top 5, left 10, 20 by 10. Both places must change together.
    Geometry g{r.top, r.left, r.width, r.rows};
    if (r.shadow >= 1 && r.shadow <= 4) {
        g.width -= 2;
        g.rows -= 1;
        if (r.shadow == 2) g.left += 2;
        if (r.shadow == 3) {
            g.top += 1;
            g.left += 2;
        }
        if (r.shadow == 4) g.top += 1;
    }
    // A titled window gives up its top border and title row, so working row 0 is the divider under
    // the title and the title itself is at row -1.
    if (r.kind >= 100) {
        g.top += 2;
        g.rows -= 2;
    }
    return g;
}

// Columns are 1-based and inclusive, while the cell index counts from 0 across the whole screen.
// Only attributes are written, and a run that ends before it starts is skipped.
void shadeRun(int row, int c1, int c2) {
    if (c2 < c1) return;
    writeAttrs((row - 1) * kScreenColumns + c1 - 1, c2 - c1 + 1, T().shadowAttr);
}

// Expects the frame without its shadow, at least one cell wide because the line builder overwrites
// the first and last character. placeWind asks for 3 by 3 before it calls this.
void drawFrame(int top, int left, int wide, int rows, int attr, int lineKind, int shadow) {
    const TextEncodingScope frame(TextEncoding::Cp437);  // the frame's own characters
    const unsigned char* f = kFrames[lineKind];
    auto line = [&](unsigned char a, unsigned char fill, unsigned char b) {
        std::string s(static_cast<size_t>(wide), static_cast<char>(fill));
        s.front() = static_cast<char>(a);
        s.back() = static_cast<char>(b);
        return s;
    };
    APRINT(1, line(f[0], f[2], f[1]), top, left, attr);
    if (rows > 2) APRINT(rows - 2, line(f[3], 32, f[3]), top + 1, left, attr);
    APRINT(1, line(f[4], f[2], f[5]), top + rows - 1, left, attr);

    // The shadow is two columns wide and one row high, shifted away from the frame. With top 5,
    // left 10, 20 by 10 and shadow 1, it covers columns 30-31 on rows 6-14 and columns 12-31 on
    // row 15.
    int T0 = top, B = top + rows - 1, L = left, R = left + wide - 1;
    switch (shadow) {
        case 1:
            for (int r = T0 + 1; r <= B; ++r) shadeRun(r, R + 1, R + 2);
            shadeRun(B + 1, L + 2, R + 2);
            break;
        case 2:
            for (int r = T0 + 1; r <= B; ++r) shadeRun(r, L - 2, L - 1);
            shadeRun(B + 1, L - 2, R - 2);
            break;
        case 3:
            shadeRun(T0 - 1, L - 2, R - 2);
            for (int r = T0; r <= B - 1; ++r) shadeRun(r, L - 2, L - 1);
            break;
        case 4:
            shadeRun(T0 - 1, L + 2, R + 2);
            for (int r = T0; r <= B - 1; ++r) shadeRun(r, R + 1, R + 2);
            break;
        default: break;
    }
}

// Shared by MAKEWIND and PLACEWIND, which choose the outcome through t.status: 1 draws a frame, 2
// sets up a window without drawing one, 0 only reserves the area. The status goes back to 0 on the
// way out.
void placeWind(int w, int tr, int lc, int wide, int rows, int lowest) {
    Toolkit& t = T();
    checkWindow(w, lowest);
    // A nonzero top marks a number as taken. The base window is exempt and may be placed again.
    if (w != kBaseWindow && t.windows[w].top != 0) TOOLERR(8);

    const int R = SCRNROWS();
    bool bad = tr < 1 || lc < 1 || wide < 1 || rows < 1 || (t.status == 1 && (wide < 3 || rows < 3));
    int top = tr, left = lc;
    if (!bad) {
        // With 25 screen rows, a window of 10 rows starts at (25 - 10) / 2 + 1 = 8. One of 24
        // rows, more than 25 - 2, starts at row 1.
        if (tr == kCentred) top = rows > R - 2 ? 1 : (R - rows) / 2 + 1;
        if (lc == kCentred) left = wide >= kScreenColumns - 1 ? 1 : (kScreenColumns - wide) / 2 + 1;
        bad = top + rows - 1 > R || left + wide - 1 > kScreenColumns;
    }
    // The outer rectangle includes the shadow, so that saving and restoring cover the shaded cells
    // too. It must fit the screen as well, which can refuse a window whose frame alone would fit.
    int otop = top, oleft = left, owide = wide, orows = rows;
    if (!bad && t.shadowKind != 0) {
        owide += 2;
        orows += 1;
        if (t.shadowKind == 2) oleft -= 2;
        if (t.shadowKind == 3) {
            otop -= 1;
            oleft -= 2;
        }
        if (t.shadowKind == 4) otop -= 1;
        bad = otop < 1 || oleft < 1 || otop + orows - 1 > R || oleft + owide - 1 > kScreenColumns;
    }
    if (bad) {
        // Cleared before the throw, since a caller that catches the error goes on using the same
        // Toolkit.
        t.status = 0;
        TOOLERR(4);
    }

    // The background has to be saved before drawFrame paints over it. The base window gets no
    // saved copy.
    if (w != kBaseWindow) t.saved[w] = saveArea(otop, oleft, owide, orows);
    if (t.status == 1) drawFrame(top, left, wide, rows, t.attr, t.lineKind, t.shadowKind);
    // Makes the new window's working geometry current, the same values working() would derive from
    // the record, because MAKEWIND prints the title right afterwards. A reserved area leaves the
    // current geometry alone.
    if (t.status == 1 || t.status == 2) {
        t.top = top;
        t.left = left;
        t.width = wide;
        t.rows = rows;
        if (t.kind >= 100) {
            t.top += 2;
            t.rows -= 2;
        }
    }

    WindowRecord& rec = t.windows[w];
    rec = WindowRecord{};
    rec.top = otop;
    rec.left = oleft;
    rec.width = owide;
    rec.rows = orows;
    // The marker stays for a reserved area and is replaced by the attribute for a real window.
    // USEWIND refuses a record that carries it.
    rec.word = kReservedArea;
    if (t.status != 0) {
        rec.attr = t.attr;
        rec.word = t.attr;
        rec.kind = t.kind;
        rec.shadow = t.shadowKind;
    }
    t.status = 0;
}

void requireActive() {
    if (T().active < 0) TOOLERR(1);
}

}  // namespace

// The hundreds digit is the title flag, the tens digit the shadow (0-4) and the units digit the
// line kind (0-2). So 121 passes, while 137 fails on its units digit although it is below 142.
bool validBorder(int border) {
    if (border < 0 || border > 142) return false;
    int h = border / 100, s = (border % 100) / 10, l = border % 10;
    return h <= 1 && s <= 4 && l <= 2;
}

// Number 4 gives "ERROR 4:WINDOW SIZE/LOCATION". A number past the last item, or 0, keeps the
// prefix and has no text after the colon.
std::string errorMessage(int n) {
    // Item k is the text after the k-th "*"; empty items stand for unused numbers.
    std::string item;
    std::string all(kErrors);
    size_t p = 0;
    for (int k = 1; k <= n; ++k) {
        p = all.find('*', p);
        if (p == std::string::npos) {
            item.clear();
            break;
        }
        ++p;
        size_t e = all.find('*', p);
        item = all.substr(p, e == std::string::npos ? std::string::npos : e - p);
    }
    return "ERROR" + (n >= 0 ? " " : std::string()) + std::to_string(n) + ":" + item;
}

// Two bytes a cell, character and attribute, as the classic layout has it. A character
// without a code page 437 form (and a wide character's right half) is kept after those
// bytes: its cell's number (two bytes) and its cell form (three bytes), so an area of
// code page 437 text is saved byte for byte as always.
std::string saveArea(int top, int left, int width, int rows) {
    std::string s(static_cast<size_t>(std::max(0, width) * std::max(0, rows) * 2), '\0');
    std::vector<Cell> row(static_cast<size_t>(std::max(0, width)));
    std::string wide;
    int k = 0;
    size_t at = 0;
    for (int r = 0; r < rows; ++r) {
        readCells((top + r - 1) * kScreenColumns + left - 1, row.data(), width);
        for (const Cell& c : row) {
            s[at++] = static_cast<char>(c.hi == 0 ? c.ch : cp437OfCell(c.form()));
            s[at++] = static_cast<char>(c.attr);
            if (c.hi != 0) {
                // High byte first: cell 300 is stored as 1 and 44. restoreArea reads these
                // five-byte entries in the same layout, so a change here needs the matching change
                // there.
                for (int shift : {8, 0}) wide.push_back(static_cast<char>((k >> shift) & 255));
                for (int shift : {16, 8, 0}) wide.push_back(static_cast<char>((c.form() >> shift) & 255));
            }
            ++k;
        }
    }
    if (!wide.empty()) s += wide;
    return s;
}

void restoreArea(const std::string& data, int top, int left, int width, int rows) {
    const size_t plain = static_cast<size_t>(width * rows * 2);
    // Data shorter than the plain part is ignored, so a background already freed restores nothing.
    if (width <= 0 || rows <= 0 || data.size() < plain) return;
    std::vector<Cell> row(static_cast<size_t>(width));
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(data[i])); };
    // Both positions run on across the rows. The entries are in cell order, so one pass through
    // them serves the whole area.
    size_t k = 0, extra = plain;
    for (int r = 0; r < rows; ++r) {
        const size_t first = static_cast<size_t>(r * width);
        for (Cell& c : row) {
            c.ch = static_cast<uint8_t>(data[k++]);
            c.attr = static_cast<uint8_t>(data[k++]);
            c.hi = 0;
        }
        // The characters beyond code page 437 of this row (they are kept in cell order).
        for (; extra + 5 <= data.size(); extra += 5) {
            const size_t at = (byte(extra) << 8) | byte(extra + 1);
            // This entry belongs to a later row and is left for that row's turn. With a width of
            // 10, cell 23 waits until the row that starts at cell 20 and lands at index 3 there.
            if (at >= first + row.size()) break;
            if (at >= first)
                row[at - first].setForm((byte(extra + 2) << 16) | (byte(extra + 3) << 8) | byte(extra + 4));
        }
        writeCells((top + r - 1) * kScreenColumns + left - 1, row.data(), width);
    }
}

// The range test comes first because it protects the table lookup.
bool windowOpen(int w) {
    return w >= kBaseWindow && w <= kInfoLineWindow && T().windows[w].top != 0;
}

// Gives the outer rectangle, with shadow and title rows, whereas activeArea gives the working one.
// A window that is not open yields an empty area.
WindowArea windowArea(int w) {
    if (!windowOpen(w)) return {};
    const WindowRecord& r = T().windows[w];
    return {r.top, r.left, r.width, r.rows};
}

int activeWindow() {
    return T().active;
}

WindowArea activeArea() {
    const Toolkit& t = T();
    if (t.active < 0) return {};
    return {t.top, t.left, t.width, t.rows};
}

InformationLine informationLine() {
    const Toolkit& t = T();
    if (t.infoRow == 0) return {};
    return {t.infoRow, t.infoCol, t.infoWidth, t.infoAttr, t.infoPrefix};
}

// These are the values of the last MOUSEWIND call that hit a window. A miss or a hit on the menu
// bar leaves the earlier ones in place.
WindowOffset mouseWindowOffset() {
    return {T().mouseRowOffset, T().mouseColOffset};
}

// Tests first what USEWIND would raise an error for. If window w can't be used, another active
// window is deselected, so later printing fails with error 1 instead of landing in the wrong
// window.
void reactivateWindow(int w) {
    Toolkit& t = T();
    // In a toolkit dialog the caller's window may be one of the toolkit's own.
    const int last = t.callerContext == kProgramCall ? kLastProgramWindow : kInfoLineWindow;
    if (w >= kBaseWindow && w <= last && t.windows[w].top != 0 && t.windows[w].word != kReservedArea) {
        USEWIND(w);
    } else if (t.active >= 0 && t.active != w) {
        t.active = -1;
    }
}

// Stores the border parts, colour and status in the Toolkit, lets placeWind save, draw and record,
// then makes the window active and prints the title. A leading "@" in the title is dropped and
// centres it.
void MAKEWIND(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border) {
    Toolkit& t = T();
    t.status = 1;
    t.kind = border;
    t.attr = fcol & 255;
    if (!validBorder(border)) TOOLERR(5);
    bool titled = border >= 100;
    // Five rows are the least that hold the top border, title, divider, one text row and bottom
    // border.
    if (titled && rows < 5) TOOLERR(5);
    t.lineKind = border % 10;
    t.shadowKind = (border % 100) / 10;
    if (t.callerContext > kMenuCall && border == 0) t.status = 2;

    placeWind(w, tr, lc, wide, rows, 0);

    std::string text = title;
    int col = 1;
    if (!text.empty() && text[0] == '@') {
        text = text.substr(1);
        col = kCentred;
    }
    // Has to come before the divider and title, because WLINE and WPRINT refuse to work without an
    // active window.
    t.active = w;

    int row = 0;
    size_t room = static_cast<size_t>(std::max(0, wide - 2));
    if (titled) {
        // Rows 0 and -1 lie outside the range WLINE and WPRINT accept, so the checks are lifted
        // for the divider and the title.
        display().hotOffset = kChecksOff;
        WLINE(0, t.lineKind);
        row = -1;
    } else if (t.callerContext >= kMenuCall && t.callerContext <= kPromptBoxCall) {
        // Clears the top background bit in the current attribute unless bright backgrounds are on.
        // The record was filled earlier and keeps the full attribute.
        if (rows > 2 && display().brightBackground != 1) t.attr &= 127;
        if (rows <= 2) {
            row = 0;
            col = 0;
            room = static_cast<size_t>(wide);
        } else if (rows == 3) {
            row = 1;
            col = 2;
        } else if (rows == 7) {
            row = 2;
            col = 1;
        }
    }
    if (!text.empty()) {
        display().hotOffset = kChecksOff;
        WPRINT(fitText(text, static_cast<int>(room)), row, col);
    }
    // Turns the bounds checks on again; otherwise the caller's next WPRINT could write outside the
    // window.
    display().hotOffset = 0;
    t.lineKind = 0;
    t.shadowKind = 0;
}

// Saves and books the area without drawing or changing the active window. Since the lowest number
// is 1, a plain program call can't reserve window 0.
void PLACEWIND(int w, int tr, int lc, int wide, int rows) {
    T().status = 0;
    T().lineKind = 0;
    T().shadowKind = 0;
    placeWind(w, tr, lc, wide, rows, 1);
}

// Loads the working geometry and colour from the record; nothing on the screen changes.
void USEWIND(int w) {
    Toolkit& t = T();
    checkWindow(w, 0);
    const WindowRecord& r = t.windows[w];
    if (r.top == 0 || r.word == kReservedArea) TOOLERR(6);
    Geometry g = working(r);
    t.top = g.top;
    t.left = g.left;
    t.width = g.width;
    t.rows = g.rows;
    t.attr = r.attr;
    t.kind = r.kind;
    t.active = w;
}

// Puts the saved background back. With erase 0 the record and the saved copy stay, so the number
// still counts as taken.
void REMOVEWIND(int w, int erase) {
    Toolkit& t = T();
    checkWindow(w, 1);
    const WindowRecord& r = t.windows[w];
    if (w == kMenuBarWindow) {
        // For the one-row menu bar and information line the place comes from their own fields. The
        // record's top only tells whether there is something to restore.
        if (r.top) restoreArea(t.saved[w], t.menuRow, t.menuCol, t.menuWidth, 1);
    } else if (w == kInfoLineWindow) {
        if (r.top) restoreArea(t.saved[w], t.infoRow, t.infoCol, t.infoWidth, 1);
    } else if (r.top) {
        restoreArea(t.saved[w], r.top, r.left, r.width, r.rows);
    }
    if (erase != 0) FREEWIND(w);
}

void FREEWIND(int w) {
    Toolkit& t = T();
    checkWindow(w, 1);
    t.saved[w].clear();
    t.saved[w].shrink_to_fit();
    t.windows[w] = WindowRecord{};
    // Deselects the freed window, so that printing raises error 1 until another one is chosen.
    if (t.active == w) t.active = -1;
}

// A number outside the table reports 0, the same as one in use.
int WINDFREE(int w) {
    if (w < kBaseWindow || w > kInfoLineWindow) return 0;
    return T().windows[w].top == 0 ? 1 : 0;
}

// Row and column count from the frame's top-left corner, so text starts at row 1, column 1. Empty
// text prints nothing but still needs an active window.
void WPRINT(const std::string& text, int& row, int col) {
    Toolkit& t = T();
    requireActive();
    if (text.empty()) return;
    bool checks = display().hotOffset <= 0;
    int len = textWidth(text);  // cells (under UTF-8 text a wide character takes two)
    bool bad = checks && (row < 0 || row > t.rows - 1);
    // With width 22 and 10 cells of text, the column is 1 + (20 - 10) / 2 = 6. Text of 19 cells or
    // more starts at column 1.
    if (col == kCentred) col = len >= t.width - 3 ? 1 : 1 + (t.width - 2 - len) / 2;
    if (checks && (col < 1 || col + len - 1 > t.width - 2)) bad = true;
    if (bad) {
        // Written before the error is raised, so a caller that catches it can see the mark in its
        // own variable.
        row = kRowDoesNotFit;
        TOOLERR(11);
    }
    APRINT(1, text, t.top + row, t.left + col, t.attr);
}

void WPRINT(const std::string& text, const int& row, int col) {
    int r = row;
    WPRINT(text, r, col);
}

// Prints the whole text, then prints the hot character over it in its own colour. A hot position
// outside the text prints nothing at all, not even the plain text.
void PRINTWHOT(const std::string& text, int row, int col, int hotPos, int hcol) {
    Toolkit& t = T();
    if (hotPos < 1 || hotPos > static_cast<int>(text.size())) return;
    requireActive();
    // Centre once here so that the hot character lands on the centred text.
    int len = textWidth(text);
    if (col == kCentred) col = len >= t.width - 3 ? 1 : 1 + (t.width - 2 - len) / 2;
    WPRINT(text, row, col);
    int normal = t.attr;
    int hot;
    if (t.mono) {
        int m = display().brightBackground == 1 ? 15 : 7;
        // Monochrome swaps foreground and background: attribute 7 becomes 112. In colour only the
        // foreground changes, so 31 with hot colour 14 becomes 30.
        hot = ((normal & m) << 4) | ((normal >> 4) & m);
    } else {
        hot = (normal & 0xF0) | (hcol & 15);
    }
    WCOLOR(hot);
    WPRINT(text.substr(static_cast<size_t>(hotPos - 1), 1), row, col + hotPos - 1);
    // WCOLOR changes the window's stored colour, so the normal one must be put back or all later
    // text would take the hot colour.
    WCOLOR(normal);
}

void WCLEAR() {
    Toolkit& t = T();
    requireActive();
    // Blanks only the cells inside the borders; the divider and title of a titled window stay.
    APRINT(t.rows - 2, std::string(static_cast<size_t>(std::max(0, t.width - 2)), ' '), t.top + 1, t.left + 1, t.attr);
}

// Text already shown keeps its colour. The record is updated as well, so the new colour survives a
// switch to another window and back.
void WCOLOR(int attr) {
    Toolkit& t = T();
    requireActive();
    t.attr = attr & 255;
    WindowRecord& r = t.windows[t.active];
    r.attr = t.attr;
    if (r.word != kReservedArea) r.word = t.attr;
}

void WBOX(int& row, int col, int width, int rows, int& kind) {
    requireActive();
    // Boxes are not centred: row 99 makes the first print fail.
    if (col == kCentred || row == kCentred) row = 99;
    if (width <= 1 || rows <= 1) return;
    // The caller's variable receives the corrected kind: anything except 0 and 2 becomes 1.
    if (kind != 0 && kind != 2) kind = 1;
    const TextEncodingScope box(TextEncoding::Cp437);  // the box's own characters
    const unsigned char* b = kBoxChars[kind];
    std::string top(static_cast<size_t>(width), static_cast<char>(b[5]));
    std::string bottom = top;
    top.front() = static_cast<char>(b[0]);
    top.back() = static_cast<char>(b[1]);
    bottom.front() = static_cast<char>(b[2]);
    bottom.back() = static_cast<char>(b[3]);
    std::string v(1, static_cast<char>(b[4]));
    WPRINT(top, row, col);
    // Draws only the two sides and leaves the inside untouched. A box of 5 rows at row 2 has sides
    // on rows 3 to 5 and its bottom on row 6.
    for (int r = row + 1; r <= row + rows - 2; ++r) {
        WPRINT(v, r, col);
        WPRINT(v, r, col + width - 1);
    }
    WPRINT(bottom, row + rows - 1, col);
}

void WBOX(const int& row, int col, int width, int rows, const int& kind) {
    int r = row, k = kind;
    WBOX(r, col, width, rows, k);
}

void WLINE(int row, int& style) {
    Toolkit& t = T();
    requireActive();
    if (display().hotOffset <= 0 && (row < 1 || row > t.rows - 2)) TOOLERR(11);
    if (style != 0 && style != 2) style = 1;
    const TextEncodingScope divider(TextEncoding::Cp437);  // the divider's own characters
    // The joints depend on the frame's line kind and the fill on the divider style, so a single
    // divider meets a double frame with the fitting character.
    const unsigned char* d = kDividers[std::clamp(t.kind % 10, 0, 2)][style];
    std::string s(static_cast<size_t>(std::max(0, t.width - 2)), static_cast<char>(d[1]));
    s.insert(s.begin(), static_cast<char>(d[0]));
    s.push_back(static_cast<char>(d[2]));
    // The line starts at column 0 to cover both borders, which WPRINT's column check would refuse.
    display().hotOffset = kChecksOff;
    WPRINT(s, row, 0);
}

void WLINE(int row, const int& style) {
    int s = style;
    WLINE(row, s);
}

// Returns 1 top, 2 right, 3 bottom, 4 left, 5 inside and 0 for a miss. The rows are tested before
// the columns, so a corner counts as top or bottom. Shadow and title rows lie outside the working
// rectangle and give 0.
int MOUSEWIND(int w) {
    Toolkit& t = T();
    int r = MOUSEROW(), c = MOUSECOL();
    if (w == kMenuBarWindow) {
        return (r == t.menuRow && c >= t.menuCol && c <= t.menuCol + t.menuWidth - 1) ? 5 : 0;
    }
    if (w < kBaseWindow || w > kDropDownWindow || t.windows[w].top == 0) return 0;
    Geometry g = working(t.windows[w]);
    int bottom = g.top + g.rows - 1, right = g.left + g.width - 1;
    if (r < g.top || r > bottom || c < g.left || c > right) return 0;
    t.mouseRowOffset = r - g.top;
    t.mouseColOffset = c - g.left;
    if (r == g.top) return 1;
    if (r == bottom) return 3;
    if (c == g.left) return 4;
    if (c == right) return 2;
    return 5;
}

void INFOSET(int row, int col, int width, int attr) {
    Toolkit& t = T();
    // Only the first call sets the place and saves what is under it. Later calls change just the
    // colour, until INFOOFF with a positive flag gives the place up.
    if (t.infoRow == 0) {
        if (row < 1 || col < 1 || col + width > kScreenColumns + 1) TOOLERR(12);
        t.infoRow = row;
        t.infoCol = col;
        t.infoWidth = width;
        t.saved[kInfoLineWindow] = saveArea(row, col, width, 1);
        t.windows[kInfoLineWindow].top = 1;
        t.infoPrefix.clear();
    }
    t.infoAttr = attr & 255;
}

void INFOPREFIX(const std::string& text) {
    T().infoPrefix = text;
}

void INFOPRINT(const std::string& text) {
    Toolkit& t = T();
    if (t.infoRow == 0) return;
    // The screen may have fewer rows now than when the line was set.
    if (SCRNROWS() < t.infoRow) TOOLERR(12);
    // The program's own text replaces a notice over the line.
    if (t.notice.shown && t.notice.row == t.infoRow) t.notice.shown = false;
    // Padding to the full width wipes what is left of a longer earlier text.
    const std::string s = padText(t.infoPrefix + text, std::max(0, t.infoWidth));
    APRINT(1, s, t.infoRow, t.infoCol, t.infoAttr);
}

void showNotice(const std::string& text) {
    Toolkit& t = T();
    Toolkit::Notice& n = t.notice;
    const bool onLine = t.infoRow >= 1 && t.infoRow <= SCRNROWS();
    // Without an information line, the last row the terminal shows (the screen's last row
    // may be off a shorter terminal).
    const int row = onLine ? t.infoRow : lastShownRow();
    const int col = onLine ? t.infoCol : 1, width = onLine ? t.infoWidth : kScreenColumns;
    if (row < 1 || width < 1) return;
    // A notice at another place is taken down first, while its own position and background are
    // still on record.
    if (n.shown && (n.row != row || n.col != col || n.width != width)) endNotice();
    // The background is saved only when no notice is up. A second notice in the same place would
    // otherwise save the first one as its background.
    if (!n.shown) {
        n.under = saveArea(row, col, width, 1);
        n.row = row;
        n.col = col;
        n.width = width;
    }
    const std::string s = padText(" " + text, width);
    APRINT(1, s, row, col, onLine ? t.infoAttr : n.attr);
    n.shown = true;
    n.since = TICKCOUNT();
}

// Takes the notice down once kNoticeTicks have passed. It acts only when called, so it has to be
// called repeatedly while a notice is up.
void noticeRound() {
    Toolkit::Notice& n = T().notice;
    if (!n.shown) return;
    const int32_t elapsed = TICKCOUNT() - n.since;
    // A clock that passed midnight counts as the time being up.
    if (elapsed >= 0 && elapsed < kNoticeTicks) return;
    endNotice();
}

void endNotice() {
    Toolkit::Notice& n = T().notice;
    if (!n.shown) return;
    n.shown = false;
    // The background is dropped when the screen has become too short to hold the notice's row.
    if (n.row <= SCRNROWS()) restoreArea(n.under, n.row, n.col, n.width, 1);
}

bool noticeShown() {
    return T().notice.shown;
}

// Applies only to notices shown without an information line; on the line they take its colour.
void setNoticeColour(int attr) {
    T().notice.attr = attr & 255;
}

// Flag 0 just restores the background, a negative flag also releases the saved copy, and a
// positive one frees the place for a new INFOSET.
void INFOOFF(int flag) {
    Toolkit& t = T();
    if (t.infoRow == 0) return;
    // The notice's own background is the information line's text, so it is dropped here; restoring
    // it later would bring that text back.
    if (t.notice.shown && t.notice.row == t.infoRow) t.notice.shown = false;
    if (t.windows[kInfoLineWindow].top) restoreArea(t.saved[kInfoLineWindow], t.infoRow, t.infoCol, t.infoWidth, 1);
    if (flag != 0) {
        t.saved[kInfoLineWindow].clear();
        t.windows[kInfoLineWindow].top = 0;
    }
    if (flag > 0) t.infoRow = 0;
}

// Replaces the saved background with the window's present picture, shadow included, so REMOVEWIND
// then puts this picture on the screen.
void SNAPWIND() {
    Toolkit& t = T();
    checkWindow(t.active, 1);
    const WindowRecord& r = t.windows[t.active];
    t.saved[t.active] = saveArea(r.top, r.left, r.width, r.rows);
}

void INITWIND(int snow, int sound, int shadow, int mono, int bracket) {
    Toolkit& t = T();
    // The table is cleared and the ticks are calibrated on the first call only. Calling again
    // changes the settings and keeps open windows.
    if (!t.initialised) {
        for (auto& r : t.windows) r = WindowRecord{};
        for (auto& s : t.saved) s.clear();
        t.initialised = 1;
        t.active = -1;
        t.infoRow = 0;
        display().calibration = calibrateTicks();
    }
    t.mono = mono >= 1 ? 1 : 0;
    t.shadowAttr = shadow & 255;
    t.sound = sound;
    display().soundSetting = sound;
    display().snowGuard = snow;
    VIDEOTYPE();
    t.bracket = bracket & 15;
}

// Waits for a key before the program stops; a headless script that has run out ends the
// wait too, so that tests see the stop.
static void waitForAnyKey() {
    // Drops keys typed earlier, so they don't end the wait before the message is read.
    KBFLUSH();
    try {
        while (GETKEY() == 0) {
        }
    } catch (const ScriptExhausted&) {
    }
}

// Never returns: it throws ToolkitError when the terminal options ask for that, and otherwise
// shows the box, waits for a key and throws ProgramStop.
void TOOLERR(int n) {
    std::string msg = errorMessage(n);
    if (terminalOptions().throwErrors) throw ToolkitError(n, msg);
    consoleBell();
    int len = static_cast<int>(msg.size());
    int col = std::max(1, (kScreenColumns - len) / 2);
    const TextEncodingScope box(TextEncoding::Cp437);
    // Four cells longer than the message, to match the bar and blank on each side of it.
    std::string frame(static_cast<size_t>(len + 4), static_cast<char>(196));
    APRINT(1, frame, 12, col, 7);
    APRINT(1, "\xB3 " + msg + " \xB3", 13, col, 7);
    APRINT(1, frame, 14, col, 7);
    setCursorPos(15, 1);
    waitForAnyKey();
    throw ProgramStop(1, n, msg);
}

void WINDLIST() {
    Toolkit& t = T();
    APRINT(SCRNROWS(), std::string(kScreenColumns, ' '), 1, 1, 7);
    APRINT(1, "     WINDOW #   TOP ROW   LEFT COLUMN            WIDTH     # ROWS   ATTRIBUTE ", 1, 1, 7);
    long memory = 0;
    for (int i = kBaseWindow; i <= kLastProgramWindow; ++i) {
        const WindowRecord& r = t.windows[i];
        std::string num = basicNumber(i) + (i == t.active ? " - ACTIVE" : "");
        APRINT(1, num, i + 3, 7, 7);
        APRINT(1, basicNumber(r.top), i + 3, 20, 7);
        APRINT(1, basicNumber(r.left), i + 3, 30, 7);
        APRINT(1, basicNumber(r.width), i + 3, 52, 7);
        APRINT(1, basicNumber(r.rows), i + 3, 63, 7);
        APRINT(1, r.word == kReservedArea ? std::string("SAVED") : basicNumber(r.word), i + 3, 70, 7);
        // Two bytes a cell, so a window of 20 by 10 counts as 400. The figure comes from the
        // table, not from the size of the saved strings.
        if (i >= kFirstProgramWindow) memory += static_cast<long>(r.width) * 2 * r.rows;
    }
    APRINT(1, "Window memory used =" + basicNumber(memory) + " bytes", 24, 28, 7);
    // The listing stays readable until a key is pressed; then the program stops.
    waitForAnyKey();
    throw ProgramStop(1, 0, "window list");
}

// Turns option letters into a bit mask, bit p for the letter at position p of the alphabet,
// ignoring case. With alphabet " AB", "b" gives 4. A letter not found, or beyond position 31, sets
// bit 0, which the alphabet's first character shares.
uint32_t LETTERBITS(const std::string& text, const std::string& alphabet) {
    uint32_t bits = 0;
    for (unsigned char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        size_t p = alphabet.find(static_cast<char>(c));
        if (p == std::string::npos || p >= 32) bits |= 1u;
        else bits |= 1u << p;
    }
    return bits;
}

}  // namespace pavix
