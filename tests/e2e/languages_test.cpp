// Text in any language in pavix-run: Polish, Danish, Russian, Greek and Japanese typed,
// pasted and given with --set, shown in place (a Japanese character over two cells) and
// returned in the shell and the JSON output; a --set value wider than its field; restrict
// strings of the file matching characters; --show, --show --color and --show --svg.
#include <gtest/gtest.h>

#include <fstream>

#include "bells.h"
#include "designer_session.h"

namespace pavix::e2e {
namespace {

struct Language {
    const char* name;
    const char* text;
};
const Language kLanguages[] = {
    {"Polish", "Łódź Gdańsk"}, {"Danish", "Ørsted Æble"}, {"Russian", "Яков Жуков"},
    {"Greek", "Ελλάδα"},       {"Japanese", "日本橋"},
};

// The worked example with its text field taking text as typed (no upper-case rule), in a
// folder of its own; with `restrict`, that field's restrict string (code page 437 bytes).
std::string formPath(const std::string& restrict = "") {
    static int n = 0;
    const std::string dir = "/tmp/pavix-languages-" + std::to_string(getpid()) + "-" + std::to_string(n++);
    std::filesystem::create_directories(dir);
    std::string text = formFixture("SAMPLE.FRM");
    const std::string field = "DATA 1,10017,8,24,20,\"\",\"N\",0,0,0";
    const size_t at = text.find(field);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, field.size(), "DATA 1,10007,8,24,20,\"" + restrict + "\",\"N\",0,0,0");
    std::ofstream(dir + "/FORM.FRM", std::ios::binary) << text;
    return dir + "/FORM.FRM";
}

std::string shellValue(const std::string& v) {
    return "CUSTNAME='" + v + "'\nPAVIX_BUTTON=''\n";
}

// Typed and pasted, each language: shown in place, returned in the shell output.
TEST(Languages, TypedAndPastedIntoPavixRunAndReturnedInTheShellOutput) {
    const std::string form = formPath();
    for (const Language& l : kLanguages) {
        for (bool pasted : {false, true}) {
            SCOPED_TRACE(std::string(l.name) + (pasted ? " pasted" : " typed"));
            TmuxSession s(shellQuote(form) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
            ASSERT_TRUE(s.waitForLine(8, "Name")) << s.screen();
            countBells(s);
            s.sendLiteral(pasted ? "\033[200~" + std::string(l.text) + "\033[201~" : std::string(l.text));
            ASSERT_TRUE(s.waitForLine(8, std::string("Name      ") + l.text)) << s.screen();
            EXPECT_EQ(bells(s), 0);
            s.sendKeys("Enter");
            ASSERT_TRUE(s.waitExit()) << s.screen();
            EXPECT_EQ(s.exitStatus(), 0);
            EXPECT_EQ(fileText(s.dir() + "/out.txt"), shellValue(l.text));
        }
    }
}

// Given with --set: shown in place with the title and the information line, returned in the
// JSON output.
TEST(Languages, GivenWithSetShownInPlaceAndReturnedInJson) {
    const std::string form = formPath();
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.name);
        const std::string args = "--json --title " + shellQuote(std::string("Título ") + l.text) + " --info " +
                                 shellQuote(std::string("Info: ") + l.text) + " --set " +
                                 shellQuote(std::string("custname=") + l.text) + " " + shellQuote(form) + " > out.txt";
        TmuxSession s(args, "tmux-256color", 80, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitForLine(8, std::string("Name      ") + l.text)) << s.screen();
        EXPECT_NE(s.line(1).find(std::string("Título ") + l.text), std::string::npos) << s.screen();
        EXPECT_NE(s.line(25).find(std::string("Info: ") + l.text), std::string::npos) << s.screen();
        // One more character at the end, then Enter.
        s.sendKeys("End");
        s.sendLiteral("!");
        ASSERT_TRUE(s.waitForLine(8, std::string("Name      ") + l.text + "!")) << s.screen();
        s.sendKeys("Enter");
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(s.exitStatus(), 0);
        EXPECT_EQ(fileText(s.dir() + "/out.txt"),
                  std::string("{\"button\": \"\", \"values\": {\"CUSTNAME\": \"") + l.text + "!\"}}\n");
    }
}

