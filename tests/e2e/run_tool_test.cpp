// pavix-run as a shell tool in a real terminal: --set values checked by the field rules,
// the exit statuses, the usual argument forms, shell variable names refused, Tab wrapping,
// the title and information lines, the colours under NO_COLOR, output that cannot be
// written, messages that show outside text escaped, and the two example scripts of
// examples/customer.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tmux.h"

namespace pavix::e2e {
namespace {

const std::string kExamples =
    (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples/customer").string();
const std::string kCustomer = kExamples + "/CUSTOMER.FRM";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The customer form with some of its texts replaced.
std::string customerWith(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = readText(kCustomer);
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// Outside text in pavix-run's messages on standard error (values, names, options, paths):
// whatever bytes it holds, each message stays one line and nothing in it reaches the terminal
// as a control, a bidirectional override or a byte that is not UTF-8.
TEST(RunToolMessages, OutsideTextIsShownEscaped) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;  // standard error
    };
    const std::string form = kCustomer;
    const Case cases[] = {
        {"a byte that is no UTF-8 in a value",
         {"--set", "CUSTNAME=\xff", form},
         "pavix-run: " + form +
             ": --set CUSTNAME=\\xFF: field 1 (CUSTNAME) cannot take the byte 0xFF, which is not UTF-8\n"},
        {"a C1 control in a value",
         {"--set",
          "CUSTNAME=A\xc2\x9b"
          "31mB",
          form},
         "pavix-run: " + form +
             ": --set CUSTNAME=A\\u009B31mB: field 1 (CUSTNAME) cannot take U+009B, a control character\n"},
        {"a bidirectional override in a value",
         {"--set", "CUSTNAME=A\u202eB", form},
         "pavix-run: " + form +
             ": --set CUSTNAME=A\\u202EB: field 1 (CUSTNAME) cannot take U+202E, which takes no cell of its own\n"},
        {"a newline in a name",
         {"--set", "NO\nPE=1", form},
         "pavix-run: " + form + ": --set: the form has no field named NO\\nPE\n"},
        {"an isolate in an unknown option",
         {"--frob\u2066x", form},
         "pavix-run: unknown option --frob\\u2066x (pavix-run --help lists the options)\n"},
        {"a newline and a bad byte in the form's path",
         {"/tmp/no\nsuch\xff.FRM"},
         "pavix-run: /tmp/no\\nsuch\\xFF.FRM: cannot be opened\n"},
        {"an escape sequence in a title",
         {"--title", "\x1b]0;pwned\x07", form},
         "pavix-run: --title cannot take U+001B, a control character (pavix-run --help lists the options)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string command = shellQuote(PAVIX_RUN);
        for (const std::string& a : c.args) command += " " + shellQuote(a);
        int status = 0;
        EXPECT_EQ(run(command + " 2>&1 >/dev/null </dev/null", &status), c.message);
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

class RunTool : public ::testing::Test {
protected:
    // A folder for the test's files, kept across the panes the test starts.
    std::string work;
    void SetUp() override {
        static int counter = 0;
        work = "/tmp/pavix-run-tool-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        std::filesystem::create_directories(work);
    }
    void TearDown() override {
        s.reset();
        std::filesystem::remove_all(work);
    }
    std::unique_ptr<TmuxSession> s;
    // Runs pavix-run with `args` (shell words) in a fresh pane; standard output goes to
    // out.txt unless `args` redirects it.
    void start(const std::string& args, const std::string& env = "", int cols = 80) {
        s = std::make_unique<TmuxSession>(args, "tmux-256color", cols, 25, env, false, PAVIX_RUN);
    }
    void startForm(const std::string& args = "", const std::string& env = "", const std::string& form = kCustomer) {
        start(args + " " + shellQuote(form) + " > " + shellQuote(work + "/out.txt"), env);
        ASSERT_TRUE(s->waitForLine(16, "< CANCEL >")) << s->screen();
        waitActive(8, 32);
    }
    // Rows the screen is moved up by on a terminal shorter than it (the screen's rows are given).
    int up = 0;
    // Waits until the field at the screen's (row, col) shows in the active colours (black
    // background).
    void waitActive(int row, int col) {
        row -= up;
        ASSERT_TRUE(s->waitUntil([&] { return s->styleAt(row, col).bg == 0; })) << row << "," << col << "\n"
                                                                                << s->screen();
    }
    // From a field that does not end the input, the go-to key moves to OK; Enter presses it.
    void pressOk() {
        s->sendKeys("M-o");
        waitActive(16, 28);
        s->sendKeys("Enter");
    }
    int finish() {
        EXPECT_TRUE(s->waitExit()) << s->screen();
        return s->exitStatus();
    }
    std::string out() const { return readText(work + "/out.txt"); }
    // Writes a file into the work folder and returns its path.
    std::string writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(work + "/" + name, std::ios::binary) << text;
        return work + "/" + name;
    }
    // Runs an example script in an 80x24 pane of the work folder (the size most terminals
    // open at), with this build's pavix-run.
    void startScript(const std::string& script, const std::string& args) {
        s = std::make_unique<TmuxSession>("-c " + shellQuote("cd " + shellQuote(work) + " && exec sh " +
                                                             shellQuote(kExamples + "/" + script) + " " + args),
                                          "tmux-256color", 80, 24, "PAVIX_RUN=" + shellQuote(PAVIX_RUN), false, "sh");
    }
};

TEST_F(RunTool, BadSetValueOfEachKindRefusedBeforeDrawing) {
    struct Case {
        const char* set;
        const char* message;
    };
    const Case cases[] = {
        {"custname=abc123", "--set custname=abc123: field 1 (CUSTNAME) takes only the characters"},
        {"balance=abc", "--set balance=abc: field 2 (BALANCE) takes a number"},
        {"balance=123456789",
         "--set balance=123456789: field 2 (BALANCE) is 10 characters wide; the number shows as "
         "123456789.00"},
        {"since=13-45-2020", "--set since=13-45-2020: field 3 (SINCE) takes a date MM-DD-YYYY"},
        {"custname=ABCDEFGHIJKLMNOPQRSTUVWXYZ", "field 1 (CUSTNAME) is 20 characters wide; the value has 26"},
        {"custname=Caf\xC3\xA9 \xE2\x82\xAC Ltd",
         "field 1 (CUSTNAME) takes only the characters \"ABCDEFGHIJKLMNOPQRSTUVWXYZ '-\", not \"\xC3\x89\""},
    };
    for (const Case& c : cases) {
        // A wide pane keeps the one line of the message on one row.
        start("--set " + shellQuote(c.set) + " " + shellQuote(kCustomer) + " > " + shellQuote(work + "/out.txt"), "",
              200);
        EXPECT_EQ(finish(), 2) << c.set;
        const std::string screen = s->screen();
        EXPECT_NE(screen.find("pavix-run: " + kCustomer + ": --set "), std::string::npos) << screen;
        EXPECT_NE(screen.find(c.message), std::string::npos) << c.set << "\n" << screen;
        EXPECT_EQ(screen.find("\xE2\x94\x8C"), std::string::npos) << "the form was drawn: " << screen;  // no "┌"
        EXPECT_EQ(out(), "");
    }
}

TEST_F(RunTool, CancelAndEscEndWithOneOkWithZero) {
    startForm();
    s->sendKeys("M-c");  // CANCEL's go-to key goes to it, Enter presses it
    waitActive(16, 38);
    s->sendKeys("Enter");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out(), "CUSTNAME=''\nBALANCE=''\nSINCE=''\nPAVIX_BUTTON='CANCEL'\n");

    startForm();
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out(), "CUSTNAME=''\nBALANCE=''\nSINCE=''\nPAVIX_BUTTON=''\n");

    startForm("--set since=02-29-1992");
    s->sendLiteral("ann");
    ASSERT_TRUE(s->waitForLine(8, "ANN")) << s->screen();
    s->click(16, 29);  // OK covers columns 27-32
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(out(), "CUSTNAME='ANN'\nBALANCE=''\nSINCE='02-29-1992'\nPAVIX_BUTTON='OK'\n");
}

// --require: OK waits while the field is empty, with the reason on the bottom row; Esc and
// CANCEL end the form all the same.
TEST_F(RunTool, RequireKeepsTheFormUntilTheFieldIsFilledIn) {
    startForm("--require custname --require since");
    pressOk();
    ASSERT_TRUE(s->waitForLine(25, " CUSTNAME must be filled in")) << s->screen();
    waitActive(8, 32);  // the cursor back in the field
    s->sendLiteral("ann");
    ASSERT_TRUE(s->waitForLine(8, "ANN")) << s->screen();
    pressOk();
    ASSERT_TRUE(s->waitForLine(25, " SINCE must be filled in")) << s->screen();
    waitActive(12, 32);
    s->sendLiteral("12-24-2020");
    ASSERT_TRUE(s->waitForLine(12, "12-24-2020")) << s->screen();
    pressOk();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readText(work + "/out.txt"), "CUSTNAME='ANN'\nBALANCE=''\nSINCE='12-24-2020'\nPAVIX_BUTTON='OK'\n");

