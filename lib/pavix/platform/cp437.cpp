// Code page 437 to Unicode, one entry per byte value (the DOS glyphs for 0-31 and 127), and
// strict UTF-8 both ways.
#include "cp437.h"

#include <algorithm>
#include <unordered_map>

namespace pavix {

// Converts text between code page 437 bytes and UTF-8, and makes outside text fit to show on a
// terminal. Bytes become characters through this table and then UTF-8 through appendUtf8; the way
// back reads one character at a time with decodeUtf8 and looks it up in a reverse map built from
// the same table, so both directions agree. The status and length that decodeUtf8 gives steer its
// two callers: cp437FromUtf8 stops at the first fault and reports it, while visibleText writes the
// faulty bytes in hex and goes on.
const char32_t kCp437ToUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

int unicodeToCp437(char32_t u) {
    // Printable ASCII is itself in code page 437 (the table below gives the same), and it is
    // what is typed most: no table lookup for it.
    if (u >= 0x20 && u < 0x7F) return static_cast<int>(u);
    // Built once, by the first call that gets past the ASCII test; the language makes that
    // initialization thread-safe, and later calls just read the map.
    static const std::unordered_map<char32_t, int> reverse = [] {
        std::unordered_map<char32_t, int> m;
        // Walk from the top so that printable ASCII wins over the glyphs of control codes.
        for (int i = 255; i >= 0; --i) m[kCp437ToUnicode[i]] = i;
        // U+0020 stands in the table twice, at 0 and at 32. The walk ends at 0 and the last
        // assignment wins, so without this line the map would give byte 0 for a space.
        m[U' '] = 32;
        return m;
    }();
    auto it = reverse.find(u);
    // -1 lies outside the byte range 0 to 255, so callers test for a negative result. U+00E9 gives
    // 130; U+20AC is not in the table and gives -1.
    return it == reverse.end() ? -1 : it->second;
}

bool isScalarValue(char32_t u) {
    // char32_t is unsigned, so no lower bound is needed. D800 to DFFF are halves of UTF-16 pairs,
    // which UTF-8 may not encode.
    return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
}

bool appendUtf8(std::string& out, char32_t u) {
    // Checked before the first push_back, so a refused value leaves `out` as it was. It also
    // bounds the last branch: u >> 18 is at most 4, and the lead byte at most F4.
    if (!isScalarValue(u)) return false;
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        // U+00E9: 0xE9 >> 6 is 3, giving C3, and the low six bits are 0x29, giving A9.
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        // U+2591 becomes E2 96 91: the top four bits are 2, the middle six 0x16, the low six 0x11.
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (u >> 18)));
        out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    return true;
}

Utf8Char decodeUtf8(std::string_view text) {
    Utf8Char r;
    if (text.empty()) {
        r.status = Utf8Char::Incomplete;
        return r;
    }
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return Utf8Char{Utf8Char::Ok, lead, 1};
    // The lead byte gives the length and the range the second byte must fall in, which
    // rules out overlong forms (C0, C1, E0 80-9F, F0 80-8F), surrogates (ED A0-BF) and
    // values above U+10FFFF (F4 90-BF, F5-FF).
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t u = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        u = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        u = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        u = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or F5 to FF. One byte is given up, so that reading can
        // resume at the next.
        return Utf8Char{Utf8Char::Invalid, 0, 1};
    }
    for (std::size_t k = 1; k < len; ++k) {
        // What is there so far is valid and more input could complete it. Here k equals
        // text.size(), so the length covers the whole rest: E2 96 gives Incomplete with length 2.
        if (k >= text.size()) return Utf8Char{Utf8Char::Incomplete, 0, k};
        const unsigned char b = static_cast<unsigned char>(text[k]);
        const unsigned char low = k == 1 ? lo : 0x80, high = k == 1 ? hi : 0xBF;
        // The length leaves out the byte that did not fit, since it may start a character of its
        // own: for E2 41 one byte is skipped and the 41 is then read as "A".
        if (b < low || b > high) return Utf8Char{Utf8Char::Invalid, 0, k};
        // Each continuation byte adds six bits: E2 96 91 goes from 2 to 0x96 to 0x2591.
        u = (u << 6) | (b & 0x3F);
    }
    return Utf8Char{Utf8Char::Ok, u, len};
}

std::string utf8FromCp437(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    // char may be signed, and a byte from 0x80 up would then be a negative index. The result of
    // appendUtf8 can be ignored because the table holds scalar values throughout.
    for (char c : cp437) appendUtf8(out, kCp437ToUnicode[static_cast<unsigned char>(c)]);
    return out;
}

Cp437Text cp437FromUtf8(std::string_view utf8) {
    Cp437Text r;
    // Enough for the whole result: a character takes at least one byte of UTF-8 and gives exactly
    // one here.
    r.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8.substr(i));
        // Malformed input and a character without a form both become -1; the status tells them
        // apart below.
        const int b = c.status == Utf8Char::Ok ? unicodeToCp437(c.value) : -1;
        if (b < 0) {
            r.ok = false;
            // The offset counts bytes, not characters: with U+00E9 followed by U+20AC it is 2, and
            // `text` keeps the one byte 0x82 converted before.
            r.offset = i;
            r.malformed = c.status != Utf8Char::Ok;
            r.character = c.status == Utf8Char::Ok ? c.value : 0;
            r.bytes = std::string(utf8.substr(i, std::max<std::size_t>(c.length, 1)));
            return r;
        }
        r.text.push_back(static_cast<char>(b));
        i += c.length;
    }
    return r;
}

namespace {

// Characters that reorder or break the line a terminal shows, beyond the controls.
bool reshapesLine(char32_t u) {
    // The values listed are all below U+10000, which lets visibleText write them with four hex
    // digits.
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

}  // namespace

std::string visibleText(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decodeUtf8(text);
        const std::size_t length = c.length == 0 ? text.size() : c.length;
        if (c.status != Utf8Char::Ok) {
            for (std::size_t i = 0; i < length; ++i) {
                const unsigned char b = static_cast<unsigned char>(text[i]);
                // Starting from a std::string matters: adding a char to the bare literal would
                // move a pointer instead of joining text.
                out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
            }
        } else if (c.value == '\n') {
            out += "\\n";
        } else if (c.value == '\t') {
            out += "\\t";
        } else if (c.value == '\r') {
            out += "\\r";
        } else if (c.value < 0x20 || c.value == 0x7F) {
            out += std::string("\\x") + kHex[c.value >> 4] + kHex[c.value & 15];
        } else if ((c.value >= 0x80 && c.value < 0xA0) || reshapesLine(c.value)) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c.value >> shift) & 15];
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace pavix
