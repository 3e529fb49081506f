// The designer's undo and redo, unsaved changes, information-line messages and the helping
// keys (F1, F2, F9, Ctrl+D) on the headless screen, with the worked example open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/printer.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include <pavix/forms/formloader.h>
#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/canvas_tools_rules.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/texts.h"
#include "forms/form_fixtures.h"

namespace pavix {
namespace {

constexpr int kCtrlD = 4, kCtrlU = 21, kCtrlY = 25;

std::string rows(int first, int last) {
    std::string s;
    for (int r = first; r <= last; ++r)
        for (int c = 1; c <= 80; ++c) {
            const Cell cell = cellAt(r, c);
            s.push_back(static_cast<char>(cell.ch));
            s.push_back(static_cast<char>(cell.attr));
        }
    return s;
}
std::string canvasRows() {
    return rows(1, 24);
}
std::string infoLine() {
    std::string s;
    for (int c = 1; c <= 80; ++c) s.push_back(static_cast<char>(cellAt(25, c).ch));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class Undo : public DesignerTest {
protected:
    // The worked example, opened from its file.
    void openSample() {
        std::filesystem::remove(dir / "SAMPLE.FRM");
        newForm("SAMPLE");
        const std::string spec = formModel().FORMSPEC;
        formModel() = testing_forms::sampleForm();
        formModel().FORMPATH = dir.string() + "/";
        formModel().setFormFile("SAMPLE");
        std::ofstream(dir / "SAMPLE.FRM", std::ios::binary) << formFileText(formModel());
        PRESENTCANVAS(true);
    }
    std::string text() { return formFileText(formModel()); }
};

// The tables as a full redraw builds them, with the selection.
void expectFreshTables(int objpos) {
    const FormHeader& h = formModel().FORMHEADER;
    const canvas::CanvasTables fresh = canvas::buildCanvasTables(
        canvas::FormRect{h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS}, labelExtents(), fieldExtents());
    const canvas::CanvasTables& t = designer().tables;
    EXPECT_EQ(t.OBJMAP, fresh.OBJMAP);
    EXPECT_EQ(t.ROWOBJS, fresh.ROWOBJS);
    EXPECT_EQ(t.OBJORDER, fresh.OBJORDER);
    EXPECT_EQ(t.OBJPOS, objpos);
}

TEST_F(Undo, EveryCanvasChangeIsUndoneToTheSameFileScreenAndTablesAndRedone) {
    struct Case {
        const char* what;
        int tabs;  // Tab presses that select the object first
        std::function<void(HeadlessBackend&)> change;
        std::string undone;  // the information line after the undo
    };
    const std::vector<Case> cases = {
        {"form down", 0, [](HeadlessBackend& b) { b.key(kDown); }, " Undo: move form"},
        {"form one row shorter", 0, [](HeadlessBackend& b) { b.key(kUp, true); }, " Undo: resize form"},
        {"label right", 1, [](HeadlessBackend& b) { b.key(kRight); }, " Undo: move label \"Name\""},
        {"field down", 3, [](HeadlessBackend& b) { b.key(kDown); }, " Undo: move field CUSTNAME"},
        {"label deleted", 1, [](HeadlessBackend& b) { b.key(kDel); }, " Undo: delete label \"Name\""},
        {"field deleted", 4, [](HeadlessBackend& b) { b.key(kDel); }, " Undo: delete field OK"},
        {"field duplicated", 3, [](HeadlessBackend& b) { b.key(kCtrlD); }, " Undo: duplicate field CUSTNAME"},
        {"label duplicated", 1, [](HeadlessBackend& b) { b.key(kCtrlD); }, " Undo: duplicate label \"Name\""},
        {"field later in the Tab order", 3, [](HeadlessBackend& b) { b.key(kF2).wait(1).key('+'); },
         " Undo: Tab order of field CUSTNAME"},
        {"label dragged", 0,
         [](HeadlessBackend& b) { b.press(8, 15).wait(1).move(10, 20).wait(1).release(10, 20).wait(1); },
         " Undo: move label \"Name\""},
        {"form dragged by its top border", 0,
         [](HeadlessBackend& b) { b.press(6, 20).wait(1).move(8, 25).wait(1).release(8, 25).wait(1); },
         " Undo: move form"},
        // The changes made in a dialog or from the menu bar.
        {"label added", 0, [](HeadlessBackend& b) { b.key(altKeyFor('o')).wait(1).key('l').wait(1); },
         " Undo: add label \"Label\""},
        {"label text edited", 1,
         [](HeadlessBackend& b) { b.key(kEnter).wait(1).type("X").wait(1).key(kEnter).wait(1).key(kEnter).wait(1); },
         " Undo: edit label \"Name\""},
        {"field length in Field Details", 3,
         [](HeadlessBackend& b) {
             b.key(kEnter).wait(1);
             for (int i = 0; i < 6; ++i) b.key(kDown).wait(1);
             b.key(kBackspace).wait(1).key(kBackspace).wait(1).type("12").wait(1).key(kEnter).wait(1);
         },
         " Undo: edit field CUSTNAME"},
        {"double border", 0,
         [](HeadlessBackend& b) {
             b.key(altKeyFor('w')).wait(1).key('b').wait(1).key('3').wait(1).key(kEnter).wait(1);
         },
         " Undo: border"},
        {"another shadow", 0,
         [](HeadlessBackend& b) {
             b.key(altKeyFor('w')).wait(1).key('s').wait(1).key('5').wait(1).key(kEnter).wait(1);
         },
         " Undo: shadow"},
        {"partial year dates", 0,
         [](HeadlessBackend& b) {
             b.key(altKeyFor('o')).wait(1).key('s').wait(1).key(kRight).wait(1).key(kEnter).wait(1);
         },
         " Undo: date format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSample();
        for (int i = 0; i < c.tabs; ++i) hb->key(kTab);
        runLoop();
        const std::string before = text(), screenBefore = canvasRows();
        const int objpos = designer().tables.OBJPOS;
        c.change(*hb);
        hb->wait(1);
        runLoop();
        hb->key(kEsc);  // takes the Tab order's numbers off (an F2 case); nothing else
        runLoop();
        const std::string after = text(), screenAfter = canvasRows();
        ASSERT_TRUE(after != before);
        EXPECT_TRUE(formChanged());

        hb->key(kCtrlU);
        runLoop();
        EXPECT_TRUE(text() == before);
        EXPECT_TRUE(canvasRows() == screenBefore) << screenText();
        expectFreshTables(objpos);
        EXPECT_EQ(infoLine(), c.undone);
        EXPECT_FALSE(formChanged());

        hb->key(kCtrlY);
        runLoop();
        EXPECT_TRUE(text() == after);
        EXPECT_TRUE(canvasRows() == screenAfter) << screenText();
        EXPECT_EQ(infoLine(), " Redo:" + c.undone.substr(6));
    }
}

// The form's shadow down on the information line's row: the line is taken off and put back
// around the undo and the redo as around the move.
TEST_F(Undo, AMoveOverTheInformationLineIsUndoneAndRedoneToTheSameScreen) {
    openSample();
    for (int i = 0; i < 3; ++i) hb->key(kDown).wait(1);
    runLoop();
    const std::string before = rows(1, 25);
    hb->key(kDown).wait(1);
    runLoop();
    ASSERT_EQ(formModel().FORMHEADER.TOP_ROW, 10);
    const std::string after = rows(1, 25);
    hb->key(kCtrlU).wait(kMessageTicks + 2).move(1, 1);  // the message has stood its time
    runLoop();
    EXPECT_TRUE(rows(1, 25) == before) << screenText();
    hb->key(kCtrlY).wait(kMessageTicks + 2).move(1, 1);
    runLoop();
    EXPECT_TRUE(rows(1, 25) == after) << screenText();
}

TEST_F(Undo, AltBackspaceUndoesTooAndNothingLeftBeeps) {
    openSample();
    const std::string opened = text();
    hb->key(kDown).wait(1).key(kDown).wait(1);
    runLoop();
    const int bells = hb->bells;
    hb->key(kAltBackspace)
        .wait(1)
        .key(kCtrlU)
        .wait(1)
        .key(kCtrlU)
        .wait(1)
        .key(kCtrlY)
        .wait(1)
        .key(kCtrlY)
        .wait(1)
        .key(kCtrlY);
    runLoop();
    EXPECT_EQ(hb->bells - bells, 2);  // one undo and one redo too many
    EXPECT_EQ(formModel().FORMHEADER.TOP_ROW, 8);
    hb->key(kCtrlU).wait(1).key(kCtrlU);
    runLoop();
    EXPECT_TRUE(text() == opened);
}

TEST_F(Undo, ANewChangeDropsTheRedoSteps) {
    openSample();
    hb->key(kDown).wait(1).key(kCtrlU).wait(1).key(kRight).wait(1);
    runLoop();
    const std::string moved = text();
    const int bells = hb->bells;
    hb->key(kCtrlY);
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);
    EXPECT_TRUE(text() == moved);
    EXPECT_EQ(infoLine(), " Nothing to redo");
}

TEST_F(Undo, NothingToUndoIsSaid) {
    openSample();
    const int bells = hb->bells;
    hb->key(kCtrlU);
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);
    EXPECT_EQ(infoLine(), " Nothing to undo");
}

TEST_F(Undo, SaveKeepsTheHistoryAndOpenOrCreateNewStartsAnEmptyOne) {
    openSample();
    hb->key(kDown).wait(1).key(altKeyFor('f')).wait(1).key('s').wait(1);
    runLoop();
    EXPECT_FALSE(formChanged());
    hb->key(kCtrlU);
    runLoop();
    EXPECT_TRUE(formChanged());  // the saved state was the moved form
    EXPECT_EQ(formModel().FORMHEADER.TOP_ROW, 6);
    // Create new: no question for... a changed form asks; No discards it.
    hb->key(altKeyFor('f')).wait(1).key('c').wait(1).key('n').wait(1).type("OTHER").key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "OTHER.FRM");
    EXPECT_FALSE(designer().history.canUndo());
    EXPECT_TRUE(formChanged());  // a new form is not in a file yet
}

TEST_F(Undo, TheSavePromptAsksOnlyAfterAChange) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool asks;
    };
    const Case cases[] = {
        {"opened", {}, false},
        {"moved", {kDown}, true},
        {"moved and moved back", {kDown, kUp}, false},
        {"moved and undone", {kDown, kCtrlU}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSample();
        for (int k : c.keys) hb->key(k).wait(1);
        hb->key(altKeyFor('f')).wait(1).key('x').wait(1);
        runLoop();
        EXPECT_EQ(screenText().find("Save it now?") != std::string::npos, c.asks);
        EXPECT_EQ(designer().exitRequested, !c.asks);
        if (c.asks) {
            hb->key('c');
            runLoop();
        }
    }
}

