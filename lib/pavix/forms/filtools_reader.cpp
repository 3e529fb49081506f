// FILTOOLS: the model from the text of a form file.
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "../platform/files.h"
#include "filtools_reader.h"

namespace pavix {
namespace {

// Turns the text of a form file into a model, or into a fault with its line and a description.
// FormItemScanner cuts the text into items; Reader takes them strictly in order, fields first,
// then the window line, then labels, and stops at the first failure. Reader and scanner both hold
// a position in the text, so every item is consumed once and nothing is read again. readFormFile
// puts the file system in front and copies a parsed form to the caller after the whole text was
// accepted.
constexpr int kCheckValue = 9999;
constexpr int kMinValue = -32768;
constexpr int kMaxValue = 32767;
// Digits beyond this magnitude cannot give a 16-bit value; accumulating stops there.
constexpr long long kSaturation = 1000000;

enum class Number { Ok, NotANumber, OutOfRange };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number item: blanks, an optional sign, decimal digits, blanks.
Number integerItem(std::string_view s, int& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t digits = i;
    long long v = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        // Further digits are passed over once v reaches the limit, so "12345678" stops at 1234567,
        // which cannot overflow and is still out of range.
        if (v < kSaturation) v = v * 10 + (s[i] - '0');
    }
    // Blanks or a sign alone are not a number here, whereas leadingNumber reads them as 0.
    if (i == digits) return Number::NotANumber;
    while (i < s.size() && s[i] == ' ') ++i;
    // The whole item must be used up, so "12x" is refused. value is written only on success.
    if (i != s.size()) return Number::NotANumber;
    if (negative) v = -v;
    if (v < kMinValue || v > kMaxValue) return Number::OutOfRange;
    value = static_cast<int>(v);
    return Number::Ok;
}

// The number at the start of s as far as it goes: blanks, sign, digits, a fraction and an
// exponent (E or D); no digits at all reads as 0. Rounded to the nearest integer (halves
// to even).
Number leadingNumber(std::string_view s, int& value) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // A plus sign is dropped because std::from_chars does not accept one in front of a number.
        if (s[i] == '-') number += '-';
        ++i;
    }
    bool anyDigit = false;
    for (; i < s.size() && isDigit(s[i]); ++i, anyDigit = true) number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i, anyDigit = true) number += s[i];
    }
    // number may hold just a sign or a point by now, which std::from_chars would reject.
    if (!anyDigit) {
        value = 0;
        return Number::Ok;
    }
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        // The exponent is collected apart and joined only when it has a digit, so "5E" reads as 5.
        // D becomes e, the one exponent letter std::from_chars knows.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j) exponent += s[j];
            number += exponent;
        }
    }
    double d = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
    // An exponent beyond what a double can hold, as in 1E999, ends here.
    if (ec != std::errc() || end != number.data() + number.size()) return Number::OutOfRange;
    // Rounding comes before the range test, so 32767.4 is accepted as 32767 and 32767.6 is
    // refused.
    d = std::nearbyint(d);
    if (!(d >= kMinValue && d <= kMaxValue)) return Number::OutOfRange;
    value = static_cast<int>(d);
    return Number::Ok;
}

// Reads the values of a form file in the writer's order.
class Reader {
public:
    explicit Reader(std::string_view text) : scan_(text) {}

