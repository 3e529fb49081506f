// Drives the real program in a tmux session for end-to-end tests.
//
//   TmuxSession s;                       // starts PAVIX_BINARY in an 80x25 pane
//   ASSERT_TRUE(s.waitFor("Pavix"));     // polls the screen until the text shows
//   s.sendKeys("F2");                    // tmux key names: Enter, Escape, Tab, BTab, Up, M-f, F10
//   s.sendLiteral("abc");                // literal text or escape sequences
//   s.click(12, 40);                     // SGR mouse press and release at row 12, column 40
//   std::string row = s.line(12);        // one screen row, as plain text (UTF-8)
//   ASSERT_TRUE(s.waitExit());           // the program ended; s.exitStatus() says how
//
// Every session has its own tmux server socket, so tests can run in parallel.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef PAVIX_BINARY
#define PAVIX_BINARY "pavix"
#endif

namespace pavix::e2e {

// A file under /proc, "" when it cannot be read. A process may end between the open and the
// read, and the read then fails (ESRCH): a stream would throw from its buffer, and an
// exception in a destructor ends the whole test program.
inline std::string procText(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

inline std::string shellQuote(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += "'\\''";
        else r += c;
    }
    return r + "'";
}

// Runs a shell command and returns what it printed.
inline std::string run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
    int st = pclose(f);
    if (status) *status = st;
    return out;
}

class TmuxSession {
public:
    // `args` is the program's command line; `env` extra variables ("A=1 B=2").
    // With `interactive`, the program is typed into an interactive shell with job control
    // (needed to suspend it with Ctrl+Z and bring it back with fg).
    // `binary` is the program to run (the toolkit demonstration unless given).
    explicit TmuxSession(const std::string& args = "", const std::string& term = "tmux-256color", int cols = 80,
                         int rows = 25, const std::string& env = "", bool interactive = false,
                         const std::string& binary = PAVIX_BINARY) {
        static std::atomic<int> counter{0};
        socket_ = "pavix-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        dir_ = "/tmp/" + socket_;
        run("mkdir -p " + shellQuote(dir_));
        std::ofstream conf(dir_ + "/tmux.conf");
        conf << "set -g remain-on-exit on\n"
             << "set -g default-terminal " << term << "\n"
             << "set -g status off\n"
             << "set -g escape-time 0\n";
        conf.close();
        // A shell runs the program and stays afterwards, so that the terminal state the program
        // left behind can be read, and reports its exit status.
        std::string prog = "env TERM=" + term + " ASAN_OPTIONS=detect_leaks=0 " + env + " " + shellQuote(binary) +
                           (args.empty() ? "" : " " + args);
        std::string line = prog + "; echo \"[pavix exited $?]\"";
        std::string shell = interactive ? "cd " + shellQuote(dir_) + " && PS1='$ ' exec bash --norc --noprofile -i"
                                        : "cd " + shellQuote(dir_) + " && " + line + "; exec sleep 600";
        tmux("-f " + shellQuote(dir_ + "/tmux.conf") + " new-session -d -s t -x " + std::to_string(cols) + " -y " +
             std::to_string(rows) + " " + shellQuote("sh -c " + shellQuote(shell)));
        if (interactive) {
            waitFor("$", 5000);  // the prompt (capture-pane drops trailing blanks)
            sendLiteral(line);
            sendKeys("Enter");
        }
    }
    ~TmuxSession() {
        // The program may still write into the folder as it ends (a copy of an open form on
        // the hang-up): the folder goes once the program has.
        const int program = pid();
        tmux("kill-server");
        if (program > 0) {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (std::chrono::steady_clock::now() < end && running(program))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run("rm -rf " + shellQuote(dir_));
    }
    // Whether a process exists and has not ended (a zombie has ended).
    static bool running(int pid) {
        const std::string st = procText("/proc/" + std::to_string(pid) + "/stat");
        size_t p = st.rfind(')');
        return p != std::string::npos && p + 2 < st.size() && st[p + 2] != 'Z';
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    std::string tmux(const std::string& args, int* status = nullptr) const {
        return run("tmux -u -L " + socket_ + " " + args + " 2>/dev/null", status);
    }

    // The folder the program runs in (its current directory).
    const std::string& dir() const { return dir_; }

    void sendKeys(const std::string& keys) const { tmux("send-keys -t t " + keys); }
    void sendLiteral(const std::string& text) const { tmux("send-keys -t t -l " + shellQuote(text)); }

    // SGR mouse reports: button 0 left, 2 right; rows and columns 1-based.
    void press(int row, int col, int button = 0) const { sendLiteral(sgr(button, col, row, 'M')); }
    void release(int row, int col, int button = 0) const { sendLiteral(sgr(button, col, row, 'm')); }
    void drag(int row, int col, int button = 0) const { sendLiteral(sgr(button + 32, col, row, 'M')); }
    void moveTo(int row, int col) const { sendLiteral(sgr(35, col, row, 'M')); }
    void click(int row, int col, int button = 0) const {
        press(row, col, button);
        release(row, col, button);
    }

    // The screen as plain text, one line per row.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(tmux("capture-pane -p -t t"));
        std::string l;
        while (std::getline(in, l)) out.push_back(l);
        return out;
    }
    std::string screen() const { return tmux("capture-pane -p -t t"); }
    // The screen with colour escape sequences (capture-pane -e).
    std::string screenEscapes() const { return tmux("capture-pane -p -e -t t"); }
    std::string line(int row) const {
        auto l = lines();
        return row >= 1 && row <= static_cast<int>(l.size()) ? l[static_cast<size_t>(row - 1)] : std::string();
    }
    // A tmux format of the pane, e.g. "#{cursor_x}" or "#{alternate_on}".
    std::string format(const std::string& f) const {
        std::string s = tmux("display-message -p -t t " + shellQuote(f));
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s;
    }

    // Polls until `pred` holds or `timeoutMs` has passed.
    template <class Pred>
    bool waitUntil(Pred pred, int timeoutMs = 10000) const {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    bool waitFor(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil([&] { return screen().find(text) != std::string::npos; }, timeoutMs);
    }
    bool waitGone(const std::string& text, int timeoutMs = 10000) const {
        return waitUntil([&] { return screen().find(text) == std::string::npos; }, timeoutMs);
    }
    bool waitForLine(int row, const std::string& text, int timeoutMs = 10000) const {
        return waitUntil([&] { return line(row).find(text) != std::string::npos; }, timeoutMs);
    }

    // Colours of every cell, read from capture-pane -e: ANSI colour numbers (0-15 or a
    // 256-colour index), -1 for the terminal's default.
    struct Style {
        int fg = -1, bg = -1;
        bool bold = false, blink = false;
    };
    std::vector<std::vector<Style>> styles() const {
        std::vector<std::vector<Style>> out(1);
        std::string s = screenEscapes();
        Style cur;
        for (size_t i = 0; i < s.size();) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '\033' && i + 1 < s.size() && s[i + 1] == '[') {
                size_t e = s.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
                if (e == std::string::npos) break;
                if (s[e] == 'm') applySgr(s.substr(i + 2, e - i - 2), cur);
                i = e + 1;
            } else if (c == '\n') {
                out.emplace_back();
                ++i;
            } else {
                // One cell per UTF-8 character.
                size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                out.back().push_back(cur);
                i += len;
            }
        }
        return out;
    }
    // The style of the cell at (row, col), 1-based.
    Style styleAt(int row, int col) const {
        auto st = styles();
        if (row < 1 || row > static_cast<int>(st.size())) return Style{};
        auto& r = st[static_cast<size_t>(row - 1)];
        return col >= 1 && col <= static_cast<int>(r.size()) ? r[static_cast<size_t>(col - 1)] : Style{};
    }

