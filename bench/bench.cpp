// Pavix benchmarks: processor time per drawn key, on the headless backend and through the
// terminal backend into a pseudo-terminal, each beside the floor program measured in the same
// loop; bytes per update beside the fewest bytes that could do it; wake-ups while waiting; the
// time from exec to the first complete screen; form moves at 4 and 225 objects. Prints tables.
//
//   pavix_bench --binary DEMO --designer PAVIX [--keys N] [--runs N]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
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
#include <tuple>
#include <utility>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/terminal/internal/terminal_output.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "bench/pty_child.h"
#include "bench/repaint_estimate.h"
#include "demo/demo.h"
#include "designer/canvas.h"
#include "designer/designer.h"

namespace {

using namespace pavix;
using namespace pavix::bench;

int64_t threadCpuNs() {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Numbers in a printf format, as text.
template <class... Numbers>
std::string fmt(const char* f, Numbers... n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, static_cast<double>(n)...);
    return buf;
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
        {"Left, Right in turn in a field", {kF2K, letter('A'), letter('n'), letter('n')}, {kLeftK, kRightK}},
        {"a letter, Left in turn in a field", {kF2K}, {letter('x'), kLeftK}},
        {"Tab, Shift+Tab in turn in a form", {kF2K}, {kTabK, kShiftTabK}},
        {"Down, Up in turn in a list (no scroll)", {kF5K, alt('f'), letter('o')}, {kDownK, kUpK}},
        {"Right along the drop-downs", {kF5K, alt('f')}, {kRightK}},
        {"Right, Left in turn in a viewer", {kF5K, alt('i'), letter('v')}, {kRightK, kLeftK}},
        {"W (window removed, made again)", {}, {letter('w')}},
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
// two characters (or as many more as `bytes` asks, so that it writes what a program
// beside it writes). Its cost is the floor under every figure of the terminal column.
[[noreturn]] void floorProgram(size_t bytes) {
    rawInput();
    ssize_t r = write(1, "Esc quits", 9);
    std::string out = "\033[5;5Hab";
    if (bytes > out.size()) out.append(bytes - out.size(), 'a');
    char b[64];
    for (;;) {
        struct pollfd p {
            0, POLLIN, 0
        };
        poll(&p, 1, -1);
        if (read(0, b, sizeof b) <= 0) _exit(0);
        r = write(1, out.data(), out.size());
    }
    (void)r;
}

// A program in a pseudo-terminal; none: the floor program, writing `floorBytes` a key.
Child spawn(const std::vector<std::string>& argv, const char* term = "xterm-256color", const std::string& dir = "",
            size_t floorBytes = 8) {
    Child c;
    c.pid = forkTerminal(c.fd);
    if (c.pid == 0 && argv.empty()) floorProgram(floorBytes);
    if (c.pid == 0) execInTerminal(argv, term, dir);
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

long voluntarySwitches(pid_t pid) {
    return statusNumber(pid, "voluntary_ctxt_switches:");
}

void send(Child& c, const std::string& bytes) {
    sendBytes(c.fd, bytes);
}

// Processor time of a program per key and of the floor program per key, measured in one
// loop: each key goes to the program and to the floor program, each awaited, their order
// turned at every round of the keys, so that both meet the same machine at the same moments.
// Both run on one processor (not the bench's own), so that neither gets a faster or a less
// busy one. The figure is the median of the paired ratios: each round of the scenario's keys
// (at most 8 keys) divided by what the floor took for the same keys at the same moments, so
// that a change of the machine's pace between rounds moves both sides of a ratio alike. Its
// spread is the least and the greatest median of five consecutive fifths of the rounds. The
// means per key are printed beside it.
struct Interleaved {
    double us = 0, floorUs = 0, bytes = 0;
    double paired = 0, lo = 0, hi = 0;  // median of the paired ratios; its spread
    double ratio() const { return paired; }
};

// The paired ratios of two programs' times per key (b's keys divided by a's), taken over
// rounds of `round` keys: their median and the least and greatest median of five
// consecutive fifths.
struct PairedRatio {
    double median = 0, lo = 0, hi = 0;
};

PairedRatio pairedRatio(const std::vector<int64_t>& a, const std::vector<int64_t>& b, size_t round) {
    round = std::clamp<size_t>(round, 1, 8);
    std::vector<double> r;
    for (size_t i = 0; i + round <= std::min(a.size(), b.size()); i += round) {
        int64_t sa = 0, sb = 0;
        for (size_t j = i; j < i + round; ++j) sa += a[j], sb += b[j];
        if (sa > 0) r.push_back(static_cast<double>(sb) / static_cast<double>(sa));
    }
    PairedRatio p;
    if (r.empty()) return p;
    p.median = median(r);
    p.lo = p.hi = p.median;
    const size_t fifth = r.size() / 5;
    if (fifth == 0) return p;
    for (size_t k = 0; k < 5; ++k) {
        const double m = median(std::vector<double>(r.begin() + static_cast<std::ptrdiff_t>(k * fifth),
                                                    r.begin() + static_cast<std::ptrdiff_t>((k + 1) * fifth)));
        p.lo = std::min(p.lo, m);
        p.hi = std::max(p.hi, m);
    }
    return p;
}

// One processor for a program and its floor: the last one this process may use that is not
// the one it runs on now.
void pinTogether(const std::vector<pid_t>& pids) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int self = sched_getcpu();
    for (int i = CPU_SETSIZE - 1; i >= 0; --i)
        if (CPU_ISSET(i, &allowed) && i != self) {
            for (pid_t p : pids) pinTo(p, i);
            return;
        }
}

// Each key goes to every child in turn, awaited, and the processor time each child took
// since its last key is kept per key (per child, then per key). With `turnFirstTwo` the
// first two children trade places at every other round of the keys, so that neither always
// follows the other (or the last one).
std::vector<std::vector<int64_t>> keyLoop(const std::vector<Child*>& children, const std::vector<std::string>& keys,
                                          int count, bool turnFirstTwo = false) {
    std::vector<std::vector<int64_t>> each(children.size());
    std::vector<int64_t> last;
    for (Child* c : children) last.push_back(cpuNs(c->pid));
    std::vector<size_t> order(children.size());
    const size_t round = std::clamp<size_t>(keys.size(), 1, 8);
    for (int i = 0; i < count; ++i) {
        const std::string& k = keys[static_cast<size_t>(i) % keys.size()];
        for (size_t j = 0; j < order.size(); ++j) order[j] = j;
        if (turnFirstTwo && (static_cast<size_t>(i) / round) % 2 != 0 && order.size() >= 2)
            std::swap(order[0], order[1]);
        for (size_t j : order) {
            Child& c = *children[j];
            send(c, k);
            settle(c, 50, 2);
            const int64_t now = cpuNs(c.pid);
            each[j].push_back(now - last[j]);
            last[j] = now;
        }
    }
    return each;
}

double meanUs(const std::vector<int64_t>& v) {
    int64_t sum = 0;
    for (int64_t x : v) sum += x;
    return v.empty() ? 0 : static_cast<double>(sum) / static_cast<double>(v.size()) / 1000.0;
}

Interleaved interleaved(Child& c, Child& floor, const std::vector<std::string>& keys, int count) {
    pinTogether({c.pid, floor.pid});
    settle(c, 100, 20);
    settle(floor, 50, 5);
    c.bytes = 0;
    const std::vector<std::vector<int64_t>> each = keyLoop({&c, &floor}, keys, count, true);
    Interleaved r;
    r.us = meanUs(each[0]);
    r.floorUs = meanUs(each[1]);
    const PairedRatio p = pairedRatio(each[1], each[0], keys.size());
    r.paired = p.median;
    r.lo = p.lo;
    r.hi = p.hi;
    r.bytes = static_cast<double>(c.bytes) / count;
    return r;
}

// A row measured in passes: a program in its state, its floor (shared with other rows or
// its own), the keys it gets in turn, and what each key cost both of them.
struct PassRow {
    Child* program = nullptr;
    Child* floor = nullptr;
    std::vector<std::string> keys;
    std::vector<int64_t> programNs, floorNs;
    size_t bytes = 0;
    Interleaved result() const {
        Interleaved r;
        r.us = meanUs(programNs);
        r.floorUs = meanUs(floorNs);
        const PairedRatio p = pairedRatio(floorNs, programNs, keys.size());
        r.paired = p.median;
        r.lo = p.lo;
        r.hi = p.hi;
        r.bytes = programNs.empty() ? 0 : static_cast<double>(bytes) / static_cast<double>(programNs.size());
        return r;
    }
};

// Every row gets `count` keys (whole rounds of its keys), in `passes` passes over all the
// rows, so that each row meets the machine at moments spread over the whole run and a spell
// in which the machine is faster or slower falls on every row alike. Each key goes to the
// program and to its floor, each awaited; which of the two goes first is turned at every
// round. All the rows' programs and floors run on one processor, not the bench's.
void runPasses(std::vector<PassRow>& rows, int count, int passes) {
    std::vector<pid_t> pids;
    for (PassRow& r : rows)
        for (Child* c : {r.program, r.floor})
            if (std::find(pids.begin(), pids.end(), c->pid) == pids.end()) pids.push_back(c->pid);
    pinTogether(pids);
    for (PassRow& r : rows) {
        settle(*r.program, 100, 20);
        settle(*r.floor, 50, 5);
    }
    for (int pass = 0; pass < passes; ++pass)
        for (PassRow& r : rows) {
            const size_t round = r.keys.size();
            const size_t rounds = std::max<size_t>(1, (static_cast<size_t>(count / passes) + round - 1) / round);
            Child* both[2] = {r.program, r.floor};
            int64_t last[2] = {cpuNs(r.program->pid), cpuNs(r.floor->pid)};
            const size_t before = r.program->bytes;
            for (size_t k = 0; k < rounds * round; ++k) {
                const bool floorFirst = (r.programNs.size() / round) % 2 != 0;
                for (int j : {floorFirst ? 1 : 0, floorFirst ? 0 : 1}) {
                    send(*both[j], r.keys[k % round]);
                    settle(*both[j], 50, 2);
                    const int64_t now = cpuNs(both[j]->pid);
                    (j == 0 ? r.programNs : r.floorNs).push_back(now - last[j]);
                    last[j] = now;
                }
            }
            r.bytes += r.program->bytes - before;
        }
}

// The bytes a program writes per key in a few rounds of `keys` (a floor that writes as much
// is then started beside it).
size_t bytesPerKey(Child& c, const std::vector<std::string>& keys, int rounds) {
    settle(c, 100, 20);
    const size_t before = c.bytes;
    for (int i = 0; i < rounds; ++i)
        for (const std::string& k : keys) {
            send(c, k);
            settle(c, 50, 2);
        }
    const double n = static_cast<double>(c.bytes - before) / static_cast<double>(rounds * keys.size());
    return static_cast<size_t>(n + 0.5);
}

Child floorChild(size_t bytes = 8) {
    Child f = spawn({}, "xterm-256color", "", bytes);
    waitText(f, "Esc quits", 5000);
    settle(f, 50, 5);
    return f;
}

// A program started, its first screen awaited and the scenario's set-up keys given.
Child startIn(const std::string& binary, const Scenario& sc) {
    Child c = spawn({binary});
    waitText(c, "Esc quits", 5000);
    settle(c, 50, 5);
    for (const Key& k : sc.setup) {
        send(c, k.bytes);
        settle(c, 200, 10);
    }
    settle(c, 100, 20);
    return c;
}

// Two builds of a program and the floor in one loop on one processor: each key goes to both
// builds (their order turned at every key, so that neither always follows the floor) and
// then to the floor. For judging a change of a few per cent, which runs at different
// moments cannot show on a shared machine.
struct Compared {
    double a = 0, b = 0, floor = 0, medianRatio = 0;
};

Compared compared(const std::string& binaryA, const std::string& binaryB, const Scenario& sc, int count) {
    Child a = startIn(binaryA, sc), b = startIn(binaryB, sc);
    Child floor = floorChild();
    pinTogether({a.pid, b.pid, floor.pid});
    for (Child* c : {&a, &b, &floor}) settle(*c, 50, 5);
    std::vector<std::string> keys;
    for (const Key& k : sc.measured) keys.push_back(k.bytes);
    const std::vector<std::vector<int64_t>> each = keyLoop({&a, &b, &floor}, keys, count, true);
    for (Child* c : {&a, &b, &floor}) finish(*c);
    Compared r;
    r.a = meanUs(each[0]);
    r.b = meanUs(each[1]);
    r.floor = meanUs(each[2]);
    r.medianRatio = pairedRatio(each[0], each[1], keys.size()).median;
    return r;
}

// Milliseconds from fork to the end of the first complete screen (the last byte before the
// output rests for 30 ms, once `marker` has shown): the median of runs.
double firstScreenMs(const std::vector<std::string>& argv, const std::string& marker, int runs,
                     const char* term = "xterm-256color") {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        int64_t t0 = wallNs();
        Child c = spawn(argv, term);
        if (!waitText(c, marker, 5000)) {
            finish(c);
            return -1;
        }
        int64_t last = wallNs();
        for (;;) {
            struct pollfd p {
                c.fd, POLLIN, 0
            };
            char buf[65536];
            if (poll(&p, 1, 30) <= 0 || read(c.fd, buf, sizeof buf) <= 0) break;
            last = wallNs();
        }
        t.push_back(static_cast<double>(last - t0) / 1e6);
        finish(c);
    }
    return median(t);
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

// A form file's text from a fixture of the form tests (stored with LF).
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(PAVIX_SOURCE_DIR) + "/tests/forms/fixtures/" + name + ".txt");
    std::string text, line;
    while (std::getline(in, line)) text += line + "\r\n";
    return text;
}

