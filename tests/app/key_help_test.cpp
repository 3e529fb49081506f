// F1 on the canvas: the window of the canvas's keys and mouse actions, closed by Esc or F1.
#include <gtest/gtest.h>

#include <string>

#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/toolkit/toolkit.h>

#include "app/designer_fixture.h"
#include "designer/canvas_tools_rules.h"
#include "designer/numbers.h"

namespace pavix {
namespace {

class KeyHelp : public SampleFormTest {};

TEST_F(KeyHelp, F1ShowsTheKeysOfTheCanvas) {
    openSample();
    hb->key(kF1).wait(1);
    runLoop();  // the script ends while the help shows
    EXPECT_NE(screenText().find("Canvas keys and mouse"), std::string::npos) << screenText();
    for (const std::string& line : tools::helpLines()) EXPECT_NE(screenText().find(line), std::string::npos) << line;
    EXPECT_EQ(infoLine(), tools::kHelpHint);
}

TEST_F(KeyHelp, EscOrF1ClosesTheHelpAndOtherKeysDoNothing) {
    for (int closing : {kEsc, kF1}) {
        openSample();
        const std::string screen = screenCells(1, 25);
        hb->key(kF1).wait(1).key(kDown).wait(1).key(kDel).wait(1).key(closing).wait(1);
        runLoop();
        EXPECT_FALSE(windowOpen(numbers::kHelpWindow));
        EXPECT_TRUE(screenCells(1, 25) == screen) << screenText();
        EXPECT_EQ(formModel().FORMHEADER.TOP_ROW, 6);
    }
}

}  // namespace
}  // namespace pavix
