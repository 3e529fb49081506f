// The form loader against the worked example: the exact MAKEFIELD, MAKEWIND, PRINTWHOT and
// APRINT calls of its SETUP and DISPLAY procedures, the colour rule per field type, damaged
// files, and the checks that stand in for the toolkit's stops compared with the toolkit
// itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <pavix/forms/formloader.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/internal/inptwind_state.h>
#include <pavix/toolkit/toolkit.h>

namespace pavix {
namespace {

// Checks the form loader from two sides. The fixture's text, whole or with one spot changed, is
// parsed into a model, and the toolkit calls made from it either go to a Recorder that keeps them
// as text or reach the real toolkit on a headless screen. The last test asks the toolkit and the
// loader's own checks about the same arguments and wants the same error number from both. The
// toolkit's state is shared, so the fixture class resets and starts it before each test, and loops
// that provoke errors call SetUp again for every case.
std::string sampleText() {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "forms/fixtures/SAMPLE.FRM.txt";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string lf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out;
    for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Changes the first occurrence only. When the text to replace is missing, the test is marked as
// failed but goes on with the text unchanged, so a later mismatch may be just a result of this
// one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// EXPECT_TRUE does not stop the test: after a failed load the caller still gets the model,
// whatever it holds by then.
FormModel sample() {
    LoadedForm f = loadFormText(sampleText(), "SAMPLE.FRM");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.form;
}

// Records every call as a line of text.
struct Recorder : FormCalls {
    // In the order of the calls. Nothing here empties it, so a test that records a second run
    // clears it first.
    std::vector<std::string> calls;
    // Puts quotes around the text without escaping any inside it, so an empty argument shows as ""
    // and stays visible.
    static std::string q(const std::string& s) { return "\"" + s + "\""; }
    // Takes hp by reference as the interface asks but leaves it unchanged. A bracketed button is
    // therefore recorded with 3, while the real toolkit ends up holding 103 for the same field.
    void makeField(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
                   const std::string& restrict, const std::string& hot, int& hp, int cp, int brk) override {
        calls.push_back("MAKEFIELD " + std::to_string(s) + "," + std::to_string(x) + "," + std::to_string(cd) + "," +
                        std::to_string(r) + "," + std::to_string(c) + "," + std::to_string(w) + "," +
                        std::to_string(bcol) + "," + std::to_string(actcol) + "," + std::to_string(mactcol) + "," +
                        q(restrict) + "," + q(hot) + "," + std::to_string(hp) + "," + std::to_string(cp) + "," +
                        std::to_string(brk));
    }
    void makeWind(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border) override {
        calls.push_back("MAKEWIND " + std::to_string(w) + "," + q(title) + "," + std::to_string(tr) + "," +
                        std::to_string(lc) + "," + std::to_string(wide) + "," + std::to_string(rows) + "," +
                        std::to_string(fcol) + "," + std::to_string(border));
    }
    void printWhot(const std::string& text, int row, int col, int hotPos, int hcol) override {
        calls.push_back("PRINTWHOT " + q(text) + "," + std::to_string(row) + "," + std::to_string(col) + "," +
                        std::to_string(hotPos) + "," + std::to_string(hcol));
    }
    void aprint(int numRows, const std::string& text, int row, int col, int attr) override {
        calls.push_back("APRINT " + std::to_string(numRows) + "," + q(text) + "," + std::to_string(row) + "," +
                        std::to_string(col) + "," + std::to_string(attr));
    }
};

class Loader : public ::testing::Test {
protected:
    // The backend of the latest SetUp, not owned here. A test that calls SetUp again must reach it
    // through this member and not through a copy taken earlier.
    HeadlessBackend* hb = nullptr;
    void SetUp() override {
        // The screen comes first, then the reset, then the three start calls: the toolkit has to
        // find a backend and a clean state when it starts.
        hb = &useHeadless();
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
        INPTINIT(1, 1, 1, 1, 1);
        // Starts input screen 3, the one the tests put their fields on. Screen 4 is left unstarted
        // on purpose, since one test expects error 21 for it.
        SCREENINIT(3, 25, "E", 14);
    }
    void TearDown() override { resetToolkit(); }
    // Colours that tell every argument apart.
    const SetupColours setup{/*BCOL*/ 101, /*TAC*/ 102, /*TMAC*/ 103, /*BAC*/ 104, /*BMAC*/ 105, /*MAC*/ 106};
};

TEST_F(Loader, WorkedExampleCallsAsTheGeneratedProcedures) {
    const FormModel form = sample();
    EXPECT_EQ(form.FORMFILE, "SAMPLE.FRM");

    Recorder rec;
    // An empty result means that no problem was found and every call was made. With colours
    // numbered 101 to 106 a swapped argument shows at once: 103,102 in the first line is TMAC%
    // before TAC%, and 105,104 in the second is BMAC% before BAC%.
    EXPECT_TRUE(formSetup(form, 3, setup, rec).empty());
    // For X% = 1 TO 2: a text field gets ACTCOL% = TMAC%, MACTCOL% = TAC%; a button
    // ACTCOL% = BMAC%, MACTCOL% = BAC%.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{
                             "MAKEFIELD 3,1,10017,8,24,20,101,103,102,\"\",\"N\",0,0,0",
                             "MAKEFIELD 3,2,30007,12,30,6,101,105,104,\"\",\"O\",3,3,1",
                         }));

