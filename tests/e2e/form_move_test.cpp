// A form of 225 objects (the most a form file holds, less one field) moved and resized with
// the keys and dragged by its border: the screen it leaves equals the screen of the same form
// drawn from nothing (the saved file opened in a second designer). The moves up and down
// reach the terminal as scrolls of a region of rows; the moves sideways draw the rows again.
#include <gtest/gtest.h>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

// Writes the form as NAME.FRM into the session's folder and opens it with File / Open, until
// its first label shows.
void openForm(const TmuxSession& s, const std::string& name) {
    std::ofstream(s.dir() + "/" + name, std::ios::binary) << formFixture("BIG225.FRM");
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(s, name));
}

// Rows 1 to 24 (the information line's hint differs after a drag).
std::string upper(const TmuxSession& s) {
    std::string out;
    for (int r = 1; r <= 24; ++r) out += s.line(r) + "\n";
    return out;
}

// The form saved in `s` opened in a second designer, drawn there from nothing: its rows 1
// to 24 must come to equal `moved`.
void expectDrawnAgain(const TmuxSession& s, const std::string& moved) {
    DesignerSession again;
    ASSERT_TRUE(again.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    std::filesystem::copy_file(s.dir() + "/BIG225.FRM", again.dir() + "/MOVED.FRM");
    again.sendKeys("M-f");
    ASSERT_TRUE(again.waitFor("Open an existing form ( .FRM ) file."));
    again.sendKeys("o");
    ASSERT_TRUE(again.waitForLine(3, "[ Open a File ]"));
    again.sendLiteral("MOVED.FRM");
    again.sendKeys("Enter");
    EXPECT_TRUE(again.waitUntil([&] { return upper(again) == moved; })) << "moved:\n"
                                                                        << moved << "\ndrawn again:\n"
                                                                        << upper(again);
}

TEST(FormMove, ManyObjectsMovedEqualTheFormDrawnAgain) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openForm(s, "BIG225.FRM"));
    ASSERT_TRUE(s.waitForLine(7, "Aa Ba Ca"));
    const std::string output = s.dir() + "/output";
    s.tmux("pipe-pane -o -t t " + shellQuote("cat >> " + shellQuote(output)));
    // Keys: down twice, right three times, one row and two columns larger, one row smaller.
    for (const char* k : {"Down", "Down", "Right", "Right", "Right", "S-Down", "S-Right", "S-Right", "S-Up"}) {
        const std::string before = s.screen();
        s.sendKeys(k);
        ASSERT_TRUE(s.waitUntil([&] { return s.screen() != before; })) << k;
    }
    // A drag by the top border (now at row 8, the form at columns 14 to 75): two rows up, four
    // columns left.
    const std::string before = s.screen();
    s.press(8, 40);
    s.drag(7, 38);
    s.drag(6, 36);
    s.release(6, 36);
    ASSERT_TRUE(s.waitUntil([&] { return s.screen() != before; }));
    ASSERT_TRUE(s.waitForLine(7, "Aa Ba Ca")) << s.screen();
    saveThroughTheMenu(s);
    const std::string moved = upper(s);

    ASSERT_NO_FATAL_FAILURE(expectDrawnAgain(s, moved));
    // Both moves down and the drag up went out as scrolls.
    EXPECT_TRUE(s.waitUntil([&] { return regionsSet(fileText(output)) >= 3; })) << regionsSet(fileText(output));
}

// Moves and resizes sideways only, each of which draws every row of the form again (no scroll
// carries them): the screen they leave equals the form drawn from nothing.
TEST(FormMove, ManyObjectsMovedSidewaysEqualTheFormDrawnAgain) {
    DesignerSession s;
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    ASSERT_NO_FATAL_FAILURE(openForm(s, "BIG225.FRM"));
    ASSERT_TRUE(s.waitForLine(7, "Aa Ba Ca"));
    for (const char* k : {"Left", "Left", "Left", "Right", "Right", "Right", "Right", "Right", "Left", "S-Right",
                          "S-Right", "Right", "S-Left", "Left", "Left"}) {
        const std::string before = s.screen();
        s.sendKeys(k);
        ASSERT_TRUE(s.waitUntil([&] { return s.screen() != before; })) << k;
    }
    ASSERT_TRUE(s.waitForLine(7, "Aa Ba Ca")) << s.screen();
    saveThroughTheMenu(s);
    const std::string moved = upper(s);

    ASSERT_NO_FATAL_FAILURE(expectDrawnAgain(s, moved));
}

}  // namespace
}  // namespace pavix::e2e
