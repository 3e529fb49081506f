// Labels in the real designer: added from the Objects menu, moved with the arrows, edited in
// place with a key character, dragged with the mouse, saved in the form file, and deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

TEST(Labels, AddMoveEditDragAndSave) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s, "people"));

    ASSERT_NO_FATAL_FAILURE(addLabelThroughTheMenu(s));
    // Two rows down and two columns right, one key at a time (a move empties the keyboard).
    struct Move {
        const char* key;
        int row, col;  // where the label then starts
    };
    for (const Move m : {Move{"Down", 7, 12}, Move{"Down", 8, 12}, Move{"Right", 8, 13}, Move{"Right", 8, 14}}) {
        s.sendKeys(m.key);
        ASSERT_TRUE(s.waitUntil([&] { return columnOf(s, m.row, "\u25a0Label\u25a0") == m.col - 1; })) << m.key;
    }

    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter text.  Press ENTER to accept."));
    s.sendLiteral("Name:");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter KEY CHARACTER POSITION."));
    EXPECT_NE(s.line(25).find("( 0 to 5 )"), std::string::npos);
    s.sendLiteral("1");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(s.waitForLine(8, "\u25a0Name:\u25a0"));

    // Dragged by its second letter from (8, 15) to (12, 31): it starts at column 30.
    s.press(8, 15);
    s.drag(10, 20);
    s.drag(12, 31);
    s.release(12, 31);
    ASSERT_TRUE(s.waitForLine(12, "\u25a0Name:\u25a0"));

    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    const std::string path = s.dir() + "/PEOPLE.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 81; }));
    const std::vector<std::string> lines = fileLines(path);
    EXPECT_EQ(lines[33], "DATA 1                   :REM NUMBER OF INPUT FIELDS");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DATA 12,30,\"Name:\",1,9999"), 1);
}

// Delete on the selected label takes it off the canvas and out of the file, and selects the
// object before it (here the form).
TEST(Labels, DeleteRemovesTheSelectedLabel) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));
    ASSERT_NO_FATAL_FAILURE(addLabelThroughTheMenu(s));
    s.sendKeys("DC");
    ASSERT_TRUE(s.waitGone("Label")) << s.screen();
    EXPECT_TRUE(s.waitUntil([&] { return cells(s, 6, 11, 4) == "\u25a0\u2500\u2500\u2500"; })) << s.screen();
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    const std::string path = s.dir() + "/ORDERS.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileText(path).size() == formFixture("ORDERS.FRM").size(); }));
    EXPECT_EQ(fileText(path), formFixture("ORDERS.FRM"));
}

}  // namespace
}  // namespace pavix::e2e