// A form directory with the worked example (SAMPLE.FRM) and a form of 225 objects in its
// window (BIG225.FRM: 100 two-letter labels and 125 two-cell fields, 18 to a row).
std::string sessionDirectory() {
    const std::string dir = "/tmp/pavix-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    for (const char* name : {"SAMPLE.FRM", "BIG225.FRM"})
        std::ofstream(dir + "/" + name, std::ios::binary) << fixtureText(name);
    return dir;
}

// The designer on the headless backend, given a script: the screen as it stood each time
// an event was taken (images[k]: the screen before event k), and the thread's processor time
// at each.
struct HeadlessRun {
    std::vector<int64_t> stamps;
    std::vector<ScreenImage> images;
};

class RecordingBackend : public TimedBackend {
public:
    bool keepImages = false;
    std::vector<ScreenImage> images;
    bool readInput(InputEvent& ev, int waitMs) override {
        bool got = TimedBackend::readInput(ev, waitMs);
        if (got && keepImages) images.push_back(shown);
        return got;
    }
};

HeadlessRun designerHeadlessRun(const std::vector<Step>& session, const std::string& dir, bool keepImages) {
    auto b = std::make_unique<RecordingBackend>();
    RecordingBackend& tb = *b;
    tb.keepImages = keepImages;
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
    HeadlessRun r{tb.stamps, tb.images};
    releaseBackend();
    return r;
}

