// PULLDOWN: the menu bar tables, greying, the menu run (Alt loop, bar level, drop-downs
// through the scrolling list's menu mode) and closing the bar again.
#include "pulldown.h"

#include <algorithm>

#include "../platform/text.h"
#include "common.h"
#include "internal/pulldown_state.h"
#include "internal/scroll_state.h"
#include "internal/tallow_state.h"
#include "scroll.h"
#include "tallow.h"

namespace pavix {

PullDown& pulldown() {
    static PullDown p;
    return p;
}

void resetPulldown() {
    pulldown() = PullDown{};
}

namespace {

PullDown& S() {
    return pulldown();
}

constexpr int kMaxMenus = 10;

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

bool validMenu(int m) {
    return m >= 1 && m <= S().count;
}

// 0-based index in the line table of menu m's title.
size_t titleIndex(int m) {
    return static_cast<size_t>(S().titlePos[static_cast<size_t>(m - 1)] - 1);
}

int itemsOf(int m) {
    return S().itemCount[static_cast<size_t>(m - 1)];
}

// The colours of a run, from the bar colour and the hot colour the caller passes.
struct MenuColors {
    int bar, hot, high, highHot;
};

MenuColors menuColors(int barColor, int hotColor) {
    int mask = display().brightBackground == 1 ? 255 : 119;
    MenuColors c{};
    c.bar = barColor & 255 & mask;
    c.high = ((c.bar & 15) << 4) | ((c.bar >> 4) & 15);
    c.hot = (c.bar & 0xF0) + (hotColor & 15);
    c.highHot = (c.high & 0xF0) + (hotColor & 15);
    return c;
}

void drawTitle(int m, bool highlighted, const MenuColors& c) {
    const PullDown& s = S();
    int slot = s.slotCol[static_cast<size_t>(m - 1)];
    int room = s.col + s.width - slot;  // titles never run past the bar's end
    if (room <= 0) return;
    std::string title = menuTitle(m);
    std::string text = " " + title + " ";
    if (textWidth(text) > room) text = fitText(text, room);  // cells
    APRINT(1, text, s.row, slot, highlighted ? c.high : c.bar);
    // The first character in the hot colour (under UTF-8 text: all its bytes).
    const size_t first = utf8Text() ? std::max<size_t>(1, decodeUtf8(title).length) : 1;
    if (!title.empty() && room > 1) APRINT(1, title.substr(0, first), s.row, slot + 1, highlighted ? c.highHot : c.hot);
}

void drawBar(const MenuColors& c) {
    const PullDown& s = S();
    APRINT(1, s.barText, s.row, s.col, c.bar);
    for (int m = 1; m <= s.count; ++m) drawTitle(m, false, c);
}

// Saves the screen under the bar the first time it is drawn (window 24).
void saveBar() {
    Toolkit& t = toolkit();
    if (t.windows[kMenuBarWindow].top != 0) return;
    const PullDown& s = S();
    t.saved[kMenuBarWindow] = saveArea(s.row, s.col, s.width, 1);
    t.windows[kMenuBarWindow].top = 1;
}

// Tells the list where the titles are, so that its menu mode can hit-test them.
void linkList() {
    const PullDown& s = S();
    ListMenuBar& l = listMenuBar();
    l.titleCol = s.slotCol;
    l.titleLen.clear();
    for (int m = 1; m <= s.count; ++m) l.titleLen.push_back(static_cast<int>(menuTitle(m).size()));
}

int wrapMenu(int m, int step) {
    int n = S().count;
    m += step;
    if (m < 1) m = n;
    if (m > n) m = 1;
    return m;
}

// Which exit letters a run was given.
struct ExitLetters {
    bool esc = false, outside = false;
    bool fkey[10] = {};
    std::string listLetters;  // the given letters as the list understands them
};

ExitLetters parseExits(const std::string& exits) {
    ExitLetters e;
    for (char ch : exits) {
        char c = upper(ch);
        if (c == 'E') e.esc = true;
        else if (c == 'O') e.outside = true;
        else if (c >= '1' && c <= '9') e.fkey[c - '1'] = true;
        else if (c == '0') e.fkey[9] = true;
        else continue;
        e.listLetters.push_back(c);
    }
    return e;
}

// The menu whose hot letter is `c` (upper case), 0 when none.
int menuOfHotLetter(char c) {
    const std::string& h = S().hotLetters;
    for (size_t k = 0; k < h.size(); ++k)
        if (h[k] != 0 && h[k] == c) return static_cast<int>(k) + 1;
    return 0;
}

// The menu a key names by its hot letter, typed alone or with Alt held; 0 for other keys.
int menuOfKey(int k) {
    if (k >= 1 && k <= 255) return menuOfHotLetter(upper(static_cast<char>(k)));
    char c = altChar(k);
    return c >= 'A' && c <= 'Z' ? menuOfHotLetter(c) : 0;
}

// The help texts of menu m's items, taken from the list numbered across all menus.
std::vector<std::string> itemHelp(const std::vector<std::string>& help, int m) {
    size_t base = 0;
    for (int k = 1; k < m; ++k) base += static_cast<size_t>(itemsOf(k));
    std::vector<std::string> out;
    for (int i = 1; i <= itemsOf(m); ++i) {
        size_t n = base + static_cast<size_t>(i) - 1;
        out.push_back(n < help.size() ? help[n] : std::string(" "));
    }
    return out;
}

enum class Step { Bar, Drop, Done };

}  // namespace

bool menuEndedAtBar() {
    return S().endedAtBar != 0;
}

std::string menuTitle(int menu) {
    if (!validMenu(menu)) return {};
    return S().lines[titleIndex(menu)];
}

std::string menuTitleHelp(int menu) {
    if (!validMenu(menu)) return {};
    size_t i = titleIndex(menu) + 1;
    return i < S().lines.size() ? S().lines[i] : std::string();
}

std::string menuItem(int menu, int item) {
    if (!validMenu(menu) || item < 1 || item > itemsOf(menu)) return {};
    return S().lines[titleIndex(menu) + 1 + static_cast<size_t>(item)];
}

int menuItemState(int menu, int item) {
    if (!validMenu(menu) || item < 1 || item > itemsOf(menu)) return 0;
    return static_cast<unsigned char>(S().states[titleIndex(menu) + 1 + static_cast<size_t>(item)]);
}

int menuTitleAt(int row, int col) {
    const PullDown& s = S();
    if (s.count == 0 || row != s.row) return 0;
    for (int m = 1; m <= s.count; ++m) {
        int slot = s.slotCol[static_cast<size_t>(m - 1)];
        int len = textWidth(menuTitle(m));
        if (col >= slot && col < slot + len + 2) return m;
    }
    return 0;
}

void MAKEMENU(const std::vector<std::string>& lines, int row, int col, int minWidth) {
    if (row < 1 || row > SCRNROWS() || col < 1 || col > kScreenColumns) TOOLERR(12);
    // A bar (or a drop-down) still on the screen was saved with the old geometry: give back
    // what lies under it before the tables change.
    if (windowOpen(kDropDownWindow) || windowOpen(kMenuBarWindow)) CLOSEMENU(1);
    PullDown p;
    p.row = row;
    p.col = col;

    size_t i = 0;
    const size_t n = lines.size();
    auto atEnd = [&](size_t k) { return k >= n || trimBlanks(lines[k]) == "ENDPULL"; };
    while (!atEnd(i)) {
        if (p.count == kMaxMenus) TOOLERR(14);
        ++p.count;
        std::string title = trimLeft(lines[i++]);
        p.titlePos.push_back(static_cast<int>(p.lines.size()) + 1);
        p.lines.push_back(title);
        p.hotLetters.push_back(title.empty() ? '\0' : upper(title[0]));
        p.lines.push_back(atEnd(i) ? std::string() : lines[i++]);

        // The drop-down is as wide as its longest text plus 4; an "@" takes no column.
        std::string bare = trimBlanks(title);
        int longest = textWidth(bare);
        int items = 0;
        while (!atEnd(i) && trimBlanks(lines[i]) != "***") {
            std::string it = trimBlanks(lines[i++]);
            int len = textWidth(it);
            if (len > longest) {
                longest = len;
                size_t at = it.find('@');
                if (at != std::string::npos && at >= 1) --longest;
            }
            p.lines.push_back(it);
            ++items;
        }
        if (items == 0) TOOLERR(14);
        if (!atEnd(i)) p.lines.push_back(trimBlanks(lines[i++]));  // the "***"
        p.itemCount.push_back(items);
        p.dropWidth.push_back(longest + 4);
    }

    // The bar text; each title's slot starts two columns before it.
    p.barText = "  ";
    int slot = col + 1;
    for (int m = 0; m < p.count; ++m) {
        const std::string& title = p.lines[static_cast<size_t>(p.titlePos[static_cast<size_t>(m)] - 1)];
        p.slotCol.push_back(slot);
        slot += textWidth(title) + 2;
        p.barText += title + "  ";
    }
    int width = std::max(textWidth(p.barText), minWidth);
    width = std::min(width, kScreenColumns + 1 - col);
    p.width = width;
    p.barText.resize(static_cast<size_t>(width), ' ');
    p.states.assign(p.lines.size(), '\0');

    S() = std::move(p);
    Toolkit& t = toolkit();
    t.menuRow = row;
    t.menuCol = col;
    t.menuWidth = width;
    linkList();
}

void MENUSTATE(int menu, int item, int attr) {
    if (!validMenu(menu)) return;
    int n = itemsOf(menu);
    if (item != -1 && (item < 1 || item > n)) return;
    int mod = display().brightBackground == 1 ? 256 : 128;
    int a = ((attr % mod) + mod) % mod;
    size_t base = titleIndex(menu) + 1;
    int first = item == -1 ? 1 : item, last = item == -1 ? n : item;
    for (int i = first; i <= last; ++i) S().states[base + static_cast<size_t>(i)] = static_cast<char>(a);
}

namespace {

// One run of the menu bar (PULLMENU): where it starts, the Alt loop, then bar steps and
// drop-down steps until one of them ends the run, each step choosing the next.
class MenuRun {
public:
    MenuRun(const std::vector<std::string>& help, int& menu, int& item, int& lastKey, const std::string& exits,
            int barColor, int hotColor, int border)
        : s_(S()), t_(toolkit()), help_(help), menu_(menu), item_(item), lastKey_(lastKey), ex_(parseExits(exits)),
          colors_(menuColors(barColor, hotColor)),
          // A titled code would give the drop-down a title line it has no use for.
          dropBorder_(border >= 100 ? border % 100 : border) {}

