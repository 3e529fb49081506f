// The terminal backend: the terminal's description from terminfo (ncursesw), raw mode by
// termios, the screen drawn by ScreenWriter, input decoded by TerminalDecoder. It sleeps in
// poll() until input, a signal or a deadline comes, ends cleanly on signals and hang-up, and
// keeps the terminal sane on every exit.
#include "../platform/terminal.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <term.h>
#undef bell  // term.h names capabilities as macros
#undef lines
#undef columns
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/platform.h"
#include "../platform/stop.h"
#include "../platform/viewport.h"
#include "internal/terminal_input.h"
#include "internal/terminal_output.h"

namespace pavix {
namespace {

// Why there is no terminal: neither standard input and output nor /dev/tty is one.
const char kNoTerminal[] = "this program runs in a terminal: start it from a terminal window";

// What a crash writes before the process dies: the whole screen back as the scroll region
// (a crash may come between setting a region and resetting it), mouse and paste brackets
// off, keypad off, attributes off, cursor shown and its shape reset, main screen back.
const char kEmergencyRestore[] =
    "\033[r\033[?2004l\033[?1006l\033[?1002l\033[?1000l\033[?1l\033>\033[m\033[?25h\033[0 q\033[?1049l\r\n";

volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gSuspendAsked = 0;
int gWakePipe[2] = {-1, -1};
// A wake asked for by the program (any thread): the wait under way, or the next, ends early.
std::atomic<bool> gWoken{false};
// The terminal in use: read from gTermIn, written to gTermOut (standard input and output,
// or one descriptor for both).
int gTermIn = STDIN_FILENO;
int gTermOut = STDOUT_FILENO;
struct termios gSavedTermios;
bool gHaveTermios = false;

// The action each signal had before the terminal took it over, and which ones it took.
struct sigaction gPrevious[_NSIG];
bool gTaken[_NSIG];

// Makes a wait in poll() return: written by the signal handlers and by wakes.
void pokeWait() {
    if (gWakePipe[1] >= 0) {
        char c = 1;
        ssize_t r = write(gWakePipe[1], &c, 1);
        (void)r;
    }
}

void onStopSignal(int sig) {
    if (!gStopSignal) gStopSignal = sig;
    pokeWait();
}
void onWinch(int) {
    gResized = 1;
    pokeWait();
}
void onCont(int) {
    gContinued = 1;
    pokeWait();
}
void onTstp(int) {
    gSuspendAsked = 1;
    pokeWait();
}

// A fault signal another process sends (kill -SEGV, kill -ABRT) is no fault of this one: it
// ends the program as a stop signal does, with the terminal restored and the form kept. A
// fault of the program itself restores the terminal and takes its course.
void onCrashSignal(int sig, siginfo_t* info, void*) {
    if (info != nullptr && (info->si_code == SI_USER || info->si_code == SI_QUEUE) && info->si_pid != getpid()) {
        onStopSignal(sig);
        return;
    }
    ssize_t r = write(gTermOut, kEmergencyRestore, sizeof kEmergencyRestore - 1);
    (void)r;
    if (gHaveTermios) tcsetattr(gTermIn, TCSANOW, &gSavedTermios);
    // The action the program had (usually the default) takes the fault from here.
    sigaction(sig, &gPrevious[sig], nullptr);
    raise(sig);
}

// The signals a terminal needs: they end the program with the terminal restored and the
// form kept (the window-size, stop and continue signals have handlers of their own).
constexpr int kTerminalStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// The other signals whose default ends the program, taken only when the program asks: they
// end it in the same way. The real-time signals too.
const std::vector<int>& otherStopSignals() {
    static const std::vector<int> list = [] {
        std::vector<int> v = {SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2, SIGPOLL,  SIGPROF,
                              SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGSTKFLT};
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) v.push_back(s);
        return v;
    }();
    return list;
}

// Fault signals: for a fault of the program the terminal is restored and the signal takes its
// course; sent by another process they end the program as a stop signal does.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

int64_t monotonicUs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}
int64_t monotonicMs() {
    return monotonicUs() / 1000;
}

