// The characters the form file cannot carry back, and typed numbers.
#include "designer/typed_text.h"

#include <gtest/gtest.h>

namespace pavix {
namespace {

// The double quote is refused in all four kinds, the comma in FieldName alone.
TEST(TypedTextTest, RefusedCharactersPerKind) {
    const struct {
        TypedText kind;
        bool quote, comma;
    } cases[] = {
        {TypedText::LabelText, true, false},
        {TypedText::RestrictString, true, false},
        {TypedText::GotoCharacter, true, false},
        {TypedText::FieldName, true, true},
    };
    for (const auto& c : cases) {
        // Failure messages show the kind as a number, which tells the failing row.
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(refusedCharacter(c.kind, '"'), c.quote) << kind;
        EXPECT_EQ(refusedCharacter(c.kind, ','), c.comma) << kind;
        // '\xB3' is negative where char is signed, so this also covers characters above 127.
        for (char ok : {'A', 'z', '0', ' ', '\'', '.', '-', '\xB3'}) EXPECT_FALSE(refusedCharacter(c.kind, ok)) << kind;
    }
    EXPECT_TRUE(fileCarries(TypedText::LabelText, "Name, first"));
    EXPECT_FALSE(fileCarries(TypedText::FieldName, "NAME,FIRST"));
    EXPECT_FALSE(fileCarries(TypedText::RestrictString, "AB\"C"));
    EXPECT_TRUE(fileCarries(TypedText::GotoCharacter, ""));
}

// Text without a leading number counts as 0, and reading stops at the first character that doesn't
// fit: "4x" gives 4, "x4" gives 0. Values beyond 16 bits are held at the nearest limit, so
// 99999999 becomes 32767.
TEST(TypedTextTest, EnteredNumbers) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},   {"   ", 0}, {"7", 7},  {" 12", 12},         {"12 ", 12},           {"-3", -3},
        {"+4", 4}, {"4x", 4},  {"x4", 0}, {"99999999", 32767}, {"-99999999", -32768},
    };
    for (const auto& c : cases) EXPECT_EQ(enteredNumber(c.text), c.value) << '"' << c.text << '"';
    // The blank stands where a minus sign would, so -2 gets none.
    EXPECT_EQ(withLeadingBlank(15), " 15");
    EXPECT_EQ(withLeadingBlank(-2), "-2");
    EXPECT_EQ(withoutBlanks("  6 "), "6");
    EXPECT_EQ(withoutBlanks("   "), "");
}

}  // namespace
}  // namespace pavix