    for (bool esc : {true, false}) {
        startForm("--require CUSTNAME");
        if (esc) {
            s->sendKeys("Escape");
        } else {
            s->sendKeys("M-c");
            waitActive(16, 39);
            s->sendKeys("Enter");
        }
        EXPECT_EQ(finish(), 1) << esc;
    }
}

TEST_F(RunTool, CancelNamesAnotherButton) {
    const std::string quit = writeFile("QUIT.FRM", customerWith({{"CANCEL      ", "QUIT        "}}));
    for (const char* option : {"--cancel QUIT", "--cancel=quit", ""}) {
        start(std::string(option) + " " + shellQuote(quit) + " > " + shellQuote(work + "/out.txt"));
        ASSERT_TRUE(s->waitForLine(16, "QUIT")) << s->screen();
        waitActive(8, 32);
        s->sendKeys("M-c");  // the button's go-to key is still C
        waitActive(16, 38);
        s->sendKeys("Enter");
        EXPECT_EQ(finish(), *option ? 1 : 0) << option;
        EXPECT_NE(out().find("PAVIX_BUTTON='QUIT'\n"), std::string::npos) << out();
    }
}

TEST_F(RunTool, OptionValuesAfterEqualsTitleAndInfo) {
    startForm("--set=custname=ann --title='New customer' --info=\"Why we ask again\"");
    EXPECT_EQ(s->line(1).find("New customer"), 34u) << s->line(1);  // centred: (80 - 12) / 2
    EXPECT_EQ(s->line(25).find("Why we ask again"), 0u) << s->line(25);
    EXPECT_NE(s->line(8).find("ANN"), std::string::npos);
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out(), "CUSTNAME='ANN'\nBALANCE=''\nSINCE=''\nPAVIX_BUTTON=''\n");

