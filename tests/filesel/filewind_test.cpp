// FILEWIND on the headless screen: the dialog's layout, the focus cycle by Tab and Shift+Tab,
// typed names, patterns and directories, the two lists with the keyboard and the mouse, the
// echo into the path field, the error messages and what the dialog leaves behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pavix/platform/files.h>

#include "app/designer_fixture.h"
#include "filesel/dirwind.h"
#include "filesel/filewind.h"

namespace pavix {
namespace {

namespace fs = std::filesystem;

// Rows and columns of the dialog on the screen.
constexpr int kPathRow = 6, kPathCol = 8;
constexpr int kDirPathRow = 8;
// The lists show seven entries, so the tests read rows 12 to 18. Entry n of an unscrolled list is
// on row 11 + n.
constexpr int kFirstEntryRow = 12;
constexpr int kFilesCol = 22, kDirsCol = 47;
// The columns lie inside the buttons, so that a click there hits them: "<   OK   >" covers columns
// 23 to 32 and "< CANCEL >" covers 48 to 57.
constexpr int kButtonRow = 21, kOkCol = 25, kCancelCol = 50;
constexpr int kInfoRow = 25;

// Each control puts its own hint on the information line, so the tests read that line to find out
// which control has the focus.
const char kPathHint[] = " Enter a file name or file spec.";
const char kOkHint[] = " Select OK to get a file or update the path.";
const char kCancelHint[] = " Select Cancel to escape.";
const char kFilesHint[] = " Select a file.";
const char kDirsHint[] = " Select a new directory or drive.";

// The real file system except that reading the named directory fails with EACCES.
class UnreadableDirectory : public PosixFileSystem {
public:
    explicit UnreadableDirectory(std::string dir) : dir_(std::move(dir)) {}

protected:
    int readDirectory(const std::string& dir, const NameSink& names) override {
        // The comparison is by exact text, so the name given must carry the final slash the dialog
        // uses, as in path("SUB/"). The failure is returned as an errno value, not thrown.
        if (dir == dir_) return EACCES;
        return PosixFileSystem::readDirectory(dir, names);
    }

private:
    std::string dir_;
};

// What OPENFILE left in its arguments. When finished is false, these are the values at the moment
// the script ran out, not a result of the dialog.
struct Outcome {
    bool finished = false;  // false: the script ran out while the dialog was still open
    int code = 0;
    std::string directory, name, pattern;
};

// The tree:   ORDERS.FRM  sample.frm  Mixed.Frm  NOTES.TXT  .HIDDEN.FRM
//             SUB/INNER.FRM  SUB/README.TXT  EMPTY/  HOME/H.FRM
class FileDialogTest : public DesignerTest {
public:
    // Replaces the folder of the base fixture by the tree above and points HOME into it, so that
    // "~" has a known meaning. The tree and HOME must be in place before start() runs.
    void SetUp() override {
        DesignerTest::SetUp();
        // A short folder name, so that its paths fit the path field and the dialog's row.
        fs::remove_all(dir);
        // The process number keeps test programs that run at the same time out of each other's
        // folders. A folder left by an earlier process with the same number is removed first.
        dir = fs::temp_directory_path() / ("pavix-fd-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* f : {"ORDERS.FRM", "sample.frm", "Mixed.Frm", "NOTES.TXT", ".HIDDEN.FRM", "SUB/INNER.FRM",
                              "SUB/README.TXT", "HOME/H.FRM"}) {
            // Creates SUB and HOME on the way. For a file at the top the parent is dir itself,
            // which exists already, and the call does nothing.
            fs::create_directories((dir / f).parent_path());
            std::ofstream(dir / f) << "x";
        }
        // EMPTY holds no file, so the loop above would not create it.
        fs::create_directories(dir / "EMPTY");
        // The value is copied before setenv, because the pointer from getenv may no longer be
        // valid once the variable changes.
        if (const char* h = std::getenv("HOME")) savedHome_ = h;
        ::setenv("HOME", (dir / "HOME").c_str(), 1);
        start();
    }
    void TearDown() override {
        installFileSystem(nullptr);
        if (savedHome_) ::setenv("HOME", savedHome_->c_str(), 1);
        else ::unsetenv("HOME");
        DesignerTest::TearDown();
    }
    // A fresh designer screen and dialog memory.
    void start() {
        // Tests with several cases call this between them, so that a directory, pattern or error
        // flag from one case does not reach the next. It does not itself change the installed file
        // system, which the second half of the unreadable directory test relies on.
        startUp();
        resetFileDialog();
        dirState() = DirState{};
    }
    // For the lambdas in the case tables that need more than keys, typed and click, such as typing
    // a name without Enter.
    HeadlessBackend& script() { return *hb; }
    // The slash after the folder is added here, so path() is the folder in the form the dialog
    // returns, and a directory below it needs its own final slash, as in path("SUB/").
    std::string path(const std::string& rel = "") const { return dir.string() + "/" + rel; }

