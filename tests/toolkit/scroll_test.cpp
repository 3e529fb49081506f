// The scrolling list: start position, keys and moves, look mode, marks, letter search,
// hot letters, separators, scroll bars, the echo, errors and exit letters.
#include <pavix/toolkit/scroll.h>

#include <pavix/platform/stop.h>
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/internal/scroll_state.h>
#include <pavix/toolkit/internal/tallow_state.h>
#include <pavix/toolkit/pulldown.h>

#include "fixture.h"

namespace pavix {
namespace {

constexpr int kBoxTop = 3, kBoxLeft = 5;  // the list box's top left corner
constexpr int kNorm = 23, kHigh = 113;

class ScrollTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MOUSEON(1);
    }
    void setUpAgain() { SetUp(); }
    // A click as a hand makes it: press and release a tick apart.
    HeadlessBackend& click(int row, int col) { return hb->wait(1).press(row, col).wait(1).release(row, col); }

    // Window 1 as the list box: frame at (kBoxTop, kBoxLeft), single line, white on blue.
    void win(int width, int rows) { MAKEWIND(1, "", kBoxTop, kBoxLeft, width, rows, kNorm, 1); }

    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) v.push_back(std::string("Item ") + (i < 10 ? "0" : "") + std::to_string(i));
        return v;
    }
    // The text of list row r from the first text column.
    static std::string listText(int r, int n) { return rowText(kBoxTop + r, kBoxLeft + 2, n); }

    struct Run {
        int cur, row, off, code;
    };
    Run run(const std::vector<std::string>& items, int count, int cur, int row, int off = 1,
            const std::string& options = "", int bars = 0, int hot = 0, const std::string& header = "",
            int buttons = 0) {
        Run r{cur, row, off, 0};
        SCROLLBOX(items, {}, header, count, options, r.cur, r.row, r.off, r.code, hot, bars, buttons);
        return r;
    }
    Run view(const std::vector<std::string>& items, int count, int cur, int row, int off = 1,
             const std::string& options = "", int bars = 0) {
        return run(items, count, cur, row, off, options + "V", bars);
    }
};

TEST_F(ScrollTest, StartPositionSettlesCurrentAndRow) {
    struct Case {
        int count, cur, row, wantCur, wantRow;
    };
    const Case cases[] = {
        {52, 50, 3, 50, 8},                      // the last page stays full: items 43-52
        {52, 0, 4, 1, 1},                        // current outside the list
        {52, 53, 4, 1, 1},    {8, 5, 2, 5, 5},   // the list fits: row and item agree
        {30, 15, 0, 15, 1},                      // a row outside the box
        {30, 15, 11, 15, 1},  {30, 3, 7, 3, 3},  // a row below the current item
        {30, 15, 4, 15, 4},                      // kept
        {30, 25, 12, 25, 10},                    // near the end with a row beyond the box: clamped into it
        {30, 25, -3, 25, 5},                     //   and one above it: the last page stays full
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);  // 10 visible rows
        Run r = view(numbered(c.count), c.count, c.cur, c.row);
        EXPECT_EQ(r.cur, c.wantCur) << c.count << "/" << c.cur << "/" << c.row;
        EXPECT_EQ(r.row, c.wantRow) << c.count << "/" << c.cur << "/" << c.row;
        // The page shows the current item on the highlight row.
        EXPECT_EQ(listText(r.row, 7), numbered(c.count)[size_t(r.cur - 1)]);
        EXPECT_EQ(cellAt(kBoxTop + r.row, kBoxLeft + 2).attr, kHigh);
    }
}

TEST_F(ScrollTest, OffsetOutsideItsRangeStartsAtOne) {
    win(14, 6);  // text room 10, longest 20: maximum offset 20 - 14 + 5 = 11
    std::vector<std::string> items{std::string(20, 'a'), "bcdefghijklmnopqrstu"};
    for (int off : {12, 0, 99}) {
        Run r = view(items, 2, 2, 2, off);
        EXPECT_EQ(r.off, 1) << off;
    }
    Run r = view(items, 2, 2, 2, 11);
    EXPECT_EQ(r.off, 11);
    EXPECT_EQ(listText(2, 10), "lmnopqrstu");
}

TEST_F(ScrollTest, KeyMovesInALongList) {
    // 30 items, 10 rows. `top` is the item on the first row afterwards.
    struct Case {
        const char* name;
        int cur, row;
        std::vector<int> keys;
        int wantCur, wantRow, top, tones;
    };
    const Case cases[] = {
        {"PgDn", 1, 1, {kPgDn}, 20, 10, 11, 0},
        {"PgDn twice", 1, 1, {kPgDn, kPgDn}, 30, 10, 21, 0},
        {"PgDn mid-page", 5, 3, {kPgDn}, 22, 10, 13, 0},
        {"PgDn at the end", 30, 10, {kPgDn}, 30, 10, 21, 1},
        {"PgUp", 20, 10, {kPgUp}, 1, 1, 1, 0},
        {"PgUp from a middle page", 25, 5, {kPgUp}, 11, 1, 11, 0},
        {"End", 1, 1, {kEnd}, 30, 10, 21, 0},
        {"Home", 30, 10, {kHome}, 1, 1, 1, 0},
        {"Down within the page", 1, 1, {kDown, kDown}, 3, 3, 1, 0},
        {"Down off the page", 10, 10, {kDown}, 11, 10, 2, 0},
        {"Up off the page", 11, 1, {kUp}, 10, 1, 10, 0},
        {"Down at the end does not wrap", 30, 10, {kDown}, 30, 10, 21, 1},
        {"Up at the start does not wrap", 1, 1, {kUp}, 1, 1, 1, 1},
        {"key without meaning", 4, 4, {kF5, '#'}, 4, 4, 1, 2},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (int k : c.keys) hb->key(k);
        hb->key(kEsc);
        Run r = run(numbered(30), 30, c.cur, c.row);
        EXPECT_EQ(r.code, 27) << c.name;
        EXPECT_EQ(r.cur, c.wantCur) << c.name;
        EXPECT_EQ(r.row, c.wantRow) << c.name;
        EXPECT_EQ(listText(1, 7), numbered(30)[size_t(c.top - 1)]) << c.name;
        EXPECT_EQ(hb->bells, c.tones) << c.name;
    }
}

