// Counting the bells a program rings in a tmux session: tmux runs a hook on each bell alert,
// which adds a line to a file in the session's folder.
#pragma once

#include <fstream>
#include <string>

#include "tmux.h"

namespace pavix::e2e {

inline void countBells(const TmuxSession& s) {
    s.tmux("set -g bell-action any");
    s.tmux("set-hook -g alert-bell " + shellQuote("run-shell " + shellQuote("echo b >> " + s.dir() + "/bells")));
}

// Bells so far (a burst that tmux reads at once counts as one).
inline int bells(const TmuxSession& s) {
    std::ifstream in(s.dir() + "/bells");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
}

}  // namespace pavix::e2e
