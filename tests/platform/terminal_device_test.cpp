// The terminal backend on a terminal it is handed: a descriptor or a device path (here a
// pseudo-terminal), and the exception it throws when there is no terminal to use.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <pavix/platform/backend.h>
#include <pavix/platform/events.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/terminal.h>

namespace pavix {
namespace {

// A pseudo-terminal of 80x25 whose output is collected while a test draws on it.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(grantpt(master_), 0);
        EXPECT_EQ(unlockpt(master_), 0);
        path_ = ptsname(master_);
        struct winsize ws = {};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ioctl(master_, TIOCSWINSZ, &ws);
        reader_ = std::thread([this] {
            char buf[4096];
            for (;;) {
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0) break;
                std::string chunk(buf, static_cast<size_t>(n));
                std::lock_guard<std::mutex> lock(mutex_);
                output_ += chunk;
            }
        });
    }
    // The reader ends when the last descriptor of the terminal's side is closed (the
    // backend's, or the test's own).
    ~PseudoTerminal() {
        reader_.join();
        close(master_);
    }
    const std::string& path() const { return path_; }
    // Bytes as if typed on the terminal.
    void type(const std::string& bytes) {
        EXPECT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits (at most two seconds) until the terminal has been sent `text`.
    bool received(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (output_.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    int master_ = -1;
    std::string path_;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

void drawHello() {
    APRINT(1, "HELLO THERE", 3, 5, 7);
    presentScreen();
}

TEST(TerminalDevice, DrawsOnTheTerminalAtAPath) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    installBackend(makeTerminalBackend(pty.path()));
    drawHello();
    EXPECT_TRUE(pty.received("HELLO THERE"));
    releaseBackend();
}

TEST(TerminalDevice, DrawsOnTheTerminalOfADescriptorAndLeavesItOpen) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    const int fd = open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    installBackend(makeTerminalBackend(fd));
    drawHello();
    EXPECT_TRUE(pty.received("HELLO THERE"));
    releaseBackend();
    EXPECT_NE(fcntl(fd, F_GETFD), -1);  // still the caller's
    close(fd);
}

// Queries that do not wait look at the terminal only now and then (most of them read neither
// the terminal nor the clock), but a key typed meanwhile is seen by one of them soon.
TEST(TerminalDevice, QueriesThatDoNotWaitSeeAKeyTypedMeanwhile) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    {
        std::unique_ptr<Backend> b = makeTerminalBackend(pty.path());
        InputEvent ev;
        for (int round = 0; round < 3; ++round) {
            EXPECT_FALSE(b->readInput(ev, 5));  // a look at the terminal, which has nothing
            pty.type("k");
            const auto start = std::chrono::steady_clock::now();
            bool seen = false;
            int queries = 0;
            while (!seen && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
                seen = b->readInput(ev, 0);
                ++queries;
            }
            ASSERT_TRUE(seen) << "round " << round << ", " << queries << " queries";
            EXPECT_EQ(ev.kind, InputEvent::Key);
            EXPECT_EQ(ev.code, 'k');
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        }
    }
}

TEST(TerminalDevice, NoTerminalThrowsTerminalUnavailable) {
    setenv("TERM", "xterm-256color", 1);
    const char kNoTerminal[] = "this program runs in a terminal: start it from a terminal window";
    struct Case {
        const char* what;
        std::string expected;
        std::function<void()> make;
    };
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const Case cases[] = {
        {"a path that does not exist", "cannot open the terminal /no/such/tty: No such file or directory",
         [] { makeTerminalBackend(std::string("/no/such/tty")); }},
        {"a pipe", kNoTerminal, [&] { makeTerminalBackend(pipeFds[0]); }},
        {"a bad descriptor", kNoTerminal, [] { makeTerminalBackend(-1); }},
        {"a file that is no terminal", kNoTerminal, [] { makeTerminalBackend(std::string("/dev/null")); }},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const TerminalUnavailable& e) {
            EXPECT_EQ(e.what(), c.expected) << c.what;
        }
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
}

volatile sig_atomic_t gOwnPipe = 0, gOwnUsr1 = 0;
void ownPipe(int) {
    gOwnPipe = gOwnPipe + 1;
}
void ownUsr1(int) {
    gOwnUsr1 = gOwnUsr1 + 1;
}
void ownOther(int) {}

void (*handlerOf(int sig))(int) {
    struct sigaction sa;
    sigaction(sig, nullptr, &sa);
    return sa.sa_handler;
}