TEST_F(ScrollTest, ListsThatFitWrapAround) {
    struct Case {
        int cur;
        int key;
        int wantCur;
    };
    for (const Case& c : {Case{5, kDown, 1}, Case{1, kUp, 5}}) {
        setUpAgain();
        win(30, 12);
        hb->key(c.key).key(kEsc);
        Run r = run(numbered(5), 5, c.cur, 1);
        EXPECT_EQ(r.cur, c.wantCur);
        EXPECT_EQ(r.row, c.wantCur);
        EXPECT_EQ(hb->bells, 0);
        EXPECT_EQ(cellAt(kBoxTop + c.wantCur, kBoxLeft + 2).attr, kHigh);
        EXPECT_EQ(cellAt(kBoxTop + c.cur, kBoxLeft + 2).attr, kNorm);
    }
}

TEST_F(ScrollTest, OneItemListMovesNowhere) {
    win(30, 12);
    hb->keys({kDown, kUp, kEsc});
    SCROLLSET("", "", 0, 0);
    Run r = run({"only"}, 1, 1, 1, 0, "S", 1);
    EXPECT_EQ(r.cur, 1);
    EXPECT_EQ(hb->bells, 2);
    EXPECT_EQ(cellAt(kBoxTop + 1, kBoxLeft + 1).ch, ' ');   // no single mark
    EXPECT_EQ(cellAt(kBoxTop + 1, kBoxLeft + 29).ch, 179);  // no scroll bar: the frame
}

TEST_F(ScrollTest, LookModeScrollsOneLineWithoutABar) {
    win(30, 12);
    for (int k = 0; k < 20; ++k) hb->key(kDown);
    hb->key(kDown).key(kEsc);
    Run r = run(numbered(30), 30, 1, 1, 0, "L");
    EXPECT_EQ(hb->bells, 1);  // only the Down past item 30
    EXPECT_EQ(listText(1, 7), "Item 21");
    EXPECT_EQ(listText(10, 7), "Item 30");
    EXPECT_EQ(r.cur, 30);
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(cellAt(kBoxTop + row, kBoxLeft + 2).attr, kNorm) << row;

    // And Up scrolls back one line at a time.
    setUpAgain();
    win(30, 12);
    hb->keys({kUp, kUp, kUp, kEsc});
    r = run(numbered(30), 30, 30, 10, 0, "L");
    EXPECT_EQ(listText(1, 7), "Item 18");
    EXPECT_EQ(hb->bells, 0);
}

TEST_F(ScrollTest, MultipleMarks) {
    const std::string none(5, ' ');
    struct Case {
        const char* name;
        std::string initial;
        std::vector<int> keys;
        std::string want;
        int tones;
    };
    const char M = 16;
    const Case cases[] = {
        {"plus marks and moves down", "", {'+', '+'}, std::string{M, M, ' ', ' ', ' '}, 0},
        {"Ins marks like plus", "", {kIns}, std::string{M, ' ', ' ', ' ', ' '}, 0},
        {"plus on a marked item stays marked and moves",
         std::string{M, ' ', ' ', ' ', ' '},
         {'+', '+'},
         std::string{M, M, ' ', ' ', ' '},
         0},
        {"nothing marked gives an empty string", std::string{M, ' ', ' ', ' ', ' '}, {'-'}, "", 0},
        {"minus and Del clear", std::string{M, M, M, ' ', ' '}, {kDel, '-'}, std::string{' ', ' ', M, ' ', ' '}, 0},
        {"Space marks all", std::string{M, ' ', ' ', ' ', ' '}, {' '}, std::string(5, M), 1},
        {"Space with all marked clears", std::string(5, M), {' '}, "", 1},
        {"Ctrl+P marks all", "", {16}, std::string(5, M), 1},
        {"an initial string of another length is ignored", std::string{M, M}, {}, "", 0},
        {"a mark key on the last item", "", {kEnd, '+'}, std::string{' ', ' ', ' ', ' ', M}, 1},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (int k : c.keys) hb->key(k);
        hb->key(kEsc);
        SCROLLSET("", c.initial, 0, 0);
        std::string options = "M";
        int cur = 1, row = 1, off = 1, code = 0;
        SCROLLBOX(numbered(5), {}, "", 5, options, cur, row, off, code, 0, 0, 0);
        EXPECT_EQ(options, c.want) << c.name;
        EXPECT_EQ(hb->bells, c.tones) << c.name;
        // The mark cells show the marks.
        for (int i = 1; i <= 5 && !c.want.empty(); ++i)
            EXPECT_EQ(cellAt(kBoxTop + i, kBoxLeft + 1).ch, uint8_t(c.want[size_t(i - 1)])) << c.name << " " << i;
    }
}

TEST_F(ScrollTest, NextMarkWalksTheMarkedItems) {
    const std::string marks = std::string{' ', 16, ' ', 16, 16};
    std::vector<int> seen;
    int start = 1;
    for (int p; (p = NEXTMARK(marks, start)) != 0;) seen.push_back(p);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 5}));
    int zero = 0;
    EXPECT_EQ(NEXTMARK(marks, zero), 0);
    int past = 40;
    EXPECT_EQ(NEXTMARK(marks, past), 0);
}

