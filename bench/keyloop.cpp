// The platform layer alone, for the benchmark: each key read through the key queries of the
// platform, two cells drawn and the screen shown through the terminal writer. What this
// costs above the floor program is the least any Pavix program pays per key.
#include <pavix/platform/kb.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/terminal.h>

int main() {
    pavix::installBackend(pavix::makeTerminalBackend());
    pavix::APRINT(1, "Esc quits", 1, 1, 7);
    const std::string ab = "ab", ba = "ba";
    bool flip = false;
    for (;;) {
        const int k = pavix::GETKEY();
        if (k == pavix::kEsc) break;
        if (k == 0) continue;
        flip = !flip;
        pavix::APRINT(1, flip ? ab : ba, 5, 5, 7);
    }
    pavix::releaseBackend();
    return 0;
}
