// The one converter between UTF-8 and code page 437, and the key decoder that reads the
// terminal's UTF-8 with it: strict decoding, refusals named with where and what.
#include <gtest/gtest.h>

#include <pavix/platform/cp437.h>
#include <pavix/terminal/internal/terminal_input.h>

namespace pavix {
namespace {

// The characters the key decoder reads from bytes (kNotUtf8 for bytes that are not UTF-8).
std::vector<int> decodedCharacters(const std::string& bytes) {
    ByteDecoder d;
    std::vector<RawInput> out;
    d.feed(bytes.data(), bytes.size(), out);
    d.expire(out);
    std::vector<int> v;
    for (const RawInput& r : out) v.push_back(r.value);
    return v;
}

TEST(Cp437, Utf8ToCodePageTable) {
    struct Case {
        const char* what;
        std::string utf8;
        bool ok;
        std::string text;    // converted (on failure: the part before the fault)
        size_t offset;       // failure: where the offending bytes start
        bool malformed;      // failure: not UTF-8
        char32_t character;  // failure, not malformed: the character without a form
    };
    const Case cases[] = {
        {"ASCII", "Name: 42", true, "Name: 42", 0, false, 0},
        {"empty", "", true, "", 0, false, 0},
        {"two-byte e acute", "Caf\xC3\xA9", true, "Caf\x82", 0, false, 0},
        {"three-byte box corner", "\xE2\x95\x94", true, "\xC9", 0, false, 0},
        {"pictures of control codes", "\xE2\x98\xBA\xE2\x99\xAB", true, "\x01\x0E", 0, false, 0},
        {"no-break space", "\xC2\xA0", true, "\xFF", 0, false, 0},
        {"euro sign has no form", "Caf\xC3\xA9 \xE2\x82\xAC Ltd", false, "Caf\x82 ", 6, false, U'\u20AC'},
        {"CJK has no form", "\xE6\x97\xA5", false, "", 0, false, U'\u65E5'},
        {"four-byte emoji has no form", "a\xF0\x9F\x98\x80", false, "a", 1, false, U'\U0001F600'},
        {"line feed is not text", "a\nb", false, "a", 1, false, U'\n'},
        {"overlong slash", "a\xC0\xAF", false, "a", 1, true, 0},
        {"overlong C1", "\xC1\x81", false, "", 0, true, 0},
        {"overlong three-byte", "\xE0\x80\xAF", false, "", 0, true, 0},
        {"overlong four-byte", "\xF0\x80\x80\xAF", false, "", 0, true, 0},
        {"surrogate", "x\xED\xA0\x80", false, "x", 1, true, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, "", 0, true, 0},
        {"F5 lead byte", "\xF5\x80\x80\x80", false, "", 0, true, 0},
        {"stray continuation byte", "ab\x80", false, "ab", 2, true, 0},
        {"cut off at the end", "ab\xE2\x95", false, "ab", 2, true, 0},
        {"continuation missing", "\xC3q", false, "", 0, true, 0},
        {"Latin-1 byte", "caf\xE9", false, "caf", 3, true, 0},
    };
    for (const Case& c : cases) {
        const Cp437Text r = cp437FromUtf8(c.utf8);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        if (c.ok) continue;
        EXPECT_EQ(r.offset, c.offset) << c.what;
        EXPECT_EQ(r.malformed, c.malformed) << c.what;
        EXPECT_EQ(r.character, c.character) << c.what;
        EXPECT_EQ(r.bytes, c.utf8.substr(c.offset, r.bytes.size())) << c.what;
        EXPECT_FALSE(r.bytes.empty()) << c.what;
        // The key decoder reads the same bytes the same way: the character, or not UTF-8.
        const std::vector<int> keys = decodedCharacters(c.utf8.substr(c.offset));
        ASSERT_FALSE(keys.empty()) << c.what;
        EXPECT_EQ(keys[0], c.malformed ? kNotUtf8 : static_cast<int>(c.character)) << c.what;
    }
}

TEST(Cp437, EveryByteHasAUtf8FormThatReadsBack) {
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = utf8FromCp437(one);
        const Cp437Text back = cp437FromUtf8(utf8);
        EXPECT_TRUE(back.ok) << b;
        EXPECT_EQ(back.text, one) << b;
        EXPECT_EQ(decodedCharacters(utf8), std::vector<int>{static_cast<int>(kCp437ToUnicode[b])}) << b;
    }
    // Byte 0 shows as a space.
    EXPECT_EQ(utf8FromCp437(std::string(1, '\0')), " ");
}

TEST(Cp437, Utf8EncodingRefusesWhatIsNoCharacter) {
    struct Case {
        char32_t u;
        bool ok;
        std::string utf8;
    };
    const Case cases[] = {
        {U'A', true, "A"},
        {0x7FF, true, "\xDF\xBF"},
        {0xFFFF, true, "\xEF\xBF\xBF"},
        {0x10FFFF, true, "\xF4\x8F\xBF\xBF"},
        {0xD800, false, ""},
        {0xDFFF, false, ""},
        {0x110000, false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(appendUtf8(out, c.u), c.ok) << static_cast<unsigned>(c.u);
        EXPECT_EQ(out, c.utf8) << static_cast<unsigned>(c.u);
        if (c.ok) {
            const Utf8Char d = decodeUtf8(out);
            EXPECT_EQ(d.status, Utf8Char::Ok);
            EXPECT_EQ(d.value, c.u);
            EXPECT_EQ(d.length, out.size());
        }
    }
}

// Outside text in a message: each class of character that could act on a terminal or
// break or reorder the line is shown escaped; everything else as it is.
TEST(VisibleText, EscapesEveryCharacterThatActsOnTheTerminalOrTheLine) {
    struct Case {
        const char* what;
        std::string text, shown;
    };
    const Case cases[] = {
        {"plain text", "CUSTNAME=Ann O'Neil", "CUSTNAME=Ann O'Neil"},
        {"letters beyond ASCII", "Caf\u00e9 \u65e5\u672c \U0001F600 \u20ac",
         "Caf\u00e9 \u65e5\u672c \U0001F600 \u20ac"},
        {"newline, tab, carriage return", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"other C0 controls and DEL", std::string("\x1b[31m\x07\x7f") + '\0' + "x", "\\x1B[31m\\x07\\x7F\\x00x"},
        {"C1 controls (CSI, NEL)",
         "\xc2\x9b"
         "31m \xc2\x85",
         "\\u009B31m \\u0085"},
        {"bidirectional overrides and embeddings",
         "\u202e"
         "cod.exe \u202a\u202b\u202c\u202d",
         "\\u202Ecod.exe \\u202A\\u202B\\u202C\\u202D"},
        {"bidirectional isolates", "\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"bidirectional marks", "\u200e\u200f\u061c", "\\u200E\\u200F\\u061C"},
        {"line and paragraph separators",
         "a\u2028"
         "b\u2029",
         "a\\u2028b\\u2029"},
        {"a byte that is no UTF-8", "V1=\xff", "V1=\\xFF"},
        {"a stray continuation byte",
         "\x80"
         "a",
         "\\x80a"},
        {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"a character cut off at the end", "ab\xe2\x82", "ab\\xE2\\x82"},
        {"a path with a newline in a folder's name", "/tmp/a\nb/F.FRM.save", "/tmp/a\\nb/F.FRM.save"},
        {"a path in code page 437 bytes", "/tmp/CAF\x90/F.FRM", "/tmp/CAF\\x90/F.FRM"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.text), c.shown) << c.what;
    // What it shows is shown again unchanged: nothing in it acts on a terminal.
    for (const Case& c : cases) EXPECT_EQ(visibleText(c.shown), c.shown) << c.what;
}

}  // namespace
}  // namespace pavix