// Queries for input closer together than this look at the terminal once; the clock is read
// at every kQueriesPerClockRead-th query only.
constexpr int64_t kLookGapUs = 1000;
constexpr int kQueriesPerClockRead = 16;

const char* cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
    return s;
}

// A capability as it goes out: its padding taken out, as tputs would on a terminal with flow
// control; empty when the terminal lacks it.
std::string outCap(const char* name) {
    const char* s = cap(name);
    return s ? withoutPadding(s) : std::string();
}

class TerminalBackend : public Backend {
public:
    // in < 0: standard input and output when both are terminals, else the controlling
    // terminal /dev/tty. owned: the descriptor is closed when the backend goes.
    TerminalBackend(int in, int out, bool owned, const TerminalOptions& options) : options_(options) {
        if (in < 0) {
            in = STDIN_FILENO;
            out = STDOUT_FILENO;
            if (!isatty(in) || !isatty(out)) {
                in = out = open("/dev/tty", O_RDWR | O_CLOEXEC);
                if (in < 0) throw TerminalUnavailable(kNoTerminal);
                owned = true;
            }
        }
        gTermIn = in;
        gTermOut = out;
        owned_ = owned ? in : -1;
        // Signals act from the first moment: they end a start-up that is still going on.
        installSignals(options);
        try {
            start();
        } catch (...) {
            shutdown();
            throw;
        }
    }

    ~TerminalBackend() override { shutdown(); }

    void present(const ScreenImage& im) override {
        checkSignal();
        // Rows written since the writer last looked, also over presents it did not take.
        changedRows_ |= im.changedRows;
        if (im.rows != screenRows_) {
            screenRows_ = im.rows;
            placeScreenOnTerminal();
        }
        const Viewport& view = gate_.viewport();
        if (!view.fits) {
            if (!tooSmall_) send(writer_.tooSmall(view.needCols, view.needRows));
            tooSmall_ = true;
            return;
        }
        tooSmall_ = false;
        output_.clear();  // the buffer is kept from update to update
        writer_.update(output_, im, changedRows_);
        changedRows_ = 0;
        if (!output_.empty()) send(output_);
    }