    rec.calls.clear();
    // The window is made before its labels, which are written onto it. The first label goes to
    // PRINTWHOT with a position counted from the window's corner, the second to APRINT with its
    // screen position on the window's top row.
    EXPECT_TRUE(formDisplay(form, 7, {23, 14}, rec).empty());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{
                             "MAKEWIND 7,\"\",6,11,60,15,23,11",
                             "PRINTWHOT \"Name\",2,3,1,14",  // row 8 - 6, column 14 - 11
                             "APRINT 1,\"[ Open a File ]\",6,30,23",
                         }));

    // HCOL% 0: every label goes through APRINT at its screen position.
    rec.calls.clear();
    EXPECT_TRUE(formDisplay(form, 7, {23, 0}, rec).empty());
    // Entry 0 is the MAKEWIND line, so the labels start at entry 1. Here 8,14 is the position from
    // the form, where PRINTWHOT was given 2,3.
    EXPECT_EQ(rec.calls[1], "APRINT 1,\"Name\",8,14,23");
}

TEST_F(Loader, TheRealToolkitBuildsTheWorkedExample) {
    const FormModel form = sample();
    // Without a recorder as the last argument the calls go to the real toolkit, so the checks
    // below read the screen and the input engine themselves.
    EXPECT_TRUE(formDisplay(form, 7, {23, 14}).empty());
    EXPECT_TRUE(formSetup(form, 3, setup).empty());
    EXPECT_EQ(windowArea(7), (WindowArea{6, 11, 62, 16}));  // the shadow adds two columns and a row
    EXPECT_EQ(rowText(8, 14, 4), "Name");
    // The label keeps the window's background and takes the key colour in front: 23 & 0xF0 is 16,
    // and with 14 that makes 30.
    EXPECT_EQ(cellAt(8, 14).attr, (23 & 0xF0) | 14);
    EXPECT_EQ(rowText(6, 30, 15), "[ Open a File ]");
    const InputScreen& sc = inputEngine().screens[3];
    // Stops here on a wrong count, because fields[1] is read below. The vector counts from 0, so
    // that entry is the form's field 2.
    ASSERT_EQ(sc.fields.size(), 2u);
    EXPECT_EQ(sc.hot, "NO");
    EXPECT_EQ(sc.fields[1].hp, 103);  // 3 + 100 for the bracket
    // A second DISPLAY into the same window would stop the toolkit with error 8: it is refused.
    const auto again = formDisplay(form, 7, {23, 14});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].error, 8);
}

