// File / Open in the real designer: the dialog with the form files (lower-case ones too) and
// the subdirectories, the focus cycle, typed directories and patterns, directories entered by
// Enter and a double click and left by "..", the echo of the highlighted file, the worked
// example opened and saved back byte for byte, a damaged file refused, Esc changing nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kPathRow = 6, kDirPathRow = 8, kFirstEntryRow = 12, kInfoRow = 25;
constexpr int kFilesCol = 22, kDirsCol = 47;
constexpr int kDarkGrey = 8;

class Open : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s;
    void SetUp() override {
        s = std::make_unique<DesignerSession>();
        write("SAMPLE.FRM", formFixture("SAMPLE.FRM"));
        write("lower.frm", formFixture("SAMPLE.FRM"));
        write("BAD.FRM", formFixture("SAMPLE.FRM").substr(0, 900));
        write("NOTES.TXT", "notes");
        write("SUB/INNER.FRM", formFixture("SAMPLE.FRM"));
        write("SUB/README.TXT", "readme");
        ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(fs::path(s->dir() + "/" + name).parent_path());
        std::ofstream(s->dir() + "/" + name, std::ios::binary) << text;
    }
    std::string file(const std::string& name) const { return fileText(s->dir() + "/" + name); }
    // The n cells of a row from column col, as UTF-8 text.
    std::string cells(int row, int col, int n) const { return pavix::e2e::cells(*s, row, col, n); }
    static std::string trimmed(std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        while (!t.empty() && t.front() == ' ') t.erase(0, 1);
        return t;
    }
    std::vector<std::string> listed(int col) const {
        std::vector<std::string> out;
        for (int r = kFirstEntryRow; r < kFirstEntryRow + 7; ++r) {
            std::string t = trimmed(cells(r, col, 14));
            if (!t.empty()) out.push_back(t);
        }
        return out;
    }
    bool waitListed(int col, const std::vector<std::string>& want) const {
        return s->waitUntil([&] { return listed(col) == want; });
    }
    bool waitCells(int row, int col, const std::string& want) const {
        return s->waitUntil([&] { return trimmed(cells(row, col, 64)) == want; });
    }
    bool waitHint(const std::string& hint, int timeoutMs = 10000) const {
        return s->waitUntil([&] { return trimmed(s->line(kInfoRow)) == trimmed(hint); }, timeoutMs);
    }
    // Sends a key that follows one whose taking shows nothing (Tab on CANCEL): a button row
    // empties the keyboard when it is done with a key, so a key that came too soon is lost and
    // sent again.
    bool sendAfterSilentKey(const std::string& key, const std::string& hint) const {
        for (int i = 0; i < 4; ++i) {
            s->sendKeys(key);
            if (waitHint(hint, 2000)) return true;
        }
        return false;
    }
    void openDialog() const {
        s->sendKeys("M-f");
        ASSERT_TRUE(s->waitFor("Open an existing form"));
        s->sendKeys("o");
        ASSERT_TRUE(s->waitForLine(3, "[ Open a File ]"));
        ASSERT_TRUE(waitHint(" Enter a file name or file spec."));
    }
    // Types into the path field and presses Enter.
    void enterPath(const std::string& text) const {
        s->sendLiteral(text);
        s->sendKeys("Enter");
    }
    // Two clicks sent at once, so that they come within the double-click time however busy
    // the machine is.
    void doubleClick(int row, int col) const {
        const std::string at = std::to_string(col) + ";" + std::to_string(row);
        const std::string click = "\033[<0;" + at + "M\033[<0;" + at + "m";
        s->sendLiteral(click + click);
    }
    static unsigned long inode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long>(st.st_ino) : 0;
    }
};

