// An application with signal handlers of its own, named as the terminal backend's are.
#include <csignal>
#include <cstdio>

#include <pavix/platform/platform.h>
#include <pavix/platform/terminal.h>

namespace {
// The handler writes this while the program may be anywhere, so it has the type that C++ allows a
// signal handler to set.
volatile std::sig_atomic_t gResized = 0;
}

// External C names: a library function of the same name with external linkage would clash when
// linking.
extern "C" void onWinch(int) {
    gResized = 1;
}
extern "C" void onCont(int) {}
extern "C" void onTstp(int) {}
extern "C" void onStopSignal(int) {}
extern "C" void onCrashSignal(int) {}

int main() {
    std::signal(SIGWINCH, onWinch);
    // raise returns only after the handler has run, so 1 is printed.
    std::raise(SIGWINCH);
    std::printf("own handler: %d\n", static_cast<int>(gResized));
    try {
        pavix::installBackend(pavix::makeTerminalBackend());
        pavix::releaseBackend();
        std::printf("terminal: in use\n");
    } catch (const pavix::TerminalUnavailable& e) {
        std::printf("terminal: %s\n", e.what());
    }
    return 0;
}
