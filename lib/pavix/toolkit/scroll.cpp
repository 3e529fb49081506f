// SCROLL: the scrolling list. Each SCROLLBOX call is a `ListRun` on its stack, which owns the
// call's settings and working state; its steps are the class's members. SCROLLSET, SCROLLECHO
// and SCROLLFIRSTCLICK leave settings for the next call; the state a run leaves behind stays
// for LISTPREP, LISTROW and LISTBUTTONS called outside a run.
#include "scroll.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "../platform/text.h"
#include "common.h"
#include "inptwind.h"
#include "internal/scroll_state.h"
#include "internal/tallow_state.h"
#include "tallow.h"
#include "tallow_dialogs.h"

namespace pavix {

ListMenuBar& listMenuBar() {
    static ListMenuBar m;
    return m;
}

namespace {

// The position of a letter in these two strings is its bit number in Opt and Ex below, so strings
// and enums must change together: "M" is the second option letter and kOptM is bit 1; "E" follows
// the ten digits and kExE is bit 10.
const char kOptionLetters[] = "AMSLVN";
const char kExitLetters[] = "1234567890ERDIXTMOAC";

enum Opt : uint32_t { kOptA = 1, kOptM = 2, kOptS = 4, kOptL = 8, kOptV = 16, kOptN = 32 };
enum Ex : uint32_t {
    kExE = 1u << 10,
    kExR = 1u << 11,
    kExD = 1u << 12,
    kExI = 1u << 13,
    kExX = 1u << 14,
    kExT = 1u << 15,
    kExM = 1u << 16,
    kExO = 1u << 17,
    kExA = 1u << 18,
    kExC = 1u << 19,
};

constexpr char kMarked = 16;                      // shown as a right-pointing triangle
constexpr char kSingle = static_cast<char>(175);  // the single-mark character
constexpr unsigned char kTrack = 176, kThumb = 178;

// The settings SCROLLSET, SCROLLECHO and SCROLLFIRSTCLICK leave for the next list, which takes
// them all: the list after it starts without them.
struct ListSettings {
    std::string exitLetters, marks;
    int markColor = 0, keep = 0;
    int echoRow = 0, echoCol = 0, echoWidth = 0, echoAttr = 0;
    std::string echoPrefix, echoSuffix;
    bool firstClick = false;  // SCROLLFIRSTCLICK: a click the list did not see, and where
    int clickRow = 0, clickCol = 0;
    int32_t clickTick = 0;
};

// A list's settings and working state: the run's own while it runs.
struct ListState {
    const std::vector<std::string>* items = nullptr;
    const std::vector<std::string>* help = nullptr;
    std::string header;
    int count = 0, cur = 1, row = 1, offset = 1, maxOffset = 1, hotColor = 0, longest = 0;
    uint32_t opt = 0, exitFlags = 0;
    std::string hotLetters;
    std::vector<int> hotPos;  // 0 separator, 1 first character, 2+ position of "@", 100 column mode
    int top = 0, left = 0, width = 0, rows = 0, V = 0;  // the list box, frame included
    int winAttr = 0, border = 0, buttons = 0, scrollBars = 0;
    ListColors col;
    ListSettings set;  // what SCROLLSET, SCROLLECHO and SCROLLFIRSTCLICK left for this list
    // sideways means the longest item is wider than the box, edge comes from exit letter "X", and
    // menu is set when the pull-down menu is the caller.
    bool cursorWanted = false, sideways = false, edge = false, menu = false;
    bool vBarDrawn = false, hBarDrawn = false;
    // Where the thumbs were last painted. afterMove needs the old place to put the track character
    // back before it paints the new one.
    int vThumb = 0, hThumb = 0;
    int exitCode = 0;
    int clickItem = 0;  // item and tick of the last release, for a double click
    int32_t clickTick = 0;
};

ListSettings& pending() {
    static ListSettings p;
    return p;
}

// What the last run left (or an empty state before the first): LISTPREP, LISTROW and
// LISTBUTTONS called outside a run work on it.
ListState& lastList() {
    static ListState s;
    return s;
}

bool has(uint32_t set, uint32_t bit) {
    return (set & bit) != 0;
}

bool isSeparator(const ListState& c, int i) {
    return i >= 1 && i <= c.count && static_cast<size_t>(i) <= c.hotPos.size() &&
           c.hotPos[static_cast<size_t>(i - 1)] == 0;
}

struct Pointer {
    int area = 0;          // 5 interior, 1 top, 2 right, 3 bottom, 4 left edge, 0 outside
    int row = 0, col = 0;  // in the list box; column 0 on the bottom corners
};

// What one poll of a held button produced.
struct MouseAct {
    int key = 0;
    int wait = 0;  // ticks to wait after the key: 1 edge action, 3 page action
};

struct Press {
    bool active = false;  // a press is being followed
    bool wasUp = true;    // the button was up at the previous poll
    bool onVBar = false, onHBar = false;
    bool idleOutside = false;  // a poll outside or on an edge produced nothing
    int lastArea = -1;
    bool lastOnItem = false;
};

// The active window and its working geometry, which a list with buttons narrows to its box.
using ActiveWindowState = SavedState<int, int, int, int, int, int, int>;

// One SCROLLBOX call: its settings and working state, and the steps of the run. Made on
// SCROLLBOX's stack; while it lives, LISTPREP, LISTROW and LISTBUTTONS work on its state, and
// when it ends (also when the program stops inside the list) it leaves that state for them.
class ListRun {
public:
    ListRun();
    ~ListRun();
    ListRun(const ListRun&) = delete;
    ListRun& operator=(const ListRun&) = delete;

    ListState c;

