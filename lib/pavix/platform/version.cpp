// The library's own version, as its build's <pavix/version.h> gives it.
#include "../version.h"

namespace pavix {

Version libraryVersion() {
    return Version{PAVIX_VERSION_MAJOR, PAVIX_VERSION_MINOR, PAVIX_VERSION_STRING};
}

}  // namespace pavix
