// Number formatting, number and date checks, digit strings.
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/internal/inptwind_state.h>

#include "fixture.h"

namespace pavix {
namespace {

// Every test here starts with date format 1, "." as the decimal character, the beep on and an
// empty screen 1. The routines under test take code and width from the current field, so a test
// calls field() before NUMFORMAT or FIELDCHECK; dateFault, validDate and formatNumber get them as
// arguments instead.
class NumberTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        INPTINIT(1, 1, 1, 1, 1);
        // Must follow INPTINIT: before it, SCREENINIT stops the program with error 9.
        SCREENINIT(1, 25, "", 14);
    }
    // Defines field 1 of screen 1 with code cd and width w and makes it current.
    void field(int cd, int w) {
        // Each call replaces field 1, so a loop can run through many codes and widths on the one
        // screen.
        MAKEFIELD(1, 1, cd, 5, 10, w, 23, 112, 112, "", "", 0, 0, 0);
        // A failed ASSERT leaves only this helper; the calling test would go on with the wrong
        // field current.
        ASSERT_TRUE(selectInputField(1, 1));
    }
};

TEST_F(NumberTest, NumFormat) {
    struct Case {
        int cd, w;
        const char* in;
        const char* out;
    };
    // The code picks decimals and filling: 2 and 3 give that many decimals, 0 gives none, 10 fills
    // with zeros to the width, 30 keeps the decimals as typed, and 40 does so with zero filling. A
    // minus sign counts in the width and stands before the zeros: "-42" in width 5 becomes
    // "-0042".
    const Case cases[] = {
        {2, 8, "3.5", "    3.50"},
        {2, 8, "12", "   12.00"},
        {2, 8, "0.5", "     .50"},  // the zero before the decimal character goes
        {2, 8, "0", "     .00"},
        {2, 8, "-0.00", "     .00"},  // zero drops the sign
        {2, 8, "1.239", "    1.23"},  // cut, not rounded
        {2, 8, "", ""},
        {2, 8, "-3.5", "   -3.50"},
        {2, 8, "007.1", "    7.10"},
        {10, 5, "42", "00042"},
        {10, 5, "-42", "-0042"},
        {10, 5, "0", "00000"},
        {0, 5, "0", "    0"},
        {0, 5, "12.7", "   12"},     // no decimals: the decimal character goes too
        {3, 5, "123.4", "123.400"},  // longer than the field
        {30, 6, "0.0", "     0"},
        {30, 6, "00.25", "   .25"},
        {30, 6, "1.2345", "1.2345"},
        {40, 6, "1.5", "0001.5"},
        {40, 6, "-1.5", "-001.5"},
    };
    for (const Case& c : cases) {
        field(c.cd, c.w);
        EXPECT_EQ(NUMFORMAT(c.in), c.out) << c.cd << " " << c.in;
    }
}

TEST_F(NumberTest, NumFormatWithDecimalComma) {
    INPTINIT(1, 0, 1, 1, 1);
    field(2, 8);
    EXPECT_EQ(NUMFORMAT("3,5"), "    3,50");
    EXPECT_EQ(NUMFORMAT("0,0"), "     ,00");
    // With "," as the decimal character, "3.5" counts as a whole number without decimals: ",00" is
    // appended and the six characters are padded to width 8.
    EXPECT_EQ(formatNumber("3.5", 2, false, 8, ','), "  3.5,00");  // "." is not the decimal character
}

TEST_F(NumberTest, FieldCheckNumbers) {
    struct Case {
        int cd, w;
        const char* in;
        int ok;
        const char* out;
    };
    // FIELDCHECK formats a number as NUMFORMAT does but hands it back without the leading blanks:
    // "  3.5 " gives "3.50", not "    3.50". Blank input becomes empty and passes.
    const Case cases[] = {
        {2, 8, "  3.5 ", 1, "3.50"},   {3, 5, "123.4", 0, "123.4"},  // 123.400 does not fit: refused, value trimmed
        {3, 7, "123.4", 1, "123.400"}, {10, 5, "-42", 1, "-0042"},     {2, 8, "", 1, ""},
        {2, 8, "   ", 1, ""},          {7, 10, "  text  ", 1, "text"},
    };
    for (const Case& c : cases) {
        field(c.cd, c.w);
        std::string v = c.in;
        // The bell counter keeps running over all cases, so only the difference shows that a
        // refusal rings exactly once.
        int bells = hb->bells;
        EXPECT_EQ(FIELDCHECK(v), c.ok) << c.in;
        EXPECT_EQ(v, c.out) << c.in;
        EXPECT_EQ(hb->bells - bells, c.ok ? 0 : 1) << c.in;
    }
}

TEST_F(NumberTest, FieldCheckCutsToTheTextLength) {
    field(7, 10);
    // Set after field() has made the field current. The limit of 3 is below the width of 10, and
    // the longer text is cut and still accepted.
    inputEngine().cur.length = 3;
    std::string v = "abcdef";
    EXPECT_EQ(FIELDCHECK(v), 1);
    EXPECT_EQ(v, "abc");
}

