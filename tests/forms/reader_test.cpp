// The form file reader: the item scanner, the numbers it takes, round trips through the
// writer, damaged files and reading through the file layer.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/filtools_reader.h>
#include <pavix/forms/form.h>

#include "forms/form_fixtures.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;
using namespace testing_forms;

// The text with the first occurrence of from replaced by to (which must be there).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // A marker that is missing fails the test through EXPECT, yet the text comes back unchanged,
    // so the caller still runs and its own checks may fail as well.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text up to (not including) the first occurrence of marker.
std::string cutAt(const std::string& text, const std::string& marker) {
    // If the marker is absent, at is npos and substr(0, npos) gives the whole text, so the failed
    // EXPECT is what tells a wrong marker from a real cut.
    const size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at);
}

// Runs the scanner until next() returns false. The same FormItem is filled again on every turn and
// copied into the list.
std::vector<FormItem> items(const std::string& text) {
    FormItemScanner scan(text);
    std::vector<FormItem> out;
    for (FormItem it; scan.next(it);) out.push_back(it);
    return out;
}

// Drops the line numbers and the quoted and closed flags, so a table of plain strings can state
// the expected split. QuotesAndLines checks the dropped parts.
std::vector<std::string> itemTexts(const std::string& text) {
    std::vector<std::string> out;
    for (const FormItem& it : items(text)) out.push_back(it.text);
    return out;
}

// Compares the tables from record 0 to their last record, not just up to the counts, so a stale
// record left beyond NUMINPT or NUMTEXT shows up too. FORMFILE, FORMPATH and FORMSPEC are left
// out; tests that care about them check them separately.
void expectSameForm(const FormModel& got, const FormModel& want) {
    EXPECT_EQ(got.FORMHEADER, want.FORMHEADER);
    EXPECT_EQ(got.NUMINPT, want.NUMINPT);
    EXPECT_EQ(got.NUMTEXT, want.NUMTEXT);
    for (int i = 0; i < kFieldRecords; ++i) EXPECT_EQ(got.FIELDS[i], want.FIELDS[i]) << "field " << i;
    for (int i = 0; i < kLabelRecords; ++i) EXPECT_EQ(got.LABELS[i], want.LABELS[i]) << "label " << i;
}

TEST(FormItemScannerTest, SplitsLinesIntoItems) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> items;
    };
    // The split depends on where a comma stands. Before a line end it promises one more item, so
    // "A,\r\nB" gives an empty second item, but at the very end of the text "A," gives just "A".
    // Blanks are skipped in front of an item and kept behind it.
    const Case cases[] = {
        {"a name line", "REM-FIELD NAME, CUSTNAME\r\n", {"REM-FIELD NAME", "CUSTNAME"}},
        {"a field line",
         "DATA 1,10017,8,24,20,\"\",\"N\",0,0,0\r\n",
         {"DATA 1", "10017", "8", "24", "20", "", "N", "0", "0", "0"}},
        {"a comment without commas is one item", "' REM LABEL DATA =\r\n", {"' REM LABEL DATA ="}},
        {"leading blanks and empty lines are skipped", "\r\n   \r\n  A,   B\r\n\r\n", {"A", "B"}},
        {"trailing blanks stay", "REM-FIELD NAME, OK          \r\n", {"REM-FIELD NAME", "OK          "}},
        {"a comma inside quotes", "\"a, b\",c\r\n", {"a, b", "c"}},
        {"a quoted item keeps its blanks", "\"  x  \"\r\n", {"  x  "}},
        {"text after the closing quote is dropped", "\"ab\"cd,e\r\n", {"ab", "e"}},
        {"a comma at the line end gives an empty item", "A,\r\nB\r\n", {"A", "", "B"}},
        {"an empty item between commas", "A,,B\r\n", {"A", "", "B"}},
        {"LF and CR line ends", "A\nB\rC\r\n\nD", {"A", "B", "C", "D"}},
        {"a last line without a line end", "A,B", {"A", "B"}},
        {"a comma at the end of the text", "A,", {"A"}},
        {"nothing at all", "", {}},
        {"blanks only", "   \r\n \n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(itemTexts(c.text), c.items);
    }
}