TEST_F(Open, TheDialogListsMovesAndEchoes) {
    const std::string start = s->screen();
    openDialog();
    const std::string home = s->dir() + "/";
    EXPECT_TRUE(waitCells(kDirPathRow, 7, home)) << s->screen();
    // Form files matched without regard to case; subdirectories, then the drive entries.
    EXPECT_TRUE(waitListed(kFilesCol, {"BAD.FRM", "SAMPLE.FRM", "lower.frm"})) << s->screen();
    const std::vector<std::string> dirs = listed(kDirsCol);
    ASSERT_GE(dirs.size(), 3u) << s->screen();
    EXPECT_EQ(dirs[0], "..");
    EXPECT_EQ(dirs[1], "SUB");
    EXPECT_EQ(dirs[2], "/");

    // Tab: files list (its highlighted file echoed), directory list, OK, CANCEL, CANCEL.
    s->sendKeys("Tab");
    ASSERT_TRUE(waitHint(" Select a file."));
    EXPECT_TRUE(waitCells(kPathRow, 8, "BAD.FRM"));
    s->sendKeys("Down");
    EXPECT_TRUE(waitCells(kPathRow, 8, "SAMPLE.FRM")) << s->screen();
    s->sendKeys("Tab");
    ASSERT_TRUE(waitHint(" Select a new directory or drive."));
    EXPECT_TRUE(waitCells(kPathRow, 8, "../*.FRM"));
    for (const char* hint :
         {" Select OK to get a file or update the path.", " Select Cancel to escape.", " Select Cancel to escape."}) {
        s->sendKeys("Tab");
        ASSERT_TRUE(waitHint(hint)) << hint;
    }
    // Shift+Tab back round: OK, directories, files, the path field, CANCEL.
    ASSERT_TRUE(sendAfterSilentKey("BTab", " Select OK to get a file or update the path."));
    for (const char* hint : {" Select a new directory or drive.", " Select a file.", " Enter a file name or file spec.",
                             " Select Cancel to escape."}) {
        s->sendKeys("BTab");
        ASSERT_TRUE(waitHint(hint)) << hint;
    }
    s->sendKeys("Tab");  // CANCEL stays on Tab
    ASSERT_TRUE(sendAfterSilentKey("BTab", " Select OK to get a file or update the path."));
    for (const char* hint :
         {" Select a new directory or drive.", " Select a file.", " Enter a file name or file spec."}) {
        s->sendKeys("BTab");
        ASSERT_TRUE(waitHint(hint)) << hint;
    }

    // A typed subdirectory, then a typed pattern.
    enterPath("sub");
    EXPECT_TRUE(waitCells(kDirPathRow, 7, home + "SUB/")) << s->screen();
    EXPECT_TRUE(waitListed(kFilesCol, {"INNER.FRM"}));
    enterPath("*.txt");
    EXPECT_TRUE(waitListed(kFilesCol, {"README.TXT"})) << s->screen();
    EXPECT_TRUE(waitCells(kPathRow, 8, "*.txt"));

    // ".." with Enter in the directory list: the parent, with the pattern kept.
    s->sendKeys("Tab");
    ASSERT_TRUE(waitHint(" Select a file."));
    s->sendKeys("Tab");
    ASSERT_TRUE(waitHint(" Select a new directory or drive."));
    s->sendKeys("Enter");
    EXPECT_TRUE(waitCells(kDirPathRow, 7, home)) << s->screen();
    EXPECT_TRUE(waitListed(kFilesCol, {"NOTES.TXT"})) << s->screen();

    // Clicks on SUB enter it (the first gives the list the focus and starts a double click).
    s->click(kFirstEntryRow + 1, kDirsCol);
    ASSERT_TRUE(waitHint(" Select a new directory or drive."));
    doubleClick(kFirstEntryRow + 1, kDirsCol);
    EXPECT_TRUE(waitCells(kDirPathRow, 7, home + "SUB/")) << s->screen();
    EXPECT_TRUE(waitListed(kFilesCol, {"README.TXT"})) << s->screen();

    // Esc: the screen as before File / Open.
    s->sendKeys("Escape");
    ASSERT_TRUE(s->waitGone("[ Open a File ]"));
    EXPECT_TRUE(s->waitUntil([&] { return s->screen() == start; })) << s->screen();
}

