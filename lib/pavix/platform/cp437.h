// The project's one converter between code page 437 (the bytes a form holds) and Unicode
// (what the terminal and the shell speak, as UTF-8). Decoding UTF-8 is strict: overlong
// forms, surrogates, values above U+10FFFF, stray continuation bytes and cut-off characters
// are refused, never guessed at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// The character each byte shows; the DOS pictures for 0-31 and 127 (0 shows as a space).
extern const char32_t kCp437ToUnicode[256];

// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t u);

// Whether `u` is a Unicode scalar value: at most U+10FFFF and not a surrogate.
bool isScalarValue(char32_t u);

// Appends the UTF-8 form of a scalar value; anything else appends nothing and gives false.
bool appendUtf8(std::string& out, char32_t u);

// One UTF-8 character read from the start of a text.
struct Utf8Char {
    enum Status {
        Ok,          // `value` is the character, `length` its bytes
        Incomplete,  // a valid start that the text ends in the middle of; `length` bytes present
        Invalid,     // not UTF-8; `length` bytes (at least one) are to be skipped
    };
    Status status = Invalid;
    char32_t value = 0;
    std::size_t length = 0;
};
// Reads the character at the start of `text` (an empty text is Incomplete, length 0).
Utf8Char decodeUtf8(std::string_view text);

// Code page 437 text as UTF-8; every byte has a form.
std::string utf8FromCp437(std::string_view cp437);

// UTF-8 text as code page 437: all of it, or what went wrong and where.
struct Cp437Text {
    bool ok = true;
    std::string text;  // the converted text; on failure the part before the fault
    // On failure:
    std::size_t offset = 0;  // where the offending bytes start in the input
    bool malformed = false;  // the bytes are not UTF-8 (otherwise: a character without a form)
    char32_t character = 0;  // the character code page 437 has no form for (not malformed)
    std::string bytes;       // the offending bytes as given
};
Cp437Text cp437FromUtf8(std::string_view utf8);

// Text from outside (a value, a name, a path) as a message on standard error shows it: each
// character as itself, except those that would change what a terminal does or how the line
// reads, which are written visibly: \n, \t and \r; \xNN for the other C0 controls, DEL
// and every byte that is not UTF-8; \uNNNN for the C1 controls, the line and paragraph
// separators and the bidirectional marks, embeddings, overrides and isolates.
std::string visibleText(std::string_view text);

}  // namespace pavix
PAVIX_API_END