TEST_F(ScrollTest, SingleMarkFollowsTheHighlight) {
    win(30, 12);
    hb->keys({kDown, kDown, kEnter});
    Run r = run(numbered(5), 5, 1, 1, 0, "S");
    EXPECT_EQ(r.code, 13);
    EXPECT_EQ(cellAt(kBoxTop + 3, kBoxLeft + 1).ch, 175);
    EXPECT_EQ(cellAt(kBoxTop + 1, kBoxLeft + 1).ch, ' ');
    EXPECT_EQ(cellAt(kBoxTop + 2, kBoxLeft + 1).ch, ' ');
    EXPECT_EQ(cellAt(kBoxTop + 3, kBoxLeft + 2).attr, kNorm);  // redrawn plainly on return
}

TEST_F(ScrollTest, LetterSearch) {
    const std::vector<std::string> items{"Apple", "Banana", "Avocado", "Cherry", "apricot"};
    struct Case {
        const char* options;
        int cur;
        std::vector<int> keys;
        int wantCur, code, tones;
    };
    const Case cases[] = {
        {"", 1, {'a', kEsc}, 3, 27, 0}, {"", 1, {'a', 'a', kEsc}, 5, 27, 0},
        {"", 5, {'A', kEsc}, 1, 27, 0},                             // wraps to the start
        {"", 2, {'b', kEsc}, 2, 27, 1},                             // only itself: nothing moves
        {"", 1, {'z', kEsc}, 1, 27, 1}, {"A", 1, {'a'}, 1, 13, 0},  // option A starts at the current item and selects
        {"A", 1, {'c'}, 4, 13, 0},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (int k : c.keys) hb->key(k);
        Run r = run(items, 5, c.cur, c.cur, 0, c.options);
        EXPECT_EQ(r.cur, c.wantCur) << c.options << " " << c.cur;
        EXPECT_EQ(r.code, c.code) << c.options << " " << c.cur;
        EXPECT_EQ(hb->bells, c.tones) << c.options << " " << c.cur;
    }
}

TEST_F(ScrollTest, HotLetterItemsAndSeparators) {
    win(20, 8);  // 6 rows
    const std::vector<std::string> items{"Open", "Save", "-", "Ex@it"};
    hb->keys({kDown, kDown, kEsc});
    Run r = run(items, 4, 1, 1, 0, "", 0, 14);
    EXPECT_EQ(r.cur, 4);  // the separator is skipped
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(listText(4, 4), "Exit");
    EXPECT_EQ(cellAt(kBoxTop + 4, kBoxLeft + 3).attr, (kHigh & 0xF0) + 14);  // "x", highlighted
    EXPECT_EQ(cellAt(kBoxTop + 4, kBoxLeft + 2).attr, kHigh);
    EXPECT_EQ(cellAt(kBoxTop + 1, kBoxLeft + 2).attr, (kNorm & 0xF0) + 14);  // "O" of Open
    EXPECT_EQ(rowText(kBoxTop + 3, kBoxLeft, 20), std::string(1, char(195)) + std::string(18, char(196)) + char(180));

    // The hot letter X selects "Exit" at once with option A; Up from it skips the divider too.
    setUpAgain();
    win(20, 8);
    hb->key('x');
    r = run(items, 4, 1, 1, 0, "A", 0, 14);
    EXPECT_EQ(r.code, 13);
    EXPECT_EQ(r.cur, 4);
    setUpAgain();
    win(20, 8);
    hb->keys({kUp, kEsc});
    r = run(items, 4, 4, 4, 0, "", 0, 14);
    EXPECT_EQ(r.cur, 2);

    // A "-" in a list that does not fit is an ordinary item.
    setUpAgain();
    win(20, 5);  // 3 rows
    r = view(items, 4, 3, 3);
    EXPECT_EQ(r.cur, 3);
    EXPECT_EQ(listText(3, 1), "-");
}

// An "@" after the first character marks it too: the menu bar makes the drop-down as wide as
// the item without its "@", and the list hides the "@" as it does further on ("E@dit form"
// once stopped with error 16, its text one column too wide).
TEST_F(ToolkitTest, MenuItemWhoseFirstCharacterIsMarkedFitsAndChoosesByIt) {
    INITWIND(1, 1, 8, 0, 15);
    MAKEMENU({"File", " help", "Open", "E@dit form", "-", "Ex@it", "***", "ENDPULL"}, 1, 1, 40);
    hb->wait(1).key(kDown).wait(1).key('e');  // the File drop-down, then E
    int menu = 1, item = 0, last = 0;
    PULLMENU({}, menu, item, "", last, 23, 31, 11);
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(item, 2);  // the separator is item 4, Exit item 5
    EXPECT_EQ(last, 13);
    const WindowArea drop = windowArea(kDropDownWindow);
    EXPECT_EQ(drop.width, 4 + 9 + 2);  // "Edit form", and the shadow
    EXPECT_EQ(rowText(drop.top + 2, drop.left + 2, 9), "Edit form");
    EXPECT_EQ(cellAt(drop.top + 2, drop.left + 2).attr & 15, 31 & 15);  // "E" in the hot colour
    CLOSEMENU(1);
}

TEST_F(ScrollTest, VerticalThumb) {
    // 52 items, 10 rows: thumb row = (i - 1) * 7 / 51 + 2.
    struct Case {
        int cur, thumbRow;
    };
    for (const Case& c : {Case{1, 2}, Case{26, 5}, Case{52, 9}}) {
        setUpAgain();
        win(30, 12);
        view(numbered(52), 52, c.cur, 1, 1, "", 1);
        const int col = kBoxLeft + 29;
        EXPECT_EQ(cellAt(kBoxTop + 1, col).ch, 24);
        EXPECT_EQ(cellAt(kBoxTop + 10, col).ch, 25);
        for (int row = 2; row <= 9; ++row)
            EXPECT_EQ(cellAt(kBoxTop + row, col).ch, row == c.thumbRow ? 178 : 176) << c.cur << " " << row;
    }
    // The thumb moves with the highlight and leaves the track behind it.
    setUpAgain();
    win(30, 12);
    hb->keys({kEnd, kEsc});
    run(numbered(52), 52, 1, 1, 0, "", 1);
    EXPECT_EQ(cellAt(kBoxTop + 9, kBoxLeft + 29).ch, 178);
    EXPECT_EQ(cellAt(kBoxTop + 2, kBoxLeft + 29).ch, 176);
}

