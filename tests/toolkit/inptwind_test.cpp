// The input-field engine: screens, field definitions, the field editor, navigation, the
// mouse and field display.
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/internal/inptwind_state.h>
#include <pavix/toolkit/internal/tallow_state.h>

#include "fixture.h"

namespace pavix {
namespace {

// Drives the input engine with scripted keys and mouse events and checks what FIELDINPUT hands
// back, what the engine stores and which cells and colours end up on the screen. A test defines a
// screen with SCREENINIT, then adds its fields in number order, then queues events through keys,
// type and click, and only then calls run, which consumes them. The engine and toolkit settings
// are shared state, so a test that changes a context or a setting midway puts it back or sets it
// anew before the next step that depends on it.
class InputTest : public ToolkitTest {
protected:
    // Several table tests call this again for each row, so a row starts from these settings and
    // not from those the previous row left behind.
    void SetUp() override {
        ToolkitTest::SetUp();
        MOUSEON(1);
        INPTINIT(1, 1, 0, 0, 1);  // cursor after the text, no first-key clearing, beep
    }

    // Every scripted step arrives a tick after the previous one, so that the keyboard flush
    // on entering a field never swallows keys meant for it.
    InputTest& keys(std::initializer_list<int> codes) {
        for (int k : codes) hb->wait(1).key(k);
        return *this;
    }
    InputTest& type(const std::string& text) {
        // The loop variable is unsigned so that letters above 127, such as \x81, reach the script
        // as positive codes and not as negative numbers.
        for (unsigned char ch : text) hb->wait(1).key(ch);
        return *this;
    }
    InputTest& click(int row, int col) {
        hb->wait(1).press(row, col).wait(1).release(row, col);
        return *this;
    }