    // The tables are cleared again on failure, so records read before the fault do not survive.
    // The result is moved out, so a Reader serves for one run.
    FormParse run() {
        FormModel& m = out_.form;
        m.clearTables();
        if (!read()) m.clearTables();
        return std::move(out_);
    }

private:
    bool read() {
        FormModel& m = out_.form;
        int numinpt = 0;
        if (!nextData(numinpt, "the number of fields")) return false;
        // The count must be checked before the loop, because i indexes the fixed table directly.
        if (!count(numinpt, kFieldRecords - 1, "fields")) return false;
        for (int i = 1; i <= numinpt; ++i) {
            FIELDREC& f = m.FIELDS[i];
            if (!fieldName(i)) return false;
            FormItem name;
            if (!item(name, "a field name")) return false;
            f.NAME = name.text;
            FormItem first;
            if (!item(first, "a field line")) return false;
            // This item must be the DATA line itself. Skipping ahead as nextData does would take a
            // later DATA line for this field when its own is missing.
            if (!isDataStatement(first)) {
                return fail(ReadFault::NotDataStatement, first.line,
                            "the line after field " + std::to_string(i) + "'s name is not its DATA line");
            }
            if (!dataValue(first, f.TYPE, "a field type")) return false;
            if (!number(f.CODE, "a field code") || !number(f.ROW, "a field row") ||
                !number(f.COLUMN, "a field column") || !number(f.WIDTH, "a field width")) {
                return false;
            }
            std::string restrict, go;
            if (!text(restrict, "a restrict string") || !text(go, "a go-to character")) return false;
            f.RESTRICT = restrict;
            f.GOTO = go;
            if (!number(f.HOTCHARPOS, "a key character position") || !number(f.CURPOS, "a cursor position") ||
                !number(f.BRACKET, "a bracket flag")) {
                return false;
            }
            // Raised after a field is complete, so the count covers only fully read records.
            m.NUMINPT = i;
        }

        FormHeader& h = m.FORMHEADER;
        // The first value shares its item with the DATA keyword and the rest are plain items. The
        // || chain stops at the first failure, which keeps the fault already recorded.
        if (!nextData(h.TOP_ROW, "the window line") || !number(h.LEFT_COLUMN, "the left column") ||
            !number(h.WIDTH, "the width") || !number(h.ROWS, "the rows") || !number(h.BORDER, "the border") ||
            !number(h.DATEFORMAT, "the date format") || !check("the window line")) {
            return false;
        }

        int numtext = 0;
        if (!nextData(numtext, "the number of labels")) return false;
        if (!count(numtext, kLabelRecords - 1, "labels")) return false;
        for (int i = 1; i <= numtext; ++i) {
            LABELREC& l = m.LABELS[i];
            std::string labelText;
            // Each label line ends with its own check value, so a missing or extra item is noticed
            // on that line rather than shifting the labels after it.
            if (!nextData(l.ROW, "a label line") || !number(l.COLUMN, "a label column") ||
                !text(labelText, "a label text") || !number(l.KEY_CHAR_POSITION, "a label key character") ||
                !check("a label line")) {
                return false;
            }
            l.TEXT = labelText;
            m.NUMTEXT = i;
        }
        return true;
    }

    // Returns false so that callers can record the fault and leave in one statement.
    bool fail(ReadFault fault, int line, const std::string& detail) {
        out_.fault = fault;
        out_.line = line;
        out_.detail = line > 0 ? "line " + std::to_string(line) + ": " + detail : detail;
        return false;
    }

    bool item(FormItem& it, const char* what) {
        if (scan_.next(it)) {
            // Kept for count and check, which judge a value after its item is gone and still have
            // to report a line.
            lastLine_ = it.line;
            return true;
        }
        return fail(ReadFault::MissingItem, scan_.line(), std::string("the file ends before ") + what);
    }

    bool number(int& value, const char* what) {
        FormItem it;
        if (!item(it, what)) return false;
        // A number in quotes is refused even if it consists of digits.
        const Number n = it.quoted ? Number::NotANumber : integerItem(it.text, value);
        if (n == Number::NotANumber)
            return fail(ReadFault::NotANumber, it.line, std::string(what) + " is not a number");
        if (n == Number::OutOfRange) return fail(ReadFault::OutOfRange, it.line, std::string(what) + " is too large");
        return true;
    }

    bool text(std::string& value, const char* what) {
        FormItem it;
        if (!item(it, what)) return false;
        if (!it.closed) return fail(ReadFault::UnterminatedQuote, it.line, std::string(what) + " has no closing quote");
        value = std::move(it.text);
        return true;
    }

    bool dataValue(const FormItem& it, int& value, const char* what) {
        // Needs an item that passed isDataStatement. Dropping four characters removes the keyword
        // and leaves the blank, which leadingNumber skips: "DATA 3" becomes " 3" and gives 3.
        if (leadingNumber(std::string_view(it.text).substr(4), value) == Number::Ok) return true;
        return fail(ReadFault::OutOfRange, it.line, std::string(what) + " is too large");
    }

    // Skips items up to the next DATA statement and takes the number it carries.
    bool nextData(int& value, const char* what) {
        FormItem it;
        // Remarks and program lines between DATA statements are passed over here; a quoted item
        // does not count as a DATA statement.
        do {
            if (!item(it, what)) return false;
        } while (!isDataStatement(it));
        return dataValue(it, value, what);
    }

    // Skips items up to the next "REM-FIELD NAME".
    bool fieldName(int i) {
        const std::string what = "the name of field " + std::to_string(i);
        FormItem it;
        // The scanner splits at the comma, so the marker arrives as an item of its own and the
        // name is the next item.
        do {
            if (!item(it, what.c_str())) return false;
        } while (it.text != "REM-FIELD NAME");
        return true;
    }