TEST_F(ScrollTest, SidewaysScrollingBarAndHeader) {
    // Box 14 wide: text room 10; items up to 30 long: maximum offset 21.
    MAKEWIND(1, "", kBoxTop - 2, kBoxLeft, 14, 8, 23, 101);
    std::vector<std::string> items{"abcdefghijklmnopqrstuvwxyz0123", "short"};
    const std::string header = "HEADER-abcdefghijklmnopqrstuvwxyz";
    hb->keys({kRight, kRight, kTab, kEsc});
    Run r = run(items, 2, 1, 1, 1, "", 1, 0, header);
    EXPECT_EQ(r.off, 17);
    EXPECT_EQ(listText(1, 10), "qrstuvwxyz");
    EXPECT_EQ(listText(2, 10), std::string(10, ' '));  // shorter than the offset
    EXPECT_EQ(rowText(kBoxTop - 1, kBoxLeft + 2, 10), header.substr(16, 10));
    const int bottom = kBoxTop + 5;  // a titled window of 8 rows: a box of 6
    EXPECT_EQ(cellAt(bottom, kBoxLeft + 1).ch, 27);
    EXPECT_EQ(cellAt(bottom, kBoxLeft + 12).ch, 26);
    // thumb column = (17 - 1) * 9 / 20 + 2 = 9
    for (int col = 2; col <= 11; ++col) EXPECT_EQ(cellAt(bottom, kBoxLeft + col).ch, col == 9 ? 178 : 176) << col;

    // Home goes back to the first column; Left at the first column sounds the tone.
    setUpAgain();
    MAKEWIND(1, "", kBoxTop - 2, kBoxLeft, 14, 8, 23, 101);
    hb->keys({kHome, pavix::kLeft, kEsc});
    r = run(items, 2, 2, 2, 10, "", 1, 0, header);
    EXPECT_EQ(r.off, 1);
    EXPECT_EQ(r.cur, 1);
    EXPECT_EQ(listText(1, 10), "abcdefghij");
    EXPECT_EQ(rowText(kBoxTop - 1, kBoxLeft + 2, 10), "HEADER-abc");
    EXPECT_EQ(hb->bells, 1);
}

TEST_F(ScrollTest, SidewaysStepsAtTheirLimits) {
    // Box 14 wide, an item 30 long: maximum offset 21. Tab and Shift+Tab step by 14.
    const std::vector<std::string> items{std::string(30, 'a'), "b"};
    struct Case {
        int off;
        int key;
        int wantOff, tones;
    };
    const Case cases[] = {
        {21, kRight, 21, 1},  {1, pavix::kLeft, 1, 1},
        {21, kTab, 21, 2},                        // a sideways step that fails and no vertical step: two tones
        {1, kShiftTab, 1, 2}, {15, kTab, 21, 0},  // kept within the maximum offset
        {5, kShiftTab, 1, 0},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(14, 6);
        hb->key(c.key).key(kEsc);
        Run r = run(items, 2, 1, 1, c.off);
        EXPECT_EQ(r.off, c.wantOff) << c.off << " " << c.key;
        EXPECT_EQ(hb->bells, c.tones) << c.off << " " << c.key;
    }
}

TEST_F(ScrollTest, CursorOnTheHighlightedRowWhenAsked) {
    struct Case {
        int code;
        int wantRow, wantCol;
    };
    for (const Case& c : {Case{-1, kBoxTop + 3, kBoxLeft + 2}, Case{0, 0, 0}}) {
        setUpAgain();
        win(30, 12);
        PUTCURS(((20 - 1) << 24) | ((30 - 1) << 16) | 0x0607);
        const int32_t before = GETCURS();
        hb->keys({kDown, kDown});
        Run r{1, 1, 1, c.code};
        try {
            SCROLLBOX(numbered(5), {}, "", 5, "", r.cur, r.row, r.off, r.code, 0, 0, 0);
            ADD_FAILURE() << "the list ended";
        } catch (const ScriptExhausted&) {
        }
        const int32_t during = GETCURS();
        const int row = ((during >> 24) & 255) + 1, col = ((during >> 16) & 255) + 1;
        if (c.code == -1) {
            EXPECT_EQ(row, c.wantRow);
            EXPECT_EQ(col, c.wantCol);
        } else {
            EXPECT_GT(row, SCRNROWS());  // hidden
        }
        // On return the cursor is where it was.
        setUpAgain();
        win(30, 12);
        PUTCURS(before);
        hb->keys({kDown, kEsc});
        r = Run{1, 1, 1, c.code};
        SCROLLBOX(numbered(5), {}, "", 5, "", r.cur, r.row, r.off, r.code, 0, 0, 0);
        EXPECT_EQ(GETCURS(), before) << c.code;
    }
}

TEST_F(ScrollTest, EchoOfTheCurrentItem) {
    struct Case {
        int col, width;
        std::string want;
    };
    const Case cases[] = {
        {5, 10, "> Item 02<"},
        {75, 10, "> Item"},  // cut at column 80
        {81, 10, ""},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(12, 6);  // the echo is at least 10 wide
        APRINT(1, std::string(80, '.'), 20, 1, 7);
        SCROLLECHO("> ", "<", 20, c.col, c.width, 112);
        hb->keys({kDown, kEsc});
        run(numbered(3), 3, 1, 1);
        std::string expect = std::string(80, '.');
        if (c.col <= 80) expect.replace(size_t(c.col - 1), c.want.size(), c.want);
        EXPECT_EQ(rowText(20), expect) << c.col;
        if (!c.want.empty()) {
            EXPECT_EQ(cellAt(20, c.col).attr, 112);
        }
    }
    // The echo holds for one call only.
    APRINT(1, std::string(80, '.'), 20, 1, 7);
    hb->key(kEsc);
    run(numbered(3), 3, 1, 1);
    EXPECT_EQ(rowText(20), std::string(80, '.'));
}

