// The form being designed: its identity (directory and file), the window header, the label
// table and the field table with their counts. Plain data with the few operations that keep
// the tables consistent; no screen, toolkit or file code, so the writer, the reader, the
// information listing and the canvas all work on the same model.
//
// Numbering: records are numbered from 1 as on the screen and in the file. Record 0 of each
// table is never used and stays blank; it is what a vacated record is blanked from. Every
// record above the count is blank as well. A field's sequence is its index in FIELDS.
//
// Texts hold code page 437 bytes exactly as typed or read; nothing here converts them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Limits fixed at start-up.
inline constexpr int MAXLABELS = 10;
inline constexpr int MAXFIELDS = 15;

// Capacity of the tables (records 0 .. 100 and 0 .. 125): object codes of labels run up to
// 100 and those of fields up to 226, far above the limits.
inline constexpr int kLabelRecords = 101;
inline constexpr int kFieldRecords = 126;

// Field types (FIELDREC::TYPE).
enum FieldType : int { kTextField = 1, kNumericField = 2, kDateField = 3, kButtonField = 4, kMouseSelectField = 5 };

// A fixed-length text member: always exactly N characters, blank-filled on the right.
// Assigning a longer text keeps its first N characters. Users of the text take it with the
// trailing blanks removed (trimmed()); the file's field-name line uses all N (full()).
template <std::size_t N>
class FixedText {
public:
    FixedText() { text_.fill(' '); }
    FixedText(std::string_view s) { assign(s); }  // implicit: a record member is set from a text
    FixedText(const char* s) : FixedText(std::string_view(s)) {}
    FixedText(const std::string& s) : FixedText(std::string_view(s)) {}
    FixedText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    FixedText& operator=(const char* s) { return *this = std::string_view(s); }
    FixedText& operator=(const std::string& s) { return *this = std::string_view(s); }

    std::string full() const { return std::string(text_.data(), N); }
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && text_[n - 1] == ' ') --n;
        return std::string(text_.data(), n);
    }
    // The length of trimmed(), without making the text: blanks are skipped eight at a time.
    std::size_t trimmedSize() const {
        std::size_t n = N;
        constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
        while (n >= 8) {
            std::uint64_t w;
            std::memcpy(&w, text_.data() + n - 8, 8);
            if (w != kBlanks) break;
            n -= 8;
        }
        while (n > 0 && text_[n - 1] == ' ') --n;
        return n;
    }
    bool blank() const { return trimmed().empty(); }
    static constexpr std::size_t size() { return N; }
    bool operator==(const FixedText&) const = default;

private:
    void assign(std::string_view s) {
        text_.fill(' ');
        s.copy(text_.data(), N);
    }
    std::array<char, N> text_;
};

// The form window: position and size borders included, border code and date format.
struct FormHeader {
    int TOP_ROW = 0;      // screen row of the top border
    int LEFT_COLUMN = 0;  // screen column of the left border
    int WIDTH = 0;        // columns, both side borders included
    int ROWS = 0;         // rows, top and bottom borders included
    int BORDER = 0;       // shadow kind + border line kind (11 = lower-right shadow, single line)
    int DATEFORMAT = 0;   // 0 not set, 10 full year, 8 partial year; also the width of date fields

    // Border line kind: 0 none, 1 single line, 2 double line.
    int lineKind() const { return BORDER % 10; }
    // Shadow kind: 0 none, 10 lower right, 20 lower left, 30 upper left, 40 upper right.
    int shadowKind() const { return BORDER - BORDER % 10; }
    // Changing either kind recomputes BORDER from both.
    void setBorderKinds(int line, int shadow) { BORDER = shadow + line; }
    void setLineKind(int line) { setBorderKinds(line, shadowKind()); }
    void setShadowKind(int shadow) { setBorderKinds(lineKind(), shadow); }

    // The values of a new form: 60 x 15 at row 6, column 11, single line, lower-right shadow.
    static FormHeader newForm() { return FormHeader{6, 11, 60, 15, 11, 0}; }
    bool operator==(const FormHeader&) const = default;
};