TEST_F(Loader, ColoursByFieldType) {
    // The type sequence, and the (ACTCOL%, MACTCOL%) each field gets. A mouse-select field
    // keeps the ACTCOL% of the field before it: 0 when it is the first.
    struct Case {
        std::vector<int> types;
        std::vector<std::pair<int, int>> colours;
    };
    // In 5,1,5 the first field has nothing before it and gets 0 with MAC% 106. The text field then
    // sets 103,102, and the last field keeps the 103 and takes 106 again.
    const Case cases[] = {
        {{1, 2, 3}, {{103, 102}, {103, 102}, {103, 102}}},
        {{4, 5}, {{105, 104}, {105, 106}}},
        {{5, 1, 5}, {{0, 106}, {103, 102}, {103, 106}}},
        {{2, 4, 5, 5}, {{103, 102}, {105, 104}, {105, 106}, {105, 106}}},
    };
    for (const Case& c : cases) {
        FormModel form;
        form.NUMINPT = static_cast<int>(c.types.size());
        // The model counts its fields from 1, the list of types from 0.
        for (std::size_t i = 0; i < c.types.size(); ++i) form.FIELDS[i + 1].TYPE = c.types[i];
        const std::vector<FieldCall> calls = setupCalls(form, 1, setup);
        ASSERT_EQ(calls.size(), c.types.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].bcol, 101);
            EXPECT_EQ(std::make_pair(calls[i].actcol, calls[i].mactcol), c.colours[i]) << "field " << i + 1;
        }
    }
}

TEST_F(Loader, DamagedFilesGiveAMessage) {
    const std::string good = sampleText();
    struct Case {
        const char* what;
        std::string text;
        // A part of the message that belongs to this kind of damage. The general sentence is
        // looked for separately, so each message must hold both.
        const char* says;
    };
    // Each text differs from the good one in a single place. The cut one ends just before the
    // second label's DATA line, so the label count promises more than the file holds.
    const Case cases[] = {
        {"window check value", replaced(good, "10,9999", "10,9998"), "SAMPLE.FRM:34: a check value is not 9999"},
        {"cut inside the labels", good.substr(0, good.find("DATA 6,30")), "ends before an item"},
        {"a word for a number", replaced(good, "8,24,20", "8,x,20"), "not one"},
        {"a count of 200 fields", replaced(good, "DATA 2 ", "DATA 200 "), "too large"},
        {"empty", "", "SAMPLE.FRM:"},
    };
    for (const Case& c : cases) {
        const LoadedForm f = loadFormText(c.text, "SAMPLE.FRM");
        EXPECT_FALSE(f.ok()) << c.what;
        EXPECT_NE(f.error.find("Error reading form file or file format is incorrect."), std::string::npos) << c.what;
        EXPECT_NE(f.error.find(c.says), std::string::npos) << c.what << ": " << f.error;
    }
    EXPECT_FALSE(loadFormFile("/nonexistent/SAMPLE.FRM").ok());
}

TEST_F(Loader, FieldsTheToolkitWouldRefuseMakeNoCalls) {
    // A field width the toolkit refuses (error 25): nothing is made, the problem is named.
    FormModel form = loadFormText(replaced(sampleText(), "8,24,20", "8,24,0"), "BAD.FRM").form;
    Recorder rec;
    const auto problems = formSetup(form, 3, setup, rec);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].error, 25);
    EXPECT_NE(problems[0].what.find("field 1 (CUSTNAME): MAKEFIELD would stop with ERROR 25:"), std::string::npos)
        << problems[0].what;
    // Field 2 has no fault, and still it was not made: all fields are checked before the first
    // call, so a refused form leaves nothing half built.
    EXPECT_TRUE(rec.calls.empty());
    // A window partly off the screen (error 4).
    form = loadFormText(replaced(sampleText(), "DATA 6,11,60", "DATA 6,30,60"), "BAD.FRM").form;
    // From column 30 a width of 60 reaches column 89, past the 80 of the screen.
    const auto shown = formDisplay(form, 7, {23, 14}, rec);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].error, 4);
    EXPECT_TRUE(rec.calls.empty());
    // Screen 4 was never started.
    EXPECT_EQ(formSetup(sample(), 4, setup, rec).at(0).error, 21);
}