    // FIELDINPUT takes field and only as both input and output: field is where to start and,
    // afterwards, the field to go to next, while only returns the field in which the input ended.
    struct Result {
        int code, only, field, mouse;
    };
    // The caller's values are edited in place, so a test reads them from its own vector after the
    // call. The mouse result starts at -1, which is no field number, so a row expecting 0 passes
    // only if the engine really wrote it.
    Result run(int s, int field, std::vector<std::string>& values, const std::string& mode = "", int only = 0) {
        Result r{0, only, field, -1};
        FIELDINPUT(s, r.field, mode, r.only, r.code, values, r.mouse);
        return r;
    }
    // Uses 23 as the normal colour, 112 as the active one and 113 for a field under the held mouse
    // button; the colour checks further down rely on these three values. Hot position, cursor
    // position and brackets stay 0.
    void text(int s, int x, int row, int col, int w, int cd = 7, const std::string& restrict = "",
              const std::string& hot = "") {
        MAKEFIELD(s, x, cd, row, col, w, 23, 112, 113, restrict, hot, 0, 0, 0);
    }
    std::string cells(int row, int col, int n) { return rowText(row, col, n); }
};

// --- MAKEFIELD and the screen checks -------------------------------------------------------

TEST_F(InputTest, MakeFieldErrors) {
    // The rows group by error: 24 is a bad field code, 25 a width the code does not allow, 26 a
    // position off the screen and 23 a zero colour, while 0 means the field is accepted.
    struct Case {
        int cd, r, c, w, bcol, act, mact;
        int err;
    };
    // Most rows sit on either side of a limit. A field may end at column 79 at the latest: column
    // 70 with width 10 covers 70 to 79 and passes, while column 71 would reach 80 and gives 26.
    // Code 8 takes widths 8 and 10 but not 9, and code 2 needs at least 3 cells. A width of 80
    // fails as a width (25) before its position matters.
    const Case cases[] = {
        {9, 5, 10, 5, 23, 112, 113, 24},  {18, 5, 10, 5, 23, 112, 113, 24},        {41, 5, 10, 5, 23, 112, 113, 24},
        {50, 5, 10, 5, 23, 112, 113, 24}, {1200, 5, 10, 5, 23, 112, 113, 24},      {11141, 5, 10, 5, 23, 112, 113, 24},
        {-1, 5, 10, 5, 23, 112, 113, 24}, {1140, 5, 10, 5, 23, 112, 113, 0},       {8, 5, 10, 9, 23, 112, 113, 25},
        {8, 5, 10, 8, 23, 112, 113, 0},   {8, 5, 10, 10, 23, 112, 113, 0},         {2, 5, 10, 2, 23, 112, 113, 25},
        {2, 5, 10, 3, 23, 112, 113, 0},   {12, 5, 10, 2, 23, 112, 113, 25},        {0, 5, 10, 16, 23, 112, 113, 25},
        {30, 5, 10, 15, 23, 112, 113, 0}, {40, 5, 10, 0, 23, 112, 113, 25},        {7, 5, 1, 79, 23, 112, 113, 0},
        {7, 5, 1, 80, 23, 112, 113, 25},  {30007, 5, 10, 0, 23, 112, 113, 25},     {7, 5, 70, 10, 23, 112, 113, 0},
        {7, 5, 71, 10, 23, 112, 113, 26}, {7, 5, 2147483647, 5, 23, 112, 113, 26},  // no overflow in the column check
        {7, 0, 10, 5, 23, 112, 113, 26},  {7, 26, 10, 5, 23, 112, 113, 26},        {7, 25, 10, 5, 23, 112, 113, 0},
        {7, 5, 0, 5, 23, 112, 113, 26},   {7, 5, 10, 5, 0, 112, 113, 23},          {7, 5, 10, 5, 23, 0, 113, 23},
        {7, 5, 10, 5, 23, 112, 0, 23},
    };
    for (const Case& c : cases) {
        // Starting the screen afresh keeps fields accepted in earlier rows from influencing this
        // one.
        SCREENINIT(1, 25, "", 14);
        int err = toolErrOf([&] { MAKEFIELD(1, 1, c.cd, c.r, c.c, c.w, c.bcol, c.act, c.mact, "", "", 0, 0, 0); });
        EXPECT_EQ(err, c.err) << "code " << c.cd << " at " << c.r << "," << c.c << " width " << c.w;
    }
}

TEST_F(InputTest, ScreenAndFieldNumberErrors) {
    // No screen has been set up yet, so even a well-formed field is refused with 21.
    EXPECT_EQ(toolErrOf([] { MAKEFIELD(1, 1, 7, 5, 10, 5, 23, 112, 113, "", "", 0, 0, 0); }), 21);
    EXPECT_EQ(toolErrOf([] { SCREENINIT(0, 25, "", 0); }), 21);
    EXPECT_EQ(toolErrOf([] { SCREENINIT(11, 25, "", 0); }), 21);
    EXPECT_EQ(toolErrOf([] { SCREENINIT(1, 30, "", 0); }), 29);
    EXPECT_EQ(toolErrOf([] { SCREENINIT(1, 43, "", 0); }), 0);
    SCREENINIT(1, 25, "", 0);
    EXPECT_EQ(toolErrOf([&] { text(1, 0, 5, 10, 5); }), 22);
    EXPECT_EQ(toolErrOf([&] { text(1, 2, 5, 10, 5); }), 22);  // count + 2
    // Fields must be added without gaps, so the screen is filled from 1 upward. Number 151 would
    // be the next in sequence, which shows that its refusal comes from the limit of 150 and not
    // from a gap.
    for (int x = 1; x <= 150; ++x) text(1, x, 5, 10, 5);
    EXPECT_EQ(toolErrOf([&] { text(1, 151, 5, 10, 5); }), 22);
    EXPECT_EQ(toolErrOf([&] { text(1, 150, 6, 10, 5); }), 0);  // replacing is fine

    // Before INPTINIT no screen can be defined.
    resetInputEngine();
    EXPECT_EQ(toolErrOf([] { SCREENINIT(1, 25, "", 0); }), 9);
}

TEST_F(InputTest, DialogScreensNeedTheDialogContext) {
    struct Case {
        int context, screen, err;
    };
    // The pairs show the highest screen accepted in each context: 10 outside a dialog, then 10
    // plus the context, so context 1 allows 11 and refuses 12.
    const Case cases[] = {{0, 10, 0}, {0, 11, 21}, {1, 11, 0}, {1, 12, 21}, {2, 12, 0}, {3, 13, 0}, {3, 14, 21}};
    for (const Case& c : cases) {
        toolkit().dialogContext = c.context;
        EXPECT_EQ(toolErrOf([&] { SCREENINIT(c.screen, 25, "", 0); }), c.err) << c.context << " " << c.screen;
    }
    // Screen 11 was set up successfully in the loop under context 1, so the 0 from FIELDAT below
    // comes from the context and not from an undefined screen.
    toolkit().dialogContext = 0;
    // Asked outside the dialog, a dialog screen is not a valid screen.
    EXPECT_EQ(FIELDAT(11), 0);
}

TEST_F(InputTest, FieldCodeDecoding) {
    struct Case {
        int cd;
        int type, word;
    };
    // A code splits into digits: the last three are the type, the thousands digit asks for auto
    // advance, and the ten-thousands digit selects 1 for auto exit, 2 for class 2 or 3 for fixed
    // choice. So 11002 is type 2 with both automatic flags. Types from 100 up are protected and
    // lose those two flags, but 30107 keeps its fixed-choice flag.
    const Case cases[] = {
        {7, 7, 0},
        {30007, 7, kFieldFixedChoice},
        {30107, 107, kFieldFixedChoice},  // mouse-select field
        {10017, 17, kFieldAutoExit},
        {20007, 7, kFieldAutoExit | kFieldClass2},  // class 2 sets the class-1 bit too
        {10107, 107, 0},                            // protected drops auto exit
        {1108, 108, 0},                             // protected drops auto advance
        {11002, 2, kFieldAutoExit | kFieldAutoAdvance},
        {40, 40, 0},
    };
    for (const Case& c : cases) {
        SCREENINIT(1, 25, "", 0);
        // Width 10 is used because the date code in the table accepts only 8 or 10.
        MAKEFIELD(1, 1, c.cd, 5, 10, 10, 23, 112, 113, "", "", 0, 0, 0);
        const InputField& f = inputEngine().screens[1].fields[0];
        EXPECT_EQ(f.type, c.type) << c.cd;
        EXPECT_EQ(f.word, c.word) << c.cd;
        // Only types below 100 count as open, and FIELDINPUT refuses a screen whose open count is
        // zero.
        EXPECT_EQ(inputEngine().screens[1].openCount, c.type >= 100 ? 0 : 1) << c.cd;
    }
}

TEST_F(InputTest, HotPositionIsWrittenBackWithBrackets) {
    SCREENINIT(1, 25, "", 14);
    // The position is passed as a variable because MAKEFIELD changes it: with brackets on, a
    // fixed-choice field adds 100, so 3 becomes 103 both here and in the stored field. The cursor
    // position stays a plain 3.
    int hp = 3;
    MAKEFIELD(1, 1, 30007, 5, 10, 6, 23, 23, 113, "", "O", hp, 3, 1);
    EXPECT_EQ(hp, 103);
    EXPECT_EQ(inputEngine().screens[1].fields[0].hp, 103);
    EXPECT_EQ(inputEngine().screens[1].fields[0].cp, 3);
    hp = 3;
    MAKEFIELD(1, 2, 7, 6, 10, 6, 23, 23, 113, "", "", hp, 3, 0);
    EXPECT_EQ(hp, 3);
    EXPECT_EQ(inputEngine().screens[1].fields[1].hp, 0);  // kept for fixed choice only
    // The hot string holds one character per field in field order, with a space for a field that
    // has none, so its index always matches the field number.
    EXPECT_EQ(inputEngine().screens[1].hot, "O ");
    hp = 2147483647;  // nothing to add to without wrapping round
    MAKEFIELD(1, 3, 30007, 7, 10, 6, 23, 23, 113, "", "", hp, 3, 1);
    EXPECT_EQ(hp, 2147483647);
}

// Restrict strings share one pool per screen, each stored as a length byte followed by its
// characters. The low ten bits of a field's word hold the 1-based position of its length byte, and
// 0 means no restriction.
TEST_F(InputTest, RestrictPool) {
    SCREENINIT(1, 25, "", 0);
    text(1, 1, 5, 10, 5, 7, "abc");
    text(1, 2, 6, 10, 5, 7, "xyz12");
    text(1, 3, 7, 10, 5, 30007, "ignored");  // buttons take no restrict string
    text(1, 4, 8, 10, 5, 107, "ignored");    // nor protected fields
    const InputScreen& sc = inputEngine().screens[1];
    EXPECT_EQ(sc.pool, std::string("\3abc\5xyz12"));
    EXPECT_EQ(sc.fields[0].word & 1023, 1);
    // The first entry takes four bytes, the length and "abc", so the second begins at position 5.
    EXPECT_EQ(sc.fields[1].word & 1023, 5);
    EXPECT_EQ(sc.fields[2].word & 1023, 0);
    // Replacing field 1 cuts its string out and moves the later one down.
    text(1, 1, 5, 10, 5, 7, "");
    EXPECT_EQ(sc.pool, std::string("\5xyz12"));
    EXPECT_EQ(sc.fields[1].word & 1023, 1);
    text(1, 1, 5, 10, 5, 17, "QR");
    EXPECT_EQ(sc.pool, std::string("\5xyz12\2QR"));
    // The moved entry fills bytes 1 to 6, so the new one is appended at 7. The pool therefore
    // follows the order of definition and not the order of field numbers.
    EXPECT_EQ(sc.fields[0].word & 1023, 7);

    // The length is kept in a single byte, so 255 characters is the longest string and 256 gives
    // error 27.
    EXPECT_EQ(toolErrOf([&] { text(1, 5, 9, 10, 5, 7, std::string(256, 'a')); }), 27);
    SCREENINIT(1, 25, "", 0);
    // Each 255-character string takes 256 bytes with its length, so three use 768. A fourth would
    // make 1024, one more than the pool holds, and gives 28.
    for (int x = 1; x <= 3; ++x) text(1, x, 5, 10, 5, 7, std::string(255, 'a'));
    EXPECT_EQ(toolErrOf([&] { text(1, 4, 6, 10, 5, 7, std::string(255, 'a')); }), 28);
    // Setting up the screen again also empties its pool; otherwise the three long strings would
    // not fit a second time.
    SCREENINIT(1, 25, "", 0);
    for (int x = 1; x <= 3; ++x) text(1, x, 5, 10, 5, 7, std::string(255, 'a'));
    EXPECT_EQ(toolErrOf([&] { text(1, 4, 6, 10, 5, 7, std::string(254, 'a')); }), 0);  // 1023 bytes
}

TEST_F(InputTest, FieldInputErrors) {
    SCREENINIT(1, 25, "", 0);
    text(1, 1, 5, 10, 5);
    text(1, 2, 6, 10, 5);
    // The values vector must have an entry for each field of the screen; one entry for two fields
    // gives 13.
    std::vector<std::string> one(1), two(2);
    int field = 1, only = 0, code = 0, mf = 0;
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(1, field, "", only, code, one, mf); }), 13);
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(2, field, "", only, code, two, mf); }), 21);
    field = 3;
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(1, field, "", only, code, two, mf); }), 22);
    // Made valid again so that the next error can come only from the ONLY% argument, which is
    // checked against the field count as well.
    field = 1;
    only = 3;
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(1, field, "", only, code, two, mf); }), 22);
    only = 0;
    // Defining a 43-line screen succeeds, but the input call on it here fails with 29, so the line
    // count is checked a second time when input starts.
    SCREENINIT(3, 43, "", 0);
    text(3, 1, 5, 10, 5);
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(3, field, "", only, code, two, mf); }), 29);
    SCREENINIT(4, 25, "", 0);
    text(4, 1, 5, 10, 5, 107);
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(4, field, "", only, code, two, mf); }), 30);
    // Replacing the only open field by a protected one leaves no open field either.
    SCREENINIT(4, 25, "", 0);
    text(4, 1, 5, 10, 5);
    // This checks that the open count goes down when a field is redefined, not merely that it is
    // counted when fields are added.
    text(4, 1, 5, 10, 5, 30107);
    EXPECT_EQ(toolErrOf([&] { FIELDINPUT(4, field, "", only, code, two, mf); }), 30);
}

