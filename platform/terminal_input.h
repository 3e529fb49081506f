// Turns what the terminal delivers (ncurses key codes and characters) into key codes and
// mouse events.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace pavix {

// One item as wget_wch returns it: a function-key code (KEY_CODE_YES) or a character.
struct RawInput {
    bool isKeyCode = false;
    int value = 0;
};

class KeyDecoder {
public:
    // Codes the terminal assigns at run time: Ctrl+Home / Ctrl+End (kHOM5 / kEND5, -1 when
    // the terminal has none) and the code registered for the SGR mouse prefix "\033[<".
    struct Config {
        int ctrlHome = -1;
        int ctrlEnd = -1;
        int sgrMouse = 1100;
    };
    KeyDecoder() = default;
    explicit KeyDecoder(const Config& c) : cfg_(c) {}

    // Feeds one item; complete events are appended to `out`.
    void feed(const RawInput& in, std::vector<InputEvent>& out);
    // The terminal has nothing more for now: a lone Esc is a key of its own.
    void flush(std::vector<InputEvent>& out);

private:
    void key(int code, bool shift, std::vector<InputEvent>& out);
    void mouseReport(char final, std::vector<InputEvent>& out);
    Config cfg_;
    bool pendingEsc_ = false;
    bool inMouse_ = false;
    std::string mouseText_;
    bool leftDown_ = false, rightDown_ = false;
};

}  // namespace pavix
