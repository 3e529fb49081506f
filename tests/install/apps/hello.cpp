// A program on the installed library: a window drawn on the headless screen and read back,
// the version, a form file refused by the loader, and the terminal backend's documented
// exception.
#include <cstdio>
#include <memory>

#include <pavix/forms/formloader.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/terminal.h>
#include <pavix/toolkit/toolkit.h>
#include <pavix/version.h>

int main(int argc, char**) {
    using namespace pavix;
    installBackend(std::make_unique<HeadlessBackend>());
    INITWIND(1, 1, 8, 0, 15);
    MAKEWIND(1, "", 5, 10, 20, 5, 23, 11);
    WPRINT("HELLO", 1, 2);
    std::printf("[%s]\n", trimBlanks(rowText(6, 11, 10)).c_str());
    releaseBackend();
    // The headers' version and the library's.
    static_assert(PAVIX_VERSION == PAVIX_VERSION_MAJOR * 100 + PAVIX_VERSION_MINOR);
    std::printf("version: %s %s\n", PAVIX_VERSION_STRING, libraryVersion().text);
    const LoadedForm f = loadFormFile("NO-SUCH.FRM");
    std::printf("loader: %s\n", f.ok() ? "read" : "refused");
    // With an argument: the terminal backend where no terminal can be used.
    if (argc > 1) {
        try {
            installBackend(makeTerminalBackend());
        } catch (const TerminalUnavailable& e) {
            std::printf("terminal: %s\n", e.what());
        }
    }
    return 0;
}
