// The cell screen, APRINT, the cursor value, blink selection and the tick clock.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>

namespace pavix {
namespace {

class Screen : public ::testing::Test {
protected:
    void SetUp() override { hb = &useHeadless(); }
    HeadlessBackend* hb = nullptr;
};

TEST_F(Screen, AprintRowCounts) {
    struct Case {
        int numRows;
        int rowsWritten;
    };
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{3, 3}}) {
        useHeadless();
        APRINT(c.numRows, "abc", 5, 10, 23);
        for (int r = 5; r <= 8; ++r) {
            bool written = r < 5 + c.rowsWritten;
            EXPECT_EQ(rowText(r, 10, 3), written ? "abc" : "   ") << c.numRows << " row " << r;
            EXPECT_EQ(cellAt(r, 10).attr, written ? 23 : 7);
        }
    }
}

TEST_F(Screen, AprintRunsPastColumn80IntoTheNextRow) {
    APRINT(1, "0123456789", 3, 75, 15);
    EXPECT_EQ(rowText(3, 75, 6), "012345");
    EXPECT_EQ(rowText(4, 1, 4), "6789");
    EXPECT_EQ(rowText(4, 5, 1), " ");
}

TEST_F(Screen, HotOffsetColoursOneCellOnceThenClears) {
    display().hotOffset = 2;
    display().hotAttr = 116;
    APRINT(1, " File ", 1, 3, 112);
    EXPECT_EQ(cellAt(1, 3).attr, 112);
    EXPECT_EQ(cellAt(1, 4).attr, 116);  // the F
    EXPECT_EQ(cellAt(1, 5).attr, 112);
    EXPECT_EQ(display().hotOffset, 0);
    APRINT(1, " File ", 1, 3, 112);
    EXPECT_EQ(cellAt(1, 4).attr, 112);

    // An even offset 2(k-1) selects cell k.
    display().hotOffset = 6;
    APRINT(1, "abcdef", 2, 1, 7);
    EXPECT_EQ(cellAt(2, 4).attr, 116);

    // An empty text writes nothing but still clears the offset.
    display().hotOffset = 2;
    APRINT(1, "", 1, 3, 7);
    EXPECT_EQ(display().hotOffset, 0);
    EXPECT_EQ(rowText(1, 3, 6), " File ");
}

TEST_F(Screen, CursorValueRoundTripsAfterCursoff) {
    setCursorPos(12, 40);
    setCursorShape(1, 7);
    int32_t v = GETCURS();
    EXPECT_EQ(v & 0xFFFF, 0x0107);
    EXPECT_EQ((v >> 16) & 0xFFFF, (11 << 8) | 39);
    CURSOFF();
    setCursorShape(6, 7);
    EXPECT_EQ(screenImage().cursorRow, 51);
    PUTCURS(v);
    EXPECT_EQ(screenImage().cursorRow, 12);
    EXPECT_EQ(screenImage().cursorCol, 40);
    EXPECT_EQ(screenImage().cursorStart, 1);
    EXPECT_EQ(screenImage().cursorEnd, 7);
}

TEST_F(Screen, SetblinkOnlyAfterDetectionAndOnlyForZeroOrOne) {
    EXPECT_EQ(SCRNROWS(), 25);
    EXPECT_EQ(SETBLINK(1), 0);  // adapter not detected yet
    EXPECT_EQ(VIDEOTYPE(), 4);
    EXPECT_EQ(SETBLINK(1), 1);
    EXPECT_EQ(SETBLINK(7), 1);
    EXPECT_EQ(SETBLINK(0), 0);
    SETBLINK(1);
    presentScreen();
    EXPECT_TRUE(hb->shown.brightBackground);
}

TEST_F(Screen, TickCounterAndSleepingTickWait) {
    int32_t t0 = TICKCOUNT();
    waitTicks(18);
    int32_t t1 = TICKCOUNT();
    EXPECT_GE(t1 - t0, 18);
    EXPECT_LE(t1 - t0, 19);
    EXPECT_GT(calibrateTicks(), 1);
}

TEST_F(Screen, WarntoneFollowsTheSoundSetting) {
    for (int setting : {0, 1, 2, 3}) {
        display().soundSetting = setting;
        int before = hb->bells;
        WARNTONE();
        EXPECT_EQ(hb->bells - before, (setting == 1 || setting == 2) ? 1 : 0) << setting;
    }
}

