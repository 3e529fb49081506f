// Pavix benchmarks: processor time per drawn key, on the headless backend and through the
// terminal backend into a pseudo-terminal, bytes per update, wake-ups while waiting, and
// the time from exec to the first complete screen. Prints one table.
//
//   pavix_bench --binary DEMO --designer PAVIX [--keys N] [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "app/canvas.h"
#include "app/designer.h"
#include "demo/demo.h"

namespace {

using namespace pavix;

int64_t threadCpuNs() {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int64_t wallNs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A step of a scenario: a key for the headless script and the bytes a terminal sends for it.
struct Key {
    int code;
    std::string bytes;
};
// Cursor keys as a terminal in keypad-transmit mode sends them (the mode programs set).
const Key kLeftK{kLeft, "\033OD"}, kRightK{kRight, "\033OC"}, kTabK{kTab, "\t"}, kDownK{kDown, "\033OB"},
    kUpK{kUp, "\033OA"}, kF2K{kF2, "\033OQ"}, kF5K{kF5, "\033[15~"}, kEscK{kEsc, "\033"},
    kShiftTabK{kShiftTab, "\033[Z"};
Key letter(char c) {
    return Key{c, std::string(1, c)};
}
Key alt(char c) {
    return Key{altKeyFor(c), std::string("\033") + c};
}

struct Scenario {
    const char* name;
    std::vector<Key> setup;     // keys that lead to the state
    std::vector<Key> measured;  // keys repeated in turn; each is one drawn key
};

std::vector<Scenario> scenarios() {
    return {
        {"Left/Right in a field", {kF2K, letter('A'), letter('n'), letter('n')}, {kLeftK, kRightK}},
        {"a letter in a field", {kF2K}, {letter('x'), kLeftK}},
        {"Tab between fields", {kF2K}, {kTabK, kShiftTabK}},
        {"list Down", {kF5K, alt('f'), letter('o')}, {kDownK, kUpK}},
        {"drop-down Right", {kF5K, alt('f')}, {kRightK}},
        {"viewer Right", {kF5K, alt('i'), letter('v')}, {kRightK, kLeftK}},
        {"W (remove/make window)", {}, {letter('w')}},
    };
}

// --- headless --------------------------------------------------------------------------

// Records the thread's processor time each time an event is handed out: the time between
// two events is what the first one cost.
class TimedBackend : public HeadlessBackend {
public:
    std::vector<int64_t> stamps;
    bool readInput(InputEvent& ev, int waitMs) override {
        bool got = HeadlessBackend::readInput(ev, waitMs);
        if (got) stamps.push_back(threadCpuNs());
        return got;
    }
};

// Processor time per measured key in microseconds. Every key comes a tick after the one
// before, so the program has handled each and gone idle before the next is read: the
// processor time between two keys is what the first one cost.
double headlessPerKey(const Scenario& sc, int keys) {
    auto b = std::make_unique<TimedBackend>();
    TimedBackend& tb = *b;
    installBackend(std::move(b));
    for (const Key& k : sc.setup) tb.wait(2).key(k.code);
    for (int i = 0; i <= keys; ++i) tb.wait(1).key(sc.measured[static_cast<size_t>(i) % sc.measured.size()].code);
    for (int i = 0; i < 4; ++i) tb.wait(2).key(kEsc);
    tb.setIdleLimitMs(1000);
    try {
        runDemo("");
    } catch (const ProgramStop&) {
    } catch (const ScriptExhausted&) {
    }
    const std::vector<int64_t> stamps = tb.stamps;
    releaseBackend();  // tb goes with it
    const size_t first = sc.setup.size();
    if (stamps.size() < first + static_cast<size_t>(keys) + 1) return -1;
    return static_cast<double>(stamps[first + static_cast<size_t>(keys)] - stamps[first]) / keys / 1000.0;
}

// --- pseudo-terminal -------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string out;
    size_t bytes = 0;
};

// The least a terminal program can do per key: wake up, read it, write a cursor move and
// two characters. Its cost is the floor under every figure of the terminal column.
[[noreturn]] void floorProgram() {
    struct termios t;
    tcgetattr(0, &t);
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
    ssize_t r = write(1, "Esc quits", 9);
    char b[64];
    for (;;) {
        struct pollfd p {
            0, POLLIN, 0
        };
        poll(&p, 1, -1);
        if (read(0, b, sizeof b) <= 0) _exit(0);
        r = write(1, "\033[5;5Hab", 8);
    }
    (void)r;
}

Child spawn(const std::vector<std::string>& argv, const char* term = "xterm-256color", const std::string& dir = "") {
    Child c;
    struct winsize ws {
        25, 80, 0, 0
    };
    c.pid = forkpty(&c.fd, nullptr, nullptr, &ws);
    if (c.pid == 0 && argv.empty()) floorProgram();
    if (c.pid == 0) {
        setenv("TERM", term, 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        std::vector<char*> a;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    return c;
}

// Reads what the child writes until `quietMs` pass without output (after at least one
// chunk, or `firstMs` without any). Returns the bytes read.
size_t settle(Child& c, int firstMs = 100, int quietMs = 3) {
    size_t got = 0;
    int wait = firstMs;
    for (;;) {
        struct pollfd p {
            c.fd, POLLIN, 0
        };
        if (poll(&p, 1, wait) <= 0) break;
        char buf[65536];
        ssize_t n = read(c.fd, buf, sizeof buf);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        c.out.append(buf, static_cast<size_t>(n));
        if (c.out.size() > 1'000'000) c.out.erase(0, c.out.size() - 100'000);
        wait = quietMs;
    }
    c.bytes += got;
    return got;
}

bool waitText(Child& c, const std::string& text, int ms) {
    int64_t end = wallNs() + static_cast<int64_t>(ms) * 1'000'000;
    while (c.out.find(text) == std::string::npos && wallNs() < end) settle(c, 20, 1);
    return c.out.find(text) != std::string::npos;
}

void finish(Child& c) {
    kill(c.pid, SIGTERM);
    int st;
    int64_t end = wallNs() + 1'000'000'000;
    while (waitpid(c.pid, &st, WNOHANG) == 0) {
        settle(c, 5, 1);
        if (wallNs() > end) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, &st, 0);
            break;
        }
    }
    close(c.fd);
}

int64_t cpuNs(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/schedstat");
    int64_t ns = 0;
    f >> ns;
    return ns;
}

// A number of /proc/PID/status, by the name its line starts with ("VmHWM:"); 0 when absent.
long statusNumber(pid_t pid, const std::string& name) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
    return 0;
}

long voluntarySwitches(pid_t pid) {
    return statusNumber(pid, "voluntary_ctxt_switches:");
}

void send(Child& c, const std::string& bytes) {
    ssize_t r = write(c.fd, bytes.data(), bytes.size());
    (void)r;
}

struct PtyResult {
    double cpuUs = 0;    // per key
    double bytes = 0;    // per key
    double wakeups = 0;  // per second, idle in the state
};

PtyResult ptyRun(const std::string& binary, const Scenario& sc, int keys, int idleMs) {
    PtyResult r;
    Child c = binary.empty() ? spawn({}) : spawn({binary});
    waitText(c, "Esc quits", 5000);
    settle(c, 50, 5);
    for (const Key& k : sc.setup) {
        send(c, k.bytes);
        settle(c, 200, 10);
    }
    settle(c, 100, 20);
    long sw0 = voluntarySwitches(c.pid);
    int64_t t0 = wallNs();
    settle(c, idleMs, idleMs);  // nothing is sent: the program waits
    double secs = static_cast<double>(wallNs() - t0) / 1e9;
    r.wakeups = static_cast<double>(voluntarySwitches(c.pid) - sw0) / secs;
    c.bytes = 0;
    int64_t cpu0 = cpuNs(c.pid);
    for (int i = 0; i < keys; ++i) {
        send(c, sc.measured[static_cast<size_t>(i) % sc.measured.size()].bytes);
        settle(c, 50, 2);
    }
    r.cpuUs = static_cast<double>(cpuNs(c.pid) - cpu0) / keys / 1000.0;
    r.bytes = static_cast<double>(c.bytes) / keys;
    finish(c);
    return r;
}

// Milliseconds from fork to the first screen that contains `marker` (median of runs).
double firstScreenMs(const std::vector<std::string>& argv, const std::string& marker, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        int64_t t0 = wallNs();
        Child c = spawn(argv);
        if (!waitText(c, marker, 5000)) {
            finish(c);
            return -1;
        }
        t.push_back(static_cast<double>(wallNs() - t0) / 1e6);
        finish(c);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// --- the designer -----------------------------------------------------------------------

// One step of the design session: a key (code for the headless script, bytes for a terminal)
// or a mouse action at a cell.
struct Step {
    enum Kind { KeyStep, Press, Move, Release } kind = KeyStep;
    int code = 0;
    bool shift = false;
    std::string bytes;
    int row = 0, col = 0;
};

Step key(int code, const std::string& bytes, bool shift = false) {
    return Step{Step::KeyStep, code, shift, bytes, 0, 0};
}
Step mouse(Step::Kind k, int row, int col) {
    return Step{k, 0, false, "", row, col};
}
std::string sgr(int b, int row, int col, char end) {
    return "\033[<" + std::to_string(b) + ";" + std::to_string(col) + ";" + std::to_string(row) + end;
}
std::string stepBytes(const Step& s) {
    switch (s.kind) {
        case Step::Press: return sgr(0, s.row, s.col, 'M');
        case Step::Move: return sgr(32, s.row, s.col, 'M');
        case Step::Release: return sgr(0, s.row, s.col, 'm');
        case Step::KeyStep: break;
    }
    return s.bytes;
}

// A design session on the worked example: open it, move the form across the screen and
// back, resize it, Tab through the objects, move and drag labels and fields, open every menu
// and drop-down, open and cancel Field Details, view the field list, save. Repeated until it
// has at least `events` steps.
std::vector<Step> designSession(int events) {
    const Step down = key(kDown, "\033OB"), up = key(kUp, "\033OA"), right = key(kRight, "\033OC"),
               left = key(kLeft, "\033OD"), tab = key(kTab, "\t"), esc = key(kEsc, "\033"), enter = key(kEnter, "\r");
    const Step sdown = key(kDown, "\033[1;2B", true), sup = key(kUp, "\033[1;2A", true),
               sright = key(kRight, "\033[1;2C", true), sleft = key(kLeft, "\033[1;2D", true);
    auto alt = [](char c) { return key(altKeyFor(c), std::string("\033") + c); };
    auto ch = [](char c) { return key(c, std::string(1, c)); };
    std::vector<Step> v = {alt('f'), ch('o')};
    for (char c : std::string("SAMPLE.FRM")) v.push_back(ch(c));
    v.push_back(enter);
    while (static_cast<int>(v.size()) < events) {
        // The form (selected after opening or after Tab comes round): across and back.
        for (int i = 0; i < 8; ++i) v.push_back(right);
        for (int i = 0; i < 8; ++i) v.push_back(left);
        for (int i = 0; i < 4; ++i) v.push_back(down);
        for (int i = 0; i < 4; ++i) v.push_back(up);
        for (const Step& s : {sdown, sdown, sright, sright, sright, sup, sup, sleft, sleft, sleft}) v.push_back(s);
        // Label 1: moved and back; label 2; field 1 and field 2 the same.
        for (int o = 0; o < 4; ++o) {
            v.push_back(tab);
            for (const Step& s : {down, right, right, left, left, up}) v.push_back(s);
        }
        v.push_back(tab);  // the form again
        // Drags: label 1 ("Name" at 8,14) and field 1 (8,24) over and back, then a click on
        // the top border selects the form again.
        for (const auto& [r, c, r2, c2] : {std::array<int, 4>{8, 15, 10, 20}, std::array<int, 4>{10, 20, 8, 15},
                                           std::array<int, 4>{8, 26, 9, 30}, std::array<int, 4>{9, 30, 8, 26}}) {
            v.push_back(mouse(Step::Press, r, c));
            v.push_back(mouse(Step::Move, (r + r2) / 2, (c + c2) / 2));
            v.push_back(mouse(Step::Move, r2, c2));
            v.push_back(mouse(Step::Release, r2, c2));
        }
        v.push_back(mouse(Step::Press, 6, 60));
        v.push_back(mouse(Step::Release, 6, 60));
        // Every menu, each drop-down stepped through.
        for (char m : std::string("fwoi")) {
            v.push_back(alt(m));
            v.push_back(down);
            v.push_back(down);
            v.push_back(esc);
        }
        // Field Details opened on field 1 and cancelled.
        for (int i = 0; i < 3; ++i) v.push_back(tab);
        v.push_back(enter);
        v.push_back(esc);
        v.push_back(tab);
        v.push_back(tab);  // the form
        // The field list, and a save.
        v.push_back(alt('i'));
        v.push_back(ch('v'));
        v.push_back(esc);
        v.push_back(alt('f'));
        v.push_back(ch('s'));
    }
    return v;
}

// A form directory with the worked example in it.
std::string sessionDirectory() {
    const std::string dir = "/tmp/pavix-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ifstream in(std::string(PAVIX_SOURCE_DIR) + "/tests/forms/fixtures/SAMPLE.FRM.txt");
    std::ofstream out(dir + "/SAMPLE.FRM", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) out << line << "\r\n";
    return dir;
}

// Processor time per event on the headless backend: each event comes a tick after the one
// before; the median of the times between two events.
double designerHeadless(const std::vector<Step>& session, const std::string& dir) {
    auto b = std::make_unique<TimedBackend>();
    TimedBackend& tb = *b;
    installBackend(std::move(b));
    for (const Step& s : session) {
        tb.wait(1);
        switch (s.kind) {
            case Step::KeyStep: tb.key(s.code, s.shift); break;
            case Step::Press: tb.press(s.row, s.col); break;
            case Step::Move: tb.move(s.row, s.col); break;
            case Step::Release: tb.release(s.row, s.col); break;
        }
    }
    tb.setIdleLimitMs(1000);
    try {
        resetToolkit();
        designerStartUp("");
        formModel().FORMPATH = dir + "/";
        EDITLOOP();
    } catch (const ProgramStop&) {
    } catch (const ScriptExhausted&) {
    }
    std::vector<int64_t> stamps = tb.stamps;
    releaseBackend();
    std::vector<int64_t> d;
    for (size_t i = 1; i < stamps.size(); ++i) d.push_back(stamps[i] - stamps[i - 1]);
    if (d.empty()) return -1;
    std::sort(d.begin(), d.end());
    return static_cast<double>(d[d.size() / 2]) / 1000.0;
}

long peakKb(pid_t pid) {
    return statusNumber(pid, "VmHWM:");
}

struct DesignerPty {
    double bytesPerEvent = 0, cpuPerEventUs = 0, moveCpuUs = 0, moveBytes = 0, idleCpuMs = 0, idleWakeups = 0;
    double repaintBytes = 0, firstScreenMs = 0;
    long peakKb = 0;
};

DesignerPty designerPty(const std::string& binary, const std::vector<Step>& session, const std::string& dir) {
    DesignerPty r;
    const int64_t t0 = wallNs();
    Child c = spawn({std::filesystem::absolute(binary).string()}, "xterm-256color", dir);
    waitText(c, "Unenhanced", 5000);
    r.firstScreenMs = static_cast<double>(wallNs() - t0) / 1e6;
    settle(c, 50, 5);
    r.repaintBytes = static_cast<double>(c.bytes);
    c.bytes = 0;
    const int64_t cpu0 = cpuNs(c.pid);
    for (const Step& s : session) {
        send(c, stepBytes(s));
        settle(c, 30, 2);
    }
    r.cpuPerEventUs = static_cast<double>(cpuNs(c.pid) - cpu0) / static_cast<double>(session.size()) / 1000.0;
    r.bytesPerEvent = static_cast<double>(c.bytes) / static_cast<double>(session.size());
    // A form move (a large redraw): the form selected by a click on its top border, then Down
    // and Up in turn, 200 times.
    send(c, sgr(0, 6, 60, 'M'));
    settle(c, 50, 5);
    send(c, sgr(0, 6, 60, 'm'));
    settle(c, 100, 20);
    c.bytes = 0;
    const int64_t cpu1 = cpuNs(c.pid);
    for (int i = 0; i < 200; ++i) {
        send(c, i % 2 ? "\033OA" : "\033OB");
        settle(c, 30, 2);
    }
    r.moveCpuUs = static_cast<double>(cpuNs(c.pid) - cpu1) / 200 / 1000.0;
    r.moveBytes = static_cast<double>(c.bytes) / 200;
    // Idle for 10 s with the form open.
    settle(c, 100, 20);
    const int64_t cpu2 = cpuNs(c.pid);
    const long sw = voluntarySwitches(c.pid);
    settle(c, 10000, 10000);
    r.idleCpuMs = static_cast<double>(cpuNs(c.pid) - cpu2) / 1e6;
    r.idleWakeups = static_cast<double>(voluntarySwitches(c.pid) - sw) / 10.0;
    r.peakKb = peakKb(c.pid);
    if (std::getenv("PAVIX_BENCH_MEMORY")) {
        std::ifstream f("/proc/" + std::to_string(c.pid) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("Rss", 0) == 0 || line.rfind("Vm", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
    }
    finish(c);
    return r;
}

void designerTable(const std::string& binary) {
    const std::vector<Step> session = designSession(2000);
    const std::string dir = sessionDirectory();
    const double headless = designerHeadless(session, dir);
    const DesignerPty p = designerPty(binary, session, dir);
    std::filesystem::remove_all(dir);
    std::printf("\nThe designer (%s), a design session of %zu events on the worked example:\n\n", binary.c_str(),
                session.size());
    std::printf("| %-44s | %12s |\n", "measure", "value");
    std::printf("|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str());
    std::printf("| %-44s | %12.1f |\n", "headless: processor per event, median (us)", headless);
    std::printf("| %-44s | %12.1f |\n", "terminal: processor time per event (us)", p.cpuPerEventUs);
    std::printf("| %-44s | %12.1f |\n", "terminal: bytes per event", p.bytesPerEvent);
    std::printf("| %-44s | %12.0f |\n", "terminal: bytes of one full repaint", p.repaintBytes);
    std::printf("| %-44s | %12.1f |\n", "form move (Down/Up): processor time (us)", p.moveCpuUs);
    std::printf("| %-44s | %12.1f |\n", "form move (Down/Up): bytes", p.moveBytes);
    std::printf("| %-44s | %12.1f |\n", "idle 10 s with the form open: processor (ms)", p.idleCpuMs);
    std::printf("| %-44s | %12.1f |\n", "idle: wake-ups per second", p.idleWakeups);
    std::printf("| %-44s | %12.1f |\n", "start to the first complete screen (ms)", p.firstScreenMs);
    std::printf("| %-44s | %12ld |\n", "peak resident memory (KiB)", p.peakKb);
}

// Undo and redo of a form move beside the move itself, in the terminal: with the worked
// example open and the form selected, Down, Ctrl+U, Ctrl+Y and Ctrl+U again, 100 times; the
// processor time and the bytes of each kind of key, per key.
void undoRows(const std::string& binary) {
    const std::string dir = sessionDirectory();
    Child c = spawn({std::filesystem::absolute(binary).string()}, "xterm-256color", dir);
    waitText(c, "Unenhanced", 5000);
    settle(c, 50, 5);
    send(c, "\033f");
    settle(c, 50, 5);
    // Each key once the screen has settled: a dialog empties the keyboard when it takes over.
    send(c, "o");
    settle(c, 100, 10);
    send(c, "SAMPLE.FRM");
    settle(c, 50, 5);
    send(c, "\r");
    if (!waitText(c, "ALT=MENU / TAB", 5000)) std::fprintf(stderr, "undo rows: the worked example did not open\n");
    settle(c, 100, 20);
    struct Kind {
        const char* name;
        const char* bytes;
        int64_t cpu = 0;
        size_t out = 0;
        int count = 0;
    };
    Kind kinds[] = {
        {"form move (Down)", "\033OB"}, {"undo of the move (Ctrl+U)", "\x15"}, {"redo of the move (Ctrl+Y)", "\x19"}};
    const int order[] = {0, 1, 2, 1};
    for (int i = 0; i < 100; ++i)
        for (int k : order) {
            Kind& kind = kinds[k];
            c.bytes = 0;
            const int64_t cpu = cpuNs(c.pid);
            send(c, kind.bytes);
            settle(c, 30, 2);
            kind.cpu += cpuNs(c.pid) - cpu;
            kind.out += c.bytes;
            ++kind.count;
        }
    finish(c);
    std::filesystem::remove_all(dir);
    std::printf("\nUndo and redo of a form move (worked example, terminal):\n\n");
    std::printf("| %-44s | %12s | %10s |\n", "key", "processor us", "bytes");
    std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(14, '-').c_str(),
                std::string(12, '-').c_str());
    for (const Kind& k : kinds)
        std::printf("| %-44s | %12.1f | %10.1f |\n", k.name, static_cast<double>(k.cpu) / k.count / 1000.0,
                    static_cast<double>(k.out) / k.count);
}

bool haveCommand(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = "./build/pavix-demo", designerBinary = "./build/pavix";
    int keys = 400, runs = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--binary") binary = argv[i + 1];
        else if (a == "--keys") keys = std::atoi(argv[i + 1]);
        else if (a == "--runs") runs = std::atoi(argv[i + 1]);
        else if (a == "--designer") designerBinary = argv[i + 1];
    }
    signal(SIGPIPE, SIG_IGN);
    std::printf("Pavix benchmarks (%s, %d keys per row, 80x25, TERM=xterm-256color)\n\n", binary.c_str(), keys);
    std::printf("| %-24s | %12s | %12s | %10s | %10s |\n", "key", "headless us", "terminal us", "bytes/key",
                "wake-ups/s");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(26, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(12, '-').c_str(), std::string(12, '-').c_str());
    for (const Scenario& sc : scenarios()) {
        double h = headlessPerKey(sc, keys);
        PtyResult p = ptyRun(binary, sc, keys, 1000);
        std::printf("| %-24s | %12.1f | %12.1f | %10.1f | %10.1f |\n", sc.name, h, p.cpuUs, p.bytes, p.wakeups);
    }
    PtyResult floor = ptyRun("", scenarios()[0], keys, 200);
    std::printf("| %-24s | %12s | %12.1f | %10.1f | %10s |\n", "(floor: read, write 8 B)", "", floor.cpuUs, floor.bytes,
                "");
    double pavix = firstScreenMs({binary}, "Esc quits", runs);
    std::printf("\nexec to first complete screen: pavix %.1f ms", pavix);
    if (haveCommand("dialog")) {
        double dialog = firstScreenMs({"dialog", "--msgbox", "Hello", "6", "20"}, "Hello", runs);
        std::printf(", dialog(1) %.1f ms (median of %d)\n", dialog, runs);
    } else {
        std::printf(" (median of %d; dialog(1) not installed, no comparison)\n", runs);
    }
    if (!designerBinary.empty()) designerTable(designerBinary);
    if (!designerBinary.empty()) undoRows(designerBinary);
    return 0;
}
