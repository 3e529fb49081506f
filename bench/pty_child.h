// Pieces both benchmark programs use around a program in a pseudo-terminal: the monotonic
// clock, raw mode for a floor program, writing keys, and numbers of /proc/PID/status.
#pragma once

#include <pty.h>
#include <sched.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace pavix::bench {

inline int64_t wallNs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The middle value of a sample; -1 for none.
template <class T>
double median(std::vector<T> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[v.size() / 2]);
}

// Keeps a process (0: this one) on one processor.
inline void pinTo(pid_t pid, int cpu) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(pid, sizeof one, &one);
}

// A child in a new pseudo-terminal of 80 x 25 (forkpty): its pid (0 in the child), and the
// terminal's other side in fd.
inline pid_t forkTerminal(int& fd) {
    struct winsize ws {
        25, 80, 0, 0
    };
    return forkpty(&fd, nullptr, nullptr, &ws);
}

// In the child: TERM set, into the folder (none: stays), then the program; exits 126 when the
// folder cannot be entered and 127 when the program cannot be run.
[[noreturn]] inline void execInTerminal(const std::vector<std::string>& argv, const char* term,
                                        const std::string& dir) {
    setenv("TERM", term, 1);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> a;
    for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
}

// Puts the terminal on standard input into raw mode (a floor program reads its keys so).
inline void rawInput() {
    struct termios t;
    tcgetattr(0, &t);
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
}

inline void sendBytes(int fd, const std::string& bytes) {
    const ssize_t r = write(fd, bytes.data(), bytes.size());
    (void)r;
}

// A number of /proc/PID/status, by the name its line starts with ("VmHWM:"); 0 when absent.
inline long statusNumber(pid_t pid, const std::string& name) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + name.size());
    return 0;
}

// The peak resident memory of a process in KiB.
inline long peakKb(pid_t pid) {
    return statusNumber(pid, "VmHWM:");
}

}  // namespace pavix::bench