// Keys sent at once, before the first field is entered: a classic program empties the
// keyboard on entering each field (they are lost, and the script runs out); a program that
// keeps keys typed ahead gets all of them, each where it was meant to go.
TEST_F(InputTest, KeysTypedAheadKeptOnlyWhenAsked) {
    for (const bool keep : {false, true}) {
        TerminalOptions options;
        options.keepTypeAhead = keep;
        hb = &useHeadless(25, options);
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
        INPTINIT(1, 1, 0, 0, 1);
        SCREENINIT(1, 25, "E", 0);
        for (int x = 1; x <= 3; ++x) text(1, x, 4 + x, 10, 5);
        hb->keys({kTab, kTab, 'x', kEsc});
        std::vector<std::string> values(3);
        if (!keep) {
            EXPECT_THROW(run(1, 1, values), ScriptExhausted);
            continue;
        }
        const Result r = run(1, 1, values);
        EXPECT_EQ(r.code, 27);
        EXPECT_EQ(r.only, 3);
        EXPECT_EQ(values[2], "x");
        EXPECT_EQ(values[0] + values[1], "");
    }
}

// --- the field editor ----------------------------------------------------------------------

// One key (or a few) on a single auto-exit text field holding "abc", cursor after the text;
// keys that stay in the field are followed by Enter so that the value can be read.
TEST_F(InputTest, KeyTableOrdinaryField) {
    // Ctrl+E arrives as character 5 and empties the field.
    const int E = 5;
    struct Case {
        const char* name;
        const char* options;
        std::vector<int> keys;
        int code;
        const char* value;
        int bells;
    };
    // A row that gives 13 usually stays in the field until the final Enter, while other codes come
    // from the key that ended the input. Option letters work in either case: "u" enables PgUp and
    // "D" PgDn. In the full-field row "abc" plus d to j fills all ten cells, so only k rings. In
    // the last row the four up, down and Ctrl keys, Right at the end and Left at 0 ring six times;
    // Home moves silently and Tab still leaves.
    const std::vector<Case> cases = {
        {"enter", "", {kEnter}, 13, "abc", 0},
        {"tab", "", {kTab}, 15, "abc", 0},
        {"shift tab", "", {kShiftTab}, 14, "abc", 0},
        {"esc restores", "", {'x', 'y', kEsc, kEnter}, 13, "abc", 0},
        {"esc with E", "E", {kEsc}, 27, "abc", 0},
        {"space typed", "", {kLeft, ' ', kEnter}, 13, "ab c", 0},
        {"character", "", {'x', kEnter}, 13, "abcx", 0},
        {"backspace", "", {kBackspace, kEnter}, 13, "ab", 0},
        {"backspace at 0", "", {kHome, kBackspace, kEnter}, 13, "abc", 1},
        {"ctrl e", "", {E, 'z', kEnter}, 13, "z", 0},
        {"left", "", {kLeft, 'x', kEnter}, 13, "abxc", 0},
        {"left at 0", "", {kHome, kLeft}, 14, "abc", 0},
        {"right at end", "", {kRight}, 15, "abc", 0},
        {"right", "", {kHome, kRight, 'x', kEnter}, 13, "axbc", 0},
        {"up", "", {kUp}, 16, "abc", 0},
        {"down", "", {kDown}, 19, "abc", 0},
        {"ctrl home", "", {kCtrlHome}, 17, "abc", 0},
        {"ctrl end", "", {kCtrlEnd}, 18, "abc", 0},
        {"del", "", {kHome, kDel, kEnter}, 13, "bc", 0},
        {"del at end", "", {kDel, kEnter}, 13, "abc", 0},
        {"ins overwrites", "", {kHome, kIns, 'X', 'Y', kEnter}, 13, "XYc", 0},
        {"overwrite grows at end", "", {kIns, 'd', kEnter}, 13, "abcd", 0},
        {"home", "", {kHome, 'X', kEnter}, 13, "Xabc", 0},
        {"end", "", {kHome, kEnd, 'X', kEnter}, 13, "abcX", 0},
        {"f1 refused", "", {kF1, kEnter}, 13, "abc", 1},
        {"f1", "1", {kF1}, 1, "abc", 0},
        {"f9", "9", {kF9}, 9, "abc", 0},
        {"f10", "0", {kF10}, 10, "abc", 0},
        {"pgup", "u", {kPgUp}, 11, "abc", 0},
        {"pgdn", "D", {kPgDn}, 12, "abc", 0},
        {"pgdn refused", "U", {kPgDn, kEnter}, 13, "abc", 1},
        {"control character", "", {1, kEnter}, 13, "abc", 1},
        {"character 127 ignored", "", {127, kEnter}, 13, "abc", 0},
        {"other extended key", "", {kF1 + 256 * 30, kEnter}, 13, "abc", 1},
        {"alt key without hot field", "", {altKeyFor('Q'), kEnter}, 13, "abc", 1},
        {"insert into a full field", "", {'d', 'e', 'f', 'g', 'h', 'i', 'j', 'k', kEnter}, 13, "abcdefghij", 1},
        {"overwrite at the width", "", {kIns, 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', kEnter}, 13, "abcdefghij", 1},
        {"option S keeps arrows", "S", {kUp, kDown, kCtrlHome, kCtrlEnd, kRight, kHome, kLeft, kTab}, 15, "abc", 6},
    };
    for (const Case& c : cases) {
        // Without a fresh start the insert or overwrite state and the event script of one row
        // could carry into the next.
        SetUp();
        SCREENINIT(1, 25, c.options, 14);
        // With auto exit in the code, a key that would normally move to another field ends the
        // input instead, which makes its exit code visible.
        text(1, 1, 5, 10, 10, 10007);
        std::vector<std::string> v = {"abc"};
        // The keys are queued one by one because the helper takes an initializer list, which
        // cannot be built from a vector at run time.
        for (int k : c.keys) keys({k});
        // The bell count is compared as a difference, so bells rung before the call do not matter.
        int bells = hb->bells;
        Result r = run(1, 1, v);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(v[0], c.value) << c.name;
        EXPECT_EQ(hb->bells - bells, c.bells) << c.name;
        EXPECT_EQ(r.only, 1) << c.name;
        // Proves that no key ended the input early; unread keys would otherwise pass unnoticed
        // whenever code and value happen to match.
        EXPECT_TRUE(hb->scriptDone()) << c.name;
    }
}

// The same keys on button 1 of two buttons "< OK >" (hot O) and "< CANCEL >" (hot C).
TEST_F(InputTest, KeyTableFixedChoiceField) {
    struct Case {
        const char* name;
        const char* options;
        std::vector<int> keys;
        int code;
        int field;
        int bells;
    };
    // The field column is the one the engine would go to next, while the input itself ended on
    // button 1. Enter gives 2, and Up also gives 2 because it wraps from the first field to the
    // last. A hot character returns 50 with the field that owns it, ignoring case, so 'c' finds
    // "C". Unlike in a text field, Del, Ins, Home and End are each refused here, which accounts
    // for four bells.
    const std::vector<Case> cases = {
        {"enter", "", {kEnter}, 13, 2, 0},
        {"tab", "", {kTab}, 15, 2, 0},
        {"shift tab", "", {kShiftTab}, 14, 1, 0},  // no open field before it in reading order
        {"esc ignored", "", {kEsc, kEnter}, 13, 2, 0},
        {"esc with E", "E", {kEsc}, 27, 1, 0},
        {"space", "", {' '}, 32, 1, 0},
        {"hot character of another field", "", {'c'}, 50, 2, 0},
        {"own hot character", "", {'O'}, 50, 1, 0},
        {"unknown character", "", {'z', kEnter}, 13, 2, 1},
        {"backspace", "", {kBackspace, kEnter}, 13, 2, 1},
        {"ctrl e", "", {5, kEnter}, 13, 2, 1},
        {"left", "", {kLeft}, 14, 1, 0},
        {"right", "", {kRight}, 15, 2, 0},
        {"up", "", {kUp}, 16, 2, 0},
        {"down", "", {kDown}, 19, 2, 0},
        {"ctrl home", "", {kCtrlHome}, 17, 1, 0},
        {"ctrl end", "", {kCtrlEnd}, 18, 2, 0},
        {"del ins home end refused", "", {kDel, kIns, kHome, kEnd, kEnter}, 13, 2, 4},
        {"f2", "2", {kF2}, 2, 1, 0},
        {"f2 refused", "", {kF2, kEnter}, 13, 2, 1},
        {"character 127", "", {127, kEnter}, 13, 2, 1},
        {"control character", "", {2, kEnter}, 13, 2, 1},
        {"alt hot key", "", {altKeyFor('c')}, 50, 2, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SCREENINIT(1, 25, c.options, 14);
        // Hot and cursor position are both 3, the first letter after "< " in either button's text.
        MAKEFIELD(1, 1, 30007, 10, 10, 6, 23, 23, 113, "", "O", 3, 3, 1);
        MAKEFIELD(1, 2, 30007, 10, 20, 10, 23, 23, 113, "", "C", 3, 3, 1);
        std::vector<std::string> v = {"< OK >", "< CANCEL >"};
        for (int k : c.keys) keys({k});
        int bells = hb->bells;
        Result r = run(1, 1, v);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.field, c.field) << c.name;
        EXPECT_EQ(r.only, 1) << c.name;
        EXPECT_EQ(hb->bells - bells, c.bells) << c.name;
        // No key may change the text of a button, whatever it returns.
        EXPECT_EQ(v[0], "< OK >") << c.name;
    }
}

// Without the beep setting refused keys are silent, while the keys that always beep still do.
TEST_F(InputTest, BeepSettingOnlySilencesRefusedKeys) {
    struct Case {
        const char* name;
        const char* options;
        bool button;
        std::vector<int> keys;
        int bells;
    };
    // The silent rows are function and extended keys that are not enabled, characters the restrict
    // string refuses, and Del on a button. The rest ring regardless of the setting. In the
    // full-field row "ab" takes a and b up to width 4, so only c rings.
    const std::vector<Case> cases = {
        {"f1 not enabled", "", false, {kF1}, 0},
        {"other extended key", "", false, {kF1 + 256 * 30}, 0},
        {"letter refused by the restrict string", "", false, {'q'}, 0},
        {"backspace at 0", "", false, {kHome, kBackspace}, 1},
        {"control character", "", false, {1}, 1},
        {"insert into a full field", "", false, {'a', 'b', 'c'}, 1},
        {"arrow kept by option S", "S", false, {kUp}, 1},
        {"del on a button", "", true, {kDel}, 0},
        {"unknown character on a button", "", true, {'z'}, 1},
        {"backspace on a button", "", true, {kBackspace}, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        // Has to follow SetUp, which switches the beep on.
        INPTINIT(1, 1, 0, 0, 0);
        SCREENINIT(1, 25, c.options, 14);
        if (c.button) MAKEFIELD(1, 1, 30007, 5, 10, 6, 23, 23, 113, "", "O", 3, 3, 1);
        else text(1, 1, 5, 10, 4, 10007, "abcd");
        std::vector<std::string> v = {c.button ? "< OK >" : "ab"};
        for (int k : c.keys) keys({k});
        // All these keys stay in the field, so Enter is needed to end the run before the script
        // runs dry.
        keys({kEnter});
        int bells = hb->bells;
        run(1, 1, v);
        EXPECT_EQ(hb->bells - bells, c.bells) << c.name;
    }
}

TEST_F(InputTest, FirstKeyClearing) {
    // Turns on both the cursor at the start of the text and first-key clearing. The cursor setting
    // matters for the third row: Right moves from before h to before e, and the x goes in there,
    // giving "hxello".
    INPTINIT(1, 1, 1, 1, 1);
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 10, 10007);
    MAKEFIELD(1, 2, 10000 + 0, 6, 10, 5, 23, 112, 113, "", "", 0, 0, 0);
    struct Case {
        int x;
        const char* old;
        std::vector<int> keys;
        const char* value;
    };
    const std::vector<Case> cases = {
        {1, "hello", {'x', kEnter}, "x"},
        {1, "hello", {' ', 'y', kEnter}, "y"},          // Space empties and stays
        {1, "hello", {kRight, 'x', kEnter}, "hxello"},  // an editing key ends the clearing
        {2, "123", {'7', kEnter}, "7"},
        {2, "123", {'-', '5', kEnter}, "-5"},  // minus as the first key
    };
    for (const Case& c : cases) {
        std::vector<std::string> v = {"", ""};
        v[static_cast<size_t>(c.x - 1)] = c.old;
        for (int k : c.keys) keys({k});
        run(1, c.x, v);
        EXPECT_EQ(v[static_cast<size_t>(c.x - 1)], c.value) << c.old;
    }
}

TEST_F(InputTest, CaseRulesAndRestrictStrings) {
    SCREENINIT(1, 25, "", 14);
    // Type 17 turns letters into upper case and type 27 into lower case, while type 7 leaves them
    // alone. That is why the fourth field refuses X although its restrict string contains x.
    text(1, 1, 5, 10, 10, 10017);
    text(1, 2, 6, 10, 10, 10027);
    text(1, 3, 7, 10, 10, 10017, "0123456789ABCDEF");
    text(1, 4, 8, 10, 10, 10007, "xyz");
    struct Case {
        int x;
        std::string typed;
        std::string value;
    };
    const std::vector<Case> cases = {
        {1, "abz\x81\x94\x84\xa4!", "ABZ\x9a\x99\x8e\xa5!"},
        {2, "ABZ\x9a\x99\x8e\xa5!", "abz\x81\x94\x84\xa4!"},
        {3, "1aG2f", "1A2F"},  // upper-cased before the restrict check; G refused
        {4, "xXyaz", "xyz"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v(4);
        type(c.typed);
        keys({kEnter});
        run(1, c.x, v);
        EXPECT_EQ(v[static_cast<size_t>(c.x - 1)], c.value) << c.x;
    }
    // Values are cased when the screen starts.
    std::vector<std::string> v = {"  Hello ", "WORLD", "", ""};
    // Besides the casing this shows that the blanks around a value are trimmed when the screen
    // starts, since "  Hello " comes back as "HELLO".
    run(1, 1, v, "VIEW");
    EXPECT_EQ(v[0], "HELLO");
    EXPECT_EQ(v[1], "world");
    EXPECT_EQ(cells(5, 10, 10), "HELLO     ");
}

TEST_F(InputTest, NumberAndDateTyping) {
    SCREENINIT(1, 25, "", 14);
    // The last digit is the number of decimals for the first two fields, 2 and 0; code 8 is a date
    // typed as month, day and year with dashes.
    MAKEFIELD(1, 1, 10002, 5, 10, 8, 23, 112, 113, "", "", 0, 0, 0);
    MAKEFIELD(1, 2, 10000, 6, 10, 5, 23, 112, 113, "", "", 0, 0, 0);
    MAKEFIELD(1, 3, 10008, 7, 10, 10, 23, 112, 113, "", "", 0, 0, 0);
    struct Case {
        int x;
        std::string typed;
        std::string value;
    };
    // A value is completed on leaving the field, so "12" becomes "12.00" with two decimals. In the
    // first row the a and the second point are dropped and the 6 still follows the 5, giving
    // "12.56".
    const std::vector<Case> cases = {
        {1, "1a2.5.6", "12.56"},  // letters and a second decimal point refused
        {1, "1-2", "12.00"},      // minus only at position 0
        {1, "-3.5", "-3.50"},
        {2, "4.2", "42"},  // no decimals: no decimal point
        {3, "02/29-1992", "0229-1992"},
        {3, "02-29-1992", "02-29-1992"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v(3);
        type(c.typed);
        keys({kEnter});
        // The slash is refused while typing, which leaves "0229-1992". That is no valid date, so
        // the first Enter does not leave the field; Ctrl+E empties it and the second Enter gets
        // out.
        if (c.x == 3 && c.value == "0229-1992") keys({5, kEnter});  // refused value: empty it
        run(1, c.x, v);
        // The table value for this row is only what stands in the field before it is emptied, so
        // the result to expect is an empty string.
        if (c.value == "0229-1992") EXPECT_EQ(v[2], "") << c.typed;
        else EXPECT_EQ(v[static_cast<size_t>(c.x - 1)], c.value) << c.typed;
    }
    // The decimal comma.
    INPTINIT(1, 0, 0, 0, 1);
    std::vector<std::string> v(3);
    type("3.,5");
    keys({kEnter});
    run(1, 1, v);
    EXPECT_EQ(v[0], "3,50");
    // Leaving a number field shows it right-aligned.
    EXPECT_EQ(cells(5, 10, 8), "    3,50");
}

TEST_F(InputTest, RefusedValueKeepsTheCursorInTheField) {
    SCREENINIT(1, 25, "1", 14);
    MAKEFIELD(1, 1, 3, 5, 10, 5, 23, 112, 113, "", "", 0, 0, 0);  // three decimals, width 5
    text(1, 2, 6, 10, 10);
    std::vector<std::string> v = {"1", ""};
    // 123.400 does not fit: Tab and Down stay in the field; Esc brings the old value back.
    keys({5});
    type("123.4");
    keys({kTab, kDown, kEsc, kTab});
    type("b");
    keys({kF1});
    int bells = hb->bells;
    Result r = run(1, 1, v);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(v[0], "1.000");
    EXPECT_EQ(v[1], "b");
    // One bell each for the refused Tab and the refused Down. Esc and the second Tab are silent,
    // because the restored value is valid again.
    EXPECT_EQ(hb->bells - bells, 2);

    // With option "E", Esc ends the input but does not hand back a value that fails the check.
    SCREENINIT(1, 25, "E", 14);
    MAKEFIELD(1, 1, 8, 5, 10, 10, 23, 112, 113, "", "", 0, 0, 0);
    text(1, 2, 6, 10, 10);
    v = {"01-01-1990", ""};
    keys({5});
    // Month 13 makes the date invalid, so Tab is refused and the wrong text is still in the field
    // when Esc arrives.
    type("13-01-1992");
    keys({kTab, kEsc});
    r = run(1, 1, v);
    EXPECT_EQ(r.code, 27);
    EXPECT_EQ(v[0], "01-01-1990");
}

TEST_F(InputTest, EntryCutsLongValues) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 4, 10007);
    MAKEFIELD(1, 2, 10002, 6, 10, 4, 23, 112, 113, "", "", 0, 0, 0);
    std::vector<std::string> v = {"abcdefg", "123.45"};
    run(1, 1, v, "VIEW");
    EXPECT_EQ(cells(5, 10, 4), "abcd");
    EXPECT_EQ(cells(6, 10, 4), "****");  // numbers that do not fit show asterisks
    keys({kEnter});
    run(1, 1, v);
    EXPECT_EQ(v[0], "abcd");
    // The long number is set again so that entering field 2 starts from it, whatever the two runs
    // above left in the vector.
    v[1] = "123.45";
    keys({kEnter});
    run(1, 2, v);
    EXPECT_EQ(v[1], "");  // a number too long for the field is emptied on entry
}

// --- navigation ----------------------------------------------------------------------------

// Fields out of reading order: 1 at (5,10), 2 at (3,10), 3 at (5,30), 4 protected at
// (4,10), 5 at (25,10) on the last row.
class NavigationTest : public InputTest {
protected:
    // Option "1" lets F1 end the input. None of these fields has auto exit, so Tab, Enter and the
    // arrows really move between them.
    void SetUp() override {
        InputTest::SetUp();
        SCREENINIT(1, 25, "1", 14);
        text(1, 1, 5, 10, 8);
        text(1, 2, 3, 10, 8);
        text(1, 3, 5, 30, 8);
        text(1, 4, 4, 10, 8, 107);
        text(1, 5, 25, 10, 8);
    }
};

TEST_F(NavigationTest, ReadingOrderAndFieldNumbers) {
    struct Case {
        const char* mode;
        std::vector<int> keys;
        std::vector<std::string> values;
        int only;
    };
    // Each typed letter lands in the field the cursor has reached, so the values record the path.
    // In the second row Up wraps from 1 to 5, skips 4 to reach 3, and Down returns through 5 to 1.
    // Ctrl+Home goes to field 1 although field 2 stands higher on the screen. In mode "U" Tab
    // wraps from 5 to 1, while in reading order it stops at the last field.
    const std::vector<Case> cases = {
        // Tab: 1 -> 3 -> 5 (last row) -> stays at 5; Enter wraps to 1; Shift+Tab 1 -> 2.
        {"", {'a', kTab, 'b', kTab, 'c', kTab, 'd', kEnter, 'e', kShiftTab, 'f'}, {"ae", "f", "b", "", "cd"}, 2},
        // Up and Down follow numbers and skip the protected field 4.
        {"", {kUp, 'a', kUp, 'b', kDown, 'c', kDown, 'd', kUp, 'e'}, {"d", "", "b", "", "ace"}, 5},
        {"", {kCtrlEnd, 'a', kCtrlHome, 'b'}, {"b", "", "", "", "a"}, 1},
        {"", {kDown, kDown, 'a'}, {"", "", "a", "", ""}, 3},
        // Mode "U": Tab and Shift+Tab follow field numbers.
        {"U", {kTab, 'a', kTab, 'b', kTab, 'c', kTab, 'd', kShiftTab, kShiftTab, 'e'}, {"d", "a", "be", "", "c"}, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> v(5);
        for (int k : c.keys) keys({k});
        keys({kF1});
        Result r = run(1, 1, v, c.mode);
        EXPECT_EQ(r.code, 1) << c.mode;
        EXPECT_EQ(v, c.values) << c.mode << " " << c.keys.size();
        // F1 does not move on, so the field returned equals the one where the input ended.
        EXPECT_EQ(r.only, c.only) << c.keys.size();
        EXPECT_EQ(r.field, c.only) << c.keys.size();
    }
}

TEST_F(NavigationTest, StartOnProtectedFieldAndAltKeys) {
    // Replaces the five fields of the set-up, since setting up a screen again removes its fields.
    SCREENINIT(1, 25, "1", 14);
    text(1, 1, 5, 10, 8, 7, "", "A");
    text(1, 2, 5, 20, 8, 107, "", "B");
    text(1, 3, 5, 30, 8, 7, "", "n");
    std::vector<std::string> v(3);
    // Alt+N is the hot key of the field already being edited, so y simply follows x. Alt+A then
    // jumps to field 1 for the z. Neither jump ends the input, unlike on a button, and the case of
    // the hot character does not matter.
    keys({'x', altKeyFor('N'), 'y', altKeyFor('a'), 'z', kF1});
    Result r = run(1, 2, v);  // starts on the protected field 2: skips forward to 3
    EXPECT_EQ(v[0], "z");
    EXPECT_EQ(v[2], "xy");
    EXPECT_EQ(r.only, 1);
}

TEST_F(InputTest, AutoAdvanceAndAutoExit) {
    SCREENINIT(1, 25, "1", 14);
    text(1, 1, 5, 10, 3, 1007);
    text(1, 2, 6, 10, 5);
    std::vector<std::string> v(2);
    // Field 1 is three cells wide, so c fills it and moves the cursor on at once; x is then the
    // first character of field 2.
    type("abcx");
    keys({kF1});
    Result r = run(1, 1, v);
    EXPECT_EQ(v, (std::vector<std::string>{"abc", "x"}));
    EXPECT_EQ(r.only, 2);

    struct Case {
        int cd;
        std::vector<int> keys;
        int code, only, field;
    };
    // The input ends in field 1 each time, yet field already names the next one. A full field with
    // both flags ends with code 20 without any leaving key. Shift+Tab finds no field before 1 and
    // stays there, whereas Up wraps to 2.
    const std::vector<Case> cases = {
        {11007, {'a', 'b', 'c'}, 20, 1, 2},  // auto advance and auto exit
        {10007, {'a', kTab}, 15, 1, 2},     {10007, {kEnter}, 13, 1, 2},
        {20007, {kShiftTab}, 14, 1, 1},  // class 2 ends the input like auto exit
        {10007, {kUp}, 16, 1, 2},
    };
    for (const Case& c : cases) {
        SCREENINIT(1, 25, "1", 14);
        text(1, 1, 5, 10, 3, c.cd);
        text(1, 2, 6, 10, 5);
        std::vector<std::string> w(2);
        for (int k : c.keys) keys({k});
        Result res = run(1, 1, w);
        EXPECT_EQ(res.code, c.code) << c.cd;
        EXPECT_EQ(res.only, c.only) << c.cd;
        EXPECT_EQ(res.field, c.field) << c.cd;
    }
}

TEST_F(InputTest, ViewModeOnlyShows) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 6);
    text(1, 2, 6, 10, 6);
    std::vector<std::string> v = {"one", "two"};
    Result r = run(1, 2, v, "VIEW");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.only, 2);
    EXPECT_EQ(cells(5, 10, 6), "one   ");
    // The start field is shown in the normal colour too; view mode gives no field the active one.
    EXPECT_EQ(cellAt(5, 10).attr, 23);
    // With ONLY% set only that field is shown.
    v = {"uno", "dos"};
    // Field 1 keeps "one" on the screen although its value is now "uno", which shows that it was
    // not redrawn.
    run(1, 1, v, "VIEW", 2);
    EXPECT_EQ(cells(5, 10, 6), "one   ");
    EXPECT_EQ(cells(6, 10, 6), "dos   ");
}

