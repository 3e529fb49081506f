// The byte counts the screen writer weighs its choices by, shared with the bench's yardstick
// (repaintEstimate): inline, since the writer counts them for every changed cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "../../platform/backend.h"
#include "../../platform/cp437.h"
#include "../../platform/text.h"
#include "terminal_output.h"

namespace pavix::terminal_bytes {

// The digits of a non-negative number.
inline int digits(int n) {
    if (n < 10) return 1;
    if (n < 100) return 2;
    int d = 3;
    for (n /= 1000; n > 0; n /= 10) ++d;
    return d;
}

// The bytes of each code page 437 character in UTF-8.
inline const std::array<uint8_t, 256> kUtf8Bytes = [] {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char32_t u = kCp437ToUnicode[b];
        t[static_cast<size_t>(b)] = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    return t;
}();

// The same for a character beyond code page 437 (none for a wide character's right half).
[[gnu::noinline]] inline size_t unicodeLength(const Cell& c) {
    if (c.form() & kCellWideTail) return 0;
    const char32_t u = cellUnicode(c.form());
    return u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4;
}

// The bytes of a cell's character in UTF-8.
inline size_t utf8Length(const Cell& c) {
    return c.hi == 0 ? kUtf8Bytes[c.ch & 255] : unicodeLength(c);
}

// Calls add with each parameter of the SGR sequence that changes the terminal's style from
// `from` to `st` (from a reset when the present style is unknown).
template <class Add>
void sgrParams(bool known, const CellStyle& from, const CellStyle& st, Add add) {
    if (!known) {
        add(0);
        if (st.bold) add(1);
        if (st.blink) add(5);
        if (st.reverse) add(7);
    } else {
        if (st.bold != from.bold) add(st.bold ? 1 : 22);
        if (st.blink != from.blink) add(st.blink ? 5 : 25);
        if (st.reverse != from.reverse) add(st.reverse ? 7 : 27);
    }
    if (st.fg >= 0 && (!known || st.fg != from.fg)) add(st.fg < 8 ? 30 + st.fg : 90 + st.fg - 8);
    if (st.bg >= 0 && (!known || st.bg != from.bg)) add(st.bg < 8 ? 40 + st.bg : 100 + st.bg - 8);
}

// The length of the attribute sequence from one style to another (only what differs, or
// everything after a reset when the present style is unknown), counted without building it.
inline size_t sgrLength(bool known, const CellStyle& from, const CellStyle& st) {
    if (known && st == from) return 0;
    size_t n = 0, params = 0;
    sgrParams(known, from, st, [&](int v) {
        n += static_cast<size_t>(digits(v));
        ++params;
    });
    return 3 + n + (params - 1);  // ESC [ ... m and the separators
}

// A blank that an erase can draw: the erase fills with the present background and no
// reverse video, so a reversed blank must be written.
inline bool erasable(Cell c, const CellStyle& st) {
    return c.ch == 32 && c.hi == 0 && !st.reverse;
}

}  // namespace pavix::terminal_bytes
