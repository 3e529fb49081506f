// The designer's undo and redo (Ctrl+U, Alt+Backspace, Ctrl+Y) on the headless screen, with the
// worked example open: every change undone to the same file, screen and tables, and redone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/designer.h"

namespace pavix {
namespace {

class Undo : public SampleFormTest {};
// The tables as a full redraw builds them, with the selection.
void expectFreshTables(int objpos) {
    const FormHeader& h = formModel().FORMHEADER;
    // A rebuild from the header and the present extents is the reference: an undo that restored
    // the model but left a stale entry in the designer's own tables shows up as a difference.
    const canvas::CanvasTables fresh = canvas::buildCanvasTables(
        canvas::FormRect{h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS}, labelExtents(), fieldExtents());
    const canvas::CanvasTables& t = designer().tables;
    EXPECT_EQ(t.OBJMAP, fresh.OBJMAP);
    EXPECT_EQ(t.ROWOBJS, fresh.ROWOBJS);
    EXPECT_EQ(t.OBJORDER, fresh.OBJORDER);
    // The rebuild gets only extents and cannot know what was selected, so the position is checked
    // against the one the caller noted.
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
        const std::string before = text(), screenBefore = canvasCells();
        const int objpos = designer().tables.OBJPOS;
        c.change(*hb);
        hb->wait(1);
        runLoop();
        hb->key(kEsc);  // takes the Tab order's numbers off (an F2 case); nothing else
        runLoop();
        const std::string after = text(), screenAfter = canvasCells();
        ASSERT_TRUE(after != before);
        EXPECT_TRUE(formChanged());

        hb->key(kCtrlU);
        runLoop();
        EXPECT_TRUE(text() == before);
        EXPECT_TRUE(canvasCells() == screenBefore) << screenText();
        expectFreshTables(objpos);
        EXPECT_EQ(infoLine(), c.undone);
        EXPECT_FALSE(formChanged());

        hb->key(kCtrlY);
        runLoop();
        EXPECT_TRUE(text() == after);
        EXPECT_TRUE(canvasCells() == screenAfter) << screenText();
        EXPECT_EQ(infoLine(), " Redo:" + c.undone.substr(6));
    }
}

// The form's shadow down on the information line's row: the line is taken off and put back
// around the undo and the redo as around the move.
TEST_F(Undo, AMoveOverTheInformationLineIsUndoneAndRedoneToTheSameScreen) {
    openSample();
    for (int i = 0; i < 3; ++i) hb->key(kDown).wait(1);
    runLoop();
    const std::string before = screenCells(1, 25);
    hb->key(kDown).wait(1);
    runLoop();
    ASSERT_EQ(formModel().FORMHEADER.TOP_ROW, 10);
    const std::string after = screenCells(1, 25);
    hb->key(kCtrlU).wait(kMessageTicks + 2).move(1, 1);  // the message has stood its time
    runLoop();
    EXPECT_TRUE(screenCells(1, 25) == before) << screenText();
    hb->key(kCtrlY).wait(kMessageTicks + 2).move(1, 1);
    runLoop();
    EXPECT_TRUE(screenCells(1, 25) == after) << screenText();
}

// Two Downs take the top from row 6 to 8. Alt+Backspace and the first Ctrl+U undo both, and the
// next Ctrl+U beeps; two Ctrl+Y redo both, and the third beeps. That makes two bells and row 8
// again.
TEST_F(Undo, AltBackspaceUndoesTooAndNothingLeftBeeps) {
    openSample();
    const std::string opened = text();
    hb->key(kDown).wait(1).key(kDown).wait(1);
    runLoop();
    // The bell counter keeps running, so the tests compare it with its value just before the keys
    // in question.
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
    // The save was made with the top at row 7. The history outlives it, so this undo goes back
    // past the saved state to row 6.
    hb->key(kCtrlU);
    runLoop();
    EXPECT_TRUE(formChanged());  // the saved state was the moved form
    EXPECT_EQ(formModel().FORMHEADER.TOP_ROW, 6);
    // Create new: no question for... a changed form asks; No discards it.
    hb->key(altKeyFor('f')).wait(1).key('c').wait(1).key('n').wait(1).type("OTHER").key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "OTHER.FRM");
    // A step kept from SAMPLE would let Ctrl+U put that form's content into OTHER.
    EXPECT_FALSE(designer().history.canUndo());
    EXPECT_TRUE(formChanged());  // a new form is not in a file yet
}

}  // namespace
}  // namespace pavix