// --- the mouse -----------------------------------------------------------------------------

TEST_F(InputTest, MouseClicks) {
    // Builds the same five fields with the options a case needs: two text fields, a button, a
    // mouse-select field and, above the button on row 7, an auto-exit field.
    auto screen = [&](const std::string& options) {
        SCREENINIT(1, 25, options, 14);
        text(1, 1, 5, 10, 8);
        text(1, 2, 6, 10, 8);
        MAKEFIELD(1, 3, 30007, 8, 10, 6, 23, 23, 113, "", "O", 3, 3, 1);
        MAKEFIELD(1, 4, 30107, 9, 10, 6, 23, 23, 113, "", "", 0, 0, 0);
        text(1, 5, 7, 10, 8, 10007);
    };
    struct Case {
        const char* name;
        const char* options;
        int row, col;
        int code, only, mouse;
    };
    // Code 100 means a click on a field that ends the input, 200 a click outside all fields, which
    // needs option "O". The mouse result carries a field number only for the mouse-select field;
    // for an outside click, only stays on the field being edited.
    const Case cases[] = {
        {"button", "", 8, 12, 100, 3, 0},
        {"mouse-select field", "", 9, 11, 100, 4, 4},
        {"auto-exit field", "", 7, 10, 100, 5, 0},
        {"outside with O", "O", 20, 40, 200, 1, 0},
    };
    for (const Case& c : cases) {
        screen(c.options);
        std::vector<std::string> v = {"", "", "< OK >", "[x]", ""};
        click(c.row, c.col);
        Result r = run(1, 1, v);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.only, c.only) << c.name;
        EXPECT_EQ(r.mouse, c.mouse) << c.name;
        // The field remembered from the click must be cleared by the time the input returns, so
        // that it cannot be taken for a later click.
        EXPECT_EQ(inputEngine().mouseField, 0) << c.name;
    }
    // A click on an ordinary field moves the editing there; outside without "O" goes on.
    screen("1");
    std::vector<std::string> v = {"", "", "< OK >", "[x]", ""};
    type("a");
    click(6, 12);
    type("b");
    click(20, 40);
    type("c");
    keys({kF1});
    Result r = run(1, 1, v);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(v[0], "a");
    EXPECT_EQ(v[1], "bc");

    // A field entered by a click keeps its text even when first-key clearing is on.
    INPTINIT(1, 1, 0, 1, 1);
    screen("1");
    v = {"", "old", "< OK >", "[x]", ""};
    click(6, 12);
    type("X");
    keys({kF1});
    run(1, 1, v);
    EXPECT_EQ(v[1], "oldX");

    // The message box's screen never ends on a click outside, even with option "O".
    toolkit().dialogContext = 3;
    SCREENINIT(13, 25, "O1", 14);
    text(13, 1, 5, 10, 8);
    v = {""};
    click(20, 40);
    type("a");
    keys({kF1});
    r = run(13, 1, v);
    toolkit().dialogContext = 0;
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(v[0], "a");
}

