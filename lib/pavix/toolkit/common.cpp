// Helpers shared by the toolkit's modules.
#include "common.h"

#include "../platform/kb.h"

namespace pavix {

std::string trimLeft(const std::string& text) {
    size_t a = text.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a);
}

std::string trimRight(const std::string& text) {
    size_t b = text.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(0, b + 1);
}

std::string trimBlanks(const std::string& text) {
    return trimRight(trimLeft(text));
}

int functionKeyNumber(int key) {
    // The codes of F1-F10 are consecutive scan codes times 256.
    if (key < kF1 || key > kF10 || (key - kF1) % 256 != 0) return 0;
    return (key - kF1) / 256 + 1;
}

}  // namespace pavix