    // Keys one after another, each once the previous one was taken (a field entered empties
    // the keyboard).
    FileDialogTest& keys(std::initializer_list<int> codes) {
        for (int k : codes) hb->wait(1).key(k);
        return *this;
    }
    FileDialogTest& typed(const std::string& text) {
        hb->wait(1).type(text).key(kEnter);
        return *this;
    }
    FileDialogTest& click(int row, int col) {
        hb->wait(1).click(row, col);
        return *this;
    }

    // Runs the dialog over the script, starting in `start` with the pattern "*.FRM".
    Outcome run(std::optional<std::string> start = std::nullopt) {
        Outcome o;
        o.pattern = "*.FRM";
        // The default is worked out here because a default argument cannot call a member function
        // such as path().
        o.directory = start ? *start : path();
        try {
            // When the dialog wants more input than was queued, ScriptExhausted leaves OPENFILE
            // through this call, and finished stays false. The screen is not restored, so a test
            // can still read the open dialog afterwards.
            OPENFILE(o.pattern, o.directory, o.name, o.code);
            o.finished = true;
        } catch (const ScriptExhausted&) {
        }
        return o;
    }
    // The dialog stopped where the script ran out: the screen as it stands then.
    void runOpen() {
        const Outcome o = run();
        // A failure here returns from runOpen alone. The calling test goes on with its own checks.
        ASSERT_FALSE(o.finished) << "the dialog ended with " << o.code;
    }

    // Rows 1-24 (the information line shows the caller's next hint).
    static std::vector<Cell> screenAbove() {
        // The cells are stored row by row, 80 to a row, so the first 24 * 80 = 1920 are rows 1 to
        // 24.
        const std::vector<Cell>& c = screenImage().cells;
        return {c.begin(), c.begin() + 24 * 80};
    }
    std::string pathField() const { return trimRight(rowText(kPathRow, kPathCol, 64)); }
    std::string infoLine() const { return trimRight(rowText(kInfoRow)); }
    // The entries a list shows, top to bottom.
    std::vector<std::string> listed(int col) const {
        std::vector<std::string> out;
        // Blank rows are skipped, so an empty list gives an empty vector. Entries scrolled out of
        // view are missing, and a name is cut after 14 characters.
        for (int r = kFirstEntryRow; r < kFirstEntryRow + 7; ++r) {
            std::string t = trimBlanks(rowText(r, col, 14));
            if (!t.empty()) out.push_back(t);
        }
        return out;
    }

    // Without a value when HOME was not set before the test. TearDown then unsets it again instead
    // of leaving it empty.
    std::optional<std::string> savedHome_;
};

using Names = std::vector<std::string>;

TEST_F(FileDialogTest, ShowsTheFormFilesTheDirectoriesAndTheDrives) {
    runOpen();
    EXPECT_EQ(rowText(3, 33, 15), "[ Open a File ]");
    EXPECT_NE(rowText(5).find("[  Drive / Directory / File   ]"), std::string::npos);
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), path());
    EXPECT_EQ(pathField(), "*.FRM");
    EXPECT_EQ(trimBlanks(rowText(10, 21, 15)), "Files");
    EXPECT_EQ(trimBlanks(rowText(10, 46, 15)), "Dirs/Drives");
    // Matched without regard to case, sorted by character codes; no hidden file, no .TXT.
    EXPECT_EQ(listed(kFilesCol), (Names{"Mixed.Frm", "ORDERS.FRM", "sample.frm"}));
    // The parent comes first, then the directories in order, then the two drive entries. Later
    // tests count their Down keys and click rows from this order: SUB is the fourth entry.
    EXPECT_EQ(listed(kDirsCol), (Names{"..", "EMPTY", "HOME", "SUB", "/", "~"}));
    EXPECT_EQ(rowText(kButtonRow, 23, 10), "<   OK   >");
    EXPECT_EQ(rowText(kButtonRow, 48, 10), "< CANCEL >");
    EXPECT_EQ(infoLine(), kPathHint);
    EXPECT_EQ(cellAt(3, 5).attr, 240);  // bright white background
}

