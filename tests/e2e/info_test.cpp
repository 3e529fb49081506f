// The Information menu in a real terminal, on the worked example's form opened from its file:
// the information box, the field view scrolled sideways with the keys and the scroll bar and
// closed with Esc and OK, the listing printed to a file, the printer error box with Retry
// after the destination was fixed and with Abort, and the boxes of a form without fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

std::string pad(const std::string& s, size_t n) {
    return s + std::string(n > s.size() ? n - s.size() : 0, ' ');
}

// What the listing of the worked example prints, byte for byte.
const std::string kSamplePrintout =
    std::string() +
    "Form data........\n"
    "\n"
    "    Name.................. SAMPLE.FRM\n"
    "    Top row position...... 6 \n"
    "    Left column position.. 11 \n"
    "    Width................. 60 \n"
    "    Rows.................. 15 \n"
    "    Border................ 1 \n"
    "    Shadow................ 1 \n"
    "    Date format........... Full Year (1994)\n"
    "\n"
    "\n"
    "Field data.......\n"
    "\n"
    "Seq Name         Type               Property     A-exit A-adv Goto Row Col Len\n"
    "\n" +
    pad("1   CUSTNAME     Text/Upper case    Normal        Yes   No     N   2   13  20", 78) +
    "\n"
    "Restrict string: " +
    pad("Not used", 42) +
    "\n"
    "\n" +
    pad("2   OK           Button             N/A           Yes   No     O   6   19  6", 78) +
    "\n"
    "Restrict string: " +
    pad("N/A", 42) +
    "\n"
    "\n"
    "\f\n";

class Information : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s;

    // The designer with PAVIX_PRINTER set to `printer` ("" leaves it unset).
    void start(const std::string& printer = "") {
        const std::string env = printer.empty() ? "" : "PAVIX_PRINTER=" + shellQuote(printer);
        s = std::make_unique<DesignerSession>(env);
        ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    }
    std::string file(const std::string& name) const { return fileText(s->dir() + "/" + name); }
    // The worked example's file saved as SAMPLE.FRM in the program's directory and opened
    // with File / Open.
    void openSample() const { openSampleThroughTheMenu(*s); }
    // Information / the item with this hot letter.
    void information(const char* letter) {
        s->sendKeys("M-i");
        ASSERT_TRUE(s->waitFor("Print field information.")) << s->screen();
        s->sendKeys(letter);
        ASSERT_TRUE(s->waitGone("Print field information.")) << s->screen();
    }
    // The 1-based screen column where `text` first stands in `row` (0 when absent).
    int columnOf(int row, const std::string& text) const { return pavix::e2e::columnOf(*s, row, text); }
    // The row holding `text`, 0 when none.
    int rowOf(const std::string& text) const {
        const auto lines = s->lines();
        for (size_t r = 0; r < lines.size(); ++r)
            if (lines[r].find(text) != std::string::npos) return static_cast<int>(r) + 1;
        return 0;
    }
};

TEST_F(Information, DisplayShowsTheBoxWithItsLines) {
    start();
    openSample();
    information("d");
    ASSERT_TRUE(s->waitFor("  Form Information  ")) << s->screen();
    const std::vector<std::string> lines = {
        " Form Path = " + s->dir() + "/ ",        " Form File = SAMPLE.FRM ",
        " Number of fields = 2. ( Max = 15 ) ",   " Number of labels = 2. ( Max = 10 ) ",
        " Date format = Full year. ( EX: 1994 )",
    };
    ASSERT_LE(s->dir().size() + 1, 50u);  // shown whole
    // Each line right after the box's left border, one under the other.
    const int first = rowOf("\u2551" + lines[0]);
    ASSERT_GT(first, 0) << s->screen();
    const int col = columnOf(first, "\u2551" + lines[0]);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = first + static_cast<int>(i);
        EXPECT_EQ(columnOf(row, "\u2551" + lines[i]), col) << s->line(row);
    }
    EXPECT_NE(s->screen().find("< OK >"), std::string::npos);
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Form Information"));
    EXPECT_NE(s->line(8).find(std::string(20, 'T')), std::string::npos);
}

