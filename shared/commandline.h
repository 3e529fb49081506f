// The command line as the designer and the demonstration read it.
#pragma once

#include <string>

namespace pavix::setup {

// The command line as one string: the arguments after the program name joined by one blank.
std::string commandLineText(int argc, const char* const* argv);

}  // namespace pavix::setup
