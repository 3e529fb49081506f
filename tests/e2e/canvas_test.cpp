// The designer's canvas and start-up in a real terminal, beyond the basic moves: the
// command-line words and options, F10, Shift+Tab back through the objects, the form dragged
// by its top border, Delete on a field, and Create new onto a name that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

constexpr int kBlack = 0, kBlue = 4, kLightGrey = 7;

TEST(DesignerCommandLine, HelpAndVersionPrintAndEnd) {
    struct Case {
        const char* args;
        const char* shows;
    };
    // The usage text is longer than the pane: its first lines are looked at through head.
    for (const Case& c : {Case{"--help | head -3", "Usage: pavix [MONO | BW]"},
                          Case{"--help", "The manual page: man pavix\n"}, Case{"--version", "Pavix 1.00"}}) {
        TmuxSession s(c.args, "tmux-256color", 80, 25, "", false, PAVIX_DESIGNER);
        ASSERT_TRUE(s.waitExit()) << c.args;
        EXPECT_EQ(s.exitStatus(), 0) << c.args;
        EXPECT_NE(s.screen().find(c.shows), std::string::npos) << s.screen();
    }
}

// --help lists the canvas's keys as F1 does.
TEST(DesignerCommandLine, HelpListsTheCanvasKeys) {
    int status = 0;
    const std::string out = run(shellQuote(PAVIX_DESIGNER) + " --help", &status);
    EXPECT_EQ(status, 0);
    for (const char* key :
         {" F1 ", " F2 ", " F9 ", " Ctrl+D ", " Ctrl+U, Alt+Bksp ", " Ctrl+Y ", " Delete ", " Enter "})
        EXPECT_NE(out.find("\n  " + std::string(key + 1)), std::string::npos) << key << "\n" << out;
}

TEST(DesignerCommandLine, HelpAndVersionThatCannotBeWrittenEndWithAMessageAndStatus74) {
    struct Case {
        const char* args;
        const char* output;  // the shell's redirection of standard output
        const char* why;
    };
    const Case cases[] = {
        {"--help", ">/dev/full", "No space left on device"},
        {"--version", ">/dev/full", "No space left on device"},
        {"--help", ">&-", "it is closed"},
        {"--version", ">&-", "it is closed"},
        {"--help", "| true", "Broken pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " " + c.output);
        // Standard error is what the command prints; a pipe's reader has gone before the write.
        const std::string program = shellQuote(PAVIX_DESIGNER) + " " + c.args;
        const std::string command =
            std::string(c.output) == "| true"
                ? "exec 3>&1; { sleep 0.2; " + program + " 2>&3; echo \"status $?\" >&3; } | true"
                : program + " 2>&1 " + c.output + "; echo \"status $?\"";
        const std::string out = run("sh -c " + shellQuote(command) + " 2>&1");
        EXPECT_EQ(out, std::string("pavix: cannot write to standard output: ") + c.why + "\nstatus 74\n");
    }
}

TEST(DesignerCommandLine, MonoAndBwChooseTheirColours) {
    struct Case {
        const char* args;
        int formFg, formBg;      // inside the form
        int shadowFg, shadowBg;  // a cell of its shadow
    };
    // 23 white on blue, 112 black on light grey; the shadow attribute is 8 (dark grey on
    // black, shown as colour 8 on 0) or, under BW, 112.
    const Case cases[] = {{"", kLightGrey, kBlue, 8, kBlack},
                          {"mono", kBlack, kLightGrey, 8, kBlack},
                          {"BW", kLightGrey, kBlue, kBlack, kLightGrey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TmuxSession s(c.args, "tmux-256color", 80, 25, "", false, PAVIX_DESIGNER);
        newFormThroughTheMenu(s);
        TmuxSession::Style inside = s.styleAt(12, 30), shadow = s.styleAt(21, 40);
        EXPECT_EQ(inside.fg, c.formFg);
        EXPECT_EQ(inside.bg, c.formBg);
        EXPECT_EQ(shadow.fg, c.shadowFg);
        EXPECT_EQ(shadow.bg, c.shadowBg);
    }
}

TEST(Canvas, F10OpensTheMenuBarOverTheForm) {
    DesignerSession s;
    newFormThroughTheMenu(s);
    EXPECT_EQ(s.line(1).find("File"), std::string::npos);  // no bar while editing
    s.sendKeys("F10");
    ASSERT_TRUE(s.waitForLine(1, "File     Window/Form     Objects     Information"));
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitUntil([&] { return s.line(1).find("File") == std::string::npos; }));
}

TEST(Canvas, ShiftTabGoesBackThroughTheObjectsAndTheTopBorderMovesTheForm) {
    DesignerSession s;
    openSampleThroughTheMenu(s);
    // The form is selected; Shift+Tab goes to the last object, the OK button (12, 30).
    s.sendKeys("BTab");
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 12, "\u25a0BBBBBB\u25a0") == 29; })) << s.screen();
    s.sendKeys("BTab");  // the text field CUSTNAME (8, 24)
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 8, "\u25a0" + std::string(20, 'T') + "\u25a0") == 23; }));
    s.sendKeys("Tab");
    s.sendKeys("Tab");  // through OK back to the form
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2500"));
    // Dragging the top border two rows down and five columns right moves the form and all its
    // objects.
    s.press(6, 50);
    s.drag(7, 52);
    s.drag(8, 55);
    s.release(8, 55);
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 8, "\u25a0\u2500") == 16; })) << s.screen();
    EXPECT_EQ(cells(s, 10, 29, 20), std::string(20, 'T'));
    saveThroughTheMenu(s);
    // The window line follows the three lines of each of the two fields.
    const std::string path = s.dir() + "/SAMPLE.FRM";
    ASSERT_TRUE(s.waitUntil(
        [&] { return fileLines(path).size() == 89 && fileLines(path)[33] != "DATA 6,11,60,15,11,10,9999"; }));
    EXPECT_EQ(fileLines(path)[33], "DATA 8,16,60,15,11,10,9999");
}

TEST(Canvas, DeleteOnAFieldRemovesIt) {
    DesignerSession s;
    openSampleThroughTheMenu(s);
    s.sendKeys("BTab");  // the OK button
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 12, "\u25a0BBBBBB\u25a0") == 29; }));
    s.sendKeys("DC");
    ASSERT_TRUE(s.waitUntil([&] { return s.line(12).find("BBBBBB") == std::string::npos; })) << s.screen();
    // The object before it, CUSTNAME, is selected.
    EXPECT_TRUE(s.waitUntil([&] { return columnOf(s, 8, "\u25a0" + std::string(20, 'T') + "\u25a0") == 23; }));
    saveThroughTheMenu(s);
    const std::string path = s.dir() + "/SAMPLE.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 86; }));
    EXPECT_EQ(fileLines(path)[12], "DATA 1                   :REM NUMBER OF INPUT FIELDS");
}

TEST(Canvas, CreateNewOntoAnExistingNameAsksAndNoLeavesNoFormOpen) {
    DesignerSession s;
    std::ofstream(s.dir() + "/ORDERS.FRM") << "keep me";
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Create a new form"));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitFor("Enter the form's name. (.FRM )"));
    s.sendLiteral("orders");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("File exists - Overwrite existing file?"));
    s.sendKeys("Enter");                                       // No, the first button
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));  // no form open: the title again
    EXPECT_EQ(fileText(s.dir() + "/ORDERS.FRM"), "keep me");
}

}  // namespace
}  // namespace pavix::e2e