TEST_F(ScrollTest, ArgumentErrors) {
    struct Case {
        const char* name;
        int width, rows, count;
        size_t items;
        const char* exits;
        int hot;
        int buttons;
        int error;
    };
    const Case cases[] = {
        {"items array too small", 30, 12, 6, 5, "", 0, 0, 13},
        {"no items", 30, 12, 0, 5, "", 0, 0, 14},
        {"edge mode with more items than rows", 30, 12, 11, 11, "X", 0, 0, 14},
        {"box too narrow", 4, 12, 3, 3, "", 0, 0, 15},
        {"buttons in too few rows", 30, 6, 3, 3, "", 0, 1, 15},
        {"CANCEL in a narrow box", 16, 12, 3, 3, "", 0, 2, 15},
        {"hot-letter item too long", 10, 12, 3, 3, "", 14, 0, 16},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(c.width, c.rows);
        std::vector<std::string> items(c.items, "abcdefgh");
        SCROLLSET(c.exits, "", 0, 0);
        int cur = 1, row = 1, off = 1, code = 0;
        EXPECT_EQ(toolErrOf([&] { SCROLLBOX(items, {}, "", c.count, "", cur, row, off, code, c.hot, 0, c.buttons); }),
                  c.error)
            << c.name;
    }
    setUpAgain();
    int cur = 1, row = 1, off = 1, code = 0;
    EXPECT_EQ(toolErrOf([&] { SCROLLBOX(numbered(3), {}, "", 3, "", cur, row, off, code, 0, 0, 0); }), 1);
}

TEST_F(ScrollTest, ExitLetters) {
    struct Case {
        const char* exits;
        std::vector<int> keys;
        int code;
        int tones;
    };
    const Case cases[] = {
        {"", {kEnter}, 13, 0},
        {"", {kEsc}, 27, 0},
        {"", {kF1, kEsc}, 27, 1},
        {"1", {kEsc, kEnter, kF1}, 1, 2},
        {"0", {kF10}, 10, 0},
        {"T", {kShiftTab}, 14, 0},
        {"T", {kTab}, 15, 0},
        {"A", {kRight}, 15, 0},
        {"A", {pavix::kLeft}, 14, 0},
        {"ID", {kDel}, 45, 0},
        {"ID", {kIns}, 40, 0},
        {"XE", {kUp}, 16, 0},
        {"XE", {kEnd}, 35, 0},
        {"XE", {kHome}, 30, 0},
        {"XE", {kPgUp}, 11, 0},
        {"XE", {kPgDn, kPgDn}, 12, 0},
        {"XE", {kDown, kDown, kDown}, 19, 0},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (int k : c.keys) hb->key(k);
        SCROLLSET(c.exits, "", 0, 0);
        Run r{};
        try {
            r = run(numbered(3), 3, 1, 1);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "no exit: " << c.exits << " " << c.keys.front();
        }
        EXPECT_EQ(r.code, c.code) << c.exits << " " << c.keys.front();
        EXPECT_EQ(hb->bells, c.tones) << c.exits << " " << c.keys.front();
    }
}