TEST_F(Undo, TheEmergencyCopyIsWrittenOnlyWithUnsavedChanges) {
    openSample();
    EXPECT_EQ(emergencySave().path, "");
    EXPECT_EQ(emergencySave().lost, "");
    hb->key(kDown);
    runLoop();
    EXPECT_EQ(emergencySave().path, dir.string() + "/SAMPLE.FRM.save");
    EXPECT_TRUE(std::filesystem::exists(dir / "SAMPLE.FRM.save"));
}

TEST_F(Undo, TheSavedMessageStandsAboutTwoSecondsOrUntilAKey) {
    openSample();
    hb->key(kDown).wait(1).key(altKeyFor('f')).wait(1).key('s').wait(1);
    runLoop();
    // The path's end when it is longer than the line.
    std::string saved = " Saved " + dir.string() + "/SAMPLE.FRM ";
    if (saved.size() > 80) saved = " ..." + saved.substr(saved.size() - 76);
    while (saved.back() == ' ') saved.pop_back();
    EXPECT_EQ(infoLine(), saved) << screenText();
    hb->wait(20).move(1, 1);
    runLoop();
    EXPECT_EQ(infoLine(), saved);  // a second later
    hb->wait(20).move(1, 2);
    runLoop();
    EXPECT_EQ(infoLine(), texts::kMenuFormHint);
    // A key meanwhile brings the key line back at once and acts as usual.
    hb->key(altKeyFor('f')).wait(1).key('s').wait(1).key(kTab);
    runLoop();
    EXPECT_EQ(infoLine(), texts::kLabelSelectedHint);
    EXPECT_EQ(designer().tables.OBJPOS, 2);
}

