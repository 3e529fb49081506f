// The designer in a real terminal: the start-up screen and its greyed menus, Exit, a new
// form, saving it byte for byte, moving and resizing it with keys and the mouse, Save as
// onto an existing file, and the save prompt on Exit.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

constexpr int kBlack = 0, kBlue = 4, kLightGrey = 7, kDarkGrey = 8;

class Designer : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s = std::make_unique<DesignerSession>();

    std::string file(const std::string& name) const { return fileText(s->dir() + "/" + name); }
    // The form file's lines, without their CR LF.
    std::vector<std::string> lines(const std::string& name) const { return fileLines(s->dir() + "/" + name); }
    // Creates a form named ORDERS from the start-up screen and waits until it is drawn.
    void newForm() const { newFormThroughTheMenu(*s); }
    void save() const { saveThroughTheMenu(*s); }
    // The 1-based screen column where `text` first stands in `row` (0 when absent).
    int columnOf(int row, const std::string& text) const { return pavix::e2e::columnOf(*s, row, text); }
    bool fileAppears(const std::string& name) const {
        return s->waitUntil([&] { return std::filesystem::exists(s->dir() + "/" + name); });
    }
};

TEST_F(Designer, StartUpShowsTheTitleWindowAndTheGreyedMenus) {
    ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    EXPECT_NE(s->screen().find("Press ENTER to open an existing"), std::string::npos);
    EXPECT_NE(s->line(1).find("File     Window/Form     Objects     Information"), std::string::npos);
    // The title window: black on light grey.
    TmuxSession::Style title = s->styleAt(15, 30);
    EXPECT_EQ(title.fg, kBlack);
    EXPECT_EQ(title.bg, kLightGrey);
    // The File drop-down: Save and Save as in the grey colour (dark grey on blue).
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Save form ( .FRM ) file."));
    EXPECT_TRUE(s->waitUntil([&] { return s->styleAt(4, 6).fg == kDarkGrey; }));
    EXPECT_EQ(s->styleAt(4, 6).bg, kBlue);
    EXPECT_EQ(s->styleAt(5, 6).fg, kDarkGrey);
    EXPECT_NE(s->styleAt(6, 6).fg, kDarkGrey);  // Create new is available
    // Window/Form's items are greyed too.
    s->sendKeys("Escape");
    s->sendKeys("M-w");
    ASSERT_TRUE(s->waitFor("Shadow"));
    EXPECT_TRUE(s->waitUntil([&] { return s->styleAt(4, 14).fg == kDarkGrey; }));
}

TEST_F(Designer, TheCanvasSleepsWhileNothingHappens) {
    newForm();
    const int pid = s->pid();
    ASSERT_GT(pid, 0);
    auto switches = [pid] {
        std::ifstream f("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
        return -1L;
    };
    const long before = switches();
    s->waitUntil([] { return false; }, 3000);
    EXPECT_LE((switches() - before) / 3, 2);
}

TEST(DesignerSignals, ASignalWhileAFormIsOpenRestoresTheTerminalAndKeepsACopy) {
    for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(sig);
        DesignerSession s;
        ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));
        s.sendKeys("Down");
        ASSERT_TRUE(s.waitForLine(7, "\u25a0\u2500"));
        const int pid = s.pid();
        ASSERT_GT(pid, 0);
        kill(pid, sig);
        ASSERT_TRUE(s.waitExit());
        EXPECT_EQ(s.exitStatus(), 128 + sig);
        EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}"), "00");
        EXPECT_FALSE(std::filesystem::exists(s.dir() + "/ORDERS.FRM"));  // never over the form's file
        EXPECT_NE(fileText(s.dir() + "/ORDERS.FRM.save").find("DATA 7,11,60,15,11,0,9999\r\n"), std::string::npos);
        EXPECT_NE(s.screen().find("pavix: the open form was saved to " + s.dir() + "/ORDERS.FRM.save"),
                  std::string::npos)
            << s.screen();
    }
}

