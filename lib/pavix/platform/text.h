// Characters in screen cells: how many cells a character takes, the form a character has in a
// cell, the text encoding of the toolkit's text arguments, and UTF-8 text turned into cells
// and back.
//
// Widths come from the C library's wcwidth under the C.UTF-8 locale (glibc's table, made from
// the Unicode data files and kept up to date with each release): it is what terminal
// programs on the same system ask, so the program and the terminal agree on how many cells a
// character takes. A character is 1 or 2 cells wide (2: East Asian wide and fullwidth forms,
// most emoji); combining marks, zero-width characters (the zero-width joiner, variation
// selectors) and control characters take none and are never put in a cell: typed, they are
// refused with the warning tone; in a text, they are left out.
//
// A wide character is written once: its left cell holds it, its right cell is kCellWideTail.
// A wide character that is cut in two (its other half overwritten, or its left cell in the
// screen's last column) shows as a space in the cell that is left, as terminals show it; one
// that does not fit whole in the cells a text is given (a window's inside, a field, the end
// of the screen row) is not drawn: a space takes its first cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../export.h"
#include "backend.h"
#include "cp437.h"

PAVIX_API_BEGIN
namespace pavix {

// The encoding of every text the toolkit routines take and give (APRINT, window prints and
// titles, field values and restrict strings, message boxes, the input dialog, list items,
// menu lines, the information line). Cp437, the default: code page 437 bytes, exactly as the
// classic routines always worked; a typed character without a code page 437 form is refused
// with the warning tone. Utf8: UTF-8 text, any character of width 1 or 2, typed or given;
// GETKEY gives a character without a code page 437 form as kUnicodeKey + its code point
// (kb.h). Set it once, before the screens are defined (TALLOW.DOC, Text in any language).
enum class TextEncoding { Cp437, Utf8 };
void setTextEncoding(TextEncoding e);
TextEncoding textEncoding();
inline bool utf8Text() {
    return textEncoding() == TextEncoding::Utf8;
}
// Sets the text encoding while it lives and puts the one before back (the toolkit draws its
// own frames, boxes and marks, code page 437 bytes, inside one for TextEncoding::Cp437).
class TextEncodingScope {
public:
    explicit TextEncodingScope(TextEncoding e) : before_(textEncoding()) { setTextEncoding(e); }
    ~TextEncodingScope() { setTextEncoding(before_); }
    TextEncodingScope(const TextEncodingScope&) = delete;
    TextEncodingScope& operator=(const TextEncodingScope&) = delete;

private:
    TextEncoding before_;
};

// The cells a character takes: 1 or 2, 0 for combining marks and zero-width characters, -1
// for control characters and anything that is not a character.
int charWidth(char32_t u);

// The cell form of a character: its code page 437 byte when it has one, else kCellUnicode
// plus its code point.
uint32_t cellCharFor(char32_t u);
// The character a cell form shows (a space for a wide character's right half).
inline char32_t cellUnicode(uint32_t ch) {
    if (ch < 256) return kCp437ToUnicode[ch];
    return (ch & kCellWideTail) ? U' ' : static_cast<char32_t>(ch & 0x1FFFFF);
}
// The cells a cell form takes (1 for every code page 437 byte, 2 for a wide character).
int cellCharWidth(uint32_t ch);
// The code page 437 byte a classic read gives for a cell form: its byte, '?' for a character
// code page 437 has no form for, a space for a wide character's right half.
inline uint8_t cp437OfCell(uint32_t ch) {
    if (ch < 256) return static_cast<uint8_t>(ch);
    return (ch & kCellWideTail) ? ' ' : '?';
}

// The upper- or lower-case form of a character (every letter with a case form; the others as
// they are).
char32_t upperCase(char32_t u);
char32_t lowerCase(char32_t u);

// A row of n cells as a terminal can show them: a wide character whose right half is not
// right behind it (or is past the row's end) and a right half without its character become
// spaces in their own attributes. Returns whether anything changed.
bool showableRow(Cell* row, int n);
// Whether any of n cells holds a character without a code page 437 form (or a right half).
bool anyUnicode(const Cell* cells, int n);

// A text as the cell forms it shows, at most maxCells cells: in code page 437 a byte a cell;
// in UTF-8 each character of width 1 or 2 (a wide one as its form and kCellWideTail), bytes
// that are not UTF-8 and control characters as "?", combining marks and zero-width
// characters left out; a wide character that would pass maxCells ends the text with a space.
std::vector<uint32_t> textCells(std::string_view text, TextEncoding enc, int maxCells = 1 << 30);
// The cells a text takes in an encoding (as textCells counts them, without a limit).
int textWidth(std::string_view text, TextEncoding enc);
inline int textWidth(std::string_view text) {
    return textWidth(text, textEncoding());
}
// The cell forms back as text: code page 437 bytes (cp437OfCell) or UTF-8; right halves
// are left out.
std::string cellsText(const uint32_t* chars, int n, TextEncoding enc);
// The longest start of a text that fits in `cells` cells (a wide character that would pass
// the limit is left out, with what follows).
std::string fitText(std::string_view text, int cells, TextEncoding enc);
inline std::string fitText(std::string_view text, int cells) {
    return fitText(text, cells, textEncoding());
}
// The same filled with spaces to exactly `cells` cells (code page 437: cut or padded).
std::string padText(std::string_view text, int cells, TextEncoding enc);
inline std::string padText(std::string_view text, int cells) {
    return padText(text, cells, textEncoding());
}

}  // namespace pavix
PAVIX_API_END