    // Takes the caller's arguments and the settings left for this call, checks them and
    // draws the list: frame, buttons, header, first page.
    void begin(const std::vector<std::string>& items, const std::vector<std::string>& help, const std::string& header,
               int count, const std::string& options, int current, int row, int offset, int& exitCode, int hotColor,
               int scrollBars, int buttons);
    // Keys and the mouse until an exit code, unless the list is only shown ("V").
    void loop();
    // Writes back what the caller gets and puts the window and the cursor back.
    void finish(std::string& options, int& current, int& row, int& offset, int& exitCode);

private:
    const std::string& item(int i) const;
    bool isSeparator(int i) const { return pavix::isSeparator(c, i); }
    bool marksActive() const;
    unsigned char barChar(int r) const;
    void drawPage(int t);
    void drawCurrent();
    void drawHeader();
    int vThumbFor(int i) const;
    int hThumbFor(int offset) const;
    void afterMove();
    void skipSeparators(int step);
    void applyMoves(int s, int h, bool fromMouse);
    bool markKey(bool set);
    void markAll();
    void handleKey(int key, bool fromMouse);
    Pointer pointerAt(int r, int k) const;
    Pointer pointer() const;
    void takeFirstClick(int row, int col, int32_t tick);
    MouseAct heldPoll(Press& pr, bool fresh);
    void release(Press& pr);
    int runButtons(const std::string& mode);
    void mainLoop();

