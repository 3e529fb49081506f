// Mapping between code page 437 bytes and Unicode.
#pragma once

#include <string>

namespace pavix {

extern const char32_t kCp437ToUnicode[256];

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t u);

// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t u);

}  // namespace pavix
