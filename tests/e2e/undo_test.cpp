// Undo and redo, unsaved changes, the information line's messages and the canvas's helping
// keys (F1, F2, F9, Ctrl+D) in the real designer, with the worked example open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

// The square the designer draws on both sides of a selected item, and at the corner of a selected
// form. Searching for it next to the text proves that the item is selected as well as drawn.
const std::string kMark = "\u25a0";
// On the canvas a text field shows as one T for each column, and CUSTNAME is 20 wide. The
// parentheses matter: with braces the string would hold two characters instead of twenty.
const std::string kNameField(20, 'T');

// The program runs in the session's own folder, so a save changes this copy and leaves the fixture
// the tests compare it with alone. The folder goes when the session is destroyed.
std::string samplePath(const TmuxSession& s) {
    return s.dir() + "/SAMPLE.FRM";
}

// Tab until the text field CUSTNAME is selected (the form, the two labels, then it).
void selectCustname(const TmuxSession& s) {
    // The count holds when the form itself is selected, as it is after opening. The Tabs go out
    // without a wait between them, and the line below polls for the last one's result.
    for (int i = 0; i < 3; ++i) s.sendKeys("Tab");
    ASSERT_TRUE(s.waitForLine(8, kMark + kNameField + kMark)) << s.screen();
}

// File / Save, until the whole file is written again.
void saveAndWait(const TmuxSession& s) {
    // The file that was opened already ends in END SUB, so without removing it the wait below
    // could succeed before the save had written anything.
    std::filesystem::remove(samplePath(s));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    // The ending is the last thing to look for, so a file caught half written is polled again. The
    // size test comes first because size() - 9 would wrap round on a shorter text and compare()
    // would throw.
    ASSERT_TRUE(s.waitUntil([&] {
        const std::string f = fileText(samplePath(s));
        return f.size() >= 9 && f.compare(f.size() - 9, 9, "END SUB\r\n") == 0;
    }));
}

TEST(UndoKeys, ADeletedLabelComesBackAndTheFileIsTheOriginal) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    s.sendKeys("Tab");
    ASSERT_TRUE(s.waitForLine(8, kMark + "Name" + kMark));
    s.sendKeys("DC");
    // The label must be seen to go before the undo: otherwise the later wait for it on row 8 could
    // be met by a label that was never deleted. DC is tmux's name for the Delete key.
    ASSERT_TRUE(s.waitUntil([&] { return s.line(8).find("Name") == std::string::npos; })) << s.screen();
    s.sendKeys("C-u");
    ASSERT_TRUE(s.waitForLine(25, " Undo: delete label \"Name\"")) << s.screen();
    ASSERT_TRUE(s.waitForLine(8, kMark + "Name" + kMark)) << s.screen();  // selected again
    ASSERT_NO_FATAL_FAILURE(saveAndWait(s));
    // Comparing the bytes shows more than the screen can: the undo gave back the label's place in
    // the file and all its values, and saving an otherwise unchanged form rewrites it identically.
    EXPECT_EQ(fileText(samplePath(s)), formFixture("SAMPLE.FRM"));
}

TEST(UndoKeys, ADragIsUndoneAndRedoneWithAltBackspaceAndCtrlY) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    // "Name" dragged by its second letter from (8, 15) to (12, 51): it starts at column 50.
    s.press(8, 15);
    // A report between the press and the end makes this a drag in two steps, yet the single undo
    // below must take the label all the way back.
    s.drag(10, 30);
    s.drag(12, 51);
    s.release(12, 51);
    // The label began at column 14 and was held at 15, one column in, so a release at 51 puts its
    // N at 50 and the square before it at 49.
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 12, kMark + "Name" + kMark) == 49; })) << s.screen();
    s.sendKeys("M-BSpace");
    ASSERT_TRUE(s.waitForLine(25, " Undo: move label \"Name\"")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 8, 14, 4) == "Name"; })) << s.screen();
    // Row 12 is looked at as well, since a label drawn at its old place could still have left a
    // second one behind where it was dropped.
    EXPECT_EQ(s.line(12).find("Name"), std::string::npos);
    s.sendKeys("C-y");
    ASSERT_TRUE(s.waitForLine(25, " Redo: move label \"Name\"")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, 12, kMark + "Name" + kMark) == 49; })) << s.screen();
    EXPECT_NE(cells(s, 8, 14, 4), "Name");
}

