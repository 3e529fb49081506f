// F9 on the canvas: the form run in place with its field rules, as pavix-run runs its file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/canvas_tools_rules.h"
#include "designer/designer.h"
#include "designer/numbers.h"

namespace pavix {
namespace {

class TestRun : public SampleFormTest {};

TEST_F(TestRun, F9RunsTheFormWithItsFieldRules) {
    openSample();
    hb->key(kF9).wait(1).type("Smith").wait(1);
    runLoop();  // the script ends during the run
    // The name in upper case (the field's rule), the button as pavix-run shows it.
    EXPECT_NE(rowText(8).find("SMITH"), std::string::npos) << screenText();
    EXPECT_NE(rowText(12).find("< OK >"), std::string::npos) << screenText();
    EXPECT_EQ(infoLine(), tools::kTestRunHint);
}

TEST_F(TestRun, F9EndedByEscOrAButtonLeavesTheFormAsItWas) {
    for (const std::vector<int>& ending : {std::vector<int>{kEsc}, std::vector<int>{kTab, kEnter}}) {
        openSample();
        hb->key(kTab);
        runLoop();
        const std::string before = text(), screen = canvasCells(), info = infoLine();
        hb->key(kF9).wait(1).type("Smith").wait(1);
        for (int k : ending) hb->key(k).wait(1);
        // The window of the values closes with Esc or Enter.
        hb->key(ending.size() == 1 ? kEsc : kEnter).wait(1);
        runLoop();
        EXPECT_TRUE(text() == before);
        EXPECT_TRUE(canvasCells() == screen) << screenText();
        EXPECT_EQ(infoLine(), info);
        EXPECT_EQ(designer().tables.OBJPOS, 2);
        EXPECT_FALSE(designer().history.canUndo());
        EXPECT_FALSE(windowOpen(numbers::kTestWindow));
    }
}

TEST_F(TestRun, F9OnAFormTheLoaderRefusesShowsItsMessage) {
    openSample();
    // A label with a key character above the window: PRINTWHOT would stop the program.
    formModel().LABELS[1].ROW = 3;
    PRESENTCANVAS(true);
    const std::vector<FormProblem> problems = formProblems(formModel(), SetupColours{}, DisplayColours{});
    ASSERT_FALSE(problems.empty());
    hb->key(kF9).wait(1);
    runLoop();
    EXPECT_NE(screenText().find("ERROR !"), std::string::npos) << screenText();
    EXPECT_NE(screenText().find(problems.front().what.substr(0, 30)), std::string::npos) << screenText();
}

}  // namespace
}  // namespace pavix
