// Characters the form file can carry, and typed numbers.
#include "designer/typed_text.h"

#include <algorithm>
#include <cstdlib>

namespace pavix {

bool refusedCharacter(TypedText kind, char c) {
    if (c == '"') return true;
    return kind == TypedText::FieldName && c == ',';
}

bool fileCarries(TypedText kind, std::string_view text) {
    return std::none_of(text.begin(), text.end(), [kind](char c) { return refusedCharacter(kind, c); });
}

int enteredNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    // The sign is compared first and then stepped over, whether it is plus or minus.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at every digit keeps a long run of digits from overflowing. Once at 100000 the
        // value stays there, and the final clamp turns it into 32767, or -32768 after a minus
        // sign.
        value = std::min(value * 10 + (text[i] - '0'), 100000L);  // far beyond 16 bits: stop growing
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp(value, -32768L, 32767L));
}

std::string withLeadingBlank(int n) {
    const long v = n;
    return (v < 0 ? "-" : " ") + std::to_string(std::labs(v));
}

std::string withoutBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // An empty or all-blank text ends here; past this point a non-blank character exists, so the
    // search from the end must find one too.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace pavix