TEST_F(InputTest, ClickInsideTheFieldMovesTheCursor) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 10, 10007);
    std::vector<std::string> v = {"abcdef"};
    // Column 12 is two cells into the field, so X goes between b and c. The second click points at
    // offset 9, but the text now has seven characters, and Y is appended after them.
    click(5, 12);
    type("X");
    click(5, 19);  // beyond the text: the cursor goes to its end
    type("Y");
    keys({kEnter});
    run(1, 1, v);
    EXPECT_EQ(v[0], "abXcdefY");
}

TEST_F(InputTest, HeldButtonShowsTheMouseActiveColour) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 8);
    text(1, 2, 6, 10, 8);
    MAKEFIELD(1, 3, 7, 7, 10, 8, 23, 112, 23, "", "", 0, 0, 0);  // MACTCOL = BCOL: active colour
    std::vector<std::string> v(3);
    hb->setIdleLimitMs(500);
    hb->wait(1).press(6, 11).wait(1).move(7, 12);  // the script ends with the button held
    // The exception stops the run while the button is still down, which leaves the screen as it
    // was at that moment, so the colours can be checked.
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(cellAt(6, 10).attr, 23);  // back to normal after the pointer left it
    EXPECT_EQ(cellAt(7, 10).attr, 112);
    EXPECT_EQ(cellAt(5, 10).attr, 112);  // the field with the cursor keeps its active colour
    // Starts over with an empty script and the button up. This time the pointer stays on field 2,
    // whose own mouse colour differs from its normal one, so 113 shows instead of the active
    // colour.
    SetUp();
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 8);
    text(1, 2, 6, 10, 8);
    hb->setIdleLimitMs(500);
    hb->wait(1).press(6, 11);
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(cellAt(6, 10).attr, 113);
}