    // Where the run starts: the drop-down of the last choice still open, a press on a title, a
    // menu asked for, or Alt held. False when the run ends before the bar is taken over.
    bool begin() {
        lastKey_ = 0;
        const int menuIn = menu_;
        menu_ = 0;
        item_ = 0;
        s_.endedAtBar = 0;
        if (s_.count == 0) return false;
        if (s_.dropOpen && t_.windows[kDropDownWindow].top != 0) {
            resume_ = true;
            cur_ = validMenu(s_.lastMenu) ? s_.lastMenu : 1;
            highlight_ = std::clamp(s_.lastItem, 1, itemsOf(cur_));
            step_ = Step::Drop;
        } else if (MOUSELEFT()) {
            s_.dropOpen = 0;
            int m = menuTitleAt(MOUSEROW(), MOUSECOL());
            if (m == 0) {
                if (ex_.outside) lastKey_ = kActionOutside;
                return false;
            }
            cur_ = m;
            step_ = Step::Drop;
        } else if (menuIn > 0) {
            s_.dropOpen = 0;
            altLoop_ = true;
        } else {
            // Polling use: open only while Alt is held and the bar is shown.
            s_.dropOpen = 0;
            if (ALTDOWN() && t_.windows[kMenuBarWindow].top != 0) {
                altLoop_ = true;
            } else {
                int f = functionKeyNumber(GETKEY());
                if (f != 0 && ex_.fkey[f - 1]) lastKey_ = f;
                return false;
            }
        }
        return true;
    }

