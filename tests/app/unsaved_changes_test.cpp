// Unsaved changes: the save question asked only after a change, and the emergency copy written
// only when the open form has changes not yet saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pavix/platform/kb.h>

#include "app/designer_fixture.h"
#include "designer/designer.h"

namespace pavix {
namespace {

// Presses keys on the headless screen and checks two results that both depend on whether the open
// form differs from its saved state: the question on exit and the emergency copy. Each test reads
// its results only after runLoop().
class UnsavedChanges : public SampleFormTest {};

TEST_F(UnsavedChanges, TheSavePromptAsksOnlyAfterAChange) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool asks;
    };
    // The net change decides, not the keys pressed: kDown then kUp asks nothing.
    const Case cases[] = {
        {"opened", {}, false},
        {"moved", {kDown}, true},
        {"moved and moved back", {kDown, kUp}, false},
        {"moved and undone", {kDown, kCtrlU}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSample();
        for (int k : c.keys) hb->key(k).wait(1);
        hb->key(altKeyFor('f')).wait(1).key('x').wait(1);
        runLoop();
        EXPECT_EQ(screenText().find("Save it now?") != std::string::npos, c.asks);
        EXPECT_EQ(designer().exitRequested, !c.asks);
        // Answers the question, so the next case does not start with it still open.
        if (c.asks) {
            hb->key('c');
            runLoop();
        }
    }
}

TEST_F(UnsavedChanges, TheEmergencyCopyIsWrittenOnlyWithUnsavedChanges) {
    openSample();
    // An unchanged form gives no path and reports nothing lost.
    EXPECT_EQ(emergencySave().path, "");
    EXPECT_EQ(emergencySave().lost, "");
    hb->key(kDown);
    runLoop();
    EXPECT_EQ(emergencySave().path, dir.string() + "/SAMPLE.FRM.save");
    EXPECT_TRUE(std::filesystem::exists(dir / "SAMPLE.FRM.save"));
}

}  // namespace
}  // namespace pavix