// One label: a line of constant text on the form.
struct LABELREC {
    FixedText<78> TEXT;         // visible text = TEXT.trimmed()
    int ROW = 0;                // screen row
    int COLUMN = 0;             // screen column of the first character
    int KEY_CHAR_POSITION = 0;  // 1-based position in the visible text of the key character; 0 none
    bool operator==(const LABELREC&) const = default;
};

// One input field, button or mouse-select field.
struct FIELDREC {
    int TYPE = 0;            // FieldType: 1 text, 2 numeric, 3 date, 4 button, 5 mouse select
    FixedText<12> NAME;      // upper case; compared without trailing blanks
    int CODE = 0;            // field code, see forms/fieldcode.h
    int ROW = 0;             // screen row
    int COLUMN = 0;          // screen column of the first character
    int WIDTH = 0;           // character cells; for a date field always DATEFORMAT
    FixedText<42> RESTRICT;  // RESTRICT$: characters a text field accepts; blank = any
    FixedText<1> GOTO;       // GOTO$: the go-to character; blank = none
    int HOTCHARPOS = 0;      // button: position of the key-colour character; 0 none
    int CURPOS = 0;          // button: cursor position when it becomes active; 0 none
    int BRACKET = 0;         // button: 1 = first and last character in the bracket colour
    bool operator==(const FIELDREC&) const = default;
};

// Object codes of the canvas: label n is n, field n is n + 100, the form window 255.
inline constexpr int kNoObject = 0;
inline constexpr int kFormObject = 255;
inline constexpr int kFieldObjectBase = 100;
constexpr int labelObject(int n) {
    return n;
}
constexpr int fieldObject(int n) {
    return n + kFieldObjectBase;
}

struct FormModel {
    std::string FORMPATH;  // directory of the form file, absolute, ending in "/"
    std::string FORMFILE;  // file name with ".FRM", e.g. SAMPLE.FRM; prefix of the generated names
    std::string FORMSPEC;  // FORMPATH + FORMFILE: the file saved to and read from

    FormHeader FORMHEADER;
    std::array<LABELREC, kLabelRecords> LABELS{};
    std::array<FIELDREC, kFieldRecords> FIELDS{};
    int NUMTEXT = 0;  // labels 1 .. NUMTEXT
    int NUMINPT = 0;  // fields 1 .. NUMINPT, in sequence order

    // New form: both tables blank, both counts 0, the header of a new form. The form's
    // identity (FORMPATH, FORMFILE, FORMSPEC) is left as it is.
    void reset();
    // Blanks both tables and sets both counts to 0; the header is left as it is.
    void clearTables();

    // FORMFILE := name + ".FRM" and FORMSPEC := FORMPATH + FORMFILE.
    void setFormFile(const std::string& name);

    // Adds a label as number NUMTEXT + 1. False (nothing changed) when NUMTEXT >= MAXLABELS.
    bool appendLabel(const LABELREC& rec);

    // Adds a new field with sequence s (1 .. NUMINPT + 1): the fields from s on move one
    // place up, and the new field stands at ROW = TOP_ROW, COLUMN = LEFT_COLUMN + 1 whatever
    // rec says. False (nothing changed) when NUMINPT >= MAXFIELDS or s is out of range.
    bool addField(int s, const FIELDREC& rec);
    // Replaces field o by rec and moves it to sequence s (1 .. NUMINPT); the fields between
    // o and s move one place towards o. The field keeps its ROW and COLUMN. False (nothing
    // changed) when o or s is out of range.
    bool updateField(int o, int s, const FIELDREC& rec);

    // Deletes label or field n (1 .. count): every later record moves down one place, the
    // last one is blanked and the count drops by one. False (nothing changed) when n is out
    // of range.
    bool deleteLabel(int n);
    bool deleteField(int n);

    // Index of the field named name (compared without trailing blanks) other than field
    // except; 0 when there is none.
    int findFieldName(const std::string& name, int except = 0) const;

private:
    void moveField(int o, int s, const FIELDREC& rec, bool isNew);
};

// The form the designer works on, for the whole run.
FormModel& formModel();

}  // namespace pavix
PAVIX_API_END
