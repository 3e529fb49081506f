// F2 on the canvas: the fields' Tab order over their placeholders, + and - moving the selected
// field in it.
#include <gtest/gtest.h>

#include <string>

#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>

#include "app/designer_fixture.h"
#include "designer/canvas_tools_rules.h"
#include "designer/designer.h"

namespace pavix {
namespace {

class TabOrder : public SampleFormTest {};

TEST_F(TabOrder, F2ShowsTheSequenceAndPlusMovesTheFieldLater) {
    openSample();
    const std::string screen = canvasCells();
    hb->key(kF2);
    runLoop();
    EXPECT_EQ(cellAt(8, 24).ch, '1');
    EXPECT_EQ(cellAt(12, 30).ch, '2');
    EXPECT_EQ(infoLine(), tools::kTabOrderHint);
    hb->key(kEsc);
    runLoop();
    EXPECT_TRUE(canvasCells() == screen) << screenText();
    // On CUSTNAME: + makes it the second field.
    hb->key(kTab).key(kTab).key(kTab).key(kF2).wait(1).key('+').wait(1);
    runLoop();
    EXPECT_EQ(formModel().FIELDS[1].NAME.trimmed(), "OK");
    EXPECT_EQ(formModel().FIELDS[2].NAME.trimmed(), "CUSTNAME");
    EXPECT_EQ(cellAt(8, 24).ch, '2');
    EXPECT_EQ(cellAt(12, 30).ch, '1');
    EXPECT_EQ(designer().tables.selected(), canvas::fieldCode(2));  // the selection follows it
    const int bells = hb->bells;
    hb->key('+');  // already the last
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);
    hb->key(kRight);  // any other key: the numbers go and the key acts
    runLoop();
    EXPECT_EQ(cellAt(8, 25).ch, 'T');
    EXPECT_EQ(formModel().FIELDS[2].COLUMN, 25);
}

}  // namespace
}  // namespace pavix