TEST(FormItemScannerTest, QuotesAndLines) {
    const std::vector<FormItem> got = items("A,\"open\r\n\"ok\",\"x\nB");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].line, 1);
    EXPECT_EQ(got[1].text, "open");  // a quote open at the line end stops there
    EXPECT_TRUE(got[1].quoted);
    EXPECT_FALSE(got[1].closed);
    EXPECT_EQ(got[2].text, "ok");
    EXPECT_TRUE(got[2].closed);
    EXPECT_EQ(got[2].line, 2);
    EXPECT_FALSE(got[3].closed);
    EXPECT_EQ(got[4].text, "B");
    EXPECT_EQ(got[4].line, 3);
}

TEST(FormItemScannerTest, DataStatementItems) {
    struct Case {
        std::string line;
        bool data;
    };
    // A DATA statement is an unquoted item that starts with upper-case DATA and a blank. The blank
    // is what keeps DATAIN out, and in "DATA,1" the comma ends the item before any blank can
    // follow.
    const Case cases[] = {
        {"DATA 2                   :REM NUMBER OF INPUT FIELDS", true},
        {"   DATA 6,11", true},
        {"DATAIN.FRM.SETUPDATA:", false},  // a form named DATAIN
        {"DATA", false},
        {"DATA,1", false},
        {"data 1", false},
        {"\"DATA 1\"", false},
        {"REM DATA 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<FormItem> got = items(c.line);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(isDataStatement(got[0]), c.data);
    }
}

TEST(FormReaderTest, TheWriterFixturesReadBack) {
    struct Case {
        const char* file;
        FormModel form;
    };
    // A form with nothing but a name: after reset() there are no fields or labels, so this case
    // covers a file with both counts at 0.
    FormModel orders;
    orders.reset();
    orders.setFormFile("ORDERS");
    const Case cases[] = {{"SAMPLE.FRM.txt", sampleForm()}, {"ORDERS.FRM.txt", orders}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (const std::string& text : {fixture(c.file), fixtureLf(c.file)}) {
            FormParse p = parseFormText(text);
            ASSERT_TRUE(p.ok()) << p.detail;
            EXPECT_EQ(p.detail, "");
            expectSameForm(p.form, c.form);
            // The writer puts the form's file name into its label lines, and expectSameForm does
            // not compare that name. It is set here so that the text written next can match the
            // fixture byte for byte, whichever line ends were read.
            p.form.FORMFILE = c.form.FORMFILE;
            EXPECT_EQ(formFileText(p.form), fixture(c.file));
        }
    }
}

// A form of random content within what the format can carry: every value of 16 bits, texts
// of any byte but the double quote and the line ends, names without commas or leading blanks.
FormModel randomForm(std::mt19937& rng, int fields, int labels) {
    // The full signed 16-bit range, both ends included, which is the range the reader takes.
    auto value = [&] { return std::uniform_int_distribution<int>(-32768, 32767)(rng); };
    auto small = [&] { return std::uniform_int_distribution<int>(0, 100)(rng); };
    // Draws a length from 0 to longest, then each character from 32 to 255, drawing again on a
    // double quote or a banned character. Starting at 32 keeps CR and LF out, since a quoted item
    // cannot run over a line end.
    auto text = [&](size_t longest, const std::string& banned) {
        std::string s(std::uniform_int_distribution<size_t>(0, longest)(rng), ' ');
        for (char& ch : s) {
            do ch = static_cast<char>(std::uniform_int_distribution<int>(32, 255)(rng));
            while (ch == '"' || banned.find(ch) != std::string::npos);
        }
        return s;
    };
    FormModel m;
    m.reset();
    m.setFormFile("RANDOM");
    // A braced list is evaluated from left to right, so the six draws fall in a fixed order and a
    // given seed fills the header in the same way.
    m.FORMHEADER = {value(), value(), value(), value(), value(), value()};
    for (int i = 1; i <= fields; ++i) {
        FIELDREC& f = m.FIELDS[i];
        f.TYPE = small() % 6;
        // A name is written without quotes. The leading N keeps it from starting with a blank,
        // which the scanner would skip, and commas are banned because they would split it. With up
        // to 11 more characters the name stays within 12.
        f.NAME = "N" + text(11, ",");
        f.CODE = value();
        f.ROW = value();
        f.COLUMN = small();
        f.WIDTH = small();
        // RESTRICT and GOTO are quoted items, so commas and leading blanks are allowed in them.
        f.RESTRICT = text(50, "");
        f.GOTO = text(1, "");
        f.HOTCHARPOS = value();
        f.CURPOS = small();
        f.BRACKET = small() % 2;
    }
    // The records are written straight into the tables, so the counts have to be set by hand.
    // Record 0 stays as reset() left it, since the loops start at 1.
    m.NUMINPT = fields;
    for (int i = 1; i <= labels; ++i) {
        LABELREC& l = m.LABELS[i];
        l.ROW = value();
        l.COLUMN = value();
        l.TEXT = text(90, "");
        l.KEY_CHAR_POSITION = small();
    }
    m.NUMTEXT = labels;
    return m;
}

TEST(FormReaderTest, EveryFormTheWriterProducesReadsBack) {
    struct Case {
        int fields, labels;
    };
    // Up to the tables' capacity: counts above MAXFIELDS and MAXLABELS are read in full.
    const Case cases[] = {{0, 0}, {1, 0}, {0, 1}, {MAXFIELDS, MAXLABELS}, {kFieldRecords - 1, kLabelRecords - 1}};
    // A fixed seed repeats the engine's sequence on every run. One generator serves all cases and
    // rounds, so adding or reordering cases changes the forms drawn after them.
    std::mt19937 rng(1234);
    for (const Case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(testing::Message() << c.fields << " fields, " << c.labels << " labels, round " << round);
            const FormModel m = randomForm(rng, c.fields, c.labels);
            FormParse p = parseFormText(formFileText(m));
            ASSERT_TRUE(p.ok()) << p.detail;
            expectSameForm(p.form, m);
        }
    }
}

