// Start-up rules: the command-line words, the colour scheme they choose and the black-and-white
// remapping; the main menu routine's dispatch and save-prompt answers.
#include "designer/setup_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include <pavix/platform/options.h>

#include "designer/menu_rules.h"
#include "designer/texts.h"

namespace pavix {
namespace {

// Each row goes through two steps: commandLineText joins the arguments after the program name with
// single blanks, and readCommandLine then compares the whole text with the two words. So "" and
// "MONO" join to " MONO", which loses its leading blank and matches, while "B" and "W" join to "B
// W", which does not.
TEST(SetupRules, CommandLineWords) {
    struct Case {
        // The first element is the program name, as in main. The vector has no closing null
        // pointer, so the count passed along is the only bound on reading it.
        std::vector<const char*> argv;
        bool mono, bw;
    };
    const Case cases[] = {
        {{"pavix"}, false, false},
        {{"pavix", "MONO"}, true, false},
        {{"pavix", "mono"}, true, false},  // letters are upper-cased
        {{"pavix", "MoNo"}, true, false},
        {{"pavix", "  MONO"}, true, false},      // leading blanks go
        {{"pavix", "", "MONO"}, true, false},    // an empty first argument leaves a leading blank
        {{"pavix", "MONO "}, false, false},      // trailing blanks stay
        {{"pavix", "MONO", "X"}, false, false},  // a further word
        {{"pavix", "MONO", ""}, false, false},   // joined, that is a trailing blank
        {{"pavix", "\tMONO"}, false, false},     // only blanks are removed
        {{"pavix", "MONOCHROME"}, false, false},
        {{"pavix", "MON"}, false, false},
        {{"pavix", "BW"}, false, true},
        {{"pavix", "bw"}, false, true},
        {{"pavix", " Bw"}, false, true},
        {{"pavix", "BW "}, false, false},
        {{"pavix", "B", "W"}, false, false},
        {{"pavix", "BW", "MONO"}, false, false},
        {{"pavix", "MONOBW"}, false, false},
        {{"pavix", "\xe9MONO"}, false, false},  // not a blank, not a letter a to z
    };
    for (const Case& c : cases) {
        const std::string text = setup::commandLineText(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(setup::readCommandLine(text), (setup::CommandLineWords{c.mono, c.bw})) << '"' << text << '"';
    }
}

// Unlike argv above, the words here come without the program name. The first one that counts as a
// form goes to the form part, and the rest are joined with blanks for readCommandLine.
TEST(SetupRules, AWordNamingAFormIsTakenOutOfTheColourWords) {
    using Words = std::vector<std::string>;
    // "custform" and "MONO" name files here; "README" does not.
    const auto namesFile = [](const std::string& w) { return w == "custform" || w == "MONO"; };
    // The expected pair is the colour text first, then the form. "x.frm" is taken for its ending
    // alone, although namesFile denies it, whereas "custform" has no such ending and is taken only
    // because namesFile accepts it. "MONO" stays a colour word even though namesFile accepts it
    // too.
    const struct {
        Words words;
        setup::StartWords want;
    } cases[] = {
        {{}, {"", ""}},
        {{"CUSTOMER.FRM"}, {"", "CUSTOMER.FRM"}},
        {{"forms/a.frm"}, {"", "forms/a.frm"}},  // any letter case, with a directory
        {{"MONO", "CUSTOMER.FRM"}, {"MONO", "CUSTOMER.FRM"}},
        {{"x.frm", "bw"}, {"bw", "x.frm"}},
        {{"custform"}, {"", "custform"}},
        {{"MONO"}, {"MONO", ""}},  // the colour words never name a form
        {{"README"}, {"README", ""}},
        {{"A.FRM", "B.FRM"}, {"B.FRM", "A.FRM"}},  // the first only
        {{".FRM"}, {".FRM", ""}},
        {{"", "MONO"}, {" MONO", ""}},  // joined as before
    };
    for (const auto& c : cases) {
        const setup::StartWords got = setup::splitStartWords(c.words, namesFile);
        // The empty row has no first word, so the message must test for that before it indexes the
        // vector.
        EXPECT_EQ(got, c.want) << (c.words.empty() ? "(none)" : c.words[0]) << ": \"" << got.commandLine << "\" "
                               << got.form;
    }
}

// Any non-empty value counts as set, "0" included; an empty one counts as unset. The setting only
// fills a gap: BW on the command line wins over it, but "MONO " is not recognised because of its
// trailing blank, so there mono comes from the setting.
TEST(SetupRules, NoColorChoosesMonoWhenNoColourWordIsGiven) {
    struct Case {
        const char* noColor;  // nullptr: unset
        const char* line;
        bool mono, bw;
    };
    const Case cases[] = {
        {nullptr, "", false, false}, {"", "", false, false},    {"1", "", true, false},
        {"0", "", true, false},      {"1", "BW", false, true},  {"1", "mono", true, false},
        {"1", "MONO ", true, false}, {"yes", "x", true, false}, {nullptr, "BW", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setup::withNoColor(setup::readCommandLine(c.line), noColorSet(c.noColor)),
                  (setup::CommandLineWords{c.mono, c.bw}))
            << (c.noColor ? c.noColor : "(unset)") << " \"" << c.line << '"';
}

// The scheme values are positional, in the order given above the rows, so a reordered field in
// ColourScheme would shift them. Mono changes only the first six numbers; the black-and-white flag
// leaves those six alone.
TEST(SetupRules, ColourSchemes) {
    struct Case {
        bool mono, bw;
        setup::ColourScheme scheme;
    };
    const Case cases[] = {
        // FORMCOLOR, INFOCOLOR, GREYCOLOR, KEYCOLOR, menu bar colours, BW, shadow, option dialogs
        {false, false, {23, 31, 24, 31, 23, 31, false, 8, 31}},
        {true, false, {112, 15, 112, 127, 112, 127, false, 8, 31}},
        {false, true, {23, 31, 24, 31, 23, 31, true, 112, 112}},  // only shadows and option dialogs change
    };
    for (const Case& c : cases) EXPECT_EQ(setup::colourScheme({c.mono, c.bw}), c.scheme) << c.mono << c.bw;
}

// With bw off, the result is the request without its sign, so -8 gives 8. With bw on, only the
// sign matters: a negative request gives 7, and zero or more gives 112, so 0 and 31 end up the
// same.
TEST(SetupRules, BlackAndWhiteRemapping) {
    struct Case {
        int request;
        bool bw;
        int attr;
    };
    const Case cases[] = {
        {8, false, 8},  {-8, false, 8},  {0, false, 0}, {31, false, 31}, {8, true, 112},
        {0, true, 112}, {31, true, 112}, {-1, true, 7}, {-31, true, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(setup::bwAttribute(c.request, c.bw), c.attr) << c.request << " " << c.bw;
}

// Menus and items count from 1, and the separator takes a number too, which is why Exit is item 6
// and not 5. A pair outside the table must still give a usable entry: None, field type 0 and
// closesTitle false.
TEST(MenuRules, Dispatch) {
    using menu::MenuAction;
    struct Case {
        int menu, item;
        MenuAction action;
        // For AddField this is the item number less one, so item 4 of menu 3 gives type 3. Every
        // other action expects 0.
        int fieldType;
        bool closesTitle;
    };
    const Case cases[] = {
        {1, 1, MenuAction::Open, 0, true},
        {1, 2, MenuAction::Save, 0, false},
        {1, 3, MenuAction::SaveAs, 0, false},
        {1, 4, MenuAction::CreateNew, 0, true},
        {1, 5, MenuAction::None, 0, false},  // the separator
        {1, 6, MenuAction::Exit, 0, false},
        {2, 1, MenuAction::Border, 0, false},
        {2, 2, MenuAction::Shadow, 0, false},
        {3, 1, MenuAction::AddLabel, 0, false},
        {3, 2, MenuAction::AddField, 1, false},
        {3, 3, MenuAction::AddField, 2, false},
        {3, 4, MenuAction::AddField, 3, false},
        {3, 5, MenuAction::AddField, 4, false},
        {3, 6, MenuAction::AddField, 5, false},
        {3, 7, MenuAction::SetDateFormat, 0, false},
        {4, 1, MenuAction::ShowFormInfo, 0, false},
        {4, 2, MenuAction::ViewFieldInfo, 0, false},
        {4, 3, MenuAction::PrintFieldInfo, 0, false},
        {0, 0, MenuAction::None, 0, false},  // the bar left by a click outside it
        {2, 3, MenuAction::None, 0, false},
        {4, 4, MenuAction::None, 0, false},
        {5, 1, MenuAction::None, 0, false},
    };
    for (const Case& c : cases) {
        const menu::MenuEntry e = menu::menuEntry(c.menu, c.item);
        EXPECT_EQ(e.action, c.action) << c.menu << "/" << c.item;
        EXPECT_EQ(e.fieldType, c.fieldType) << c.menu << "/" << c.item;
        EXPECT_EQ(e.closesTitle, c.closesTitle) << c.menu << "/" << c.item;
    }
}

// Only 1 and 2 lead to an action that saves or drops the work. Any other tested value, negative or
// large, falls back to Cancel, so an unexpected code cannot lose changes.
TEST(MenuRules, SavePromptAnswers) {
    EXPECT_EQ(menu::saveAnswer(1), menu::SaveAnswer::Save);
    EXPECT_EQ(menu::saveAnswer(2), menu::SaveAnswer::Discard);
    for (int b : {3, 27, 0, 200, -1}) EXPECT_EQ(menu::saveAnswer(b), menu::SaveAnswer::Cancel) << b;
}

TEST(MenuRules, TitleAndHints) {
    EXPECT_EQ(menu::titleWindowTitle(10), "@Pavix Ver. 1.00 ( Unenhanced )");
    EXPECT_EQ(menu::titleWindowTitle(20), "@Pavix Ver. 1.00");
    EXPECT_EQ(menu::menuReturnHint(255), texts::kMenuFormHint);
    for (int code : {1, 10, 101, 115}) EXPECT_EQ(menu::menuReturnHint(code), texts::kMenuObjectHint) << code;
    // Two blanks are added on each side, so the three characters of "Bad" make a line of seven.
    EXPECT_EQ(menu::errorBoxLines("Bad"), (std::vector<std::string>{"  Bad  "}));
}

// Lines break at a blank, which is dropped, and each gets two blanks of padding on both sides
// after the break is chosen. The padding therefore does not count towards kMessageWidth.
TEST(MenuRules, ALongMessageIsBrokenIntoBoxLinesThatFitTheScreen) {
    using Lines = std::vector<std::string>;
    // 95 characters without a blank, more than one line can take, which forces a break inside the
    // word.
    const std::string path = "/tmp/" + std::string(90, 'p');
    struct Case {
        std::string message;
        Lines lines;
    };
    // These rows depend on kMessageWidth. The first line of the link message has 67 characters
    // before padding and would have 75 with "another", so it is right for widths of 67 to 74. In
    // the last row the path starts on a fresh line instead of filling up the one before it.
    const Case cases[] = {
        {"Short", {"  Short  "}},
        {"EVIL.FRM is now a link to /tmp/pavix-safety-abcdef/victim, owned by another user: not written",
         {"  EVIL.FRM is now a link to /tmp/pavix-safety-abcdef/victim, owned by  ", "  another user: not written  "}},
        // A path longer than a line is broken where the line ends.
        {"F is a link to " + path,
         {"  F is a link to  ", "  " + path.substr(0, menu::kMessageWidth) + "  ",
          "  " + path.substr(menu::kMessageWidth) + "  "}},
    };
    for (const Case& c : cases) EXPECT_EQ(menu::messageLines(c.message), c.lines) << c.message;
    // No more lines than a box can hold; the last says that more was left.
    const Lines many = menu::messageLines(std::string(2000, 'x'));
    // This must stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_EQ(many.size(), static_cast<size_t>(menu::kMessageLines));
    // The three dots replace the last three characters instead of following them, so the cut line
    // is no wider than a full one.
    EXPECT_EQ(many.back(), "  " + std::string(menu::kMessageWidth - 3, 'x') + "...  ");
    // The 4 is the padding, two blanks on each side.
    for (const std::string& l : many) EXPECT_LE(l.size(), static_cast<size_t>(menu::kMessageWidth) + 4);
}

}  // namespace
}  // namespace pavix