    ListRun* previous_;   // the run this one interrupted, if any
    int32_t cursor_ = 0;  // the cursor as the caller had it
    // With buttons the list narrows the active window's working area to its box; `frame_`
    // puts it back, also when the program stops inside the list.
    std::optional<ActiveWindowState> frame_;
};

// The run in progress, if any.
ListRun*& runInProgress() {
    static ListRun* r = nullptr;
    return r;
}

// The state the public steps work on: the run's in progress, else what the last one left.
ListState& listState() {
    ListRun* r = runInProgress();
    return r ? r->c : lastList();
}

ListRun::ListRun() : previous_(std::exchange(runInProgress(), this)) {}

ListRun::~ListRun() {
    frame_.reset();
    runInProgress() = previous_;
    lastList() = std::move(c);
    // The caller's items and help are gone once the call returns; nothing outside a run reads them.
    lastList().items = nullptr;
    lastList().help = nullptr;
}

const std::string& ListRun::item(int i) const {
    static const std::string none;
    if (!c.items || i < 1 || i > static_cast<int>(c.items->size())) return none;
    return (*c.items)[static_cast<size_t>(i - 1)];
}

// The menu's state byte for item i: 0 when the item is available or has no entry, otherwise the
// attribute of a disabled item. The cast through unsigned char keeps attributes above 127 from
// turning negative.
int itemColour(int i) {
    const std::string& ic = listMenuBar().itemColors;
    if (i < 1 || i > static_cast<int>(ic.size())) return 0;
    return static_cast<unsigned char>(ic[static_cast<size_t>(i - 1)]);
}

bool ListRun::marksActive() const {
    return has(c.opt, kOptM) && !has(c.opt, kOptS) && !has(c.opt, kOptL);
}

void put(int row, int col, const std::string& text, int attr) {
    if (!text.empty()) APRINT(1, text, row, col, attr);
}

// The vertical bar's character on list row r.
unsigned char ListRun::barChar(int r) const {
    if (r == 1) return 24;
    if (r == c.V) return 25;
    return r == c.vThumb && c.V > 2 ? kThumb : kTrack;
}

void ListRun::drawPage(int t) {
    t = std::max(1, t);
    for (int k = 1; k <= c.V && t + k - 1 <= c.count; ++k) {
        int i = t + k - 1;
        if (isSeparator(i)) {
            WLINE(k, 1);
            // The divider runs into the frame; a bar already drawn there stays whole.
            if (c.vBarDrawn) put(c.top + k, c.left + c.width - 1, std::string(1, char(barChar(k))), c.col.normal);
        } else {
            LISTROW(*c.items, i, k, 0);
        }
    }
}

void ListRun::drawCurrent() {
    LISTROW(*c.items, c.cur, c.row, has(c.opt, kOptL) ? 0 : 1);
}

void ListRun::drawHeader() {
    if (c.border < 100 || c.header.empty()) return;
    std::string h;
    if (utf8Text()) {
        // The header's cells from the offset (a wide character cut by the left edge: a space).
        std::vector<uint32_t> cells = textCells(c.header, TextEncoding::Utf8);
        const size_t from = static_cast<size_t>(c.offset - 1);
        if (from < cells.size()) {
            cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(from));
            if (!cells.empty() && cells[0] == kCellWideTail) cells[0] = ' ';
            h = cellsText(cells.data(), static_cast<int>(cells.size()), TextEncoding::Utf8);
        }
    } else if (static_cast<size_t>(c.offset - 1) < c.header.size()) {
        h = c.header.substr(static_cast<size_t>(c.offset - 1));
    }
    h = padText(h, std::max(0, c.width - 4));
    put(c.top + (c.buttons > 0 ? -2 : -1), c.left + 2, h, c.winAttr);
}

int ListRun::vThumbFor(int i) const {
    return (i - 1) * (c.V - 3) / (c.count - 1) + 2;
}

int ListRun::hThumbFor(int offset) const {
    return (offset - 1) * (c.width - 5) / (c.maxOffset - 1) + 2;
}

void ListRun::afterMove() {
    if (c.count > 1 && has(c.opt, kOptS)) c.set.marks[static_cast<size_t>(c.cur - 1)] = kSingle;
    if (c.count > 1 && c.scrollBars > 0 && !c.edge) {
        const int N = c.col.normal;
        const int rc = c.left + c.width - 1;
        if (c.V > 1) {
            int thumb = vThumbFor(c.cur);
            if (!c.vBarDrawn) {
                put(c.top + 1, rc, "\x18", N);
                put(c.top + c.V, rc, "\x19", N);
                for (int r = 2; r <= c.V - 1; ++r) put(c.top + r, rc, std::string(1, char(kTrack)), N);
                c.vThumb = thumb;
                c.vBarDrawn = true;
            }
            if (c.V > 2) {
                put(c.top + c.vThumb, rc, std::string(1, char(kTrack)), N);
                put(c.top + thumb, rc, std::string(1, char(kThumb)), N);
            }
            c.vThumb = thumb;
        }
        if (c.sideways && c.width > 4) {
            int thumb = hThumbFor(c.offset);
            if (!c.hBarDrawn) {
                c.hThumb = thumb;
                c.hBarDrawn = true;
            }
            const int br = c.top + c.rows - 1;
            put(br, c.left + c.hThumb, std::string(1, char(kTrack)), N);
            put(br, c.left + thumb, std::string(1, char(kThumb)), N);
            c.hThumb = thumb;
        }
    }
    const std::vector<std::string>& help = *c.help;
    INFOPRINT(c.cur >= 1 && c.cur <= static_cast<int>(help.size()) ? help[static_cast<size_t>(c.cur - 1)]
                                                                   : std::string());
    if (c.set.echoRow > 0 && SCRNROWS() >= c.set.echoRow) {
        c.set.echoWidth = std::max(c.set.echoWidth, c.width - 2);
        std::string text = c.set.echoPrefix + item(c.cur) + c.set.echoSuffix;
        text.resize(static_cast<size_t>(std::max(0, c.set.echoWidth)), ' ');
        if (c.set.echoWidth + c.set.echoCol > kScreenColumns + 1)
            text = c.set.echoCol >= kScreenColumns + 1
                       ? std::string()
                       : text.substr(0, static_cast<size_t>(kScreenColumns + 1 - c.set.echoCol));
        if (!c.sideways && !has(c.opt, kOptV)) put(c.set.echoRow, c.set.echoCol, text, c.set.echoAttr);
    }
}

// Skips separators in the direction of `step` (forward when 0).
void ListRun::skipSeparators(int step) {
    int d = step < 0 ? -1 : 1;
    for (int guard = 0; isSeparator(c.cur) && guard <= c.count; ++guard) {
        int ni = c.cur + d, nr = c.row + d;
        if (ni < 1 || ni > c.count || nr < 1 || nr > c.V) {
            d = -d;  // a separator at an end: look the other way
            continue;
        }
        c.cur = ni;
        c.row = nr;
    }
}

// The moves after a key: s the vertical and h the sideways step.
void ListRun::applyMoves(int s, int h, bool fromMouse) {
    bool quiet = c.exitCode != 0 || fromMouse;
    bool done = false;
    if (h != 0 && c.sideways) {
        int o = std::clamp(c.offset + h, 1, std::max(1, c.maxOffset));
        if (o != c.offset) {
            c.offset = o;
            drawHeader();
            if (s == 0) {
                drawPage(c.cur - c.row + 1);
                done = true;
            }
        } else if (!quiet) {
            WARNTONE();
        }
    }
    if (!done && s == 0) {
        if (!quiet) WARNTONE();
        done = true;
    }
    if (!done) {
        if (has(c.opt, kOptS)) c.set.marks[static_cast<size_t>(c.cur - 1)] = ' ';
        LISTROW(*c.items, c.cur, c.row, 0);
        c.cur = std::clamp(c.cur + s, 1, c.count);
        int r2 = c.row + s;
        if (r2 >= 1 && r2 <= c.V) {
            c.row = std::min(r2, c.cur);
            if (h != 0) drawPage(std::max(1, c.cur - c.V + 1));
        } else if (r2 < 1) {
            drawPage(c.cur);
            c.row = 1;
        } else {
            int t = std::max(1, c.cur - c.V + 1);
            drawPage(t);
            c.row = c.cur - t + 1;
        }
    }
    if (s != 0 || h != 0) {
        skipSeparators(s);
        afterMove();
        drawCurrent();
    }
}

// Sets a mark on the current item (or clears it); returns whether the key goes on as Down.
bool ListRun::markKey(bool set) {
    char m = set ? kMarked : ' ';
    if (c.edge) c.exitCode = set ? kListMarkSet : kListMarkCleared;
    char& cell = c.set.marks[static_cast<size_t>(c.cur - 1)];
    if (cell == m) c.exitCode = 0;
    else cell = m;
    return c.exitCode == 0 && (c.cur < c.count || c.edge);
}

void ListRun::markAll() {
    bool anyFree = c.set.marks.find_first_not_of(kMarked) != std::string::npos;
    std::fill(c.set.marks.begin(), c.set.marks.end(), anyFree ? kMarked : ' ');
    int t = c.cur - c.row + 1;
    for (int k = 1; k <= std::min(c.V, c.count); ++k) {
        int i = t + k - 1;
        if (i > c.count || isSeparator(i)) continue;
        put(c.top + k, c.left + 1, std::string(1, c.set.marks[static_cast<size_t>(i - 1)]), c.col.markNormal);
    }
}

// One key (typed or generated by the mouse): the key table, then the moves.
void ListRun::handleKey(int key, bool fromMouse) {
    const bool kb = !fromMouse;
    const bool look = has(c.opt, kOptL);
    int s = 0, h = 0;
    bool handled = false;  // a key that acted without moving (no tone)

    auto down = [&] {
        if (c.cur < c.count) s = (look && c.row == 1) ? c.V : 1;
        else if (c.edge) c.exitCode = kActionDown;
        else if (kb && c.count <= c.V && c.row == c.count) s = 1 - c.cur;
    };

    switch (key) {
        case kDown: down(); break;
        case kUp:
            if (c.cur > 1) s = (look && c.row == c.V) ? -c.V : -1;
            else if (c.edge) c.exitCode = kActionUp;
            else if (kb && c.count <= c.V) s = c.count - c.cur;
            break;
        case kPgDn:
            if (c.cur < c.count) s = 2 * c.V - c.row;
            else if (c.edge) c.exitCode = kActionPgDn;
            break;
        case kPgUp:
            if (c.cur > 1) s = 1 - c.V - c.row;
            else if (c.edge) c.exitCode = kActionPgUp;
            break;
        case kEnd:
            if (c.edge) c.exitCode = kListEnd;
            else s = c.count - c.cur;
            break;
        case kHome:
            if (c.edge) {
                c.exitCode = kListHome;
            } else {
                s = 1 - c.cur;
                h = 1 - c.offset;
            }
            break;
        case kEsc:
            if (has(c.exitFlags, kExE)) c.exitCode = kActionEsc;
            break;
        case kEnter:
            if (has(c.exitFlags, kExR) && !(c.menu && itemColour(c.cur) != 0)) c.exitCode = kActionEnter;
            break;
        case kTab:
        case kShiftTab:
            if (kb && c.buttons > 0) {
                int r = runButtons(c.set.exitLetters);
                if (r == kActionEnter || r == kActionEsc) c.exitCode = r;
                handled = true;
            } else if (kb && has(c.exitFlags, kExT)) {
                c.exitCode = key == kTab ? kActionForward : kActionBackward;
            } else if (c.sideways) {
                h = key == kTab ? 14 : -14;
            }
            break;
        case kLeft:
        case kRight:
            if (!c.sideways && has(c.exitFlags, kExA)) c.exitCode = key == kLeft ? kActionBackward : kActionForward;
            else if (key == kLeft && c.offset > 1) h = -1;
            else if (key == kRight && c.offset < c.maxOffset) h = 1;
            break;
        default:
            if (int f = functionKeyNumber(key)) {
                // Exit letters "1"-"0" are bits 0-9.
                if (has(c.exitFlags, 1u << (f - 1))) c.exitCode = f;
                break;
            }
            if (key == kIns && has(c.exitFlags, kExI)) {
                c.exitCode = kListIns;
                break;
            }
            if (key == kDel && has(c.exitFlags, kExD)) {
                c.exitCode = kListDel;
                break;
            }
            if (marksActive()) {
                if (key == '+' || key == kIns || key == '-' || key == kDel) {
                    if (markKey(key == '+' || key == kIns)) down();
                    break;
                }
                if ((key == ' ' || key == 16) && !c.edge) {
                    markAll();
                    break;
                }
            }
            if (key >= 1 && key <= 255 && !c.edge) {
                char k = static_cast<char>(key);
                if (k >= 'a' && k <= 'z') k = static_cast<char>(k - 32);
                size_t from = static_cast<size_t>(has(c.opt, kOptA) ? c.cur - 1 : c.cur);
                size_t f = c.hotLetters.find(k, std::min(from, c.hotLetters.size()));
                if (f == std::string::npos) f = c.hotLetters.find(k);
                if (f != std::string::npos) {
                    int fi = static_cast<int>(f) + 1;
                    if (!(c.menu && itemColour(fi) != 0)) {
                        s = fi - c.cur;
                        if (has(c.opt, kOptA)) c.exitCode = kActionEnter;
                    }
                }
            }
            break;
    }
    if (handled && s == 0 && h == 0) return;
    applyMoves(s, h, fromMouse);
}

// --- mouse ---------------------------------------------------------------------------

Pointer ListRun::pointerAt(int r, int k) const {
    Pointer p;
    int bottom = c.top + c.rows - 1, right = c.left + c.width - 1;
    if (r < c.top || r > bottom || k < c.left || k > right) return p;
    p.row = r - c.top;
    p.col = k - c.left;
    if (r == c.top) p.area = 1;
    else if (r == bottom) {
        p.area = 3;
        if (k == c.left || k == right) p.col = 0;
    } else if (k == c.left) p.area = 4;
    else if (k == right) p.area = 2;
    else p.area = 5;
    return p;
}

Pointer ListRun::pointer() const {
    // The row first, then the column, as every mouse handler reads them (each is a poll).
    const int r = MOUSEROW();
    const int k = MOUSECOL();
    return pointerAt(r, k);
}

// A click the caller saw before the list started (SCROLLFIRSTCLICK): on an item, that item
// becomes the current one and the click the first of a double click.
void ListRun::takeFirstClick(int row, int col, int32_t tick) {
    const Pointer p = pointerAt(row, col);
    if (p.area != 5 || p.row > c.V) return;
    const int target = c.cur - c.row + p.row;
    if (target < 1 || target > c.count || isSeparator(target)) return;
    if (target != c.cur) applyMoves(target - c.cur, 0, true);
    c.clickItem = c.cur;
    c.clickTick = tick;
}

// One poll while the left button is held.
MouseAct ListRun::heldPoll(Press& pr, bool fresh) {
    MouseAct a;
    Pointer p = pointer();
    if (fresh) {
        pr.active = true;
        pr.onVBar = p.area == 2 && c.scrollBars > 0 && !c.edge;
        pr.onHBar = p.area == 3 && c.scrollBars > 0 && c.sideways && !c.edge;
        pr.idleOutside = false;
        pr.lastArea = -1;
    }
    const bool cameBack = pr.lastArea != 5;
    pr.lastOnItem = false;
    const int prevArea = pr.lastArea;
    pr.lastArea = p.area;
    auto edgeKey = [&](int key) {
        a.key = key;
        a.wait = 1;
    };
    auto pageKey = [&](int key) {
        a.key = key;
        a.wait = 3;
    };

    switch (p.area) {
        case 5: {
            int target = c.cur - c.row + p.row;
            if (p.row > c.V || target > c.count || isSeparator(target)) {
                c.clickItem = 0;
                break;
            }
            pr.lastOnItem = true;
            if (target != c.cur) applyMoves(target - c.cur, 0, true);
            else if (cameBack) drawCurrent();
            break;
        }
        case 2:
            if (pr.onVBar) {
                if (p.row == 1) {
                    if (c.V > 1) edgeKey(kUp);
                } else if (p.row == c.V) {
                    if (c.V > 1) edgeKey(kDown);
                } else if (p.row == 2) {
                    pageKey(kPgUp);
                } else if (p.row == c.V - 1) {
                    pageKey(kPgDn);
                } else if (c.count > 1) {
                    int thumb = vThumbFor(c.cur);
                    if (p.row < thumb) {
                        int ni = std::max(1, c.cur + 1 - c.V - c.row);
                        if (vThumbFor(ni) >= p.row) pageKey(kPgUp);
                    } else if (p.row > thumb) {
                        int ni = std::min(c.count, c.cur + 2 * c.V - c.row);
                        if (vThumbFor(ni) <= p.row) pageKey(kPgDn);
                    }
                }
            } else if (!c.menu && !pr.idleOutside) {
                edgeKey(kRight);
            }
            break;
        case 3:
            if (pr.onHBar) {
                const int W = c.width;
                if (p.col == 0) {
                    // a corner: no part of the bar
                } else if (p.col == 1) {
                    if (W > 3) edgeKey(kLeft);
                } else if (p.col == W - 2) {
                    if (W > 3) edgeKey(kRight);
                } else if (p.col == 2) {
                    pageKey(kShiftTab);
                } else if (p.col == W - 3) {
                    pageKey(kTab);
                } else {
                    int thumb = hThumbFor(c.offset);
                    if (p.col < thumb) {
                        if (hThumbFor(std::max(1, c.offset - 14)) >= p.col) pageKey(kShiftTab);
                    } else if (p.col > thumb) {
                        if (hThumbFor(std::min(c.maxOffset, c.offset + 14)) <= p.col) pageKey(kTab);
                    }
                }
            } else if (!c.menu) {
                edgeKey(kDown);
            }
            break;
        case 1:
            if (!c.menu) edgeKey(kUp);
            break;
        case 4:
            if (!c.menu) edgeKey(kLeft);
            break;
        default:
            if (c.menu) {
                ListMenuBar& mb = listMenuBar();
                int title = MENUTITLEAT();
                if (title > 0 && title != mb.openMenu) {
                    mb.openMenu = title;
                    c.exitCode = kActionOutside;
                } else if (fresh && mb.mouseOption && MOUSEWIND(kMenuBarWindow) == 0) {
                    c.exitCode = kListMenuOutside;
                } else if (prevArea != 0) {
                    LISTROW(*c.items, c.cur, c.row, 0);
                }
            } else if (has(c.exitFlags, kExO)) {
                if (c.buttons == 0) {
                    c.exitCode = kActionOutside;
                } else {
                    int f = 0;
                    {
                        // Is the press on one of the list's buttons?
                        SavedState keep(toolkit().dialogContext);
                        toolkit().dialogContext = kListButtonsDialog;
                        f = FIELDAT(kListButtonsScreen);
                    }
                    if (f > 0) {
                        int r = runButtons(c.set.exitLetters);
                        if (r == kActionEnter || r == kActionEsc) c.exitCode = r;
                    }
                }
            }
            break;
    }
    if ((p.area >= 0 && p.area <= 4) && a.key == 0 && c.exitCode == 0) pr.idleOutside = true;
    return a;
}

// The release of a press that was not on a scroll bar.
void ListRun::release(Press& pr) {
    Pointer p = pointer();
    if (c.menu) {
        ListMenuBar& mb = listMenuBar();
        if (p.area == 0) {
            int title = MENUTITLEAT();
            if (title > 0 && title == mb.openMenu) {
                if (c.cur != 1) applyMoves(1 - c.cur, 0, true);
                else drawCurrent();
            } else {
                c.exitCode = kActionEsc;
            }
            return;
        }
    }
    if (pr.lastArea != 5 || !pr.lastOnItem || p.area != 5 || !has(c.exitFlags, kExM)) return;
    if (c.menu && itemColour(c.cur) != 0) {
        WARNTONE();
        return;
    }
    int32_t now = TICKCOUNT();
    if (!has(c.exitFlags, kExC)) {
        c.exitCode = kActionEnter;
    } else if (c.clickItem == c.cur && now - c.clickTick < 10) {
        c.exitCode = kActionEnter;
    } else {
        c.clickItem = c.cur;
        c.clickTick = now;
    }
}

// The OK / CANCEL buttons with the focus on them. Returns LISTBUTTONS' result.
int ListRun::runButtons(const std::string& mode) {
    int b = c.buttons;
    int r = LISTBUTTONS(b, mode);
    c.buttons = b;
    return r;
}

void ListRun::mainLoop() {
    const bool mouse = mousePresent() != 0;
    Press pr;
    bool held = false;
    while (c.exitCode == 0) {
        if (!(toolkit().callerContext != kProgramCall && held)) drawCurrent();
        int key = 0;
        MouseAct act;
        bool fromMouse = false;
        for (;;) {
            // The button first: a press and its release arrive in separate polls, and
            // reading keys is one of them.
            held = mouse && MOUSELEFT() != 0;
            key = GETKEY();
            if (!held) {
                bool wasPress = pr.active;
                bool onBar = pr.onVBar || pr.onHBar;
                pr.active = false;
                pr.onVBar = pr.onHBar = false;
                pr.idleOutside = false;
                pr.wasUp = true;
                if (wasPress && !onBar) {
                    release(pr);
                    pr.lastArea = -1;
                    break;
                }
                pr.lastArea = -1;
                if (key != 0) break;
                continue;
            }
            if (key != 0 && !pr.active) break;
            // While the button is held, typed keys are dropped and the pointer acts.
            bool fresh = pr.wasUp;
            pr.wasUp = false;
            int curBefore = c.cur;
            act = heldPoll(pr, fresh);
            key = act.key;
            fromMouse = key != 0;
            if (key != 0 || c.exitCode != 0 || c.cur != curBefore) break;
        }
        if (c.exitCode != 0) break;
        if (key == 0) continue;
        handleKey(key, fromMouse);
        if (fromMouse && act.wait > 0) waitTicks(act.wait);
    }
}

}  // namespace