TEST(FormReaderTest, FormsWithUnusualButValidContent) {
    FormModel m;
    m.reset();
    m.setFormFile("DATAIN");  // its labels "DATAIN.FRM.SETUPDATA:" are not DATA statements
    FIELDREC f;
    f.TYPE = kTextField;
    f.CODE = 7;
    f.WIDTH = 5;
    // The reader looks for DATA statements while it skips comments, so text that looks like one is
    // the risky content here. Being quoted is what keeps it an ordinary item.
    f.RESTRICT = "DATA 1,2";  // looks like a DATA statement, but is a quoted item
    ASSERT_TRUE(m.addField(1, f));
    // The same record is used again, so the second field also carries the misleading RESTRICT
    // text.
    f.NAME = "REM-FIELD NA";  // a name like the marker (cut to 12 characters)
    ASSERT_TRUE(m.addField(2, f));
    // The label text even includes commas and a 9999 like a check value. Inside the quotes it must
    // stay a single item.
    m.appendLabel({"DATA 9,9,x,0,9999", 7, 12, 0});
    m.appendLabel({"", 8, 12, 0});  // an empty text
    m.FORMHEADER.TOP_ROW = -32768;
    m.FORMHEADER.ROWS = 32767;
    const FormParse p = parseFormText(formFileText(m));
    ASSERT_TRUE(p.ok()) << p.detail;
    expectSameForm(p.form, m);
}

// Hand edits that keep the layout: comments changed, removed and added.
TEST(FormReaderTest, CommentsMayBeEditedByHand) {
    std::string text = fixture("SAMPLE.FRM.txt");
    text = replaced(text, " REM FIELD DATA =\r\n", "");
    // The added comment splits at its first comma, and the rest becomes a quoted item left open at
    // the line end. Neither part is a DATA statement, so the reader must pass over both without
    // reporting the open quote.
    text = replaced(text, "'TYPE,CODE,ROW", "' my own, \"quoted, comment\r\n'TYPE,CODE,ROW");
    text = replaced(text, "SAMPLE.FRM.DISPLAYDATA:", "REM window below, then labels\r\n\r\n\r\n");
    text = replaced(text, "DATA 8,14,", "   DATA 8,   14,");
    const FormParse p = parseFormText(text);
    ASSERT_TRUE(p.ok()) << p.detail;
    expectSameForm(p.form, sampleForm());
}

