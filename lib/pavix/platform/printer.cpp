// The printer over POSIX: a file appended to line by line, or a command (the spooler's `lp`
// by default) fed through a pipe.
#include "printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "files.h"

// Sends each printed line either to a file, opened and closed again for every step, or to a shell
// command fed through a pipe that stays open for the whole printout. The first step of a printout
// picks the destination, and the later ones keep it. For a command, the text already accepted is
// remembered, so that after a failure the next step or the closing call can start a new run and
// replay it. Closing the printout sends end of input and waits for the exit status; abandoning it
// stops the command and forgets the text.
extern char** environ;

namespace pavix {
namespace {

constexpr int kDeviceTimeout = 24;
constexpr int kDeviceIoError = 57;
constexpr int kDeviceUnavailable = 68;

// How long a stopped command is given to end before it is killed.
constexpr int kStopWaitMs = 1000;

PrintStatus failure(int error, const std::string& detail, const std::string& refusal = "") {
    return {error, detail, refusal};
}

// Ignores SIGPIPE while it lives, so that a command that stopped reading gives EPIPE
// instead of ending the program.
class NoBrokenPipeSignal {
public:
    NoBrokenPipeSignal() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        armed_ = sigaction(SIGPIPE, &ignore, &old_) == 0;
    }
    // Puts the old handler back only if the constructor really replaced it; otherwise old_ holds
    // nothing worth restoring.
    ~NoBrokenPipeSignal() {
        if (armed_) sigaction(SIGPIPE, &old_, nullptr);
    }
    NoBrokenPipeSignal(const NoBrokenPipeSignal&) = delete;
    NoBrokenPipeSignal& operator=(const NoBrokenPipeSignal&) = delete;

private:
    struct sigaction old_ {};
    bool armed_ = false;
};

// Takes the status as childEnded encodes it: 3 reads as status 3, while 137 reads as signal 9.
std::string exitText(int status) {
    return status >= 128 ? "the command ended by signal " + std::to_string(status - 128)
                         : "the command ended with status " + std::to_string(status);
}

}  // namespace

// Null and empty both mean the spooler. "|cat" gives the command "cat", any other text is a file
// path, and a lone "|" gives an empty command, which startRun refuses.
PrinterDestination printerDestination(const char* value) {
    if (value == nullptr || *value == '\0') return {PrinterDestination::Spooler, kSpoolerCommand};
    if (*value == '|') return {PrinterDestination::Command, value + 1};
    return {PrinterDestination::File, value};
}

// A run still open here was never ended properly, so its command is stopped rather than left
// behind.
SystemPrinter::~SystemPrinter() {
    endRun(true);
}

PrintStatus SystemPrinter::printLine(const std::string& text) {
    return step(text + "\n");
}

PrintStatus SystemPrinter::formFeed() {
    return step("\f\n");
}

PrintStatus SystemPrinter::step(const std::string& bytes) {
    if (!inPrintout_) {
        if (!fixed_) dest_ = printerDestination(std::getenv(kPrinterVariable));
        inPrintout_ = true;
        fileSeen_ = false;
    }
    return dest_.kind == PrinterDestination::File ? toFile(bytes) : toCommand(bytes);
}

PrintStatus SystemPrinter::toFile(const std::string& bytes) {
    // A link is followed as a save follows one: only by the rule for shared directories, and
    // within one printout only the link that was there at its first line.
    const WriteRoute route = files().writeRoute(dest_.target);
    if (route.error != 0)
        return failure(classicFileError(route.error), dest_.target + ": " + std::strerror(route.error));
    const std::string why =
        FileSystem::linkRefusal(dest_.target, route, fileSeen_ ? fileLink_ : route.link, files().userIdentity());
    if (!why.empty()) return failure(75, why, why);
    fileSeen_ = true;
    fileLink_ = route.link;
    int fd = -1;
    int err = openAppend(route.followed ? route.target : dest_.target, fd);
    if (err != 0) return failure(classicFileError(err), dest_.target + ": " + std::strerror(err));
    err = writeAll(fd, bytes);
    const int closeErr = closeFd(fd);
    if (err == 0) err = closeErr;
    if (err != 0) return failure(classicFileError(err), dest_.target + ": " + std::strerror(err));
    return {};
}