    bool readInput(InputEvent& ev, int waitMs) override {
        checkSignal();
        if (take(ev)) return true;
        // A loop's queries in quick succession look at the terminal once: input that comes
        // meanwhile is seen about a millisecond later, or at once by the sleep that follows
        // (a loop sleeps after a few queries that find nothing, so most keys read the clock
        // once or not at all).
        if (waitMs == 0 && !decoder_.pending() && !lookNow_ && !lookAgain()) return false;
        lookNow_ = false;
        // A wake that came before the wait ends it at once.
        if (waitMs != 0 && wokenNow()) return false;
        // A wait without limit reads the clock only for a key sequence that is under way.
        const int64_t deadline = waitMs >= 0 ? monotonicMs() + waitMs : 0;
        for (;;) {
            const int64_t now = waitMs >= 0 || decoder_.pending() ? monotonicMs() : 0;
            int timeout = waitMs < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, deadline - now));
            if (decoder_.pending()) {
                // The rest of a key sequence is awaited no longer than the Esc delay.
                int esc = static_cast<int>(std::max<int64_t>(0, escDeadline_ - now));
                timeout = timeout < 0 ? esc : std::min(timeout, esc);
            }
            waitForInput(timeout);
            if (take(ev)) return true;
            if (waitMs == 0 || wokenNow() || watchFired()) return false;
            if (waitMs >= 0 && monotonicMs() >= deadline) return false;
        }
    }

    // Whether a wake came (it is taken).
    bool wokenNow() {
        if (!gWoken.exchange(false)) return false;
        ends_ |= kWoken;
        return true;
    }
    bool watchFired() {
        const bool fired = watchFired_;
        watchFired_ = false;
        return fired;
    }

    // Whether a query that does not wait looks at the terminal: at a query that reads the
    // clock, once kLookGapUs have passed since the last look. A look's time is read by the
    // first such query after it (up to kQueriesPerClockRead queries late), not by the look.
    bool lookAgain() {
        if (++quickQueries_ % kQueriesPerClockRead != 0) return false;
        const int64_t now = monotonicUs();
        if (lastLookUs_ < 0) {
            lastLookUs_ = now;
            return false;
        }
        return now - lastLookUs_ >= kLookGapUs;
    }

    // Events already decoded wait in the queue; only new bytes from the terminal end the
    // sleep early, so a tick wait never spins on input it has already seen.
    void sleepMs(int ms) override {
        checkSignal();
        int64_t deadline = monotonicMs() + std::max(0, ms);
        size_t before = events_.size();
        for (;;) {
            int64_t left = deadline - monotonicMs();
            if (left <= 0) break;
            if (wokenNow()) break;
            waitForInput(static_cast<int>(left));
            if (events_.size() != before || wokenNow() || watchFired()) break;
        }
    }

    int64_t nowMs() override { return monotonicMs(); }

    void bell() override {
        if (bells_.allow(monotonicMs())) send("\a");
    }

    bool hasMouse() override { return mouse_; }

    int screenRows() override { return screenRows_; }

    int lastShownRow() override {
        const Viewport& v = gate_.viewport();
        if (!v.fits) return screenRows_;
        return std::clamp(lines_ - v.rowOffset, 1, screenRows_);
    }

    // An epoll descriptor over the terminal's input and the wake pipe: readable when either is.
    int pollDescriptor() override {
        if (epoll_ < 0) {
            epoll_ = epoll_create1(EPOLL_CLOEXEC);
            for (int fd : {gTermIn, gWakePipe[0]}) {
                if (epoll_ < 0 || fd < 0) continue;
                struct epoll_event e {};
                e.events = EPOLLIN;
                e.data.fd = fd;
                epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e);
            }
        }
        return epoll_;
    }
    void lookNow() override { lookNow_ = true; }
    void wake() override {
        gWoken = true;
        pokeWait();
    }
    void watch(int fd) override { watchFd_ = fd; }
    unsigned takeWaitEnds() override {
        const unsigned e = ends_;
        ends_ = 0;
        return e;
    }

    void setNeed(const ScreenNeed& need) override {
        need_ = need;
        placeScreenOnTerminal();
    }