TEST_F(Information, ViewScrollsSidewaysAndClosesWithEscAndOk) {
    start();
    openSample();
    information("v");
    const std::string heading = "Seq Name         Type               Property";
    ASSERT_TRUE(s->waitFor(heading)) << s->screen();
    ASSERT_TRUE(s->waitForLine(25, "Scroll up/down or right/left.  Press ESC or select OK to exit..."));
    const int headRow = rowOf(heading);
    const int headCol = columnOf(headRow, heading);
    const int line1 = rowOf("1   CUSTNAME     Text/Upper case    Normal        Yes   No     N");
    ASSERT_GT(line1, headRow) << s->screen();
    EXPECT_NE(s->line(line1 + 1).find("2   OK           Button             N/A"), std::string::npos);
    EXPECT_EQ(columnOf(line1, "1   CUSTNAME"), headCol);
    EXPECT_NE(s->screen().find("< OK >"), std::string::npos);
    // The horizontal scroll bar: arrows at both ends of the list box's bottom edge.
    const int barRow = rowOf("\u2190\u2593");
    ASSERT_GT(barRow, line1) << s->screen();
    // The thumb: the first "▓" after the left arrow (the desktop is made of them too).
    auto thumb = [&] {
        const std::string l = s->line(barRow);
        const size_t arrow = l.find("\u2190");
        const size_t at = l.find("\u2593", arrow);
        int col = 1;
        for (size_t i = 0; at != std::string::npos && i < at; ++i)
            if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) ++col;
        return at == std::string::npos ? 0 : col;
    };
    const int thumbCol = thumb();
    EXPECT_EQ(thumbCol, columnOf(barRow, "\u2190") + 1);

    // Right twice: heading and lines start two characters further on, the thumb moves on.
    s->sendKeys("Right");
    s->sendKeys("Right");
    ASSERT_TRUE(s->waitUntil([&] { return columnOf(headRow, "q Name         Type") == headCol; })) << s->screen();
    EXPECT_EQ(columnOf(line1, "  CUSTNAME     Text"), headCol);
    EXPECT_TRUE(s->waitUntil([&] { return thumb() > thumbCol; })) << s->line(barRow);
    // A click on the bar's right arrow: one more character.
    const int rightArrow = columnOf(barRow, "\u2192");
    ASSERT_GT(rightArrow, 0) << s->line(barRow);
    s->click(barRow, rightArrow);
    ASSERT_TRUE(s->waitUntil([&] { return columnOf(headRow, " Name         Type") == headCol; })) << s->screen();
    // Far to the right: the restrict strings come into view.
    for (int i = 0; i < 60; ++i) s->sendKeys("Right");
    ASSERT_TRUE(s->waitUntil([&] { return s->line(line1).find("Not used") != std::string::npos; })) << s->screen();
    EXPECT_NE(s->line(headRow).find("Restrict$"), std::string::npos) << s->line(headRow);
    // Home goes back to the first column.
    s->sendKeys("Home");
    ASSERT_TRUE(s->waitUntil([&] { return columnOf(headRow, heading) == headCol; })) << s->screen();

    s->sendKeys("Escape");
    ASSERT_TRUE(s->waitGone("Seq Name")) << s->screen();
    EXPECT_NE(s->line(8).find(std::string(20, 'T')), std::string::npos);

    // Again, closed with a click on OK.
    information("v");
    ASSERT_TRUE(s->waitFor(heading)) << s->screen();
    const int okRow = rowOf("< OK >");
    ASSERT_GT(okRow, 0);
    s->click(okRow, columnOf(okRow, "< OK >") + 2);
    ASSERT_TRUE(s->waitGone("Seq Name")) << s->screen();
    EXPECT_NE(s->line(8).find(std::string(20, 'T')), std::string::npos);
}

TEST_F(Information, PrintWritesTheListingToTheFile) {
    start("printout.txt");
    openSample();
    information("p");
    ASSERT_TRUE(s->waitUntil([&] { return file("printout.txt") == kSamplePrintout; })) << file("printout.txt");
    // A second printout is appended.
    information("p");
    ASSERT_TRUE(s->waitUntil([&] { return file("printout.txt") == kSamplePrintout + kSamplePrintout; }))
        << file("printout.txt");
}

TEST_F(Information, PrinterErrorRetryPrintsTheRestAndAbortGivesUp) {
    start("|test -e ready && cat >> printout.txt");
    openSample();
    information("p");
    ASSERT_TRUE(s->waitFor("    Printer Error!     ")) << s->screen();
    EXPECT_NE(s->screen().find("< Retry >"), std::string::npos) << s->screen();
    EXPECT_NE(s->screen().find("< Abort >"), std::string::npos) << s->screen();
    // Fixed: Retry prints the whole listing once.
    std::ofstream(s->dir() + "/ready").close();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Printer Error!")) << s->screen();
    ASSERT_TRUE(s->waitUntil([&] { return file("printout.txt") == kSamplePrintout; })) << file("printout.txt");

    // Broken again: Abort leaves the printout as it was.
    std::filesystem::remove(s->dir() + "/ready");
    information("p");
    ASSERT_TRUE(s->waitFor("    Printer Error!     ")) << s->screen();
    // Abort is the second button: the Enter goes once the cursor stands on it (a button row
    // empties the keyboard when it moves on).
    const std::string onRetry = s->format("#{cursor_x}");
    s->sendKeys("Right");
    ASSERT_TRUE(s->waitUntil([&] { return s->format("#{cursor_x}") != onRetry; }));
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Printer Error!")) << s->screen();
    EXPECT_NE(s->line(8).find(std::string(20, 'T')), std::string::npos);
    EXPECT_EQ(file("printout.txt"), kSamplePrintout);
}

TEST_F(Information, AFormWithoutFieldsHasNothingToViewOrPrint) {
    start("printout.txt");
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(*s, "empty"));
    information("v");
    ASSERT_TRUE(s->waitFor("  No fields to view!  ")) << s->screen();
    EXPECT_TRUE(s->waitForLine(25, " Select OK....")) << s->line(25);
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("No fields to view!"));
    information("p");
    ASSERT_TRUE(s->waitFor("  No fields to print!  ")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("No fields to print!"));
    EXPECT_FALSE(std::filesystem::exists(s->dir() + "/printout.txt"));
    // The information box still comes, with no fields.
    information("d");
    ASSERT_TRUE(s->waitFor(" Number of fields = 0. ( Max = 15 ) ")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Form Information"));
}

}  // namespace
}  // namespace pavix::e2e