TEST_F(Undo, APrintoutSaysWhereItWent) {
    const std::string listing = (dir / "listing.txt").string();
    installPrinter(std::make_unique<SystemPrinter>(PrinterDestination{PrinterDestination::File, listing}));
    openSample();
    hb->key(altKeyFor('i')).wait(1).key('p').wait(1);
    runLoop();
    installPrinter(nullptr);
    EXPECT_TRUE(std::filesystem::exists(listing));
    EXPECT_EQ(infoLine(), " Printed " + listing) << screenText();
    EXPECT_FALSE(formChanged());  // a printout changes nothing
}

TEST_F(Undo, F2ShowsTheSequenceAndPlusMovesTheFieldLater) {
    openSample();
    const std::string screen = canvasRows();
    hb->key(kF2);
    runLoop();
    EXPECT_EQ(cellAt(8, 24).ch, '1');
    EXPECT_EQ(cellAt(12, 30).ch, '2');
    EXPECT_EQ(infoLine(), tools::kTabOrderHint);
    hb->key(kEsc);
    runLoop();
    EXPECT_TRUE(canvasRows() == screen) << screenText();
    // On CUSTNAME: + makes it the second field.
    hb->key(kTab).key(kTab).key(kTab).key(kF2).wait(1).key('+').wait(1);
    runLoop();
    EXPECT_EQ(formModel().FIELDS[1].NAME.trimmed(), "OK");
    EXPECT_EQ(formModel().FIELDS[2].NAME.trimmed(), "CUSTNAME");
    EXPECT_EQ(cellAt(8, 24).ch, '2');
    EXPECT_EQ(cellAt(12, 30).ch, '1');
    EXPECT_EQ(designer().tables.selected(), canvas::fieldCode(2));  // the selection follows it
    const int bells = hb->bells;
    hb->key('+');  // already the last
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);
    hb->key(kRight);  // any other key: the numbers go and the key acts
    runLoop();
    EXPECT_EQ(cellAt(8, 25).ch, 'T');
    EXPECT_EQ(formModel().FIELDS[2].COLUMN, 25);
}

