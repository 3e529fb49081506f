// What pavix-run's pieces share among their files: not installed.
#pragma once

#include <string>
#include <string_view>

#include <pavix/forms/form.h>

namespace pavix::run::detail {

// The text with the letters a to z upper-cased.
std::string upper(std::string s);
// Field x of the form, and how messages name it: "field 2 (CUSTNAME)".
const FIELDREC& fieldOf(const FormModel& form, int x);
std::string fieldTitle(const FormModel& form, int x);
// The toolkit set up as pavix-run uses it, on whatever backend is installed.
void prepareToolkit(bool mono);
// A character for a message: itself in quotes and its code point ("\"€\" (U+20AC)"); a
// control or bidirectional character only by its code point.
std::string describeChar(char32_t u);
// The characters of a UTF-8 text (bytes that are not UTF-8 left out).
std::u32string characters(std::string_view text);
// What a UTF-8 text holds that a field or a screen line cannot ("" when nothing).
std::string utf8Fault(std::string_view text);

}  // namespace pavix::run::detail