TEST_F(InputTest, ButtonHeldAtTheStartCountsAsAClick) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 8);
    MAKEFIELD(1, 2, 30007, 8, 10, 6, 23, 23, 113, "", "", 0, 0, 0);
    // Pressed without a wait, so the button is already down before the input starts; the release
    // comes a tick later, during the run, and completes the click on the button.
    hb->press(8, 11);
    EXPECT_EQ(MOUSELEFT(), 1);
    hb->wait(1).release(8, 11);
    std::vector<std::string> v = {"", "< OK >"};
    Result r = run(1, 1, v);
    EXPECT_EQ(r.code, 100);
    EXPECT_EQ(r.only, 2);
}

TEST_F(InputTest, FieldAt) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 5);
    MAKEFIELD(1, 2, 30107, 6, 10, 5, 23, 23, 113, "", "", 0, 0, 0);
    struct Case {
        int row, col, field;
    };
    // A field answers for its own cells and for the one just after them: with width 5 at column 10
    // that is 10 to 15, and 16 is outside.
    const Case cases[] = {{5, 9, 0}, {5, 10, 1}, {5, 14, 1}, {5, 15, 1}, {5, 16, 0}, {4, 12, 0}, {6, 12, 2}};
    for (const Case& c : cases) {
        hb->move(c.row, c.col);
        EXPECT_EQ(FIELDAT(1), c.field) << c.row << "," << c.col;
    }
    EXPECT_EQ(inputEngine().mouseField, 2);  // a mouse-select field found is remembered
    EXPECT_EQ(FIELDAT(2), 0);                // not initialised
    // The pointer is still at (6,12) from the last row of the table, which lies on the field
    // defined below. Context 1 makes screen 11 valid for both calls.
    toolkit().dialogContext = 1;
    SCREENINIT(11, 25, "", 14);
    text(11, 1, 6, 10, 5);
    EXPECT_EQ(FIELDAT(11), 1);
    toolkit().dialogContext = 0;
}

