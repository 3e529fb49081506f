// The toolkit demonstration that `make run` shows.
#pragma once

#include <string>

namespace pavix {

int runDemo(const std::string& commandLine);

}  // namespace pavix