private:
    void start() {
        if (!isatty(gTermIn) || !isatty(gTermOut)) throw TerminalUnavailable(kNoTerminal);
        const char* termEnv = std::getenv("TERM");
        term_ = termEnv ? termEnv : "";
        int err = 0;
        bool usable = !term_.empty() && setupterm(term_.c_str(), gTermOut, &err) == OK;
        // A terminal that cannot place the cursor or clear the screen cannot show the program.
        if (usable && (cap("cup") == nullptr || cap("clear") == nullptr)) usable = false;
        if (!usable)
            throw TerminalUnavailable("cannot use this terminal (TERM=" + term_ +
                                      "); set TERM to your terminal's type, e.g. xterm-256color");
        checkSignal();
        if (tcgetattr(gTermIn, &gSavedTermios) == 0) gHaveTermios = true;
        describe();
        rawMode();
        send(enterSequence());
        entered_ = true;
        readSize();
        // The screen's rows, chosen once: a terminal made smaller later shows the notice.
        screenRows_ = chooseScreenRows(options_.rows, std::getenv("PAVIX_ROWS"), lines_);
        placeScreenOnTerminal();
        checkSignal();
    }

    // What the terminal can do, from its description and its family.
    void describe() {
        const bool family = xtermFamily(term_);
        TerminalCaps caps;
        int colours = tigetnum(const_cast<char*>("colors"));
        caps.colours = colours >= 16 ? TerminalCaps::Sixteen : colours >= 8 ? TerminalCaps::Eight : TerminalCaps::Mono;
        caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
        caps.xenl = tigetflag(const_cast<char*>("xenl")) > 0;
        const std::string cup = cap("cup");
        // The common ANSI form is written directly; any other goes through tparm.
        caps.ansiMoves = withoutPadding(cup) == "\033[%i%p1%d;%p2%dH";
        if (!caps.ansiMoves) {
            caps.moveTo = [cup](int r, int c) {
                const char* s = tiparm(cup.c_str(), r, c);
                return withoutPadding(s ? s : "");
            };
        }
        caps.clear = outCap("clear");
        caps.showCursor = outCap("cnorm");
        caps.hideCursor = outCap("civis");
        caps.normal = cap("sgr0") ? outCap("sgr0") : "\033[m";
        // Runs of one character and of blanks, where the terminal has the ANSI forms.
        caps.rep = outCap("rep") == "%p1%c\033[%p2%{1}%-%db";
        // Inside tmux (a terminal of another type outside it) REP repeats only ASCII characters.
        caps.repeatsAny = std::getenv("TMUX") == nullptr;
        caps.ech = outCap("ech") == "\033[%p1%dX";
        caps.el = outCap("el") == "\033[K";
        // A scroll region, where the terminal has the ANSI forms.
        readScrollCaps(caps, outCap("csr"), outCap("ind"), outCap("ri"), outCap("indn"), outCap("rin"));
        // Cells inserted and deleted within a row, where the terminal has the ANSI forms.
        readShiftCaps(caps, outCap("ich1"), outCap("ich"), outCap("dch1"), outCap("dch"));
        caps.cursorShape = family || cap("Ss") != nullptr;
        writer_ = ScreenWriter(caps);
        const char* kmous = cap("kmous");
        mouse_ = family || (kmous && std::strcmp(kmous, "\033[<") == 0);
        paste_ = family || cap("BE") != nullptr;
        numericKeypad_ = family;
        decoder_ = TerminalDecoder(terminalKeys());
    }

    // The key sequences of the terminal's description.
    static std::vector<ByteDecoder::Sequence> terminalKeys() {
        struct Name {
            const char* cap;
            int code;
        };
        static const Name names[] = {
            {"kcuu1", KEY_UP},   {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT},     {"kcuf1", KEY_RIGHT},
            {"khome", KEY_HOME}, {"kend", KEY_END},   {"kpp", KEY_PPAGE},      {"knp", KEY_NPAGE},
            {"kich1", KEY_IC},   {"kdch1", KEY_DC},   {"kcbt", KEY_BTAB},      {"kent", KEY_ENTER},
            {"kri", KEY_SR},     {"kind", KEY_SF},    {"kLFT", KEY_SLEFT},     {"kRIT", KEY_SRIGHT},
            {"kHOM", KEY_SHOME}, {"kEND", KEY_SEND},  {"kHOM5", kSeqCtrlHome}, {"kEND5", kSeqCtrlEnd},
            {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},   {"kf3", KEY_F(3)},       {"kf4", KEY_F(4)},
            {"kf5", KEY_F(5)},   {"kf6", KEY_F(6)},   {"kf7", KEY_F(7)},       {"kf8", KEY_F(8)},
            {"kf9", KEY_F(9)},   {"kf10", KEY_F(10)},
        };
        std::vector<ByteDecoder::Sequence> v;
        for (const Name& n : names)
            if (const char* s = cap(n.cap)) v.push_back({s, n.code});
        return v;
    }

    std::string enterSequence() const {
        std::string s;
        s += outCap("smcup");
        s += outCap("smkx");
        if (numericKeypad_) s += "\033>";
        if (mouse_) s += "\033[?1000h\033[?1002h\033[?1006h";
        if (paste_) s += "\033[?2004h";
        return s;
    }

    std::string leaveSequence() {
        std::string s = writer_.leave();
        if (paste_) s += "\033[?2004l";
        if (mouse_) s += "\033[?1006l\033[?1002l\033[?1000l";
        s += outCap("rmkx");
        s += outCap("rmcup");
        return s;
    }

    void rawMode() {
        if (!gHaveTermios) return;
        struct termios t = gSavedTermios;
        t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        t.c_cflag |= CS8;
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        tcsetattr(gTermIn, TCSANOW, &t);
    }

    void readSize() {
        struct winsize ws;
        int cols = 80, lines = 25;
        if (ioctl(gTermOut, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
            cols = ws.ws_col;
            lines = ws.ws_row;
        } else {
            cols = std::max(1, tigetnum(const_cast<char*>("cols")));
            lines = std::max(1, tigetnum(const_cast<char*>("lines")));
        }
        cols_ = cols;
        lines_ = lines;
        tooSmall_ = false;
        writer_.resize(cols, lines);
        placeScreenOnTerminal();
    }

    // The screen's place for the terminal's size and the program's need. While it does not
    // fit, the notice shows and the input gate holds keys and the mouse off.
    void placeScreenOnTerminal() {
        const Viewport v = placeScreen(need_, screenRows_, cols_, lines_);
        writer_.setOrigin(v.rowOffset, v.colOffset);
        tooSmall_ = false;
        if (!v.fits) dropUnseen(events_);
        std::vector<InputEvent> out;
        gate_.place(v, out);
        enqueue(out);
    }

    // Puts the terminal back. Never waits long on a terminal that does not read.
    void shutdown() {
        if (entered_) {
            entered_ = false;
            sendBounded(leaveSequence());
        }
        if (gHaveTermios) tcsetattr(gTermIn, TCSANOW, &gSavedTermios);
        gHaveTermios = false;
        restoreSignals();
        // The terminal's description goes with the backend: a program that makes another
        // later reads it afresh.
        if (cur_term != nullptr) del_curterm(cur_term);
        cur_term = nullptr;
        if (owned_ >= 0) close(owned_);
        owned_ = -1;
        if (epoll_ >= 0) close(epoll_);
        epoll_ = -1;
        gWoken = false;
        gTermIn = STDIN_FILENO;
        gTermOut = STDOUT_FILENO;
    }

    // Takes a signal, keeping the program's action for the release (only the first time:
    // the stop handler taken again after a suspension keeps the program's).
    static void take(int sig, const struct sigaction& sa) {
        if (sig <= 0 || sig >= _NSIG) return;
        struct sigaction before;
        if (sigaction(sig, &sa, &before) != 0) return;
        if (!gTaken[sig]) gPrevious[sig] = before;
        gTaken[sig] = true;
    }

    static bool isCrashSignal(int sig) {
        return std::find(std::begin(kCrashSignals), std::end(kCrashSignals), sig) != std::end(kCrashSignals);
    }

    static void installSignals(const TerminalOptions& o) {
        if (gWakePipe[0] < 0 && pipe(gWakePipe) == 0) {
            for (int fd : gWakePipe) {
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
                fcntl(fd, F_SETFD, FD_CLOEXEC);
            }
        }
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sigemptyset(&sa.sa_mask);
        // No SA_RESTART: a wait, and a write to a terminal that does not read, wake up at once.
        sa.sa_handler = onStopSignal;
        for (int s : kTerminalStopSignals) take(s, sa);
        const auto asked = [&o](int s) {
            return o.allSignals || std::find(o.signals.begin(), o.signals.end(), s) != o.signals.end();
        };
        for (int s : otherStopSignals())
            if (asked(s)) take(s, sa);
        // A signal the lists do not know, named by the program, ends it in the same way.
        for (int s : o.signals)
            if (s > 0 && s < _NSIG && !gTaken[s] && !isCrashSignal(s) && s != SIGWINCH && s != SIGCONT &&
                s != SIGTSTP && s != SIGKILL && s != SIGSTOP)
                take(s, sa);
        sa.sa_handler = onWinch;
        take(SIGWINCH, sa);
        sa.sa_handler = onCont;
        take(SIGCONT, sa);
        sa.sa_handler = onTstp;
        take(SIGTSTP, sa);
        struct sigaction crash;
        std::memset(&crash, 0, sizeof crash);
        crash.sa_sigaction = onCrashSignal;
        crash.sa_flags = SA_SIGINFO;
        sigemptyset(&crash.sa_mask);
        // A fault signal the program handles itself stays its own unless it asks.
        for (int s : kCrashSignals) {
            struct sigaction now;
            const bool own = sigaction(s, nullptr, &now) == 0 && now.sa_handler != SIG_DFL;
            if (asked(s) || !own) take(s, crash);
        }
    }

    // Every signal taken gets back the action the program had before.
    static void restoreSignals() {
        for (int s = 1; s < _NSIG; ++s) {
            if (!gTaken[s]) continue;
            sigaction(s, &gPrevious[s], nullptr);
            gTaken[s] = false;
        }
    }

    void checkSignal() {
        if (gStopSignal) {
            int sig = gStopSignal;
            gStopSignal = 0;
            throw ProgramStop(128 + sig, 0, "stopped by a signal");
        }
    }

    [[noreturn]] void hangUp() { throw ProgramStop(128 + SIGHUP, 0, "the terminal hung up"); }

    // Writes everything, giving up at once when a stop signal comes or the terminal is gone.
    void send(const std::string& s) {
        size_t off = 0;
        while (off < s.size()) {
            checkSignal();
            ssize_t r = write(gTermOut, s.data() + off, s.size() - off);
            if (r > 0) {
                off += static_cast<size_t>(r);
            } else if (r < 0 && errno == EINTR) {
                continue;
            } else if (r < 0 && errno == EAGAIN) {
                struct pollfd p {
                    gTermOut, POLLOUT, 0
                };
                poll(&p, 1, 100);
            } else {
                hangUp();
            }
        }
    }

    // Writes what the terminal takes within a short time, without blocking (leaving).
    static void sendBounded(const std::string& s) {
        int flags = fcntl(gTermOut, F_GETFL);
        if (flags >= 0) fcntl(gTermOut, F_SETFL, flags | O_NONBLOCK);
        size_t off = 0;
        int64_t end = monotonicMs() + 200;
        while (off < s.size() && monotonicMs() < end) {
            ssize_t r = write(gTermOut, s.data() + off, s.size() - off);
            if (r > 0) {
                off += static_cast<size_t>(r);
            } else if (r < 0 && (errno == EAGAIN || errno == EINTR)) {
                struct pollfd p {
                    gTermOut, POLLOUT, 0
                };
                poll(&p, 1, 20);
            } else {
                break;
            }
        }
        if (flags >= 0) fcntl(gTermOut, F_SETFL, flags);
    }

    // Sleeps until terminal input, a signal or `ms` milliseconds (below 0: no limit), then
    // takes what came. End of input, an input error or a hang-up ends the program.
    void waitForInput(int ms) {
        // The terminal, the wake pipe and the program's own descriptor (when it named one).
        struct pollfd p[3] = {{gTermIn, POLLIN, 0}, {gWakePipe[0], POLLIN, 0}, {watchFd_, POLLIN, 0}};
        int n = poll(p, 3, ms);
        if (n > 0 && watchFd_ >= 0 && (p[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            watchFired_ = true;
            ends_ |= kWatchReady;
        }
        lastLookUs_ = -1;  // just now: the time is taken by the next query that reads the clock
        quickQueries_ = 0;
        if (n > 0 && (p[1].revents & POLLIN)) {
            char buf[64];
            while (read(gWakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        checkSignal();
        handleNotices();
        if (n > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
            if (p[0].revents & POLLNVAL) hangUp();
            char buf[4096];
            ssize_t r = read(gTermIn, buf, sizeof buf);
            if (r == 0) hangUp();
            if (r < 0 && errno != EINTR && errno != EAGAIN) hangUp();
            if (r > 0) {
                std::vector<InputEvent>& out = decoded_;  // kept: no allocation per key
                out.clear();
                decoder_.feed(buf, static_cast<size_t>(r), out);
                if (decoder_.pending()) escDeadline_ = monotonicMs() + escDelayMs_;
                queue(out);
            } else if (p[0].revents & (POLLHUP | POLLERR)) {
                hangUp();
            }
        }
        if (decoder_.pending() && monotonicMs() >= escDeadline_) {
            std::vector<InputEvent> out;
            decoder_.expire(out);
            queue(out);
        }
    }

    void queue(const std::vector<InputEvent>& out) {
        for (const InputEvent& ev : out) {
            if (ev.kind == InputEvent::Key && ev.code == 26 && ev.paste == 0) {
                suspend();  // Ctrl+Z
                continue;
            }
            std::vector<InputEvent>& passed = passed_;
            passed.clear();
            if (gate_.pass(ev, passed)) bell();  // a key behind the notice
            enqueue(passed);
        }
    }

    // Events to the back of the queue, one by one: a range inserted into an empty deque goes
    // in at its front, which takes a new block of memory for every key.
    void enqueue(const std::vector<InputEvent>& evs) {
        for (const InputEvent& e : evs) events_.push_back(e);
    }

    // A resize, a continue after a stop from outside, or a request to stop.
    void handleNotices() {
        if (gSuspendAsked) {
            gSuspendAsked = 0;
            suspend();
        }
        if (gContinued) {
            gContinued = 0;
            resume();
        }
        if (gResized) {
            gResized = 0;
            readSize();
            pushResize();
        }
    }

    void pushResize() {
        InputEvent ev;
        ev.kind = InputEvent::Resize;
        events_.push_back(ev);
    }

    void suspend() {
        sendBounded(leaveSequence());
        if (gHaveTermios) tcsetattr(gTermIn, TCSANOW, &gSavedTermios);
        signal(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        // Resumed: take the terminal back and draw everything again.
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sigemptyset(&sa.sa_mask);
        sa.sa_handler = onTstp;
        sigaction(SIGTSTP, &sa, nullptr);
        gContinued = 0;
        resume();
    }

    // The terminal may have been used by others meanwhile: raw mode, modes and screen again.
    void resume() {
        rawMode();
        send(enterSequence());
        readSize();
        pushResize();
    }

    bool take(InputEvent& ev) {
        if (events_.empty()) return false;
        ev = events_.front();
        events_.pop_front();
        return true;
    }

    TerminalOptions options_;
    std::string term_;
    ScreenWriter writer_;
    TerminalDecoder decoder_;
    std::deque<InputEvent> events_;
    int64_t escDeadline_ = 0;
    const int escDelayMs_ = escDelayMs(std::getenv("ESCDELAY"));
    int64_t lastLookUs_ = 0;                    // when the terminal was last looked at (-1: not read)
    int quickQueries_ = 0;                      // queries that did not wait since then
    std::vector<InputEvent> decoded_, passed_;  // reused by each read
    std::string output_;                        // reused by each update
    BellThrottle bells_;
    int cols_ = 80, lines_ = 25;
    int screenRows_ = 25;                  // rows of the screen last presented
    uint64_t changedRows_ = ~uint64_t{0};  // rows written since the writer last compared
    ScreenNeed need_;
    InputGate gate_;
    int owned_ = -1;  // a descriptor the backend opened
    int epoll_ = -1;  // the descriptor for the program's own loop, made when first asked for
    int watchFd_ = -1;
    bool watchFired_ = false;
    bool lookNow_ = false;
    unsigned ends_ = 0;
    bool entered_ = false;
    bool tooSmall_ = false;
    bool mouse_ = false, paste_ = false, numericKeypad_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend() {
    return makeTerminalBackend(TerminalOptions{});
}

std::unique_ptr<Backend> makeTerminalBackend(const TerminalOptions& options) {
    return std::make_unique<TerminalBackend>(-1, -1, false, options);
}

std::unique_ptr<Backend> makeTerminalBackend(int fd, const TerminalOptions& options) {
    if (fd < 0) throw TerminalUnavailable(kNoTerminal);
    return std::make_unique<TerminalBackend>(fd, fd, false, options);
}

std::unique_ptr<Backend> makeTerminalBackend(const std::string& path, const TerminalOptions& options) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw TerminalUnavailable("cannot open the terminal " + path + ": " + std::strerror(errno));
    return std::make_unique<TerminalBackend>(fd, fd, true, options);
}

void installTerminal(const TerminalOptions& options) {
    installBackend(makeTerminalBackend(options), options);
}

int chooseScreenRows(int asked, const char* env, int terminalLines) {
    if (asked == 25 || asked == 43 || asked == 50) return asked;
    if (env != nullptr && *env != '\0') {
        const std::string e = env;
        if (e == "25" || e == "43" || e == "50") return std::stoi(e);
        throw TerminalUnavailable("PAVIX_ROWS must be 25, 43 or 50 (it is " + e + ")");
    }
    return terminalLines >= 50 ? 50 : terminalLines >= 43 ? 43 : 25;
}

}  // namespace pavix