// --- display -------------------------------------------------------------------------------

TEST_F(InputTest, HotPositionAndBrackets) {
    SCREENINIT(1, 25, "", 14);
    MAKEFIELD(1, 1, 30007, 5, 10, 6, 23, 48, 113, "", "O", 3, 3, 1);
    MAKEFIELD(1, 2, 30007, 5, 20, 6, 23, 48, 113, "", "C", 3, 3, 0);
    std::vector<std::string> v = {"< OK >", "< NO >"};
    run(1, 1, v, "VIEW");
    EXPECT_EQ(cellAt(5, 10).attr, 23);
    // The hot character stands at column 10 + 3 - 1 = 12. It keeps the background of the field's
    // colour and takes the foreground 14 given to SCREENINIT: 23 is 0x17, so the cell becomes
    // 0x1E.
    EXPECT_EQ(cellAt(5, 12).attr, (23 & 0xF0) | 14);
    EXPECT_EQ(cellAt(5, 22).attr, (23 & 0xF0) | 14);
    // Active: the hot colour over the active background; brackets only on field 1.
    hb->setIdleLimitMs(500);
    // Running out of script interrupts the input with field 1 still active, so its active colours
    // can be read from the screen.
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(cellAt(5, 11).attr, 48);
    EXPECT_EQ(cellAt(5, 12).attr, (48 & 0xF0) | 14);
    // The brackets at the first and last cell use the normal background with the bracket colour
    // 15, giving 0x1F, while the cells between them have the active background.
    EXPECT_EQ(cellAt(5, 10).attr, (23 & 0xF0) | 15);
    EXPECT_EQ(cellAt(5, 15).attr, (23 & 0xF0) | 15);
    // The cursor rests on character CP% (3).
    EXPECT_EQ(screenImage().cursorRow, 5);
    EXPECT_EQ(screenImage().cursorCol, 12);

    // Monochrome: the normal attribute with its nibbles exchanged, bits 3 and 7 cleared.
    INITWIND(1, 1, 8, 1, 15);
    MAKEFIELD(1, 1, 30007, 5, 10, 6, 0x9F, 112, 113, "", "O", 3, 3, 0);
    run(1, 1, v, "VIEW");
    // Exchanging the nibbles of 0x9F gives 0xF9; clearing bit 7 leaves 0x79 and clearing bit 3
    // leaves 0x71.
    EXPECT_EQ(cellAt(5, 12).attr, 0x71);
    // With bright backgrounds on, bits 3 and 7 are kept.
    SETBLINK(1);
    run(1, 1, v, "VIEW");
    EXPECT_EQ(cellAt(5, 12).attr, 0xF9);
    SETBLINK(0);

    // Without a bracket colour the first and last cells keep the active colour.
    INITWIND(1, 1, 8, 0, 0);
    MAKEFIELD(1, 1, 30007, 5, 10, 6, 23, 48, 113, "", "O", 3, 3, 1);
    hb->setIdleLimitMs(500);
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(cellAt(5, 10).attr, 48);
    EXPECT_EQ(cellAt(5, 15).attr, 48);
}

