// The screen's place on terminals of other sizes, the input gate in front of the program
// (mouse cells mapped, keys and the mouse held off while the notice shows), and the writer
// drawing the screen at its place.
#include <gtest/gtest.h>

#include <pavix/platform/viewport.h>
#include <pavix/terminal/internal/terminal_output.h>

namespace pavix {
namespace {

// The worked example's window with its lower-right shadow: rows 6-21, columns 11-72.
const ScreenArea kExample{6, 11, 16, 62};

TEST(Viewport, TheScreenIsPlacedSoThatTheNeededCellsShowWhole) {
    const ScreenNeed designer;  // the whole screen from the top-left corner
    const ScreenNeed example{kExample, true};
    const ScreenNeed small{{6, 11, 16, 58}, true};   // a 56x15 form and its shadow
    const ScreenNeed corner{{20, 60, 6, 21}, true};  // a form in the bottom-right corner
    struct Case {
        const char* what;
        ScreenNeed need;
        int screenRows, cols, lines;
        Viewport view;
    };
    const Case cases[] = {
        {"designer, 80x25", designer, 25, 80, 25, {true, 0, 0, 25, 80}},
        {"designer, larger: the top-left corner", designer, 25, 120, 40, {true, 0, 0, 25, 80}},
        {"designer, one row short", designer, 25, 80, 24, {false, 0, 0, 25, 80}},
        {"designer, 70x20", designer, 25, 70, 20, {false, 0, 0, 25, 80}},
        {"designer, a 50-row screen on 25 rows", designer, 50, 80, 25, {false, 0, 0, 50, 80}},
        {"example, 80x25", example, 25, 80, 25, {true, 0, 0, 16, 62}},
        {"example, 80x24: the form already shows", example, 25, 80, 24, {true, 0, 0, 16, 62}},
        {"example, 120x40: centred", example, 25, 120, 40, {true, 7, 20, 16, 62}},
        {"example, 121x41: centred, rounded down", example, 25, 121, 41, {true, 8, 20, 16, 62}},
        {"example, exactly its size", example, 25, 62, 16, {true, -5, -10, 16, 62}},
        {"example, one column short", example, 25, 61, 16, {false, 0, 0, 16, 62}},
        {"example, one row short", example, 25, 62, 15, {false, 0, 0, 16, 62}},
        {"56x15 form, 70x20: as centred as the form allows", small, 25, 70, 20, {true, -2, -5, 16, 58}},
        {"corner form, 70x20: moved up and left", corner, 25, 70, 20, {true, -5, -10, 6, 21}},
        {"corner form, 120x40", corner, 25, 120, 40, {true, 7, 20, 6, 21}},
        {"an area beyond the screen is cut to it", {{20, 70, 30, 40}, true}, 25, 11, 6, {true, -19, -69, 6, 11}},
    };
    for (const Case& c : cases) EXPECT_EQ(placeScreen(c.need, c.screenRows, c.cols, c.lines), c.view) << c.what;
}

TEST(Viewport, AreasUnite) {
    EXPECT_EQ(unite(kExample, ScreenArea{25, 1, 1, 30}), (ScreenArea{6, 1, 20, 72}));
    EXPECT_EQ(unite(ScreenArea{1, 20, 1, 40}, kExample), (ScreenArea{1, 11, 21, 62}));
    EXPECT_EQ(unite(ScreenArea{1, 1, 0, 0}, kExample), kExample);
    EXPECT_EQ(unite(kExample, ScreenArea{3, 3, 2, 0}), kExample);
}

InputEvent key(int code) {
    InputEvent e;
    e.kind = InputEvent::Key;
    e.code = code;
    return e;
}
InputEvent mouse(InputEvent::Kind kind, int row, int col, int button = 0) {
    InputEvent e;
    e.kind = kind;
    e.row = row;
    e.col = col;
    e.button = button;
    return e;
}

TEST(Viewport, TheGateMapsTheMouseAndHoldsInputOffWhileTheNoticeShows) {
    InputGate gate;
    std::vector<InputEvent> out;
    gate.place({true, -2, -5, 16, 58}, out);
    EXPECT_TRUE(out.empty());
    struct Step {
        const char* what;
        InputEvent ev;
        bool refused;
        std::vector<InputEvent> out;
    };
    const Step shown[] = {
        {"a key passes", key('a'), false, {key('a')}},
        {"a press at the terminal's (4, 6) is the screen's (6, 11)",
         mouse(InputEvent::MousePress, 4, 6),
         false,
         {mouse(InputEvent::MousePress, 6, 11)}},
        {"a drag", mouse(InputEvent::MouseMove, 5, 8), false, {mouse(InputEvent::MouseMove, 7, 13)}},
    };
    for (const Step& s : shown) {
        out.clear();
        EXPECT_EQ(gate.pass(s.ev, out), s.refused) << s.what;
        EXPECT_EQ(out.size(), s.out.size()) << s.what;
        for (size_t i = 0; i < out.size() && i < s.out.size(); ++i) {
            EXPECT_EQ(out[i].kind, s.out[i].kind) << s.what;
            EXPECT_EQ(out[i].code, s.out[i].code) << s.what;
            EXPECT_EQ(out[i].row, s.out[i].row) << s.what;
            EXPECT_EQ(out[i].col, s.out[i].col) << s.what;
        }
    }
    // The terminal shrinks under a held button: the program sees it let go where it was.
    out.clear();
    gate.place({false, 0, 0, 16, 58}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::MouseRelease);
    EXPECT_EQ(out[0].button, 0);
    EXPECT_EQ(out[0].row, 7);
    EXPECT_EQ(out[0].col, 13);
    // Behind the notice: keys are refused (the bell), the mouse is dropped, a resize passes.
    out.clear();
    EXPECT_TRUE(gate.pass(key(13), out));
    EXPECT_TRUE(gate.pass(key('z'), out));
    EXPECT_FALSE(gate.pass(mouse(InputEvent::MousePress, 3, 3), out));
    EXPECT_FALSE(gate.pass(mouse(InputEvent::MouseRelease, 3, 3), out));
    EXPECT_TRUE(out.empty());
    InputEvent resize;
    resize.kind = InputEvent::Resize;
    EXPECT_FALSE(gate.pass(resize, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Resize);
    // Large enough again: no second release, and input passes (centred: offsets subtracted).
    out.clear();
    gate.place({true, 7, 20, 16, 58}, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(gate.pass(mouse(InputEvent::MousePress, 19, 50), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].row, 12);
    EXPECT_EQ(out[0].col, 30);
}

TEST(Viewport, WhenTheNoticeComesOnlyReleasesAndResizesStayQueued) {
    InputEvent resize;
    resize.kind = InputEvent::Resize;
    std::deque<InputEvent> queue = {key('a'),
                                    mouse(InputEvent::MousePress, 3, 4),
                                    mouse(InputEvent::MouseMove, 3, 5),
                                    mouse(InputEvent::MouseRelease, 3, 5),
                                    resize,
                                    key(13)};
    dropUnseen(queue);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].kind, InputEvent::MouseRelease);
    EXPECT_EQ(queue[1].kind, InputEvent::Resize);
}

ScreenImage blankImage() {
    ScreenImage im;
    im.cursorRow = 51;  // hidden
    return im;
}

TEST(Viewport, TheWriterDrawsTheScreenAtItsPlace) {
    ScreenWriter w;
    w.resize(70, 20);
    w.setOrigin(-2, -5);
    ScreenImage im = blankImage();
    im.cells[0] = Cell{'X', 0x1F};             // screen (1, 1): off the terminal
    im.cells[2 * 80 + 5] = Cell{'A', 0x1F};    // screen (3, 6): the terminal's corner
    im.cells[21 * 80 + 74] = Cell{'B', 0x1F};  // screen (22, 75): the terminal's last cell
    im.cells[22 * 80 + 74] = Cell{'Y', 0x1F};  // screen (23, 75): below the terminal
    im.cells[21 * 80 + 75] = Cell{'Z', 0x1F};  // screen (22, 76): right of it
    EXPECT_EQ(w.update(im), "\033[0;37;40m\033[H\033[2J\033[97;44mA\033[20;70HB\033[?25l");
    // The cursor at screen (10, 20) is at the terminal's (8, 15); off the terminal it hides.
    im.cursorRow = 10;
    im.cursorCol = 20;
    EXPECT_EQ(w.update(im), "\033[8;15H\033[3 q\033[?25h");
    im.cursorCol = 76;
    EXPECT_EQ(w.update(im), "\033[?25l");
    // The same row further on: a relative move; at the terminal's first column, a carriage return.
    im.cursorCol = 30;
    EXPECT_EQ(w.update(im), "\033[10C\033[?25h");
    im.cursorCol = 6;
    EXPECT_EQ(w.update(im), "\r");

    // Centred on a larger terminal: the screen's corner is at the terminal's (8, 21).
    ScreenWriter big;
    big.resize(120, 40);
    big.setOrigin(7, 20);
    ScreenImage im2 = blankImage();
    im2.cells[0] = Cell{'A', 0x1F};
    im2.cells[24 * 80 + 79] = Cell{'B', 0x1F};
    EXPECT_EQ(big.update(im2), "\033[0;37;40m\033[H\033[2J\033[8;21H\033[97;44mA\033[32;100HB\033[?25l");
}

}  // namespace
}  // namespace pavix