// The number a DATA statement item carries and the number items, in the first value of the
// window line and in its second one.
TEST(FormReaderTest, NumbersOfDataStatementsAndNumberItems) {
    struct Case {
        std::string data;  // the window line's first item, after "DATA"
        std::string item;  // its second item
        ReadFault fault;
        int top, left;
    };
    // The two columns follow different rules. The number after DATA is read as far as it makes
    // sense and then rounded: " 12D-1X" stops at X, 12 times 10 to the -1 is 1.2, giving 1. Range
    // is checked after rounding, so 32767.4 passes and 32767.5 does not. A later item must be a
    // whole decimal number, with a sign and surrounding blanks allowed, so "1.0", an empty item
    // and a quoted "1" are refused.
    const Case cases[] = {
        {" 6", "11", ReadFault::None, 6, 11},
        {"  -3 :REM", " -32768 ", ReadFault::None, -3, -32768},
        {" +7", "+32767", ReadFault::None, 7, 32767},
        {" 6.5", "1", ReadFault::None, 6, 1},  // halves round to even
        {" 7.5", "1", ReadFault::None, 8, 1},
        {" 2.49", "1", ReadFault::None, 2, 1},
        {" 1E2", "1", ReadFault::None, 100, 1},
        {" 12D-1X", "1", ReadFault::None, 1, 1},
        {" 5E", "1", ReadFault::None, 5, 1},  // no exponent digits: the number stops before E
        {" X", "1", ReadFault::None, 0, 1},   // no digits: 0
        {" ", "1", ReadFault::None, 0, 1},
        {" 32767.4", "1", ReadFault::None, 32767, 1},
        {" 32767.5", "1", ReadFault::OutOfRange, 0, 0},
        {" -32769", "1", ReadFault::OutOfRange, 0, 0},
        {" 1E999", "1", ReadFault::OutOfRange, 0, 0},
        {" " + std::string(400, '9'), "1", ReadFault::OutOfRange, 0, 0},
        {" 6", "32768", ReadFault::OutOfRange, 0, 0},
        {" 6", "-" + std::string(400, '9'), ReadFault::OutOfRange, 0, 0},
        {" 6", "", ReadFault::NotANumber, 0, 0},
        {" 6", "1.0", ReadFault::NotANumber, 0, 0},
        {" 6", "1 1", ReadFault::NotANumber, 0, 0},
        {" 6", "\"1\"", ReadFault::NotANumber, 0, 0},
        {" 6", "-", ReadFault::NotANumber, 0, 0},
        {" 6", "0x10", ReadFault::NotANumber, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("DATA" + c.data + "," + c.item);
        const std::string text = "DATA 0\r\nDATA" + c.data + "," + c.item + ",60,15,11,10,9999\r\nDATA 0\r\n";
        const FormParse p = parseFormText(text);
        EXPECT_EQ(p.fault, c.fault) << p.detail;
        if (c.fault == ReadFault::None) {
            EXPECT_EQ(p.form.FORMHEADER.TOP_ROW, c.top);
            EXPECT_EQ(p.form.FORMHEADER.LEFT_COLUMN, c.left);
        } else {
            EXPECT_EQ(p.line, 2);
        }
    }
}

TEST(FormReaderTest, DamagedFilesAreRefused) {
    const std::string good = fixture("SAMPLE.FRM.txt");
    struct Case {
        const char* what;
        std::string text;
        ReadFault fault;
        int line;  // of the item at fault
    };
    const Case cases[] = {
        {"an empty file", "", ReadFault::MissingItem, 1},
        {"no DATA statement", "REM nothing here\r\n", ReadFault::MissingItem, 2},
        {"the window line's check value", replaced(good, "10,9999", "10,9998"), ReadFault::BadCheck, 34},
        {"the window line's check value missing", replaced(good, "10,9999", "10"), ReadFault::NotANumber, 36},
        {"a label's check value", replaced(good, "\"Name\",1,9999", "\"Name\",1,0"), ReadFault::BadCheck, 45},
        {"a file cut off inside the labels", cutAt(good, "DATA 6,30,"), ReadFault::MissingItem, 47},
        {"a file cut off inside a label line", cutAt(good, ",0,9999\r\n\r\n'---"), ReadFault::MissingItem, 47},
        {"a file cut off inside the fields", cutAt(good, "REM-FIELD NAME, OK"), ReadFault::MissingItem, 23},
        {"a field line missing an item", replaced(good, "\"N\",0,0,0", "\"N\",0,0"), ReadFault::NotANumber, 23},
        {"a number too large", replaced(good, "8,24,20,", "8,24,99999,"), ReadFault::OutOfRange, 21},
        {"a count too large for 16 bits", replaced(good, "DATA 2 ", "DATA 40000 "), ReadFault::OutOfRange, 13},
        {"not a number", replaced(good, "10017", "1OO17"), ReadFault::NotANumber, 21},
        {"an unterminated quote", replaced(good, "\"Name\",1,9999", "\"Name,1,9999"), ReadFault::UnterminatedQuote, 45},
        {"an unterminated go-to character", replaced(good, "\"N\",", "\"N,"), ReadFault::UnterminatedQuote, 21},
        {"more fields than the table holds", replaced(good, "DATA 2 ", "DATA 126 "), ReadFault::BadCount, 13},
        {"a negative field count", replaced(good, "DATA 2 ", "DATA -1 "), ReadFault::BadCount, 13},
        {"more labels than the table holds",
         replaced(good,
                  "DATA 2                   :REM NUMBER OF INPUT FIELDS\r\n\r\n "
                  "REM LABEL",
                  "DATA 101 :REM\r\n\r\n REM LABEL"),
         ReadFault::BadCount, 40},
        {"a field count above the fields in the file", replaced(good, "DATA 2 ", "DATA 3 "), ReadFault::MissingItem,
         90},
        {"a field name without its DATA line", replaced(good, "DATA 1,10017", "XATA 1,10017"),
         ReadFault::NotDataStatement, 21},
        {"binary junk", std::string("\0\x01\xff\"\r\x1a,,\"", 9), ReadFault::MissingItem, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FormParse p = parseFormText(c.text);
        EXPECT_EQ(p.fault, c.fault) << p.detail;
        EXPECT_EQ(p.line, c.line) << p.detail;
        EXPECT_NE(p.detail, "");
        // Nothing of a bad file is kept.
        EXPECT_EQ(p.form.NUMINPT, 0);
        // Several of these files fail after fields or labels were already read, so empty counts
        // and a blank first record show that the partial result was dropped.
        EXPECT_EQ(p.form.NUMTEXT, 0);
        EXPECT_EQ(p.form.FIELDS[1], FIELDREC{});
        EXPECT_EQ(p.form.LABELS[1], LABELREC{});
    }
}

// A file cut off anywhere before the last check value is refused; from there on it reads.
// The one exception is a cut right after "DATA " of the label count: a count of 0.
TEST(FormReaderTest, EveryTruncationIsRefusedUntilTheLastCheckValue) {
    const std::string good = fixture("SAMPLE.FRM.txt");
    // rfind gives the start of the last check value, and adding 4 moves past its digits. What
    // follows in the file is not needed for a complete read.
    const size_t complete = good.rfind("9999") + 4;
    // The search starts at DISPLAYDATA so that it finds the label count and not the field count,
    // which has the same text. Adding 5 keeps "DATA " with its blank: still a DATA statement, but
    // without digits, which reads as 0.
    const size_t noLabels = good.find("DATA 2", good.find("DISPLAYDATA")) + 5;
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        SCOPED_TRACE(cut);
        // The view ends at cut while the rest of the file still follows it in memory, so the
        // reader has to go by the length. A cut after "999" of a check value gives BadCheck, and
        // one inside a quoted text gives UnterminatedQuote.
        const FormParse p = parseFormText(std::string_view(good).substr(0, cut));
        if (cut == noLabels) {
            EXPECT_TRUE(p.ok()) << p.detail;
            EXPECT_EQ(p.form.NUMTEXT, 0);
        } else if (cut >= complete) {
            EXPECT_TRUE(p.ok()) << p.detail;
        } else {
            // Cut inside a field's "DATA" the item is no DATA statement.
            EXPECT_TRUE(p.fault == ReadFault::MissingItem || p.fault == ReadFault::BadCheck ||
                        p.fault == ReadFault::UnterminatedQuote || p.fault == ReadFault::NotDataStatement)
                << p.detail;
        }
    }
}

// Random damage and junk: the reader ends with a result, whatever the bytes.
TEST(FormReaderTest, AnyBytesGiveAResult) {
    const std::string good = fixture("SAMPLE.FRM.txt");
    const std::string alphabet = "DATA ,\"\r\n-+.E0123456789REM-FIELD NAME\x00\xff";
    std::mt19937 rng(99);
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = std::uniform_int_distribution<int>(1, 8)(rng);
        for (int e = 0; e < edits; ++e) {
            // The position may equal text.size(). Inserting there appends and erasing there
            // removes nothing, but overwriting needs the check below. An erase that reaches past
            // the end is cut short by std::string.
            const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(rng);
            const char ch = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
            switch (rng() % 3) {
                case 0: text.insert(at, 1, ch); break;
                case 1:
                    if (at < text.size()) text[at] = ch;
                    break;
                default: text.erase(at, std::uniform_int_distribution<size_t>(0, 40)(rng)); break;
            }
        }
        const FormParse p = parseFormText(text);
        // Some edits hit just comments or blanks and leave a valid form, so both outcomes are
        // allowed. What must hold is that accepted counts stay inside the tables and a refusal
        // explains itself.
        if (p.ok()) {
            EXPECT_GE(p.form.NUMINPT, 0);
            EXPECT_LT(p.form.NUMINPT, kFieldRecords);
            EXPECT_LT(p.form.NUMTEXT, kLabelRecords);
        } else {
            EXPECT_NE(p.detail, "");
        }
    }
    // Long runs of the characters that drive the scanner.
    for (const char ch : std::string(",\" \r\n9")) {
        SCOPED_TRACE(static_cast<int>(ch));
        // A run of 1,048,576 equal characters after the field name marker. No DATA line for the
        // field follows, so the text can never be a complete form, whatever character is repeated.
        EXPECT_FALSE(parseFormText("DATA 1\r\nREM-FIELD NAME," + std::string(1 << 20, ch)).ok());
    }
}

