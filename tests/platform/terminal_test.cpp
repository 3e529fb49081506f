// The terminal's byte streams: what comes in (key sequences, Alt prefixes, UTF-8, mouse
// reports, pastes) and what goes out (only the cells that changed, minimal attribute changes).
#include <curses.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <pavix/platform/kb.h>
#include <pavix/terminal/internal/terminal_input.h>
#include <pavix/terminal/internal/terminal_output.h>

namespace pavix {
namespace {

// Feeds the bytes in the given pieces, then lets the Esc delay run out.
std::vector<InputEvent> bytesToEvents(const std::vector<std::string>& pieces,
                                      const std::vector<ByteDecoder::Sequence>& terminal = {}) {
    TerminalDecoder d(terminal);
    std::vector<InputEvent> out;
    for (const std::string& p : pieces) d.feed(p.data(), p.size(), out);
    d.expire(out);
    return out;
}

// Stands for a refused character among the key codes.
constexpr int kRefusedChar = -1;

std::vector<int> keyCodes(const std::vector<InputEvent>& ev) {
    std::vector<int> v;
    for (const InputEvent& e : ev)
        if (e.kind == InputEvent::Key) v.push_back(e.refused ? kRefusedChar : e.code);
    return v;
}

TEST(TerminalBytes, KeySequencesCharactersAndAltPrefixes) {
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"letters", {"ab"}, {'a', 'b'}},
        {"Up in normal mode", {"\033[A"}, {kUp}},
        {"Up in application mode", {"\033OA"}, {kUp}},
        {"a sequence split over reads", {"\033", "[", "B"}, {kDown}},
        {"Home and End, four forms", {"\033[H\033OF\033[1~\033[4~"}, {kHome, kEnd, kHome, kEnd}},
        {"Ins Del PgUp PgDn", {"\033[2~\033[3~\033[5~\033[6~"}, {kIns, kDel, kPgUp, kPgDn}},
        {"Shift+Tab", {"\033[Z"}, {kShiftTab}},
        {"F1 and F10", {"\033OP\033[21~"}, {kF1, kF10}},
        {"F1 of the Linux console", {"\033[[A"}, {kF1}},
        {"Ctrl+Home / Ctrl+End", {"\033[1;5H\033[1;5F"}, {kCtrlHome, kCtrlEnd}},
        {"Esc alone once the delay is over", {"\033"}, {kEsc}},
        {"Esc Esc", {"\033\033"}, {kEsc, kEsc}},
        {"Alt+F as Esc f", {"\033f"}, {altKeyFor('f')}},
        {"Alt+F over two reads", {"\033", "f"}, {altKeyFor('f')}},
        {"Esc then a key with no Alt form", {"\033,"}, {kEsc, ','}},
        {"an unknown modified key is dropped whole", {"\033[1;3Ax"}, {'x'}},
        {"an unknown SS3 key is dropped", {"\033Oxy"}, {'y'}},
        {"an X10 mouse report is dropped", {"\033[M !!z"}, {'z'}},
        {"UTF-8 e acute", {"\xC3\xA9"}, {130}},
        {"UTF-8 split over reads", {"\xE2\x95", "\x94"}, {201}},
        {"a broken UTF-8 byte is refused", {"\xC3q"}, {kRefusedChar, 'q'}},
        {"an overlong form is refused", {"\xC0\xAF"}, {kRefusedChar, kRefusedChar}},
        {"a surrogate is refused", {"\xED\xA0\x80"}, {kRefusedChar, kRefusedChar, kRefusedChar}},
        {"a character without a code page 437 form is refused", {"\xE2\x82\xAC!"}, {kRefusedChar, '!'}},
        {"DEL is Backspace", {"\x7f"}, {kBackspace}},
        {"Enter and Tab", {"\r\t"}, {kEnter, kTab}},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodes(bytesToEvents(c.pieces)), c.codes) << c.what;
}

