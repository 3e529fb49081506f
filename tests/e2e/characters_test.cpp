// Characters a form file cannot hold: typed or pasted into a label in the real designer, they
// sound the warning tone and leave nothing behind; the rest of the text is kept as typed. A
// field of pavix-run takes them.
#include <gtest/gtest.h>

#include <chrono>

#include "bells.h"
#include "designer_session.h"

namespace pavix::e2e {
namespace {

TEST(Characters, OneWithoutACodePageFormIsRefusedWithTheTone) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s, "shop"));
    countBells(s);
    ASSERT_NO_FATAL_FAILURE(addLabelThroughTheMenu(s));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter text.  Press ENTER to accept."));

    s.sendLiteral("Caf");
    ASSERT_TRUE(s.waitFor("Caf"));
    EXPECT_EQ(bells(s), 0);
    // A typed euro sign: the tone, and nothing shows.
    s.sendLiteral("\u20ac");
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; })) << s.screen();
    const auto rang = std::chrono::steady_clock::now();
    s.sendLiteral("\u00e9");
    ASSERT_TRUE(s.waitFor("Caf\u00e9")) << s.screen();
    // A paste with two characters the file cannot hold: the tone, the rest typed. (The
    // terminal lets one bell in 100 ms through: the paste comes after that.)
    ASSERT_TRUE(s.waitUntil([&] { return std::chrono::steady_clock::now() - rang > std::chrono::milliseconds(150); }));
    const int before = bells(s);
    s.sendLiteral("\033[200~ \u65e5X\u20ac\033[201~");
    ASSERT_TRUE(s.waitFor("Caf\u00e9 X")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) > before; })) << s.screen();

    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter KEY CHARACTER POSITION."));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(s.waitFor("\u25a0Caf\u00e9 X\u25a0")) << s.screen();
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(s));
    const std::string path = s.dir() + "/SHOP.FRM";
    ASSERT_TRUE(s.waitUntil([&] { return fileLines(path).size() == 81; }));
    const std::string text = fileText(path);
    EXPECT_NE(text.find("\"Caf\x82 X\""), std::string::npos) << text;
    EXPECT_EQ(text.find('?'), std::string::npos);
}

// pavix-run's fields take any character (the values are not kept in a form file): a
// character without a code page 437 form is typed in; one that takes no cell (a combining
// mark typed alone) is refused with the tone.
TEST(Characters, OneWithoutACodePageFormTypedIntoAFieldOfPavixRunIsTaken) {
    TmuxSession s(shellQuote(PAVIX_SAMPLE_FORM) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
    ASSERT_TRUE(s.waitForLine(8, "Name")) << s.screen();
    countBells(s);
    s.sendLiteral("Ab\u20acc");
    ASSERT_TRUE(s.waitForLine(8, "AB\u20acC")) << s.screen();
    EXPECT_EQ(bells(s), 0);
    s.sendLiteral("\u0301");
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; })) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitExit()) << s.screen();
    EXPECT_EQ(s.exitStatus(), 0);
    EXPECT_EQ(fileText(s.dir() + "/out.txt"), "CUSTNAME='AB\u20acC'\nPAVIX_BUTTON=''\n");
}

}  // namespace
}  // namespace pavix::e2e
