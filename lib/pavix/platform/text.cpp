// Character widths and case forms from the C library under C.UTF-8, and text to cells.
#include "text.h"

#include <locale.h>
#include <wchar.h>
#include <algorithm>
#include <clocale>
#include <cwchar>
#include <cwctype>

#include "cp437.h"

namespace pavix {

// Measures characters in screen cells and turns text into 32-bit cell forms and back, in code page
// 437 or UTF-8. A form below 256 is a code page 437 byte; a larger one is kCellUnicode plus a code
// point, or kCellWideTail. charWidth is the base of the UTF-8 side: textCells, textWidth and
// fitText walk a string with the same steps and must count alike, or text drawn and text measured
// drift apart. gEncoding is only stored here; the text routines go by their enc argument.
static_assert(sizeof(Cell) == 4, "a cell is four bytes");

namespace {

TextEncoding gEncoding = TextEncoding::Cp437;

// The C.UTF-8 locale, made once; null when the system has none (then only code page 437
// characters are taken).
locale_t utf8Locale() {
    // Runs newlocale on the first call only and keeps the result, null included, for the life of
    // the process.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// The 21 bits that hold any code point up to 0x10FFFF; cellUnicode in the header uses the same
// mask.
constexpr uint32_t kCodeMask = 0x1FFFFF;

}  // namespace

void setTextEncoding(TextEncoding e) {
    gEncoding = e;
}

TextEncoding textEncoding() {
    return gEncoding;
}

int charWidth(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return 1;
    if (u < 0x20 || u == 0x7F || !isScalarValue(u)) return -1;
    locale_t loc = utf8Locale();
    // Without the locale no width is ever 0 or 2, so textCells shows such other characters as "?".
    if (loc == static_cast<locale_t>(nullptr)) return unicodeToCp437(u) >= 0 ? 1 : -1;
    // wcwidth reads the thread's locale: C.UTF-8 just for the call.
    locale_t old = uselocale(loc);
    int w = wcwidth(static_cast<wchar_t>(u));
    uselocale(old);
    // Caps the width at two cells; 0 and -1 pass through unchanged.
    return w > 2 ? 2 : w;
}

// Gives a single form whatever the width: for a wide character the caller must add kCellWideTail
// itself, as textCells does.
uint32_t cellCharFor(char32_t u) {
    int b = unicodeToCp437(u);
    if (b >= 0) return static_cast<uint32_t>(b);
    return kCellUnicode | (static_cast<uint32_t>(u) & kCodeMask);
}

int cellCharWidth(uint32_t ch) {
    if (ch < 256) return 1;
    // Tested before the width, so that a right half is never measured as a character.
    if (ch & kCellWideTail) return 0;
    return charWidth(static_cast<char32_t>(ch & kCodeMask)) == 2 ? 2 : 1;
}

char32_t upperCase(char32_t u) {
    if (u < 0x80) return u >= 'a' && u <= 'z' ? u - 32 : u;
    locale_t loc = utf8Locale();
    if (loc == static_cast<locale_t>(nullptr) || !isScalarValue(u)) return u;
    char32_t r = static_cast<char32_t>(towupper_l(static_cast<wint_t>(u), loc));
    // Takes the case form only when it fills as many cells, so changing case never shifts the rest
    // of a row.
    return charWidth(r) == charWidth(u) ? r : u;
}

char32_t lowerCase(char32_t u) {
    if (u < 0x80) return u >= 'A' && u <= 'Z' ? u + 32 : u;
    locale_t loc = utf8Locale();
    if (loc == static_cast<locale_t>(nullptr) || !isScalarValue(u)) return u;
    char32_t r = static_cast<char32_t>(towlower_l(static_cast<wint_t>(u), loc));
    return charWidth(r) == charWidth(u) ? r : u;
}

bool anyUnicode(const Cell* cells, int n) {
    for (int i = 0; i < n; ++i)
        if (cells[i].hi != 0) return true;
    return false;
}

// For a wide character, "A" and a right half in a row, both the first and the last cell become
// spaces and the result is true.
bool showableRow(Cell* row, int n) {
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (row[i].hi == 0) continue;
        const uint32_t ch = row[i].form();
        if (ch & kCellWideTail) {
            row[i].setForm(' ');  // a right half whose character is not right before it
            changed = true;
        } else if (cellCharWidth(ch) == 2) {
            if (i + 1 < n && row[i + 1].form() == kCellWideTail) {
                // Steps over the right half, which the next pass would otherwise blank as a stray
                // one.
                ++i;  // whole: the right half stays
            } else {
                row[i].setForm(' ');
                changed = true;
            }
        }
    }
    return changed;
}

std::vector<uint32_t> textCells(std::string_view text, TextEncoding enc, int maxCells) {
    std::vector<uint32_t> out;
    if (enc == TextEncoding::Cp437) {
        // The negative limit is raised to 0 before the cast, which would turn it into a huge size.
        const size_t n = std::min(text.size(), static_cast<size_t>(std::max(0, maxCells)));
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<unsigned char>(text[i]));
        return out;
    }
    out.reserve(text.size());
    const int limit = std::max(0, maxCells);
    size_t i = 0;
    while (i < text.size() && static_cast<int>(out.size()) < limit) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out.push_back(b);
            ++i;
            continue;
        }
        Utf8Char c = decodeUtf8(text.substr(i));
        // Moves on by at least one byte, so the loop ends even if the decoder reports length 0.
        i += std::max<size_t>(1, c.length);
        if (c.status != Utf8Char::Ok) {
            out.push_back('?');
            continue;
        }
        const int w = charWidth(c.value);
        if (w == 0) continue;
        if (w < 0) {
            out.push_back('?');
            continue;
        }
        if (w == 2) {
            // With a limit of 3, "ab" and a wide character give "a", "b" and a space: 2 + 2 passes
            // 3.
            if (static_cast<int>(out.size()) + 2 > limit) {
                out.push_back(' ');
                break;
            }
            out.push_back(kCellUnicode | static_cast<uint32_t>(c.value));
            out.push_back(kCellWideTail);
        } else {
            out.push_back(cellCharFor(c.value));
        }
    }
    return out;
}