TEST(UndoKeys, ExitRightAfterSaveAsksNothingAndSaysSaved) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    s.sendKeys("Down");
    // The form's top border has gone from row 6 to row 7, so there is a real change for the save
    // to settle before Exit is tried.
    ASSERT_TRUE(s.waitForLine(7, kMark + "\u2500"));
    ASSERT_NO_FATAL_FAILURE(saveAndWait(s));
    // The message with the path, then the key line again after about two seconds.
    ASSERT_TRUE(s.waitUntil([&] {
        // The message must start the row and name the file. It is polled for straight after the
        // save because it stands for a short time before the key line replaces it.
        const std::string l = s.line(25);
        return l.rfind(" Saved ", 0) == 0 && l.find("SAMPLE.FRM") != std::string::npos;
    })) << s.screen();
    EXPECT_TRUE(s.waitForLine(25, " ALT=MENU", 5000)) << s.screen();
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Exit"));
    s.sendKeys("x");
    // No key is sent to answer a question here, so if Exit asked one the program would stay and
    // this wait would time out.
    ASSERT_TRUE(s.waitExit()) << s.screen();
    EXPECT_EQ(s.screen().find("Save it now?"), std::string::npos);
}

TEST(UndoKeys, ExitAfterAChangeAsks) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    s.sendKeys("Right");
    // The form's corner was at column 11. Seeing it at column 12 means the change has been made
    // before Exit is chosen.
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 6, 12, 2) == kMark + "\u2500"; })) << s.screen();
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Exit"));
    s.sendKeys("x");
    ASSERT_TRUE(s.waitFor("Existing form file is open.  Save it now?"));
    s.sendKeys("n");
    ASSERT_TRUE(s.waitExit());
    // Answering n must end the program without writing, so the file still equals the fixture
    // although the form was moved.
    EXPECT_EQ(fileText(samplePath(s)), formFixture("SAMPLE.FRM"));
}

TEST(UndoKeys, F2ShowsTheTabOrderAndPlusSavesTheFieldsInTheOtherOrder) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(selectCustname(s));
    s.sendKeys("F2");
    // The number covers the first cell of each field and the field's own letter follows it: T for
    // the text field at column 24, B for the button at column 30.
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 8, 24, 2) == "1T" && cells(s, 12, 30, 2) == "2B"; })) << s.screen();
    // Plus moves the selected field one place later. CUSTNAME goes from 1 to 2, and OK takes its
    // place as 1.
    s.sendLiteral("+");
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 8, 24, 2) == "2T" && cells(s, 12, 30, 2) == "1B"; })) << s.screen();
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 8, 24, 2) == "TT"; })) << s.screen();
    ASSERT_NO_FATAL_FAILURE(saveAndWait(s));
    const std::vector<std::string> lines = fileLines(samplePath(s));
    // The search compares whole lines, so the blanks that pad the name to 12 characters have to be
    // there.
    const auto ok = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, OK          ");
    const auto name = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, CUSTNAME    ");
    ASSERT_NE(ok, lines.end());
    ASSERT_NE(name, lines.end());
    // The tab order is kept as the order of the fields in the file, so OK's block must now come
    // before CUSTNAME's.
    EXPECT_LT(ok, name);
}