TEST(TerminalBytes, TheTerminalsOwnSequencesWinOverBuiltIns) {
    // A terminal whose description gives Up as "\033[A" and F1 as "\033[11~" (rxvt-style),
    // and a made-up sequence for F2.
    std::vector<ByteDecoder::Sequence> t = {{"\033[A", KEY_UP}, {"\033[11~", KEY_F(1)}, {"\033[99z", KEY_F(2)}};
    EXPECT_EQ(keyCodes(bytesToEvents({"\033[A\033[11~\033[99z"}, t)), (std::vector<int>{kUp, kF1, kF2}));
    // Where the description gives built-in bytes another key, the description wins.
    EXPECT_EQ(keyCodes(bytesToEvents({"\033OP"}, {{"\033OP", KEY_F(2)}})), (std::vector<int>{kF2}));
    // Single-character descriptions (Backspace as ^H) are left to the character rules.
    EXPECT_EQ(keyCodes(bytesToEvents({"\b"}, {{"\b", KEY_BACKSPACE}})), (std::vector<int>{kBackspace}));
}

TEST(TerminalBytes, MouseReportsAmongKeys) {
    auto ev = bytesToEvents({"a\033[<0;10;5M\033[<0;10;5mb"});
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].code, 'a');
    EXPECT_EQ(ev[1].kind, InputEvent::MousePress);
    EXPECT_EQ(ev[1].row, 5);
    EXPECT_EQ(ev[1].col, 10);
    EXPECT_EQ(ev[2].kind, InputEvent::MouseRelease);
    EXPECT_EQ(ev[3].code, 'b');
}

TEST(TerminalBytes, APasteIsTypedTextWithoutControlKeys) {
    // Enter, Esc, Tab, an arrow key and a stray sequence inside the paste are dropped; the
    // text arrives with the paste's serial; keys after it are typed keys again.
    auto ev = bytesToEvents({"\033[200~ab\rc\033d\t\033[Ae\xC3\xA9", "f\033[201~\r"});
    std::vector<int> codes = keyCodes(ev);
    EXPECT_EQ(codes, (std::vector<int>{'a', 'b', 'c', 'd', 'e', 130, 'f', kEnter}));
    for (size_t i = 0; i + 1 < ev.size(); ++i) EXPECT_EQ(ev[i].paste, 1) << i;
    EXPECT_EQ(ev.back().paste, 0);
    // A second paste has its own serial.
    TerminalDecoder d;
    std::vector<InputEvent> out;
    std::string two = "\033[200~x\033[201~\033[200~y\033[201~";
    d.feed(two.data(), two.size(), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0].paste, out[1].paste);
}

TEST(TerminalBytes, AStartedSequenceWaitsForTheRest) {
    TerminalDecoder d;
    std::vector<InputEvent> out;
    d.feed("\033[", 2, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending());
    d.feed("D", 1, out);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(keyCodes(out), (std::vector<int>{kLeft}));
    // The delay runs out on a started sequence: its bytes are read as they stand.
    out.clear();
    d.feed("\033[", 2, out);
    d.expire(out);
    EXPECT_EQ(keyCodes(out), (std::vector<int>{kEsc, '['}));
}

TEST(TerminalBytes, TheEscDelayComesFromEscdelay) {
    struct Case {
        const char* escdelay;  // nullptr: unset
        int ms;
    };
    const Case cases[] = {
        {nullptr, 25}, {"", 25},   {"400", 400}, {"0", 0},    {"1000", 1000},
        {"25ms", 25},  {"-5", 25}, {" 400", 25}, {"4e2", 25}, {"99999999999999999999", 25},
    };
    for (const Case& c : cases) EXPECT_EQ(escDelayMs(c.escdelay), c.ms) << (c.escdelay ? c.escdelay : "(unset)");
}

