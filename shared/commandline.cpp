// The command line as one string.
#include "shared/commandline.h"

namespace pavix::setup {

std::string commandLineText(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

}  // namespace pavix::setup