void resetScroll() {
    pending() = ListSettings{};
    lastList() = ListState{};
    listMenuBar() = ListMenuBar{};
}

void SCROLLSET(const std::string& exitLetters, const std::string& marks, int markColor, int keep) {
    ListSettings& p = pending();
    p.exitLetters = exitLetters;
    p.marks = marks;
    p.markColor = markColor & (toolkit().mono ? 7 : 15);
    p.keep = keep == 1 ? 1 : 0;
}

void SCROLLFIRSTCLICK() {
    ListSettings& p = pending();
    p.firstClick = true;
    p.clickRow = MOUSEROW();
    p.clickCol = MOUSECOL();
    p.clickTick = TICKCOUNT();
}

void SCROLLECHO(const std::string& prefix, const std::string& suffix, int row, int col, int width, int attr) {
    if (col < 1) return;
    ListSettings& p = pending();
    p.echoPrefix = prefix;
    p.echoSuffix = suffix;
    p.echoRow = row;
    p.echoCol = col;
    p.echoWidth = width;
    p.echoAttr = attr & 255;
}

ListColors LISTCOLORS(int attr, int hotColor, int markColor) {
    ListColors k;
    // Highlighting swaps foreground and background, so unless bright backgrounds are on, the top
    // bit of both halves is dropped; otherwise a bright foreground would become the blink bit.
    // Attribute 0x1F becomes 0x17, its highlight 0x71, and hot colour 14 gives 0x1E and 0x7E.
    const int mask = display().brightBackground == 1 ? 0xFF : 0x77;
    k.normal = attr & mask;
    k.highlight = ((k.normal & 0x0F) << 4) | ((k.normal >> 4) & 0x0F);
    k.normalHot = (k.normal & mask & 0xF0) + (hotColor & 0x0F);
    k.highlightHot = (k.highlight & mask & 0xF0) + (hotColor & 0x0F);
    k.markNormal = k.normal;
    k.markHighlight = k.highlight;
    // Mark colour 0 means that marks take the colours of the text. Other values are added to the
    // background as they are, so they must lie within 0 to 15, as SCROLLSET ensures.
    if (markColor != 0) {
        k.markNormal = (k.normal & 0xF0) + markColor;
        k.markHighlight = (k.highlight & 0xF0) + markColor;
    }
    if (toolkit().mono) {
        // In monochrome a hot letter stands out by being the inverse of its row.
        k.normalHot = k.highlight;
        k.highlightHot = k.normal;
    }
    return k;
}

