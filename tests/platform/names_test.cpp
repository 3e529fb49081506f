// An application's own signal handlers of the same names link beside the terminal backend,
// whose handlers are its own business.
#include <gtest/gtest.h>

#include <csignal>

#include <pavix/platform/terminal.h>

namespace {
volatile std::sig_atomic_t gOwnWinch = 0;
}  // namespace

extern "C" void onWinch(int) {
    gOwnWinch = 1;
}
extern "C" void onCont(int) {}
extern "C" void onTstp(int) {}
extern "C" void onStopSignal(int) {}
extern "C" void onCrashSignal(int) {}

namespace pavix {
namespace {

TEST(Names, OwnSignalHandlersLinkBesideTheTerminalBackend) {
    // Taking the backend's address links its object file into this program.
    std::unique_ptr<Backend> (*make)() = &makeTerminalBackend;
    EXPECT_NE(make, nullptr);
    onWinch(SIGWINCH);
    EXPECT_EQ(gOwnWinch, 1);
}

}  // namespace
}  // namespace pavix