TEST_F(ScrollTest, EdgeModeReportsMarks) {
    struct Case {
        std::string initial;
        int key;
        int code;
    };
    for (const Case& c : {Case{"", '+', 50}, Case{std::string{16, ' ', ' '}, '-', 55}}) {
        setUpAgain();
        win(30, 12);
        hb->key(c.key);
        SCROLLSET("XE", c.initial, 0, 0);
        std::string options = "M";
        int cur = 1, row = 1, off = 1, code = 0;
        SCROLLBOX(numbered(3), {}, "", 3, options, cur, row, off, code, 0, 0, 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(cur, 1);
    }
}

TEST_F(ScrollTest, HelpTextsFollowTheCurrentItem) {
    INFOSET(25, 1, 80, 112);
    win(30, 12);
    hb->keys({kDown, kDown, kEsc});
    int cur = 1, row = 1, off = 1, code = 0;
    std::string options;
    SCROLLBOX(numbered(3), {"first", "second"}, "", 3, options, cur, row, off, code, 0, 0, 0);
    EXPECT_EQ(rowText(25), std::string(80, ' '));  // item 3 has no help text
    setUpAgain();
    INFOSET(25, 1, 80, 112);
    win(30, 12);
    hb->keys({kDown, kEsc});
    cur = row = 1;
    SCROLLBOX(numbered(3), {"first", "second"}, "", 3, options, cur, row, off, code, 0, 0, 0);
    EXPECT_EQ(rowText(25, 1, 6), "second");
}

TEST_F(ScrollTest, ColoursFromTheWindowAttribute) {
    ListColors k = LISTCOLORS(0x9F, 14, 4);  // blink bit and bright foreground drop out
    EXPECT_EQ(k.normal, 0x17);
    EXPECT_EQ(k.highlight, 0x71);
    EXPECT_EQ(k.normalHot, 0x1E);
    EXPECT_EQ(k.highlightHot, 0x7E);
    EXPECT_EQ(k.markNormal, 0x14);
    EXPECT_EQ(k.markHighlight, 0x74);
    SETBLINK(1);
    k = LISTCOLORS(0x9F, 14);
    EXPECT_EQ(k.normal, 0x9F);
    EXPECT_EQ(k.highlight, 0xF9);
    SETBLINK(0);
    INITWIND(1, 1, 8, 1, 15);  // monochrome: hot letters in the other colour
    k = LISTCOLORS(0x70, 14);
    EXPECT_EQ(k.normalHot, 0x07);
    EXPECT_EQ(k.highlightHot, 0x70);
}

TEST_F(ScrollTest, DisplayOnlyDrawsAndReturns) {
    win(30, 12);
    SCROLLECHO("", "", 20, 1, 20, 7);
    APRINT(1, std::string(80, '.'), 20, 1, 7);
    Run r = view(numbered(5), 5, 2, 2);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(cellAt(kBoxTop + 2, kBoxLeft + 2).attr, kHigh);
    EXPECT_EQ(rowText(20), std::string(80, '.'));  // no echo
    // The keep flag leaves the page as it is.
    APRINT(1, std::string(10, 'z'), kBoxTop + 1, kBoxLeft + 2, 7);
    SCROLLSET("", "", 0, 1);
    view(numbered(5), 5, 2, 2);
    EXPECT_EQ(listText(1, 10), std::string(10, 'z'));
}

// --- mouse ---------------------------------------------------------------------------

TEST_F(ScrollTest, HighlightFollowsThePointer) {
    // List rows 1-10 at screen rows kBoxTop+1..; text from column kBoxLeft+2.
    const int col = kBoxLeft + 6;
    struct Case {
        const char* name;
        const char* exits;
        int cur;
        std::vector<int> rows;
        bool release;
        int wantCur, code;
    };
    const Case cases[] = {
        {"drag through the rows", "", 1, {3, 6}, true, 6, 27},
        {"a click chooses with M", "ME", 1, {4}, true, 4, 13},
        {"below the last item nothing", "ME", 2, {9}, true, 2, 27},
        {"up to the first row only", "", 8, {1}, true, 1, 27},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        hb->press(kBoxTop + c.rows.front(), col);
        for (size_t k = 1; k < c.rows.size(); ++k) hb->wait(1).move(kBoxTop + c.rows[k], col);
        hb->wait(1).release(kBoxTop + c.rows.back(), col).key(kEsc);
        SCROLLSET(c.exits, "", 0, 0);
        Run r{};
        try {
            r = run(numbered(8), 8, c.cur, c.cur);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "no exit: " << c.name;
        }
        EXPECT_EQ(r.cur, c.wantCur) << c.name;
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(hb->bells, 0) << c.name;
    }
}

TEST_F(ScrollTest, MouseMovesNeverWrap) {
    win(30, 12);
    // The top edge above item 1 and the bottom edge below item 5 of a list that fits.
    hb->press(kBoxTop, kBoxLeft + 6).wait(2).release(kBoxTop, kBoxLeft + 6).key(kEsc);
    Run r = run(numbered(5), 5, 1, 1);
    EXPECT_EQ(r.cur, 1);
    EXPECT_EQ(hb->bells, 0);
    setUpAgain();
    win(30, 12);
    hb->press(kBoxTop + 11, kBoxLeft + 6).wait(2).release(kBoxTop + 11, kBoxLeft + 6).key(kEsc);
    r = run(numbered(5), 5, 5, 5);
    EXPECT_EQ(r.cur, 5);
    EXPECT_EQ(hb->bells, 0);
}

TEST_F(ScrollTest, HoldingOnAnEdgeRepeatsEveryTick) {
    win(30, 12);
    const int bottom = kBoxTop + 11;
    hb->press(bottom, kBoxLeft + 6).wait(6).release(bottom, kBoxLeft + 6).key(kEsc);
    Run r = run(numbered(30), 30, 1, 1);
    // One Down at the press and one per tick after it.
    EXPECT_GE(r.cur, 6);
    EXPECT_LE(r.cur, 8);
    EXPECT_EQ(listText(r.row, 7), numbered(30)[size_t(r.cur - 1)]);
}

TEST_F(ScrollTest, HoldingOnTheTrackPagesUntilTheThumbReachesThePointer) {
    // 52 items, 10 rows: the thumb is on row 9 at item 52. Track row 4 is above it.
    const int bar = kBoxLeft + 29;
    struct Case {
        int hold;
        int wantCur;
    };
    // Pages every 3 ticks: 52 -> 33 -> 23 -> 13 (thumb row 3 would pass row 4 next: 3)...
    for (const Case& c : {Case{4, 23}, Case{40, 23}}) {
        setUpAgain();
        win(30, 12);
        hb->press(kBoxTop + 5, bar).wait(c.hold).release(kBoxTop + 5, bar).key(kEsc);
        Run r = run(numbered(52), 52, 52, 10, 1, "", 1);
        EXPECT_EQ(r.cur, c.wantCur) << c.hold;
        EXPECT_EQ(hb->bells, 0);
    }
    // Holding on row 4 pages once more (thumb row 4), never to the thumb row 3.
    setUpAgain();
    win(30, 12);
    hb->press(kBoxTop + 3, bar).wait(40).release(kBoxTop + 3, bar).key(kEsc);
    Run r = run(numbered(52), 52, 52, 10, 1, "", 1);
    EXPECT_EQ(r.cur, 13);
    EXPECT_EQ(cellAt(kBoxTop + 3, bar).ch, 178);
}

TEST_F(ScrollTest, DraggingTheThumb) {
    const int bar = kBoxLeft + 29;
    win(30, 12);
    // Item 26: thumb on row 5. Drag it to row 8: PgDn to item 45 puts the thumb on row 8.
    hb->press(kBoxTop + 5, bar).wait(1).move(kBoxTop + 8, bar).wait(20).release(kBoxTop + 8, bar).key(kEsc);
    Run r = run(numbered(52), 52, 26, 1, 1, "M", 1);
    EXPECT_EQ(r.cur, 45);
    EXPECT_EQ(r.code, 27);  // a release after a press on the bar chooses nothing
    EXPECT_EQ(cellAt(kBoxTop + 8, bar).ch, 178);
    EXPECT_EQ(cellAt(kBoxTop + 5, bar).ch, 176);
    // Arrows of the bar move by one item.
    setUpAgain();
    win(30, 12);
    click(kBoxTop + 10, bar).wait(1);
    click(kBoxTop + 10, bar).wait(1);
    click(kBoxTop + 1, bar).key(kEsc);
    r = run(numbered(52), 52, 26, 1, 1, "", 1);
    EXPECT_EQ(r.cur, 27);
    // A press that began in the list and is dragged onto the bar does not page.
    setUpAgain();
    win(30, 12);
    hb->press(kBoxTop + 3, kBoxLeft + 6).wait(1).move(kBoxTop + 9, bar).wait(8).release(kBoxTop + 9, bar).key(kEsc);
    r = run(numbered(52), 52, 1, 1, 1, "", 1);
    EXPECT_EQ(r.cur, 3);
}

TEST_F(ScrollTest, HorizontalBarScrollsSideways) {
    win(20, 6);  // text room 16; items 60 long: maximum offset 45
    std::vector<std::string> items{std::string(60, 'a'), std::string(60, 'b')};
    const int bottom = kBoxTop + 5;
    struct Case {
        int col;
        int hold;
        int wantOff;
    };
    const Case cases[] = {
        {18, 0, 2},    // the right arrow
        {17, 0, 15},   // next to it: always a step of 14
        {10, 0, 15},   // right of the thumb
        {1, 0, 1},     // the left arrow at the first column
        {12, 20, 29},  // held right of the thumb: steps until the thumb would pass the pointer
        {10, 20, 15},  //   (thumb column 6 at offset 15, 11 at offset 29)
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(20, 6);
        if (c.hold == 0) click(bottom, kBoxLeft + c.col);
        else hb->press(bottom, kBoxLeft + c.col).wait(c.hold).release(bottom, kBoxLeft + c.col);
        hb->key(kEsc);
        Run r = run(items, 2, 1, 1, 1, "", 1);
        EXPECT_EQ(r.off, c.wantOff) << c.col;
        EXPECT_EQ(hb->bells, 0) << c.col;
    }
}

TEST_F(ScrollTest, DoubleClick) {
    const int col = kBoxLeft + 6;
    struct Step {
        int row;
        int waitBefore;
    };
    struct Case {
        const char* name;
        std::vector<Step> clicks;
        int code;
    };
    const Case cases[] = {
        {"two clicks on one item", {{3, 0}, {3, 4}}, 13},
        {"too slow", {{3, 0}, {3, 12}}, 27},
        {"on two items", {{3, 0}, {4, 2}}, 27},
        {"an empty row forgets the first click", {{3, 0}, {9, 2}, {3, 2}}, 27},
        {"slow, then quick", {{3, 0}, {3, 12}, {3, 2}}, 13},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (const Step& s : c.clicks) {
            hb->wait(s.waitBefore);
            click(kBoxTop + s.row, col);
        }
        hb->key(kEsc);
        SCROLLSET("MCE", "", 0, 0);
        Run r = run(numbered(5), 5, 1, 1);
        EXPECT_EQ(r.code, c.code) << c.name;
    }
}

TEST_F(ScrollTest, PressOutsideWithExitLetterO) {
    win(30, 12);
    click(20, 60).key(kEsc);
    SCROLLSET("OE", "", 0, 0);
    EXPECT_EQ(run(numbered(5), 5, 1, 1).code, 200);
    setUpAgain();
    win(30, 12);
    click(20, 60).key(kEsc);
    EXPECT_EQ(run(numbered(5), 5, 1, 1).code, 27);
}

// --- menu mode -----------------------------------------------------------------------

class MenuModeTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        Toolkit& t = toolkit();
        t.menuRow = 1;
        t.menuCol = 3;
        t.menuWidth = 76;
        ListMenuBar& mb = listMenuBar();
        mb.titleCol = {4, 13};
        mb.titleLen = {7, 14};
        mb.openMenu = 1;
        mb.itemColors = std::string{0, 24, 0};
        t.callerContext = 2;
        MAKEWIND(23, "", 2, 3, 20, 5, kNorm, 1);
    }
    void TearDown() override { toolkit().callerContext = 0; }
    Run runMenu(int cur = 1) {
        SCROLLSET("MREAO", "", 0, 0);
        return run({"Open", "Save", "Exit"}, 3, cur, cur, 1, "A", 0, 15);
    }
};