// The order is path field, files, directories, OK, CANCEL. The two directions differ at the ends:
// Tab stops at CANCEL, while Shift+Tab goes from the path field round to CANCEL, so five of them
// lead back to the start.
TEST_F(FileDialogTest, TabAndShiftTabCycleTheFocus) {
    struct Case {
        std::vector<int> keys;
        const char* hint;
    };
    const Case cases[] = {
        {{kTab}, kFilesHint},
        {{kTab, kTab}, kDirsHint},
        {{kTab, kTab, kTab}, kOkHint},
        {{kTab, kTab, kTab, kTab}, kCancelHint},
        {{kTab, kTab, kTab, kTab, kTab}, kCancelHint},  // Tab stays on CANCEL
        {{kShiftTab}, kCancelHint},
        {{kShiftTab, kShiftTab}, kOkHint},
        {{kShiftTab, kShiftTab, kShiftTab}, kDirsHint},
        {{kShiftTab, kShiftTab, kShiftTab, kShiftTab}, kFilesHint},
        {{kShiftTab, kShiftTab, kShiftTab, kShiftTab, kShiftTab}, kPathHint},
    };
    for (const Case& c : cases) {
        start();
        for (int k : c.keys) keys({k});
        runOpen();
        EXPECT_EQ(infoLine(), c.hint) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

// With no files to choose from, one Tab goes from the path field straight to the directories, and
// Shift+Tab from there goes straight back.
TEST_F(FileDialogTest, AnEmptyFilesListIsPassedOver) {
    keys({kTab});
    Outcome o = run(path("EMPTY/"));
    EXPECT_FALSE(o.finished);
    EXPECT_TRUE(listed(kFilesCol).empty());
    EXPECT_EQ(infoLine(), kDirsHint);

    start();
    keys({kTab, kShiftTab});
    o = run(path("EMPTY/"));
    EXPECT_FALSE(o.finished);
    EXPECT_EQ(infoLine(), kPathHint);
}

TEST_F(FileDialogTest, ATypedFileNameEndsTheDialog) {
    struct Case {
        std::string typed;
        std::string directory, name;
    };
    // The directory comes back resolved and with a final slash, whether the path was relative,
    // absolute, through ".." or through "~". The row with readme.txt shows that a typed name need
    // not match the pattern "*.FRM".
    const Case cases[] = {
        {"ORDERS.FRM", path(), "ORDERS.FRM"},
        {"SAMPLE.FRM", path(), "sample.frm"},  // no name in this case: the one on disk
        {"SUB/INNER.FRM", path("SUB/"), "INNER.FRM"},
        {"../" + dir.filename().string() + "/MIXED.FRM", path(), "Mixed.Frm"},
        {path("SUB/readme.txt"), path("SUB/"), "README.TXT"},
        {"~/H.FRM", path("HOME/"), "H.FRM"},
    };
    for (const Case& c : cases) {
        start();
        typed(c.typed);
        const Outcome o = run();
        ASSERT_TRUE(o.finished) << c.typed << "\n" << screenText();
        EXPECT_EQ(o.code, kActionEnter) << c.typed;
        EXPECT_EQ(o.directory, c.directory) << c.typed;
        EXPECT_EQ(o.name, c.name) << c.typed;
        EXPECT_EQ(o.pattern, "*.FRM") << c.typed;
    }
}

TEST_F(FileDialogTest, TypedDirectoriesAndPatternsRelist) {
    // A subdirectory, then a pattern: the lists follow, and the pattern is the new one.
    typed("SUB");
    // There is no Enter here, so the new pattern is not yet in force and the files list still
    // shows INNER.FRM. The next part enters it and gets README.TXT.
    hb->wait(1).type("*.TXT");
    runOpen();
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), path("SUB/"));
    EXPECT_EQ(listed(kFilesCol), (Names{"INNER.FRM"}));
    EXPECT_EQ(listed(kDirsCol), (Names{"..", "/", "~"}));

    start();
    typed("SUB").typed("*.TXT");
    runOpen();
    EXPECT_EQ(listed(kFilesCol), (Names{"README.TXT"}));
    EXPECT_EQ(pathField(), "*.TXT");

    // A typed pattern that is then left by a typed file name is written back.
    start();
    typed("*.TXT").typed("NOTES.TXT");
    const Outcome o = run();
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.name, "NOTES.TXT");
    EXPECT_EQ(o.pattern, "*.TXT");
}

