// The same screens on terminal types that the writer drives differently: vt100 and vt102
// (capabilities with padding, no colours) and xterm-256color (REP, ECH and EL for runs),
// and screen-256color (no background erase: no erase of coloured blanks), each read back and
// compared with the screen drawn for tmux's own type. The form's moves down go out as scrolls
// of a region on all of them (vt100 and vt102 by index and reverse index, the others with a
// count).
#include <gtest/gtest.h>

#include <functional>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

struct TermCase {
    const char* term;
    bool colours;          // the colours are compared too
    bool noErase = false;  // no background erase: EL and ECH must not be sent
};

class TerminalTypes : public ::testing::TestWithParam<TermCase> {};

// The designer's first screen, a new form made through the menu, the form moved right and
// down: after each step the screen equals the one of the reference terminal.
TEST_P(TerminalTypes, ScreensEqualTheReferenceTerminals) {
    const TermCase& tc = GetParam();
    DesignerSession ref;
    TmuxSession s("", tc.term, 80, 25, "", false, PAVIX_DESIGNER);
    auto same = [&](const char* step) {
        const std::string want = ref.screen();
        EXPECT_TRUE(s.waitUntil([&] { return s.screen() == want; }, 5000)) << tc.term << " after " << step << ":\n"
                                                                           << s.screen() << "\nexpected:\n"
                                                                           << want;
        EXPECT_EQ(s.screen().find("$<"), std::string::npos) << s.screen();
        if (tc.colours) {
            const std::string colours = ref.screenEscapes();
            EXPECT_TRUE(s.waitUntil([&] { return s.screenEscapes() == colours; }, 2000))
                << tc.term << " after " << step << ": the colours differ";
        }
    };
    ASSERT_TRUE(ref.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    same("start");
    const std::string output = s.dir() + "/output";
    s.tmux("pipe-pane -o -t t " + shellQuote("cat >> " + shellQuote(output)));
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(ref));
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s));
    same("a new form");
    for (const char* key : {"Right", "Down", "Down", "Left"}) {
        const std::string before = ref.screen();
        ref.sendKeys(key);
        ASSERT_TRUE(ref.waitUntil([&] { return ref.screen() != before; }));
        s.sendKeys(key);
        same(key);
    }
    EXPECT_TRUE(s.waitUntil([&] { return regionsSet(fileText(output)) >= 1; })) << tc.term << ": no scroll region set";
    if (tc.noErase) {
        const std::string sent = fileText(output);
        EXPECT_EQ(sent.find("\033[K"), std::string::npos) << tc.term << ": an erase to the row's end";
        for (size_t p = sent.find("\033["); p != std::string::npos; p = sent.find("\033[", p + 1)) {
            size_t q = p + 2;
            while (q < sent.size() && sent[q] >= '0' && sent[q] <= '9') ++q;
            EXPECT_FALSE(q > p + 2 && q < sent.size() && sent[q] == 'X') << tc.term << ": an erase of characters";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalTypes,
                         ::testing::Values(TermCase{"vt100", false}, TermCase{"vt102", false},
                                           TermCase{"xterm-256color", true}, TermCase{"screen-256color", true, true}),
                         [](const ::testing::TestParamInfo<TermCase>& i) {
                             std::string n = i.param.term;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace pavix::e2e