int LISTPREP(const std::vector<std::string>& items) {
    ListState& c = listState();
    if (monochromeMemory()) setCursorShape(11, 12);
    else setCursorShape(6, 7);
    c.V = c.rows - 2;
    if (c.hotLetters.size() < static_cast<size_t>(std::max(0, c.count)))
        c.hotLetters.resize(static_cast<size_t>(c.count), ' ');
    if (c.hotPos.size() < static_cast<size_t>(std::max(0, c.count))) c.hotPos.resize(static_cast<size_t>(c.count), 100);
    if (c.set.marks.size() < static_cast<size_t>(std::max(0, c.count)))
        c.set.marks.resize(static_cast<size_t>(c.count), ' ');
    const bool hot = c.hotColor != 0;
    const int n = std::min<int>(c.count, static_cast<int>(items.size()));
    int longest = 0;
    for (int j = 1; j <= n; ++j) {
        const std::string& s = items[static_cast<size_t>(j - 1)];
        const int len = textWidth(s);  // cells (under UTF-8 text a wide character takes two)
        bool raised = false;
        if (len > longest) {
            longest = len;
            raised = true;
        }
        char letter;
        int pos;
        // An "@" right after a character (the second character or later) marks that character
        // and takes no column, as the menu bar's drop-down width counts it.
        size_t at = s.size() >= 2 ? s.find('@', 1) : std::string::npos;
        if (s == "-" && c.count <= c.V && j >= 2 && j < c.V && j < c.count) {
            letter = 0;
            pos = 0;
        } else if (hot && at != std::string::npos) {
            letter = s[at - 1];
            pos = static_cast<int>(at) + 1;
            if (raised) --longest;
        } else {
            letter = s.empty() ? ' ' : s[0];
            pos = hot ? 1 : 100;
            if (hot && len > c.width - 4) return kListItemTooWide;
        }
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        c.hotLetters[static_cast<size_t>(j - 1)] = letter;
        c.hotPos[static_cast<size_t>(j - 1)] = pos;
    }
    c.col = LISTCOLORS(c.winAttr, c.hotColor, c.set.markColor);
    c.maxOffset = longest - c.width + 5;
    if (c.offset < 1 || c.offset > c.maxOffset) c.offset = 1;

    int& i = c.cur;
    int& r = c.row;
    const int V = c.V;
    if (i < 1 || i > n) {
        i = 1;
        r = 1;
    } else if (i <= V && n <= V) {
        r = i;
    } else if (n - i < V) {
        if (n > V && r < i - n + V) r = i - n + V;
    } else if (r < 1 || r > V) {
        r = 1;
    } else if (i <= V && r > i) {
        r = i;
    }
    // Whatever the caller passed, the row must show the current item on a page that
    // starts at item 1 or later, and a long list's last page stays full.
    int lo = std::max(1, n > V ? i - n + V : 1), hi = std::min(V, i);
    r = std::clamp(r, lo, std::max(lo, hi));
    c.longest = longest;
    return longest;
}