TEST_F(InputTest, CursorShapes) {
    SCREENINIT(1, 25, "", 14);
    text(1, 1, 5, 10, 8);
    std::vector<std::string> v = {"ab"};
    hb->setIdleLimitMs(500);
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(screenImage().cursorStart, 6);
    EXPECT_EQ(screenImage().cursorEnd, 7);
    EXPECT_EQ(screenImage().cursorCol, 12);  // after the text
    hb->setIdleLimitMs(500);
    keys({kIns});
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(screenImage().cursorStart, 1);
    EXPECT_EQ(screenImage().cursorEnd, 7);
    // With the cursor-at-start setting, on the first character.
    INPTINIT(1, 1, 1, 0, 1);
    hb->setIdleLimitMs(500);
    EXPECT_THROW(run(1, 1, v), ScriptExhausted);
    EXPECT_EQ(screenImage().cursorCol, 10);
}

TEST_F(InputTest, ShowFieldAndCursorRestore) {
    SCREENINIT(1, 25, "", 14);
    MAKEFIELD(1, 1, 2, 5, 10, 8, 23, 112, 113, "", "", 0, 0, 0);
    text(1, 2, 6, 10, 8, 10017);
    SHOWFIELD(1, 1, " 3.5 ");
    // SHOWFIELD formats as the input does: the blanks are trimmed, the number gets its two
    // decimals and stands at the right edge of the eight cells.
    EXPECT_EQ(cells(5, 10, 8), "    3.50");
    EXPECT_EQ(cellAt(5, 10).attr, 23);
    SHOWFIELD(1, 2, "abc");
    EXPECT_EQ(cells(6, 10, 8), "ABC     ");
    SHOWFIELD(1, 3, "x");  // no such field: nothing happens
    SHOWFIELD(0, 1, "x");

    // Puts the cursor away from both fields, so that finding it there again proves that the input
    // restored it.
    setCursorPos(20, 5);
    int32_t before = GETCURS();
    std::vector<std::string> v = {"", ""};
    // Down moves to field 2, whose auto exit lets Enter end the input; Enter in field 1 would only
    // move on.
    keys({kDown, kEnter});
    run(1, 1, v);
    EXPECT_EQ(GETCURS(), before);
}

TEST_F(InputTest, InputCloseRemovesWindow21) {
    APRINT(1, "under", 5, 10, 7);
    // The caller context is raised just for creating window 21 and dropped again at once, so
    // INPTCLOSE runs with the ordinary context and must still be able to remove the window.
    toolkit().callerContext = 3;
    MAKEWIND(21, "", 4, 8, 20, 5, 23, 1);
    toolkit().callerContext = 0;
    EXPECT_NE(cells(5, 10, 5), "under");
    INPTCLOSE(1);
    EXPECT_EQ(cells(5, 10, 5), "under");
    // The number must be free again after closing, so that window 21 can be created a second time
    // below.
    EXPECT_EQ(WINDFREE(21), 1);
    EXPECT_EQ(toolkit().callerContext, 0);

    toolkit().callerContext = 3;
    MAKEWIND(21, "", 4, 8, 20, 5, 23, 1);
    toolkit().callerContext = 0;
    INPTCLOSE(0);  // frees the saved copy, leaves the screen
    // The window's cells still cover the text, yet its number is free, so the old screen contents
    // can no longer be brought back through it.
    EXPECT_NE(cells(5, 10, 5), "under");
    EXPECT_EQ(WINDFREE(21), 1);
}

// --- Reasons for refusals ------------------------------------------------------------------

TEST_F(InputTest, RefusalsSayWhyOnTheBottomRowForAFewSeconds) {
    const std::string before = cells(25, 1, 80);
    SCREENINIT(1, 25, "", 15);
    text(1, 1, 5, 10, 3, 7, "ABC");
    MAKEFIELD(1, 2, 2, 6, 10, 6, 23, 112, 113, "", "", 0, 0, 0);   // two decimals
    MAKEFIELD(1, 3, 8, 7, 10, 10, 23, 112, 113, "", "", 0, 0, 0);  // a date
    setNoticeColour(31);
    const struct {
        int field;
        std::string typed;
        std::string why;
    } cases[] = {
        {1, "x", "Only these characters here: ABC"},
        {1, "AAAA", "The field is full"},
        {2, "1-", "A minus sign only in front"},
        {2, "1.2.", "One \".\" only"},
        {2, "a", "Only a number here: digits, a minus sign in front, one \".\""},
        {3, "1/", "Only digits and \"-\" here: a date MM-DD-YYYY"},
        {3, std::string("13452020") + char(kTab), "Not a date: there is no month 13"},
    };
    for (bool on : {false, true}) {
        setRefusalReasons(on);
        for (const auto& c : cases) {
            std::vector<std::string> values(3);
            type(c.typed);
            hb->setIdleLimitMs(1000);  // the script ends within the notice's time
            EXPECT_THROW(run(1, c.field, values), ScriptExhausted);
            const std::string shown = on ? " " + c.why + std::string(79 - c.why.size(), ' ') : before;
            EXPECT_EQ(cells(25, 1, 80), shown) << c.typed;
            if (on) {
                EXPECT_EQ(cellAt(25, 2).attr, 31);
            }
            // Three seconds later the row is as it was.
            hb->setIdleLimitMs(4000);
            hb->key(kEsc);
            EXPECT_THROW(run(1, c.field, values), ScriptExhausted);
            EXPECT_EQ(cells(25, 1, 80), before) << c.typed;
            endNotice();
        }
    }
}

TEST_F(InputTest, ANoticeStandsOnTheInformationLineAndGivesItsTextBack) {
    INFOSET(25, 1, 80, 112);
    INFOPRINT(" Type a name");
    const std::string hint = cells(25, 1, 80);
    SCREENINIT(1, 25, "", 15);
    text(1, 1, 5, 10, 3, 10007, "ABC");  // auto exit: Enter returns
    setRefusalReasons(true);
    std::vector<std::string> values(1);
    type("x");
    hb->setIdleLimitMs(1000);
    EXPECT_THROW(run(1, 1, values), ScriptExhausted);
    EXPECT_EQ(cells(25, 1, 32), " Only these characters here: ABC");
    EXPECT_EQ(cellAt(25, 2).attr, 112);
    // The program's own text over the line ends the notice: nothing old comes back later.
    INFOPRINT(" Another hint");
    const std::string another = cells(25, 1, 80);
    EXPECT_FALSE(noticeShown());
    type("A");
    keys({kEnter});
    run(1, 1, values);
    EXPECT_EQ(cells(25, 1, 80), another);
    // FIELDINPUT gives the line back when it returns.
    type("x");
    keys({kEnter});
    run(1, 1, values);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(cells(25, 1, 80), another);
    EXPECT_NE(hint, another);
}

}  // namespace
}  // namespace pavix
