// pavix-run: shows a designed form in the terminal, runs it and prints the values.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <pavix/platform/cp437.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>

#include <pavix/run/runner.h>

namespace {

// Where the values go: standard output as the program found it.
int gOutput = STDOUT_FILENO;

// Writes all of s; false with errno set when the descriptor takes no more.
bool writeAll(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
        const ssize_t r = write(fd, s.data() + off, s.size() - off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            if (r == 0) errno = EIO;
            return false;
        }
        off += static_cast<std::size_t>(r);
    }
    return true;
}

// A message is one line, whatever outside text (a value, a name, a path) it carries: such
// text's controls, bidirectional characters and bytes that are not UTF-8 are shown escaped.
void message(const std::string& text) {
    writeAll(STDERR_FILENO, "pavix-run: " + pavix::visibleText(text) + "\n");
}

// The output and its closing: a full disk, a closed or broken pipe give one line and their
// own status, so that a script never takes lost values for an answer.
int writeOutput(const std::string& out, int status) {
    // A reader that has gone away gives EPIPE here instead of ending the program unseen.
    signal(SIGPIPE, SIG_IGN);
    const bool written = writeAll(gOutput, out);
    const int written_errno = errno;
    const bool closed = close(gOutput) == 0 || errno == EINTR;
    if (!written || !closed) {
        message(std::string("cannot write to standard output: ") + std::strerror(written ? errno : written_errno));
        return pavix::run::kExitOutput;
    }
    return status;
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
    if (!useControllingTerminal())
        throw pavix::ProgramStop(pavix::run::kExitTerminal, 0, "no terminal to show the form on");
    // Every ending signal restores the terminal; keys typed ahead (scripted input) are kept.
    pavix::TerminalOptions options;
    options.allSignals = true;
    options.keepTypeAhead = true;
    pavix::installTerminal(options);
}

// Standard input, output and error open: a closed one gets /dev/null, so that no file opened
// later takes its number (the values would then go into a form file or the terminal).
// Returns whether standard output was open.
bool standardDescriptors() {
    bool outputOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) outputOpen = false;
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return outputOpen;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pavix::run;
    const bool outputOpen = standardDescriptors();
    std::string error;
    Options options = parseArguments(std::vector<std::string>(argv + 1, argv + argc), error,
                                     pavix::noColorSet(std::getenv("NO_COLOR")));
    // A terminal that cannot show a full screen gets the form on lines.
    if (options.mode == Mode::Run && dumbTerminal(std::getenv("TERM"))) options.plain = true;
    const bool informational = options.mode == Mode::Help || options.mode == Mode::Version;
    if (!error.empty() && !informational) {
        message(error + " (pavix-run --help lists the options)");
        return kExitUsage;
    }
    if (!outputOpen) {
        message("cannot write to standard output: it is closed");
        return kExitOutput;
    }
    if (options.mode == Mode::Help) return writeOutput(usageText(), kExitOk);
    if (options.mode == Mode::Version) return writeOutput(versionText(), kExitOk);
    std::string out, err;
    int status = 0;
    try {
        status = runnerMain(options, out, err, startTerminal);
    } catch (const pavix::ProgramStop& stop) {
        pavix::releaseBackendAtExit();
        if (stop.status == kExitUsage || stop.status == kExitTerminal) message(stop.what());
        return stop.status;
    } catch (const std::exception& e) {
        pavix::releaseBackendAtExit();
        message(e.what());
        return kExitTerminal;
    }
    pavix::releaseBackendAtExit();
    writeAll(STDERR_FILENO, pavix::run::visibleLines(err));
    return writeOutput(out, status);
}
