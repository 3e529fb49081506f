// The information line's messages after a save and a printout: how long they stand and what
// a key pressed meanwhile does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <pavix/platform/kb.h>
#include <pavix/platform/printer.h>

#include "app/designer_fixture.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/texts.h"

namespace pavix {
namespace {

class InfoLineMessages : public SampleFormTest {};

TEST_F(InfoLineMessages, TheSavedMessageStandsAboutTwoSecondsOrUntilAKey) {
    openSample();
    hb->key(kDown).wait(1).key(altKeyFor('f')).wait(1).key('s').wait(1);
    runLoop();
    // The path's end when it is longer than the line.
    std::string saved = " Saved " + dir.string() + "/SAMPLE.FRM ";
    if (saved.size() > 80) saved = " ..." + saved.substr(saved.size() - 76);
    while (saved.back() == ' ') saved.pop_back();
    EXPECT_EQ(infoLine(), saved) << screenText();
    hb->wait(20).move(1, 1);
    runLoop();
    EXPECT_EQ(infoLine(), saved);  // a second later
    hb->wait(20).move(1, 2);
    runLoop();
    EXPECT_EQ(infoLine(), texts::kMenuFormHint);
    // A key meanwhile brings the key line back at once and acts as usual.
    hb->key(altKeyFor('f')).wait(1).key('s').wait(1).key(kTab);
    runLoop();
    EXPECT_EQ(infoLine(), texts::kLabelSelectedHint);
    EXPECT_EQ(designer().tables.OBJPOS, 2);
}

TEST_F(InfoLineMessages, APrintoutSaysWhereItWent) {
    const std::string listing = (dir / "listing.txt").string();
    installPrinter(std::make_unique<SystemPrinter>(PrinterDestination{PrinterDestination::File, listing}));
    openSample();
    hb->key(altKeyFor('i')).wait(1).key('p').wait(1);
    runLoop();
    installPrinter(nullptr);
    EXPECT_TRUE(std::filesystem::exists(listing));
    EXPECT_EQ(infoLine(), " Printed " + listing) << screenText();
    EXPECT_FALSE(formChanged());  // a printout changes nothing
}

}  // namespace
}  // namespace pavix