    // Whether the program has ended (the shell around it has printed its exit status).
    bool dead() const { return screen().find("[pavix exited ") != std::string::npos; }
    bool waitExit(int timeoutMs = 10000) const {
        return waitUntil([&] { return dead(); }, timeoutMs);
    }
    int exitStatus() const {
        std::string sc = screen();
        size_t p = sc.find("[pavix exited ");
        return p == std::string::npos ? -1 : std::atoi(sc.c_str() + p + 14);
    }
    // The program's process id (the child of the shell in the pane).
    int pid() const {
        std::string sh = format("#{pane_pid}");
        std::ifstream f("/proc/" + sh + "/task/" + sh + "/children");
        int child = -1;
        f >> child;
        return child;
    }

    // Processor time the program has used, in clock ticks (utime + stime).
    long cpuTicks() const {
        const std::string s = procText("/proc/" + std::to_string(pid()) + "/stat");
        size_t p = s.rfind(')');
        if (p == std::string::npos) return -1;
        std::istringstream in(s.substr(p + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && in >> field; ++i) {
            if (i == 14) utime = std::atol(field.c_str());
            if (i == 15) stime = std::atol(field.c_str());
        }
        return utime + stime;
    }

private:
    static void applySgr(const std::string& params, Style& st) {
        std::vector<int> v;
        std::istringstream in(params);
        std::string part;
        while (std::getline(in, part, ';')) v.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
        if (v.empty()) v.push_back(0);
        for (size_t k = 0; k < v.size(); ++k) {
            int p = v[k];
            if (p == 0) st = Style{};
            else if (p == 1) st.bold = true;
            else if (p == 5) st.blink = true;
            else if (p == 22) st.bold = false;
            else if (p == 25) st.blink = false;
            else if (p >= 30 && p <= 37) st.fg = p - 30;
            else if (p >= 90 && p <= 97) st.fg = p - 90 + 8;
            else if (p == 39) st.fg = -1;
            else if (p >= 40 && p <= 47) st.bg = p - 40;
            else if (p >= 100 && p <= 107) st.bg = p - 100 + 8;
            else if (p == 49) st.bg = -1;
            else if ((p == 38 || p == 48) && k + 2 < v.size() && v[k + 1] == 5) {
                (p == 38 ? st.fg : st.bg) = v[k + 2];
                k += 2;
            }
        }
    }
    static std::string sgr(int b, int x, int y, char end) {
        return "\033[<" + std::to_string(b) + ";" + std::to_string(x) + ";" + std::to_string(y) + end;
    }
    std::string socket_;
    std::string dir_;
};

}  // namespace pavix::e2e
