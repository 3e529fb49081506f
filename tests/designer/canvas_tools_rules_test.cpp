// The rules of the canvas's helping keys: the duplicate's name and place, the sequence
// numbers over the placeholders.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>

#include "designer/canvas_tables.h"
#include "designer/canvas_tools_rules.h"
#include "forms/form_fixtures.h"

namespace pavix {
namespace {

// Feeds small hand-made models and canvas tables to the functions in tools and compares the
// results with literal values. withFields makes the model for the naming test by adding text
// fields that differ in name alone. The place tests give the form twice, as a FormHeader and as
// the FormRect the tables are built from; the two must keep the same numbers, or borders and
// occupied cells would disagree.
FormModel withFields(const std::vector<std::string>& names) {
    FormModel m;
    m.reset();
    FIELDREC f;
    f.TYPE = kTextField;
    f.CODE = 7;
    f.WIDTH = 5;
    for (const std::string& n : names) {
        f.NAME = n;
        m.addField(m.NUMINPT + 1, f);
    }
    return m;
}

TEST(DuplicateName, IsTheStemWithTheFirstFreeNumber) {
    struct Case {
        std::vector<std::string> fields;
        std::string name, want;
    };
    // Digits at the end come off to give the stem, then numbers are tried from 2 upwards:
    // CUSTNAME2 gives CUSTNAME, 2 is in use, so the result is CUSTNAME3.
    const Case cases[] = {
        {{"CUSTNAME"}, "CUSTNAME", "CUSTNAME2"},
        {{"CUSTNAME", "CUSTNAME2"}, "CUSTNAME", "CUSTNAME3"},
        {{"CUSTNAME", "CUSTNAME2"}, "CUSTNAME2", "CUSTNAME3"},  // the copy of a copy
        {{"CUSTNAME", "CUSTNAME3"}, "CUSTNAME3", "CUSTNAME2"},  // a gap is used
        {{"ADDRESSLINE1"}, "ADDRESSLINE1", "ADDRESSLINE2"},     // 12 characters
        {{"CUSTOMERNAME"}, "CUSTOMERNAME", "CUSTOMERNAM2"},     // the stem gives way
        {{"OK"}, "OK", "OK2"},
        {{"12"}, "12", "122"},  // all digits: the name is the stem
    };
    for (const Case& c : cases) {
        const FormModel m = withFields(c.fields);
        EXPECT_EQ(tools::nextFreeName(m, c.name), c.want) << c.name;
    }
}

TEST(DuplicatePlace, IsTheFirstFreeRowBelowInsideTheForm) {
    // A form at row 6, column 11, 30 x 8: rows 7 .. 12 and columns 12 .. 39 inside.
    FormHeader h{6, 11, 30, 8, 11, 0};
    const std::vector<canvas::ObjectExtent> labels = {{8, 14, 4}, {9, 14, 10}, {12, 12, 8}};
    const std::vector<canvas::ObjectExtent> fields = {{10, 20, 6}, {11, 12, 28}};
    const canvas::CanvasTables t = canvas::buildCanvasTables(canvas::FormRect{6, 11, 30, 8}, labels, fields);
    struct Case {
        const char* what;
        int row, column, length;
        std::optional<int> want;
    };
    // The label at row 9 covers columns 14 .. 23, so an object at 8, 14 goes on to row 10. Columns
    // 36 .. 40 touch the right border at 40, which no lower row can cure.
    const Case cases[] = {
        {"next row free", 10, 30, 5, 11 + 1},  // rows 11 (full) taken: 12
        {"label below taken", 8, 14, 4, 10},   // 9 taken by the longer label
        {"a row left free between", 7, 30, 5, 8},
        {"from the top border", 6, 14, 4, 7},
        {"nothing free below", 11, 12, 28, std::nullopt},
        {"on the last inside row", 12, 14, 4, std::nullopt},
        {"columns past the right border", 8, 36, 5, std::nullopt},
        {"columns on the left border", 8, 11, 3, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tools::freeRowBelow(t, h, c.row, c.column, c.length), c.want) << c.what;
}

TEST(DuplicatePlace, WithNoRoomBelowIsToTheRight) {
    // The same form: rows 7 .. 12 and columns 12 .. 39 inside.
    FormHeader h{6, 11, 30, 8, 11, 0};
    const std::vector<canvas::ObjectExtent> labels = {{12, 12, 8}, {12, 30, 3}};
    const std::vector<canvas::ObjectExtent> fields = {{11, 12, 6}, {11, 22, 4}};
    const canvas::CanvasTables t = canvas::buildCanvasTables(canvas::FormRect{6, 11, 30, 8}, labels, fields);
    struct Case {
        const char* what;
        int row, column, length;
        std::optional<tools::Place> want;
    };
    // One blank column is kept to the right: columns 12 .. 17 put the copy at 19. On row 11 that
    // would cover 19 .. 24 and hit the field at 22 .. 25, so the search goes on to 27 .. 32.
    const Case cases[] = {
        {"below when free", 9, 12, 6, tools::Place{10, 12}},
        {"rows below taken: right of it", 10, 12, 6, tools::Place{10, 19}},
        {"right after one blank", 12, 12, 8, tools::Place{12, 21}},
        {"past an object in the way", 11, 12, 6, tools::Place{11, 27}},  // 22..25 taken, 26 the blank
        {"no room right either", 12, 30, 9, std::nullopt},
        {"the top border's row: below only", 6, 14, 4, tools::Place{7, 14}},
    };
    for (const Case& c : cases) EXPECT_EQ(tools::duplicatePlace(t, h, c.row, c.column, c.length), c.want) << c.what;
}

TEST(TestRunLines, AreWhatPavixRunPrints) {
    const FormModel m = testing_forms::sampleForm();  // CUSTNAME (20 wide), the button OK
    using Lines = std::vector<std::string>;
    // Trailing blanks are dropped, and a quote inside the value closes the shell string, adds an
    // escaped quote and opens it again. The button line comes from the third argument, not from
    // the button's own value "< OK >".
    EXPECT_EQ(tools::testRunLines(m, {"O'NEIL  ", "< OK >"}, "OK", 0),
              (Lines{" CUSTNAME='O'\\''NEIL'", " PAVIX_BUTTON='OK'", "", " Exit status 0"}));
    EXPECT_EQ(tools::testRunLines(m, {"", ""}, "", 1),
              (Lines{" CUSTNAME=''", " PAVIX_BUTTON=''", "", " Exit status 1 (cancelled)"}));
    // A value too wide for the screen is cut.
    const Lines wide = tools::testRunLines(m, {std::string(30, '\''), ""}, "", 1);
    // Each quote grows to four characters, so the line runs well past 74; 71 characters are kept
    // and three dots fill the rest.
    EXPECT_EQ(wide[0].size(), 74u);
    EXPECT_EQ(wide[0].substr(71), "...");
}

TEST(SequenceLabel, IsCutToTheFieldAndTheScreen) {
    // The arguments are the number, the field's width and its column. At column 80, the screen's
    // last, 12 keeps one digit however wide the field is.
    EXPECT_EQ(tools::sequenceLabel(1, 20, 24), "1");
    EXPECT_EQ(tools::sequenceLabel(12, 1, 24), "1");
    EXPECT_EQ(tools::sequenceLabel(12, 5, 80), "1");
    EXPECT_EQ(tools::sequenceLabel(3, 0, 24), "");
}

TEST(HelpLines, FitTheHelpWindowAndNameEveryNewKey) {
    std::string all;
    for (const std::string& l : tools::helpLines()) {
        EXPECT_LE(l.size(), 74u) << l;
        all += l + "\n";
    }
    for (const char* key : {"Ctrl+U", "Alt+Bksp", "Ctrl+Y", "Ctrl+D", "F1", "F2", "F9", "Enter", "Delete", "Tab"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace pavix