PrintStatus SystemPrinter::toCommand(const std::string& bytes) {
    // A run that took the resent text and finished by itself leaves none for these bytes.
    for (int tries = 0; pid_ < 0 && tries < 2; ++tries) {
        PrintStatus st = startRun();
        if (!st.ok()) return st;
    }
    PrintStatus st = writeRun(bytes);
    // Text is remembered only once the run has taken it. If A and B went through and C failed, the
    // next run is given A and B, and the caller must send C again. When the command has just ended
    // well, pid_ is negative and nothing is kept.
    if (st.ok() && pid_ >= 0) given_ += bytes;
    return st;
}

PrintStatus SystemPrinter::startRun() {
    if (dest_.target.find_first_not_of(" \t") == std::string::npos)
        return failRun(kDeviceUnavailable, "no printer command");
    const int err = startCommand(dest_.target, pid_, fd_);
    if (err != 0) {
        // With both at -1, the endRun inside failRun has nothing to close or wait for.
        pid_ = fd_ = -1;
        return failRun(kDeviceUnavailable, "the command cannot be started: " + std::string(std::strerror(err)));
    }
    if (!resend_) {
        given_.clear();
        return {};
    }
    // What the failed run was given goes to this one first.
    PrintStatus st = writeRun(given_);
    if (st.ok()) resend_ = false;
    return st;
}

PrintStatus SystemPrinter::writeRun(const std::string& bytes) {
    const int err = writeAll(fd_, bytes);
    if (err == ETIMEDOUT) return failRun(kDeviceTimeout, "the command takes no input");
    bool ended = false;
    int status = 0;
    if (err != 0) {
        // A command that stopped reading: it failed, unless it ended well of its own accord.
        if (err == EPIPE && childEnded(pid_, limitMs_, ended, status) == 0 && ended) return runEnded(status);
        return failRun(kDeviceIoError, std::strerror(err));
    }
    // A single look without waiting: the pipe may have accepted bytes although the command has
    // already exited.
    if (childEnded(pid_, 0, ended, status) == 0 && ended) return runEnded(status);
    return {};
}

PrintStatus SystemPrinter::runEnded(int status) {
    // childEnded has already reaped this process, so its number is forgotten first; endRun then
    // only closes the pipe and cannot signal or wait for it.
    pid_ = -1;
    if (status != 0) return failRun(kDeviceIoError, exitText(status));
    // The command finished by itself and took what it wanted: its run is complete.
    endRun(false);
    given_.clear();
    resend_ = false;
    return {};
}

// Leaves given_ untouched and marks it for replay, which is what lets the next startRun repeat the
// printout.
PrintStatus SystemPrinter::failRun(int error, const std::string& detail) {
    endRun(true);
    resend_ = true;
    return failure(error, detail);
}

PrintStatus SystemPrinter::endPrintout() {
    if (!inPrintout_ || dest_.kind == PrinterDestination::File) {
        inPrintout_ = false;
        return {};
    }
    if (pid_ < 0 && resend_) {
        // The last run failed: the command is given its printout again.
        PrintStatus st = startRun();
        if (!st.ok()) return st;
    }
    if (pid_ >= 0) {
        // Closing the pipe is the command's end of input; a command that reads to the end would
        // not finish without it.
        if (fd_ >= 0) closeFd(fd_);
        fd_ = -1;
        bool ended = false;
        int status = 0;
        const int err = childEnded(pid_, limitMs_, ended, status);
        if (err != 0) return failRun(kDeviceIoError, std::strerror(err));
        // Still running: the next try waits again.
        if (!ended) return failure(kDeviceTimeout, "the command does not end");
        PrintStatus st = runEnded(status);
        if (!st.ok()) return st;
    }
    given_.clear();
    resend_ = false;
    inPrintout_ = false;
    return {};
}

void SystemPrinter::abandonPrintout() {
    endRun(true);
    given_.clear();
    resend_ = false;
    inPrintout_ = false;
}