void LISTROW(const std::vector<std::string>& items, int i, int r, int highlight) {
    ListState& c = listState();
    if (i < 1 || i > c.count || i > static_cast<int>(items.size()) || r < 1 || r > c.V) return;
    if (static_cast<size_t>(i) > c.set.marks.size() || static_cast<size_t>(i) > c.hotPos.size()) return;
    if (isSeparator(c, i)) return;
    const std::string& s = items[static_cast<size_t>(i - 1)];
    int text = highlight ? c.col.highlight : c.col.normal;
    int hot = highlight ? c.col.highlightHot : c.col.normalHot;
    int mark = highlight ? c.col.markHighlight : c.col.markNormal;
    if (c.menu) {
        int d = itemColour(i);
        if (d != 0) {
            if (highlight) hot = c.col.highlight;
            else text = hot = d;
        }
    }
    const int cells = std::max(0, c.width - 2);
    if (cells == 0) return;
    std::vector<Cell> row(static_cast<size_t>(cells));
    for (Cell& k : row) {
        k.ch = ' ';
        k.attr = static_cast<uint8_t>(text);
    }
    row[0].ch = static_cast<uint8_t>(c.set.marks[static_cast<size_t>(i - 1)]);
    row[0].attr = static_cast<uint8_t>(mark);
    size_t k = 1;
    auto add = [&](char ch, int attr) {
        if (k >= row.size()) return;
        row[k].ch = static_cast<uint8_t>(ch);
        row[k].attr = static_cast<uint8_t>(attr);
        ++k;
    };
    const int pos = c.hotPos[static_cast<size_t>(i - 1)];
    if (utf8Text()) {
        // UTF-8: the item's cells, a wide character over two.
        auto addForm = [&](uint32_t f, int attr) {
            if (k >= row.size()) return;
            row[k].setForm(f);
            row[k].attr = static_cast<uint8_t>(attr);
            ++k;
        };
        if (c.hotColor == 0) {
            // From the offset (a cell) on, as many cells as the row shows; a wide character cut
            // by either edge shows as a space.
            const std::vector<uint32_t> all = textCells(s, TextEncoding::Utf8);
            const size_t from = static_cast<size_t>(c.offset - 1), n = static_cast<size_t>(std::max(0, c.width - 4));
            for (size_t j = from; j < all.size() && j < from + n; ++j) {
                uint32_t f = all[j];
                if (f == kCellWideTail && j == from) f = ' ';
                else if (j + 1 == from + n && j + 1 < all.size() && all[j + 1] == kCellWideTail) f = ' ';
                addForm(f, text);
            }
        } else {
            // Character by character: the one before the "@" (or the first) is the hot one.
            for (size_t j = 0; j < s.size();) {
                const size_t len = std::max<size_t>(1, decodeUtf8(std::string_view(s).substr(j)).length);
                if (pos >= 2 && j == static_cast<size_t>(pos - 1)) {
                    j += len;
                    continue;
                }
                const bool isHot = pos >= 2 ? j + len == static_cast<size_t>(pos - 1) : j == 0;
                for (uint32_t f : textCells(s.substr(j, len), TextEncoding::Utf8)) addForm(f, isHot ? hot : text);
                j += len;
            }
        }
    } else if (c.hotColor == 0) {
        if (static_cast<size_t>(c.offset) <= s.size()) {
            std::string part =
                s.substr(static_cast<size_t>(c.offset - 1), static_cast<size_t>(std::max(0, c.width - 4)));
            for (char ch : part) add(ch, text);
        }
    } else if (pos >= 2) {
        for (size_t j = 0; j < s.size(); ++j) {
            if (j == static_cast<size_t>(pos - 1)) continue;  // the "@"
            add(s[j], j == static_cast<size_t>(pos - 2) ? hot : text);
        }
    } else {
        for (size_t j = 0; j < s.size(); ++j) add(s[j], j == 0 ? hot : text);
    }
    MOUSEHIDE();
    writeCells((c.top + r - 1) * kScreenColumns + c.left, row.data(), cells);
    MOUSESHOW();
    if (highlight && c.cursorWanted && !has(c.opt, kOptL)) setCursorPos(c.top + r, c.left + 2);
}