TEST_F(FileDialogTest, TheDirectoryListEntersDirectoriesAndGoesUp) {
    // Enter on SUB (the fourth entry), then a file found there.
    keys({kTab, kTab, kDown, kDown, kDown, kEnter});
    typed("INNER.FRM");
    Outcome o = run();
    ASSERT_TRUE(o.finished) << screenText();
    EXPECT_EQ(o.directory, path("SUB/"));

    // Enter on "..": the parent of SUB.
    start();
    // The highlight starts on "..", so Enter needs no arrow key. SUB has a form file, so the files
    // list is not passed over and two Tabs are needed.
    keys({kTab, kTab, kEnter});
    typed("ORDERS.FRM");
    o = run(path("SUB/"));
    ASSERT_TRUE(o.finished) << screenText();
    EXPECT_EQ(o.directory, path());

    // The drive entries: "~" lists the home directory, "/" the root.
    start();
    // End goes to the last entry, "~". In the next part Up then steps back to "/".
    keys({kTab, kTab, kEnd, kEnter});
    runOpen();
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), path("HOME/"));
    EXPECT_EQ(listed(kFilesCol), (Names{"H.FRM"}));
    start();
    keys({kTab, kTab, kEnd, kUp, kEnter});
    runOpen();
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), "/");
    EXPECT_NE(listed(kDirsCol).front(), "..");  // the root has no parent entry

    // A double click on a directory enters it, also when its first click is the one that
    // gives the list the focus.
    start();
    // Row 12 + 3 = 15 holds the fourth entry, SUB.
    click(kFirstEntryRow + 3, kDirsCol).click(kFirstEntryRow + 3, kDirsCol);
    runOpen();
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), path("SUB/"));
    EXPECT_EQ(listed(kFilesCol), (Names{"INNER.FRM"}));
}

TEST_F(FileDialogTest, TheHighlightedEntryIsEchoedInThePathField) {
    // Tab highlights the first file, Mixed.Frm, and Down moves on to ORDERS.FRM.
    keys({kTab, kDown});
    runOpen();
    EXPECT_EQ(pathField(), "ORDERS.FRM");

    start();
    keys({kTab, kTab, kDown, kDown, kDown});
    runOpen();
    // A directory is echoed together with the current pattern, which is the text one would type to
    // list that directory.
    EXPECT_EQ(pathField(), "SUB/*.FRM");
}

TEST_F(FileDialogTest, FilesAreChosenFromTheList) {
    struct Case {
        const char* what;
        // The script gets the fixture as an argument and only queues input. Nothing happens until
        // run() starts the dialog.
        std::function<void(FileDialogTest&)> script;
        std::string name;
    };
    const Case cases[] = {
        {"Enter",
         [](FileDialogTest& t) {
             t.keys({kTab, kDown, kEnter});
         },
         "ORDERS.FRM"},
        {"a double click",
         [](FileDialogTest& t) { t.click(kFirstEntryRow + 2, kFilesCol).click(kFirstEntryRow + 2, kFilesCol); },
         "sample.frm"},
        {"a double click while the directory list has the focus",
         [](FileDialogTest& t) {
             // The first click has to move the focus to the files list and still count as half of
             // the double click.
             t.keys({kTab, kTab}).click(kFirstEntryRow + 2, kFilesCol).click(kFirstEntryRow + 2, kFilesCol);
         },
         "sample.frm"},
        {"a click on OK while the list has the focus",
         [](FileDialogTest& t) {
             // OK takes the highlighted entry, as Enter in the list would.
             t.keys({kTab, kDown}).click(kButtonRow, kOkCol);
         },
         "ORDERS.FRM"},
        {"a click on OK after typing",
         [](FileDialogTest& t) { t.script().wait(1).type("MIXED.FRM").wait(1).click(kButtonRow, kOkCol); },
         "Mixed.Frm"},
        {"a letter jumps to the entry",
         [](FileDialogTest& t) {
             t.keys({kTab, 's', kEnter});
         },
         "sample.frm"},
    };
    for (const Case& c : cases) {
        start();
        c.script(*this);
        const Outcome o = run();
        ASSERT_TRUE(o.finished) << c.what << "\n" << screenText();
        EXPECT_EQ(o.code, kActionEnter) << c.what;
        EXPECT_EQ(o.directory, path()) << c.what;
        EXPECT_EQ(o.name, c.name) << c.what;
    }
}