    // --show --svg writes the picture.
    start("--show --svg " + shellQuote(kCustomer) + " > " + shellQuote(work + "/form.svg"));
    EXPECT_EQ(finish(), 0);
    const std::string svg = readText(work + "/form.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find(">alance<"), std::string::npos);  // after the key character "B"

    start("--version");
    EXPECT_EQ(finish(), 0);
    EXPECT_NE(s->screen().find("pavix-run 1."), std::string::npos) << s->screen();

    start("--frobnicate " + shellQuote(kCustomer), "", 200);
    EXPECT_EQ(finish(), 2);
    const std::string screen = s->screen();
    EXPECT_NE(
        screen.find("pavix-run: unknown option --frobnicate (pavix-run --help lists the options)\n[pavix exited 2]"),
        std::string::npos)
        << screen;
}

TEST_F(RunTool, ShellVariableNamesRefused) {
    const std::string form = shellQuote(
        writeFile("PATHS.FRM", customerWith({{"CUSTNAME    ", "PATH        "}, {"BALANCE     ", "IFS         "}})));
    start(form + " > " + shellQuote(work + "/out.txt"), "", 200);
    EXPECT_EQ(finish(), 2);
    EXPECT_NE(s->screen().find("field 1 (PATH): the shell output would set the shell's own variable PATH; use --prefix "
                               "or --json"),
              std::string::npos)
        << s->screen();

    start("--check " + form, "", 200);
    EXPECT_EQ(finish(), 0);  // warnings only
    EXPECT_NE(s->screen().find("warning: field 1 (PATH)"), std::string::npos) << s->screen();
    EXPECT_NE(s->screen().find("warning: field 2 (IFS)"), std::string::npos) << s->screen();

    // With a prefix the form runs, and eval leaves the shell's PATH alone.
    start("--prefix F_ " + form + " > " + shellQuote(work + "/out.txt"));
    ASSERT_TRUE(s->waitForLine(16, "< CANCEL >")) << s->screen();
    waitActive(8, 32);
    s->sendLiteral("X");
    ASSERT_TRUE(s->waitForLine(8, "X"));
    pressOk();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(out(), "F_PATH='X'\nF_IFS=''\nF_SINCE=''\nF_PAVIX_BUTTON='OK'\n");
}

TEST_F(RunTool, TabWrapsUnlessNoWrap) {
    startForm();
    s->sendKeys("BTab");  // before the first field: the last one, CANCEL
    waitActive(16, 38);
    s->sendKeys("Tab");  // past the last: the first
    waitActive(8, 32);
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);