struct Spread {
    double p50 = -1, p99 = -1, max = -1, mean = -1;
};

// Processor time per event on the headless backend (each event comes a tick after the one
// before): the spread of the times between two events, in microseconds.
Spread designerHeadless(const std::vector<Step>& session, const std::string& dir) {
    const std::vector<int64_t> stamps = designerHeadlessRun(session, dir, false).stamps;
    std::vector<double> d;
    for (size_t i = 1; i < stamps.size(); ++i) d.push_back(static_cast<double>(stamps[i] - stamps[i - 1]) / 1000.0);
    Spread r;
    if (d.empty()) return r;
    std::sort(d.begin(), d.end());
    r.p50 = d[d.size() / 2];
    r.p99 = d[std::min(d.size() - 1, d.size() * 99 / 100)];
    r.max = d.back();
    double sum = 0;
    for (double x : d) sum += x;
    r.mean = sum / static_cast<double>(d.size());
    return r;
}

// The keys that open a form of the directory by typing its name into File / Open.
std::vector<Step> openSteps(const std::string& name) {
    std::vector<Step> v = {key(altKeyFor('f'), "\033f"), key('o', "o")};
    for (char c : name) v.push_back(key(c, std::string(1, c)));
    v.push_back(key(kEnter, "\r"));
    return v;
}