TEST_F(FileDialogTest, EscAndCancelEndTheDialogAndLeaveTheScreenAsItWas) {
    // Taken once for all cases, and start() is not called between them, so whatever one case
    // leaves on the screen also shows up in the cases after it.
    const std::vector<Cell> before = screenAbove();
    const int active = activeWindow();
    struct Case {
        const char* what;
        std::function<void(FileDialogTest&)> script;
    };
    const Case cases[] = {
        {"Esc in the path field", [](FileDialogTest& t) { t.keys({kEsc}); }},
        {"Esc in the files list",
         [](FileDialogTest& t) {
             t.keys({kTab, kEsc});
         }},
        {"Esc in the directory list",
         [](FileDialogTest& t) {
             t.keys({kTab, kTab, kEsc});
         }},
        {"Enter on CANCEL",
         [](FileDialogTest& t) {
             t.keys({kShiftTab, kEnter});
         }},
        {"C on OK",
         [](FileDialogTest& t) {
             // Two Shift+Tabs reach OK. The letter followed by Space must end as a cancel although
             // OK had the focus.
             t.keys({kShiftTab, kShiftTab, 'c', kSpace});
         }},
        {"a click on CANCEL", [](FileDialogTest& t) { t.click(kButtonRow, kCancelCol); }},
        {"a click on CANCEL from a list", [](FileDialogTest& t) { t.keys({kTab}).click(kButtonRow, kCancelCol); }},
    };
    for (const Case& c : cases) {
        c.script(*this);
        const Outcome o = run();
        ASSERT_TRUE(o.finished) << c.what << "\n" << screenText();
        EXPECT_EQ(o.code, kActionEsc) << c.what;
        EXPECT_EQ(o.name, "") << c.what;
        EXPECT_TRUE(screenAbove() == before) << c.what << "\n" << screenText();
        EXPECT_EQ(activeWindow(), active) << c.what;
        for (int w = 1; w <= 20; ++w) EXPECT_FALSE(windowOpen(w)) << c.what << " window " << w;
        // An empty function tests as false, so this checks that the dialog has taken its error
        // handler out again.
        EXPECT_FALSE(dirState().FILEERROR) << c.what;
    }
}

TEST_F(FileDialogTest, RefusedNamesShowTheirMessageAndTheDialogGoesOn) {
    struct Case {
        std::string typed;
        const char* message;
    };
    const Case cases[] = {
        {"NOPE.FRM", "File not found!"},
        {"SUB//X.FRM", "File or Path error!"},
        {"NOSUCH/", "File or Path error!"},
        {"ORDERS.FRM/", "File or Path error!"},
    };
    for (const Case& c : cases) {
        start();
        typed(c.typed);
        runOpen();  // the message box waits
        // The eight blanks on either side belong to the box, so a message with more text before or
        // after it would not match.
        EXPECT_NE(screenText().find(std::string("        ") + c.message + "        "), std::string::npos)
            << c.typed << "\n"
            << screenText();

        // OK, then the lists are those of the start, and a file can still be chosen.
        start();
        typed(c.typed);
        // This Enter answers the message box. The name after it goes to the path field of the
        // dialog, which is still open.
        hb->wait(1).key(kEnter);
        typed("ORDERS.FRM");
        const Outcome o = run();
        ASSERT_TRUE(o.finished) << c.typed << "\n" << screenText();
        EXPECT_EQ(o.code, kActionEnter) << c.typed;
        // The refused path must not have moved the dialog: a file name typed without a directory
        // is still found in the starting one.
        EXPECT_EQ(o.directory, path()) << c.typed;
        EXPECT_EQ(dirState().ERRFLAG, 0) << c.typed;
    }
}