TEST_F(NumberTest, DateChecks) {
    struct Case {
        int format, w;
        const char* in;
        bool ok;
    };
    // Width 8 takes a two-digit year and width 10 a four-digit one; "02-29-92" passes because 1992
    // is a leap year.
    const Case cases[] = {
        {1, 10, "02-29-1992", true},
        {1, 10, "02-29-1993", false},
        {1, 10, "13-01-1992", false},
        {1, 10, "2-29-1992", false},  // months and days need two digits
        {1, 10, "02-28-1993", true},
        {1, 10, "04-31-1992", false},
        {1, 10, "04-30-1992", true},
        {1, 10, "00-10-1992", false},
        {1, 10, "01-00-1992", false},
        {1, 10, "01-01-1900", false},
        {1, 10, "01-01-2100", false},
        {1, 10, "01-01-1901", true},
        {1, 10, "12-31-2099", true},
        {1, 10, "01/01/1992", false},
        {1, 8, "02-29-92", true},
        {1, 8, "02-29-00", false},  // read as 1900
        {2, 10, "12/31/1992", true},
        {2, 10, "12-31-1992", false},
        {3, 8, "31.12.92", false},  // format 3 separates with "-"
        {3, 8, "31-12-92", true},
        {3, 10, "29-02-1996", true},
        {4, 10, "31/12/1992", true},
        {4, 10, "12/31/1992", false},
        {5, 10, "31.12.1992", true},
        {5, 8, "31.12.92", true},
        {6, 10, "1992-12-31", true},
        {6, 10, "1992/12/31", false},  // wrong separator
        {6, 8, "92-12-31", true},
        {6, 10, "1992-02-30", false},
        {6, 10, "92", false},  // short texts are refused, not read past their end
        {1, 10, "", true},
    };
    for (const Case& c : cases) {
        // Sets the date format of this case; screen 1 from SetUp stays defined, so field() needs
        // no new SCREENINIT.
        INPTINIT(c.format, 1, 1, 1, 1);
        field(8, c.w);
        std::string v = c.in;
        EXPECT_EQ(FIELDCHECK(v), c.ok ? 1 : 0) << c.format << " " << c.in;
        // Accepted or refused, a date comes back exactly as typed.
        EXPECT_EQ(v, c.in);
    }
}

// The order of the checks decides the message. In format 1 a bad month is named even without
// separators: "13452020" reports month 13, while "12252020" has a valid month and gets the layout
// hint. A day above 31 does not exist at all; day 31 in April is measured against the month's
// length.
TEST_F(NumberTest, DateFaultsSayWhatIsWrong) {
    const struct {
        int format, w;
        const char* in;
        const char* why;
    } cases[] = {
        {1, 10, "02-29-1992", ""},
        {1, 10, "13452020", "Not a date: there is no month 13"},
        {1, 10, "00-10-1992", "Not a date: there is no month 00"},
        {1, 10, "12252020", "Not a date: type it as MM-DD-YYYY"},
        {1, 10, "2-29-1992", "Not a date: type it as MM-DD-YYYY"},
        {1, 10, "12-25", "Not a date: type it as MM-DD-YYYY"},
        {1, 10, "01-01-1900", "Not a date: the year must be from 1901 to 2099"},
        {1, 10, "01-32-1992", "Not a date: there is no day 32"},
        {1, 10, "01-00-1992", "Not a date: there is no day 00"},
        {1, 10, "04-31-1992", "Not a date: April has 30 days"},
        {1, 10, "02-29-1993", "Not a date: February 1993 has 28 days"},
        {1, 10, "02-30-1996", "Not a date: February 1996 has 29 days"},
        {1, 8, "02-29-93", "Not a date: February 1993 has 28 days"},
        {1, 8, "02291993", "Not a date: type it as MM-DD-YY"},
        {2, 10, "12-31-1992", "Not a date: type it as MM/DD/YYYY"},
        {3, 10, "31-13-1992", "Not a date: there is no month 13"},
        {5, 10, "31.04.1992", "Not a date: April has 30 days"},
        {6, 10, "1992-13-01", "Not a date: there is no month 13"},
        {6, 8, "921231", "Not a date: type it as YY-MM-DD"},
        {6, 10, "92", "Not a date: type it as YYYY-MM-DD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dateFault(c.in, c.w, c.format), c.why) << c.format << " " << c.in;
        // The message must be empty exactly when validDate accepts the text, so the two cannot
        // drift apart.
        EXPECT_EQ(dateFault(c.in, c.w, c.format).empty(), validDate(c.in, c.w, c.format)) << c.in;
    }
}

TEST_F(NumberTest, DateFormatsAndSeparators) {
    // SetUp has already called INPTINIT, so the engine is reset to see the state before it.
    resetInputEngine();
    EXPECT_EQ(inputDateFormat(), 0);  // before INPTINIT
    // One separator per format, with format f at index f - 1: format 5 reads index 4, the ".".
    const char expected[] = "-/-/.-";
    for (int f = 1; f <= 6; ++f) {
        INPTINIT(f, 1, 1, 1, 1);
        EXPECT_EQ(inputDateFormat(), f);
        EXPECT_EQ(dateSeparator(), expected[f - 1]);
    }
    // Format 0 is read back only before INPTINIT; passed to INPTINIT, it becomes 1 like other
    // unknown numbers.
    for (int other : {0, 7, 9, -1}) {  // any other format means 1
        INPTINIT(other, 1, 1, 1, 1);
        EXPECT_EQ(inputDateFormat(), 1) << other;
        EXPECT_EQ(dateSeparator(), '-') << other;
    }
}

TEST_F(NumberTest, DigitValue) {
    struct Case {
        const char* in;
        int32_t out;
    };
    // Blanks are skipped, but a letter makes the whole result 0. A minus sign drops the digits
    // before it, so "5-3" gives -3, neither 2 nor 53.
    const Case cases[] = {
        {"1992", 1992},
        {"19 92", 1992},
        {"-12", -12},
        {"1a2", 0},
        {"", 0},
        {"007", 7},
        {"5-3", -3},
        {" 42 ", 42},
        {"2147483647", 2147483647},
        {"99999999999999999999", 2147483647},  // saturates instead of overflowing
    };
    for (const Case& c : cases) EXPECT_EQ(DIGITVALUE(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pavix