const Step kDownStep = key(kDown, "\033OB"), kUpStep = key(kUp, "\033OA"), kLeftStep = key(kLeft, "\033OD"),
           kRightStep = key(kRight, "\033OC"), kShiftDown = key(kDown, "\033[1;2B", true),
           kShiftUp = key(kUp, "\033[1;2A", true), kShiftRight = key(kRight, "\033[1;2C", true),
           kShiftLeft = key(kLeft, "\033[1;2D", true), kTabStep = key(kTab, "\t");

// The changes of the form table: each a pair of keys that leaves the form as it was.
struct FormChange {
    const char* name;
    std::vector<Step> keys;
};

const std::vector<FormChange>& formChanges() {
    static const std::vector<FormChange> changes = {{"form move (Down, Up)", {kDownStep, kUpStep}},
                                                    {"form move (Left, Right)", {kLeftStep, kRightStep}},
                                                    {"resize (Shift+Down, Shift+Up)", {kShiftDown, kShiftUp}},
                                                    {"resize (Shift+Right, Shift+Left)", {kShiftRight, kShiftLeft}}};
    return changes;
}

// The bytes of the designer's first screen and of each form change beside the fewest bytes
// that could draw them cell by cell (with and without REP, EL and ECH), from the headless
// screens; a scroll of the rows that moved can take fewer.
struct Estimates {
    double first = 0, firstPlain = 0;
    std::vector<double> change, changePlain;  // per key, in the order of formChanges()
};

Estimates designerEstimates(const std::string& dir, const std::string& form) {
    // Opened, selected by a click on the top border as in the terminal run, then a move down
    // and up to settle the information line, then the keys of every change (the Tab at the
    // end is there for the screen after the last key to be taken).
    std::vector<Step> v = openSteps(form);
    v.push_back(mouse(Step::Press, 6, 60));
    v.push_back(mouse(Step::Release, 6, 60));
    v.push_back(kDownStep);
    v.push_back(kUpStep);
    const size_t k = v.size();
    for (const FormChange& c : formChanges()) v.insert(v.end(), c.keys.begin(), c.keys.end());
    v.push_back(kTabStep);
    const HeadlessRun run = designerHeadlessRun(v, dir, true);
    Estimates e;
    if (run.images.size() < v.size()) return e;
    const std::vector<ScreenImage>& im = run.images;
    auto pair = [&](size_t i, bool runs) {
        return static_cast<double>(repaintEstimate(&im[i], im[i + 1], runs) +
                                   repaintEstimate(&im[i + 1], im[i + 2], runs)) /
               2;
    };
    e.first = static_cast<double>(repaintEstimate(nullptr, im[0], true));
    e.firstPlain = static_cast<double>(repaintEstimate(nullptr, im[0], false));
    for (size_t i = 0; i < formChanges().size(); ++i) {
        e.change.push_back(pair(k + 2 * i, true));
        e.changePlain.push_back(pair(k + 2 * i, false));
    }
    return e;
}

// Processor time per key on the headless backend with a form open: the median over `count`
// keys taken in turn from `keys`, in microseconds.
double headlessFormKeys(const std::string& dir, const std::string& form, const std::vector<Step>& keys, int count) {
    std::vector<Step> v = openSteps(form);
    const size_t first = v.size();
    for (int i = 0; i <= count; ++i) v.push_back(keys[static_cast<size_t>(i) % keys.size()]);
    const std::vector<int64_t> stamps = designerHeadlessRun(v, dir, false).stamps;
    std::vector<double> d;
    for (size_t i = first + 1; i < stamps.size(); ++i)
        d.push_back(static_cast<double>(stamps[i] - stamps[i - 1]) / 1000.0);
    if (d.empty()) return -1;
    return median(d);
}

void sendSteps(Child& c, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        send(c, stepBytes(s));
        settle(c, 100, 5);
    }
}

