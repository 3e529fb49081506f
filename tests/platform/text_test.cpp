// Characters beyond code page 437: widths, case forms, texts as cells, wide characters on
// the screen and through the terminal writer, and typed characters in either encoding.
#include <gtest/gtest.h>

#include <pavix/platform/cp437.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/text.h>
#include <pavix/terminal/internal/terminal_output.h>

#include "terminal_emulator.h"

namespace pavix {
namespace {

// Sets the text encoding for one test and puts the default back.
struct EncodingScope {
    explicit EncodingScope(TextEncoding e) { setTextEncoding(e); }
    ~EncodingScope() { setTextEncoding(TextEncoding::Cp437); }
};

TEST(TextWidths, EveryKindOfCharacter) {
    struct Case {
        const char* what;
        char32_t u;
        int width;
    };
    const Case cases[] = {
        {"ASCII letter", U'A', 1},
        {"ASCII space", U' ', 1},
        {"Latin with a cp437 form", U'é', 1},
        {"Latin without one (Polish)", U'ł', 1},
        {"Latin without one (Danish)", U'ø', 1},
        {"Greek", U'λ', 1},
        {"Cyrillic", U'я', 1},
        {"CJK ideograph", U'日', 2},
        {"Hiragana", U'ひ', 2},
        {"Hangul syllable", U'한', 2},
        {"fullwidth Latin", U'Ａ', 2},
        {"ideographic space", U'\u3000', 2},
        {"emoji", U'\U0001F600', 2},
        {"combining acute accent", U'\u0301', 0},
        {"zero-width joiner", U'\u200D', 0},
        {"zero-width space", U'\u200B', 0},
        {"variation selector 16", U'\uFE0F', 0},
        {"NUL", U'\0', -1},
        {"Tab", U'\t', -1},
        {"Esc", U'\x1B', -1},
        {"DEL", U'\x7F', -1},
        {"C1 control", U'\u009B', -1},
        {"a surrogate", static_cast<char32_t>(0xD800), -1},
        {"beyond U+10FFFF", static_cast<char32_t>(0x110000), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(charWidth(c.u), c.width) << c.what;
}

TEST(TextCase, EveryLetterWithACaseForm) {
    struct Case {
        char32_t lower, upper;
    };
    const Case cases[] = {
        {U'a', U'A'}, {U'z', U'Z'}, {U'é', U'É'}, {U'ł', U'Ł'}, {U'ø', U'Ø'}, {U'å', U'Å'},
        {U'я', U'Я'}, {U'ж', U'Ж'}, {U'λ', U'Λ'}, {U'ω', U'Ω'}, {U'ž', U'Ž'}, {U'ａ', U'Ａ'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upperCase(c.lower), c.upper) << static_cast<uint32_t>(c.lower);
        EXPECT_EQ(lowerCase(c.upper), c.lower) << static_cast<uint32_t>(c.upper);
    }
    // Characters without a case form stay as they are.
    for (char32_t u : {U'1', U'-', U'日', U'ß', U'\U0001F600'}) EXPECT_EQ(upperCase(u), u == U'ß' ? U'ß' : u);
    for (char32_t u : {U'1', U'日'}) EXPECT_EQ(lowerCase(u), u);
}

TEST(TextCells, TextsAsCellsInBothEncodings) {
    const uint32_t kNi = kCellUnicode | U'日';
    const uint32_t kL = kCellUnicode | U'ł';
    struct Case {
        const char* what;
        std::string text;
        TextEncoding enc;
        int maxCells;
        std::vector<uint32_t> cells;
    };
    const Case cases[] = {
        {"code page 437: a byte a cell", "a\x82\xC4", TextEncoding::Cp437, 80, {'a', 0x82, 0xC4}},
        {"code page 437: cut at the limit", "abcdef", TextEncoding::Cp437, 3, {'a', 'b', 'c'}},
        {"UTF-8 with a code page 437 form: its byte", "é─", TextEncoding::Utf8, 80, {0x82, 0xC4}},
        {"UTF-8 without one: the code point", "ł", TextEncoding::Utf8, 80, {kL}},
        {"a wide character and its right half", "日a", TextEncoding::Utf8, 80, {kNi, kCellWideTail, 'a'}},
        {"a wide character past the limit: a space", "ab日", TextEncoding::Utf8, 3, {'a', 'b', ' '}},
        {"a combining mark is left out", "e\xCC\x81x", TextEncoding::Utf8, 80, {'e', 'x'}},
        {"a zero-width joiner is left out",
         "\xF0\x9F\x98\x80\xE2\x80\x8D!",
         TextEncoding::Utf8,
         80,
         {kCellUnicode | 0x1F600, kCellWideTail, '!'}},
        {"a control character shows as ?", "a\tb", TextEncoding::Utf8, 80, {'a', '?', 'b'}},
        {"bytes that are not UTF-8 show as ?", "a\xC3", TextEncoding::Utf8, 80, {'a', '?'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textCells(c.text, c.enc, c.maxCells), c.cells) << c.what;
        if (c.maxCells == 80) {
            EXPECT_EQ(textWidth(c.text, c.enc), static_cast<int>(c.cells.size())) << c.what;
        }
    }
    // Back to text: right halves left out; code page 437 reads "?" for what it has no form for.
    const std::vector<uint32_t> cells = textCells("Łódź 日本", TextEncoding::Utf8);
    const int n = static_cast<int>(cells.size());
    EXPECT_EQ(n, 9);
    EXPECT_EQ(cellsText(cells.data(), n, TextEncoding::Utf8), "Łódź 日本");
    EXPECT_EQ(cellsText(cells.data(), n, TextEncoding::Cp437),
              "?\xA2"
              "d? ? ? ");
    // The longest start that fits: a wide character that would pass the limit stays out.
    EXPECT_EQ(fitText("日本橋", 5, TextEncoding::Utf8), "日本");
    EXPECT_EQ(fitText("Kraków", 4, TextEncoding::Utf8), "Krak");
    EXPECT_EQ(fitText("abc", 2, TextEncoding::Cp437), "ab");
}

TEST(TextCells, ShowableRowBlanksWideCharactersCutInTwo) {
    const uint32_t kNi = kCellUnicode | U'日';
    auto row = [](std::vector<uint32_t> chars) {
        std::vector<Cell> r;
        for (uint32_t ch : chars) {
            r.push_back(Cell{});
            r.back().setForm(ch);
        }
        return r;
    };
    auto chars = [](const std::vector<Cell>& r) {
        std::vector<uint32_t> v;
        for (const Cell& c : r) v.push_back(c.form());
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint32_t> in, out;
    };
    const Case cases[] = {
        {"whole: kept", {'a', kNi, kCellWideTail, 'b'}, {'a', kNi, kCellWideTail, 'b'}},
        {"right half overwritten", {'a', kNi, 'x', 'b'}, {'a', ' ', 'x', 'b'}},
        {"character overwritten", {'a', 'x', kCellWideTail, 'b'}, {'a', 'x', ' ', 'b'}},
        {"in the last cell", {'a', 'b', 'c', kNi}, {'a', 'b', 'c', ' '}},
        {"a right half first", {kCellWideTail, 'b'}, {' ', 'b'}},
    };
    for (const Case& c : cases) {
        std::vector<Cell> r = row(c.in);
        showableRow(r.data(), static_cast<int>(r.size()));
        EXPECT_EQ(chars(r), c.out) << c.what;
    }
}

// The writer sends a wide character once, never a right half; a character cut in two shows
// as a space; the terminal then shows what the image holds.
TEST(TextWriter, WideCharactersWrittenOnceAndCutOnesAsSpaces) {
    for (bool runs : {false, true}) {
        TerminalCaps caps;
        caps.rep = caps.ech = caps.el = runs;
        ScreenWriter w(caps);
        test::Emulator term;
        ScreenImage im;
        auto put = [&](int col, const std::string& text) {
            std::vector<uint32_t> cells = textCells(text, TextEncoding::Utf8);
            for (size_t i = 0; i < cells.size(); ++i) im.cells[static_cast<size_t>(col) + i].setForm(cells[i]);
        };
        put(0, "日本橋 Łódź Ørsted Яков Ελλάδα");
        std::string out = w.update(im);
        term.feed(out);
        EXPECT_TRUE(term.differences(im).empty()) << runs;
        EXPECT_TRUE(term.faults().empty()) << runs;
        EXPECT_NE(out.find("日本橋 "), std::string::npos) << runs;
        // One character: one write of it, the right half not at all.
        put(3, "x");  // the right half of 本 (0-based columns 2 and 3) overwritten
        out = w.update(im);
        term.feed(out);
        EXPECT_TRUE(term.differences(im).empty()) << runs;
        EXPECT_EQ(term.at(0, 2).ch, U' ') << runs;
        EXPECT_EQ(term.at(0, 3).ch, U'x') << runs;
        // A wide character in the last column shows as a space; put whole again it shows.
        put(79, "日");
        put(40, "本");
        out = w.update(im);
        term.feed(out);
        EXPECT_TRUE(term.differences(im).empty()) << runs;
        EXPECT_TRUE(term.faults().empty()) << runs;
        EXPECT_EQ(term.at(0, 79).ch, U' ') << runs;
        EXPECT_EQ(term.at(0, 40).ch, U'本') << runs;
        // Nothing changed: nothing sent.
        EXPECT_EQ(w.update(im), "") << runs;
    }
}

TEST(TextScreen, Utf8TextAndKeysOnlyWhenTheProgramTakesThem) {
    HeadlessBackend& hb = useHeadless();
    display().soundSetting = 1;
    {
        EncodingScope utf8(TextEncoding::Utf8);
        APRINT(1, "Łódź 日本", 2, 1, 23);
        EXPECT_EQ(rowString(2, 1, 9), "Łódź 日本");
        EXPECT_EQ(rowText(2, 1, 9),
                  "?\xA2"
                  "d? ? ? ");
        EXPECT_EQ(cellAt(2, 6).form(), kCellUnicode | U'日');
        EXPECT_EQ(cellAt(2, 7).form(), kCellWideTail);
        EXPECT_EQ(cellAt(2, 7).attr, 23);
        // At the end of the row a wide character that does not fit is not drawn.
        APRINT(1, "ab日", 3, 78, 7);
        EXPECT_EQ(rowString(3, 78, 3), "ab ");
        EXPECT_EQ(rowString(4, 1, 1), " ");
        // Typed characters of any language arrive; those without width are refused.
        hb.character(U'ł').character(U'日').character(U'\u0301').key('a');
        EXPECT_EQ(GETKEY(), kUnicodeKey + static_cast<int>(U'ł'));
        EXPECT_EQ(GETKEY(), kUnicodeKey + static_cast<int>(U'日'));
        EXPECT_EQ(GETKEY(), 'a');
        EXPECT_EQ(hb.bells, 1);
        EXPECT_EQ(keyCharacter(kUnicodeKey + 0x65E5), U'日');
        EXPECT_EQ(keyCharacter(0x82), U'é');
        EXPECT_EQ(keyCharacter(kF1), 0u);
    }
    // In code page 437 (the default) they are refused with the tone, as always.
    hb.character(U'ł').key('b');
    EXPECT_EQ(GETKEY(), 'b');
    EXPECT_EQ(hb.bells, 2);
    APRINT(1, "\x82\xC4", 5, 1, 7);
    EXPECT_EQ(cellAt(5, 1).ch, 0x82u);
    EXPECT_EQ(cellAt(5, 2).ch, 0xC4u);
}

}  // namespace
}  // namespace pavix
