// Pieces both benchmark programs use around a program in a pseudo-terminal: the monotonic
// clock, raw mode for a floor program, writing keys, and numbers of /proc/PID/status.
#pragma once

#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace pavix::bench {

inline int64_t wallNs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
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