int LISTBUTTONS(int& buttons, const std::string& mode) {
    ListState& c = listState();
    Toolkit& t = toolkit();
    std::vector<std::string> labels{"OK"};
    if (buttons == 2) labels.push_back("CANCEL");
    else buttons = 1;
    std::string m = mode;
    const std::string edge223(static_cast<size_t>(std::max(0, c.width - 2)), static_cast<char>(223));
    const std::string edge196(static_cast<size_t>(std::max(0, c.width - 2)), static_cast<char>(196));
    if (m != "VIEW") {
        m += "TO";
        if (buttons == 2) m += "EO";
        const TextEncodingScope edge(TextEncoding::Cp437);
        put(c.top, c.left + 1, edge196, c.winAttr);
    }
    SavedState keep(t.dialogContext);
    t.dialogContext = kListButtonsDialog;
    int r;
    for (;;) {
        r = BUTTONROW(labels, c.top + c.rows + 1, c.left - 2, c.width + 4, c.winAttr, 0, m);
        if (r != kActionOutside) break;
        int mr = MOUSEROW(), mc = MOUSECOL();
        bool inside = mr >= c.top && mr <= c.top + c.rows - 1 && mc >= c.left && mc <= c.left + c.width - 1;
        if (inside || !mousePresent()) break;
    }
    if (r == 1) r = kActionEnter;
    else if (r == 2) r = kActionEsc;
    else if (r < 0) r = -r;
    {
        const TextEncodingScope edge(TextEncoding::Cp437);
        put(c.top, c.left + 1, edge223, c.winAttr);
    }
    return r;
}