TEST(TerminalTypes, FamilyTable) {
    struct Case {
        const char* term;
        bool family;
    };
    const Case cases[] = {
        {"xterm", true},           {"xterm-256color", true},
        {"tmux-256color", true},   {"screen", true},
        {"screen-256color", true}, {"screen.xterm-256color", true},  // GNU screen's default
        {"screen.rxvt", true},     {"screen-bce.konsole", true},
        {"st-256color", true},     {"alacritty", true},
        {"linux", false},          {"vt100", false},
        {"dumb", false},           {"stterm", false},
        {"screenx", false},        {"screen+italics", false},  // a building block of descriptions, not a terminal
        {"xterm+sm+1006", false},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(xtermFamily(c.term), c.family) << c.term;
}

// Every type Debian's terminfo names for GNU screen or tmux (screen, screen-*, screen.*,
// tmux, tmux-*) is of the family, and so is every xterm-* type.
TEST(TerminalTypes, DebiansScreenTmuxAndXtermTypesAreOfTheFamily) {
    std::set<std::string> names;
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec)) names.insert(it->path().filename().string());
    }
    int screenDot = 0, checked = 0;
    for (const std::string& n : names) {
        const bool multiplexer = n == "screen" || n == "tmux" || n.rfind("screen-", 0) == 0 ||
                                 n.rfind("screen.", 0) == 0 || n.rfind("tmux-", 0) == 0;
        if (!multiplexer && n.rfind("xterm-", 0) != 0) continue;
        ++checked;
        if (n.rfind("screen.", 0) == 0) ++screenDot;
        EXPECT_TRUE(xtermFamily(n)) << n;
    }
    EXPECT_GE(screenDot, 1);  // screen.xterm-256color is in ncurses-base already
    EXPECT_GE(checked, 10);
}

// --- output ---------------------------------------------------------------------------

ScreenImage blankImage() {
    ScreenImage im;
    im.cursorRow = 51;  // hidden
    return im;
}

TEST(TerminalScreen, FirstPaintClearsOnceAndDrawsOnlyWhatIsNotBlank) {
    ScreenWriter w;  // an xterm: 16 colours, clear fills with the background
    ScreenImage im = blankImage();
    im.cells[0] = Cell{'A', 0x1F};  // bright white on blue
    std::string out = w.update(im);
    EXPECT_EQ(out, "\033[0;37;40m\033[H\033[2J\033[97;44mA\033[?25l");
    // Nothing changed: nothing is sent.
    EXPECT_EQ(w.update(im), "");
}

TEST(TerminalScreen, AChangedCellCostsAMoveAColourAndTheCharacter) {
    ScreenWriter w;
    ScreenImage im = blankImage();
    w.update(im);
    struct Case {
        const char* what;
        int index;
        Cell cell;
        const char* bytes;
    };
    // Each case changes one more cell of the image that the previous ones built.
    const Case cases[] = {
        {"a letter in the colours last used", 2 * 80 + 4, Cell{'x', 7}, "\033[3;5Hx"},
        {"the next cell: no move", 2 * 80 + 5, Cell{'y', 7}, "y"},
        {"a gap of two in the same colours is written again", 2 * 80 + 8, Cell{'z', 7}, "  z"},
        {"a new foreground only", 2 * 80 + 9, Cell{'q', 0x0E}, "\033[93mq"},
        {"a new row, box drawing in UTF-8", 5 * 80, Cell{201, 0x0E}, "\033[6;1H\xE2\x95\x94"},
        {"blink on (bit 7 without bright backgrounds)", 6 * 80, Cell{'b', 0x8E}, "\033[7;1H\033[5mb"},
        {"blink off again", 6 * 80 + 1, Cell{'c', 0x0E}, "\033[25mc"},
    };
    for (const Case& c : cases) {
        im.cells[static_cast<size_t>(c.index)] = c.cell;
        EXPECT_EQ(w.update(im), c.bytes) << c.what;
    }
}

TEST(TerminalScreen, CursorPlacementVisibilityAndShape) {
    ScreenWriter w;
    ScreenImage im = blankImage();
    w.update(im);
    im.cursorRow = 10;
    im.cursorCol = 20;
    im.cursorStart = 6;  // overwrite: a block
    EXPECT_EQ(w.update(im), "\033[10;20H\033[3 q\033[?25h");
    // Moves take the shortest form: relative on the same row or column, else an address.
    struct Move {
        int row, col;
        const char* bytes;
    };
    const Move moves[] = {
        {10, 21, "\033[C"}, {10, 20, "\b"}, {10, 15, "\033[5D"},     {10, 40, "\033[25C"},    {8, 40, "\033[2A"},
        {9, 40, "\033[B"},  {9, 1, "\r"},   {20, 70, "\033[20;70H"}, {10, 20, "\033[10;20H"},
    };
    for (const Move& m : moves) {
        im.cursorRow = m.row;
        im.cursorCol = m.col;
        EXPECT_EQ(w.update(im), m.bytes) << m.row << "," << m.col;
    }
    im.cursorStart = 0;  // insert: an underline
    EXPECT_EQ(w.update(im), "\033[1 q");
    im.cursorRow = 51;
    EXPECT_EQ(w.update(im), "\033[?25l");
    EXPECT_EQ(w.leave(), "\033[m\033[0 q\033[?25h");
}