TEST_F(Designer, ClosingTheTerminalWhileAFormIsOpenKeepsACopy) {
    newForm();
    s->sendKeys("Right");
    ASSERT_TRUE(s->waitForLine(6, "\u25a0\u2500"));
    ASSERT_TRUE(s->waitUntil([&] { return columnOf(6, "\u25a0") == 12; }));
    s->tmux("kill-server");
    ASSERT_TRUE(s->waitUntil([&] { return lines("ORDERS.FRM.save").size() == 79; }, 3000));
    EXPECT_EQ(lines("ORDERS.FRM.save")[27], "DATA 6,12,60,15,11,0,9999");
}

TEST_F(Designer, AShrunkTerminalShowsTheNoticeAndTheDesignComesBackUnchanged) {
    newForm();
    ASSERT_NO_FATAL_FAILURE(addLabelThroughTheMenu(*s));
    const std::string design = s->screen();
    s->tmux("resize-window -t t -x 70 -y 20");
    ASSERT_TRUE(s->waitFor("needs a terminal of 80 columns by 25 rows"));
    s->tmux("resize-window -t t -x 80 -y 25");
    ASSERT_TRUE(s->waitGone("needs a terminal"));
    EXPECT_TRUE(s->waitUntil([&] { return s->screen() == design; })) << s->screen();
}

TEST(DesignerTerminal, CtrlZAndFgRepaintAndTheMouseWorksAgain) {
    DesignerSession s("", true);
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s, "z"));
    const std::string design = s.screen();
    s.sendKeys("C-z");
    ASSERT_TRUE(s.waitFor("Stopped"));
    EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}"), "00");
    s.sendLiteral("fg");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitUntil([&] { return s.screen() == design; })) << s.screen();
    // The mouse: the bottom border dragged two rows down.
    s.press(20, 40);
    s.drag(22, 40);
    s.release(22, 40);
    EXPECT_TRUE(s.waitForLine(22, "\u25a0\u2500"));
}

TEST_F(Designer, ExitWithNoFormEndsAtOnceAndRestoresTheTerminal) {
    ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Exit"));
    s->sendKeys("x");
    ASSERT_TRUE(s->waitExit());
    EXPECT_EQ(s->exitStatus(), 0);
    EXPECT_EQ(s->format("#{alternate_on}"), "0");
    EXPECT_EQ(s->format("#{mouse_any_flag}"), "0");
    EXPECT_EQ(s->format("#{cursor_flag}"), "1");
}

TEST_F(Designer, NewFormIsDrawnAndSavedAsTheEmptyFormFile) {
    newForm();
    // The default window: rows 6 to 20, columns 11 to 70, selected.
    EXPECT_NE(s->line(20).find("\u25a0\u2500"), std::string::npos) << s->line(20);
    EXPECT_NE(s->line(12).find("\u2502                                                          \u2502"),
              std::string::npos);
    EXPECT_NE(s->line(25).find("ALT=MENU"), std::string::npos);
    TmuxSession::Style inside = s->styleAt(12, 30);  // white on blue (23)
    EXPECT_EQ(inside.fg, kLightGrey);
    EXPECT_EQ(inside.bg, kBlue);
    save();
    ASSERT_TRUE(fileAppears("ORDERS.FRM"));
    EXPECT_EQ(file("ORDERS.FRM"), formFixture("ORDERS.FRM"));
    EXPECT_EQ(lines("ORDERS.FRM").size(), 79u);
}

