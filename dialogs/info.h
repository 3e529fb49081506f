// INFO: the Information menu. A box with the form's file, counts and date format, a
// scrolling table of the form's fields, and the same table printed together with the form
// window's data. All of it only reads the form model; viewing and printing select the
// canvas object that was selected before again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/printer.h>

namespace pavix {

// Texts of the boxes and headings.
inline constexpr char kFormInfoTitle[] = "@  Form Information  ";
inline constexpr char kNoFieldsToView[] = "  No fields to view!  ";
inline constexpr char kNoFieldsToPrint[] = "  No fields to print!  ";
inline constexpr char kPrinterErrorTitle[] = "    Printer Error!     ";
inline constexpr char kViewHeading[] =
    "Seq Name         Type               Property     A-exit A-adv Goto Row Col Len Restrict$";
inline constexpr char kPrintHeading[] =
    "Seq Name         Type               Property     A-exit A-adv Goto Row Col Len";

// Length of a field information line.
inline constexpr int kFieldLineLength = 122;
// Fields on the first printed page and on every later one.
inline constexpr int kFirstPageFields = 14;
inline constexpr int kLaterPageFields = 18;
// A form feed among the printed lines.
inline constexpr char kFormFeedLine[] = "\f";

// The form directory as the information box shows it: in full up to 50 characters, else its
// first two characters, "..." and the tail from the first "/" after them that leaves at
// most 40 characters.
std::string infoPath(const std::string& path);

// Lines 1 to 7 of the information box (the first and the last are empty).
std::vector<std::string> formInfoLines(const FormModel& form);

// The information line of field n (1 .. NUMINPT) of the form: 122 characters with the
// sequence at 1, the name at 5, the type at 18, the property at 37, auto exit at 51, auto
// advance at 57, the go-to character at 64, row and column relative to the form window at
// 67 and 71, the length at 75 and the restrict string at 81. A number outside the table
// gives 122 blanks.
std::string FIELDLINE(const FormModel& form, int n);
// The same for the designer's form.
std::string FIELDLINE(int n);

// Every line the field listing prints, in order, without line ends: the form data, then
// the fields in pages of 14 and then 18, each page under the page head and ended by a form
// feed (kFormFeedLine). Empty when the form has no fields.
std::vector<std::string> printedLines(const FormModel& form);

// Information 1: the information box.
void FORMINFO();
// Information 2: the field table in window 7, scrolling both ways, closed with OK or Esc.
void VIEWFIELDS();
// Information 3: the form data and the field table to the printer, with the Retry / Abort
// box when a line cannot be printed.
void PRINTFIELDS();

// How printing a listing ended.
enum class PrintOutcome { Printed, Abandoned };
// Prints lines to p step by step; when a step fails, askRetry() is asked whether to try the
// same step again (true) or to give the printout up (false). The end of the printout is a
// step of its own. The second form tells askRetry how the step failed.
PrintOutcome printListing(const std::vector<std::string>& lines, Printer& p, const std::function<bool()>& askRetry);
PrintOutcome printListing(const std::vector<std::string>& lines, Printer& p,
                          const std::function<bool(const PrintStatus&)>& askRetry);

}  // namespace pavix