    // A go-to key in the first field moves to its button, as in any field that does not
    // end the input; Enter then presses it.
    startForm();
    s->sendKeys("M-c");
    waitActive(16, 38);
    s->sendKeys("Enter");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out(), "CUSTNAME=''\nBALANCE=''\nSINCE=''\nPAVIX_BUTTON='CANCEL'\n");

    // A click moves the editing as without wrapping, also away from the first field.
    startForm();
    s->click(10, 34);
    waitActive(10, 32);
    s->sendLiteral("7");
    ASSERT_TRUE(s->waitForLine(10, "7")) << s->screen();
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);

    startForm("--no-wrap");
    s->sendKeys("BTab");  // stays on the name: typing goes there
    ASSERT_TRUE(s->waitUntil([&] {
        s->sendLiteral("z");
        return s->line(8).find('Z') != std::string::npos;
    })) << s->screen();
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out().rfind("CUSTNAME='Z", 0), 0u) << out();
}

// Keys typed ahead are kept: "Tab Tab x" in one write reaches the third field (here a text
// field in place of the date).
TEST_F(RunTool, KeysSentInOneWriteAreAllTaken) {
    const std::string form = writeFile("AHEAD.FRM", customerWith({{"DATA 3,8,12,32,10,", "DATA 1,17,12,32,10,"}}));
    startForm("", "", form);
    s->sendLiteral("\t\tx");
    ASSERT_TRUE(s->waitForLine(12, "X")) << s->screen();
    s->sendKeys("Escape");
    EXPECT_EQ(finish(), 1);
    EXPECT_EQ(out(), "CUSTNAME=''\nBALANCE=''\nSINCE='X'\nPAVIX_BUTTON=''\n");
}

TEST_F(RunTool, NoColorAndMonoUseTheMonochromeColours) {
    startForm();
    EXPECT_EQ(s->styleAt(7, 12).bg, 4);  // the window: white on blue
    s->sendKeys("Escape");
    finish();
    for (const auto& [options, env] : {std::pair<std::string, std::string>{"", "NO_COLOR=1"}, {"--mono", ""}}) {
        startForm(options, env);
        EXPECT_EQ(s->styleAt(7, 12).bg, 7) << options << env;  // black on grey
        s->sendKeys("Escape");
        EXPECT_EQ(finish(), 1);
    }
}

TEST_F(RunTool, OutputThatCannotBeWritten) {
    const std::string full = "pavix-run: cannot write to standard output: No space left on device";
    start("--show " + shellQuote(kCustomer) + " > /dev/full");
    EXPECT_EQ(finish(), 74);
    EXPECT_NE(s->screen().find(full), std::string::npos) << s->screen();

    start("--show " + shellQuote(kCustomer) + " >&-");
    EXPECT_EQ(finish(), 74);
    EXPECT_NE(s->screen().find("pavix-run: cannot write to standard output: it is closed"), std::string::npos)
        << s->screen();

    start(shellQuote(kCustomer) + " > /dev/full");
    ASSERT_TRUE(s->waitForLine(16, "< CANCEL >")) << s->screen();
    pressOk();
    EXPECT_EQ(finish(), 74);
    EXPECT_NE(s->screen().find(full), std::string::npos) << s->screen();
}

// A reader that has gone before the output is written (as after `| head -c1` on a long
// output): the write fails with EPIPE and is reported, instead of a silent SIGPIPE.
TEST_F(RunTool, OutputToAPipeWithoutReader) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    const std::string err = work + "/err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string program = PAVIX_RUN, show = "--show", form = kCustomer;
    char* argv[] = {program.data(), show.data(), form.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 74);
    EXPECT_EQ(readText(err), "pavix-run: cannot write to standard output: Broken pipe\n");
}

