// A window on the headless screen, read back.
#include <cstdio>
#include <memory>

#include <pavix/platform/headless.h>
#include <pavix/platform/platform.h>
#include <pavix/toolkit/toolkit.h>

using namespace pavix;

// Window row 1, column 2 is screen row 6, column 12. The read starts at column 11, so blanks are
// trimmed before printing.
int main() {
    installBackend(std::make_unique<HeadlessBackend>());
    INITWIND(1, 1, 8, 0, 15);
    MAKEWIND(1, "", 5, 10, 20, 5, 23, 11);
    WPRINT("WINDOW", 1, 2);
    std::printf("[%s]\n", trimBlanks(rowText(6, 11, 10)).c_str());
    releaseBackend();
    return 0;
}
