// The toolkit demonstration: starts the terminal and runs the demonstration until it ends.
#include <cstdio>
#include <exception>

#include <pavix/platform/cp437.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>

#include "demo/demo.h"
#include "shared/commandline.h"

int main(int argc, char** argv) {
    const std::string commandLine = pavix::setup::commandLineText(argc, argv);
    int status = 0;
    try {
        pavix::TerminalOptions options;
        options.allSignals = true;  // every ending signal restores the terminal
        pavix::installTerminal(options);
        status = pavix::runDemo(commandLine);
    } catch (const pavix::ProgramStop& stop) {
        status = stop.status;
    } catch (const std::exception& e) {
        pavix::releaseBackendAtExit();
        std::fprintf(stderr, "pavix-demo: %s\n", pavix::visibleText(e.what()).c_str());  // TERM, escaped
        return 70;
    }
    pavix::releaseBackendAtExit();
    return status;
}
