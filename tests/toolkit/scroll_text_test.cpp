// The scrolling list (and the viewer, a list in look mode) under UTF-8 text: items of any
// language, a wide character over two cells, sideways scrolling in cells with a wide
// character cut by either edge shown as a space, and hot letters beside such characters.
#include <pavix/platform/text.h>
#include <pavix/toolkit/pulldown.h>
#include <pavix/toolkit/scroll.h>

#include "fixture.h"

namespace pavix {
namespace {

constexpr int kTop = 3, kLeft = 5;

class ScrollTextTest : public ToolkitTest {
protected:
    void SetUp() override {
        setTextEncoding(TextEncoding::Utf8);
        ToolkitTest::SetUp();
        MOUSEON(1);
    }
    void TearDown() override { setTextEncoding(TextEncoding::Cp437); }
    // Shows the items in a list box of `width` columns from `off`, Esc at once; the text of
    // the rows from the first text column, `n` cells each.
    std::vector<std::string> shown(const std::vector<std::string>& items, int width, int off, int n, int hot = 0) {
        MAKEWIND(1, "", kTop, kLeft, width, static_cast<int>(items.size()) + 2, 23, 1);
        hb->key(kEsc);
        int cur = 1, row = 1, code = 0;
        SCROLLBOX(items, {}, "", static_cast<int>(items.size()), hot ? "" : "V", cur, row, off, code, hot, 0, 0);
        std::vector<std::string> out;
        for (int r = 1; r <= static_cast<int>(items.size()); ++r) out.push_back(rowString(kTop + r, kLeft + 2, n));
        return out;
    }
};

TEST_F(ScrollTextTest, ItemsOfAnyLanguageInCells) {
    const std::vector<std::string> items{"Łódź Gdańsk Kraków", "日本橋 東京都 大阪", "Ørsted Яков Ελλάδα"};
    struct Case {
        int off;
        std::vector<std::string> rows;
    };
    // A box of 14 columns shows 10 cells of text.
    const Case cases[] = {
        {1, {"Łódź Gdańs", "日本橋 東 ", "Ørsted Яко"}},  // 京 would pass the right edge
        {2, {"ódź Gdańsk", " 本橋 東京", "rsted Яков"}},  // 日 cut by the left edge
        {3, {"dź Gdańsk ", "本橋 東京 ", "sted Яков "}},  // 都 by the right one
    };
    for (const Case& c : cases) {
        SetUp();
        const std::vector<std::string> rows = shown(items, 14, c.off, 10);
        EXPECT_EQ(rows, c.rows) << c.off;
        for (const std::string& r : rows) EXPECT_EQ(textWidth(r), 10) << c.off;
    }
}

TEST_F(ScrollTextTest, HotLetterBesideWideCharacters) {
    // "@" after 東 makes it the hot character; it takes no column.
    const std::vector<std::string> items{"東@京", "Łódź"};
    const std::vector<std::string> rows = shown(items, 14, 1, 4, 14);
    EXPECT_EQ(rows[0], "東京");
    EXPECT_EQ(rows[1], "Łódź");
    EXPECT_EQ(cellAt(kTop + 1, kLeft + 2).attr & 15, 14);  // 東 in the hot colour
    EXPECT_EQ(cellAt(kTop + 1, kLeft + 3).attr & 15, 14);  // over both its cells
    EXPECT_NE(cellAt(kTop + 1, kLeft + 4).attr & 15, 14);
}

TEST_F(ScrollTextTest, MenuBarTitlesInCells) {
    MAKEMENU({"Plik", "", " Otwórz", "***", "Ελλάδα", "", " Αθήνα", "***", "日本", "", " 東京", "ENDPULL"}, 1, 1, 80);
    MENUDRAW(112, 4);
    EXPECT_EQ(rowString(1, 1, 27), "  Plik  Ελλάδα  日本       ");
    // The titles' slots count cells: 日本 starts at column 17, its first character hot.
    EXPECT_EQ(cellAt(1, 17).form(), kCellUnicode | U'日');
    EXPECT_EQ(cellAt(1, 17).attr & 15, 4);
    EXPECT_EQ(cellAt(1, 19).attr & 15, 0);
}

}  // namespace
}  // namespace pavix
