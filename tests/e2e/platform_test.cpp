// The platform in a real terminal: sleeping while idle, ending on hang-up and on signals
// even when the terminal stops reading (and with the status of the signal while Ctrl+C keys
// keep coming), refusing terminals it cannot drive, and pastes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tmux.h"

namespace pavix::e2e {
namespace {

// Voluntary context switches of a process so far: how often it went to sleep.
long wakeups(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

bool processGone(int pid) {
    const std::string s = procText("/proc/" + std::to_string(pid) + "/stat");
    size_t p = s.rfind(')');
    return s.empty() || (p != std::string::npos && p + 2 < s.size() && s[p + 2] == 'Z');
}

struct IdleState {
    const char* name;
    std::vector<std::string> keys;  // tmux key names that lead there
    const char* shows;              // text on the screen once there
};

class Idle : public ::testing::TestWithParam<IdleState> {};

TEST_P(Idle, SleepsUntilInputComes) {
    const IdleState& st = GetParam();
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    for (const std::string& k : st.keys) {
        // Each key is taken (the screen shows its effect) before the next one is sent.
        const std::string before = s.screen();
        s.sendKeys(k);
        ASSERT_TRUE(s.waitUntil([&] { return s.screen() != before; })) << k;
    }
    ASSERT_TRUE(s.waitFor(st.shows)) << s.screen();
    int pid = s.pid();
    ASSERT_GT(pid, 0);
    long before = wakeups(pid);
    s.waitUntil([] { return false; }, 3000);
    long per = (wakeups(pid) - before) / 3;
    EXPECT_LE(per, 2) << st.name << ": " << per << " wake-ups per second";
    RecordProperty(std::string("wakeups_per_second_") + st.name, static_cast<int>(per));
}

INSTANTIATE_TEST_SUITE_P(States, Idle,
                         ::testing::Values(IdleState{"desktop", {}, "Mouse at row"},
                                           IdleState{"field", {"F2"}, "Demo form"},
                                           IdleState{"menubar", {"F5"}, "Alt+letter or F10: menu"},
                                           IdleState{"dropdown", {"F5", "M-f"}, "Open an existing form"},
                                           IdleState{"list", {"F5", "M-f", "o"}, "Sixty items"},
                                           IdleState{"messagebox", {"F3"}, "Yes"}),
                         [](const ::testing::TestParamInfo<IdleState>& i) { return std::string(i.param.name); });

TEST(Terminal, HangUpWithoutASignalEndsTheProgram) {
    // The shell that starts the program ignores SIGHUP (as nohup does), so closing the
    // terminal sends the program no signal: its input just ends.
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    std::string dir = s.dir();
    std::string socket = "pavix-hup-" + std::to_string(getpid());
    std::string prog = "env TERM=tmux-256color ASAN_OPTIONS=detect_leaks=0 " + shellQuote(PAVIX_BINARY);
    std::string script = "trap '' HUP; " + prog + "; echo $? > " + shellQuote(dir + "/status");
    run("tmux -L " + socket + " -f /dev/null new-session -d -x 80 -y 25 " + shellQuote("sh -c " + shellQuote(script)));
    int pid = -1;
    s.waitUntil([&] {
        std::string out = run("pgrep -f -n -x " + shellQuote(std::string(PAVIX_BINARY)));
        pid = std::atoi(out.c_str());
        return pid > 0 && pid != s.pid();
    });
    ASSERT_GT(pid, 0);
    // Started and drawing in its own terminal.
    ASSERT_TRUE(s.waitUntil([&] {
        return run("tmux -L " + socket + " capture-pane -p 2>/dev/null").find("Pavix toolkit") != std::string::npos;
    }));
    run("tmux -L " + socket + " kill-server 2>/dev/null");
    EXPECT_TRUE(s.waitUntil([&] { return processGone(pid); }, 2000)) << "still running after the hang-up";
    ASSERT_TRUE(s.waitUntil([&] { return std::ifstream(dir + "/status").peek() != EOF; }, 2000));
    std::ifstream st(dir + "/status");
    int status = -1;
    st >> status;
    EXPECT_EQ(status, 129);
}

TEST(Terminal, ATerminalWithoutCursorAddressingIsRefused) {
    TmuxSession s("", "dumb");
    ASSERT_TRUE(s.waitExit());
    EXPECT_EQ(s.exitStatus(), 70);
    EXPECT_NE(s.screen().find("cannot use this terminal (TERM=dumb)"), std::string::npos) << s.screen();
    // Nothing of the xterm protocols was sent to it: the mouse is still off.
    EXPECT_EQ(s.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "00");
}

TEST(Terminal, APasteIsTypedTextAndRingsOnce) {
    TmuxSession s;
    ASSERT_TRUE(s.waitFor("Pavix toolkit"));
    s.sendKeys("F2");
    ASSERT_TRUE(s.waitFor("Demo form"));
    ASSERT_TRUE(s.waitUntil([&] { return s.format("#{cursor_y} #{cursor_x}") == "10 30"; }));
    // What the program writes from here on; the reader marks when it has all of it.
    const std::string out = s.dir() + "/output";
    s.tmux("pipe-pane -o -t t " + shellQuote("cat >> " + shellQuote(out) + "; touch " + shellQuote(out + ".done")));
    // Enter, Esc and Tab inside the paste would end or leave the form if they were keys;
    // the text is longer than the field, so many characters are refused.
    std::string text = "Bo\rb\033x\ty" + std::string(60, 'z');
    s.sendLiteral("\033[200~" + text + "\033[201~");
    ASSERT_TRUE(s.waitForLine(11, "Name:    Bobxyzzz"));
    EXPECT_NE(s.screen().find("Demo form"), std::string::npos);
    EXPECT_EQ(s.format("#{cursor_y}"), "10");  // still in the name field
    // Typed keys act again after the paste: Tab goes on to the amount. It is read after every
    // key of the paste, so the paste's bells are written by then. Only those are counted: the
    // box that reports the end of the form rings too.
    s.sendKeys("Tab");
    ASSERT_TRUE(s.waitUntil([&] { return s.format("#{cursor_y} #{cursor_x}") == "12 30"; }));
    s.tmux("pipe-pane -t t");
    ASSERT_TRUE(s.waitUntil([&] { return access((out + ".done").c_str(), F_OK) == 0; }));
    std::ifstream f(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 1);
    s.sendKeys("Escape");
    EXPECT_TRUE(s.waitFor("Ended with: Esc"));
    EXPECT_TRUE(s.waitFor("Name: Bobxyzzz"));
}

TEST(Terminal, SigtermEndsTheProgramWhileTheTerminalDoesNotRead) {
    int master = -1;
    struct winsize ws {
        25, 80, 0, 0
    };
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(PAVIX_BINARY, PAVIX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Read until the first screen is complete, then stop reading.
    std::string seen;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find("Esc quits") == std::string::npos && std::chrono::steady_clock::now() < until) {
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) seen.append(buf, static_cast<size_t>(n));
        else usleep(5000);
    }
    ASSERT_NE(seen.find("Esc quits"), std::string::npos);
    // Keys that redraw a window, until the program's output fills the terminal's buffer.
    for (int i = 0; i < 400; ++i) {
        if (write(master, "w", 1) < 0) break;
        usleep(1000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    pid_t done = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) usleep(5000);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    close(master);
    ASSERT_EQ(done, pid) << "the program did not end within a second of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

// A program ended by SIGINT while Ctrl+C keys keep arriving (as under random input): once it
// gives the terminal back, the line discipline makes each Ctrl+C byte a signal again. Those
// must not kill the program before it exits: it ends with 130 every time, never by the
// signal itself.
TEST(Terminal, CtrlCArrivingWhileTheProgramEndsLeavesItsStatus) {
    struct Program {
        const char* what;
        std::vector<std::string> argv;
        const char* ready;  // on the first screen
    };
    const Program programs[] = {
        {"pavix-demo", {PAVIX_BINARY}, "Esc quits"},
        {"pavix-run", {PAVIX_RUN, PAVIX_SAMPLE_FORM}, "Open a File"},
        {"pavix", {PAVIX_DESIGNER}, "Unenhanced"},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.what);
        // Before the fix about a quarter of such ends were killed by SIGINT.
        constexpr int kRuns = 15;
        int killed = 0, other = 0;
        for (int run = 0; run < kRuns; ++run) {
            int master = -1;
            struct winsize ws {
                25, 80, 0, 0
            };
            const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                setenv("TERM", "xterm-256color", 1);
                setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
                std::vector<char*> argv;
                for (const std::string& a : p.argv) argv.push_back(const_cast<char*>(a.c_str()));
                argv.push_back(nullptr);
                execv(argv[0], argv.data());
                _exit(127);
            }
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            std::string seen;
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (seen.find(p.ready) == std::string::npos && std::chrono::steady_clock::now() < until) {
                char buf[4096];
                const ssize_t n = read(master, buf, sizeof buf);
                if (n > 0) seen.append(buf, static_cast<size_t>(n));
                else usleep(2000);
            }
            ASSERT_NE(seen.find(p.ready), std::string::npos) << seen;
            // Ctrl+C keys without pause from another thread, the program's output drained.
            std::atomic<bool> stop{false};
            std::thread keys([&] {
                const std::string burst(32, '\x03');
                char buf[4096];
                while (!stop) {
                    if (write(master, burst.data(), burst.size()) < 0 && errno != EAGAIN) break;
                    while (read(master, buf, sizeof buf) > 0) {
                    }
                    usleep(200);
                }
            });
            usleep(30000);
            kill(pid, SIGINT);
            int status = 0;
            pid_t done = 0;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) usleep(2000);
            stop = true;
            keys.join();
            if (done == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
            close(master);
            ASSERT_EQ(done, pid) << "the program did not end after SIGINT";
            if (WIFSIGNALED(status)) ++killed;
            else if (WEXITSTATUS(status) != 128 + SIGINT) ++other;
        }
        EXPECT_EQ(killed, 0) << "of " << kRuns << " ends, killed by the signal";
        EXPECT_EQ(other, 0) << "of " << kRuns << " ends, with another status";
    }
}

}  // namespace
}  // namespace pavix::e2e