// The toolkit error a call ends in, 0 when it returns.
int toolError(HeadlessBackend& hb, const std::function<void()>& call) {
    // Queued before the call, because the box reads its key while the call is still running.
    hb.key(13);  // the key the error box waits for
    // A toolkit error ends in a ProgramStop exception. Catching it here turns the stop into a
    // number and lets the test go on with the next case.
    try {
        call();
    } catch (const ProgramStop& stop) {
        return stop.error;
    }
    return 0;
}

TEST_F(Loader, ChecksAgreeWithTheToolkit) {
    // MAKEFIELD: field code, width, position, colour and restrict pool.
    auto field = [](int cd, int r, int c, int w, std::string restrict = "", int actcol = 15) {
        FieldCall f;
        f.s = 3;
        f.x = 1;
        f.cd = cd;
        f.r = r;
        f.c = c;
        f.w = w;
        f.bcol = 112;
        f.actcol = actcol;
        f.mactcol = 48;
        f.restrict = std::move(restrict);
        return f;
    };
    // Several entries stand in pairs on either side of a limit: ten cells from column 70 end at
    // 79, from column 71 at 80.
    const FieldCall fields[] = {
        field(10017, 8, 24, 20),
        field(9, 8, 24, 20),
        field(1141, 8, 24, 5),
        field(41, 8, 24, 5),
        field(8, 8, 24, 9),
        field(2, 8, 24, 2),
        field(2, 8, 24, 3),
        field(30107, 12, 30, 6),
        field(7, 26, 1, 5),
        field(7, 0, 1, 5),
        field(7, 8, 70, 10),
        field(7, 8, 71, 10),
        field(7, 8, 0, 5),
        field(7, 8, 1, 80),
        field(16, 8, 1, 15),
        field(16, 8, 1, 16),
        field(7, 8, 1, 5, "", 0),
        field(40, 8, 1, 15),
        field(1108, 8, 1, 10),
        field(27, 8, 1, 5, "abc"),
        field(107, 8, 1, 5, std::string(300, 'a')),
        field(7, 8, 1, 5, std::string(300, 'a')),
    };
    std::set<int> seen;  // the table reaches every check
    for (const FieldCall& f : fields) {
        // A fresh toolkit for every entry, so that no field or restrict text of the entry before
        // counts towards this one.
        SetUp();
        int pool = 0;
        const int expected = toolError(*hb, [&] {
            MAKEFIELD(f.s, f.x, f.cd, f.r, f.c, f.w, f.bcol, f.actcol, f.mactcol, f.restrict, f.hot, f.hp, f.cp, f.brk);
        });
        seen.insert(expected);
        EXPECT_EQ(makeFieldError(f, 25, pool), expected)
            << "code " << f.cd << " at " << f.r << "," << f.c << " width " << f.w << " restrict " << f.restrict.size();
    }
    // The exact set, so the test also fails when the table no longer provokes one of these errors.
    EXPECT_EQ(seen, (std::set<int>{0, 23, 24, 25, 26, 27}));
    // The restrict pool fills up over several fields (error 28 on the fifth of 250 bytes).
    SetUp();
    // The count is carried through the loop and SetUp is not repeated, so both sides fill up
    // together: four texts make 1000 bytes and pass, the fifth makes 1250 and gives 28.
    int pool = 0, mine = 0, theirs = 0;
    for (int x = 1; x <= 5 && mine == 0; ++x) {
        FieldCall f = field(7, x, 1, 5, std::string(250, 'a'));
        f.x = x;
        mine = makeFieldError(f, 25, pool);
        theirs = toolError(*hb, [&] {
            MAKEFIELD(f.s, f.x, f.cd, f.r, f.c, f.w, f.bcol, f.actcol, f.mactcol, f.restrict, f.hot, f.hp, f.cp, f.brk);
        });
        EXPECT_EQ(mine, theirs) << "field " << x;
    }
    EXPECT_EQ(mine, 28);

    // MAKEWIND: border, size and the shadow on every side of the screen.
    const FormHeader windows[] = {
        {6, 11, 60, 15, 11, 10}, {6, 11, 60, 15, 3, 10},    {6, 11, 60, 15, 150, 10}, {6, 11, 60, 4, 111, 10},
        {6, 11, 60, 5, 111, 10}, {1, 1, 80, 25, 0, 0},      {1, 1, 80, 25, 11, 0},    {1, 3, 78, 24, 21, 0},
        {1, 1, 78, 24, 21, 0},   {1, 3, 78, 24, 31, 0},     {2, 3, 78, 24, 31, 0},    {2, 1, 78, 24, 41, 0},
        {1, 1, 78, 24, 41, 0},   {100, 100, 60, 15, 11, 0}, {6, 11, 2, 15, 11, 0},    {6, 21, 60, 15, 0, 0},
        {6, 22, 60, 15, 0, 0},   {0, 11, 60, 15, 0, 0},
    };
    seen.clear();
    // The shadow needs room as well. With border 21 it lies two columns to the left, so a window
    // at column 3 starts its shadow at 1, while one at column 1 would need column -1.
    for (const FormHeader& h : windows) {
        SetUp();
        const int expected =
            toolError(*hb, [&] { MAKEWIND(7, "", h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS, 23, h.BORDER); });
        seen.insert(expected);
        EXPECT_EQ(makeWindError(h, 25), expected)
            << h.TOP_ROW << "," << h.LEFT_COLUMN << " " << h.WIDTH << "x" << h.ROWS << " border " << h.BORDER;
    }

    EXPECT_EQ(seen, (std::set<int>{0, 4, 5}));
    // PRINTWHOT: labels on the frame, past it, and in a titled window.
    struct LabelCase {
        int border, row, col;
        const char* text;
        int key;
    };
    // The window covers rows 6 to 20 and columns 11 to 70. "Fits" from column 65 ends at 68, while
    // "Wider" from column 66 ends on the frame at 70, and row 21 is below the window.
    const LabelCase labels[] = {
        {11, 8, 14, "Name", 1},  {11, 6, 30, "[ Top ]", 2},  {11, 20, 14, "Bottom", 1}, {11, 21, 14, "Below", 1},
        {11, 8, 11, "Frame", 1}, {11, 8, 12, "Inside", 1},   {11, 8, 66, "Wider", 1},   {11, 8, 65, "Fits", 1},
        {11, 8, 66, "Wide", 9},  {111, 8, 14, "Titled", 1},  {111, 18, 14, "Last", 1},  {111, 19, 14, "Beyond", 1},
        {11, 5, 14, "Above", 1}, {11, 8, 111, "Centred", 1},
    };
    seen.clear();
    for (const LabelCase& c : labels) {
        SetUp();
        FormModel form;
        form.FORMHEADER = {6, 11, 60, 15, c.border, 0};
        form.NUMTEXT = 1;
        form.LABELS[1] = {c.text, c.row, c.col, c.key};
        // The window is made first, as PRINTWHOT writes into it. Positions are taken relative to
        // its corner, so row 8, column 14 becomes 2,3, while labelError works these out from the
        // model.
        const int expected = toolError(*hb, [&] {
            MAKEWIND(7, "", 6, 11, 60, 15, 23, c.border);
            PRINTWHOT(c.text, c.row - 6, c.col - 11, c.key, 14);
        });
        seen.insert(expected);
        EXPECT_EQ(labelError(form, 1, 14), expected) << c.text;
    }
    EXPECT_EQ(seen, (std::set<int>{0, 11}));
}

}  // namespace
}  // namespace pavix