TEST_F(Undo, CtrlDDuplicatesBelowWithTheNextFreeName) {
    openSample();
    hb->key(kTab).key(kTab).key(kTab).key(kCtrlD).wait(1);
    runLoop();
    ASSERT_EQ(formModel().NUMINPT, 3);
    const FIELDREC& copy = formModel().FIELDS[3];
    EXPECT_EQ(copy.NAME.trimmed(), "CUSTNAME2");
    EXPECT_EQ(copy.ROW, 9);
    EXPECT_EQ(copy.COLUMN, 24);
    EXPECT_EQ(copy.CODE, formModel().FIELDS[1].CODE);
    EXPECT_EQ(cellAt(9, 24).ch, 'T');
    EXPECT_EQ(designer().tables.selected(), canvas::fieldCode(3));
    hb->key(kCtrlD).wait(1);  // the copy's copy
    runLoop();
    EXPECT_EQ(formModel().FIELDS[4].NAME.trimmed(), "CUSTNAME3");
    EXPECT_EQ(formModel().FIELDS[4].ROW, 10);
}

TEST_F(Undo, CtrlDAtTheLimitsShowsTheUsualBoxes) {
    struct Case {
        const char* what;
        int tabs;
        std::string box;
    };
    const Case cases[] = {
        {"the 11th label", 1, "Attempt to exceed maximum of 10 labels."},
        {"the 16th field", 3, "Attempt to exceed maximum of 15 fields."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSample();
        FormModel& m = formModel();
        while (m.appendLabel(LABELREC{"x", 20, 12, 0})) {
        }
        FIELDREC f = m.FIELDS[1];
        while (m.NUMINPT < MAXFIELDS) {
            f.NAME = "F" + std::to_string(m.NUMINPT);
            f.ROW = 20;
            m.addField(m.NUMINPT + 1, f);
        }
        PRESENTCANVAS(true);
        const std::string before = formFileText(m);
        const int tabs = c.tabs == 1 ? 1 : 1 + m.NUMTEXT;
        for (int i = 0; i < tabs; ++i) hb->key(kTab);
        hb->key(kCtrlD).wait(1);
        runLoop();
        EXPECT_NE(screenText().find(c.box), std::string::npos) << screenText();
        hb->key(kEnter);
        runLoop();
        EXPECT_TRUE(formFileText(m) == before);
    }
}

TEST_F(Undo, F9RunsTheFormWithItsFieldRules) {
    openSample();
    hb->key(kF9).wait(1).type("Smith").wait(1);
    runLoop();  // the script ends during the run
    // The name in upper case (the field's rule), the button as pavix-run shows it.
    EXPECT_NE(rowText(8).find("SMITH"), std::string::npos) << screenText();
    EXPECT_NE(rowText(12).find("< OK >"), std::string::npos) << screenText();
    EXPECT_EQ(infoLine(), tools::kTestRunHint);
}

TEST_F(Undo, F9EndedByEscOrAButtonLeavesTheFormAsItWas) {
    for (const std::vector<int>& ending : {std::vector<int>{kEsc}, std::vector<int>{kTab, kEnter}}) {
        openSample();
        hb->key(kTab);
        runLoop();
        const std::string before = text(), screen = canvasRows(), info = infoLine();
        hb->key(kF9).wait(1).type("Smith").wait(1);
        for (int k : ending) hb->key(k).wait(1);
        // The window of the values closes with Esc or Enter.
        hb->key(ending.size() == 1 ? kEsc : kEnter).wait(1);
        runLoop();
        EXPECT_TRUE(text() == before);
        EXPECT_TRUE(canvasRows() == screen) << screenText();
        EXPECT_EQ(infoLine(), info);
        EXPECT_EQ(designer().tables.OBJPOS, 2);
        EXPECT_FALSE(designer().history.canUndo());
        EXPECT_FALSE(windowOpen(12));
    }
}

TEST_F(Undo, F9OnAFormTheLoaderRefusesShowsItsMessage) {
    openSample();
    // A label with a key character above the window: PRINTWHOT would stop the program.
    formModel().LABELS[1].ROW = 3;
    PRESENTCANVAS(true);
    const std::vector<FormProblem> problems = formProblems(formModel(), SetupColours{}, DisplayColours{});
    ASSERT_FALSE(problems.empty());
    hb->key(kF9).wait(1);
    runLoop();
    EXPECT_NE(screenText().find("ERROR !"), std::string::npos) << screenText();
    EXPECT_NE(screenText().find(problems.front().what.substr(0, 30)), std::string::npos) << screenText();
}

TEST_F(Undo, F1ShowsTheKeysOfTheCanvas) {
    openSample();
    hb->key(kF1).wait(1);
    runLoop();  // the script ends while the help shows
    EXPECT_NE(screenText().find("Canvas keys and mouse"), std::string::npos) << screenText();
    for (const std::string& line : tools::helpLines()) EXPECT_NE(screenText().find(line), std::string::npos) << line;
    EXPECT_EQ(infoLine(), tools::kHelpHint);
}

TEST_F(Undo, EscOrF1ClosesTheHelpAndOtherKeysDoNothing) {
    for (int closing : {kEsc, kF1}) {
        openSample();
        const std::string screen = rows(1, 25);
        hb->key(kF1).wait(1).key(kDown).wait(1).key(kDel).wait(1).key(closing).wait(1);
        runLoop();
        EXPECT_FALSE(windowOpen(12));
        EXPECT_TRUE(rows(1, 25) == screen) << screenText();
        EXPECT_EQ(formModel().FORMHEADER.TOP_ROW, 6);
    }
}

}  // namespace
}  // namespace pavix