    // The bar drawn and the run's steps until one ends it.
    void run() {
        linkList();
        saveBar();
        drawBar(colors_);
        if (altLoop_) altLoop();
        while (step_ != Step::Done) {
            if (step_ == Step::Bar) barStep();
            else dropStep();
        }
        drawBar(colors_);
        if (s_.dropOpen) drawTitle(cur_, true, colors_);
    }

    // What the run chose, for the next run.
    void end() {
        s_.lastMenu = menu_;
        s_.lastItem = item_;
    }

private:
    // Alt held: an Alt+letter that is a menu's hot letter opens that menu at once. A key that
    // is no Alt combination means Alt is up again; the bar level takes it.
    void altLoop() {
        while (ALTDOWN()) {
            int k = GETKEY();
            if (k == 0 || k == kF10) continue;
            if (altChar(k) == 0) {
                pending_ = k;
                break;
            }
            if (int m = menuOfKey(k); m != 0) {
                cur_ = m;
                step_ = Step::Drop;
                break;
            }
        }
    }

    // The bar level: a key or a press on a title moves along the bar, opens a drop-down or
    // ends the run.
    void barStep() {
        INFOPRINT(menuTitleHelp(cur_));
        drawTitle(cur_, true, colors_);
        int k = pending_;
        pending_ = 0;
        while (k == 0) {
            k = GETKEY();
            if (k != 0 || !MOUSELEFT()) continue;
            int m = menuTitleAt(MOUSEROW(), MOUSECOL());
            if (m != 0) {
                drawTitle(cur_, false, colors_);
                cur_ = m;
                break;
            }
            if (ex_.outside && MOUSEWIND(kMenuBarWindow) == 0) {
                lastKey_ = kActionOutside;
                s_.endedAtBar = 1;
                break;
            }
        }
        if (lastKey_ == kActionOutside) {
            step_ = Step::Done;
            return;
        }
        if (k == 0) {  // a title was pressed
            highlight_ = 1;
            step_ = Step::Drop;
            return;
        }
        int f = functionKeyNumber(k);
        if (k == kEsc) {
            if (ex_.esc) {
                lastKey_ = kActionEsc;
                s_.endedAtBar = 1;
                step_ = Step::Done;
            } else if (cur_ != 1) {
                drawBar(colors_);
                cur_ = 1;
            }
        } else if (k == kDown || k == kEnter) {
            highlight_ = 1;
            step_ = Step::Drop;
        } else if (k == kLeft || k == kRight) {
            drawTitle(cur_, false, colors_);
            cur_ = wrapMenu(cur_, k == kLeft ? -1 : 1);
        } else if (int m = menuOfKey(k); m != 0) {
            // A menu's hot letter, alone or with Alt held again (as in the Alt loop).
            drawTitle(cur_, false, colors_);
            cur_ = m;
            highlight_ = 1;
            step_ = Step::Drop;
        } else if (f != 0) {
            if (ex_.fkey[f - 1]) {
                lastKey_ = f;
                s_.endedAtBar = 1;
                step_ = Step::Done;
            } else {
                WARNTONE();
            }
        } else {
            WARNTONE();
        }
    }