TEST(UndoKeys, F9RunsTheFormAndEscLeavesTheFileUnchanged) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    s.sendKeys("F9");
    // The canvas draws the button as a run of B, so this caption shows that the form is running
    // and that the typing below goes to it and not to the canvas.
    ASSERT_TRUE(s.waitForLine(12, "< OK >")) << s.screen();
    s.sendLiteral("Smith");
    ASSERT_TRUE(s.waitForLine(8, "SMITH")) << s.screen();
    // This Esc cancels the running form and brings up its values; the second one further down
    // closes the values and returns to the canvas.
    s.sendKeys("Escape");
    // The values as pavix-run would print them, until Esc.
    ASSERT_TRUE(s.waitFor("The values, as pavix-run prints them")) << s.screen();
    EXPECT_NE(s.screen().find(" CUSTNAME='SMITH' "), std::string::npos) << s.screen();
    EXPECT_NE(s.screen().find(" PAVIX_BUTTON='' "), std::string::npos) << s.screen();
    EXPECT_NE(s.screen().find(" Exit status 1 (cancelled)"), std::string::npos) << s.screen();
    s.sendKeys("Escape");
    // The run of T is back in place of SMITH: what was typed while the form ran does not stay in
    // the design.
    ASSERT_TRUE(s.waitForLine(8, kNameField)) << s.screen();
    EXPECT_TRUE(s.waitForLine(6, kMark + "\u2500"));  // the form selected again
    // Nothing changed: Exit asks nothing and the file is as it was.
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Exit"));
    s.sendKeys("x");
    ASSERT_TRUE(s.waitExit()) << s.screen();
    EXPECT_EQ(fileText(samplePath(s)), formFixture("SAMPLE.FRM"));
}

TEST(UndoKeys, F9ShowsTheValuesAButtonEndsWith) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    s.sendKeys("F9");
    ASSERT_TRUE(s.waitForLine(12, "< OK >")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return s.styleAt(8, 24).bg == 0; })) << s.screen();  // the name being edited
    s.sendLiteral("o'neil");
    ASSERT_TRUE(s.waitForLine(8, "O'NEIL")) << s.screen();
    s.sendKeys("M-o");  // OK's go-to key presses it
    ASSERT_TRUE(s.waitFor("The values, as pavix-run prints them")) << s.screen();
    // The value is quoted for a shell: the quote is closed, an escaped apostrophe follows, and the
    // quote is opened again, so a shell reads it back as O'NEIL.
    EXPECT_NE(s.screen().find(" CUSTNAME='O'\\''NEIL' "), std::string::npos) << s.screen();
    EXPECT_NE(s.screen().find(" PAVIX_BUTTON='OK' "), std::string::npos) << s.screen();
    EXPECT_NE(s.screen().find(" Exit status 0 "), std::string::npos) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("The values, as pavix-run")) << s.screen();
    ASSERT_TRUE(s.waitForLine(8, kNameField)) << s.screen();
}

TEST(UndoKeys, F1OpensTheHelpAndEscOrF1ClosesIt) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    // The key line names F1.
    ASSERT_TRUE(s.waitForLine(25, "F1=HELP")) << s.screen();
    // Taken once the key line is up, this is the picture the canvas must return to, selection
    // included, after each way of closing the help.
    const std::string canvas = s.screen();
    for (const char* closing : {"Escape", "F1"}) {
        s.sendKeys("F1");
        ASSERT_TRUE(s.waitFor("Canvas keys and mouse")) << s.screen();
        // The blanks around each name keep a short one from matching inside a longer text: " F1 "
        // is not found in the key line's F1=HELP.
        for (const char* key : {" Ctrl+U, Alt+Bksp ", " Ctrl+Y ", " Ctrl+D ", " F2 ", " F9 ", " F1 ", " Delete "})
            EXPECT_NE(s.screen().find(key), std::string::npos) << key;
        s.sendKeys(closing);
        ASSERT_TRUE(s.waitGone("Canvas keys and mouse")) << closing;
        EXPECT_TRUE(s.waitUntil([&] { return s.screen() == canvas; })) << s.screen();
    }
}

// The undo message names the field; with nothing left, it says so.
TEST(UndoKeys, TheUndoMessageNamesTheField) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(selectCustname(s));
    s.sendKeys("Down");
    ASSERT_TRUE(s.waitForLine(9, kMark + kNameField + kMark)) << s.screen();
    s.sendKeys("C-u");
    ASSERT_TRUE(s.waitForLine(25, " Undo: move field CUSTNAME")) << s.screen();
    ASSERT_TRUE(s.waitForLine(8, kMark + kNameField + kMark)) << s.screen();
    // The three Tabs that selected the field came before the move, yet nothing is left to undo:
    // changing the selection is not a step of its own.
    s.sendKeys("C-u");
    ASSERT_TRUE(s.waitForLine(25, " Nothing to undo")) << s.screen();
    // The undo that found nothing has not disturbed the redo, which still brings the move back.
    s.sendKeys("C-y");
    ASSERT_TRUE(s.waitForLine(25, " Redo: move field CUSTNAME")) << s.screen();
    s.sendKeys("C-y");
    ASSERT_TRUE(s.waitForLine(25, " Nothing to redo")) << s.screen();
}

