// Labels on the canvas, driven through the designer on the headless screen: adding them up to
// the limit, moving them one cell against the screen and the object map, editing the text and
// the key character, dragging, and deleting with renumbering.
#include <gtest/gtest.h>

#include "app/designer_fixture.h"
#include "dialogs/txtmaker.h"

namespace pavix {
namespace {

class LabelTest : public DesignerTest {
protected:
    // A new form with `n` labels added through Objects / Label.
    void formWithLabels(int n) {
        newForm();
        for (int i = 0; i < n; ++i) hb->key(altKeyFor('o')).wait(1).key('l').wait(1);
        runLoop();
        ASSERT_EQ(formModel().NUMTEXT, n);
    }
    const LABELREC& label(int n) { return formModel().LABELS[static_cast<size_t>(n)]; }
};

// The object map and the screen agree on label n: its cells hold its code and show its text.
void expectLabelShown(int n) {
    const LABELREC& l = formModel().LABELS[static_cast<size_t>(n)];
    const std::string text = l.TEXT.trimmed();
    for (size_t i = 0; i < text.size(); ++i) {
        const int col = l.COLUMN + static_cast<int>(i);
        EXPECT_EQ(OBJECTAT(l.ROW, col), n) << "label " << n << " col " << col;
        EXPECT_EQ(cellAt(l.ROW, col).ch, static_cast<unsigned char>(text[i])) << "label " << n << " col " << col;
    }
}

TEST_F(LabelTest, ANewLabelStandsOnTheTopBorderSelected) {
    formWithLabels(1);
    EXPECT_EQ(label(1).TEXT.trimmed(), "Label");
    EXPECT_EQ(label(1).ROW, 6);
    EXPECT_EQ(label(1).COLUMN, 12);
    expectLabelShown(1);
    EXPECT_EQ(cellAt(6, 11).ch, 254);  // the marks either side of it
    EXPECT_EQ(cellAt(6, 17).ch, 254);
    EXPECT_EQ(designer().tables.selected(), 1);
    EXPECT_NE(rowText(25).find("ENTER / DELETE"), std::string::npos) << rowText(25);  // after the menu
}

TEST_F(LabelTest, TheEleventhLabelIsRefused) {
    formWithLabels(10);
    hb->key(altKeyFor('o')).wait(1).key('l').wait(2);
    runLoop();
    EXPECT_EQ(formModel().NUMTEXT, 10);
    EXPECT_NE(screenText().find("Attempt to exceed maximum of 10 labels."), std::string::npos) << screenText();
}

TEST_F(LabelTest, ArrowsMoveOneCellWithinTheForm) {
    formWithLabels(1);
    struct Case {
        const char* what;
        int key, times, row, col;
    };
    // Each case goes on from where the previous one left the label (row 6, column 12).
    const Case cases[] = {
        {"Up on the top border does nothing", kUp, 1, 6, 12},
        {"Down into the window", kDown, 3, 9, 12},
        {"Left stops one column right of the border", kLeft, 5, 9, 12},
        {"Right stops with the last letter one column left of the border", kRight, 80, 9, 65},
        {"Down stops above the bottom border", kDown, 30, 19, 65},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) hb->key(c.key).wait(1);
        runLoop();
        EXPECT_EQ(label(1).ROW, c.row) << c.what;
        EXPECT_EQ(label(1).COLUMN, c.col) << c.what;
        expectLabelShown(1);
        // Its old place shows the form again, and only its cells carry its code.
        int cells = 0;
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= 80; ++col) cells += OBJECTAT(r, col) == 1;
        EXPECT_EQ(cells, 5) << c.what;
    }
    EXPECT_EQ(cellAt(6, 12).ch, 196);  // the top border is whole again
}

