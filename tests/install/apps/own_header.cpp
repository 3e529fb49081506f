// An application whose own platform/screen.h is on the include path: Pavix's headers still
// find their own.
#include <cstdio>
#include <memory>

#include "platform/screen.h"

#include <pavix/platform/headless.h>
#include <pavix/platform/platform.h>
#include <pavix/toolkit/toolkit.h>

int main() {
    pavix::installBackend(std::make_unique<pavix::HeadlessBackend>());
    pavix::APRINT(1, "OWN", 3, 4, 7);
    std::printf("%d [%s]\n", app::screenColumns(), pavix::rowText(3, 4, 3).c_str());
    pavix::releaseBackend();
    return 0;
}