// Field Details' choices step backwards with Backspace.
TEST(UndoKeys, FieldDetailsStepsTheTypeBackwards) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(selectCustname(s));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(3, "Text Field Details")) << s.screen();
    ASSERT_TRUE(s.waitForLine(25, "BACKSPACE = the one before")) << s.screen();
    ASSERT_TRUE(s.waitForLine(6, "Upper case")) << s.screen();
    // The row empties the keyboard when it is entered: a key that came too soon is sent again.
    bool stepped = false;
    // At most four keys are sent, with two seconds for each to show. The loop ends at the first
    // step seen, so that a further key does not go past the choice wanted.
    for (int i = 0; i < 4 && !stepped; ++i) {
        s.sendKeys("BSpace");
        stepped = s.waitForLine(6, "Upper & Lower case", 2000);
    }
    ASSERT_TRUE(stepped) << s.screen();
    s.sendKeys("BSpace");
    ASSERT_TRUE(s.waitForLine(6, "Lower case")) << s.screen();
    s.sendKeys("Space");
    ASSERT_TRUE(s.waitForLine(6, "Upper & Lower case")) << s.screen();
}

// Ctrl+D: the copy has no go-to key (the original keeps its N); with no room below, the copy
// goes to the right.
TEST(UndoKeys, CtrlDOnCustnameAddsCustname2BelowIt) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(selectCustname(s));
    s.sendKeys("C-d");
    ASSERT_TRUE(s.waitForLine(9, kMark + kNameField + kMark)) << s.screen();  // the copy, selected
    // The original is still at row 8, now without the squares because the copy has the selection.
    EXPECT_EQ(cells(s, 8, 24, 20), kNameField);
    ASSERT_NO_FATAL_FAILURE(saveAndWait(s));
    const std::vector<std::string> lines = fileLines(samplePath(s));
    const auto copy = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, CUSTNAME2   ");
    ASSERT_NE(copy, lines.end());
    // The line after the name holds the field's data. Against the original's below, the row is 9
    // instead of 8 and the go-to key is empty instead of N; the rest is the same.
    EXPECT_EQ(*(copy + 1), "DATA 1,10017,9,24,20,\"\",\"\",0,0,0");
    const auto original = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, CUSTNAME    ");
    ASSERT_NE(original, lines.end());
    EXPECT_EQ(*(original + 1), "DATA 1,10017,8,24,20,\"\",\"N\",0,0,0");
}

TEST(UndoKeys, CtrlDOnTheLastRowPutsTheCopyToTheRight) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(selectCustname(s));
    s.sendKeys("Tab");  // OK, at row 12, columns 30 to 35
    ASSERT_TRUE(s.waitForLine(12, kMark + "BB")) << s.screen();
    // Down to the form's last inside row, a key once the one before has acted.
    for (int row = 13; row <= 19; ++row) {
        s.sendKeys("Down");
        ASSERT_TRUE(s.waitForLine(row, kMark + "BB")) << s.screen();
    }
    s.sendKeys("C-d");
    // OK fills columns 30 to 35. The copy leaves column 36 free and starts at 37, on the same row.
    ASSERT_TRUE(s.waitUntil([&] { return cells(s, 19, 37, 6) == "BBBBBB"; })) << s.screen();
    EXPECT_EQ(cells(s, 19, 30, 6), "BBBBBB");
    ASSERT_NO_FATAL_FAILURE(saveAndWait(s));
    const std::vector<std::string> lines = fileLines(samplePath(s));
    const auto copy = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, OK2         ");
    ASSERT_NE(copy, lines.end());
    // The saved data agrees with the screen: row 19, column 37, 6 wide. The go-to key is empty
    // here too, as for the copied text field.
    EXPECT_EQ(*(copy + 1), "DATA 4,30007,19,37,6,\"\",\"\",3,3,1");
}

}  // namespace
}  // namespace pavix::e2e
