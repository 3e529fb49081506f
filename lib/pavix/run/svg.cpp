// The SVG picture of a form: its cells from the headless screen, drawn on a grid.
#include "svg.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include <pavix/platform/cp437.h>
#include <pavix/platform/text.h>

#include "runner.h"

namespace pavix::run {
namespace {

constexpr int W = kSvgCellWidth, H = kSvgCellHeight;
constexpr int kBaseline = 15;  // from the top of a cell
constexpr int kDouble = 2;     // half the gap between the lines of a double line

// The 16 colours of the PC text screen.
const char* const kColours[16] = {"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                                  "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                                  "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};

// The arms of the box-drawing characters 179-218: up, down, left, right; 1 single, 2 double.
const char* const kBoxArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",  // 179-188
    "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",  // 189-198
    "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",  // 199-208
    "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 209-218
};

bool boxChar(uint8_t ch) {
    return ch >= 179 && ch <= 218;
}
bool blockChar(uint8_t ch) {
    return (ch >= 176 && ch <= 178) || (ch >= 219 && ch <= 223);
}

int foreground(Cell c) {
    return c.attr & 15;
}
int background(Cell c, bool bright) {
    return ((c.attr >> 4) & 7) + (bright && (c.attr & 128) ? 8 : 0);
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A straight line of a box-drawing character: across is x for a vertical line, y for a
// horizontal one; it runs from `from` to `to` (from <= to).
struct Segment {
    bool vertical;
    double across, from, to;
    bool operator<(const Segment& o) const {
        return std::tie(vertical, across, from, to) < std::tie(o.vertical, o.across, o.from, o.to);
    }
};

// The lines of one box-drawing character in the cell at (x0, y0). Each arm runs from the
// cell's edge to the middle; a double arm is two lines that stop where they meet the lines
// across them, so that corners and joins close.
void boxLines(std::vector<Segment>& out, uint8_t ch, int x0, int y0) {
    const char* arms = kBoxArms[ch - 179];
    const int u = arms[0] - '0', dn = arms[1] - '0', l = arms[2] - '0', r = arms[3] - '0';
    const double cx = x0 + W / 2.0, cy = y0 + H / 2.0;
    struct Arm {
        int kind;
        bool vertical;
        int sign;           // towards the edge: -1 up or left, +1 down or right
        int before, after;  // the arms across it on its lower and higher side
    };
    const Arm all[4] = {{u, true, -1, l, r}, {dn, true, 1, l, r}, {l, false, -1, u, dn}, {r, false, 1, u, dn}};
    auto line = [&](bool vertical, double across, double a, double b) {
        out.push_back({vertical, across, std::min(a, b), std::max(a, b)});
    };
    for (const Arm& a : all) {
        if (a.kind == 0) continue;
        const double centre = a.vertical ? cy : cx, across = a.vertical ? cx : cy;
        const double edge = a.vertical ? (a.sign < 0 ? y0 : y0 + H) : (a.sign < 0 ? x0 : x0 + W);
        if (a.kind == 1) {
            const bool doubleAcross = a.before == 2 || a.after == 2;
            line(a.vertical, across, centre + (doubleAcross ? a.sign * kDouble : 0), edge);
            continue;
        }
        for (int side : {-1, 1}) {
            const int here = side < 0 ? a.before : a.after, there = side < 0 ? a.after : a.before;
            double from = centre;
            if (here == 2) from = centre + a.sign * kDouble;                     // inside a corner
            else if (here == 0 && there == 2) from = centre - a.sign * kDouble;  // outside a corner
            line(a.vertical, across + side * kDouble, from, edge);
        }
    }
}

// Path data for the lines, those that continue each other joined into one.
std::string pathData(std::vector<Segment> lines) {
    std::sort(lines.begin(), lines.end());
    std::string d;
    for (size_t i = 0; i < lines.size();) {
        Segment s = lines[i++];
        while (i < lines.size() && lines[i].vertical == s.vertical && lines[i].across == s.across &&
               lines[i].from <= s.to)
            s.to = std::max(s.to, lines[i++].to);
        if (s.vertical) d += "M" + num(s.across) + " " + num(s.from) + "V" + num(s.to);
        else d += "M" + num(s.from) + " " + num(s.across) + "H" + num(s.to);
    }
    return d;
}

// A block character in the cell at (x0, y0) as a rectangle in the foreground colour.
std::string blockRect(uint8_t ch, int x0, int y0, const char* colour) {
    double x = x0, y = y0, w = W, h = H, opacity = 1;
    switch (ch) {
        case 176: opacity = 0.25; break;
        case 177: opacity = 0.5; break;
        case 178: opacity = 0.75; break;
        case 220: y += H / 2.0, h = H / 2.0; break;
        case 221: w = W / 2.0; break;
        case 222: x += W / 2.0, w = W / 2.0; break;
        case 223: h = H / 2.0; break;
        default: break;
    }
    std::string s = "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
                    "\" fill=\"" + colour + "\"";
    if (opacity < 1) s += " fill-opacity=\"" + num(opacity) + "\"";
    return s + "/>\n";
}

void appendXml(std::string& out, char32_t u) {
    if (u == '&') out += "&amp;";
    else if (u == '<') out += "&lt;";
    else if (u == '>') out += "&gt;";
    else if (u < 0x20) out += ' ';
    else appendUtf8(out, u);
}

// Which cells of the window's area belong to the picture: the window and its shadow, not the
// two corners beside the shadow (the screen under them is not part of the form).
class Covered {
public:
    Covered(const FormModel& form, const WindowArea& area) : rows_(area.rows), cols_(area.width) {
        const int kind = (form.FORMHEADER.BORDER % 100) / 10;
        if (kind < 1 || kind > 4) return;
        // The window within the area, and the shadow's offset from it.
        shadow_ = true;
        top_ = kind == 3 || kind == 4 ? 1 : 0;
        left_ = kind == 2 || kind == 3 ? 2 : 0;
        dRow_ = kind <= 2 ? 1 : -1;
        dCol_ = kind == 1 || kind == 4 ? 2 : -2;
    }
    bool operator()(int r, int c) const {
        if (!shadow_) return true;
        auto inWindow = [&](int rr, int cc) {
            return rr >= top_ && rr < top_ + rows_ - 1 && cc >= left_ && cc < left_ + cols_ - 2;
        };
        return inWindow(r, c) || inWindow(r - dRow_, c - dCol_);
    }

private:
    int rows_, cols_;
    bool shadow_ = false;
    int top_ = 0, left_ = 0, dRow_ = 0, dCol_ = 0;
};

}  // namespace

std::string formSvg(const FormModel& form, const std::vector<std::string>& values, bool mono) {
    const FormCells shown = formCells(form, values, mono);
    const int rows = shown.area.rows, cols = shown.area.width;
    const Covered covered(form, shown.area);
    std::string backgrounds, blocks, texts;
    // The lines of each colour over the whole picture, so that pieces that continue each
    // other (a frame's side over its rows) become one line with no overlapping ends.
    std::vector<Segment> lines[16];
    for (int r = 0; r < rows; ++r) {
        const int y0 = r * H;
        // Backgrounds: one rectangle per run of a colour.
        for (int c = 0; c < cols;) {
            if (!covered(r, c)) {
                ++c;
                continue;
            }
            const int bg = background(shown.at(r, c), shown.brightBackground);
            int end = c;
            while (end < cols && covered(r, end) && background(shown.at(r, end), shown.brightBackground) == bg) ++end;
            backgrounds += "<rect x=\"" + num(c * W) + "\" y=\"" + num(y0) + "\" width=\"" + num((end - c) * W) +
                           "\" height=\"" + num(H) + "\" fill=\"" + kColours[bg] + "\"/>\n";
            c = end;
        }
        // Characters: one run per attribute.
        for (int c = 0; c < cols;) {
            const Cell first = shown.at(r, c);
            if (!covered(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && covered(r, end) && shown.at(r, end).attr == first.attr) ++end;
            const char* colour = kColours[foreground(first)];
            std::vector<Segment>& path = lines[foreground(first)];
            // A text element for each stretch of characters; a wide character has one of
            // its own over its two cells, so that every character stands in its cells.
            std::string text;
            int textStart = -1, textEnd = -1;
            auto flush = [&]() {
                if (textStart < 0) return;
                for (int k = textStart; k < textEnd; ++k) {
                    const uint32_t ch = shown.at(r, k).form();
                    appendXml(text,
                              ch < 256 && (boxChar(static_cast<uint8_t>(ch)) || blockChar(static_cast<uint8_t>(ch)))
                                  ? U' '
                                  : cellUnicode(ch));
                }
                texts += "<text x=\"" + num(textStart * W) + "\" y=\"" + num(y0 + kBaseline) + "\" textLength=\"" +
                         num((textEnd - textStart) * W) + "\" fill=\"" + colour + "\">" + text + "</text>\n";
                text.clear();
                textStart = textEnd = -1;
            };
            for (int k = c; k < end; ++k) {
                const uint32_t ch = shown.at(r, k).form();
                if (ch == kCellWideTail) continue;
                if (ch >= 256 && cellCharWidth(ch) == 2) {
                    flush();
                    appendXml(text, cellUnicode(ch));
                    texts += "<text x=\"" + num(k * W) + "\" y=\"" + num(y0 + kBaseline) + "\" textLength=\"" +
                             num(2 * W) + "\" fill=\"" + colour + "\">" + text + "</text>\n";
                    text.clear();
                    continue;
                }
                if (ch >= 256) {  // a character of one cell beyond code page 437
                    if (textStart < 0) textStart = k;
                    textEnd = k + 1;
                    continue;
                }
                const uint8_t b = static_cast<uint8_t>(ch);
                if (boxChar(b)) boxLines(path, b, k * W, y0);
                else if (blockChar(b)) blocks += blockRect(b, k * W, y0, colour);
                else if (kCp437ToUnicode[b] != ' ') {
                    if (textStart < 0) textStart = k;
                    textEnd = k + 1;
                }
            }
            flush();
            c = end;
        }
    }
    std::string paths;
    for (int k = 0; k < 16; ++k)
        if (!lines[k].empty()) paths += "<path d=\"" + pathData(lines[k]) + "\" stroke=\"" + kColours[k] + "\"/>\n";
    const std::string width = num(cols * W), height = num(rows * H);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
           "\">\n"
           "<g shape-rendering=\"crispEdges\">\n" +
           backgrounds + blocks +
           "</g>\n"
           "<g fill=\"none\" stroke-width=\"1.5\" stroke-linecap=\"square\">\n" +
           paths +
           "</g>\n"
           "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"16\" "
           "xml:space=\"preserve\">\n" +
           texts + "</g>\n</svg>\n";
}

}  // namespace pavix::run