// Closes the pipe first, so a command that is reading sees its input end. With stop, a command
// still running gets SIGTERM, then SIGKILL if it outlasts the grace period. The last wait reaps it
// so that no zombie stays; it is bounded, and pid_ is dropped even if that wait runs out.
void SystemPrinter::endRun(bool stop) {
    if (fd_ >= 0) closeFd(fd_);
    fd_ = -1;
    if (pid_ < 0) return;
    bool ended = false;
    int status = 0;
    if (childEnded(pid_, 0, ended, status) == 0 && !ended && stop) {
        signalChild(pid_, SIGTERM);
        if (childEnded(pid_, kStopWaitMs, ended, status) == 0 && !ended) signalChild(pid_, SIGKILL);
    }
    if (!ended) childEnded(pid_, limitMs_ + kStopWaitMs, ended, status);
    pid_ = -1;
}

int SystemPrinter::writeAll(int fd, const std::string& bytes) {
    NoBrokenPipeSignal guard;
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t n = 0;
        const int err = writeSome(fd, bytes.data() + done, bytes.size() - done, n, limitMs_);
        if (err != 0) return err;
        // A write that takes nothing without an error would otherwise keep this loop going
        // forever.
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

int SystemPrinter::openAppend(const std::string& path, int& fd) {
    // The path is the end of the walk that checked its links: a link put there since is not followed.
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    return fd < 0 ? errno : 0;
}

// May write less than n; writeAll loops for the rest. The limit covers one wait for room, not the
// whole text, so a slow command that keeps reading does not time out. When the reader is gone,
// poll returns and the next write reports EPIPE.
int SystemPrinter::writeSome(int fd, const char* data, std::size_t n, std::size_t& written, int waitMs) {
    written = 0;
    for (;;) {
        ssize_t r = ::write(fd, data, n);
        if (r >= 0) {
            written = static_cast<std::size_t>(r);
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        struct pollfd p {};
        p.fd = fd;
        p.events = POLLOUT;
        int ready = ::poll(&p, 1, waitMs);
        if (ready < 0 && errno != EINTR) return errno;
        if (ready == 0) return ETIMEDOUT;
    }
}

int SystemPrinter::closeFd(int fd) {
    // After EINTR the descriptor counts as closed; a second close could hit one that another
    // thread has just been given.
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int SystemPrinter::startCommand(const std::string& command, int& pid, int& fd) {
    int p[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the command, leaving it only the copy on
    // its standard input. If it inherited the write end, it would hold its own input open and
    // never see the end.
    if (::pipe2(p, O_CLOEXEC) != 0) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // Its input is the pipe; what it prints itself goes nowhere near the screen.
    posix_spawn_file_actions_adddup2(&actions, p[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A plain signal state, whatever this program ignores or blocks.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char sh[] = "sh";
    char dashC[] = "-c";
    // A copy, because argv needs writable characters.
    std::string line = command;
    char* argv[] = {sh, dashC, line.data(), nullptr};
    pid_t child = -1;
    // An error here means the shell itself could not be started. A command the shell cannot find
    // shows up later, as a nonzero exit status.
    const int err = posix_spawn(&child, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(p[0]);
    if (err != 0) {
        ::close(p[1]);
        return err;
    }
    // Writes wait for room with a time limit instead of blocking.
    ::fcntl(p[1], F_SETFL, ::fcntl(p[1], F_GETFL) | O_NONBLOCK);
    pid = child;
    fd = p[1];
    return 0;
}

// Polls every 2 ms until the process ends or waitMs is over; 0 means one look. Running out of time
// returns 0 with ended false, so callers check both. Once ended is true the process is reaped and
// must not be asked about again. An exit gives its own status, a signal gives 128 plus its number,
// so SIGTERM gives 143.
int SystemPrinter::childEnded(int pid, int waitMs, bool& ended, int& status) {
    ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        int st = 0;
        pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == pid) {
            ended = true;
            status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
            return 0;
        }
        if (std::chrono::steady_clock::now() >= end) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int SystemPrinter::signalChild(int pid, int sig) {
    return ::kill(pid, sig) == 0 ? 0 : errno;
}

namespace {

std::unique_ptr<Printer>& installed() {
    static std::unique_ptr<Printer> p;
    return p;
}

}  // namespace

Printer& printer() {
    static SystemPrinter real;
    // An installed printer takes precedence; installing null brings the system printer back.
    // Installing destroys the previous one, so references to it must not be kept.
    return installed() ? *installed() : real;
}

void installPrinter(std::unique_ptr<Printer> p) {
    installed() = std::move(p);
}

}  // namespace pavix