// The designer in a pseudo-terminal in the form directory, `form` opened and selected by a
// click on its top border.
Child designerWith(const std::string& binary, const std::string& dir, const std::string& form) {
    Child c = spawn({std::filesystem::absolute(binary).string()}, "xterm-256color", dir);
    waitText(c, "Unenhanced", 5000);
    settle(c, 50, 5);
    sendSteps(c, openSteps(form));
    sendSteps(c, {mouse(Step::Press, 6, 60), mouse(Step::Release, 6, 60)});
    settle(c, 100, 20);
    return c;
}

// The headless time per key of each form change at both forms, measured in turn: five
// rounds, each running the worked example's keys and then the big form's, with this process
// on one processor; the median of the rounds' medians ([form][change]). Measured one form
// after the other, unpinned, the same build read 8 us in one run and 15 in the next.
std::vector<std::vector<double>> headlessFormChanges(const std::string& dir, const char* const forms[2], int count) {
    cpu_set_t before;
    const bool pinned = sched_getaffinity(0, sizeof before, &before) == 0;
    if (pinned) pinTo(0, sched_getcpu());
    const size_t n = formChanges().size();
    std::vector<std::vector<std::vector<double>>> v(2, std::vector<std::vector<double>>(n));
    for (int round = 0; round < 5; ++round)
        for (int f = 0; f < 2; ++f)
            for (size_t c = 0; c < n; ++c)
                v[static_cast<size_t>(f)][c].push_back(headlessFormKeys(dir, forms[f], formChanges()[c].keys, count));
    if (pinned) sched_setaffinity(0, sizeof before, &before);
    std::vector<std::vector<double>> r(2);
    for (size_t f = 0; f < 2; ++f)
        for (size_t c = 0; c < n; ++c) r[f].push_back(median(v[f][c]));
    return r;
}

// Form moves and resizes at 4 and 225 objects in the terminal, each a designer of its own
// with the form open and selected, beside a floor program of its own that writes as many
// bytes a key as the designer does for that change, all in the same passes.
void formTable(const std::string& binary, int count) {
    const std::string dir = sessionDirectory();
    const char* const forms[2] = {"SAMPLE.FRM", "BIG225.FRM"};
    const std::vector<std::vector<double>> headless = headlessFormChanges(dir, forms, count);
    const Estimates estimates[2] = {designerEstimates(dir, forms[0]), designerEstimates(dir, forms[1])};
    const size_t n = formChanges().size();
    std::vector<Child> designers, floors;
    designers.reserve(2 * n);
    floors.reserve(2 * n);
    std::vector<PassRow> rows;
    for (const char* form : forms)
        for (const FormChange& change : formChanges()) {
            std::vector<std::string> keys;
            for (const Step& s : change.keys) keys.push_back(stepBytes(s));
            designers.push_back(designerWith(binary, dir, form));
            floors.push_back(floorChild(bytesPerKey(designers.back(), keys, 4)));
            rows.push_back(PassRow{&designers.back(), &floors.back(), keys, {}, {}, 0});
        }
    runPasses(rows, count, 10);
    for (Child& c : designers) finish(c);
    for (Child& c : floors) finish(c);
    std::filesystem::remove_all(dir);

    std::printf("\nForm moves and resizes in the designer (%s), the worked example (4 objects) and a\n",
                binary.c_str());
    std::printf("form of 225 objects, each opened and selected; the floor program writes as many bytes a\n");
    std::printf("key as the designer does for the change. Fewest: the fewest bytes cell by cell with REP\n");
    std::printf("(a scroll of the moved rows can take fewer). 225/4: the ratio against the 4 objects' one.\n\n");
    std::printf("| %-34s | %7s | %8s | %8s | %8s | %6s | %11s | %9s | %7s | %5s |\n", "form change (each drawn)",
                "objects", "headless", "terminal", "floor", "ratio", "spread", "bytes/key", "fewest", "225/4");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(9, '-').c_str(),
                std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(10, '-').c_str(),
                std::string(8, '-').c_str(), std::string(13, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str(), std::string(7, '-').c_str());
    for (size_t c = 0; c < n; ++c)
        for (size_t f = 0; f < 2; ++f) {
            const Interleaved r = rows[f * n + c].result();
            const std::string against = f == 0 ? "" : fmt("%.2f", r.ratio() / rows[c].result().ratio());
            std::printf("| %-34s | %7s | %8.1f | %8.1f | %8.1f | %5.2fx | %11s | %9.1f | %7.0f | %5s |\n",
                        formChanges()[c].name, f == 0 ? "4" : "225", headless[f][c], r.us, r.floorUs, r.ratio(),
                        fmt("%.2f-%.2f", r.lo, r.hi).c_str(), r.bytes, estimates[f].change[c], against.c_str());
        }
}

struct DesignerPty {
    Interleaved session;
    double idleCpuMs = 0, idleWakeups = 0, firstScreenBytes = 0;
    long peakKb = 0;
};