int textWidth(std::string_view text, TextEncoding enc) {
    if (enc == TextEncoding::Cp437) return static_cast<int>(text.size());
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Control bytes count one cell too, matching the "?" textCells puts there.
        if (b < 0x80) {
            ++w;
            ++i;
            continue;
        }
        Utf8Char c = decodeUtf8(text.substr(i));
        i += std::max<size_t>(1, c.length);
        if (c.status != Utf8Char::Ok) {
            ++w;
            continue;
        }
        const int cw = charWidth(c.value);
        w += cw < 0 ? 1 : cw;
    }
    return w;
}

std::string cellsText(const uint32_t* chars, int n, TextEncoding enc) {
    std::string s;
    s.reserve(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
        const uint32_t ch = chars[i];
        if (enc == TextEncoding::Cp437) {
            // Writes one byte per cell, right halves included, so byte positions stay equal to
            // cell positions.
            s.push_back(static_cast<char>(cp437OfCell(ch)));
        } else if (ch >= 0x20 && ch < 0x7F) {
            s.push_back(static_cast<char>(ch));
        } else if (!(ch & kCellWideTail)) {
            appendUtf8(s, cellUnicode(ch));
        }
    }
    return s;
}

std::string fitText(std::string_view text, int cells, TextEncoding enc) {
    if (enc == TextEncoding::Cp437) return std::string(text.substr(0, static_cast<size_t>(std::max(0, cells))));
    int w = 0;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        int cw = 1;
        size_t len = 1;
        if (b >= 0x80) {
            Utf8Char c = decodeUtf8(text.substr(i));
            len = std::max<size_t>(1, c.length);
            cw = c.status == Utf8Char::Ok ? charWidth(c.value) : 1;
            if (cw < 0) cw = 1;
        }
        // Stops rather than skips, so the result is a true start of the text. A combining mark
        // after the last character that fits adds 0 and is kept.
        if (w + cw > cells) break;
        w += cw;
        i += len;
    }
    return std::string(text.substr(0, i));
}

std::string padText(std::string_view text, int cells, TextEncoding enc) {
    std::string s = fitText(text, cells, enc);
    // Measured again because the fitted text can fall short: "ab" and a wide character in 3 cells
    // leave "ab", which gets one space.
    const int w = textWidth(s, enc);
    if (w < cells) s.append(static_cast<size_t>(cells - w), ' ');
    return s;
}

}  // namespace pavix