// A wide character takes two cells: the Japanese text in place, the cursor and Backspace over
// it; a value wider than the field is refused before anything is drawn.
TEST(Languages, WideCharactersInAFieldOfPavixRun) {
    const std::string form = formPath();
    {
        TmuxSession s(shellQuote(form) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitForLine(8, "Name")) << s.screen();
        s.sendLiteral("日本橋");
        ASSERT_TRUE(s.waitForLine(8, "Name      日本橋")) << s.screen();
        // Left twice: before 本; Backspace takes 日 whole.
        s.sendKeys("Left Left BSpace");
        ASSERT_TRUE(s.waitForLine(8, "Name      本橋")) << s.screen();
        s.sendKeys("Enter");
        ASSERT_TRUE(s.waitExit()) << s.screen();
        EXPECT_EQ(fileText(s.dir() + "/out.txt"), shellValue("本橋"));
    }
    int status = 0;
    const std::string err = run(shellQuote(PAVIX_RUN) + " --set " + shellQuote("CUSTNAME=日本橋日本橋日本橋日本橋1") +
                                    " " + shellQuote(form) + " 2>&1 >/dev/null </dev/null",
                                &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(err.find("field 1 (CUSTNAME) is 20 cells wide; the value takes 25"), std::string::npos) << err;
}

// The file's restrict string (code page 437) matches characters typed in UTF-8.
TEST(Languages, RestrictStringOfTheFileMatchesCharacters) {
    // "ΣσΩ" in code page 437.
    const std::string form = formPath("\xE4\xE5\xEA");
    TmuxSession s(shellQuote(form) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
    ASSERT_TRUE(s.waitForLine(8, "Name")) << s.screen();
    countBells(s);
    s.sendLiteral("ΣλΩ");
    ASSERT_TRUE(s.waitForLine(8, "Name      ΣΩ")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; })) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitExit()) << s.screen();
    EXPECT_EQ(fileText(s.dir() + "/out.txt"), shellValue("ΣΩ"));
}

// --show draws a wide character over its two cells, with and without colours and as SVG.
TEST(Languages, ShowDrawsWideCharactersOverTwoCells) {
    const std::string form = formPath();
    const std::string set = " --set " + shellQuote("CUSTNAME=日本橋 Łódź") + " ";
    int status = 0;
    const std::string plain = run(shellQuote(PAVIX_RUN) + " --show" + set + shellQuote(form), &status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The window's lines keep their width: the row of the field as wide as the frame's.
    std::vector<std::string> rows;
    for (size_t at = 0, end; (end = plain.find('\n', at)) != std::string::npos; at = end + 1)
        rows.push_back(plain.substr(at, end - at));
    ASSERT_GT(rows.size(), 3u) << plain;
    EXPECT_NE(rows[2].find("Name      日本橋 Łódź"), std::string::npos) << plain;
    const std::string color = run(shellQuote(PAVIX_RUN) + " --show --color" + set + shellQuote(form), &status);
    EXPECT_NE(color.find("日本橋 Łódź"), std::string::npos) << color;
    const std::string svg = run(shellQuote(PAVIX_RUN) + " --show --svg" + set + shellQuote(form), &status);
    // 日 has a text of its own over two cells (20 pixels).
    const size_t ni = svg.find(">日</text>");
    ASSERT_NE(ni, std::string::npos) << svg;
    const size_t open = svg.rfind("<text", ni);
    EXPECT_NE(svg.substr(open, ni - open).find("textLength=\"20\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Łódź</text>"), std::string::npos) << svg;  // one cell each, one text
}

// The designer's test run (F9) takes the same characters in the worked example's field (an
// upper-case field: every letter with a case form is upper case), typed and pasted, shows
// them in place and gives them back in the values pavix-run would print.
TEST(Languages, TypedAndPastedIntoTheDesignersTestRun) {
    const Language upper[] = {
        {"Polish", "ŁÓDŹ GDAŃSK"}, {"Danish", "ØRSTED ÆBLE"}, {"Russian", "ЯКОВ ЖУКОВ"},
        {"Greek", "ΕΛΛΆΔΑ"},       {"Japanese", "日本橋"},
    };
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(openSampleThroughTheMenu(s));
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        for (bool pasted : {false, true}) {
            SCOPED_TRACE(std::string(kLanguages[i].name) + (pasted ? " pasted" : " typed"));
            s.sendKeys("F9");
            ASSERT_TRUE(s.waitForLine(25, " TEST RUN:")) << s.screen();
            const std::string text = kLanguages[i].text;
            s.sendLiteral(pasted ? "\033[200~" + text + "\033[201~" : text);
            ASSERT_TRUE(s.waitForLine(8, std::string("Name      ") + upper[i].text)) << s.screen();
            s.sendKeys("Enter");
            ASSERT_TRUE(s.waitFor(std::string("CUSTNAME='") + upper[i].text + "'")) << s.screen();
            s.sendKeys("Escape");
            ASSERT_TRUE(s.waitGone("CUSTNAME=")) << s.screen();
        }
    }
}

// A label's text goes into the form file, which holds code page 437: a character it has no
// form for is refused with the tone and a notice that says so; the rest is typed.
TEST(Languages, ALabelCharacterOutsideCodePage437IsRefusedWithItsMessage) {
    DesignerSession s;
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(s, "shop"));
    countBells(s);
    ASSERT_NO_FATAL_FAILURE(addLabelThroughTheMenu(s));
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter text.  Press ENTER to accept."));
    s.sendLiteral("Caf\u00e9 ");
    ASSERT_TRUE(s.waitFor("Caf\u00e9")) << s.screen();
    s.sendLiteral("\u0142");
    ASSERT_TRUE(s.waitFor("The form file holds code page 437, which has no \"\u0142\" (U+0142)")) << s.screen();
    ASSERT_TRUE(s.waitUntil([&] { return bells(s) >= 1; })) << s.screen();
    s.sendLiteral("X");
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("Enter KEY CHARACTER POSITION.")) << s.screen();
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitFor("\u25a0Caf\u00e9 X\u25a0")) << s.screen();
}

}  // namespace
}  // namespace pavix::e2e
