// SCROLL: the scrolling list (being filled in).
#include "toolkit/scroll.h"

#include "toolkit/tallow.h"

namespace pavix {

// Keeps one shared list menu bar object and steps through the marks in a string; the SCROLLBOX
// form with const options forwards to the other.
ListMenuBar& listMenuBar() {
    static ListMenuBar m;
    return m;
}

void resetScroll() { listMenuBar() = ListMenuBar{}; }

}  // namespace pavix

using namespace pavix;

void SCROLLSET(const std::string&, const std::string&, int, int) {}
void SCROLLECHO(const std::string&, const std::string&, int, int, int, int) {}

void SCROLLBOX(const std::vector<std::string>&, const std::vector<std::string>&, const std::string&, int,
               std::string&, int&, int&, int&, int& exitCode, int, int, int) {
    exitCode = 0;
}

void SCROLLBOX(const std::vector<std::string>& items, const std::vector<std::string>& help,
               const std::string& header, int count, const std::string& options, int& current, int& row,
               int& offset, int& exitCode, int hotColor, int scrollBars, int buttons) {
    // The non-const copy selects the std::string& overload; passing options itself would call this
    // function again without end.
    std::string o = options;
    SCROLLBOX(items, help, header, count, o, current, row, offset, exitCode, hotColor, scrollBars, buttons);
}

// Positions are 1-based: for "a\x10b" with start 1 it returns 2 and moves start to 3. The next
// call finds no mark, returns 0 and sets start back to 1.
int NEXTMARK(const std::string& marks, int& start) {
    // Zero or a negative start finds nothing and stays unchanged.
    if (start <= 0) return 0;
    size_t p = marks.find('\x10', static_cast<size_t>(start - 1));
    if (p == std::string::npos) {
        start = 1;
        return 0;
    }
    start = static_cast<int>(p) + 2;
    return static_cast<int>(p) + 1;
}

int MENUTITLEAT() { return 0; }

ListColors LISTCOLORS(int, int, int) { return {}; }
int LISTPREP(const std::vector<std::string>&) { return 0; }
void LISTROW(const std::vector<std::string>&, int, int, int) {}
int LISTBUTTONS(int& buttons, const std::string&) {
    // Any value but 2 becomes 1 in the caller's variable.
    if (buttons != 2) buttons = 1;
    return 0;
}