TEST(TerminalScreen, TerminalsOfFewerColoursAndWithoutBackgroundErase) {
    TerminalCaps caps;
    caps.bce = false;  // tmux's description: the clear leaves default colours behind
    ScreenWriter w(caps);
    ScreenImage im = blankImage();
    std::string out = w.update(im);
    // Every blank is written once in its colours.
    size_t blanks = 0;
    for (char c : out) blanks += c == ' ';
    EXPECT_EQ(blanks, 80u * 25u);
    EXPECT_EQ(w.update(im), "");

    struct Case {
        TerminalCaps::Colours colours;
        bool bright;
        uint8_t attr;
        CellStyle style;
    };
    const Case cases[] = {
        {TerminalCaps::Sixteen, false, 0x1F, {15, 4, false, false, false}},
        {TerminalCaps::Sixteen, true, 0x9F, {15, 12, false, false, false}},
        {TerminalCaps::Sixteen, false, 0x9F, {15, 4, false, true, false}},
        {TerminalCaps::Eight, false, 0x1F, {7, 4, true, false, false}},
        {TerminalCaps::Mono, false, 0x70, {-1, -1, false, false, true}},
        {TerminalCaps::Mono, false, 0x0F, {-1, -1, true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styleOf(Cell{'a', c.attr}, c.colours, c.bright), c.style) << static_cast<int>(c.attr);
}

TEST(TerminalScreen, BellsCloseTogetherSoundOnce) {
    BellThrottle b;
    EXPECT_TRUE(b.allow(1000));
    EXPECT_FALSE(b.allow(1000));
    EXPECT_FALSE(b.allow(1099));
    EXPECT_TRUE(b.allow(1100));
    EXPECT_FALSE(b.allow(1150));
}

TEST(TerminalScreen, TheTooSmallNoticeWrapsToTheTerminal) {
    using Lines = std::vector<std::string>;
    const struct {
        int termCols, termLines;
        Lines want;
    } cases[] = {
        {80, 25, {"Pavix needs a terminal of 62 columns by 16 rows.", "Please make this window larger."}},
        {40, 10, {"Pavix needs a terminal of", "62 columns by 16 rows.", "Please make this window larger."}},
        {20, 10, {"Pavix needs a", "terminal of 62", "columns by 16 rows.", "Please make this", "window larger."}},
        {40, 2, {"Pavix needs a terminal of", "62 columns by 16 rows."}},
        {6, 3, {"Pavix", "needs", "a"}},
        {5, 9, {"Pavix", "needs", "a", "termi", "nal", "of 62", "colum", "ns by", "16"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tooSmallLines(62, 16, c.termCols, c.termLines), c.want) << c.termCols << "x" << c.termLines;

    ScreenWriter w;
    w.resize(40, 10);
    const std::string out = w.tooSmall(62, 16);
    EXPECT_NE(out.find("Pavix needs a terminal of\033[2;1H62 columns by 16 rows.\033[3;1HPlease"), std::string::npos)
        << out;
}

TEST(TerminalScreen, ResizeAndTheTooSmallNoticeRepaintEverything) {
    ScreenWriter w;
    ScreenImage im = blankImage();
    im.cells[0] = Cell{'A', 7};
    w.update(im);
    EXPECT_NE(w.tooSmall(80, 25).find("80 columns by 25 rows"), std::string::npos);
    EXPECT_NE(w.update(im).find("\033[2J"), std::string::npos);
    w.resize(100, 40);
    std::string out = w.update(im);
    EXPECT_NE(out.find("\033[2J"), std::string::npos);
    EXPECT_NE(out.find('A'), std::string::npos);
}

}  // namespace
}  // namespace pavix
