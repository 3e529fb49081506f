// Mapping between code page 437 bytes and Unicode.
#pragma once

namespace pavix {

extern const char32_t kCp437ToUnicode[256];

// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t u);

}  // namespace pavix