// A program's own handlers: those of signals the terminal does not need stay the program's
// while the terminal is in use (a write to a closed pipe reaches its SIGPIPE handler, it does
// not end the program); with allSignals the terminal takes them. Either way every handler is
// the program's own again at release, the terminal's own signals included.
TEST(TerminalDevice, TakesOnlyTheSignalsItNeedsAndGivesEveryHandlerBack) {
    setenv("TERM", "xterm-256color", 1);
    const int own[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGWINCH, SIGCONT, SIGTSTP, SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction before[_NSIG];
    for (int sig : own) {
        struct sigaction sa = {};
        sa.sa_handler = sig == SIGPIPE ? ownPipe : sig == SIGUSR1 ? ownUsr1 : ownOther;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, &before[sig]);
    }
    for (const bool all : {false, true}) {
        PseudoTerminal pty;
        gOwnPipe = 0;
        gOwnUsr1 = 0;
        TerminalOptions options;
        options.allSignals = all;
        installBackend(makeTerminalBackend(pty.path(), options), options);
        drawHello();
        if (!all) {
            EXPECT_EQ(handlerOf(SIGPIPE), ownPipe);
            EXPECT_EQ(handlerOf(SIGUSR1), ownUsr1);
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            close(fds[0]);
            EXPECT_EQ(write(fds[1], "x", 1), -1);  // EPIPE, and the program's handler ran
            close(fds[1]);
            raise(SIGUSR1);
            EXPECT_EQ(gOwnPipe, 1);
            EXPECT_EQ(gOwnUsr1, 1);
        } else {
            EXPECT_NE(handlerOf(SIGPIPE), ownPipe);
            EXPECT_NE(handlerOf(SIGUSR1), ownUsr1);
        }
        for (int sig : {SIGWINCH, SIGCONT, SIGTSTP, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            EXPECT_NE(handlerOf(sig), ownOther) << "the terminal needs signal " << sig;
        releaseBackend();
        for (int sig : own)
            EXPECT_EQ(handlerOf(sig), sig == SIGPIPE   ? ownPipe
                                      : sig == SIGUSR1 ? ownUsr1
                                                       : ownOther)
                << "signal " << sig << (all ? " with allSignals" : "");
    }
    for (int sig : own) sigaction(sig, &before[sig], nullptr);
}

// Another thread wakes a call that waits without limit: waitInput returns at once, without
// input; a wake while the toolkit waits runs the idle hook in the program's thread, which
// here takes what the other thread left for it.
TEST(TerminalDevice, AnotherThreadWakesAWaitingCall) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    installBackend(makeTerminalBackend(pty.path()));
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::thread waker([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            wakeInput();
        });
        EXPECT_FALSE(waitInput(-1));
        waker.join();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(45));
        EXPECT_LT(took, std::chrono::seconds(2));
    }
    // The hook runs for the wake, in this thread, while GETKEY loops wait; a key then comes.
    std::atomic<int> posted{0};
    std::atomic<int> taken{0};
    const std::thread::id self = std::this_thread::get_id();
    bool sameThread = false;
    setIdleHook({[&] {
                     taken = posted.load();
                     sameThread = std::this_thread::get_id() == self;
                 },
                 0, -1});
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        posted = 7;
        wakeInput();
        for (int i = 0; i < 200 && taken != 7; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pty.type("q");
    });
    int key = 0;
    while ((key = GETKEY()) == 0) {
    }
    poster.join();
    EXPECT_EQ(key, 'q');
    EXPECT_EQ(taken, 7);
    EXPECT_TRUE(sameThread);
    releaseBackend();
}

// A hook with a descriptor of the program's runs when that descriptor is ready, while a GETKEY
// loop sleeps: here a pipe another thread writes to (as a socket or a child would).
TEST(TerminalDevice, TheIdleHookRunsWhenItsDescriptorIsReady) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    installBackend(makeTerminalBackend(pty.path()));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::atomic<int> got{0};
    setIdleHook({[&] {
                     char buf[16];
                     const ssize_t n = read(fds[0], buf, sizeof buf);
                     if (n > 0) got += static_cast<int>(n);
                 },
                 0, fds[0]});
    std::thread writer([&] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(write(fds[1], "x", 1), 1);
            for (int k = 0; k < 200 && got != i + 1; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pty.type("q");
    });
    int key = 0;
    while ((key = GETKEY()) == 0) {
    }
    writer.join();
    EXPECT_EQ(key, 'q');
    EXPECT_EQ(got, 3);
    setIdleHook({});
    releaseBackend();
    close(fds[0]);
    close(fds[1]);
}

// The descriptor for the program's own loop: readable once keys are typed, quiet again after
// takeInput has taken them, which then wait for GETKEY.
TEST(TerminalDevice, TheProgramsOwnLoopWatchesTheInputDescriptor) {
    setenv("TERM", "xterm-256color", 1);
    PseudoTerminal pty;
    installBackend(makeTerminalBackend(pty.path()));
    const int fd = inputDescriptor();
    ASSERT_GE(fd, 0);
    struct pollfd p = {fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);
    pty.type("ab");
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    EXPECT_TRUE(takeInput());
    EXPECT_EQ(poll(&p, 1, 0), 0);
    EXPECT_EQ(GETKEY(), 'a');
    EXPECT_EQ(GETKEY(), 'b');
    // A wake makes it readable too (a program's loop wakes from another thread that way).
    wakeInput();
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    EXPECT_FALSE(takeInput());
    EXPECT_EQ(poll(&p, 1, 0), 0);
    releaseBackend();
}

TEST(TerminalDevice, ScreenRowsFromTheOptionsTheEnvironmentOrTheTerminal) {
    struct Case {
        int asked;
        const char* env;
        int lines;
        int rows;
    };
    const Case cases[] = {
        {0, nullptr, 24, 25}, {0, nullptr, 42, 25}, {0, nullptr, 43, 43}, {0, nullptr, 49, 43},
        {0, nullptr, 50, 50}, {0, nullptr, 90, 50}, {0, "", 50, 50},      {0, "25", 50, 25},
        {0, "43", 50, 43},    {0, "50", 25, 50},    {43, "50", 25, 43},   {50, nullptr, 25, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseScreenRows(c.asked, c.env, c.lines), c.rows)
            << c.asked << " " << (c.env ? c.env : "-") << " " << c.lines;
    for (const char* bad : {"30", "abc", "43x", " 25"}) {
        try {
            chooseScreenRows(0, bad, 50);
            ADD_FAILURE() << bad << ": accepted";
        } catch (const TerminalUnavailable& e) {
            EXPECT_EQ(std::string(e.what()), std::string("PAVIX_ROWS must be 25, 43 or 50 (it is ") + bad + ")");
        }
    }
}

}  // namespace
}  // namespace pavix
