// The form model: fixed-length texts, the border code, resequencing and deletion.
#include <gtest/gtest.h>

#include <string>

#include <pavix/forms/form.h>

namespace pavix {
namespace {

// Assignment fills the rest of the fixed length with blanks, and trimmed() takes back only the
// blanks at the end, so blanks a caller puts there can't be told from the fill.
TEST(FormModelTest, FixedTextIsBlankFilledAndCutToItsLength) {
    FixedText<5> t;
    EXPECT_EQ(t.full(), "     ");
    EXPECT_TRUE(t.blank());
    t = "AB";
    EXPECT_EQ(t.full(), "AB   ");
    EXPECT_EQ(t.trimmed(), "AB");
    t = " A B  ";  // only trailing blanks go, and only up to the fixed length
    EXPECT_EQ(t.full(), " A B ");
    EXPECT_EQ(t.trimmed(), " A B");
    // Text past the fixed length is dropped silently: of eleven characters the first five stay.
    t = std::string("TOOLONGNAME");
    EXPECT_EQ(t.full(), "TOOLO");
    // The length 3 is passed explicitly because a string made from the bare literal would end at
    // the NUL and lose the B.
    t = std::string("A\0B", 3);  // any byte is kept as it is
    EXPECT_EQ(t.trimmed(), std::string("A\0B", 3));
}

// The counted length of the trimmed text, across the eight-byte steps of the count.
TEST(FormModelTest, TrimmedSizeIsTheTrimmedTextsLength) {
    // Lengths 8 and 9 lie on an eight-byte step and one past it. The 70 blanks between x and y
    // fill whole steps yet belong to the text, so a count that stopped at the first blank step
    // would give 1 instead of 72.
    const std::string texts[] = {"",
                                 "A",
                                 "Ab",
                                 " A B",
                                 std::string(8, 'x'),
                                 std::string(9, 'x'),
                                 "x" + std::string(70, ' ') + "y",
                                 std::string(78, 'z'),
                                 std::string(77, ' ') + "q",
                                 std::string("A\0B", 3)};
    for (const std::string& t : texts) {
        FixedText<78> f(t);
        EXPECT_EQ(f.trimmedSize(), f.trimmed().size()) << t;
    }
    // Five characters are fewer than one eight-byte step, so the count has to work here without a
    // full step to look at.
    FixedText<5> small("ab ");
    EXPECT_EQ(small.trimmedSize(), 2u);
}

TEST(FormModelTest, BorderCodeAndItsKinds) {
    struct Case {
        int border, line, shadow;
    };
    const Case cases[] = {{11, 1, 10}, {32, 2, 30}, {0, 0, 0}, {40, 0, 40}, {2, 2, 0}};
    for (const Case& c : cases) {
        FormHeader h;
        h.BORDER = c.border;
        EXPECT_EQ(h.lineKind(), c.line) << c.border;
        EXPECT_EQ(h.shadowKind(), c.shadow) << c.border;
        FormHeader k;
        k.setBorderKinds(c.line, c.shadow);
        EXPECT_EQ(k.BORDER, c.border);
    }
    FormHeader h = FormHeader::newForm();
    EXPECT_EQ(h, (FormHeader{6, 11, 60, 15, 11, 0}));
    h.setShadowKind(20);
    EXPECT_EQ(h.BORDER, 21);
    h.setLineKind(2);
    EXPECT_EQ(h.BORDER, 22);
    h.setShadowKind(0);
    EXPECT_EQ(h.BORDER, 2);
}

// A form whose fields are named A, B, C, ... with field i at row 10 + i, column 20 + i.
FormModel formWithFields(int n) {
    // Records count from 1. They are written straight into the array, so NUMINPT has to be set by
    // hand afterwards. Name and position both come from the index, which lets a test see later
    // whether a record moved as a whole.
    FormModel m;
    m.reset();
    for (int i = 1; i <= n; ++i) {
        FIELDREC& f = m.FIELDS[i];
        f.TYPE = kTextField;
        f.NAME = std::string(1, static_cast<char>('A' + i - 1));
        f.CODE = 10007;
        f.ROW = 10 + i;
        f.COLUMN = 20 + i;
        f.WIDTH = 5;
    }
    m.NUMINPT = n;
    return m;
}

// With one letter per field, the string shows both the order and the number of fields in use.
std::string fieldOrder(const FormModel& m) {
    std::string names;
    for (int i = 1; i <= m.NUMINPT; ++i) names += m.FIELDS[i].NAME.trimmed();
    return names;
}

// Record 0 and every record above the count are blank.
void expectBlankOutside(const FormModel& m) {
    // A blank record equals a default-constructed one. The loops begin just past the counts, so a
    // record vacated by a deletion but not cleared fails here.
    EXPECT_EQ(m.FIELDS[0], FIELDREC{});
    for (int i = m.NUMINPT + 1; i < kFieldRecords; ++i) EXPECT_EQ(m.FIELDS[i], FIELDREC{}) << "field " << i;
    EXPECT_EQ(m.LABELS[0], LABELREC{});
    for (int i = m.NUMTEXT + 1; i < kLabelRecords; ++i) EXPECT_EQ(m.LABELS[i], LABELREC{}) << "label " << i;
}

TEST(FormModelTest, ResequencingAField) {
    struct Case {
        const char* what;
        int fields;
        bool isNew;
        int o, s;  // old index (ignored for a new field) and new sequence
        bool ok;
        const char* order;  // names after the change; X is the field written
        int row, column;    // where X stands
    };
    // New fields stand at TOP_ROW 6, LEFT_COLUMN 11 + 1.
    const Case cases[] = {
        {"edited field 4 of 5 moved to 1", 5, false, 4, 1, true, "XABCE", 14, 24},
        {"edited field 2 of 5 moved to 4", 5, false, 2, 4, true, "ACDXE", 12, 22},
        {"edited field kept in place", 3, false, 2, 2, true, "AXC", 12, 22},
        {"edited last field moved to first", 3, false, 3, 1, true, "XAB", 13, 23},
        {"new field with sequence 1 of 3", 3, true, 0, 1, true, "XABC", 6, 12},
        {"new field at the end", 3, true, 0, 4, true, "ABCX", 6, 12},
        {"new field in the middle", 3, true, 0, 2, true, "AXBC", 6, 12},
        {"first field of an empty form", 0, true, 0, 1, true, "X", 6, 12},
        {"new field beyond the end", 3, true, 0, 5, false, "ABC", 0, 0},
        {"new field at sequence 0", 3, true, 0, 0, false, "ABC", 0, 0},
        {"new field on a full form", MAXFIELDS, true, 0, 1, false, nullptr, 0, 0},
        {"edit of a field that is not there", 3, false, 4, 1, false, "ABC", 0, 0},
        {"edit of field 0", 3, false, 0, 1, false, "ABC", 0, 0},
        {"edited field moved beyond the end", 3, false, 1, 4, false, "ABC", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormModel m = formWithFields(c.fields);
        // The copy is what a refused change is compared with; the full form has no order string in
        // its case.
        const FormModel before = m;
        FIELDREC x;
        x.TYPE = kNumericField;
        x.NAME = "X";
        x.CODE = 2;
        x.ROW = 99;  // the dialog's record carries no position of its own
        x.COLUMN = 99;
        x.WIDTH = 8;
        // The sequence is the place in the finished list: moving B of ABCDE to 4 gives ACDXE, with
        // X fourth. A new field may also take the place just after the last one.
        const bool ok = c.isNew ? m.addField(c.s, x) : m.updateField(c.o, c.s, x);
        ASSERT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_EQ(fieldOrder(m), fieldOrder(before));
            EXPECT_EQ(m.NUMINPT, before.NUMINPT);
            continue;
        }
        EXPECT_EQ(fieldOrder(m), c.order);
        const FIELDREC& w = m.FIELDS[c.s];
        EXPECT_EQ(w.NAME.trimmed(), "X");
        EXPECT_EQ(w.CODE, 2);
        EXPECT_EQ(w.WIDTH, 8);
        // An edited field keeps the position it had before the move, so old field 4 stays at row
        // 14, column 24 even as field 1.
        EXPECT_EQ(w.ROW, c.row);
        EXPECT_EQ(w.COLUMN, c.column);
        // The fields that moved took their own positions along.
        for (int i = 1; i <= m.NUMINPT; ++i) {
            if (i == c.s) continue;
            // The letter gives back the index the field was built with: C is 3, so it must still
            // stand at row 13, column 23 wherever it is now.
            const int letter = m.FIELDS[i].NAME.trimmed()[0] - 'A' + 1;
            EXPECT_EQ(m.FIELDS[i].ROW, 10 + letter);
            EXPECT_EQ(m.FIELDS[i].COLUMN, 20 + letter);
        }
        expectBlankOutside(m);
    }
}

// A form whose labels read A, B, C, ... with key character i.
FormModel formWithLabels(int n) {
    // Labels go in through appendLabel, which keeps NUMTEXT itself, so no count is set here.
    // Asking for more than MAXLABELS fails the expectation inside the loop.
    FormModel m;
    m.reset();
    for (int i = 1; i <= n; ++i) {
        LABELREC l;
        l.TEXT = std::string(1, static_cast<char>('A' + i - 1));
        l.ROW = 7;
        l.COLUMN = 12 + i;
        l.KEY_CHAR_POSITION = 1;
        EXPECT_TRUE(m.appendLabel(l));
    }
    return m;
}

std::string labelOrder(const FormModel& m) {
    std::string texts;
    for (int i = 1; i <= m.NUMTEXT; ++i) texts += m.LABELS[i].TEXT.trimmed();
    return texts;
}

TEST(FormModelTest, DeletingALabelOrAField) {
    struct Case {
        int count, n;
        bool ok;
        const char* order;
    };
    // The same cases run on labels and fields. Index 0 and an index past the count are refused and
    // leave order and count alone. The full case loses D and keeps nine letters, which fits a
    // MAXLABELS of 10.
    const Case cases[] = {
        {1, 1, true, ""},    // the only one: count 0, record 1 blank
        {3, 2, true, "AC"},  // field 3 becomes field 2 (object code 103 -> 102)
        {3, 1, true, "BC"},   {3, 3, true, "AB"},   {MAXLABELS, 4, true, "ABCEFGHIJ"},
        {3, 0, false, "ABC"}, {3, 4, false, "ABC"}, {0, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " of " << c.count);
        FormModel labels = formWithLabels(c.count);
        EXPECT_EQ(labels.deleteLabel(c.n), c.ok);
        EXPECT_EQ(labelOrder(labels), c.order);
        EXPECT_EQ(labels.NUMTEXT, c.ok ? c.count - 1 : c.count);
        expectBlankOutside(labels);

        FormModel fields = formWithFields(c.count);
        EXPECT_EQ(fields.deleteField(c.n), c.ok);
        EXPECT_EQ(fieldOrder(fields), c.order);
        EXPECT_EQ(fields.NUMINPT, c.ok ? c.count - 1 : c.count);
        expectBlankOutside(fields);
    }
}

TEST(FormModelTest, LabelsStopAtTheLimitAndANewOneStartsBlank) {
    FormModel m = formWithLabels(MAXLABELS);
    EXPECT_FALSE(m.appendLabel(LABELREC{}));
    EXPECT_EQ(m.NUMTEXT, MAXLABELS);
    // After deleting, the vacated record holds nothing of the old last label.
    ASSERT_TRUE(m.deleteLabel(1));
    // Deleting label 1 moves the others down by one, so the last record is the one left over.
    EXPECT_EQ(m.LABELS[MAXLABELS], LABELREC{});
    // Every label was built with key character 1, so a 0 here shows that the old value is gone.
    EXPECT_EQ(m.LABELS[MAXLABELS].KEY_CHAR_POSITION, 0);
}

TEST(FormModelTest, ResetKeepsTheIdentityAndBlanksTheRest) {
    FormModel m = formWithFields(4);
    m.appendLabel(LABELREC{"Name", 8, 14, 1});
    // All six values differ from those of newForm(), so a header value that reset() left alone
    // would show.
    m.FORMHEADER = {2, 3, 40, 10, 32, 10};
    m.FORMPATH = "/home/ann/forms/";
    // The name is given without an extension; the call adds .FRM and joins the path set just
    // before into FORMSPEC.
    m.setFormFile("ORDERS");
    EXPECT_EQ(m.FORMFILE, "ORDERS.FRM");
    EXPECT_EQ(m.FORMSPEC, "/home/ann/forms/ORDERS.FRM");

    m.reset();
    EXPECT_EQ(m.NUMINPT, 0);
    EXPECT_EQ(m.NUMTEXT, 0);
    EXPECT_EQ(m.FORMHEADER, FormHeader::newForm());
    EXPECT_EQ(m.FORMSPEC, "/home/ann/forms/ORDERS.FRM");
    // With both counts at 0, this covers each record of the two arrays.
    expectBlankOutside(m);
}

TEST(FormModelTest, FieldNamesCompareWithoutTrailingBlanks) {
    FormModel m = formWithFields(3);
    m.FIELDS[2].NAME = "NAME";
    EXPECT_EQ(m.findFieldName("NAME   "), 2);
    EXPECT_EQ(m.findFieldName("NAME"), 2);
    // The second argument is an index to pass over; without it the same search finds field 2.
    EXPECT_EQ(m.findFieldName("NAME", 2), 0);  // the field being edited is not its own duplicate
    EXPECT_EQ(m.findFieldName("NAM"), 0);
    // A leading blank counts as part of the name, unlike the trailing ones above.
    EXPECT_EQ(m.findFieldName(" NAME"), 0);
}

}  // namespace
}  // namespace pavix
