// Ctrl+D on the canvas: a copy of the selected label or field below it, and the limits' boxes.
#include <gtest/gtest.h>

#include <string>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/designer.h"

namespace pavix {
namespace {

// These tests drive Ctrl+D through scripted keys on the sample form, then read the model, the
// canvas cells and the selection. One covers a copy that succeeds, the other a full label or field
// table, where a box must appear and the form's file text must stay the same.
class Duplicate : public SampleFormTest {};

TEST_F(Duplicate, CtrlDDuplicatesBelowWithTheNextFreeName) {
    openSample();
    hb->key(kTab).key(kTab).key(kTab).key(kCtrlD).wait(1);
    runLoop();
    ASSERT_EQ(formModel().NUMINPT, 3);
    const FIELDREC& copy = formModel().FIELDS[3];
    EXPECT_EQ(copy.NAME.trimmed(), "CUSTNAME2");
    EXPECT_EQ(copy.ROW, 9);
    EXPECT_EQ(copy.COLUMN, 24);
    EXPECT_EQ(copy.CODE, formModel().FIELDS[1].CODE);
    EXPECT_EQ(cellAt(9, 24).ch, 'T');
    EXPECT_EQ(designer().tables.selected(), canvas::fieldCode(3));
    // The copy is now selected, so this duplicates CUSTNAME2: the number counts on to CUSTNAME3,
    // one row further down.
    hb->key(kCtrlD).wait(1);  // the copy's copy
    runLoop();
    EXPECT_EQ(formModel().FIELDS[4].NAME.trimmed(), "CUSTNAME3");
    EXPECT_EQ(formModel().FIELDS[4].ROW, 10);
}

TEST_F(Duplicate, CtrlDAtTheLimitsShowsTheUsualBoxes) {
    struct Case {
        const char* what;
        int tabs;
        std::string box;
    };
    const Case cases[] = {
        {"the 11th label", 1, "Attempt to exceed maximum of 10 labels."},
        {"the 16th field", 3, "Attempt to exceed maximum of 15 fields."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openSample();
        FormModel& m = formModel();
        // Appends until the label table refuses another.
        while (m.appendLabel(LABELREC{"x", 20, 12, 0})) {
        }
        FIELDREC f = m.FIELDS[1];
        while (m.NUMINPT < MAXFIELDS) {
            // Named from the count before the add, so the third field is F2 and the 15th F14, with
            // no name twice.
            f.NAME = "F" + std::to_string(m.NUMINPT);
            f.ROW = 20;
            m.addField(m.NUMINPT + 1, f);
        }
        // The loops above changed the model directly; the canvas must take in the new objects
        // before Tab can walk them.
        PRESENTCANVAS(true);
        const std::string before = formFileText(m);
        // Tab passes the labels before the fields: with 10 labels, the first field is 1 + 10 = 11
        // Tabs away.
        const int tabs = c.tabs == 1 ? 1 : 1 + m.NUMTEXT;
        for (int i = 0; i < tabs; ++i) hb->key(kTab);
        hb->key(kCtrlD).wait(1);
        runLoop();
        EXPECT_NE(screenText().find(c.box), std::string::npos) << screenText();
        hb->key(kEnter);
        runLoop();
        EXPECT_TRUE(formFileText(m) == before);
    }
}

}  // namespace
}  // namespace pavix
