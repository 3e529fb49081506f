// A shared library of the application's with the static toolkit linked into it.
#include <memory>
#include <string>

#include <pavix/platform/headless.h>
#include <pavix/platform/platform.h>
#include <pavix/toolkit/toolkit.h>

std::string drawShape() {
    using namespace pavix;
    installBackend(std::make_unique<HeadlessBackend>());
    INITWIND(1, 1, 8, 0, 15);
    MAKEWIND(1, "", 2, 2, 10, 4, 7, 1);
    WPRINT("IN A .SO", 1, 1);
    std::string row = rowText(3, 3, 8);
    releaseBackend();
    return row;
}
