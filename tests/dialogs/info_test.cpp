// Form information: the field information line for every type and property, the path in the
// information box, the printed listing's exact text and pages, the printing loop's Retry and
// Abort, and the Information commands on the headless designer.
#include "dialogs/info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pavix/forms/filtools_reader.h>
#include <pavix/platform/printer.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "forms/form_fixtures.h"

namespace pavix {
namespace {

// The worked example's form, read from its file.
FormModel sampleForm() {
    FormParse p = parseFormText(testing_forms::fixtureLf("SAMPLE.FRM.txt"));
    EXPECT_TRUE(p.ok()) << p.detail;
    p.form.FORMPATH = "/home/ann/forms/";
    p.form.FORMFILE = "SAMPLE.FRM";
    p.form.FORMSPEC = p.form.FORMPATH + p.form.FORMFILE;
    return p.form;
}

std::string pad(const std::string& s, size_t n) {
    return s + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

// The item of a field line between two 1-based positions, trailing blanks removed.
std::string item(const std::string& line, int from, int to) {
    std::string s = line.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(FieldLine, EveryTypeAndProperty) {
    struct Case {
        const char* what;
        int type, code;
        const char *go, *restrict;
        const char *typeText, *property, *autoExit, *autoAdvance, *goTo, *restrictText;
    };
    const Case cases[] = {
        // The examples: auto exit, auto advance, two decimals padded; a button; a mouse-select
        // field; a text field without a restrict string.
        {"numeric 10000 + 1000 + 12", 2, 11012, "", "", "Num. 2 Dec./padded", "Normal", "Yes", "Yes", "-", "N/A"},
        {"button", 4, 30007, "O", "", "Button", "N/A", "Yes", "No", "O", "N/A"},
        {"mouse select", 5, 30107, "", "", "Mouse Select", "N/A", "N/A", "No", "N/A", "N/A"},
        {"text without restrict", 1, 7, "", "", "Text/U & L case", "Normal", "No", "No", "-", "Not used"},
        // The other texts and properties.
        {"text upper case, auto exit", 1, 10017, "N", "", "Text/Upper case", "Normal", "Yes", "No", "N", "Not used"},
        {"text lower case, protected", 1, 127, "", "", "Text/Lower case", "Protected", "No", "No", "-", "Not used"},
        {"text fixed choice", 1, 30007, "", "", "Text/U & L case", "Fixed Choice", "No", "No", "-", "Not used"},
        {"text with a restrict string", 1, 1017, "", "YN", "Text/Upper case", "Normal", "No", "Yes", "-", "YN"},
        {"whole number", 2, 0, "", "", "Num. Whole", "Normal", "No", "No", "-", "N/A"},
        {"one decimal", 2, 1, "", "", "Num. 1 Dec.", "Normal", "No", "No", "-", "N/A"},
        {"six decimals, protected", 2, 106, "", "", "Num. 6 Dec.", "Protected", "No", "No", "-", "N/A"},
        {"whole number padded", 2, 10, "", "", "Num. Whole/padded", "Normal", "No", "No", "-", "N/A"},
        {"six decimals padded", 2, 16, "", "", "Num. 6 Dec./padded", "Normal", "No", "No", "-", "N/A"},
        {"real", 2, 10030, "", "", "Num. Real", "Normal", "Yes", "No", "-", "N/A"},
        {"real padded", 2, 40, "", "", "Num. Real/padded", "Normal", "No", "No", "-", "N/A"},
        {"date, auto exit and advance", 3, 11008, "D", "", "Date", "Normal", "Yes", "Yes", "D", "N/A"},
        {"button with auto advance", 4, 31007, "", "", "Button", "N/A", "Yes", "Yes", "-", "N/A"},
        {"mouse select with auto advance", 5, 31107, "", "", "Mouse Select", "N/A", "N/A", "Yes", "N/A", "N/A"},
        // Values no dialog makes (a hand-edited file) still give a line of 122 characters.
        {"unknown type, negative code", 9, -5, "", "", "", "Normal", "No", "No", "-", "N/A"},
    };
    for (const Case& c : cases) {
        FormModel m;
        m.FORMHEADER = FormHeader::newForm();
        FIELDREC& f = m.FIELDS[1];
        f.TYPE = c.type;
        f.NAME = "FIELD";
        f.CODE = c.code;
        f.ROW = 9;
        f.COLUMN = 20;
        f.WIDTH = 12;
        f.GOTO = c.go;
        f.RESTRICT = c.restrict;
        m.NUMINPT = 1;
        const std::string line = FIELDLINE(m, 1);
        ASSERT_EQ(line.size(), 122u) << c.what;
        EXPECT_EQ(item(line, 1, 5), "1") << c.what;
        EXPECT_EQ(line.substr(4, 13), "FIELD        ") << c.what;
        EXPECT_EQ(item(line, 18, 37), c.typeText) << c.what;
        EXPECT_EQ(item(line, 37, 51), c.property) << c.what;
        EXPECT_EQ(item(line, 51, 57), c.autoExit) << c.what;
        EXPECT_EQ(item(line, 57, 64), c.autoAdvance) << c.what;
        EXPECT_EQ(item(line, 64, 67), c.goTo) << c.what;
        EXPECT_EQ(line.substr(66, 14), " 3   9   12   ") << c.what;  // relative to the window's corner
        EXPECT_EQ(item(line, 81, 123), c.restrictText) << c.what;
    }
}

TEST(FieldLine, TheWorkedExampleAndTheEdges) {
    FormModel m = sampleForm();
    EXPECT_EQ(FIELDLINE(m, 1),
              pad("1   CUSTNAME     Text/Upper case    Normal        Yes   No     N   2   13  20   Not used", 122));
    EXPECT_EQ(FIELDLINE(m, 2),
              pad("2   OK           Button             N/A           Yes   No     O   6   19  6    N/A", 122));
    // A restrict string of all 42 characters ends the line; no item lengthens it.
    m.FIELDS[1].RESTRICT = std::string(42, 'R');
    EXPECT_EQ(FIELDLINE(m, 1).substr(80), std::string(42, 'R'));
    m.FIELDS[1].WIDTH = 123456;
    EXPECT_EQ(FIELDLINE(m, 1).size(), 122u);
    // Numbers outside the table give a blank line.
    for (int n : {0, 3, -1, 500}) EXPECT_EQ(FIELDLINE(m, n), std::string(122, ' ')) << n;
}

TEST(FormInfo, PathIsShortenedAbove50Characters) {
    const std::string fifty = "/home/user/projects/accounts/forms/2024/quarter1/";  // 49
    ASSERT_EQ((fifty + "x").size(), 50u);
    EXPECT_EQ(infoPath(fifty + "x"), fifty + "x");
    const std::string fiftyOne = "/home/users/project/accounts/forms/2024/quarter1/q/";
    ASSERT_EQ(fiftyOne.size(), 51u);
    // The first "/" from the third character on whose tail has at most 40 characters: the
    // tail from "/users" has 45.
    EXPECT_EQ(infoPath(fiftyOne), "/h.../project/accounts/forms/2024/quarter1/q/");
    // A path whose last name alone is longer still fits the box.
    EXPECT_EQ(infoPath("/" + std::string(60, 'n')), "/n..." + std::string(40, 'n'));
}

TEST(FormInfo, TheBoxLines) {
    FormModel m = sampleForm();
    const std::vector<std::string> expected = {
        "",
        " Form Path = /home/ann/forms/ ",
        " Form File = SAMPLE.FRM ",
        " Number of fields = 2. ( Max = 15 ) ",
        " Number of labels = 2. ( Max = 10 ) ",
        " Date format = Full year. ( EX: 1994 )",
        "",
    };
    EXPECT_EQ(formInfoLines(m), expected);
    struct Case {
        int dateFormat;
        const char* text;
    } dates[] = {{0, " Date format = Not set!"}, {8, " Date format = Partial year. ( EX: 94 )"}};
    for (const Case& c : dates) {
        m.FORMHEADER.DATEFORMAT = c.dateFormat;
        EXPECT_EQ(formInfoLines(m)[5], c.text);
    }
    m.NUMINPT = 0;
    EXPECT_EQ(formInfoLines(m)[3], " Number of fields = 0. ( Max = 15 ) ");
    // A file name too long for the screen is cut so that the box still fits.
    m.FORMFILE = std::string(70, 'F') + ".FRM";
    EXPECT_EQ(formInfoLines(m)[2], " Form File = " + std::string(55, 'F') + "... ");
}

// The form data block of the worked example's window.
const std::vector<std::string> kSampleFormData = {
    "Form data........",
    "",
    "    Name.................. SAMPLE.FRM",
    "    Top row position...... 6 ",
    "    Left column position.. 11 ",
    "    Width................. 60 ",
    "    Rows.................. 15 ",
    "    Border................ 1 ",
    "    Shadow................ 1 ",
    "    Date format........... Full Year (1994)",
    "",
    "",
};
const std::vector<std::string> kPageHead = {
    "Field data.......", "", "Seq Name         Type               Property     A-exit A-adv Goto Row Col Len", ""};

TEST(PrintedListing, TheWorkedExample) {
    std::vector<std::string> expected = kSampleFormData;
    expected.insert(expected.end(), kPageHead.begin(), kPageHead.end());
    expected.insert(expected.end(),
                    {
                        pad("1   CUSTNAME     Text/Upper case    Normal        Yes   No     N   2   13  20", 78),
                        "Restrict string: " + pad("Not used", 42),
                        "",
                        pad("2   OK           Button             N/A           Yes   No     O   6   19  6", 78),
                        "Restrict string: " + pad("N/A", 42),
                        "",
                        "\f",
                    });
    EXPECT_EQ(printedLines(sampleForm()), expected);
}

TEST(PrintedListing, PagesOf14And18) {
    struct Case {
        int fields;
        // The listing after the form data: H a page head, F a form feed, a number a field.
        std::vector<std::string> plan;
    };
    auto fields = [](int from, int to) {
        std::vector<std::string> v;
        for (int n = from; n <= to; ++n) v.push_back(std::to_string(n));
        return v;
    };
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> v;
        for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    const Case cases[] = {
        {0, {}},
        {1, join({{"H"}, fields(1, 1), {"F"}})},
        {14, join({{"H"}, fields(1, 14), {"F"}})},
        {15, join({{"H"}, fields(1, 14), {"F", "H"}, fields(15, 15), {"F"}})},
        {32, join({{"H"}, fields(1, 14), {"F", "H"}, fields(15, 32), {"F"}})},
        {33, join({{"H"}, fields(1, 14), {"F", "H"}, fields(15, 32), {"F", "H"}, fields(33, 33), {"F"}})},
    };
    for (const Case& c : cases) {
        FormModel m = sampleForm();
        m.clearTables();
        for (int n = 1; n <= c.fields; ++n) {
            FIELDREC& f = m.FIELDS[static_cast<size_t>(n)];
            f.TYPE = kTextField;
            f.NAME = "F" + std::to_string(n);
            f.CODE = 7;
            f.ROW = 7;
            f.COLUMN = 12;
            f.WIDTH = 5;
        }
        m.NUMINPT = c.fields;
        std::vector<std::string> expected;
        if (c.fields > 0) expected = kSampleFormData;
        for (const std::string& step : c.plan) {
            if (step == "H") {
                expected.insert(expected.end(), kPageHead.begin(), kPageHead.end());
            } else if (step == "F") {
                expected.push_back("\f");
            } else {
                expected.push_back(pad(pad(step, 4) + pad("F" + step, 13) +
                                           "Text/U & L case    Normal        No    No     "
                                           "-   1   1   5",
                                       78));
                expected.push_back("Restrict string: " + pad("Not used", 42));
                expected.push_back("");
            }
        }
        EXPECT_EQ(printedLines(m), expected) << c.fields << " fields";
    }
}

// A printer that records what reached it and fails the steps it is told to.
class ScriptedPrinter : public Printer {
public:
    std::vector<std::string> printed;   // lines that went out ("\f" for a form feed)
    std::vector<std::string> attempts;  // every try, "END" for the end of the printout
    std::vector<int> failOnAttempt;     // 1-based numbers of the tries that fail
    int abandoned = 0;

    PrintStatus printLine(const std::string& text) override { return step(text); }
    PrintStatus formFeed() override { return step("\f"); }
    PrintStatus endPrintout() override { return step("END"); }
    void abandonPrintout() override { ++abandoned; }

private:
    PrintStatus step(const std::string& what) {
        attempts.push_back(what);
        for (int n : failOnAttempt)
            if (n == static_cast<int>(attempts.size())) return {57, "scripted failure"};
        if (what != "END") printed.push_back(what);
        return {};
    }
};

TEST(PrintingLoop, RetryRepeatsTheFailedStepAndAbortGivesUp) {
    const std::vector<std::string> lines = {"one", "two", "\f", "three"};
    struct Case {
        const char* what;
        std::vector<int> failures;
        std::vector<bool> answers;  // true Retry, false Abort, in order
        PrintOutcome outcome;
        std::vector<std::string> attempts, printed;
        int abandoned;
    };
    const Case cases[] = {
        {"no failure", {}, {}, PrintOutcome::Printed, {"one", "two", "\f", "three", "END"}, lines, 0},
        {"a line fails twice, then prints",
         {2, 3},
         {true, true},
         PrintOutcome::Printed,
         {"one", "two", "two", "two", "\f", "three", "END"},
         lines,
         0},
        {"a form feed is retried",
         {3},
         {true},
         PrintOutcome::Printed,
         {"one", "two", "\f", "\f", "three", "END"},
         lines,
         0},
        {"abort after a failed line", {2}, {false}, PrintOutcome::Abandoned, {"one", "two"}, {"one"}, 1},
        {"retry, then abort", {2, 3}, {true, false}, PrintOutcome::Abandoned, {"one", "two", "two"}, {"one"}, 1},
        {"the end of the printout fails once",
         {5},
         {true},
         PrintOutcome::Printed,
         {"one", "two", "\f", "three", "END", "END"},
         lines,
         0},
    };
    for (const Case& c : cases) {
        ScriptedPrinter p;
        p.failOnAttempt = c.failures;
        size_t asked = 0;
        const PrintOutcome outcome = printListing(lines, p, [&] {
            EXPECT_LT(asked, c.answers.size()) << c.what;
            return asked < c.answers.size() && c.answers[asked++];
        });
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(asked, c.answers.size()) << c.what;
        EXPECT_EQ(p.attempts, c.attempts) << c.what;
        EXPECT_EQ(p.printed, c.printed) << c.what;
        EXPECT_EQ(p.abandoned, c.abandoned) << c.what;
    }
}

// The Information commands in the designer, with the worked example's form on the canvas
// and a scripted printer.
class InformationTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        auto p = std::make_unique<ScriptedPrinter>();
        scripted = p.get();
        installPrinter(std::move(p));
    }
    void TearDown() override {
        installPrinter(nullptr);
        DesignerTest::TearDown();
    }
    // A new form on the canvas holding the worked example's window, labels and fields (or
    // none), with field 1 selected.
    void sampleOnCanvas(bool withFields = true) {
        newForm("SAMPLE");
        FormModel& m = formModel();
        const FormModel sample = sampleForm();
        m.FORMHEADER = sample.FORMHEADER;
        m.LABELS = sample.LABELS;
        m.NUMTEXT = sample.NUMTEXT;
        if (withFields) {
            m.FIELDS = sample.FIELDS;
            m.NUMINPT = sample.NUMINPT;
        }
        REBUILDCANVAS(0);
        SELECTOBJECT(-(withFields ? fieldObject(1) : kFormObject));
    }
    // Runs a command with the keys scripted so far; true when it returned.
    template <typename F>
    bool returns(F command) {
        try {
            command();
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
    bool onScreen(const std::string& text) { return screenText().find(text) != std::string::npos; }

    ScriptedPrinter* scripted = nullptr;
};

TEST_F(InformationTest, ThePrinterErrorBoxWaitsWithRetryAndAbort) {
    sampleOnCanvas();
    scripted->failOnAttempt = {1};
    EXPECT_FALSE(returns([] { PRINTFIELDS(); }));
    EXPECT_TRUE(onScreen("    Printer Error!     ")) << screenText();
    EXPECT_TRUE(onScreen("< Retry >")) << screenText();
    EXPECT_TRUE(onScreen("< Abort >")) << screenText();
    EXPECT_TRUE(onScreen(" Printing.....")) << screenText();
}

TEST_F(InformationTest, RetryPrintsTheFailedLineAgainAndAbortGivesUp) {
    sampleOnCanvas();
    const std::vector<std::string> all = printedLines(formModel());
    struct Case {
        const char* what;
        std::vector<int> keys;  // answers to the box
        std::vector<std::string> printed;
        int abandoned;
    };
    const Case cases[] = {
        {"Retry (Enter on the first button)", {kEnter}, all, 0},
        {"Abort (Esc)", {kEsc}, {all[0], all[1], all[2]}, 1},
        {"Abort (the second button)", {kRight, kEnter}, {all[0], all[1], all[2]}, 1},
    };
    for (const Case& c : cases) {
        scripted->printed.clear();
        scripted->attempts.clear();
        scripted->abandoned = 0;
        scripted->failOnAttempt = {4};
        for (int k : c.keys) hb->wait(1).key(k);
        EXPECT_TRUE(returns([] { PRINTFIELDS(); })) << c.what << "\n" << screenText();
        EXPECT_EQ(scripted->printed, c.printed) << c.what;
        EXPECT_EQ(scripted->abandoned, c.abandoned) << c.what;
        EXPECT_FALSE(onScreen("Printer Error!")) << c.what << "\n" << screenText();
        // The field selected before is selected again, with its marks.
        EXPECT_EQ(designer().tables.selected(), fieldObject(1)) << c.what;
    }
}

TEST_F(InformationTest, NoFieldsToViewOrPrint) {
    struct Case {
        void (*command)();
        const char* title;
    } cases[] = {{VIEWFIELDS, "  No fields to view!  "}, {PRINTFIELDS, "  No fields to print!  "}};
    for (const Case& c : cases) {
        sampleOnCanvas(false);
        EXPECT_FALSE(returns(c.command)) << c.title;
        EXPECT_TRUE(onScreen(c.title)) << screenText();
        EXPECT_TRUE(onScreen("< OK >")) << screenText();
        EXPECT_TRUE(onScreen(" Select OK....")) << screenText();
        EXPECT_TRUE(scripted->attempts.empty()) << c.title;
    }
}

TEST_F(InformationTest, TheFieldViewScrollsSideways) {
    sampleOnCanvas();
    // Right three times: the heading and the lines move three columns to the left.
    for (int i = 0; i < 3; ++i) hb->wait(1).key(kRight);
    EXPECT_FALSE(returns([] { VIEWFIELDS(); }));
    const std::string screen = screenText();
    EXPECT_NE(screen.find(" Name         Type"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Seq Name"), std::string::npos) << screen;
    EXPECT_NE(screen.find("CUSTNAME     Text/Upper case"), std::string::npos) << screen;
    EXPECT_NE(screen.find("< OK >"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" Scroll up/down or right/left.  Press ESC or select OK to exit..."), std::string::npos)
        << screen;
    // Esc closes it and the canvas is as it was.
    sampleOnCanvas();
    hb->wait(1).key(kEsc);
    EXPECT_TRUE(returns([] { VIEWFIELDS(); }));
    EXPECT_FALSE(windowOpen(7));
    EXPECT_EQ(designer().tables.selected(), fieldObject(1));
}

}  // namespace
}  // namespace pavix