    // The drop-down of the current menu, run by the list in menu mode.
    void dropStep() {
        INFOPRINT(menuTitleHelp(cur_));
        drawBar(colors_);
        drawTitle(cur_, true, colors_);
        const int n = itemsOf(cur_);
        int keep = 0;
        if (resume_) {
            USEWIND(kDropDownWindow);
            keep = 1;
            resume_ = false;
        } else {
            MAKEWIND(kDropDownWindow, "", s_.row + 1, s_.slotCol[static_cast<size_t>(cur_ - 1)] - 1,
                     s_.dropWidth[static_cast<size_t>(cur_ - 1)], n + 2, colors_.bar, dropBorder_);
        }
        std::vector<std::string> items;
        for (int i = 1; i <= n; ++i) items.push_back(menuItem(cur_, i));
        ListMenuBar& link = listMenuBar();
        link.openMenu = cur_;
        link.mouseOption = ex_.outside ? 1 : 0;
        link.itemColors = s_.states.substr(titleIndex(cur_) + 2, static_cast<size_t>(n));

        int current = std::clamp(highlight_, 1, n), row = current, offset = 1, code = 0;
        SCROLLSET(ex_.listLetters + "MREAO", "", 0, keep);
        SCROLLBOX(items, itemHelp(help_, cur_), "", n, std::string("A"), current, row, offset, code, colors_.hot, 0, 0);
        if (code != kActionEnter) {
            REMOVEWIND(kDropDownWindow, 1);
            s_.dropOpen = 0;  // a resumed drop-down is gone now too
        }

        switch (code) {
            case kActionEnter:
                menu_ = cur_;
                item_ = current;
                lastKey_ = kActionEnter;
                s_.dropOpen = 1;
                step_ = Step::Done;
                break;
            case kActionBackward:
            case kActionForward:
                cur_ = wrapMenu(cur_, code == kActionBackward ? -1 : 1);
                highlight_ = 1;
                break;
            case kActionOutside:  // a press on another title
                if (validMenu(link.openMenu)) cur_ = link.openMenu;
                highlight_ = 1;
                break;
            case kListMenuOutside:
                lastKey_ = kActionOutside;
                step_ = Step::Done;
                break;
            default:
                // 27 (Esc inside a drop-down always ends the run) and the function keys end it
                // with that code; anything else ends it without a choice.
                if (code == kActionEsc || (code >= kActionF1 && code <= kActionF10)) lastKey_ = code;
                step_ = Step::Done;
                break;
        }
    }

