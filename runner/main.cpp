// pavix-run: shows a designed form in the terminal, runs it and prints the values.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>

#include "runner/runner.h"

namespace {

// Where the values go: standard output as the program found it.
int gOutput = STDOUT_FILENO;

void writeAll(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
        const ssize_t r = write(fd, s.data() + off, s.size() - off);
        if (r <= 0) return;
        off += static_cast<std::size_t>(r);
    }
}

// The form is drawn on the terminal even when standard input or output is redirected (as in
// eval "$(pavix-run FORM.FRM)"): those are put on /dev/tty, and the values go to the
// standard output that was given.
bool useControllingTerminal() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
    const int tty = open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) return false;
    if (!isatty(STDOUT_FILENO)) {
        gOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
        if (gOutput < 0 || dup2(tty, STDOUT_FILENO) < 0) return false;
    }
    if (!isatty(STDIN_FILENO) && dup2(tty, STDIN_FILENO) < 0) return false;
    close(tty);
    return true;
}

void startTerminal() {
    if (!useControllingTerminal()) throw pavix::ProgramStop(2, 0, "no terminal to show the form on");
    pavix::installBackend(pavix::makeTerminalBackend());
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const pavix::run::Options options =
        pavix::run::parseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (options.mode == pavix::run::Mode::Help) {
        std::fputs(pavix::run::usageText(), stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "pavix-run: %s\nTry pavix-run --help.\n", error.c_str());
        return 2;
    }
    std::string out, err;
    int status = 0;
    try {
        status = pavix::run::runnerMain(options, out, err, startTerminal);
    } catch (const pavix::ProgramStop& stop) {
        pavix::releaseBackend();
        if (stop.status == 2) std::fprintf(stderr, "pavix-run: %s\n", stop.what());
        return stop.status;
    } catch (const std::exception& e) {
        pavix::releaseBackend();
        std::fprintf(stderr, "pavix-run: %s\n", e.what());
        return 70;
    }
    pavix::releaseBackend();
    writeAll(STDERR_FILENO, err);
    writeAll(gOutput, out);
    return status;
}
