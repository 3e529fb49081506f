// pavix-run's pieces: --check on hand-edited files, --show of the worked example, the shell
// output read back by a shell, the JSON text, starting values and the arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include <pavix/platform/headless.h>
#include <pavix/platform/platform.h>
#include <pavix/toolkit/common.h>
#include <pavix/toolkit/toolkit.h>

#include <pavix/run/runner.h>

namespace pavix::run {
namespace {

// Drives the form runner step by step without a real terminal. Form text, often with a few strings
// swapped, is parsed into a model, and startingValues gives one value for each field. A run on the
// scripted headless screen or over scripted answer lines ends in an Outcome, which shellOutput and
// jsonOutput turn into text. Faults come back as strings that are empty when nothing is wrong, so
// the tests can compare whole messages. Tests that use the headless screen must release the
// backend and reset the toolkit afterwards, because later cases share both.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A directory of the test's own under the temporary directory, removed at the end: test runs in
// other build trees share /tmp at the same time.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        // mkdtemp writes the real name over the six X characters, so it needs a string of its own
        // that can be changed, and path is set only after the call.
        std::string templ = (std::filesystem::temp_directory_path() / "pavix-runner-XXXXXX").string();
        if (::mkdtemp(templ.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The form with an error code does not throw for a file system error, which matters in a
        // destructor: a second exception during unwinding would end the program.
        std::filesystem::remove_all(path, ec);
    }
    // A copy would remove the directory when it goes while the first object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

// Taken from the path the compiler was given for this source, so the fixtures are found only while
// the source tree is still at that place.
const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();

// The line ends are passed on just as the file holds them.
std::string sampleText() {
    return readFile(kHere.parent_path() / "forms/fixtures/SAMPLE.FRM.txt");
}

// T.FRM is only the name used in messages; no such file is opened. A text that does not load marks
// the test as failed, but the model is returned all the same.
FormModel formOf(const std::string& text) {
    LoadedForm f = loadFormText(text, "T.FRM");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.form;
}

// Applies the changes in order, each to the first occurrence in the text the earlier ones have
// left. A string that is not found fails the test and is skipped. Names in the form are padded to
// twelve characters, so a changed name is given with its blanks to keep that width.
std::string edited(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = sampleText();
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

TEST(Check, HandEditedForms) {
    EXPECT_EQ(checkForm(formOf(sampleText())), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        // The start of each expected message, in the order in which they are reported. An error
        // number is enough here, without the toolkit's wording after it.
        std::vector<std::string> found;
    };
    // Some of the numbers: 20 cells from column 65 end at 84, past the border at column 70. Of 15
    // rows from row 6 the last is row 20, the bottom border. With 21 rows the window ends at row
    // 26, which needs a taller screen, and with 46 rows at 51, which even 50 rows cannot hold.
    // Go-to keys and names are compared without regard to case.
    const Case cases[] = {
        {"a field code MAKEFIELD refuses",
         {{"DATA 1,10017", "DATA 1,10019"}},
         {"field 1 (CUSTNAME): MAKEFIELD would stop with ERROR 24:"}},
        {"a width MAKEFIELD refuses",
         {{"8,24,20", "8,24,0"}},
         {"field 1 (CUSTNAME): MAKEFIELD would stop with ERROR 25:"}},
        {"a field past column 79",
         {{"8,24,20", "8,65,20"}},
         {"field 1 (CUSTNAME): MAKEFIELD would stop with ERROR 26:",
          "field 1 (CUSTNAME) at row 8, columns 65-84: over the window's border"}},
        {"a field below the window",
         {{"8,24,20", "22,24,20"}},
         {"field 1 (CUSTNAME) at row 22, columns 24-43: outside the window"}},
        {"a button on the bottom border",
         {{"12,30,6", "20,30,6"}},
         {"field 2 (OK) at row 20, columns 30-35: over the window's border"}},
        {"a label that crosses the right border",
         {{"DATA 8,14,\"Name\"", "DATA 9,68,\"Name\""}},
         {"label 1 (Name): PRINTWHOT would stop with ERROR 11:",
          "label 1 (Name) at row 9, columns 68-71: over the window's border"}},
        {"a window below row 25: the sizes it needs",
         {{"DATA 6,11,60,15", "DATA 6,11,60,21"}},
         {"warning: the form needs a screen of 43 or 50 rows (80x43 or 80x50)"}},
        {"a window off every screen",
         {{"DATA 6,11,60,15", "DATA 6,11,60,46"}},
         {"the window: MAKEWIND would stop with ERROR 4:"}},
        {"a field over a label", {{"8,24,20", "8,16,20"}}, {"label 1 (Name) and field 1 (CUSTNAME) overlap on row 8"}},
        {"two go-to keys", {{"\"O\",3", "\"n\",3"}}, {"field 2 (OK): the same go-to key N as field 1"}},
        {"two names", {{"OK          ", "custname    "}}, {"field 2 (custname): the same name as field 1"}},
        {"a blank name", {{"CUSTNAME    ", "            "}}, {"field 1 (): blank name"}},
        {"a name the shell cannot take",
         {{"CUSTNAME    ", "CUST-NAME   "}},
         {"field 1 (CUST-NAME): the name is not a shell variable name (only --json can carry it)"}},
        {"a mouse-select field first: ACTCOL% is still 0",
         {{"DATA 1,10017,8,24,20", "DATA 5,30107,8,24,20"}},
         {"field 1 (CUSTNAME): MAKEFIELD would stop with ERROR 23:"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = checkForm(formOf(edited(c.edits)));
        // The counts must agree before the loop, which uses one index for both lists. An extra
        // message is therefore a failure too.
        ASSERT_EQ(found.size(), c.found.size()) << c.what << ": " << ::testing::PrintToString(found);
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i].substr(0, c.found[i].size()), c.found[i]) << c.what;
    }
}

TEST(Show, WorkedExampleAsFixture) {
    const FormModel form = formOf(sampleText());
    std::string error;
    const std::vector<std::string> values = startingValues(form, {}, error);
    // Compared with the stored picture as a whole, so any change in layout, blanks or line ends
    // shows up here.
    EXPECT_EQ(showForm(form, values, false), readFile(kHere / "fixtures/SAMPLE.show.txt"));
    // With colours: the label's key character in yellow on blue, the upper-case field black on grey,
    // and every line ends with a reset.
    const std::string coloured = showForm(form, startingValues(form, {{"custname", "Ann"}}, error), true);
    EXPECT_NE(coloured.find("\x1b[0;93;44mN\x1b[0;37;44mame"), std::string::npos);
    // The starting value was given as "Ann". The capitals come from the field's own rule when the
    // form is drawn.
    EXPECT_NE(coloured.find("\x1b[0;30;47mANN "), std::string::npos);
    EXPECT_NE(coloured.find("\x1b[0m\n"), std::string::npos);
}

// Hands the output to a real shell instead of comparing quotes. If a value were not quoted
// properly, the shell would run the command inside it, and the file named pwned would exist at the
// end.
TEST(Output, ShellReadsBackEveryValue) {
    FormModel form = formOf(sampleText());
    const ScratchDir scratch;
    const std::string pwned = (scratch.path / "pwned").string();
    const std::string values[] = {"plain",      "it's",   "$(touch " + pwned + ")", "`id`", "a\"b\\c",
                                  "  ;|&<> *?", "caf\x82"};  // é in code page 437
    for (const std::string& v : values) {
        // Status, button name, then one value for each field in the form's order, the button's
        // caption included.
        Outcome o{0, "OK", {cp437ToUtf8(v), "< OK >"}};  // the fields give UTF-8
        // The prefix goes in front of the button's variable as well, hence P_PAVIX_BUTTON. The
        // printf sets a bar between the two values so that they can be told apart.
        const std::string script = shellOutput(form, o, "P_") + "printf '%s|%s' \"$P_CUSTNAME\" \"$P_PAVIX_BUTTON\"\n";
        const std::filesystem::path path = scratch.path / "eval.sh";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // completely written before the shell opens it.
        std::ofstream(path) << script;
        FILE* p = popen(("sh " + path.string()).c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string got;
        char buf[256];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) got.append(buf, n);
        // Waits for the shell to end, so whatever the script does has been done before the file is
        // removed and the checks follow.
        pclose(p);
        std::filesystem::remove(path);
        // The shell sees the value trimmed, in UTF-8.
        EXPECT_EQ(got, cp437ToUtf8(trimBlanks(v)) + "|OK") << script;
    }
    // Checked once after all the values, since a file made by any one of them would still be
    // there.
    EXPECT_FALSE(std::filesystem::exists(pwned));
    EXPECT_EQ(cp437ToUtf8("caf\x82"), "caf\xC3\xA9");
}

TEST(Output, JsonEscapes) {
    FormModel form = formOf(sampleText());
    EXPECT_EQ(jsonOutput(form, {1, "", {"a\"b\\c\xE2\x98\xBA\x01", ""}}),
              "{\"button\": \"\", \"values\": {\"CUSTNAME\": \"a\\\"b\\\\c\xE2\x98\xBA\\u0001\"}}\n");  // UTF-8 values
    EXPECT_EQ(jsonString("\t\n\x1f\x7f\xC3\xA9"), "\"\\t\\n\\u001f\\u007f\xC3\xA9\"");
}

TEST(Arguments, StartingValuesAndMistakes) {
    const FormModel form = formOf(sampleText());
    std::string error;
    // Every field has an entry, buttons too: a text field without a value starts empty, a button
    // with its caption.
    EXPECT_EQ(startingValues(form, {}, error), (std::vector<std::string>{"", "< OK >"}));
    // Field names are found whatever their case, CustName for CUSTNAME and ok for OK.
    EXPECT_EQ(startingValues(form, {{"CustName", "x"}, {"ok", "[OK]"}}, error),
              (std::vector<std::string>{"x", "[OK]"}));
    EXPECT_TRUE(error.empty());
    startingValues(form, {{"NOSUCH", "x"}}, error);
    EXPECT_EQ(error, "--set: the form has no field named NOSUCH");

    struct Case {
        std::vector<std::string> args;
        // Compared in full, so one wrong argument must give exactly this message.
        const char* error;  // "" when the arguments are good
    };
    const Case cases[] = {
        {{"F.FRM"}, ""},
        {{"--json", "--set", "A=1", "--set", "B==2", "F.FRM"}, ""},
        {{"--show", "--color", "F.FRM"}, ""},
        {{"--check", "F.FRM"}, ""},
        {{}, "no form file given"},
        {{"--set", "A", "F.FRM"}, "--set needs NAME=VALUE, not A"},
        {{"F.FRM", "--set"}, "--set needs NAME=VALUE"},
        {{"--color", "F.FRM"}, "--color goes with --show"},
        {{"--show", "--check", "F.FRM"}, "--show and --check cannot be used together"},
        {{"--check", "--json", "F.FRM"}, "--json goes with running the form"},
        {{"--prefix", "a b", "F.FRM"}, "--prefix must be a shell name (letters, digits and _): a b"},
        {{"-x", "F.FRM"}, "unknown option -x"},
        {{"A.FRM", "B.FRM"}, "only one form file, not also B.FRM"},
    };
    for (const Case& c : cases) {
        // Emptied for every case, so that the message of a refused case is not taken for one of
        // the next.
        error.clear();
        const Options o = parseArguments(c.args, error);
        EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.args);
        if (error.empty()) {
            EXPECT_EQ(o.file, "F.FRM");
        }
    }
    error.clear();
    const Options o = parseArguments({"--set", "B==2", "F.FRM"}, error);
    ASSERT_EQ(o.sets.size(), 1u);
    // Split at the first equals sign only, so a value may itself begin with one or hold more of
    // them.
    EXPECT_EQ(o.sets[0], (std::pair<std::string, std::string>{"B", "=2"}));
    // Help is given even though another word stands before it and an unknown option after it.
    EXPECT_EQ(parseArguments({"x", "--help", "--bogus"}, error).mode, Mode::Help);
}

TEST(Run, FormsThatCannotRun) {
    Options run;
    run.mode = Mode::Run;
    // An empty text means that the form can run.
    EXPECT_EQ(cannotRun(formOf(sampleText()), run), "");
    EXPECT_EQ(cannotRun(formOf(edited({{"CUSTNAME    ", "CUST NAME   "}})), run),
              "field 1 (CUST NAME): the name is not a shell variable name; use --json");
    // The same name with a blank in it is accepted now, since in JSON it is only a quoted key and
    // not a variable.
    run.json = true;
    EXPECT_EQ(cannotRun(formOf(edited({{"CUSTNAME    ", "CUST NAME   "}})), run), "");
    EXPECT_EQ(cannotRun(formOf(edited({{"DATA 1,10017", "DATA 1,10117"}, {"DATA 4,30007", "DATA 5,30107"}})), run),
              "the form has no field that can be edited");
    // A form the toolkit would stop on is refused before the run starts, with the toolkit's error
    // number in the text.
    EXPECT_NE(cannotRun(formOf(edited({{"8,24,20", "8,24,0"}})), run).find("ERROR 25"), std::string::npos);
}

// The cells a run asks of the terminal: the window with its shadow on whichever corner.
TEST(Run, NeedsOnlyTheCellsOfItsWindowAndShadow) {
    struct Case {
        // The numbers of the form's window line up to the border, put in place of the worked
        // example's own.
        const char* border;
        // First row, first column, number of rows, number of columns.
        ScreenArea area;
    };
    // A shadow adds one row and two columns, so 15 by 60 becomes 16 by 62. On the left side the
    // first column moves from 11 to 9, and on the upper side the first row moves from 6 to 5.
    const Case cases[] = {
        {"6,11,60,15,11,", {6, 11, 16, 62}},  // lower right (the worked example)
        {"6,11,60,15,21,", {6, 9, 16, 62}},   // lower left
        {"6,11,60,15,31,", {5, 9, 16, 62}},   // upper left
        {"6,11,60,15,41,", {5, 11, 16, 62}},  // upper right
        {"6,11,60,15,1,", {6, 11, 15, 60}},   // no shadow
        {"6,11,56,15,11,", {6, 11, 16, 58}},  // a 56x15 form
    };
    for (const Case& c : cases) {
        const FormModel form = formOf(edited({{"6,11,60,15,11,", c.border}}));
        HeadlessBackend& b = useHeadless();
        resetToolkit();
        // Escape ends the run, which is why the status below is 1. It has to be scripted before
        // runForm, as the run reads its keys from the script.
        b.wait(2).key(27);
        std::string error;
        const Outcome o = runForm(form, startingValues(form, {}, error));
        EXPECT_EQ(o.status, 1) << c.border;
        // The backend keeps what it was asked for, so this can be read after the run has ended.
        EXPECT_EQ(b.need.area, c.area) << c.border;
        EXPECT_TRUE(b.need.centre) << c.border;
        // Each case installs a backend of its own, so the old one is given up and the toolkit's
        // windows forgotten before the next.
        releaseBackend();
        resetToolkit();
    }
    // Text above or below the form adds its cells.
    const ScreenNeed withInfo = runNeed(WindowArea{6, 11, 62, 16}, {ScreenArea{25, 1, 1, 30}});
    // The smallest area around both: the window covers rows 6 to 21 and columns 11 to 72, the text
    // is on row 25 from column 1 to 30. Together that is rows 6 to 25, which are 20, and columns 1
    // to 72.
    EXPECT_EQ(withInfo.area, (ScreenArea{6, 1, 20, 72}));
    // A run with --title and --info needs row 1 and the information line too, and shows them.
    const FormModel form = formOf(sampleText());
    HeadlessBackend& b = useHeadless();
    resetToolkit();
    b.wait(2).key(27);
    std::string error;
    Options options;
    options.title = "New customer";
    options.info = "Why we ask";
    runForm(form, startingValues(form, {}, error), options);
    // The title and the information line make the need grow from the window to the whole screen of
    // 25 by 80.
    EXPECT_EQ(b.need.area, (ScreenArea{1, 1, 25, 80}));
    releaseBackend();
    resetToolkit();
}

std::string customerText() {
    return readFile(kHere.parent_path().parent_path() / "examples/customer/CUSTOMER.FRM");
}

TEST(Arguments, TheUsualWay) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Options may stand before or after the file and take their value as the next word or after an
    // equals sign. An empty value counts as none for --cancel and --require. A text for the screen
    // is measured in cells and refused when it holds a control character or a combining mark.
    const Case cases[] = {
        {{"--set=A=1", "--prefix=P_", "F.FRM"}, ""},
        {{"F.FRM", "--json"}, ""},
        {{"--", "F.FRM"}, ""},
        {{"--cancel", "QUIT", "--cancel=Stop", "--title", "Hi", "--info=Why", "--no-wrap", "--mono", "F.FRM"}, ""},
        {{"--frobnicate", "F.FRM"}, "unknown option --frobnicate"},
        {{"--frobnicate=3", "F.FRM"}, "unknown option --frobnicate"},
        {{"--json=yes", "F.FRM"}, "--json takes no value"},
        {{"-q", "F.FRM"}, "unknown option -q"},
        {{"--show", "--svg", "F.FRM"}, ""},
        {{"--svg", "F.FRM"}, "--svg goes with --show"},
        {{"--show", "--svg", "--color", "F.FRM"}, "--svg and --color cannot be used together"},
        {{"F.FRM", "--prefix"}, "--prefix needs a prefix"},
        {{"F.FRM", "--cancel"}, "--cancel needs a button name"},
        {{"--cancel=", "F.FRM"}, "--cancel needs a button name"},
        {{"--show", "--cancel", "X", "F.FRM"}, "--cancel goes with running the form"},
        {{"--check", "--no-wrap", "F.FRM"}, "--no-wrap goes with running the form"},
        {{"--require", "", "F.FRM"}, "--require needs a field name"},
        {{"F.FRM", "--require"}, "--require needs a field name"},
        {{"--show", "--require=X", "F.FRM"}, "--require goes with running the form"},
        {{"--title", "Caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC", "F.FRM"}, ""},  // any character
        {{"--info", "a\nb", "F.FRM"}, "--info cannot take U+000A, a control character"},
        {{"--info", "e\xCC\x81", "F.FRM"}, "--info cannot take U+0301, which takes no cell of its own"},
        {{"--title", std::string(77, 'x') + "\xE6\x97\xA5\xE6\x9C\xAC", "F.FRM"},
         "--title is 81 characters long; the screen has 80 columns"},  // a wide character takes two
        {{"--title", std::string(81, 'x'), "F.FRM"}, "--title is 81 characters long; the screen has 80 columns"},
    };
    for (const Case& c : cases) {
        std::string error;
        const Options o = parseArguments(c.args, error);
        EXPECT_EQ(error, c.error) << ::testing::PrintToString(c.args);
        if (error.empty()) {
            EXPECT_EQ(o.file, "F.FRM") << ::testing::PrintToString(c.args);
        }
    }
    std::string error;
    // After the two dashes a word is a file name even when it starts with a dash.
    Options o = parseArguments({"--set=A=1", "--prefix=P_", "--", "-odd.FRM"}, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.file, "-odd.FRM");
    EXPECT_EQ(o.prefix, "P_");
    EXPECT_EQ(o.sets, (std::vector<std::pair<std::string, std::string>>{{"A", "1"}}));
    o = parseArguments({"--cancel", "QUIT", "--cancel=Stop", "--title", "Caf\xC3\xA9", "--no-wrap", "F.FRM"}, error);
    // Each --cancel adds a name to the list and does not replace the one before; --require works
    // the same way.
    EXPECT_EQ(o.cancels, (std::vector<std::string>{"QUIT", "Stop"}));
    EXPECT_EQ(o.title, "Caf\xC3\xA9");  // UTF-8, as the screen takes it
    EXPECT_FALSE(o.wrap);
    EXPECT_FALSE(o.mono);
    o = parseArguments({"--require", "custname", "--require=SINCE", "F.FRM"}, error);
    EXPECT_EQ(o.required, (std::vector<std::string>{"custname", "SINCE"}));
    // With the last argument true the run is mono although no --mono is given.
    EXPECT_TRUE(parseArguments({"F.FRM"}, error, true).mono);
    EXPECT_TRUE(noColorSet("1"));
    // A variable that is set but empty counts the same as one that is not set.
    EXPECT_FALSE(noColorSet(""));
    EXPECT_FALSE(noColorSet(nullptr));
    EXPECT_EQ(parseArguments({"--version"}, error).mode, Mode::Version);
    // rfind with position 0 tests only whether the text starts with the words; it does not search
    // further.
    EXPECT_EQ(versionText().rfind("pavix-run ", 0), 0u);
    // The help lists every status and names the manual page.
    const std::string help = usageText();
    // The blanks around each status belong to the search, so that a digit somewhere in a sentence
    // does not count as a status.
    for (const char* word : {"   0  ", "   1  ", "   2  ", "  70  ", "  74  ", "man pavix-run", "--cancel NAME"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // and fits an 80-column terminal.
    std::istringstream lines(help);
    // getline takes off the line break, so a line may have at most 79 bytes.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
}

TEST(Require, NamesTextNumericOrDateFieldsAndFindsTheFirstEmptyOne) {
    const FormModel form = formOf(customerText());  // CUSTNAME, BALANCE, SINCE, OK, CANCEL
    Options o;
    // Neither the order nor the case matches the form. The names are still found, and the answer
    // below follows the form's order.
    o.required = {"since", "Custname"};
    EXPECT_EQ(cannotRun(form, o), "");
    EXPECT_EQ(missingField(form, {"", "", "", "", ""}, o), 1);  // in the form's order
    // The result is a field number counted from 1, with 0 for nothing missing. SINCE holds only
    // blanks and so counts as empty, while BALANCE is empty too but was not asked for.
    EXPECT_EQ(missingField(form, {"ANN", "", "  ", "", ""}, o), 3);
    EXPECT_EQ(missingField(form, {"ANN", "", "01-01-2000", "", ""}, o), 0);
    EXPECT_EQ(missingText(form, 3), "SINCE must be filled in");
    // OK is a field of the form, but a button has nothing to fill in, so it is refused just like a
    // name that does not exist.
    for (const char* bad : {"OK", "NOPE"}) {
        o.required = {bad};
        EXPECT_EQ(cannotRun(form, o),
                  std::string("--require: the form has no text, numeric or date field named ") + bad);
    }
}

// --plain with scripted answers: what it asks, what it refuses and why, what it gives back.
struct Scripted {
    explicit Scripted(std::vector<std::string> a) : answers(std::move(a)) {}
    std::vector<std::string> answers;
    // Everything the run has written, prompts and refusals in one string, for the tests to search.
    std::string said;
    // Index of the answer to give next. It only goes up, so one object serves one run.
    std::size_t next = 0;
    // Both functions hold a pointer to this object, so it must stay where it is until the run is
    // over.
    LineIo io() {
        return LineIo{[this](std::string& line) {
                          // False stands for the end of the input and leaves the line as it was.
                          if (next >= answers.size()) return false;
                          line = answers[next++];
                          return true;
                      },
                      [this](const std::string& text) { said += text; }};
    }
};

TEST(Plain, AsksEachFieldRefusesWithTheReasonAndGivesTheSameValues) {
    const FormModel form = formOf(customerText());
    // The name becomes ANN. "abc" is refused and BALANCE asked again, and 12.5 is then kept as
    // 12.50. 13452020 is refused because there is no month 13, and the date after it is taken. The
    // empty last line chooses button 1, which is OK.
    Scripted s({"ann", "abc", "12.5", "13452020", "12-24-2020", ""});
    Options options;
    std::string error;
    const Outcome o = plainRun(form, startingValues(form, {}, error), options, s.io());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(shellOutput(form, o, ""), "CUSTNAME='ANN'\nBALANCE='12.50'\nSINCE='12-24-2020'\nPAVIX_BUTTON='OK'\n");
    // Each piece is looked for anywhere in the output. Where a piece holds a refusal, the same
    // prompt follows it, which shows that the field is asked again and not skipped.
    for (const char* line :
         {"Name (CUSTNAME): text, up to 20 characters, only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ '-\", in "
          "capital letters\nNow: (empty)\nCUSTNAME> ",
          "Balance (BALANCE): a number with 2 decimals, up to 10 characters\n",
          "BALANCE> Refused: BALANCE takes a number (digits, a \"-\" in front, one \".\")\nBALANCE> ",
          "Customer since (SINCE): a date MM-DD-YYYY, years 1901 to 2099\n",
          "SINCE> Refused: Not a date: there is no month 13\nSINCE> ",
          "Buttons: 1 OK, 2 CANCEL\nChoose 1-2 (Enter: 1)> "})
        EXPECT_NE(s.said.find(line), std::string::npos) << line << "\n" << s.said;
}

// --plain takes answers of any language as the screen's fields do: UTF-8, the case rule for
// every letter, widths in cells.
TEST(Plain, AnswersInAnyLanguage) {
    const FormModel form = formOf(sampleText());  // CUSTNAME: 20 cells, capital letters
    // Eleven narrow characters and five wide ones take 11 + 10 = 21 cells, one too many for the
    // field, though there are only 16 characters. The second answer fits, and the empty third one
    // takes the first button.
    Scripted s({std::string(11, 'x') + "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5",  // 21 cells
                "\xC5\x82\xC3\xB3"
                "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC",  // łódź 日本
                ""});
    Options options;
    options.title = "Tytu\xC5\x82";
    std::string error;
    const Outcome o = plainRun(form, startingValues(form, {}, error), options, s.io());
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(shellOutput(form, o, ""),
              "CUSTNAME='\xC5\x81\xC3\x93"
              "D\xC5\xB9 \xE6\x97\xA5\xE6\x9C\xAC'\nPAVIX_BUTTON='OK'\n");
    // The title must be the very first thing written, before any question.
    EXPECT_EQ(s.said.rfind("Tytu\xC5\x82\n", 0), 0u) << s.said;
    EXPECT_NE(s.said.find("Refused: CUSTNAME is 20 cells wide; the value takes 21 (a wide character takes two)"),
              std::string::npos)
        << s.said;
}

TEST(Plain, ButtonsRequireStartingValuesAndTheEndOfTheInput) {
    const FormModel form = formOf(customerText());
    std::string error;
    // The value is given as 7 and comes out as 7.00 in each result below, also where the question
    // is answered with an empty line.
    const std::vector<std::string> start = startingValues(form, {{"balance", "7"}}, error);
    ASSERT_EQ(error, "");
    const struct {
        const char* what;
        std::vector<std::string> answers;
        // Field names as --require takes them; an empty list asks for nothing.
        std::vector<std::string> required;
        int status;
        std::string output;
    } cases[] = {
        {"Enter keeps, a name chooses",
         {"", "", "", "cancel"},
         {},
         1,
         "CUSTNAME=''\nBALANCE='7.00'\nSINCE=''\nPAVIX_BUTTON='CANCEL'\n"},
        {"a number out of range is asked again",
         {"bo", "", "", "3", "2"},
         {},
         1,
         "CUSTNAME='BO'\nBALANCE='7.00'\nSINCE=''\nPAVIX_BUTTON='CANCEL'\n"},
        {"a required field asked again",
         {"", "", "", "1", "zoe", "1"},
         {"custname"},
         0,
         "CUSTNAME='ZOE'\nBALANCE='7.00'\nSINCE=''\nPAVIX_BUTTON='OK'\n"},
        {"a cancel button needs nothing",
         {"", "", "", "2"},
         {"custname"},
         1,
         "CUSTNAME=''\nBALANCE='7.00'\nSINCE=''\nPAVIX_BUTTON='CANCEL'\n"},
        {"the end of the input is Esc", {"al"}, {}, 1, "CUSTNAME='AL'\nBALANCE='7.00'\nSINCE=''\nPAVIX_BUTTON=''\n"},
    };
    for (const auto& c : cases) {
        // In the case of the required field three empty lines keep the values, 1 chooses OK and is
        // refused because CUSTNAME is empty, "zoe" fills that field, and the second 1 is accepted.
        // Where the answers end early, what was typed until then is kept, the button stays empty
        // and the status is 1.
        Scripted s(c.answers);
        Options options;
        options.required = c.required;
        const Outcome o = plainRun(form, start, options, s.io());
        EXPECT_EQ(o.status, c.status) << c.what;
        EXPECT_EQ(shellOutput(form, o, ""), c.output) << c.what << "\n" << s.said;
    }
    // 3 is no button, and 1 is refused because the name is still empty. The last line leaves it
    // empty once more, and then the answers run out, which ends the run.
    Scripted s({"", "", "", "3", "1", ""});
    Options options;
    options.required = {"CUSTNAME"};
    plainRun(form, start, options, s.io());
    EXPECT_NE(s.said.find("Refused: CUSTNAME must be filled in\n"), std::string::npos) << s.said;
    EXPECT_NE(s.said.find("Refused: type a number from 1 to 2, or a button's name"), std::string::npos) << s.said;
}

TEST(SetValues, TypedInputRules) {
    const FormModel form = formOf(customerText());
    struct Case {
        const char* set;  // NAME=VALUE
        const char* error;
    };
    // The number is measured as it will be shown: 1234567.5 becomes 1234567.50 with 10 characters
    // and fits, 12345678 becomes 12345678.00 with 11 and does not. 29 February passes in 1992 and
    // not in 1993, and a month of one digit is refused. An empty date is accepted.
    const Case cases[] = {
        {"custname=ann o'neil", ""},
        {"balance=-12.5", ""},
        {"balance=1234567.5", ""},
        {"since=02-29-1992", ""},
        {"since=", ""},
        {"custname=abc123",
         "--set custname=abc123: field 1 (CUSTNAME) takes only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ '-\", not "
         "\"1\" (U+0031)"},
        // The upper-case rule makes every letter with a case form upper case (é is É).
        {"custname=caf\xC3\xA9",
         "--set custname=caf\xC3\xA9: field 1 (CUSTNAME) takes only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ '-\", "
         "not \"\xC3\x89\" (U+00C9)"},
        {"custname=Caf\xC3\xA9 \xE2\x82\xAC Ltd",
         "--set custname=Caf\xC3\xA9 \xE2\x82\xAC Ltd: field 1 (CUSTNAME) takes only the characters "
         "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ '-\", not \"\xC3\x89\" (U+00C9)"},
        {"custname=\xE6\x97\xA5",
         "--set custname=\xE6\x97\xA5: field 1 (CUSTNAME) takes only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ "
         "'-\", not \"\xE6\x97\xA5\" (U+65E5)"},
        {"custname=\xE2\x98\xBA",
         "--set custname=\xE2\x98\xBA: field 1 (CUSTNAME) takes only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ "
         "'-\", not \"\xE2\x98\xBA\" (U+263A)"},
        {"custname=ABCDEFGHIJKLMNOPQRSTU",
         "--set custname=ABCDEFGHIJKLMNOPQRSTU: field 1 (CUSTNAME) is 20 characters wide; the value has 21"},
        {"balance=abc", "--set balance=abc: field 2 (BALANCE) takes a number (digits, a \"-\" in front, one \".\")"},
        {"balance=1.2.3",
         "--set balance=1.2.3: field 2 (BALANCE) takes a number (digits, a \"-\" in front, one \".\")"},
        {"balance=12-", "--set balance=12-: field 2 (BALANCE) takes a number (digits, a \"-\" in front, one \".\")"},
        {"balance=12345678",
         "--set balance=12345678: field 2 (BALANCE) is 10 characters wide; the number shows as 12345678.00"},
        {"since=13-45-2020",
         "--set since=13-45-2020: field 3 (SINCE) takes a date MM-DD-YYYY (a day of the calendar, years 1901 to 2099)"},
        {"since=02-29-1993",
         "--set since=02-29-1993: field 3 (SINCE) takes a date MM-DD-YYYY (a day of the calendar, years 1901 to 2099)"},
        {"since=2-28-1993",
         "--set since=2-28-1993: field 3 (SINCE) takes a date MM-DD-YYYY (a day of the calendar, years 1901 to 2099)"},
        {"ok=< LONGER >", "--set ok=< LONGER >: field 4 (OK) is 6 characters wide; the value has 10"},
        // The message stays one line: control characters in the value are written as escapes.
        {"custname=ANN\nO'NEIL",
         "--set custname=ANN\\nO'NEIL: field 1 (CUSTNAME) cannot take U+000A, a control character"},
        {"custname=A\tB\x1B[2J",
         "--set custname=A\\tB\\x1B[2J: field 1 (CUSTNAME) cannot take U+0009, a control character"},
        {"nosuch\n=1", "--set: the form has no field named nosuch\\n"},
    };
    for (const Case& c : cases) {
        const std::string set = c.set;
        // Split at the first equals sign, as the arguments are, because startingValues takes name
        // and value apart from each other.
        const auto eq = set.find('=');
        std::string error;
        const std::vector<std::string> values = startingValues(form, {{set.substr(0, eq), set.substr(eq + 1)}}, error);
        EXPECT_EQ(error, c.error) << c.set;
    }
    // What passes is the value typed input would give: upper case in the upper-case field.
    std::string error;
    // The value comes back with the letters it was given. The capital form is used for checking
    // against the allowed characters, and the field shows it when the form is drawn.
    EXPECT_EQ(startingValues(form, {{"CustName", "ann o'neil"}}, error)[0], "ann o'neil");
    // Asks about one field by its number, counted from 1; an empty text means that the value is
    // accepted.
    EXPECT_EQ(setValueFault(form, 1, "ann"), "");
}

TEST(Text, StrictUtf8ToCp437) {
    struct Case {
        const char* utf8;
        // What was converted before the first character that cannot be taken, so "x" is kept when
        // the euro sign after it is refused.
        const char* cp437;
        // Names the first offender: a broken sequence by its byte, a character without a place in
        // the code page by its number, with the character itself in front where it can be shown.
        const char* bad;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\x82", ""},
        {"\xE2\x94\x80\xE2\x96\x91", "\xC4\xB0", ""},           // box drawing and shade
        {"a\xC0\xAF", "a", "the byte 0xC0 (not UTF-8)"},        // overlong "/"
        {"\xED\xA0\x80", "", "the byte 0xED (not UTF-8)"},      // a surrogate
        {"\xF4\x90\x80\x80", "", "the byte 0xF4 (not UTF-8)"},  // above U+10FFFF
        {"\xC3", "", "the byte 0xC3 (not UTF-8)"},              // cut short
        {"x\xE2\x82\xAC", "x", "\"\xE2\x82\xAC\" (U+20AC)"},
        {"\x7F", "", "U+007F"},
        {"\xF0\x9F\x98\x80", "", "\"\xF0\x9F\x98\x80\" (U+1F600)"},
    };
    for (const Case& c : cases) {
        std::string bad;
        EXPECT_EQ(utf8ToCp437(c.utf8, bad), c.cp437) << c.utf8;
        EXPECT_EQ(bad, c.bad) << c.utf8;
    }
}

TEST(ShellNames, ReservedNamesRefusedUnlessPrefixedOrJson) {
    // Case does not matter: path and Ifs are refused like PATH and IFS.
    for (const char* name : {"PATH", "IFS", "HOME", "PS1", "PS4", "CDPATH", "ENV", "OPTIND", "LANG", "LC_ALL",
                             "LC_NUMERIC", "SHELL", "TERM", "PWD", "PPID", "UID", "EUID", "BASH_ENV", "LD_PRELOAD",
                             "LD_LIBRARY_PATH", "PAVIX_BUTTON", "path", "Ifs",
                             // zsh's history table (a scalar cannot be assigned to it) and the shells' names of the
                             // issue: prompts and hooks, and values the shell replaces
                             "HISTORY", "PS0", "PROMPT", "NULLCMD", "READNULLCMD", "RPROMPT", "SRANDOM", "EPOCHSECONDS",
                             "EPOCHREALTIME", "FUNCNAME", "_", "status", "ZSH_VERSION", "COMP_WORDS"})
        EXPECT_TRUE(reservedShellName(name)) << name;
    // Names that only contain or begin like a reserved one stay free: PATHNAME is not PATH, and
    // LCD lacks the underscore of the LC_ names.
    for (const char* name : {"CUSTNAME", "PATHNAME", "HOMEPAGE", "F_PATH", "LANGS", "X", "HISTORIAN", "BASHFUL", "LCD"})
        EXPECT_FALSE(reservedShellName(name)) << name;

    Options run;
    const FormModel paths = formOf(edited({{"CUSTNAME    ", "PATH        "}}));
    // Neither a prefix nor JSON is chosen yet, so the variable would be called exactly PATH.
    EXPECT_EQ(cannotRun(paths, run),
              "field 1 (PATH): the shell output would set the shell's own variable PATH; use --prefix or --json");
    run.prefix = "F_";
    EXPECT_EQ(cannotRun(paths, run), "");
    run.prefix = "LD_";  // the prefix and the name together make the name
    const FormModel preload = formOf(edited({{"CUSTNAME    ", "PRELOAD     "}}));
    EXPECT_NE(cannotRun(preload, run).find("own variable LD_PRELOAD"), std::string::npos);
    run.prefix = "F_";  // the button line takes the prefix as well
    // The name fills all twelve characters, so there are no blanks after it here.
    const FormModel button = formOf(edited({{"CUSTNAME    ", "PAVIX_BUTTON"}}));
    EXPECT_NE(cannotRun(button, run).find("own variable F_PAVIX_BUTTON"), std::string::npos);
    run.prefix.clear();
    // With JSON no shell variable is set, so both forms may run although the prefix is empty
    // again.
    run.json = true;
    EXPECT_EQ(cannotRun(paths, run), "");
    EXPECT_EQ(cannotRun(button, run), "");

    // --check warns about them without counting them as faults.
    const std::vector<std::string> found = checkForm(paths);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0],
              "warning: field 1 (PATH): the shell output would set the shell's own variable; run it with --prefix or "
              "--json");
}

TEST(ShellNames, DuplicateNamesRefusedForJsonToo) {
    std::string text = customerText();
    const auto at = text.find("BALANCE     ");
    // Twelve characters for twelve, so the padded name keeps its width. The new name is in small
    // letters to show that duplicates are found whatever their case.
    text.replace(at, 12, "custname    ");
    const FormModel form = formOf(text);
    Options run;
    run.json = true;
    EXPECT_EQ(cannotRun(form, run), "field 2 (custname): the same name as field 1; the output cannot carry both");
    const std::vector<std::string> found = checkForm(form);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "field 2 (custname): the same name as field 1");
    // --check counts it as a fault (status 1), unlike the shell-name warnings.
    const ScratchDir scratch;
    const std::filesystem::path path = scratch.path / "DUP.FRM";
    // A temporary stream again: the file is written and closed before the runner opens it.
    std::ofstream(path) << text;
    Options check;
    check.mode = Mode::Check;
    check.file = path.string();
    std::string out, err;
    // runnerMain hands back the exit status and puts its text into the two strings, so a complete
    // run can be checked without starting a program.
    EXPECT_EQ(runnerMain(check, out, err), kExitCancel);
    // The path stands in front of the message, and there is no second line.
    EXPECT_EQ(out, path.string() + ": field 2 (custname): the same name as field 1\n");
}

TEST(Run, CancelButtons) {
    struct Case {
        const char* button;
        std::vector<std::string> cancels;
        // The answer expected from cancelButton.
        bool cancels_;
    };
    // CANCEL counts whatever else is listed, in any case; the names in the list add to it. No
    // button at all, as after Escape, is not a cancel button.
    const Case cases[] = {
        {"CANCEL", {}, true},     {"Cancel", {}, true},       {"OK", {}, false},
        {"QUIT", {"quit"}, true}, {"QUIT", {"STOP"}, false},  {"STOP", {"QUIT", "STOP"}, true},
        {"", {}, false},          {"CANCEL", {"QUIT"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cancelButton(c.button, c.cancels), c.cancels_)
            << c.button << " " << ::testing::PrintToString(c.cancels);
}

TEST(Messages, PlainTextOnlyFormDataConverted) {
    const ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path;
    struct Case {
        const char* name;      // in UTF-8, as a user gives it
        const char* contents;  // nullptr: no such file
        std::vector<std::string> lines;
    };
    const std::string here = dir.string() + "/";
    const Case cases[] = {
        // The reader's message has two lines: the line break stays one (no "◙").
        {"Caf\xC3\xA9.FRM",
         "REM nothing here\n",
         {"pavix-run: " + here + "Caf\xC3\xA9.FRM: Error reading form file or file format is incorrect. ",
          here + "Caf\xC3\xA9.FRM:2: the file ends before an item that is needed"}},
        {"\xE2\x82\xAC.FRM", nullptr, {"pavix-run: " + here + "\xE2\x82\xAC.FRM: cannot be opened"}},
        // A newline and a bidirectional override in the name: still the two lines, the name escaped.
        {"a\nb\xE2\x80\xAE.FRM",
         "REM nothing here\n",
         {"pavix-run: " + here + "a\\nb\\u202E.FRM: Error reading form file or file format is incorrect. ",
          here + "a\\nb\\u202E.FRM:2: the file ends before an item that is needed"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.name;
        // Without contents nothing is written, so the runner meets a name that does not exist.
        if (c.contents) std::ofstream(path) << c.contents;
        Options o;
        o.file = path.string();
        std::string out, err;
        // No mode is set here, so this is the failure of an ordinary start: it comes back as a
        // usage status before any form is shown.
        EXPECT_EQ(runnerMain(o, out, err), kExitUsage) << c.name;
        // These three bytes are the sign that code page 437 has for a line feed. Finding them
        // would mean that the whole message had been converted like form data.
        EXPECT_EQ(err.find("\xE2\x97\x99"), std::string::npos) << err;
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            EXPECT_EQ(err.substr(at, line.size()), line) << c.name;
            // Moves to the character after the line break, where the next expected line must
            // start.
            at = err.find('\n', at) + 1;
        }
        // The exact number of line breaks: a raw one from the file name, or an extra line at the
        // end, would raise it.
        EXPECT_EQ(static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')), c.lines.size()) << err;
    }
}

}  // namespace
}  // namespace pavix::run