// TERM=dumb: the form asked for field by field on lines, a date refused with its reason,
// the values printed as a run on the screen prints them.
TEST_F(RunTool, PlainLinesUnderADumbTerminal) {
    s = std::make_unique<TmuxSession>(shellQuote(kCustomer) + " > " + shellQuote(work + "/out.txt"), "dumb", 80, 25, "",
                                      false, PAVIX_RUN);
    ASSERT_TRUE(s->waitFor("Name (CUSTNAME): text, up to 20 characters")) << s->screen();
    ASSERT_TRUE(s->waitFor("CUSTNAME>")) << s->screen();
    s->sendLiteral("o'neil");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("BALANCE>")) << s->screen();
    s->sendLiteral("12.5");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("SINCE>")) << s->screen();
    s->sendLiteral("13452020");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Refused: Not a date: there is no month 13")) << s->screen();
    s->sendLiteral("02-29-1992");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Buttons: 1 OK, 2 CANCEL")) << s->screen();
    s->sendKeys("Enter");
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(out(), "CUSTNAME='O'\\''NEIL'\nBALANCE='12.50'\nSINCE='02-29-1992'\nPAVIX_BUTTON='OK'\n");
    // The screen was never taken over: no alternate screen, the dialogue stays readable.
    EXPECT_NE(s->screen().find("CUSTNAME> o'neil"), std::string::npos) << s->screen();
}

// --plain takes its answers from standard input, without a terminal at all.
TEST_F(RunTool, PlainAnswersFromAPipe) {
    int status = 0;
    const std::string out = run("printf 'ann\\n\\n\\n2\\n' | setsid -w " + shellQuote(PAVIX_RUN) + " --plain --json " +
                                    shellQuote(kCustomer) + " 2>/dev/null",
                                &status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(out,
              "{\"button\": \"CANCEL\", \"values\": {\"CUSTNAME\": \"ANN\", \"BALANCE\": \"\", \"SINCE\": \"\"}}\n");
}

TEST_F(RunTool, NoTerminalIsStatus70) {
    // A new session has no controlling terminal, and nothing here is one.
    int status = 0;
    const std::string err = run(
        "setsid -w " + shellQuote(PAVIX_RUN) + " " + shellQuote(kCustomer) + " </dev/null 2>&1 >/dev/null", &status);
    EXPECT_EQ(WEXITSTATUS(status), 70) << err;
    EXPECT_EQ(err, "pavix-run: no terminal to show the form on\n");
}

// The example scripts, run as a user would, with this build's pavix-run.
TEST_F(RunTool, NewCustomerScriptAsksAgainThroughTheInformationLine) {
    startScript("new-customer.sh", "customers.csv");
    // The information line (row 25) is needed: the screen shows one row up on 24 rows.
    up = 1;
    ASSERT_TRUE(s->waitForLine(24, "Fill in the customer")) << s->screen();
    EXPECT_EQ(s->screen().find("needs a terminal"), std::string::npos);
    waitActive(8, 32);
    pressOk();  // no name yet
    ASSERT_TRUE(s->waitForLine(24, "A customer needs a name")) << s->screen();
    waitActive(8, 32);
    s->sendLiteral("o'neil");
    ASSERT_TRUE(s->waitForLine(7, "O'NEIL")) << s->screen();
    s->sendKeys("M-b");
    waitActive(10, 32);
    s->sendLiteral("12.5");
    ASSERT_TRUE(s->waitForLine(9, "12.5")) << s->screen();
    pressOk();
    EXPECT_EQ(finish(), 0);
    EXPECT_NE(s->screen().find("Added O'NEIL to customers.csv."), std::string::npos) << s->screen();
    EXPECT_EQ(readText(work + "/customers.csv"), "O'NEIL,12.50,\n");
}

// After make run, with no pavix-run on PATH and no PAVIX_RUN: the script takes the tree's
// build/pavix-run; in a tree without a build it says what to do and ends with 127.
TEST_F(RunTool, TheScriptsFindTheBuildsPavixRun) {
    namespace fs = std::filesystem;
    const std::string tree = work + "/tree";
    fs::create_directories(tree + "/examples/customer");
    for (const char* f : {"new-customer.sh", "edit-customers.sh", "find-pavix-run.sh", "CUSTOMER.FRM"})
        fs::copy_file(kExamples + "/" + f, tree + "/examples/customer/" + f);
    const std::string clean = "unset PAVIX_RUN; PATH=/usr/bin:/bin; export PATH; cd " + shellQuote(work) + " && ";
    int status = 0;
    const std::string said =
        run("sh -c " + shellQuote(clean + "exec sh tree/examples/customer/new-customer.sh 2>&1"), &status);
    EXPECT_EQ(WEXITSTATUS(status), 127) << said;
    EXPECT_EQ(said, "pavix-run not found: run make run (or make install), or set PAVIX_RUN\n");

    fs::create_directories(tree + "/build");
    fs::create_symlink(PAVIX_RUN, tree + "/build/pavix-run");
    s = std::make_unique<TmuxSession>(
        "-c " + shellQuote(clean + "exec sh tree/examples/customer/new-customer.sh customers.csv"), "tmux-256color", 80,
        24, "", false, "sh");
    up = 1;
    ASSERT_TRUE(s->waitForLine(24, "Fill in the customer")) << s->screen();
    waitActive(8, 32);
    s->sendLiteral("ann");
    ASSERT_TRUE(s->waitForLine(7, "ANN")) << s->screen();
    pressOk();
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readText(work + "/customers.csv"), "ANN,,\n");
}

