// The form file writer: the worked example and the empty form byte for byte, and the rules
// for counts, names and quoted texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>

#include "forms/form_fixtures.h"

namespace pavix {
namespace {

using namespace testing_forms;

// A form with no fields and no labels. The name is set after the reset, so it goes into a model
// that is already cleared.
FormModel emptyForm(const std::string& name) {
    FormModel m;
    m.reset();
    m.setFormFile(name);
    return m;
}

// The line count follows from the table sizes: 79 fixed lines, three for each of the two fields
// and two for each of the two labels make 89.
TEST(FormWriterTest, WorkedExampleByteForByte) {
    const std::string text = formFileText(sampleForm());
    EXPECT_EQ(text, fixture("SAMPLE.FRM.txt"));
    EXPECT_EQ(formFileLines(sampleForm()).size(), 89u);
}

TEST(FormWriterTest, EmptyFormByteForByte) {
    EXPECT_EQ(formFileText(emptyForm("ORDERS")), fixture("ORDERS.FRM.txt"));
    EXPECT_EQ(formFileLines(emptyForm("ORDERS")).size(), 79u);
}

// Where the field and label lines go, with and without either table.
TEST(FormWriterTest, TablesOfAnySizeKeepTheFixedLinesInPlace) {
    struct Case {
        int fields, labels;
    };
    // The sizes cover each table empty while the other is filled, both with one entry, and both at
    // their limits.
    const Case cases[] = {{0, 0}, {0, 2}, {2, 0}, {1, 1}, {MAXFIELDS, MAXLABELS}};
    // The baseline has the same form name as the models below, so a fixed line that carries the
    // name still compares equal.
    const std::vector<std::string> empty = formFileLines(emptyForm("T"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, " << c.labels << " labels");
        FormModel m = emptyForm("T");
        // Fields are numbered from 1, and the number is also the position given to addField.
        for (int i = 1; i <= c.fields; ++i) {
            FIELDREC f;
            f.TYPE = kDateField;
            f.NAME = "D" + std::to_string(i);
            f.CODE = 8;
            f.WIDTH = 8;
            ASSERT_TRUE(m.addField(i, f));
        }
        for (int i = 1; i <= c.labels; ++i) ASSERT_TRUE(m.appendLabel({"L" + std::to_string(i), 7, 12, 0}));
        const std::vector<std::string> lines = formFileLines(m);
        ASSERT_EQ(lines.size(), 79u + 3u * c.fields + 2u * c.labels);

        // The 19 blanks follow the number whatever its length, so the remark moves one column
        // right when the count has two digits.
        EXPECT_EQ(lines[12], "DATA " + std::to_string(c.fields) + std::string(19, ' ') + ":REM NUMBER OF INPUT FIELDS");
        // Lines 1-19, then three per field, then the fixed lines 20-38.
        for (int i = 0; i < 19; ++i) {
            if (i == 12) continue;  // the count, checked above
            EXPECT_EQ(lines[i], empty[i]) << "line " << i + 1;
        }
        for (int f = 0; f < c.fields; ++f) {
            // Each field takes three lines: its name, its data and an empty one. Field 2 (f = 1)
            // starts at index 22.
            const size_t at = 19 + 3 * f;
            // The name is padded to 12 characters: "D1" gets ten blanks and "D10" gets nine.
            EXPECT_EQ(lines[at], "REM-FIELD NAME, D" + std::to_string(f + 1) + std::string(f + 1 < 10 ? 10 : 9, ' '));
            EXPECT_EQ(lines[at + 1].rfind("DATA 3,8,", 0), 0u) << lines[at + 1];
            EXPECT_EQ(lines[at + 2], "");
        }
        // Every fixed line after the fields is shifted by three per field. With two fields
        // fieldsEnd is 25, so the label count, at index 33 in the empty form, is found at index
        // 39.
        const size_t fieldsEnd = 19 + 3 * c.fields;
        for (int i = 19; i < 38; ++i) {
            if (i == 33) {
                // The label count line ends in the same remark as the field count line.
                EXPECT_EQ(lines[fieldsEnd + i - 19],
                          "DATA " + std::to_string(c.labels) + std::string(19, ' ') + ":REM NUMBER OF INPUT FIELDS");
                continue;
            }
            EXPECT_EQ(lines[fieldsEnd + i - 19], empty[i]) << "line " << i + 1;
        }
        // The 19 fixed lines at indexes 19 to 37 of the empty form stand between the fields and
        // the first label.
        const size_t labelsAt = fieldsEnd + 19;
        for (int l = 0; l < c.labels; ++l) {
            // Row, column, quoted text and key position, closed by the check value 9999 that the
            // loader looks for.
            EXPECT_EQ(lines[labelsAt + 2 * l], "DATA 7,12,\"L" + std::to_string(l + 1) + "\",0,9999");
            EXPECT_EQ(lines[labelsAt + 2 * l + 1], "");
        }
        // The two procedures follow in full.
        const size_t tail = labelsAt + 2 * c.labels;
        for (size_t i = 38; i < 79; ++i) EXPECT_EQ(lines[tail + i - 38], empty[i]) << "line " << i + 1;
    }
}

// One field or label line for each rule about values.
TEST(FormWriterTest, ValuesAreWrittenAsStored) {
    struct Case {
        const char* what;
        FIELDREC field;
        const char* nameLine;
        const char* dataLine;
    };
    // Position and width are the same in every case, so the expected lines differ only in what the
    // case is about. The members not set here keep their defaults and come out as the closing
    // 0,0,0.
    auto field = [](const char* name, int type, int code, const char* restrict, const char* go) {
        FIELDREC f;
        f.TYPE = type;
        f.NAME = name;
        f.CODE = code;
        f.ROW = 9;
        f.COLUMN = 15;
        f.WIDTH = 4;
        f.RESTRICT = restrict;
        f.GOTO = go;
        return f;
    };
    const Case cases[] = {
        {"blank go-to character", field("A", 1, 7, "", ""), "REM-FIELD NAME, A           ",
         "DATA 1,7,9,15,4,\"\",\"\",0,0,0"},
        {"restrict string without trailing blanks", field("CODE", 1, 10017, "0123 ABC  ", "C"),
         "REM-FIELD NAME, CODE        ", "DATA 1,10017,9,15,4,\"0123 ABC\",\"C\",0,0,0"},
        {"full restrict string", field("R", 1, 7, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+*/()", ""),
         "REM-FIELD NAME, R           ", "DATA 1,7,9,15,4,\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+*/()\",\"\",0,0,0"},
        {"twelve-letter name", field("ABCDEFGHIJKL", 2, 102, "", ""), "REM-FIELD NAME, ABCDEFGHIJKL",
         "DATA 2,102,9,15,4,\"\",\"\",0,0,0"},
        {"mouse-select field", field("PICK", 5, 30107, "", ""), "REM-FIELD NAME, PICK        ",
         "DATA 5,30107,9,15,4,\"\",\"\",0,0,0"},
        {"negative numbers", field("N", 2, -5, "", ""), "REM-FIELD NAME, N           ",
         "DATA 2,-5,9,15,4,\"\",\"\",0,0,0"},
        {"code page 437 bytes", field("\x8E\x99", 1, 7, "\xB3\xC4", "\x81"), "REM-FIELD NAME, \x8E\x99          ",
         "DATA 1,7,9,15,4,\"\xB3\xC4\",\"\x81\",0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormModel m = emptyForm("V");
        // The record goes straight into slot 1, the first one in use, and the count is set by
        // hand. This way the writer gets the values just as the table states them, without
        // addField in between.
        m.FIELDS[1] = c.field;
        m.NUMINPT = 1;
        const std::vector<std::string> lines = formFileLines(m);
        // With one field, its name and data lines are at indexes 19 and 20, right after the first
        // 19 fixed lines.
        EXPECT_EQ(lines[19], c.nameLine);
        EXPECT_EQ(lines[20], c.dataLine);
    }

    FormModel m = emptyForm("V");
    m.FORMHEADER = {1, 1, 80, 25, 0, 8};
    m.appendLabel({"  \xDB caf\x82  ", -1, 2, 3});  // leading blanks stay, trailing ones go
    const std::vector<std::string> lines = formFileLines(m);
    // Without fields nothing is shifted, so the window line stays at index 27 and the first label
    // starts at index 38.
    EXPECT_EQ(lines[27], "DATA 1,1,80,25,0,8,9999");
    EXPECT_EQ(lines[38], "DATA -1,2,\"  \xDB caf\x82\",3,9999");
}

// A negative count is written as 0 and one that is too large as the last usable slot. Slot 0 holds
// no label, hence kLabelRecords - 1. The number of label lines has to follow the held count too,
// or the file would announce more labels than it contains.
TEST(FormWriterTest, CountsThatDoNotFitTheTablesAreHeldToThem) {
    FormModel m = emptyForm("X");
    m.NUMINPT = -3;
    m.NUMTEXT = 5000;
    const std::vector<std::string> lines = formFileLines(m);
    ASSERT_EQ(lines.size(), 79u + 2u * (kLabelRecords - 1));
    EXPECT_EQ(lines[12], "DATA 0                   :REM NUMBER OF INPUT FIELDS");
    EXPECT_EQ(lines[33],
              "DATA " + std::to_string(kLabelRecords - 1) + std::string(19, ' ') + ":REM NUMBER OF INPUT FIELDS");
}

}  // namespace
}  // namespace pavix