TEST_F(Designer, KeysAndTheMouseMoveAndResizeTheSavedWindow) {
    newForm();
    // Two rows down and three columns right: the form at row 8, column 14.
    for (const char* k : {"Down", "Down", "Right", "Right", "Right"}) s->sendKeys(k);
    ASSERT_TRUE(s->waitForLine(8, "\u25a0\u2500\u2500"));
    ASSERT_TRUE(s->waitUntil([&] { return columnOf(8, "\u25a0") == 14; }));
    // One row taller, two columns narrower: 58 x 16.
    for (const char* k : {"S-Down", "S-Left", "S-Left"}) s->sendKeys(k);
    ASSERT_TRUE(s->waitForLine(23, "\u25a0"));
    save();
    ASSERT_TRUE(fileAppears("ORDERS.FRM"));
    EXPECT_EQ(lines("ORDERS.FRM")[27], "DATA 8,14,58,16,11,0,9999");

    // Dragging the bottom-right corner from (23, 71) to (20, 60): 47 x 13.
    s->press(23, 71);
    s->drag(21, 65);
    s->drag(20, 60);
    s->release(20, 60);
    ASSERT_TRUE(s->waitUntil([&] { return s->line(20).find("\u25a0") != std::string::npos; }));
    save();
    ASSERT_TRUE(s->waitUntil(
        [&] { return lines("ORDERS.FRM").size() == 79 && lines("ORDERS.FRM")[27] != "DATA 8,14,58,16,11,0,9999"; }));
    EXPECT_EQ(lines("ORDERS.FRM")[27], "DATA 8,14,47,13,11,0,9999");
}

TEST_F(Designer, AFailedSaveShowsTheWritersMessageAndTheFormStaysOpen) {
    newForm();
    // A directory stands where the form's file would go: the save cannot replace it.
    std::filesystem::create_directory(s->dir() + "/ORDERS.FRM");
    s->sendKeys("Down");
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Save form ( .FRM ) file."));
    s->sendKeys("s");
    ASSERT_TRUE(s->waitFor("** Error saving file - file not saved! **"));
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Error saving file"));
    EXPECT_TRUE(std::filesystem::is_directory(s->dir() + "/ORDERS.FRM"));
    EXPECT_TRUE(s->waitForLine(7, "\u25a0\u2500"));  // the form, still open and selected
    // No temporary file was left in the folder.
    for (const auto& e : std::filesystem::directory_iterator(s->dir()))
        EXPECT_TRUE(e.path().filename() == "ORDERS.FRM" || e.path().filename() == "tmux.conf") << e.path();
}

TEST_F(Designer, SaveAsOntoAnExistingFileAsksBeforeReplacingIt) {
    newForm();
    std::ofstream(s->dir() + "/OTHER.FRM") << "keep me";
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Save as"));
    s->sendKeys("a");
    ASSERT_TRUE(s->waitFor("Save as (.FRM)....."));
    EXPECT_NE(s->screen().find("Path: "), std::string::npos);
    s->sendLiteral("other");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("File exists - Overwrite existing file?"));
    s->sendKeys("Enter");  // No, the first button
    ASSERT_TRUE(s->waitGone("File exists - Overwrite existing file?"));
    ASSERT_TRUE(s->waitGone("Save as (.FRM)....."));
    EXPECT_EQ(file("OTHER.FRM"), "keep me");
    EXPECT_FALSE(std::filesystem::exists(s->dir() + "/ORDERS.FRM"));
}

TEST_F(Designer, ExitWithAFormOpenAsksAndCancelKeepsTheForm) {
    newForm();
    s->sendKeys("Down");
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Exit"));
    s->sendKeys("x");
    ASSERT_TRUE(s->waitFor("Existing form file is open.  Save it now?"));
    s->sendKeys("c");
    ASSERT_TRUE(s->waitGone("Save it now?"));
    EXPECT_FALSE(s->dead());
    EXPECT_TRUE(s->waitForLine(7, "\u25a0\u2500"));  // the form, still selected
    // Yes saves the moved form and ends the program.
    s->sendKeys("M-f");
    ASSERT_TRUE(s->waitFor("Exit"));
    s->sendKeys("x");
    ASSERT_TRUE(s->waitFor("Save it now?"));
    s->sendKeys("y");
    ASSERT_TRUE(s->waitExit());
    EXPECT_EQ(s->exitStatus(), 0);
    EXPECT_EQ(lines("ORDERS.FRM")[27], "DATA 7,11,60,15,11,0,9999");
}

}  // namespace
}  // namespace pavix::e2e
