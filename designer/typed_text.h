// What the user types into the form's texts: which characters the form file can carry back,
// and the numbers typed into number rows and prompts.
//
// The .FRM file writes a label text, a restrict string and a go-to character between double
// quotes with nothing escaped, and a field name without quotes, its items split at commas.
// A double quote in a quoted text, or a comma in a name, makes a file that does not read back.
// The designer never writes such a file, so those characters are refused where they are typed
// (the input code sounds the warning tone, as for any refused key).
#pragma once

#include <string>
#include <string_view>

namespace pavix {

// The texts of the form that reach the file.
enum class TypedText {
    LabelText,       // a label's TEXT
    FieldName,       // a field's NAME
    RestrictString,  // a text field's RESTRICT$
    GotoCharacter,   // a field's GOTO$
};

// Whether the character typed into that kind of text is refused: a double quote in every kind
// (in a name it would start a quoted item when it comes first), and a comma in a field name.
bool refusedCharacter(TypedText kind, char c);

// Whether the file can carry the whole text back: none of its characters is refused.
bool fileCarries(TypedText kind, std::string_view text);

// The number a typed text stands for, read as the input engine's number rows and the
// one-field prompts give it: leading blanks skipped, an optional sign, then the digits up to
// the first character that is not one. No digits give 0. The value is kept within 16 bits.
int enteredNumber(std::string_view text);

// A number as the program's messages show it: a blank (or the minus sign) before the digits.
std::string withLeadingBlank(int n);

// The text with blanks removed at both ends.
std::string withoutBlanks(std::string_view text);

}  // namespace pavix