void ListRun::begin(const std::vector<std::string>& items, const std::vector<std::string>& help,
                    const std::string& header, int count, const std::string& options, int current, int row, int offset,
                    int& exitCode, int hotColor, int scrollBars, int buttons) {
    Toolkit& t = toolkit();
    // The settings of SCROLLSET, SCROLLECHO and SCROLLFIRSTCLICK belong to this call only.
    c.set = std::exchange(pending(), ListSettings{});
    c.items = &items;
    c.help = &help;
    c.header = header;
    c.count = count;
    c.row = row;
    c.cur = current;
    c.hotColor = hotColor;
    c.offset = offset;
    c.scrollBars = scrollBars;
    c.buttons = buttons > 0 ? buttons : 0;
    c.menu = t.callerContext == kMenuCall;

    cursor_ = GETCURS();
    c.cursorWanted = exitCode == -1;
    if (!c.cursorWanted) CURSOFF();
    exitCode = 0;

    if (t.active < 0) TOOLERR(1);
    int minWidth = 5;
    c.border = t.kind;
    c.winAttr = t.attr;
    c.top = t.top;
    c.left = t.left;
    c.width = t.width;
    c.rows = t.rows;

    if (c.buttons > 0) {
        c.cursorWanted = true;
        c.top = t.top + 1;
        c.left = t.left + 3;
        c.width = t.width - 6;
        c.rows = t.rows - 4;
        if (c.rows < 3 || c.width < 2) TOOLERR(15);
        if (!c.set.keep) WBOX(1, 3, c.width, c.rows, 1);
        frame_.emplace(t.active, t.top, t.left, t.width, t.rows, t.kind, t.attr);
        t.top = c.top;
        t.left = c.left;
        t.width = c.width;
        t.rows = c.rows;
        t.kind = 1;
        c.set.exitLetters += c.buttons == 1 ? "RO" : "ERO";
        minWidth = c.buttons == 1 ? 5 : 11;
    }
    if (static_cast<int>(items.size()) < count) TOOLERR(13);
    if (count < 1) TOOLERR(14);
    if (c.width < minWidth || c.rows < 3) TOOLERR(15);

    c.hotLetters.assign(static_cast<size_t>(count), ' ');
    c.hotPos.assign(static_cast<size_t>(count), 100);
    if (static_cast<int>(c.set.marks.size()) != count) c.set.marks.assign(static_cast<size_t>(count), ' ');

    c.opt = LETTERBITS(options, kOptionLetters);
    if (LISTPREP(items) == kListItemTooWide) TOOLERR(16);

    c.exitFlags = LETTERBITS(c.set.exitLetters, kExitLetters);
    if (has(c.exitFlags, kExX)) {
        c.edge = true;
        if (c.V < count) TOOLERR(14);
    }
    if (c.exitFlags == 0) c.exitFlags = kExE | kExR;

    if (c.longest > c.width - 4) {
        c.sideways = true;
        if (scrollBars > 0 && !c.edge) {
            const int br = c.top + c.rows - 1;
            put(br, c.left + 1, "\x1b", c.col.normal);
            put(br, c.left + c.width - 2, "\x1a", c.col.normal);
            if (c.width > 5)
                put(br, c.left + 2, std::string(static_cast<size_t>(c.width - 4), char(kTrack)), c.col.normal);
        }
    }
    if (c.buttons > 0) runButtons("VIEW");
    drawHeader();
    if (!c.set.keep) drawPage(c.cur - c.row + 1);
    skipSeparators(1);
    afterMove();
}

void ListRun::loop() {
    if (has(c.opt, kOptV)) {
        if (!has(c.opt, kOptL)) LISTROW(*c.items, c.cur, c.row, 1);
    } else {
        if (c.set.firstClick && has(c.exitFlags, kExM)) takeFirstClick(c.set.clickRow, c.set.clickCol, c.set.clickTick);
        mainLoop();
    }
}

void ListRun::finish(std::string& options, int& current, int& row, int& offset, int& exitCode) {
    if (marksActive()) options = c.set.marks.find_first_not_of(' ') == std::string::npos ? std::string() : c.set.marks;
    if (has(c.opt, kOptS) || has(c.opt, kOptN)) LISTROW(*c.items, c.cur, c.row, 0);
    current = c.cur;
    row = c.row;
    offset = c.offset;
    exitCode = c.exitCode;
    c.set.markColor = 0;
    if (frame_) {
        frame_->dismiss();
        USEWIND(std::get<0>(frame_->saved()));
    }
    c.set.echoRow = 0;
    PUTCURS(cursor_);
}

void SCROLLBOX(const std::vector<std::string>& items, const std::vector<std::string>& help, const std::string& header,
               int count, std::string& options, int& current, int& row, int& offset, int& exitCode, int hotColor,
               int scrollBars, int buttons) {
    ListRun run;
    run.begin(items, help, header, count, options, current, row, offset, exitCode, hotColor, scrollBars, buttons);
    run.loop();
    run.finish(options, current, row, offset, exitCode);
}

void SCROLLBOX(const std::vector<std::string>& items, const std::vector<std::string>& help, const std::string& header,
               int count, const std::string& options, int& current, int& row, int& offset, int& exitCode, int hotColor,
               int scrollBars, int buttons) {
    // Works on a copy, so a literal or temporary can be passed; marks returned through `options`
    // are lost here.
    std::string o = options;
    SCROLLBOX(items, help, header, count, o, current, row, offset, exitCode, hotColor, scrollBars, buttons);
}

// Returns the 1-based position of the next mark from `start` and moves `start` past it. With marks
// on items 2 and 3, starting at 1, calls give 2, 3 and then 0. After 0 `start` is back at 1, so a
// loop must stop there or it begins again.
int NEXTMARK(const std::string& marks, int& start) {
    if (start <= 0) return 0;
    size_t p = marks.find(kMarked, static_cast<size_t>(start - 1));
    int pos = p == std::string::npos ? 0 : static_cast<int>(p) + 1;
    start = pos + 1;
    return pos;
}

int MENUTITLEAT() {
    const ListMenuBar& mb = listMenuBar();
    const int barRow = toolkit().menuRow;
    if (barRow <= 0 || mb.titleCol.empty() || !mousePresent()) return 0;
    if (MOUSEROW() != barRow) return 0;
    const int col = MOUSECOL();
    const size_t n = std::min(mb.titleCol.size(), mb.titleLen.size());
    for (size_t k = 0; k < n; ++k) {
        // A title's slot includes one blank on either side: a title of 4 letters whose slot begins
        // at column 5 answers for columns 5 to 10.
        if (col >= mb.titleCol[k] && col <= mb.titleCol[k] + mb.titleLen[k] + 1) return static_cast<int>(k) + 1;
    }
    return 0;
}

}  // namespace pavix
