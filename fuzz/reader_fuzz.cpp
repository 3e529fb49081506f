// libFuzzer target for the form file reader: the item scanner and parseFormText on any
// bytes, with the checks of fuzz/reader_fuzz.h. Built and run by `make fuzz`.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string problem = pavix::fuzzing::checkFormReader(text);
    if (!problem.empty()) {
        std::fprintf(stderr, "form reader: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
