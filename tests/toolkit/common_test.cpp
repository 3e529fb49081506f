// The helpers the toolkit's modules share: blank trimming, function key numbers and the
// guard that saves and restores state.
#include <pavix/toolkit/common.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <pavix/platform/kb.h>

namespace pavix {
namespace {

TEST(Common, Trimming) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
        const char* both;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {"    ", "", "", ""},
        {"abc", "abc", "abc", "abc"},
        {"  a b  ", "a b  ", "  a b", "a b"},
        {" x", "x", " x", "x"},
        {"x ", "x ", "x", "x"},
        // Only spaces are blanks: tabs stay.
        {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimLeft(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(trimRight(c.text), c.right) << '"' << c.text << '"';
        EXPECT_EQ(trimBlanks(c.text), c.both) << '"' << c.text << '"';
    }
    // NUL characters are no blanks.
    const std::string withNul(" a\0 ", 4);
    EXPECT_EQ(trimBlanks(withNul), std::string("a\0", 2));
    // Code page 437 bytes are no blanks either.
    EXPECT_EQ(trimBlanks(" \xFF\xB2 "), "\xFF\xB2");
}

TEST(Common, FunctionKeyNumbers) {
    struct Case {
        int key, number;
    };
    const Case cases[] = {
        {kF1, 1},
        {kF2, 2},
        {kF5, 5},
        {kF9, 9},
        {kF10, 10},
        {scanKey(59), 1},
        {scanKey(68), 10},
        {scanKey(58), 0},
        {scanKey(69), 0},  // the scan codes either side of F1-F10
        {kF1 + 1, 0},
        {kF10 - 1, 0},  // no key codes at all
        {0, 0},
        {'1', 0},
        {kEnter, 0},
        {kEsc, 0},
        {kShiftTab, 0},
        {kHome, 0},
        {altKeyFor('1'), 0},
        {-kF1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(functionKeyNumber(c.key), c.number) << c.key;
}

TEST(Common, SavedStateRestoresOnEveryWayOut) {
    int a = 1, b = 2;
    std::string s = "old";
    {
        SavedState keep(a, b, s);
        a = 10;
        b = 20;
        s = "new";
        EXPECT_EQ(std::get<0>(keep.saved()), 1);
        EXPECT_EQ(std::get<1>(keep.saved()), 2);
        EXPECT_EQ(std::get<2>(keep.saved()), "old");
    }
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(s, "old");

    // An exception passing through the scope restores too.
    try {
        SavedState keep(a);
        a = 99;
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(a, 1);

    // Guards restore in the reverse order of making them: the outer value wins.
    {
        SavedState outer(a);
        a = 5;
        SavedState inner(a);
        a = 6;
    }
    EXPECT_EQ(a, 1);

    // A dismissed guard leaves the state as the scope left it.
    {
        SavedState keep(a, b);
        a = 7;
        b = 8;
        keep.dismiss();
    }
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 8);
}

}  // namespace
}  // namespace pavix