// With the path field holding the focus, one double click on a list entry acts on it: the
// first press moves the focus to the list and counts as the double click's first click.
TEST_F(Open, ADoubleClickOnAnEntryActsWhateverHadTheFocus) {
    openDialog();
    const std::string home = s->dir() + "/";
    ASSERT_TRUE(waitListed(kDirsCol, {"..", "SUB", "/", "~"})) << s->screen();
    doubleClick(kFirstEntryRow + 1, kDirsCol);  // SUB
    EXPECT_TRUE(waitCells(kDirPathRow, 7, home + "SUB/")) << s->screen();
    EXPECT_TRUE(waitListed(kFilesCol, {"INNER.FRM"})) << s->screen();
    // The focus is back in the path field; a double click on a file opens it.
    ASSERT_TRUE(waitHint(" Enter a file name or file spec.")) << s->screen();
    doubleClick(kFirstEntryRow, kFilesCol);  // INNER.FRM
    ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
    EXPECT_TRUE(s->waitForLine(6, "\u25a0\u2500\u2500\u2500")) << s->screen();
    EXPECT_EQ(cells(8, 14, 4), "Name") << s->screen();
}

// Typed names keep their letter case: with Alpha/ and ALPHA/ (and Beta.FRM and BETA.FRM)
// side by side, the one spelled as typed is opened; another case still finds a name.
TEST_F(Open, ATypedNameInItsExactCaseWinsOverOneInAnotherCase) {
    write("Alpha/IN_MIXED.FRM", formFixture("SAMPLE.FRM"));
    write("ALPHA/IN_UPPER.FRM", formFixture("SAMPLE.FRM"));
    write("Beta.FRM", formFixture("SAMPLE.FRM"));
    write("BETA.FRM", formFixture("SAMPLE.FRM").substr(0, 900));  // damaged: refused if opened
    openDialog();
    const std::string home = s->dir() + "/";
    struct Case {
        const char* typed;
        const char* dir;
        const char* file;
    };
    for (const Case c : {Case{"Alpha", "Alpha/", "IN_MIXED.FRM"}, Case{"../ALPHA", "ALPHA/", "IN_UPPER.FRM"},
                         Case{"../alpha", "ALPHA/", "IN_UPPER.FRM"}, Case{"../Alpha", "Alpha/", "IN_MIXED.FRM"}}) {
        enterPath(c.typed);
        EXPECT_TRUE(waitCells(kDirPathRow, 7, home + c.dir)) << c.typed << "\n" << s->screen();
        EXPECT_TRUE(waitListed(kFilesCol, {c.file})) << c.typed;
    }
    enterPath("../Beta.FRM");
    ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
    EXPECT_TRUE(s->waitForLine(6, "\u25a0\u2500\u2500\u2500")) << s->screen();
    EXPECT_EQ(cells(8, 14, 4), "Name") << s->screen();
}

TEST_F(Open, TheWorkedExampleOpensOnTheCanvasAndSavesBackByteForByte) {
    openDialog();
    const unsigned long before = inode(s->dir() + "/SAMPLE.FRM");
    enterPath("sample.frm");
    ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
    // The form at row 6, column 11, selected, with its label, placeholders and title label.
    EXPECT_TRUE(s->waitForLine(6, "\u25a0\u2500\u2500\u2500")) << s->screen();
    EXPECT_EQ(cells(8, 14, 4), "Name") << s->screen();
    EXPECT_EQ(cells(8, 24, 20), std::string(20, 'T'));
    EXPECT_EQ(cells(12, 30, 6), std::string(6, 'B'));
    EXPECT_EQ(cells(6, 30, 15), "[ Open a File ]");
    EXPECT_EQ(s->screen().find("Pavix Ver. 1.00"), std::string::npos);

    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Save form ( .FRM ) file."));
    s->sendKeys("s");
    ASSERT_TRUE(s->waitUntil([&] { return inode(s->dir() + "/SAMPLE.FRM") != before; })) << "not saved";
    EXPECT_EQ(file("SAMPLE.FRM"), formFixture("SAMPLE.FRM"));

    // Exit right after the save: nothing to save, no question.
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Exit"));
    s->sendKeys("x");
    ASSERT_TRUE(s->waitExit()) << s->screen();
    EXPECT_EQ(file("SAMPLE.FRM"), formFixture("SAMPLE.FRM"));
}

