// The version of Pavix these headers belong to (CMake checks it against the project's), for the
// preprocessor and the compiler, and the version of the library a program runs with.
#pragma once

#include "export.h"

// Major and minor version (1.00: 1 and 0), the two as one number (major * 100 + minor, 100)
// and as the text the programs print ("1.00").
#define PAVIX_VERSION_MAJOR 1
#define PAVIX_VERSION_MINOR 0
#define PAVIX_VERSION (PAVIX_VERSION_MAJOR * 100 + PAVIX_VERSION_MINOR)
#define PAVIX_VERSION_STRING "1.00"

PAVIX_API_BEGIN
namespace pavix {

// A version: major and minor number and its text.
struct Version {
    int major = 0, minor = 0;
    const char* text = "";
};

// The version of the library the program runs with (PAVIX_VERSION_* are those of the
// headers it was compiled with; with shared libraries the two may differ).
Version libraryVersion();

}  // namespace pavix
PAVIX_API_END