TEST_F(RunTool, EditCustomersScriptReadsJson) {
    if (run("command -v jq").empty()) GTEST_SKIP() << "jq is not installed";
    writeFile("customers.csv", "ANN,12.50,02-29-1992\nBOB,,\n");
    startScript("edit-customers.sh", "customers.csv");
    ASSERT_TRUE(s->waitForLine(1, "Customer 1 of 2: OK keeps it as shown")) << s->screen();
    EXPECT_EQ(s->screen().find("needs a terminal"), std::string::npos);
    ASSERT_TRUE(s->waitForLine(8, "ANN")) << s->screen();
    waitActive(8, 32);
    s->sendKeys("M-b");
    waitActive(10, 32);
    s->sendLiteral("99");
    ASSERT_TRUE(s->waitForLine(10, "99")) << s->screen();
    pressOk();
    ASSERT_TRUE(s->waitForLine(1, "Customer 2 of 2")) << s->screen();
    ASSERT_TRUE(s->waitForLine(8, "BOB")) << s->screen();
    waitActive(8, 32);
    s->sendKeys("Escape");  // stop: the rest stays as it was
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(readText(work + "/customers.csv"), "ANN,99.00,02-29-1992\nBOB,,\n");
}

// The manual pages format without a warning and name the installed documents, and
// pavix-run's lists every exit status.
TEST(RunToolManual, PagesFormatAndListTheStatuses) {
    if (run("command -v groff").empty()) GTEST_SKIP() << "groff is not installed";
    const std::string man = (std::filesystem::path(kExamples).parent_path().parent_path() / "man").string();
    for (const char* page : {"pavix-run.1", "pavix.1"}) {
        int status = 0;
        const std::string warnings = run("groff -man -Tutf8 -ww -z " + shellQuote(man + "/" + page) + " 2>&1", &status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << page;
        EXPECT_EQ(warnings, "") << page;
        // Each page points to the two documents installed beside it.
        const std::string source = readText(man + "/" + page);
        for (const char* doc : {"PAVIX.DOC", "TALLOW.DOC", "share/doc/pavix"})
            EXPECT_NE(source.find(doc), std::string::npos) << page << " names no " << doc;
    }
    const std::string text = run("groff -man -Tutf8 -P-cbou " + shellQuote(man + "/pavix-run.1") + " 2>/dev/null");
    const std::string statuses = text.substr(text.find("EXIT STATUS"));
    for (const char* status : {"\n       0 ", "\n       1 ", "\n       2 ", "\n       70 ", "\n       74 "})
        EXPECT_NE(statuses.find(status), std::string::npos) << status << statuses.substr(0, 600);
    EXPECT_NE(run(shellQuote(PAVIX_RUN) + " --help").find("man pavix-run"), std::string::npos);
    // The designer's page lists the canvas's keys.
    const std::string designer = run("groff -man -Tutf8 -P-cbou " + shellQuote(man + "/pavix.1") + " 2>/dev/null");
    const std::string keys = designer.substr(designer.find("Canvas keys"));
    for (const char* key : {"F1", "F2", "F9", "Ctrl+D", "Ctrl+U, Alt+Backspace", "Ctrl+Y", "Shift+Arrows"})
        EXPECT_NE(keys.find("\n       " + std::string(key)), std::string::npos) << key << "\n" << keys;
}

}  // namespace
}  // namespace pavix::e2e