TEST_F(FileDialogTest, ADirectoryThatCannotBeReadEndsTheDialog) {
    installFileSystem(std::make_unique<UnreadableDirectory>(path("SUB/")));
    typed("SUB");
    runOpen();
    EXPECT_NE(screenText().find("File or Path error!"), std::string::npos) << screenText();

    start();
    typed("SUB");
    // Enter closes the message box. Unlike after a refused name, the dialog then ends by itself
    // with the code of Esc.
    hb->wait(1).key(kEnter);
    const Outcome o = run();
    ASSERT_TRUE(o.finished) << screenText();
    EXPECT_EQ(o.code, kActionEsc);
    for (int w = 1; w <= 20; ++w) EXPECT_FALSE(windowOpen(w)) << w;
}

TEST_F(FileDialogTest, AStartingDirectoryThatIsGoneFallsBackToTheCurrentOne) {
    hb->wait(1).key(kEnter);  // the message box
    hb->wait(1);
    const Outcome o = run(path("GONE/"));
    EXPECT_FALSE(o.finished);
    // The row shows 67 characters of the path, so a longer current directory is compared by its
    // beginning.
    EXPECT_EQ(trimRight(rowText(kDirPathRow, 7, 67)), CURRENTPATH().substr(0, 67));
    EXPECT_EQ(infoLine(), kPathHint);
}

TEST_F(FileDialogTest, WithoutFourFreeWindowsTheDialogDoesNotOpen) {
    // Seventeen windows are taken, which leaves 18, 19 and 20 of the numbers 1 to 20, one fewer
    // than the dialog needs.
    for (int w = 1; w <= 17; ++w) MAKEWIND(w, "", 2, 2, 3, 3, 7, 1);
    const std::vector<Cell> before = screenAbove();
    // No input is queued. If the dialog did open, the script would run out and finished would be
    // false.
    const Outcome o = run();
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.code, kActionEsc);
    EXPECT_TRUE(screenAbove() == before);
}

TEST(FileDialogMessagesTest, ByErrorNumber) {
    struct Case {
        int number;
        const char* message;
    };
    // Several numbers share one message. The last two rows have none of their own and get the
    // number itself after "Error!" and two blanks.
    const Case cases[] = {
        {6, "Insufficient memory.  Restrict search to -- *.FRM."},
        {7, "Insufficient memory.  Restrict search to -- *.FRM."},
        {9, "Insufficient memory.  Restrict search to -- *.FRM."},
        {14, "Insufficient memory.  Restrict search to -- *.FRM."},
        {24, "Disk Error!"},
        {57, "Disk Error!"},
        {71, "Disk Error!"},
        {72, "Disk Error!"},
        {53, "File not found!"},
        {52, "File or Path error!"},
        {64, "File or Path error!"},
        {75, "File or Path error!"},
        {76, "File or Path error!"},
        {68, "Error!  68"},
        {5, "Error!  5"},
    };
    for (const Case& c : cases) EXPECT_EQ(fileErrorMessage(c.number), c.message) << c.number;
}

TEST(FileDialogEntryPathTest, EntriesStandForDirectories) {
    // The state is global, so it is cleared before use and again at the end for the tests that
    // follow.
    DirState& d = dirState();
    d = DirState{};
    d.DIRPATH = "/home/ann/forms/";
    // The drives close the list, and the counts are set by hand to match: of 4 entries the last 2
    // are drives, so positions 1 and 2 are directories and 3 and 4 are drives. Positions count
    // from 1.
    d.DIRITEMS = {"..", "OLD", "/", "~"};
    d.DIRCOUNT = 4;
    d.DRIVES = {"/", "~"};
    d.DRIVECOUNT = 2;
    // The parent is the path without its last part: "forms/" is dropped from "/home/ann/forms/".
    EXPECT_EQ(DIRENTRYPATH("..", 1), "/home/ann/");
    EXPECT_EQ(DIRENTRYPATH("OLD", 2), "/home/ann/forms/OLD/");
    EXPECT_EQ(DIRENTRYPATH("/", 3), "/");
    // The home entry is returned as "~/" and not yet replaced by the directory it stands for.
    EXPECT_EQ(DIRENTRYPATH("~", 4), "~/");
    d = DirState{};
}

}  // namespace
}  // namespace pavix