TEST(FormReaderTest, ReadsThroughTheFileLayer) {
    ScratchDir dir;
    writeBytes(dir / "SAMPLE.FRM", fixture("SAMPLE.FRM.txt"));
    writeBytes(dir / "BAD.FRM", replaced(fixture("SAMPLE.FRM.txt"), "10,9999", "10,9998"));

    FormModel m;
    m.reset();
    // An old label is in the model before reading. The comparison with sampleForm() fails if
    // reading adds to the old contents instead of replacing them.
    m.appendLabel({"old", 1, 1, 0});
    m.FORMPATH = dir.path();
    m.FORMFILE = "SAMPLE.FRM";
    m.FORMSPEC = dir / "SAMPLE.FRM";
    ReadResult r = readFormFile(m);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.message, "");
    expectSameForm(m, sampleForm());
    EXPECT_EQ(m.FORMPATH, dir.path());
    EXPECT_EQ(m.FORMFILE, "SAMPLE.FRM");
    EXPECT_EQ(m.FORMSPEC, dir / "SAMPLE.FRM");

    struct Case {
        const char* file;
        ReadFault fault;
        int error;
    };
    // error is nonzero when the file could not be opened, and 0 when it was read but its contents
    // were refused. In the second case fault tells what was wrong.
    const Case cases[] = {
        {"BAD.FRM", ReadFault::BadCheck, 0},
        {"MISSING.FRM", ReadFault::CannotOpen, 76},
        {"", ReadFault::CannotOpen, 75},  // the directory itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FormModel bad = sampleForm();
        // A value that differs from the one in the file, so the check below can tell that a failed
        // read leaves the window header alone although it empties the fields and labels.
        bad.FORMHEADER.TOP_ROW = 3;
        // FORMFILE still says SAMPLE.FRM, a file that exists and reads well. The failures
        // therefore show that FORMSPEC decides which file is opened.
        bad.FORMSPEC = dir / c.file;
        r = readFormFile(bad);
        EXPECT_EQ(r.flag, 1);
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.message, " Error reading form file or file format is incorrect. ");
        EXPECT_NE(r.detail, "");
        EXPECT_EQ(bad.NUMINPT, 0);
        EXPECT_EQ(bad.NUMTEXT, 0);
        EXPECT_EQ(bad.FIELDS[1], FIELDREC{});
        EXPECT_EQ(bad.LABELS[1], LABELREC{});
        EXPECT_EQ(bad.FORMHEADER.TOP_ROW, 3);
        EXPECT_EQ(bad.FORMSPEC, dir / c.file);
        EXPECT_EQ(bad.FORMFILE, "SAMPLE.FRM");
    }
}

}  // namespace
}  // namespace pavix
