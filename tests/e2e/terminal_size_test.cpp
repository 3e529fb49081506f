// Terminals of other sizes: behind the size notice no key or mouse event acts (the designer
// and pavix-run; a refused key rings the bell), and pavix-run shows its form whole on a
// terminal that holds it (the screen moved on a smaller one, centred on a larger one), with
// the mouse at the shifted place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "bells.h"
#include "designer_session.h"

namespace pavix::e2e {
namespace {

ino_t inode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(SizeNotice, TheDesignerTakesNoKeyBehindTheNotice) {
    DesignerSession s;
    openSampleThroughTheMenu(s);
    countBells(s);
    const std::string design = s.screen();
    const std::string path = s.dir() + "/SAMPLE.FRM";
    const std::string saved = fileText(path);
    s.tmux("resize-window -t t -x 70 -y 20");
    ASSERT_TRUE(s.waitFor("needs a terminal of 80 columns by 25 rows"));
    // Right Right would move the form, Tab select the label, Delete take it away.
    s.sendKeys("Right Right Tab DC");
    s.press(8, 13);
    s.drag(9, 20);
    s.release(9, 20);
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; })) << s.screen();
    s.tmux("resize-window -t t -x 80 -y 25");
    ASSERT_TRUE(s.waitGone("needs a terminal"));
    EXPECT_TRUE(s.waitUntil([&] { return s.screen() == design; })) << s.screen();
    // The saved form is the file that was opened, byte for byte.
    const ino_t before = inode(path);
    saveThroughTheMenu(s);
    ASSERT_TRUE(s.waitUntil([&] { return inode(path) != before; }));
    EXPECT_EQ(fileText(path), saved);
}

// pavix-run on the worked example (or a form of another size) in a pane of cols x rows, its
// values going to out.txt.
class RunSize : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s;
    std::string form = PAVIX_SAMPLE_FORM;

    void start(int cols, int rows, const std::string& options = "") {
        s = std::make_unique<TmuxSession>(options + shellQuote(form) + " > out.txt", "tmux-256color", cols, rows, "",
                                          false, PAVIX_RUN);
    }
    std::string out() const { return fileText(s->dir() + "/out.txt"); }
    // Waits for the form with its top-left corner at the terminal's (row, col).
    void waitForm(int row, int col) const {
        ASSERT_TRUE(s->waitUntil([&] { return columnOf(*s, row, "\u250c\u2500") == col; })) << s->screen();
        ASSERT_TRUE(s->waitUntil([&] { return columnOf(*s, row + 2, "Name") == col + 3; })) << s->screen();
    }
    // Types a name, clicks OK at the terminal's (row, col) and reads the output back.
    void fillInAndClick(int nameRow, int okRow, int okCol) const {
        s->sendLiteral("Smith");
        ASSERT_TRUE(s->waitForLine(nameRow, "SMITH")) << s->screen();
        ASSERT_TRUE(s->waitForLine(okRow, "< OK >")) << s->screen();
        s->click(okRow, okCol);
        ASSERT_TRUE(s->waitExit()) << s->screen();
        EXPECT_EQ(s->exitStatus(), 0);
        EXPECT_EQ(out(), "CUSTNAME='SMITH'\nPAVIX_BUTTON='OK'\n");
    }
};

TEST_F(RunSize, TheWorkedExampleAt80x24ShowsWhereItStands) {
    start(80, 24);
    ASSERT_NO_FATAL_FAILURE(waitForm(6, 11));
    EXPECT_EQ(s->screen().find("needs a terminal"), std::string::npos);
    fillInAndClick(8, 12, 32);
}

TEST_F(RunSize, TheWorkedExampleWithAnInformationLineAt80x24IsMovedUpARow) {
    start(80, 24, "--info 'Type a name' ");
    // Row 25 is needed too: the screen one row up, the form at (5, 11), the
    // information line on the terminal's last row, OK at (11, 30-35).
    ASSERT_NO_FATAL_FAILURE(waitForm(5, 11));
    ASSERT_TRUE(s->waitForLine(24, "Type a name")) << s->screen();
    fillInAndClick(7, 11, 32);
}

TEST_F(RunSize, TheWorkedExampleAt120x40IsCentred) {
    start(120, 40);
    // The 80x25 screen from the terminal's (8, 21): the form at (13, 31), OK at (19, 50-55).
    ASSERT_NO_FATAL_FAILURE(waitForm(13, 31));
    fillInAndClick(15, 19, 52);
}

TEST_F(RunSize, A56x15FormAt70x20IsShiftedToShowWhole) {
    // The worked example's window made 56 columns wide.
    std::string text = formFixture("SAMPLE.FRM");
    const std::string from = "DATA 6,11,60,15,11,10,9999";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "DATA 6,11,56,15,11,10,9999");
    form = ::testing::TempDir() + "pavix-small-" + std::to_string(getpid()) + ".FRM";
    std::ofstream(form, std::ios::binary) << text;
    start(70, 20);
    // The screen moved up two rows and left five columns: the form at (4, 6), its shadow's
    // last row at 19 and its right column at 63; OK at (10, 25-30).
    ASSERT_NO_FATAL_FAILURE(waitForm(4, 6));
    EXPECT_EQ(s->screen().find("needs a terminal"), std::string::npos);
    EXPECT_EQ(columnOf(*s, 18, "\u2514\u2500"), 6);
    fillInAndClick(6, 10, 27);
    std::filesystem::remove(form);
}

TEST_F(RunSize, TheNoticeWrapsOnANarrowTerminal) {
    start(40, 10);
    ASSERT_TRUE(s->waitForLine(2, "62 columns by 16 rows.")) << s->screen();
    EXPECT_EQ(s->line(1), "Pavix needs a terminal of");
    EXPECT_EQ(s->line(3), "Please make this window larger.");
    s->tmux("resize-window -t t -x 80 -y 25");
    ASSERT_NO_FATAL_FAILURE(waitForm(6, 11));
}

TEST_F(RunSize, TypingBehindTheNoticeDoesNothing) {
    start(80, 25);
    ASSERT_NO_FATAL_FAILURE(waitForm(6, 11));
    countBells(*s);
    const std::string shown = s->screen();
    s->tmux("resize-window -t t -x 50 -y 12");
    ASSERT_TRUE(s->waitFor("needs a terminal of 62 columns by 16 rows")) << s->screen();
    s->sendLiteral("zed");
    s->sendKeys("Enter");
    s->click(12, 32);  // where OK was, and is again once the terminal is large
    ASSERT_TRUE(s->waitUntil([&] { return bells(*s) >= 1; })) << s->screen();
    s->tmux("resize-window -t t -x 80 -y 25");
    ASSERT_TRUE(s->waitGone("needs a terminal"));
    EXPECT_TRUE(s->waitUntil([&] { return s->screen() == shown; })) << s->screen();
    EXPECT_FALSE(s->dead());
    // The form still takes what is typed once it shows.
    s->sendLiteral("Ann");
    ASSERT_TRUE(s->waitForLine(8, "ANN")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitExit()) << s->screen();
    EXPECT_EQ(s->exitStatus(), 0);
    EXPECT_EQ(out(), "CUSTNAME='ANN'\nPAVIX_BUTTON=''\n");
}

}  // namespace
}  // namespace pavix::e2e