TEST_F(MenuModeTest, MouseEndings) {
    struct Case {
        const char* name;
        int mouseOption;
        int row, col;
        int code, open, cur, tones;
    };
    const Case cases[] = {
        {"release outside", 0, 20, 60, 27, 1, 3, 0},
        {"fresh press outside with the mouse option", 1, 20, 60, 300, 1, 3, 0},
        {"press on another title", 0, 1, 14, 200, 2, 3, 0},
        {"release on an item", 0, 5, 8, 13, 1, 3, 0},
        {"release on a disabled item", 0, 4, 8, 27, 1, 2, 1},  // then Esc
        {"release on its own title goes to the first item", 0, 1, 5, 27, 1, 1, 0},
    };
    for (const Case& c : cases) {
        setUpAgain();
        listMenuBar().mouseOption = c.mouseOption;
        click(c.row, c.col).key(kEsc);
        Run r = runMenu(3);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(listMenuBar().openMenu, c.open) << c.name;
        EXPECT_EQ(r.cur, c.cur) << c.name;
        EXPECT_EQ(hb->bells, c.tones) << c.name;
    }
}

TEST_F(MenuModeTest, DisabledItemsAreNotChosenByKeys) {
    hb->keys({'s', kDown, kEnter, kEsc});
    Run r = runMenu();
    EXPECT_EQ(r.code, 27);
    EXPECT_EQ(r.cur, 2);
    EXPECT_EQ(hb->bells, 2);              // the hot letter and Enter on the disabled item
    EXPECT_EQ(cellAt(4, 6).attr, kHigh);  // highlighted: text in R
    EXPECT_EQ(cellAt(4, 5).attr, kHigh);  // and its hot letter too
}