DesignerPty designerPty(const std::string& binary, const std::vector<Step>& session, const std::string& dir) {
    DesignerPty r;
    Child c = spawn({std::filesystem::absolute(binary).string()}, "xterm-256color", dir);
    Child floor = floorChild();
    waitText(c, "Unenhanced", 5000);
    settle(c, 50, 5);
    r.firstScreenBytes = static_cast<double>(c.bytes);
    std::vector<std::string> bytes;
    for (const Step& s : session) bytes.push_back(stepBytes(s));
    r.session = interleaved(c, floor, bytes, static_cast<int>(bytes.size()));
    // Idle for 10 s with the form open, once the session's last message (" Saved ", which
    // stands about two seconds with a wake-up at each clock tick) has given way to the key line.
    settle(c, 3000, 20);
    const int64_t cpu2 = cpuNs(c.pid);
    const long sw = voluntarySwitches(c.pid);
    settle(c, 10000, 10000);
    r.idleCpuMs = static_cast<double>(cpuNs(c.pid) - cpu2) / 1e6;
    r.idleWakeups = static_cast<double>(voluntarySwitches(c.pid) - sw) / 10.0;
    r.peakKb = peakKb(c.pid);
    finish(c);
    finish(floor);
    return r;
}

void row(const char* what, const std::string& value) {
    std::printf("| %-56s | %34s |\n", what, value.c_str());
}

// A row's processor time beside its floor's: the means, the paired ratio and its spread.
std::string versusFloor(const Interleaved& r) {
    return fmt("%.1f / %.1f (%.2fx, %.2f-%.2f)", r.us, r.floorUs, r.paired, r.lo, r.hi);
}