TEST_F(Screen, APasteRingsOnce) {
    display().soundSetting = 1;
    // Every refused key of one paste: one tone, however slowly they are handled; the next
    // paste may ring again.
    hb->wait(3).paste("abcde").wait(3).paste("fg");
    int before = hb->bells;
    for (int got = 0; got < 7;) {
        if (GETKEY() == 0) continue;
        ++got;
        waitTicks(3);
        WARNTONE();
        if (got == 5) {
            EXPECT_EQ(hb->bells - before, 1);
        }
    }
    EXPECT_EQ(hb->bells - before, 2);
}

TEST_F(Screen, ACharacterWithoutACodePageFormIsRefusedWithTheToneOncePerPaste) {
    display().soundSetting = 1;
    // Typed: the tone each time, and no key arrives.
    hb->unholdable().wait(3).unholdable().wait(3).key('x');
    int before = hb->bells;
    int key = 0;
    while ((key = GETKEY()) == 0) {
    }
    EXPECT_EQ(key, 'x');
    EXPECT_EQ(hb->bells - before, 2);
    // Pasted: one tone for the paste, also when one of its keys is refused as well.
    hb->paste("ab").wait(3).unholdable(true).wait(3).unholdable(true).wait(3).paste("c");
    before = hb->bells;
    for (int got = 0; got < 3;) {
        if ((key = GETKEY()) == 0) continue;
        ++got;
        if (key == 'a') WARNTONE();
        waitTicks(3);
    }
    EXPECT_EQ(hb->bells - before, 1);
    // Without sound, silence.
    display().soundSetting = 0;
    hb->unholdable().wait(3).key('y');
    before = hb->bells;
    while (GETKEY() == 0) {
    }
    EXPECT_EQ(hb->bells, before);
}

// The headless backend's type() takes UTF-8, as a terminal sends it: each character arrives as
// its code page 437 key; one without a code page 437 form, or bytes that are not UTF-8, are
// refused with the tone as the terminal refuses them.
TEST_F(Screen, TypedTextIsUtf8AndArrivesAsCodePageKeys) {
    display().soundSetting = 1;
    hb->type("M\xC3\xBCller \xE2\x82\xAC\xFF\xE2\x94\x80\t");  // Müller, €, a stray byte, ─, Tab
    const int before = hb->bells;
    std::vector<int> keys;
    while (!hb->scriptDone() || keyWaiting())
        if (const int k = GETKEY()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{'M', 0x81, 'l', 'l', 'e', 'r', ' ', 0xC4, kTab}));
    EXPECT_EQ(hb->bells - before, 2);
}

TEST_F(Screen, OutputIsHandedOverOnlyWhenWaiting) {
    presentScreen();
    int before = hb->presents;
    for (int i = 0; i < 50; ++i) APRINT(1, "x", 1, i + 1, 7);
    EXPECT_EQ(hb->presents, before);
    hb->key('a');
    EXPECT_EQ(GETKEY(), 'a');  // a waiting key needs no present
    // Nothing waits: after a few empty polls the screen is shown and the program sleeps.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GETKEY(), 0);
    EXPECT_EQ(hb->presents, before + 1);
    EXPECT_EQ(hb->shown.cells[0].ch, 'x');
}

// Each present tells the backend which rows were written since the one before: a terminal
// compares only those with what it shows.
TEST_F(Screen, APresentNamesTheRowsWrittenSinceTheLastOne) {
    auto bits = [](std::initializer_list<int> rows) {
        uint64_t b = 0;
        for (int r : rows) b |= uint64_t{1} << (r - 1);
        return b;
    };
    const Cell two[2] = {{'a', 7}, {'b', 7}};
    const uint8_t chars[3] = {'x', 'y', 'z'};
    struct Case {
        const char* what;
        std::function<void()> write;
        uint64_t rows;
    } cases[] = {
        {"nothing written", [] {}, 0},
        {"APRINT on row 3", [] { APRINT(1, "abc", 3, 10, 7); }, bits({3})},
        {"cells across the end of row 1", [&] { writeCells(79, two, 2); }, bits({1, 2})},
        {"colours on rows 7 and 9", [] { writeAttrs(6 * 80, 1, 30), writeAttrs(8 * 80 + 5, 3, 30); }, bits({7, 9})},
        {"characters backwards from row 5 into row 4", [&] { writeChars(4 * 80, chars, 3, true); }, bits({4, 5})},
        {"cells past the screen", [&] { writeCells(25 * 80, two, 2); }, 0},
        {"the last row", [] { APRINT(1, "z", 25, 80, 7); }, bits({25})},
    };
    for (const Case& c : cases) {
        presentScreen();
        c.write();
        presentScreen();
        EXPECT_EQ(hb->shown.changedRows, c.rows) << c.what;
    }
}

}  // namespace
}  // namespace pavix
