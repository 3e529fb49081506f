// The window manager, toolkit initialisation, the error box and the window list.
#include <pavix/toolkit/internal/tallow_state.h>
#include "fixture.h"

namespace pavix {
namespace {

// Builds a string with one byte for each character code, so the line characters above 127 can be
// compared byte for byte with the text read back from the screen. For example, box({218, 196}) is
// the two bytes 0xDA 0xC4.
std::string box(std::initializer_list<int> chars) {
    std::string s;
    for (int c : chars) s.push_back(static_cast<char>(c));
    return s;
}

// A row or column of 100 asks for centring. With 25 rows and 80 columns, a 40 by 10 window starts
// at row (25 - 10) / 2 + 1 = 8 and column (80 - 40) / 2 + 1 = 21. The window record holds the
// outer area: a shadow adds two columns and one row, and moves the corner when it falls to the
// left or above.
TEST_F(ToolkitTest, PlacementAndCentring) {
    struct Case {
        int tr, lc, wide, rows, border;
        int top, left, width, height;
    };
    const Case cases[] = {
        {100, 100, 40, 10, 11, 8, 21, 42, 11},  // centred, shadow lower right
        {100, 100, 40, 10, 1, 8, 21, 40, 10},
        {100, 100, 79, 24, 0, 1, 1, 79, 24},  // too tall and too wide to centre: row 1, column 1
        {100, 100, 80, 23, 2, 2, 1, 80, 23},  // rows = 25 - 2 still centres
        {5, 10, 20, 6, 21, 5, 8, 22, 7},      // shadow lower left: outer shifted 2 left
        {5, 10, 20, 6, 31, 4, 8, 22, 7},      // upper left: 1 up, 2 left
        {5, 10, 20, 6, 41, 4, 10, 22, 7},     // upper right: 1 up
    };
    for (const Case& c : cases) {
        // Each case needs a fresh toolkit, because making window 1 again while it is still made is
        // error 8.
        SetUp();
        MAKEWIND(1, "", c.tr, c.lc, c.wide, c.rows, 23, c.border);
        const WindowRecord& r = toolkit().windows[1];
        EXPECT_EQ(r.top, c.top) << c.border << " " << c.wide;
        EXPECT_EQ(r.left, c.left) << c.border << " " << c.wide;
        EXPECT_EQ(r.width, c.width) << c.border << " " << c.wide;
        EXPECT_EQ(r.rows, c.height) << c.border << " " << c.wide;
        EXPECT_EQ(toolkit().active, 1);
    }
}

// The last digit of the border picks the line: 0 blanks, 1 single, 2 double. A window without a
// frame line still clears its whole area, its edge cells included.
TEST_F(ToolkitTest, FramesByLineKind) {
    struct Case {
        int border;
        std::string top, middle, bottom;
    };
    const Case cases[] = {
        {0, "    ", "    ", "    "},
        {1, box({218, 196, 196, 191}), box({179, 32, 32, 179}), box({192, 196, 196, 217})},
        {2, box({201, 205, 205, 187}), box({186, 32, 32, 186}), box({200, 205, 205, 188})},
    };
    for (const Case& c : cases) {
        SetUp();
        // Fills the 25 rows with x, so that cells the window covers can be told from cells it
        // leaves alone.
        APRINT(25, std::string(80, 'x'), 1, 1, 7);
        MAKEWIND(3, "", 2, 3, 4, 3, 30, c.border);
        EXPECT_EQ(rowText(2, 3, 4), c.top);
        EXPECT_EQ(rowText(3, 3, 4), c.middle);
        EXPECT_EQ(rowText(4, 3, 4), c.bottom);
        EXPECT_EQ(cellAt(3, 4).attr, 30);
        // The window covers rows 2 to 4, so row 5 must still show the background.
        EXPECT_EQ(rowText(5, 3, 4), "xxxx");
    }
}

TEST_F(ToolkitTest, ShadowCellsKeepCharactersAndTakeTheShadowAttribute) {
    // Frame rows 10..14, columns 20..29.
    struct Case {
        // The tens digit of the border: 1 lower right, 2 lower left, 3 upper left, 4 upper right.
        int kind;
        std::vector<std::pair<int, int>> shaded, plain;
    };
    // The shadow is the frame moved by one row and two columns. For kind 1 the right strip is
    // columns 30 and 31 from row 11, and the bottom strip is row 15 from column 22; hence (10, 30)
    // and (15, 21) keep the background.
    const Case cases[] = {
        {1, {{11, 30}, {14, 31}, {15, 22}, {15, 31}}, {{10, 30}, {15, 21}, {15, 20}}},
        {2, {{11, 18}, {14, 19}, {15, 18}, {15, 27}}, {{10, 18}, {15, 28}}},
        {3, {{9, 18}, {9, 27}, {10, 18}, {13, 19}}, {{9, 28}, {14, 18}}},
        {4, {{9, 22}, {9, 31}, {10, 30}, {13, 31}}, {{9, 21}, {14, 30}}},
    };
    for (const Case& c : cases) {
        SetUp();
        APRINT(25, std::string(80, '\xB2'), 1, 1, 15);
        MAKEWIND(1, "", 10, 20, 10, 5, 23, c.kind * 10 + 1);
        for (auto [r, col] : c.shaded) {
            EXPECT_EQ(cellAt(r, col).attr, 8) << c.kind << " " << r << "," << col;
            EXPECT_EQ(cellAt(r, col).ch, 0xB2) << c.kind << " " << r << "," << col;
        }
        for (auto [r, col] : c.plain) EXPECT_EQ(cellAt(r, col).attr, 15) << c.kind << " " << r << "," << col;
        // The removal must also bring back the cells under the shadow, so the saved background has
        // to cover the outer area and not just the frame.
        REMOVEWIND(1, 1);
        for (auto [r, col] : c.shaded) EXPECT_EQ(cellAt(r, col).attr, 15);
    }
}

// A border number is read as three digits: title line (0 or 1), shadow (0 to 4) and line kind (0
// to 2), which gives 2 * 5 * 3 = 30 valid numbers.
TEST_F(ToolkitTest, ExactlyThirtyValidKinds) {
    int valid = 0;
    for (int b = -5; b <= 200; ++b) {
        bool ok = validBorder(b);
        valid += ok;
        int h = b / 100, s = (b % 100) / 10, l = b % 10;
        // The test b >= 0 is needed because C++ division truncates towards zero: -5 gives h = 0, s
        // = 0 and l = -5, which would pass the three upper limits.
        EXPECT_EQ(ok, b >= 0 && h <= 1 && s <= 4 && l <= 2) << b;
    }
    EXPECT_EQ(valid, 30);
    for (int bad : {4, 13, 43, 99, 143, -1})
        EXPECT_EQ(toolErrOf([&] {
                      SetUp();
                      MAKEWIND(1, "", 1, 1, 10, 10, 7, bad);
                  }),
                  5)
            << bad;
    // A titled frame spends four rows on its top line, title, divider and bottom line, so five
    // rows leave one for text. The second window starts at row 2 because its shadow takes the row
    // above. The refused call must leave slot 1 free, or the next one would be error 8.
    EXPECT_EQ(toolErrOf([] { MAKEWIND(1, "", 1, 1, 10, 4, 7, 142); }), 5);
    EXPECT_EQ(toolErrOf([] { MAKEWIND(1, "", 2, 1, 10, 5, 7, 142); }), 0);
}

TEST_F(ToolkitTest, TitlesAndDividers) {
    MAKEWIND(1, "@Hello", 1, 1, 20, 5, 23, 1);
    // A title that begins with @ goes into the top frame line. Of the 18 cells between the
    // corners, 13 are left over: 6 go before the title and the odd one after it.
    EXPECT_EQ(rowText(1, 1, 20), box({218}) + std::string(6, '\xC4') + "Hello" + std::string(7, '\xC4') + box({191}));
    SetUp();
    MAKEWIND(1, "Title", 1, 1, 20, 6, 23, 101);
    EXPECT_EQ(rowText(2, 2, 5), "Title");  // title line: relative row -1
    EXPECT_EQ(rowText(3, 1, 3), box({195, 196, 196}));
    EXPECT_EQ(rowText(3, 18, 3), box({196, 196, 180}));
    // The title and its divider move the origin down by two rows, from 1 to 3, and take two from
    // the six rows. Relative row 1 is therefore screen row 4.
    EXPECT_EQ(toolkit().top, 3);
    EXPECT_EQ(toolkit().rows, 4);
    WPRINT("abc", 1, 1);
    EXPECT_EQ(rowText(4, 2, 3), "abc");
    WCLEAR();  // clears below the divider only
    EXPECT_EQ(rowText(4, 2, 3), "   ");
    EXPECT_EQ(rowText(2, 2, 5), "Title");

    struct Case {
        int frame, style;
        // The left joint, the line itself and the right joint. The joints depend on both the
        // frame's line and the divider's, so a single frame crossed by a double line needs
        // characters of its own.
        std::string joints;
    };
    const Case cases[] = {
        {1, 1, box({195, 196, 180})}, {2, 2, box({204, 205, 185})}, {1, 2, box({198, 205, 181})},
        {2, 1, box({199, 196, 182})}, {0, 1, box({32, 196, 32})},   {1, 0, box({179, 32, 179})},
    };
    for (const Case& c : cases) {
        SetUp();
        MAKEWIND(2, "", 5, 5, 10, 6, 7, c.frame);
        int style = c.style == 1 ? 5 : c.style;  // any style other than 0 and 2 means 1
        WLINE(2, style);
        // Relative row 2 of a window at row 5 is screen row 7. Cells 1, 2 and 10 of that row are
        // the ones compared with the joints.
        std::string row = rowText(7, 5, 10);
        EXPECT_EQ(row.substr(0, 2) + row.substr(9), c.joints.substr(0, 2) + c.joints.substr(2)) << c.frame << c.style;
        // WLINE takes the style by reference and writes back the one it used: 5 comes back as 1.
        EXPECT_EQ(style, c.style);
    }
}

// Twelve columns less the two frame sides leave ten for text, so ten characters fit from column 1
// but not from column 2. Relative rows run from 0, the top frame line, to 4, the bottom one.
TEST_F(ToolkitTest, WprintBoundsAndCentring) {
    MAKEWIND(1, "", 1, 1, 12, 5, 7, 1);
    EXPECT_EQ(toolErrOf([] { WPRINT("0123456789", 0, 1); }), 0);  // exact fit, top frame line allowed
    int row = 2;
    EXPECT_EQ(toolErrOf([&] { WPRINT("0123456789", row, 2); }), 11);
    // A refused print also sets the caller's row variable to 1000.
    EXPECT_EQ(row, 1000);
    EXPECT_EQ(toolErrOf([] { WPRINT("x", 5, 1); }), 11);
    EXPECT_EQ(toolErrOf([] { WPRINT("x", -1, 1); }), 11);
    EXPECT_EQ(toolErrOf([] { WPRINT("x", 1, 0); }), 11);
    // Column 100 centres the text: two characters in ten cells leave four blanks on each side.
    WPRINT("ab", 2, 100);
    EXPECT_EQ(rowText(3, 1, 12), box({179}) + "    ab    " + box({179}));
    WPRINT("", 99, 99);  // empty: nothing, no error
}

// The hot position counts from 1 within the text. The hot colour replaces just the foreground: 14
// on 0x17 gives 0x1E, and the window's own attribute stays as it was.
TEST_F(ToolkitTest, PrinthotColoursOneCharacter) {
    MAKEWIND(1, "", 1, 1, 20, 5, 0x17, 1);
    PRINTWHOT("Open", 1, 2, 1, 14);
    EXPECT_EQ(rowText(2, 3, 4), "Open");
    EXPECT_EQ(cellAt(2, 3).attr, 0x1E);
    EXPECT_EQ(cellAt(2, 4).attr, 0x17);
    EXPECT_EQ(toolkit().attr, 0x17);
    // Positions 0 and 5 lie outside the four letters, and then the text is not printed at all, as
    // the blank row shows.
    PRINTWHOT("Save", 2, 2, 0, 14);
    PRINTWHOT("Save", 2, 2, 5, 14);
    EXPECT_EQ(rowText(3, 3, 4), "    ");
    PRINTWHOT("Exit", 3, 100, 2, 14);  // centred: the hot character follows the text
    EXPECT_EQ(rowText(4, 9, 4), "Exit");
    EXPECT_EQ(cellAt(4, 10).attr, 0x1E);

    toolkit().mono = 1;  // monochrome: foreground and background exchanged
    WCOLOR(0x07);
    // The hot colour 14 plays no part here: the hot character gets 0x07 with its halves exchanged,
    // 0x70. Relative column 10 is screen column 11, so the second letter is at 12.
    PRINTWHOT("Mono", 1, 10, 2, 14);
    EXPECT_EQ(cellAt(2, 12).attr, 0x70);
}

// The arguments are row, column, width, number of rows and line kind, with the position relative
// to the active window. A window without a frame keeps the same origin, so relative (1, 2) is
// screen (2, 3).
TEST_F(ToolkitTest, BoxesInTheActiveWindow) {
    MAKEWIND(1, "", 1, 1, 20, 10, 7, 0);
    int row = 1, kind = 7;
    WBOX(row, 2, 5, 3, kind);
    // The kind is passed by reference, and a value other than the known ones comes back as 1.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(rowText(2, 3, 5), box({218, 196, 196, 196, 191}));
    EXPECT_EQ(rowText(3, 3, 5), box({179, 32, 32, 32, 179}));
    EXPECT_EQ(rowText(4, 3, 5), box({192, 196, 196, 196, 217}));
    WBOX(5, 2, 3, 3, 2);
    EXPECT_EQ(rowText(6, 3, 3), box({201, 205, 187}));
    row = 1;
    EXPECT_EQ(toolErrOf([&] { WBOX(row, 100, 5, 3, kind); }), 11);
    EXPECT_EQ(row, 1000);
    // Three rows from relative row 8 end at 10, while a window of ten rows ends at relative row 9.
    EXPECT_EQ(toolErrOf([] { WBOX(8, 2, 5, 3, 1); }), 11);  // bottom outside
    EXPECT_EQ(toolErrOf([] { WBOX(1, 2, 1, 3, 1); }), 0);   // too narrow: nothing drawn
}

// The second argument of REMOVEWIND decides what happens to the slot: 0 restores the background
// but keeps the saved copy, so it can be restored again, and 1 frees the slot as well.
TEST_F(ToolkitTest, RemoveRestoresTheSameBackgroundTwice) {
    APRINT(25, std::string(80, 'o'), 1, 1, 7);
    MAKEWIND(5, "", 3, 3, 10, 5, 23, 11);
    REMOVEWIND(5, 0);
    // Twelve cells are checked for a window ten wide, since the shadow adds two columns.
    EXPECT_EQ(rowText(3, 3, 12), std::string(12, 'o'));
    APRINT(1, "zzzz", 3, 3, 7);
    REMOVEWIND(5, 0);
    // The background comes from the copy saved when the window was made, so text printed after the
    // first removal is overwritten.
    EXPECT_EQ(rowText(3, 3, 4), "oooo");
    EXPECT_EQ(WINDFREE(5), 0);
    REMOVEWIND(5, 1);
    EXPECT_EQ(WINDFREE(5), 1);
    EXPECT_EQ(toolkit().active, -1);
}

TEST_F(ToolkitTest, SnapwindReplacesTheSavedBackground) {
    APRINT(25, std::string(80, 'o'), 1, 1, 7);
    MAKEWIND(2, "", 1, 1, 5, 3, 7, 1);
    // From here the saved copy is the screen with the window on it. The removal then brings back
    // the window's own frame in place of the q characters, not the o background.
    SNAPWIND();
    APRINT(3, std::string(5, 'q'), 1, 1, 7);
    REMOVEWIND(2, 1);
    EXPECT_EQ(rowText(1, 1, 5), box({218, 196, 196, 196, 191}));
}

TEST_F(ToolkitTest, ErrorNumbersOfTheWindowManager) {
    struct Case {
        const char* what;
        std::function<void()> fn;
        int error;
    };
    // The cases of error 4 pass an edge by their sums: 20 + 7 - 1 = 26 rows, 75 + 10 - 1 = 84
    // columns, and a frame that ends on row 25 with its shadow on row 26.
    const std::vector<Case> cases = {
        {"print without window", [] { WPRINT("x", 1, 1); }, 1},
        {"clear without window", [] { WCLEAR(); }, 1},
        {"colour without window", [] { WCOLOR(7); }, 1},
        {"box without window", [] { WBOX(1, 1, 3, 3, 1); }, 1},
        {"divider without window", [] { WLINE(1, 1); }, 1},
        {"window 21 from a program", [] { MAKEWIND(21, "", 1, 1, 5, 5, 7, 1); }, 3},
        {"window -1", [] { USEWIND(-1); }, 3},
        {"remove window 0", [] { REMOVEWIND(0, 1); }, 3},
        {"free window 0", [] { FREEWIND(0); }, 3},
        {"reserve window 0", [] { PLACEWIND(0, 1, 1, 5, 5); }, 3},
        {"bottom row 26", [] { MAKEWIND(1, "", 20, 1, 10, 7, 7, 1); }, 4},
        {"past column 80", [] { MAKEWIND(1, "", 1, 75, 10, 6, 7, 1); }, 4},
        {"zero width", [] { MAKEWIND(1, "", 1, 1, 0, 6, 7, 0); }, 4},
        {"framed 2 wide", [] { MAKEWIND(1, "", 1, 1, 2, 6, 7, 1); }, 4},
        {"shadow above row 1", [] { MAKEWIND(1, "", 1, 5, 10, 6, 7, 31); }, 4},
        {"shadow below the screen", [] { MAKEWIND(1, "", 20, 5, 10, 6, 7, 11); }, 4},
        {"use a free slot", [] { USEWIND(7); }, 6},
        {"use a reserved area",
         [] {
             // PLACEWIND sets an area aside without making a window there, so USEWIND answers as
             // it does for a free slot.
             PLACEWIND(3, 1, 1, 5, 5);
             USEWIND(3);
         },
         6},
        {"make twice",
         [] {
             MAKEWIND(5, "", 1, 1, 5, 5, 7, 1);
             MAKEWIND(5, "", 1, 1, 5, 5, 7, 1);
         },
         8},
        {"divider on the frame",
         [] {
             // In a window of five rows, relative row 4 is the bottom frame line, where a divider
             // may not go.
             MAKEWIND(1, "", 1, 1, 5, 5, 7, 1);
             WLINE(4, 1);
         },
         11},
        {"information line at row 0", [] { INFOSET(0, 1, 80, 7); }, 12},
        {"information line too wide", [] { INFOSET(25, 2, 80, 7); }, 12},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(toolErrOf(c.fn), c.error) << c.what;
    }
    // Without INITWIND after the reset, error 2 comes before the other checks: USEWIND on a free
    // slot would otherwise be error 6.
    resetToolkit();
    EXPECT_EQ(toolErrOf([] { MAKEWIND(1, "", 1, 1, 5, 5, 7, 1); }), 2);
    EXPECT_EQ(toolErrOf([] { USEWIND(1); }), 2);
}

// Slot 0 is exempt from error 8, which a second MAKEWIND gives for another window that is still
// made.
TEST_F(ToolkitTest, WindowZeroMayBeMadeAgain) {
    MAKEWIND(0, "", 1, 1, 80, 25, 7, 0);
    EXPECT_EQ(toolErrOf([] { MAKEWIND(0, "", 1, 1, 80, 25, 7, 0); }), 0);
}

TEST_F(ToolkitTest, ToolerrMessagesAndBox) {
    struct Case {
        int n;
        const char* text;
    };
    // Error 7 has no text of its own, so its message ends at the colon.
    const Case cases[] = {
        {1, "ERROR 1:NO ACTIVE WINDOW"},
        {5, "ERROR 5:BAD BORDER"},
        {7, "ERROR 7:"},
        {12, "ERROR 12:INFOLINE/PULLDOWN MENUBAR LOCATION"},
        {13, "ERROR 13:ARRAY DIMENSION"},
        {21, "ERROR 21:SCREEN NUMBER"},
        {30, "ERROR 30:ALL FIELDS PROTECTED"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorMessage(c.n), c.text);

    // The key must be queued first, because the error box waits for one before TOOLERR ends by
    // throwing.
    hb->key('x');
    int bells = hb->bells;
    try {
        TOOLERR(16);
        FAIL() << "TOOLERR returned";
    } catch (const ProgramStop& s) {
        EXPECT_EQ(s.error, 16);
        EXPECT_NE(s.status, 0);
        EXPECT_STREQ(s.what(), "ERROR 16:STRING WON'T FIT");
    }
    EXPECT_EQ(hb->bells, bells + 1);
    EXPECT_TRUE(hb->scriptDone());  // it waited for the key
    // "ERROR 16:STRING WON'T FIT" is 25 characters: a frame of 29 from column 27.
    std::string frame(29, '\xC4');
    // The corners are plain horizontal line characters, so the top and bottom rows are 29 equal
    // cells.
    EXPECT_EQ(rowText(12, 27, 29), frame);
    EXPECT_EQ(rowText(13, 27, 29), "\xB3 ERROR 16:STRING WON'T FIT \xB3");
    EXPECT_EQ(rowText(14, 27, 29), frame);
    EXPECT_EQ(cellAt(13, 27).attr, 7);
    EXPECT_EQ(rowText(12, 26, 1), " ");
}

// With the option, a toolkit error is thrown at once: no bell, no box, no wait for a key.
TEST_F(ToolkitTest, ErrorsThrownAtOnceWhenAsked) {
    TerminalOptions options;
    options.throwErrors = true;
    // This replaces the fixture's screen with one that has the option set, so the toolkit has to
    // be reset and initialised again before a window can be made.
    hb = &useHeadless(25, options);
    resetToolkit();
    INITWIND(1, 1, 8, 0, 15);
    hb->key('x');
    try {
        MAKEWIND(1, "", 1, 1, 10, 4, 7, 142);  // its shadow off the screen
        FAIL() << "no error";
    } catch (const ToolkitError& e) {
        EXPECT_EQ(e.error, 5);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(std::string(e.what()), errorMessage(5));
    }
    EXPECT_EQ(hb->bells, 0);
    EXPECT_EQ(hb->stepsLeft(), 1u);  // the key is still there
    // Row 13 is where the error box would put its message.
    EXPECT_EQ(rowText(13).find("ERROR"), std::string::npos);
    // The same error, classic: it is a ProgramStop too, so handlers of stops see both.
    EXPECT_THROW(TOOLERR(4), ProgramStop);
}

// The list gives window n on row n + 3 and shows outer sizes, shadow included: width 10 + 2 = 12
// and 5 + 1 = 6 rows. PLACEWIND does not change the active window, so window 1 is still marked.
// The list ends the program after a key, hence the queued Enter and the expected stop.
TEST_F(ToolkitTest, WindowList) {
    MAKEWIND(1, "", 2, 3, 10, 5, 23, 11);
    PLACEWIND(3, 1, 1, 4, 2);
    hb->key(13);
    EXPECT_THROW(WINDLIST(), ProgramStop);
    EXPECT_EQ(rowText(1, 1, 78), "     WINDOW #   TOP ROW   LEFT COLUMN            WIDTH     # ROWS   ATTRIBUTE ");
    EXPECT_EQ(rowText(4, 7, 12), " 1  - ACTIVE");
    EXPECT_EQ(rowText(4, 20, 3), " 2 ");
    EXPECT_EQ(rowText(4, 30, 3), " 3 ");
    EXPECT_EQ(rowText(4, 52, 4), " 12 ");
    EXPECT_EQ(rowText(4, 63, 3), " 6 ");
    EXPECT_EQ(rowText(4, 70, 4), " 23 ");
    EXPECT_EQ(rowText(6, 70, 5), "SAVED");
    EXPECT_EQ(rowText(5, 20, 3), " 0 ");  // free slot
    EXPECT_EQ(rowText(5, 70, 3), " 0 ");
    // 12*2*6 + 4*2*2 = 160 bytes.
    EXPECT_EQ(rowText(24, 28, 30), "Window memory used = 160  byte");
}

// The bit number is the character's position in the alphabet, counted from 0, and case does not
// matter: in "e2" the e is found as E at 13 and the 2 at position 2. A character that is not in
// the alphabet sets bit 0, the same bit as the first letter, so callers can't tell the two apart
// unless that place is kept for it, as the leading space does.
TEST(LetterBits, SetsBitsByAlphabetPosition) {
    struct Case {
        const char* text;
        const char* alphabet;
        uint32_t bits;
    };
    const Case cases[] = {
        {"e2", " 1234567890UDE", (1u << 13) | (1u << 2)},
        {"X", " 1234567890UDE", 1u},
        {"", " 1234567890UDE", 0u},
        {"am", "AMSLVN", 3u},
        {"C", "1234567890ERDIXTMOAC", 1u << 19},
    };
    for (const Case& c : cases) EXPECT_EQ(LETTERBITS(c.text, c.alphabet), c.bits) << c.text;
}

// The codes are 1 top, 2 right, 3 bottom and 4 left for the frame, 5 inside and 0 outside. The
// shadow counts as outside: column 20 and row 11 both give 0.
TEST_F(ToolkitTest, MousewindAreas) {
    MOUSEON(1);
    MAKEWIND(4, "", 5, 10, 10, 6, 7, 11);  // frame rows 5..10, columns 10..19
    struct Case {
        int row, col, code;
    };
    const Case cases[] = {
        {4, 12, 0}, {5, 12, 1}, {10, 12, 3}, {7, 10, 4}, {7, 19, 2}, {7, 12, 5}, {7, 20, 0}, {11, 12, 0},
    };
    for (const Case& c : cases) {
        hb->move(c.row, c.col);
        EXPECT_EQ(MOUSEWIND(4), c.code) << c.row << "," << c.col;
    }
    hb->move(8, 15);
    EXPECT_EQ(MOUSEWIND(4), 5);
    // The offsets count from the frame's corner: 8 - 5 = 3 rows and 15 - 10 = 5 columns, which are
    // the relative positions that WPRINT takes.
    EXPECT_EQ(toolkit().mouseRowOffset, 3);
    EXPECT_EQ(toolkit().mouseColOffset, 5);
    EXPECT_EQ(mouseWindowOffset(), (WindowOffset{3, 5}));
    EXPECT_EQ(MOUSEWIND(9), 0);   // free slot
    EXPECT_EQ(MOUSEWIND(30), 0);  // no such window
    toolkit().menuRow = 1;
    toolkit().menuCol = 3;
    toolkit().menuWidth = 50;
    hb->move(1, 52);
    // Number 24 stands for the menu bar, whose place is set by hand here. Fifty cells from column
    // 3 end at column 52, so 53 is already outside.
    EXPECT_EQ(MOUSEWIND(24), 5);
    hb->move(1, 53);
    EXPECT_EQ(MOUSEWIND(24), 0);
}

// The prefix stays in front of each message, and the rest of the line is filled with blanks in the
// line's attribute.
TEST_F(ToolkitTest, InformationLine) {
    APRINT(1, std::string(80, '.'), 25, 1, 7);
    INFOSET(25, 1, 80, 112);
    INFOPREFIX(" F1=Help ");
    INFOPRINT("Move the form");
    EXPECT_EQ(rowText(25, 1, 23), " F1=Help Move the form ");
    EXPECT_EQ(rowText(25, 79, 2), "  ");
    EXPECT_EQ(cellAt(25, 1).attr, 112);
    // With 0 the row beneath comes back but the line stays set up, so the next INFOPRINT shows
    // again. With 1 the line is given up, and later prints do nothing.
    INFOOFF(0);
    EXPECT_EQ(rowText(25, 1, 5), ".....");
    INFOPRINT("again");
    INFOOFF(1);
    EXPECT_EQ(rowText(25, 1, 5), ".....");
    INFOPRINT("gone");  // the line is off
    EXPECT_EQ(rowText(25, 1, 5), ".....");
}

// The queries that programs use instead of the window table.
TEST_F(ToolkitTest, WindowQueries) {
    EXPECT_EQ(activeWindow(), -1);
    EXPECT_EQ(activeArea(), WindowArea{});
    MAKEWIND(1, "@ Title ", 5, 10, 20, 8, 23, 111);  // titled, single line, shadow lower right
    PLACEWIND(2, 15, 40, 10, 3);                     // a reserved area
    MAKEWIND(3, "", 2, 60, 12, 4, 23, 41);           // shadow upper right: one row above
    USEWIND(1);
    struct Case {
        int w;
        bool open;
        // Expected outer area as top, left, width and rows. Window 3 asks for row 2, but its
        // shadow begins one row above and adds two columns: {1, 60, 14, 5}.
        WindowArea area;
    } cases[] = {
        {1, true, {5, 10, 22, 9}},  // the frame and its shadow
        {2, true, {15, 40, 10, 3}}, {3, true, {1, 60, 14, 5}}, {4, false, {}}, {0, false, {}}, {-1, false, {}},
        {kWindowSlots, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowOpen(c.w), c.open) << c.w;
        EXPECT_EQ(windowArea(c.w), c.area) << c.w;
    }
    // The working area of the titled window: below the title line, without the shadow.
    EXPECT_EQ(activeWindow(), 1);
    // The title line and divider take two rows from the top: 5 + 2 = 7, with 8 - 2 = 6 rows left.
    // Relative (1, 1) is then screen (8, 11).
    EXPECT_EQ(activeArea(), (WindowArea{7, 10, 20, 6}));
    WPRINT("x", 1, 1);
    EXPECT_EQ(cellAt(8, 11).ch, 'x');
    USEWIND(3);
    EXPECT_EQ(activeArea(), (WindowArea{2, 60, 12, 4}));

    // Freeing the active window leaves none active, though window 1 is still made; a caller has to
    // choose the next one itself.
    FREEWIND(3);
    EXPECT_EQ(activeWindow(), -1);
    EXPECT_EQ(activeArea(), WindowArea{});
    EXPECT_FALSE(windowOpen(3));
    EXPECT_EQ(windowArea(3), WindowArea{});
}

TEST_F(ToolkitTest, InformationLineQuery) {
    EXPECT_EQ(informationLine().row, 0);
    // The 256 added to the attribute is not part of the colour, and the query reports plain 112.
    INFOSET(24, 3, 70, 112 + 256);
    INFOPREFIX(" > ");
    InformationLine line = informationLine();
    EXPECT_EQ(line.row, 24);
    EXPECT_EQ(line.col, 3);
    EXPECT_EQ(line.width, 70);
    EXPECT_EQ(line.attr, 112);
    EXPECT_EQ(line.prefix, " > ");
    INFOSET(25, 1, 80, 31);  // already placed: only the attribute changes
    line = informationLine();
    EXPECT_EQ(line.row, 24);
    EXPECT_EQ(line.attr, 31);
    EXPECT_EQ(line.prefix, " > ");
    INFOOFF(-1);  // frees the saved copy but keeps the line
    EXPECT_EQ(informationLine().row, 24);
    INFOOFF(1);
    EXPECT_EQ(informationLine().row, 0);
    EXPECT_EQ(informationLine().prefix, "");
}

TEST_F(ToolkitTest, ReactivatingTheCallersWindow) {
    // Window 3 at (2, 2), window 4 at (10, 30); each case ends with 4 active (if made).
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // The caller context set for the call, the window asked for, then the active window and
        // the top row expected afterwards. With no active window the area is empty, so its top is
        // 0.
        int context, w, active, top;
    } cases[] = {
        {"a window still made", [] { MAKEWIND(3, "", 2, 2, 10, 5, 23, 1); }, kProgramCall, 3, 3, 2},
        {"the active window itself", [] {}, kProgramCall, 4, 4, 10},
        {"a freed window",
         [] {
             MAKEWIND(3, "", 2, 2, 10, 5, 23, 1);
             FREEWIND(3);
         },
         kProgramCall, 3, -1, 0},
        {"a reserved area", [] { PLACEWIND(3, 2, 2, 10, 5); }, kProgramCall, 3, -1, 0},
        {"no window", [] {}, kProgramCall, -1, -1, 0},
        {"a number outside the table", [] {}, kProgramCall, 26, -1, 0},
        // The toolkit's own windows come back only inside a toolkit dialog.
        {"a toolkit window, from a program", [] { MAKEWIND(kMessageBoxWindow, "", 2, 2, 10, 5, 23, 1); }, kProgramCall,
         kMessageBoxWindow, -1, 0},
        {"a toolkit window, in a dialog", [] { MAKEWIND(kMessageBoxWindow, "", 2, 2, 10, 5, 23, 1); }, kMessageBoxCall,
         kMessageBoxWindow, kMessageBoxWindow, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        toolkit().callerContext = kMessageBoxCall;  // window 22 may be made
        c.prepare();
        // Window 4 is made last and so is active before the call. A result of -1 therefore shows
        // that a window that can't come back leaves none active, rather than leaving window 4 in
        // place.
        MAKEWIND(4, "", 10, 30, 10, 5, 23, 1);
        toolkit().callerContext = c.context;
        // Reactivating raises no error for a freed, reserved or impossible number, where USEWIND
        // would stop with error 3 or 6.
        EXPECT_EQ(toolErrOf([&] { reactivateWindow(c.w); }), 0) << c.what;
        toolkit().callerContext = kProgramCall;
        EXPECT_EQ(activeWindow(), c.active) << c.what;
        EXPECT_EQ(activeArea().top, c.top) << c.what;
    }
}

}  // namespace
}  // namespace pavix
