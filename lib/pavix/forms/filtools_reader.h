// FILTOOLS: reading a form file back into the model. The reader does not parse the file as
// program text: it scans it as a stream of comma-separated items, skips everything that is
// not a DATA statement and takes the numbers and strings of the DATA statements in the
// order in which the writer (forms/filtools.h) puts them. Files written by the designer,
// and files edited by hand within that layout, read back into the same form.
//
// Items:
//   - blanks at the start of an item are skipped, and so are empty lines (an item that
//     starts right after a comma is on that line, so "X," at a line end ends in an empty item);
//   - an item starting with a double quote runs to the next double quote on its line; the
//     quotes are not part of it, and anything up to the next comma or line end is dropped;
//     a quote left open at the line end makes the file bad when the item's value is used;
//   - any other item runs to the next comma or line end;
//   - lines end in CR LF, LF or CR.
// A DATA statement item starts with "DATA" and a blank; the number it carries is the text
// from its fifth character on read as a decimal number up to the first character that
// cannot continue it (none: 0), rounded to an integer. A number item is an optionally signed
// decimal integer (blanks after it are allowed). Every number must fit in 16 bits.
#pragma once

#include <string>
#include <string_view>

#include "../export.h"
#include "../platform/files.h"
#include "form.h"

PAVIX_API_BEGIN
namespace pavix {

// The largest file taken for a form file: far more than the tables can fill (about 50 000
// bytes), and little enough that a mistaken choice of a huge file is refused at once.
inline constexpr std::size_t kLargestFormFile = 1 << 20;

// Title of the message box shown when a form file cannot be read.
inline constexpr char kReadErrorTitle[] = " Error reading form file or file format is incorrect. ";

// Why a form file was refused.
enum class ReadFault {
    None,
    CannotOpen,         // the file could not be read at all
    MissingItem,        // the end of the file came before an item that is needed
    NotANumber,         // a number item is not a decimal integer
    OutOfRange,         // a number does not fit in 16 bits
    BadCheck,           // a check value is not 9999
    NotDataStatement,   // the item after a field's name is not the DATA statement of its line
    BadCount,           // a count is negative or larger than its table (100 labels, 125 fields)
    UnterminatedQuote,  // a quoted item whose value is used has no closing quote on its line
};

// One item of the file.
struct FormItem {
    std::string text;     // the value: without the quotes of a quoted item
    bool quoted = false;  // it started with a double quote
    bool closed = true;   // a quoted item found its closing quote
    int line = 0;         // line the item starts on, from 1
};

// The item scanner over a file's text. Never reads outside the text and always advances.
class FormItemScanner {
public:
    explicit FormItemScanner(std::string_view text) : text_(text) {}
    // The next item; false at the end of the text.
    bool next(FormItem& item);
    int line() const { return line_; }

private:
    bool atLineEnd() const;
    void skipLineEnd();
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool afterComma_ = false;  // the previous item ended with a comma on this line
};

// True when the item starts a DATA statement: "DATA" followed by a blank.
bool isDataStatement(const FormItem& item);

// What parsing a file's text gave.
struct FormParse {
    ReadFault fault = ReadFault::None;
    int line = 0;        // line of the item at fault; 0 when none
    std::string detail;  // what was wrong, for diagnostics; empty on success
    // On success: the header, both tables and both counts of the file. FORMPATH, FORMFILE
    // and FORMSPEC stay empty. On failure: blank tables.
    FormModel form;
    bool ok() const { return fault == ReadFault::None; }
};

// Parses the text of a form file. Pure; never fails other than with a fault.
FormParse parseFormText(std::string_view text);

// How reading a form file ended.
struct ReadResult {
    int flag = 0;                       // 0 the form was read, 1 the file is bad
    ReadFault fault = ReadFault::None;  // why it is bad
    int error = 0;                      // classic error number when the file could not be read
    std::string message;                // kReadErrorTitle on failure, empty on success
    std::string detail;                 // what was wrong, for diagnostics
    FileIdentity identity;              // which file was read (known on success)
};

// Reads form.FORMSPEC into the form: on success the header, the tables and the counts are
// the file's; on failure both tables are blank with counts 0 and the header is as it was.
// Only a regular file of at most kLargestFormFile bytes is read.
// FORMPATH, FORMFILE and FORMSPEC are never changed (the caller restores them on failure).
ReadResult readFormFile(FormModel& form, FileSystem& fs);
// The same through the program's file system (platform/files.h).
ReadResult readFormFile(FormModel& form);

}  // namespace pavix
PAVIX_API_END