TEST_F(LabelTest, EditingTheTextAndTheKeyCharacter) {
    formWithLabels(1);
    hb->key(kDown).wait(1);
    runLoop();
    // Enter: the text in place ("Name:" replaces it: the first key clears), then the key
    // character: 9 is refused with a tone and asked again, 1 is taken.
    const int bells = hb->bells;
    hb->key(kEnter).wait(1).type("Name:").key(kEnter).wait(2);
    hb->type("9").key(kEnter).wait(2).type("1").key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);
    EXPECT_EQ(label(1).TEXT.trimmed(), "Name:");
    EXPECT_EQ(label(1).KEY_CHAR_POSITION, 1);
    expectLabelShown(1);
    EXPECT_EQ(cellAt(7, 12).attr, designer().colours.KEYCOLOR);
    EXPECT_EQ(cellAt(7, 13).attr, designer().colours.FORMCOLOR);
    EXPECT_FALSE(windowOpen(kInputDialogWindow));

    // Emptying the text keeps the old one; the key position offered is the present one.
    hb->key(kEnter).wait(1);
    for (int i = 0; i < 6; ++i) hb->key(kBackspace);
    hb->key(kEnter).wait(2).key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(label(1).TEXT.trimmed(), "Name:");
    EXPECT_EQ(label(1).KEY_CHAR_POSITION, 1);
    // A text with a double quote: the quote is refused (the file could not carry it).
    hb->key(kEnter).wait(1).type("A\"B").key(kEnter).wait(2).key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(label(1).TEXT.trimmed(), "AB");
}

TEST_F(LabelTest, TheKeyCharacterPromptRefusesAPositionBeyondTheText) {
    formWithLabels(1);
    hb->key(kEnter).wait(1).key(kEnter).wait(2);  // the text unchanged
    hb->type("6").key(kEnter).wait(2);            // "Label" has 5 characters
    const int bells = hb->bells;
    runLoop();
    EXPECT_GT(hb->bells, bells);
    EXPECT_NE(screenText().find("Enter KEY CHARACTER POSITION."), std::string::npos);
    EXPECT_NE(rowText(25).find("( 0 to 5 )"), std::string::npos) << rowText(25);
}

TEST_F(LabelTest, DraggingKeepsTheGrabOffsetAndStaysOnTheForm) {
    formWithLabels(1);
    hb->key(kDown).wait(1).key(kDown).wait(1);  // row 8, column 12 (a move empties the keyboard)
    runLoop();
    // Grabbed at its third letter and dropped at (12, 40): the label starts at 38.
    hb->press(8, 14).wait(1).move(10, 30).wait(1).move(12, 40).wait(1).release(12, 40).wait(1);
    runLoop();
    EXPECT_EQ(label(1).ROW, 12);
    EXPECT_EQ(label(1).COLUMN, 38);
    expectLabelShown(1);
    EXPECT_EQ(cellAt(8, 12).ch, ' ');
    // Dragged past the right border: it stops with its last letter inside.
    hb->press(12, 38).wait(1).move(12, 80).wait(1).release(12, 80).wait(1);
    runLoop();
    EXPECT_EQ(label(1).COLUMN, 65);
}

TEST_F(LabelTest, DeletingRenumbersTheLaterLabels) {
    formWithLabels(3);
    // Label 2 moved down so each stands apart, then deleted: label 3 becomes 2, label 1 is
    // selected.
    hb->key(kShiftTab).wait(1).key(kDown).wait(1).key(kDown).wait(1);
    runLoop();
    ASSERT_EQ(designer().tables.selected(), 2);
    hb->key(kDel).wait(5);
    runLoop();
    EXPECT_EQ(formModel().NUMTEXT, 2);
    EXPECT_EQ(designer().tables.selected(), 1);
    EXPECT_EQ(designer().tables.OBJORDER, (std::vector<canvas::ObjectCode>{255, 1, 2}));
    EXPECT_EQ(cellAt(8, 12).ch, ' ');
    // Deleting label 1 selects the form.
    hb->key(kDel).wait(5);
    runLoop();
    EXPECT_EQ(designer().tables.selected(), 255);
}

}  // namespace
}  // namespace pavix