    bool count(int n, int most, const char* what) {
        if (n >= 0 && n <= most) return true;
        return fail(ReadFault::BadCount, lastLine_,
                    std::to_string(n) + " " + what + " (at most " + std::to_string(most) + ")");
    }

    bool check(const char* what) {
        int value = 0;
        if (!number(value, "a check value")) return false;
        if (value == kCheckValue) return true;
        return fail(ReadFault::BadCheck, lastLine_,
                    std::string("the check value of ") + what + " is " + std::to_string(value) + ", not 9999");
    }

    FormItemScanner scan_;
    FormParse out_;
    int lastLine_ = 0;  // line of the last item taken
};

}  // namespace

bool FormItemScanner::atLineEnd() const {
    return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

// Call only when atLineEnd is true, since the character at pos_ is read unchecked. CR LF counts as
// one line end, and a lone CR or LF also counts as one.
void FormItemScanner::skipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

// Every true return moves pos_ forward by at least one character, so a loop over next ends on any
// text.
bool FormItemScanner::next(FormItem& item) {
    const std::size_t n = text_.size();
    for (;;) {
        while (pos_ < n && text_[pos_] == ' ') ++pos_;
        // A comma at the very end of the text, with no line end after it, yields no empty item.
        if (pos_ >= n) return false;
        if (!atLineEnd()) break;
        if (afterComma_) {  // "X," at the end of a line: an empty last item
            afterComma_ = false;
            // The line number is taken before skipLineEnd advances it, so the item reports the
            // line it stands on.
            item = FormItem{"", false, true, line_};
            skipLineEnd();
            return true;
        }
        skipLineEnd();  // an empty line
    }

    item = FormItem{};
    item.line = line_;
    if (text_[pos_] == '"') {
        // Commas inside quotes belong to the text. A missing closing quote ends the item at the
        // line end, so the damage stays on one line. Anything between the closing quote and the
        // next comma is dropped: "AB"x,5 gives AB and then 5.
        item.quoted = true;
        const std::size_t start = ++pos_;
        while (pos_ < n && text_[pos_] != '"' && !atLineEnd()) ++pos_;
        item.text = std::string(text_.substr(start, pos_ - start));
        if (pos_ < n && text_[pos_] == '"') {
            ++pos_;
        } else {
            item.closed = false;
        }
        while (pos_ < n && text_[pos_] != ',' && !atLineEnd()) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < n && text_[pos_] != ',' && !atLineEnd()) ++pos_;
        // Trailing blanks stay in the item; integerItem skips them for numbers.
        item.text = std::string(text_.substr(start, pos_ - start));
    }

    // Set again only when this item ended at a comma: "1,2" on a line gives two items, while "1,"
    // gives 1 and an empty one.
    afterComma_ = false;
    if (pos_ < n) {
        if (text_[pos_] == ',') {
            ++pos_;
            afterComma_ = true;
        } else {
            // The line end is consumed along with the item, so the next call starts on the new
            // line.
            skipLineEnd();
        }
    }
    return true;
}

bool isDataStatement(const FormItem& item) {
    // The blank after the keyword is required, and the quoted test keeps a label text beginning
    // with DATA from passing as a statement.
    return !item.quoted && item.text.size() >= 5 && item.text.compare(0, 5, "DATA ") == 0;
}

FormParse parseFormText(std::string_view text) {
    return Reader(text).run();
}

// On any failure the caller's tables are cleared, so a form loaded earlier does not remain. The
// header is left as it was.
ReadResult readFormFile(FormModel& form, FileSystem& fs) {
    std::string text;
    FileIdentity identity;
    const FileStatus st = fs.readFile(form.FORMSPEC, text, kLargestFormFile, &identity);
    if (!st.ok()) {
        form.clearTables();
        return {1, ReadFault::CannotOpen, st.error, kReadErrorTitle, st.detail, {}};
    }
    FormParse parsed = parseFormText(text);
    if (!parsed.ok()) {
        form.clearTables();
        return {1, parsed.fault, 0, kReadErrorTitle, parsed.detail, {}};
    }
    // Copied member by member so that FORMSPEC, the path just read, is kept; the parsed model was
    // never given one.
    form.FORMHEADER = parsed.form.FORMHEADER;
    form.LABELS = parsed.form.LABELS;
    form.FIELDS = parsed.form.FIELDS;
    form.NUMTEXT = parsed.form.NUMTEXT;
    form.NUMINPT = parsed.form.NUMINPT;
    ReadResult r;
    // The identity is handed out only for an accepted file; a later saveFormFile can take it as
    // the expected one.
    r.identity = identity;
    return r;
}

ReadResult readFormFile(FormModel& form) {
    return readFormFile(form, files());
}

}  // namespace pavix
