// The input-field engine under UTF-8 text: typing characters of any language, widths in
// cells (a wide character takes two), the cursor, insert and overwrite, Backspace and Delete
// over wide characters, case rules for every letter, restrict strings beyond ASCII, the
// mouse, and the values given back; the classic code page 437 behaviour beside it.
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/text.h>
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/tallow.h>

#include "fixture.h"

namespace pavix {
namespace {

class TextFieldTest : public ToolkitTest {
protected:
    void SetUp() override {
        setTextEncoding(TextEncoding::Utf8);
        useFreshToolkit();
    }
    void TearDown() override { setTextEncoding(TextEncoding::Cp437); }
    // A fresh screen and toolkit, in the encoding set.
    void useFreshToolkit() {
        ToolkitTest::SetUp();
        MOUSEON(1);
        INPTINIT(1, 1, 0, 0, 1);  // cursor after the text, no first-key clearing, beep
    }
    // One field of width w at row 5, column 10 (code cd, restrict string r); runs the keys
    // from `value` and gives back the value, the cells shown and the bells.
    struct Outcome {
        std::string value, shown;
        int bells = 0;
    };
    Outcome edit(int w, const std::string& value, const std::vector<std::function<void()>>& steps, int cd = 7,
                 const std::string& r = "") {
        SCREENINIT(1, 25, "", 14);
        MAKEFIELD(1, 1, cd + 10000, 5, 10, w, 23, 112, 113, r, "", 0, 0, 0);  // auto exit: Enter ends
        for (const auto& step : steps) {
            hb->wait(1);
            step();
        }
        hb->wait(1).key(kEnter);
        std::vector<std::string> values{value};
        int field = 1, only = 0, code = 0, mouse = 0;
        FIELDINPUT(1, field, "", only, code, values, mouse);
        return {values[0], rowString(5, 10, w), hb->bells};
    }
    std::function<void()> key(int k) {
        return [this, k] { hb->key(k); };
    }
    std::function<void()> type(const std::string& utf8) {
        return [this, utf8] { hb->type(utf8); };
    }
};

TEST_F(TextFieldTest, EditingInCells) {
    struct Case {
        const char* what;
        int width;
        std::string start;
        std::vector<int> keys;  // before the typed text
        std::string typed;
        std::vector<int> after;  // after the typed text
        std::string value;
        int bells;
    };
    const Case cases[] = {
        {"Polish letters", 10, "", {}, "Łódź", {}, "Łódź", 0},
        {"Danish letters", 10, "", {}, "Ørsted", {}, "Ørsted", 0},
        {"Russian", 10, "", {}, "Яков", {}, "Яков", 0},
        {"Greek", 10, "", {}, "Ελλάδα", {}, "Ελλάδα", 0},
        {"Japanese: three wide characters in six cells", 6, "", {}, "日本橋", {}, "日本橋", 0},
        {"a wide character does not fit the last cell: refused", 5, "", {}, "日本橋", {}, "日本", 1},
        {"but a narrow one does", 5, "", {}, "日本x", {}, "日本x", 0},
        {"inserted before a wide character", 8, "日本", {kHome}, "a", {}, "a日本", 0},
        {"the cursor steps over a wide character whole", 8, "日本", {kHome, kRight}, "-", {}, "日-本", 0},
        {"Left onto a wide character lands on its first cell", 8, "日本", {kLeft}, "-", {}, "日-本", 0},
        {"Backspace deletes a wide character whole", 8, "a日本", {kLeft, kBackspace}, "", {}, "a本", 0},
        {"Delete in the middle deletes a wide character whole", 8, "a日本b", {kHome, kRight, kDel}, "", {}, "a本b", 0},
        {"overwrite: a narrow letter over a wide character", 8, "日本", {kHome, kIns}, "x", {}, "x本", 0},
        {"overwrite: a wide character over a narrow one", 8, "abc", {kHome, kIns}, "日", {}, "日bc", 0},
        {"overwrite that would not fit: refused", 4, "abcd", {kHome, kIns}, "日", {}, "abcd", 1},
        {"a combining mark is refused", 8, "", {}, "e\xCC\x81", {}, "e", 1},
        {"a zero-width joiner is refused", 8, "", {}, "\xE2\x80\x8D", {}, "", 1},
        {"an emoji takes two cells", 4, "", {}, "\xF0\x9F\x98\x80!", {}, "\xF0\x9F\x98\x80!", 0},
        {"a long value is cut to the field's cells on entry", 5, "日本橋日本", {}, "", {}, "日本", 0},
        {"End and Home count cells", 8, "日本", {kHome, kEnd}, "x", {}, "日本x", 0},
    };
    for (const Case& c : cases) {
        useFreshToolkit();
        std::vector<std::function<void()>> steps;
        for (int k : c.keys) steps.push_back(key(k));
        if (!c.typed.empty()) steps.push_back(type(c.typed));
        for (int k : c.after) steps.push_back(key(k));
        const Outcome o = edit(c.width, c.start, steps);
        EXPECT_EQ(o.value, c.value) << c.what;
        EXPECT_EQ(o.bells, c.bells) << c.what;
        EXPECT_EQ(textWidth(o.shown), c.width) << c.what << ": the field keeps its cells";
    }
}

TEST_F(TextFieldTest, WideCharactersLieOverTwoCellsAndTheCursorNeverOnARightHalf) {
    SCREENINIT(1, 25, "", 14);
    MAKEFIELD(1, 1, 10007, 5, 10, 8, 23, 112, 113, "", "", 0, 0, 0);
    std::vector<std::string> values{"a日本"};
    int field = 1, only = 0, code = 0, mouse = 0;
    // A click on the right half of 日 (columns 11 and 12) puts the cursor on its first cell.
    hb->wait(1).press(5, 12).wait(1).release(5, 12).wait(1).type("-").wait(1).key(kEnter);
    FIELDINPUT(1, field, "", only, code, values, mouse);
    EXPECT_EQ(values[0], "a-日本");
    EXPECT_EQ(cellAt(5, 12).form(), kCellUnicode | U'日');
    EXPECT_EQ(cellAt(5, 13).form(), kCellWideTail);
    EXPECT_EQ(cellAt(5, 13).attr, 23);  // the field's colour over both cells
}

TEST_F(TextFieldTest, CaseRulesForEveryLetter) {
    struct Case {
        int cd;
        std::string typed, value;
    };
    const Case cases[] = {
        {17, "łódź", "ŁÓDŹ"}, {17, "ørsted", "ØRSTED"}, {17, "яков", "ЯКОВ"},   {17, "ελλάδα", "ΕΛΛΆΔΑ"},
        {17, "café", "CAFÉ"}, {27, "ŁÓDŹ", "łódź"},     {27, "ÉCOLE", "école"}, {17, "日本", "日本"},
    };
    for (const Case& c : cases) {
        useFreshToolkit();
        EXPECT_EQ(edit(12, "", {type(c.typed)}, c.cd).value, c.value) << c.typed;
    }
    // A value given in is shown in its case too.
    useFreshToolkit();
    EXPECT_EQ(edit(12, "gdańsk", {}, 17).value, "GDAŃSK");
}

TEST_F(TextFieldTest, RestrictStringsMatchCharacters) {
    struct Case {
        std::string restrict, typed, value;
        int bells;
    };
    const Case cases[] = {
        {"ąćęłńóśźż", "łża", "łż", 1}, {"αβγ", "γaβ", "γβ", 1}, {"日本", "日橋本", "日本", 1},
        {"abc", "aé", "a", 1},         {"é", "é", "é", 0},  // a character with a code page 437 form matches too
    };
    for (const Case& c : cases) {
        useFreshToolkit();
        const Outcome o = edit(10, "", {type(c.typed)}, 7, c.restrict);
        EXPECT_EQ(o.value, c.value) << c.restrict;
        EXPECT_EQ(o.bells, c.bells) << c.restrict;
    }
}

TEST_F(TextFieldTest, ShowFieldAndValuesInUtf8) {
    SCREENINIT(1, 25, "", 14);
    MAKEFIELD(1, 1, 7, 5, 10, 5, 23, 112, 113, "", "", 0, 0, 0);
    SHOWFIELD(1, 1, "日本橋");  // a wide character that would pass the field's end is not drawn
    EXPECT_EQ(rowString(5, 10, 5), "日本 ");
    EXPECT_EQ(rowString(5, 15, 1), " ");
}

// The classic code page 437 behaviour is that of every other test; here the same screen in
// code page 437 refuses what it cannot hold, and its case rule stays the classic one.
TEST_F(TextFieldTest, CodePage437StaysClassic) {
    setTextEncoding(TextEncoding::Cp437);
    const Outcome o = edit(10, "", {type("łab")}, 17);
    EXPECT_EQ(o.value, "AB");
    EXPECT_EQ(o.bells, 1);
    useFreshToolkit();
    // é (byte 130) has no upper-case partner in the classic rule.
    EXPECT_EQ(edit(10, "", {type("é")}, 17).value, "\x82");
}

}  // namespace
}  // namespace pavix
