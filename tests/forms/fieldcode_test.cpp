// Field codes: every choice of Field Details composes to its code and decomposes back.
#include <gtest/gtest.h>

#include <map>

#include <pavix/forms/fieldcode.h>
#include <pavix/forms/form.h>

namespace pavix {
namespace {

struct Case {
    FieldChoices choices;
    int code;
};

// type, property, auto exit, auto advance, case choice, numeric choice -> code
const Case kCases[] = {
    // Text: the three cases, the properties and the flags.
    {{kTextField, kNormal, false, false, 1, 1}, 7},
    {{kTextField, kNormal, true, false, 2, 1}, 10017},  // upper case with auto exit
    {{kTextField, kNormal, false, false, 3, 1}, 27},
    {{kTextField, kNormal, true, true, 1, 1}, 11007},
    {{kTextField, kNormal, false, true, 3, 1}, 1027},
    {{kTextField, kProtected, false, false, 2, 1}, 117},
    {{kTextField, kFixedChoice, true, false, 1, 1}, 30007},
    {{kTextField, kFixedChoice, true, true, 3, 1}, 31027},
    // Numeric: all sixteen formats.
    {{kNumericField, kNormal, false, false, 1, 1}, 0},
    {{kNumericField, kNormal, false, false, 1, 2}, 1},
    {{kNumericField, kProtected, false, false, 1, 3}, 102},  // two decimals, protected
    {{kNumericField, kNormal, false, false, 1, 4}, 3},
    {{kNumericField, kNormal, false, false, 1, 5}, 4},
    {{kNumericField, kNormal, false, false, 1, 6}, 5},
    {{kNumericField, kNormal, false, false, 1, 7}, 6},
    {{kNumericField, kNormal, true, false, 1, 8}, 10030},
    {{kNumericField, kNormal, false, false, 1, 9}, 10},
    {{kNumericField, kNormal, false, false, 1, 10}, 11},
    {{kNumericField, kNormal, false, false, 1, 11}, 12},
    {{kNumericField, kNormal, false, false, 1, 12}, 13},
    {{kNumericField, kNormal, false, false, 1, 13}, 14},
    {{kNumericField, kNormal, false, false, 1, 14}, 15},
    {{kNumericField, kNormal, false, true, 1, 15}, 1016},
    {{kNumericField, kNormal, true, true, 1, 16}, 11040},  // real number padded with zeros
    {{kNumericField, kFixedChoice, true, false, 1, 16}, 30040},
    // Date.
    {{kDateField, kNormal, true, true, 1, 1}, 11008},
    {{kDateField, kProtected, false, false, 1, 1}, 108},
    {{kDateField, kNormal, false, false, 1, 1}, 8},
    // Buttons and mouse-select fields are always Fixed Choice.
    {{kButtonField, kFixedChoice, true, false, 1, 1}, 30007},
    {{kButtonField, kFixedChoice, true, true, 1, 1}, 31007},
    {{kMouseSelectField, kFixedChoice, true, false, 1, 1}, 30107},
    {{kMouseSelectField, kFixedChoice, true, true, 1, 1}, 31107},
};

TEST(FieldCodeTest, EveryChoiceComposesToItsCodeAndBack) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(composeFieldCode(c.choices), c.code);
        EXPECT_EQ(decomposeFieldCode(c.choices.type, c.code), c.choices);
    }
}

// Every combination the dialog can produce composes to a code of its own that decomposes to
// the same choices.
TEST(FieldCodeTest, AllCombinationsRoundTripAndNeverCollide) {
    std::map<std::pair<int, int>, FieldChoices> seen;  // (type, code) -> choices
    for (int type = kTextField; type <= kMouseSelectField; ++type) {
        const bool fixed = type == kButtonField || type == kMouseSelectField;
        const int formats = type == kTextField ? 3 : type == kNumericField ? 16 : 1;
        for (int property = fixed ? kFixedChoice : kNormal; property <= kFixedChoice; ++property)
            for (int exit = 0; exit <= 1; ++exit)
                for (int advance = 0; advance <= 1; ++advance)
                    for (int format = 1; format <= formats; ++format) {
                        if (property == kFixedChoice && !exit) continue;  // Fixed Choice means auto exit
                        FieldChoices c{type, property, exit == 1, advance == 1, 1, 1};
                        if (type == kTextField) c.caseChoice = format;
                        if (type == kNumericField) c.numericChoice = format;
                        const int code = composeFieldCode(c);
                        EXPECT_EQ(decomposeFieldCode(type, code), c) << code;
                        auto [it, added] = seen.emplace(std::make_pair(type, code), c);
                        EXPECT_TRUE(added) << "code " << code << " of type " << type << " composed twice";
                    }
    }
}

TEST(FieldCodeTest, ButtonsTakeFixedChoiceWhateverTheProperty) {
    EXPECT_EQ(composeFieldCode({kButtonField, kNormal, false, false, 2, 5}), 30007);
    EXPECT_EQ(composeFieldCode({kMouseSelectField, kProtected, false, false, 1, 1}), 30107);
    // With Fixed Choice, Auto Exit adds nothing of its own.
    EXPECT_EQ(composeFieldCode({kTextField, kFixedChoice, false, false, 1, 1}), 30007);
}

TEST(FieldCodeTest, DecimalPlacesOfTheNumericChoices) {
    const int places[17] = {0, 0, 1, 2, 3, 4, 5, 6, 0, 0, 1, 2, 3, 4, 5, 6, 0};
    for (int choice = 1; choice <= 16; ++choice) EXPECT_EQ(decimalPlaces(choice), places[choice]) << choice;
}

TEST(FieldCodeTest, CodesOutsideTheListsDoNotBreakDecomposition) {
    // A damaged code still gives usable choices: list choice 1 where the format is unknown.
    const FieldChoices odd = decomposeFieldCode(kTextField, 10099);
    EXPECT_EQ(odd.caseChoice, 1);
    EXPECT_TRUE(odd.autoExit);
    EXPECT_EQ(decomposeFieldCode(kNumericField, 55).numericChoice, 1);
    EXPECT_EQ(decomposeFieldCode(kNumericField, -1).property, kNormal);
    EXPECT_EQ(caseChoiceOf(8), 0);
    EXPECT_EQ(numericChoiceOf(7), 0);
    EXPECT_EQ(caseFormatCode(9), 7);
    EXPECT_EQ(numericFormatCode(0), 0);
}

}  // namespace
}  // namespace pavix