TEST_F(MenuModeTest, PointerLeavingTheDropDownRemovesTheHighlight) {
    hb->press(4, 8).wait(1).move(20, 60);
    try {
        runMenu();
        ADD_FAILURE() << "the list ended";
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(cellAt(4, 6).attr, 24);  // the disabled item, plain again
    EXPECT_EQ(cellAt(3, 6).attr, kNorm);
}

// --- OK / CANCEL buttons -------------------------------------------------------------

// Window 30 x 12 at (kBoxTop, kBoxLeft): the list box is 24 x 8 at (kBoxTop+1, kBoxLeft+3);
// the buttons "< OK >" and "< CANCEL >" sit on row kBoxTop+10 from columns kBoxLeft+5 and
// kBoxLeft+15.
class ButtonsTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        INPTINIT(1, 1, 1, 1, 1);
    }
    Run runButtons(int buttons, const std::string& exits = "") {
        SCROLLSET(exits, "", 0, 0);
        return run(numbered(20), 20, 1, 1, 1, "", 1, 0, "", buttons);
    }
    static constexpr int kRow = kBoxTop + 10, kOk = kBoxLeft + 7, kCancel = kBoxLeft + 18;
};

TEST_F(ButtonsTest, TheListBoxInsideTheWindow) {
    win(30, 12);
    hb->keys({kDown, kEnter});
    Run r = runButtons(2);
    EXPECT_EQ(r.code, 13);
    EXPECT_EQ(r.cur, 2);
    EXPECT_EQ(rowText(kBoxTop + 1, kBoxLeft + 3, 24), char(218) + std::string(22, char(223)) + char(191));
    EXPECT_EQ(rowText(kBoxTop + 3, kBoxLeft + 5, 7), "Item 02");
    EXPECT_EQ(rowText(kRow, kBoxLeft + 5, 20), "< OK >    < CANCEL >");
    EXPECT_EQ(toolkit().top, kBoxTop);  // the window's geometry is back
    EXPECT_EQ(toolkit().width, 30);
}

TEST_F(ButtonsTest, ViewerWithHeaderAndOneButton) {
    // A titled window (frame row 3, title row 4, line row 5): the list box starts on row 6,
    // so the header sits two rows above it, from list box column 2.
    MAKEWIND(1, "", 3, kBoxLeft, 30, 14, kNorm, 101);
    std::vector<std::string> lines;
    for (int i = 1; i <= 15; ++i) lines.push_back("Line " + std::to_string(i) + std::string(40, '.'));
    const std::string header = "HEADER:0123456789abcdefghijklmnopqrstuvwxyz";
    for (int k : {kRight, kRight, kEnd, kTab, kEnter}) hb->wait(1).key(k);
    SCROLLSET("E", "", 0, 0);
    Run r = run(lines, 15, 1, 1, 1, "L", 1, 0, header, 1);
    EXPECT_EQ(r.code, 13);  // OK
    EXPECT_EQ(r.off, 3);
    EXPECT_EQ(r.cur, 15);
    const int boxLeft = kBoxLeft + 3;
    EXPECT_EQ(rowText(4, boxLeft + 2, 20), header.substr(2, 20));
    EXPECT_EQ(rowText(12, boxLeft + 2, 7), "ne 15..");  // the last row of the box
    EXPECT_EQ(cellAt(13, boxLeft + 1).ch, 27);          // the bar on the box's bottom edge
    EXPECT_EQ(cellAt(13, boxLeft + 22).ch, 26);
    EXPECT_EQ(cellAt(12, boxLeft + 2).attr, kNorm);  // look mode: no bar
    EXPECT_EQ(hb->bells, 0);
}

TEST_F(ButtonsTest, FocusMovesToTheButtonsAndBack) {
    struct Case {
        const char* name;
        int buttons;
        std::vector<int> keys;
        int code;
    };
    const Case cases[] = {
        {"Tab and Enter on OK", 2, {kTab, kEnter}, 13},
        {"Tab to CANCEL", 2, {kTab, kTab, kEnter}, 27},
        {"Esc on the buttons", 2, {kTab, kEsc}, 27},
        {"Tab past the last button comes back", 2, {kTab, kTab, kTab, kDown, kEnter}, 13},
        {"OK alone", 1, {kTab, kEnter}, 13},
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        for (int k : c.keys) hb->wait(1).key(k);
        Run r{};
        try {
            r = runButtons(c.buttons);
        } catch (const ScriptExhausted&) {
            ADD_FAILURE() << "no exit: " << c.name;
        }
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    // While the buttons have the focus the list's top edge is a plain line.
    setUpAgain();
    win(30, 12);
    hb->key(kTab);
    try {
        runButtons(2);
        ADD_FAILURE() << "the list ended";
    } catch (const ScriptExhausted&) {
    }
    EXPECT_EQ(rowText(kBoxTop + 1, kBoxLeft + 4, 22), std::string(22, char(196)));
}

TEST_F(ButtonsTest, PressOnAButton) {
    struct Case {
        const char* name;
        int row, col;
        int code;
    };
    const Case cases[] = {
        {"OK", kRow, kOk, 13},
        {"CANCEL", kRow, kCancel, 27},
        {"elsewhere outside", 20, 60, 27},  // stays on the list; then Esc
    };
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        click(c.row, c.col).key(kEsc);
        Run r = runButtons(2);
        EXPECT_EQ(r.code, c.code) << c.name;
    }
    // A click whose release arrives together with its press (a quick tap) chooses too.
    for (const Case& c : cases) {
        setUpAgain();
        win(30, 12);
        hb->wait(1).click(c.row, c.col).wait(1).key(kEsc);
        Run r = runButtons(2);
        EXPECT_EQ(r.code, c.code) << "quick " << c.name;
    }
}

}  // namespace
}  // namespace pavix