void designerTable(const std::string& binary, int runs, bool dialog) {
    const std::vector<Step> session = designSession(2000);
    const std::string dir = sessionDirectory();
    const Spread headless = designerHeadless(session, dir);
    const DesignerPty p = designerPty(binary, session, dir);
    const Estimates e4 = designerEstimates(dir, "SAMPLE.FRM");
    const std::string abs = std::filesystem::absolute(binary).string();
    const double start = firstScreenMs({abs}, "Unenhanced", runs);
    std::filesystem::remove_all(dir);

    std::printf("\nThe designer (%s): a design session of %zu events on the worked example, then\n", binary.c_str(),
                session.size());
    std::printf("idling and start-up. Processor times in us; \"floor\" is the floor program in the same loop:\n\n");
    std::printf("| %-56s | %34s |\n", "measure", "value");
    std::printf("|%s|%s|\n", std::string(58, '-').c_str(), std::string(36, '-').c_str());
    row("headless, per event: median / p99 / maximum",
        fmt("%.1f / %.1f / %.1f", headless.p50, headless.p99, headless.max));
    row("headless, per event: mean", fmt("%.1f", headless.mean));
    row("terminal, per event: processor / floor (ratio, spread)", versusFloor(p.session));
    row("terminal, per event: bytes", fmt("%.1f", p.session.bytes));
    row("bytes: first screen / fewest with REP (ratio) / without",
        fmt("%.0f / %.0f (%.2fx)", p.firstScreenBytes, e4.first, p.firstScreenBytes / e4.first) +
            fmt(" / %.0f", e4.firstPlain));
    row("idle 10 s with the form open: processor (ms), wake-ups/s", fmt("%.1f, %.1f", p.idleCpuMs, p.idleWakeups));
    std::string startText = fmt("%.1f", start);
    if (dialog) {
        const double d = firstScreenMs({"dialog", "--msgbox", "Hello", "25", "80"}, "Hello", runs);
        startText += fmt(" (dialog %.1f, %.2fx)", d, start / d);
    }
    row((std::string("exec to the full first screen, median of ") + std::to_string(runs) + " (ms)").c_str(), startText);
    row("peak resident memory (KiB)", fmt("%.0f", static_cast<double>(p.peakKb)));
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

// A form of three text fields (Name, City, Zip) as the designer writes it.
std::string threeFieldForm() {
    FormModel m;
    m.setFormFile("THREE");
    m.reset();
    const std::pair<const char*, int> fields[] = {{"Name", 20}, {"City", 20}, {"Zip", 10}};
    int s = 1;
    for (const auto& [name, width] : fields) {
        const int row = 6 + 2 * s;
        m.appendLabel(LABELREC{name, row, 14, 1});
        FIELDREC f;
        f.TYPE = kTextField;
        f.NAME = name;
        f.CODE = 7;
        f.WIDTH = width;
        m.addField(s, f);
        m.FIELDS[static_cast<size_t>(s)].ROW = row;
        m.FIELDS[static_cast<size_t>(s)].COLUMN = 24;
        ++s;
    }
    return formFileText(m);
}

// The peak resident memory of a program at its first screen (its output rested for 100 ms):
// KiB, the median of runs.
long peakAtFirstScreen(const std::vector<std::string>& argv, const std::string& dir, int runs) {
    std::vector<long> kb;
    for (int i = 0; i < runs; ++i) {
        Child c = spawn(argv, "xterm-256color", dir);
        settle(c, 5000, 100);
        kb.push_back(peakKb(c.pid));
        finish(c);
    }
    return static_cast<long>(median(kb));
}

// pavix-run with a form of three text fields beside dialog --form with the same three: the
// peak memory at the first screen and the time from exec to it, the runs of both interleaved.
void runnerTable(const std::string& runner, int runs) {
    const std::string dir = "/tmp/pavix-bench-run-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/THREE.FRM", std::ios::binary) << threeFieldForm();
    const std::vector<std::string> pavixRun = {std::filesystem::absolute(runner).string(), "THREE.FRM"};
    const std::vector<std::string> dialog = {
        "dialog", "--form", "Three fields", "25", "80",   "3", "Name", "1",  "1",  "",
        "1",      "10",     "20",           "0",  "City", "2", "1",    "",   "2",  "10",
        "20",     "0",      "Zip",          "3",  "1",    "",  "3",    "10", "10", "0"};
    std::vector<long> pavixKb, dialogKb;
    for (int i = 0; i < runs; ++i) {
        pavixKb.push_back(peakAtFirstScreen(pavixRun, dir, 1));
        dialogKb.push_back(peakAtFirstScreen(dialog, dir, 1));
    }
    std::filesystem::remove_all(dir);
    const double p = median(pavixKb), d = median(dialogKb);
    std::printf("\npavix-run (%s) with a form of three text fields beside dialog --form with the same\n",
                runner.c_str());
    std::printf("three, the runs of both interleaved: peak resident memory at the first screen (median of %d):\n\n",
                runs);
    std::printf("| %-28s | %12s | %12s | %7s |\n", "measure", "pavix-run", "dialog", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(30, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(9, '-').c_str());
    std::printf("| %-28s | %12.0f | %12.0f | %6.2fx |\n", "peak resident memory (KiB)", p, d, p / d);
}

bool haveCommand(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The key table: the demonstration's keys, Tab on the designer's canvas at 4 and 225
// objects, the platform alone and ncurses alone, every row a program of its own in its state,
// all measured in the same passes beside one floor program.
void keyTable(const std::string& binary, const std::string& designerBinary, const std::string& keyloop,
              const std::string& ncursesLoop, int keys) {
    struct Row {
        std::string name, headless;
        Child child;
        std::vector<std::string> keys;
        double wakeups = 0;
    };
    std::vector<Row> rows;
    for (const Scenario& sc : scenarios()) {
        std::vector<std::string> bytes;
        for (const Key& k : sc.measured) bytes.push_back(k.bytes);
        rows.push_back(Row{sc.name, fmt("%.1f", headlessPerKey(sc, keys)), startIn(binary, sc), bytes});
    }
    const std::string dir = sessionDirectory();
    if (!designerBinary.empty())
        for (const auto& [form, name] :
             {std::pair<const char*, const char*>{"SAMPLE.FRM", "Tab on the canvas, 4 objects"},
              {"BIG225.FRM", "Tab on the canvas, 225 objects"}})
            rows.push_back(Row{name,
                               fmt("%.1f", headlessFormKeys(dir, form, {kTabStep}, keys)),
                               designerWith(designerBinary, dir, form),
                               {stepBytes(kTabStep)}});
    // The platform layer alone: what every Pavix program pays per key above the floor; then
    // the same work done with ncurses, the usual terminal library, as its comparison.
    const std::pair<const char*, const std::string*> alone[] = {
        {"platform alone: a key, two cells drawn", &keyloop}, {"ncurses alone: a key, two cells drawn", &ncursesLoop}};
    for (const auto& [name, path] : alone) {
        if (access(path->c_str(), X_OK) != 0) continue;
        const Scenario sc{name, {}, {letter('x'), kLeftK}};
        rows.push_back(Row{name, "-", startIn(*path, sc), {sc.measured[0].bytes, sc.measured[1].bytes}});
    }
    Child floor = floorChild();
    // Wake-ups while every program waits in its state for a second.
    std::vector<long> switches;
    for (Row& r : rows) switches.push_back(voluntarySwitches(r.child.pid));
    const int64_t t0 = wallNs();
    usleep(1'000'000);
    const double secs = static_cast<double>(wallNs() - t0) / 1e9;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].wakeups = static_cast<double>(voluntarySwitches(rows[i].child.pid) - switches[i]) / secs;
    std::vector<PassRow> passes;
    for (Row& r : rows) passes.push_back(PassRow{&r.child, &floor, r.keys, {}, {}, 0});
    runPasses(passes, keys, 10);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Interleaved k = passes[i].result();
        std::printf("| %-40s | %8s | %8.1f | %8.1f | %5.2fx | %11s | %9.1f | %10.1f |\n", rows[i].name.c_str(),
                    rows[i].headless.c_str(), k.us, k.floorUs, k.ratio(), fmt("%.2f-%.2f", k.lo, k.hi).c_str(), k.bytes,
                    rows[i].wakeups);
    }
    for (Row& r : rows) finish(r.child);
    finish(floor);
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = "./build/pavix-demo", designerBinary = "./build/pavix",
                keyloop = "./build/pavix_bench_keyloop", ncursesLoop = "./build/pavix_bench_ncurses",
                runnerBinary = "./build/pavix-run";
    int keys = 400, runs = 11;
    bool keyRowsOnly = false, formRowsOnly = false, runnerOnly = false;
    std::string compareWith;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--key-rows") keyRowsOnly = true;         // the key table, nothing else
        else if (std::string(argv[i]) == "--form-rows") formRowsOnly = true;  // the form table, nothing else
        else if (std::string(argv[i]) == "--runner-rows") runnerOnly = true;  // pavix-run beside dialog
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--binary") binary = argv[i + 1];
        else if (a == "--keys") keys = std::atoi(argv[i + 1]);
        else if (a == "--runs") runs = std::atoi(argv[i + 1]);
        else if (a == "--designer") designerBinary = argv[i + 1];
        else if (a == "--keyloop") keyloop = argv[i + 1];
        else if (a == "--ncurses") ncursesLoop = argv[i + 1];
        else if (a == "--runner") runnerBinary = argv[i + 1];
        else if (a == "--compare") compareWith = argv[i + 1];
    }
    // --form-keys FORM N: only N form moves (Down, Up in turn) on the headless backend, for an
    // instruction counter (valgrind --tool=callgrind) run twice with different N;
    // --form-sideways FORM N the same with Left, Right, --form-resizes FORM N with Shift+Down,
    // Shift+Up, --canvas-tabs FORM N with Tab.
    for (int i = 1; i + 2 < argc; ++i) {
        const std::string a = argv[i];
        const std::vector<Step> keys = a == "--form-keys"       ? std::vector<Step>{kDownStep, kUpStep}
                                       : a == "--form-sideways" ? std::vector<Step>{kLeftStep, kRightStep}
                                       : a == "--form-resizes"  ? std::vector<Step>{kShiftDown, kShiftUp}
                                       : a == "--canvas-tabs"   ? std::vector<Step>{kTabStep}
                                                                : std::vector<Step>{};
        if (!keys.empty()) {
            const std::string dir = sessionDirectory();
            std::printf("%.1f\n", headlessFormKeys(dir, argv[i + 1], keys, std::atoi(argv[i + 2])));
            std::filesystem::remove_all(dir);
            return 0;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    // --compare OTHER: the demonstration's key rows of --binary (A) and OTHER (B) in one loop.
    if (!compareWith.empty()) {
        std::printf("A: %s, B: %s, %d keys per row; processor time per key in us, means; the\n", binary.c_str(),
                    compareWith.c_str(), keys);
        std::printf("floor program in the same loop.\n\n");
        std::printf("| %-40s | %8s | %8s | %8s | %6s | %6s | %6s | %8s |\n", "keys (each drawn)", "A", "B", "floor",
                    "A/fl", "B/fl", "B/A", "B/A pair");
        std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(10, '-').c_str(),
                    std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(8, '-').c_str(),
                    std::string(8, '-').c_str(), std::string(8, '-').c_str(), std::string(10, '-').c_str());
        for (const Scenario& sc : scenarios()) {
            const Compared c = compared(binary, compareWith, sc, keys);
            std::printf("| %-40s | %8.1f | %8.1f | %8.1f | %5.2fx | %5.2fx | %5.3f | %8.3f |\n", sc.name, c.a, c.b,
                        c.floor, c.a / c.floor, c.b / c.floor, c.b / c.a, c.medianRatio);
        }
        return 0;
    }
    if (runnerOnly) {
        runnerTable(runnerBinary, runs);
        return 0;
    }
    if (formRowsOnly) {
        formTable(designerBinary, keys);
        return 0;
    }
    const bool dialog = haveCommand("dialog");
    std::printf("Pavix benchmarks (%s, %d keys per row, 80x25, TERM=xterm-256color). Processor time per\n",
                binary.c_str(), keys);
    std::printf("key in us; the floor program (wake, read the key, write 8 bytes) gets a key after each, on\n");
    std::printf("the same processor. Terminal and floor: the mean per key; ratio: the median of the paired\n");
    std::printf("ratios (each round of the keys against the floor's at the same moments), spread: the\n");
    std::printf("least and greatest median of five fifths of the run.\n\n");
    std::printf("| %-40s | %8s | %8s | %8s | %6s | %11s | %9s | %10s |\n", "keys (each drawn)", "headless", "terminal",
                "floor", "ratio", "spread", "bytes/key", "wake-ups/s");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(42, '-').c_str(), std::string(10, '-').c_str(),
                std::string(10, '-').c_str(), std::string(10, '-').c_str(), std::string(8, '-').c_str(),
                std::string(13, '-').c_str(), std::string(11, '-').c_str(), std::string(12, '-').c_str());
    keyTable(binary, designerBinary, keyloop, ncursesLoop, keys);
    if (keyRowsOnly) return 0;
    double pavix = firstScreenMs({binary}, "Esc quits", runs);
    std::printf("\nexec to the full first screen: pavix-demo %.1f ms", pavix);
    if (dialog) {
        double d = firstScreenMs({"dialog", "--msgbox", "Hello", "25", "80"}, "Hello", runs);
        std::printf(", dialog --msgbox of 80x25 %.1f ms (%.2fx), medians of %d\n", d, pavix / d, runs);
    } else {
        std::printf(" (median of %d; dialog(1) not installed, no comparison)\n", runs);
    }
    if (!designerBinary.empty()) designerTable(designerBinary, runs, dialog);
    if (!designerBinary.empty()) formTable(designerBinary, keys);
    if (!designerBinary.empty()) undoRows(designerBinary);
    if (dialog && access(runnerBinary.c_str(), X_OK) == 0) runnerTable(runnerBinary, runs);
    return 0;
}
