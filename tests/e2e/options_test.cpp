// The border, shadow and date-format dialogs in the real designer: chosen through the menus,
// drawn on the canvas, and saved in the form file's window line.
#include <gtest/gtest.h>

#include <string>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

TEST(OptionDialogs, DoubleLineUpperLeftShadowAndFullYearsAreSaved) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));

    // Border: the present kind (single line) is marked; 3 marks double line, Enter accepts.
    s.sendKeys("M-w");
    ASSERT_TRUE(s.waitFor("Shadow"));
    s.sendKeys("b");
    ASSERT_TRUE(s.waitFor("Select the form's border type."));
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(12)) == "-X-"; })) << s.screen();
    s.sendKeys("3");
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(12)) == "--X"; })) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Select the form's border type."));
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2550\u2550")) << s.screen();

    // Esc after marking another kind leaves the double line.
    s.sendKeys("M-w");
    ASSERT_TRUE(s.waitFor("Shadow"));
    s.sendKeys("b");
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(12)) == "--X"; })) << s.screen();
    s.sendKeys("1");
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(12)) == "X--"; })) << s.screen();
    s.sendKeys("Escape");
    ASSERT_TRUE(s.waitGone("Select the form's border type."));
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2550\u2550")) << s.screen();

    // Shadow: option 4, upper left, chosen with the mouse, then OK.
    s.sendKeys("M-w");
    ASSERT_TRUE(s.waitFor("Shadow"));
    s.sendKeys("s");
    ASSERT_TRUE(s.waitFor("Select a shadow type."));
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(8)) == "-X-"; })) << s.screen();
    s.click(18, 16);
    ASSERT_TRUE(s.waitUntil([&] { return markers(s.line(18)) == "X-"; })) << s.screen();
    s.click(16, 65);
    ASSERT_TRUE(s.waitGone("Select a shadow type."));
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2550\u2550")) << s.screen();

    // Date format: the full year, the box's first button.
    s.sendKeys("M-o");
    ASSERT_TRUE(s.waitFor("Set date format."));
    s.sendKeys("s");
    ASSERT_TRUE(s.waitFor("< Full year format >"));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Select date format."));

    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    const std::string path = s.dir() + "/ORDERS.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 79; }));
    EXPECT_EQ(fileLines(path)[27], "DATA 6,11,60,15,32,10,9999");
}

}  // namespace
}  // namespace pavix::e2e
