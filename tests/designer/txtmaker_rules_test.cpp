// Label rules: one-cell moves and their limits, drags, adding, text entry, the key-character
// prompt and the selection after a deletion.
#include "designer/txtmaker_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <pavix/platform/kb.h>

namespace pavix::txtmaker {
namespace {

// The new-form window: rows 6 to 20, columns 11 to 70; interior columns 12 to 69.
const FormHeader kForm = FormHeader::newForm();

LABELREC label(const char* text, int row, int column, int key = 0) {
    LABELREC l;
    l.TEXT = text;
    l.ROW = row;
    l.COLUMN = column;
    l.KEY_CHAR_POSITION = key;
    return l;
}

TEST(LabelRulesTest, OneCellMovesStopAtTheLegalArea) {
    struct Case {
        const char* what;
        Position at;
        int key;
        std::optional<Position> to;
    };
    // "Label" (5 characters): rows 6 .. 19, first column 12 .. 65 (last character at 69).
    const Case cases[] = {
        {"up from the top border", {6, 12}, kUp, std::nullopt},
        {"down from the top border", {6, 12}, kDown, Position{7, 12}},
        {"down onto the last interior row", {18, 30}, kDown, Position{19, 30}},
        {"down onto the bottom border", {19, 30}, kDown, std::nullopt},
        {"left onto the left border", {10, 12}, kLeft, std::nullopt},
        {"left from one column further", {10, 13}, kLeft, Position{10, 12}},
        {"right until the last character is left of the border", {10, 64}, kRight, Position{10, 65}},
        {"right onto the border", {10, 65}, kRight, std::nullopt},
        {"any other key", {10, 30}, kTab, std::nullopt},
        {"Enter", {10, 30}, kEnter, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepLabel(kForm, label("Label", c.at.row, c.at.column), c.key), c.to) << c.what;
    }
    // A label of the full interior width cannot move sideways; trailing blanks do not count.
    const LABELREC wide = label(std::string(58, 'x').c_str(), 10, 12);
    EXPECT_EQ(stepLabel(kForm, wide, kRight), std::nullopt);
    EXPECT_EQ(stepLabel(kForm, wide, kLeft), std::nullopt);
    EXPECT_EQ(stepLabel(kForm, label("Label   ", 10, 65), kRight), std::nullopt);
}

TEST(LabelRulesTest, HeldKeysEndOnTheEdgesAndStayLegal) {
    const struct {
        int key;
        Position end;
    } cases[] = {{kUp, {6, 30}}, {kDown, {19, 30}}, {kLeft, {10, 12}}, {kRight, {10, 66}}};
    for (const auto& c : cases) {
        Position p{10, 30};
        int steps = 0;
        while (auto next = stepObject(kForm, p, 4, c.key)) {
            p = *next;
            ASSERT_TRUE(legalPlacement(kForm, p, 4)) << p.row << "," << p.column;
            ASSERT_LT(++steps, 100);
        }
        EXPECT_EQ(p, c.end) << c.key;
    }
}

TEST(LabelRulesTest, DragKeepsTheGrabOffsetAndDropsOnlyOnLegalCells) {
    // "Label" at column 20 grabbed on its third character.
    const Position at{8, 20};
    const int g = grabOffset(22, at.column);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(dragRange(kForm, at, 5, g), (PointerRange{6, 19, 14, 67}));
    const struct {
        Position pointer, drop;
    } cases[] = {
        {{10, 30}, {10, 28}},  // inside: the placeholder keeps the grabbed character under the pointer
        {{1, 1}, {6, 12}},     // beyond the top left: the first legal cell
        {{25, 80}, {19, 65}},  // beyond the bottom right: the last legal cell
        {{20, 40}, {19, 38}},  // the bottom border row
    };
    for (const auto& c : cases) {
        const Position drop = dragPosition(kForm, at, 5, g, c.pointer);
        EXPECT_EQ(drop, c.drop) << c.pointer.row << "," << c.pointer.column;
        EXPECT_TRUE(legalPlacement(kForm, drop, 5));
    }
    EXPECT_EQ(dragPlaceholder(5), "-----");

    // Too long for the form (a hand-edited file): it can only move up and down.
    const Position longAt{8, 12};
    const PointerRange r = dragRange(kForm, longAt, 60, 3);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.right, 15);
    EXPECT_EQ(dragPosition(kForm, longAt, 60, 3, {12, 70}), (Position{12, 12}));
}

TEST(LabelRulesTest, AddingStopsAtTheLimit) {
    FormModel m;
    m.reset();
    const LABELREC first = newLabel(m.FORMHEADER);
    EXPECT_EQ(first.TEXT.trimmed(), "Label");
    EXPECT_EQ(positionOf(first), (Position{6, 12}));  // on the top border, right of the corner
    EXPECT_EQ(first.KEY_CHAR_POSITION, 0);
    for (int n = 1; n <= MAXLABELS; ++n) ASSERT_EQ(addLabel(m), n);
    EXPECT_FALSE(canAddLabel(m));
    EXPECT_EQ(addLabel(m), 0);
    EXPECT_EQ(m.NUMTEXT, MAXLABELS);
    EXPECT_EQ(tooManyLabelsTitle(), "@  Attempt to exceed maximum of 10 labels.  ");

    // After a form with more labels was replaced by a smaller one, a new label is blank
    // but for its own values.
    m.LABELS[3].KEY_CHAR_POSITION = 4;
    m.deleteLabel(3);
    m.deleteLabel(3);
    ASSERT_EQ(addLabel(m), 9);
    EXPECT_EQ(m.LABELS[9], newLabel(m.FORMHEADER));
}

TEST(LabelRulesTest, TextEntryOffersTheRoomUpToTheBorder) {
    const TextEntry fromLeft = textEntry(kForm, label("Label", 6, 12));
    EXPECT_EQ(fromLeft.width, 58);
    EXPECT_EQ(fromLeft.openColumn, 11);
    EXPECT_EQ(fromLeft.closeColumn, 70);  // the right border column
    const TextEntry lastColumn = textEntry(kForm, label("x", 9, 69));
    EXPECT_EQ(lastColumn.width, 1);
    EXPECT_EQ(lastColumn.row, 9);
    EXPECT_EQ(lastColumn.column, 69);

    EXPECT_EQ(acceptedText(13, "Name  "), "Name");
    EXPECT_EQ(acceptedText(13, "   "), std::nullopt);  // emptied: the old text stays
    EXPECT_EQ(acceptedText(13, ""), std::nullopt);
    EXPECT_EQ(acceptedText(27, "Name"), std::nullopt);  // Esc
    EXPECT_EQ(acceptedText(13, "  Name"), "  Name");    // leading blanks are part of the text
}

TEST(LabelRulesTest, KeyCharacterPrompt) {
    EXPECT_EQ(keyCharHint(5), " Enter character position for KEY COLOR character.  ( 0 to 5 )");
    EXPECT_EQ(keyCharHint(12), " Enter character position for KEY COLOR character.  ( 0 to 12 )");

    // Changing the text resets the offer to 0; otherwise the present position is offered.
    EXPECT_EQ(keyCharStart("Label", label("Name", 8, 14, 1)), "0");
    EXPECT_EQ(keyCharStart("Name", label("Name", 8, 14, 1)), " 1");
    EXPECT_EQ(keyCharStart("Name", label("Name", 8, 14, 0)), " 0");

    EXPECT_EQ(keyCharPromptRow(12), 15);
    EXPECT_EQ(keyCharPromptRow(13), 4);
    EXPECT_EQ(keyCharPromptWidth(9), 1);
    EXPECT_EQ(keyCharPromptWidth(10), 2);

    // Accepted 0 .. the text length; anything else sounds the tone and asks again.
    const struct {
        const char* entered;
        int length;
        std::optional<int> accepted;
    } cases[] = {
        {"0", 5, 0},  {"5", 5, 5},    {"6", 5, std::nullopt},   {"-1", 5, std::nullopt}, {"", 5, 0},
        {" 3", 5, 3}, {"12", 12, 12}, {"13", 12, std::nullopt}, {"1", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acceptedKeyCharPosition(c.entered, c.length), c.accepted) << c.entered << " of " << c.length;
    }
}

TEST(LabelRulesTest, KeyCharacterCellAndSelectionAfterDelete) {
    EXPECT_EQ(keyCharColumn(label("Name", 8, 14, 1)), 14);
    EXPECT_EQ(keyCharColumn(label("Name", 8, 14, 4)), 17);
    EXPECT_EQ(keyCharColumn(label("Name", 8, 14, 0)), std::nullopt);
    EXPECT_EQ(keyCharColumn(label("Name", 8, 14, 5)), std::nullopt);  // beyond the text

    EXPECT_EQ(objectBeforeLabel(1), kFormObject);
    EXPECT_EQ(objectBeforeLabel(2), 1);
    EXPECT_EQ(objectBeforeLabel(3), 2);
}

}  // namespace
}  // namespace pavix::txtmaker
