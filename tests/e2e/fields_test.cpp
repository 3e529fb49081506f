// Fields in the real designer: a text field added through Objects / Text input field and the
// Field Details dialog, saved in the form file, and opened again with Enter on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

// The dialog's row r has its field on screen row r + 5 from column 30; tmux counts the
// cursor's row from 0.
std::string cursorRowOf(int dialogRow) {
    return std::to_string(dialogRow + 4);
}

TEST(Fields, ATextFieldIsAddedSavedAndOpenedAgain) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));

    s.sendKeys("M-o");
    ASSERT_TRUE(s.waitFor("Text input field."));
    s.sendKeys("t");
    ASSERT_TRUE(s.waitForLine(3, "Text Field Details")) << s.screen();
    ASSERT_TRUE(s.waitForLine(25, "Press SPACE bar to select field type."));
    // Every row empties the keyboard when it is entered: each key goes once the cursor (or
    // the help line) shows the row it is meant for.
    auto tabTo = [&](int row) {
        s.sendKeys("Tab");
        return s.waitUntil([&] { return s.format("#{cursor_y}") == cursorRowOf(row); });
    };
    ASSERT_TRUE(tabTo(2));
    ASSERT_TRUE(s.waitForLine(25, "Enter field's / button's name."));
    s.sendLiteral("custname");
    ASSERT_TRUE(s.waitForLine(7, "CUSTNAME"));
    for (int row = 3; row <= 7; ++row) ASSERT_TRUE(tabTo(row)) << row << "\n" << s.screen();
    ASSERT_TRUE(s.waitForLine(25, " Enter field length. ( 1 to  58 )"));
    s.sendLiteral("20");
    ASSERT_TRUE(s.waitForLine(12, "20"));
    ASSERT_TRUE(tabTo(8));
    ASSERT_TRUE(tabTo(9));
    ASSERT_TRUE(s.waitForLine(25, "Enter field's GO TO character."));
    s.sendLiteral("n");
    ASSERT_TRUE(s.waitForLine(14, "N"));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Field Details")) << s.screen();
    // The new field on the form's top row, selected.
    ASSERT_TRUE(s.waitForLine(6, std::string(20, 'T'))) << s.screen();

    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    const std::string path = s.dir() + "/ORDERS.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 82; })) << fileLines(path).size();
    const std::vector<std::string> lines = fileLines(path);
    const auto name = std::find(lines.begin(), lines.end(), "REM-FIELD NAME, CUSTNAME    ");
    ASSERT_NE(name, lines.end());
    ASSERT_NE(name + 1, lines.end());
    EXPECT_EQ(*(name + 1), "DATA 1,10007,6,12,20,\"\",\"N\",0,0,0");

    // Enter on the selected field opens the dialog with its values; a new name left with Esc
    // changes nothing, as the next save shows.
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(3, "Text Field Details")) << s.screen();
    ASSERT_TRUE(s.waitForLine(7, "CUSTNAME"));
    EXPECT_NE(s.line(6).find("Upper & Lower case"), std::string::npos) << s.line(6);
    EXPECT_NE(s.line(8).find("  1"), std::string::npos) << s.line(8);
    EXPECT_NE(s.line(12).find("20"), std::string::npos) << s.line(12);
    EXPECT_NE(s.line(14).find("N"), std::string::npos) << s.line(14);
    ASSERT_TRUE(tabTo(2));
    s.sendLiteral("other");
    ASSERT_TRUE(s.waitForLine(7, "OTHER"));
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitGone("Field Details"));
    const auto written = std::filesystem::last_write_time(path);
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    ASSERT_TRUE(s.waitUntil([&] { return std::filesystem::last_write_time(path) != written; }));
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 82; }));
    EXPECT_EQ(fileLines(path), lines);
}

}  // namespace
}  // namespace pavix::e2e