TEST_F(Open, ADamagedFileIsRefusedAndLeavesNoFormOpen) {
    openDialog();
    enterPath("BAD.FRM");
    ASSERT_TRUE(s->waitFor(" Error reading form file or file format is incorrect. ")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Error reading form file"));
    ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )")) << s->screen();
    // No form is open: Save is greyed.
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Save form ( .FRM ) file."));
    EXPECT_TRUE(s->waitUntil([&] { return s->styleAt(4, 6).fg == kDarkGrey; }));
    EXPECT_EQ(file("BAD.FRM"), formFixture("SAMPLE.FRM").substr(0, 900));
}

// A name typed without ".FRM" opens the form file of that name when no entry has the name.
TEST_F(Open, ANameWithoutItsExtensionOpensTheFormFile) {
    openDialog();
    enterPath("sample");
    ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
    EXPECT_TRUE(s->waitForLine(6, "\u25a0\u2500\u2500\u2500")) << s->screen();
    EXPECT_EQ(cells(8, 24, 20), std::string(20, 'T'));
    EXPECT_EQ(s->screen().find("File not found!"), std::string::npos);
}

// No to the save question, then Esc in the file dialog: the form stays open with its change.
TEST_F(Open, EscInTheDialogAfterTheSaveQuestionKeepsTheForm) {
    openDialog();
    enterPath("SAMPLE.FRM");
    ASSERT_TRUE(s->waitForLine(6, "\u25a0\u2500\u2500\u2500")) << s->screen();
    s->sendKeys("Down");  // the form one row down: a change not saved
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500\u2500\u2500")) << s->screen();
    // The form as moved (the information line shows the hint of a menu run's end after it).
    const auto form = [&] {
        std::vector<std::string> l = s->lines();
        l.resize(24);
        return l;
    };
    const std::vector<std::string> moved = form();
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Open an existing form"));
    s->sendKeys("o");
    ASSERT_TRUE(s->waitFor("Save it now?")) << s->screen();
    s->sendKeys("n");
    ASSERT_TRUE(s->waitForLine(3, "[ Open a File ]")) << s->screen();
    s->sendKeys("Escape");
    ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
    EXPECT_TRUE(s->waitUntil([&] { return form() == moved; })) << s->screen();
    // Still changed: Exit asks again, and Yes writes the moved form.
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Exit"));
    s->sendKeys("x");
    ASSERT_TRUE(s->waitFor("Save it now?")) << s->screen();
    s->sendKeys("y");
    ASSERT_TRUE(s->waitExit()) << s->screen();
    EXPECT_NE(file("SAMPLE.FRM").find("DATA 7,11,60,15,"), std::string::npos) << file("SAMPLE.FRM");
}

// pavix FORM.FRM opens the form at start; MONO beside it keeps its meaning.
TEST(OpenAtStart, TheFormNamedOnTheCommandLineIsOpened) {
    const std::string work = ::testing::TempDir() + "pavix-open-at-start-" + std::to_string(getpid());
    fs::create_directories(work);
    std::ofstream(work + "/SAMPLE.FRM", std::ios::binary) << formFixture("SAMPLE.FRM");
    for (const std::string words : {"SAMPLE.FRM", "MONO sample"}) {
        TmuxSession s("-c " + shellQuote("cd " + shellQuote(work) + " && exec " + PAVIX_DESIGNER + " " + words),
                      "tmux-256color", 80, 25, "", false, "sh");
        ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2500\u2500\u2500")) << words << "\n" << s.screen();
        EXPECT_EQ(cells(s, 8, 24, 20), std::string(20, 'T'));
        EXPECT_EQ(s.screen().find("Pavix Ver. 1.00"), std::string::npos);
        ASSERT_TRUE(s.waitForLine(25, " ALT=MENU / TAB")) << s.screen();
        // The monochrome form window is grey (112): black on light grey.
        const int background = s.styleAt(7, 12).bg;
        EXPECT_EQ(background == 7, words == "MONO sample") << background;
        s.sendKeys("M-f");
        ASSERT_TRUE(s.waitFor("Exit"));
        s.sendKeys("x");
        ASSERT_TRUE(s.waitExit()) << s.screen();
    }
    EXPECT_EQ(fileText(work + "/SAMPLE.FRM"), formFixture("SAMPLE.FRM"));
    fs::remove_all(work);
}

}  // namespace
}  // namespace pavix::e2e
