// Labels in the real designer: added from the Objects menu, moved with the arrows, edited in
// place with a key character, dragged with the mouse, and saved in the form file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tmux.h"

#ifndef PAVIX_DESIGNER
#define PAVIX_DESIGNER "pavix"
#endif

namespace pavix::e2e {
namespace {

std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> v;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// The 1-based screen column where `text` first stands in `row` (0 when absent).
int columnOf(const TmuxSession& s, int row, const std::string& text) {
    std::string l = s.line(row);
    size_t p = l.find(text);
    if (p == std::string::npos) return 0;
    int col = 1;
    for (size_t i = 0; i < p; ++i)
        if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) ++col;
    return col;
}

TEST(Labels, AddMoveEditDragAndSave) {
    TmuxSession s("", "tmux-256color", 80, 25, "", false, PAVIX_DESIGNER);
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Create a new form"));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitFor("Enter the form's name."));
    s.sendLiteral("people");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2500"));

    s.sendKeys("M-o");
    ASSERT_TRUE(s.waitFor("Label ( text )."));
    s.sendKeys("l");
    ASSERT_TRUE(s.waitForLine(6, "\u25a0Label\u25a0"));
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

    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Save form ( .FRM ) file."));
    s.sendKeys("s");
    const std::string path = s.dir() + "/PEOPLE.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 81; }));
    const std::vector<std::string> lines = fileLines(path);
    EXPECT_EQ(lines[33], "DATA 1                   :REM NUMBER OF INPUT FIELDS");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DATA 12,30,\"Name:\",1,9999"), 1);
}

}  // namespace
}  // namespace pavix::e2e