    PullDown& s_;
    Toolkit& t_;
    const std::vector<std::string>& help_;
    int& menu_;
    int& item_;
    int& lastKey_;
    const ExitLetters ex_;
    const MenuColors colors_;
    const int dropBorder_;
    int cur_ = 1;        // the current menu
    int highlight_ = 1;  // the item to highlight when a drop-down opens
    bool resume_ = false;
    bool altLoop_ = false;
    int pending_ = 0;  // a key the Alt loop read for the bar level
    Step step_ = Step::Bar;
};

}  // namespace

void PULLMENU(const std::vector<std::string>& help, int& menu, int& item, const std::string& exits, int& lastKey,
              int barColor, int hotColor, int border) {
    MenuRun run(help, menu, item, lastKey, exits, barColor, hotColor, border);
    if (!run.begin()) return;
    Toolkit& t = toolkit();
    const int savedActive = t.active;
    SavedState keep(t.callerContext);
    t.callerContext = kMenuCall;
    run.run();
    reactivateWindow(savedActive);
    run.end();
}

void MENUDRAW(int barColor, int hotColor) {
    if (S().count == 0) return;
    saveBar();
    drawBar(menuColors(barColor, hotColor));
}

void CLOSEMENU(int flag) {
    Toolkit& t = toolkit();
    PullDown& s = S();
    s.dropOpen = 0;
    if (!t.initialised) return;
    SavedState keep(t.callerContext);
    t.callerContext = kMenuCall;  // windows 23 and 24 are the menu bar's own
    if (t.windows[kDropDownWindow].top != 0) REMOVEWIND(kDropDownWindow, 1);
    if (flag > 0 && t.windows[kMenuBarWindow].top != 0) REMOVEWIND(kMenuBarWindow, 1);
}

}  // namespace pavix
