// FILEWIND: the file-open dialog, its two list handlers and its error handler.
#include "filesel/filewind.h"

#include <string>
#include <vector>

#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "filesel/dirwind.h"
#include "filesel/filelist.h"

namespace pavix {
namespace {

constexpr int kPathField = 1, kOkField = 2, kCancelField = 3;
enum Focus : int { kFilesFocus = 1, kDirsFocus = 2, kFieldsFocus = 3 };
constexpr int kPathShown = 67;  // cells of DIRPATH on the dialog's row 5

const char kBoxLabel[] = "[  Drive / Directory / File   ]";
const char kBusyText[] = "Reading and sorting directory trees....";

// Where a list stood and what it showed, kept between calls.
struct ListMemory {
    int current = 1;
    int row = 1;
    std::string shownPath;
    std::string shownSpec;
    bool shown = false;
};
struct DialogMemory {
    ListMemory dirs, files;
};
DialogMemory& memory() {
    static DialogMemory m;
    return m;
}

// The dialog while it runs (the error handler and the busy window need its windows).
struct Dialog {
    int colour = 112;
    int window = 0, dirsWindow = 0, filesWindow = 0, busyWindow = 0;
    int busyUnder = -1;  // the window that was active when the busy window opened
    int focus = kFieldsFocus;
    int field = kPathField;
    std::string listOpts = "NV";
    bool listResume = false;
    int pending = 0;
    std::string dirChosen;
    std::vector<std::string> values;
    bool done = false;
    int exitCode = 0;
    std::string resultDirectory, resultName, resultPattern;  // the choice, when done
    bool patternOut = false;
};
Dialog* running = nullptr;

void busyWindow(int on) {
    Dialog* d = running;
    if (d == nullptr || d->busyWindow == 0) return;
    if (on != 0) {
        if (windowOpen(d->busyWindow)) return;
        d->busyUnder = activeWindow();
        MAKEWIND(d->busyWindow, "", kCentred, kCentred, 43, 3, 15, 11);
        WPRINT(kBusyText, 1, 2);
    } else if (windowOpen(d->busyWindow)) {
        REMOVEWIND(d->busyWindow, 1);
        reactivateWindow(d->busyUnder);
    }
}

std::string fitted(const std::string& text, size_t width) {
    std::string t = text.substr(0, width);
    t.resize(width, ' ');
    return t;
}

// Makes a list's window, or makes it active when it is there.
void useListWindow(int w, const char* title, int left, int colour) {
    if (!windowOpen(w)) MAKEWIND(w, title, kFileListTop, left, kFileListWidth, kFileListRows, colour, 101);
    else USEWIND(w);
}

// The directory list. Exit code out: 13 an entry was chosen (chosen := its path), 14 and 15
// Shift+Tab and Tab, 27 Esc, 200 a press outside (DIRCHOSEN := the highlighted entry's
// path), 0 only shown.
void DIRSLIST(Dialog& g, int& exitCode, std::string& chosen) {
    DirState& d = dirState();
    ListMemory& m = memory().dirs;
    exitCode = 0;
    useListWindow(g.dirsWindow, "@Dirs/Drives", kDirsListLeft, g.colour);
    if (g.listResume) {
        g.listResume = false;
    } else if (!m.shown || m.shownPath != d.DIRPATH) {
        WCLEAR();
        m.current = 1;
        m.row = 1;
    }
    if (d.DIRCOUNT > 0) {
        INFOPREFIX(" Select a new directory or drive.");
        SCROLLECHO("", "/" + d.FILESPEC, 6, 8, 64, g.colour);
        SCROLLSET("TRMCOE", "", 0, 0);
        exitCode = -1;
        int offset = 1;
        SCROLLBOX(d.DIRITEMS, {}, "", d.DIRCOUNT, g.listOpts, m.current, m.row, offset, exitCode, 0, 1, 0);
        INFOPREFIX("");
    }
    const bool choosing = g.listOpts != "NV" && m.current >= 1 && m.current <= d.DIRCOUNT;
    const std::string path =
        choosing ? DIRENTRYPATH(d.DIRITEMS[static_cast<size_t>(m.current - 1)], m.current) : std::string();
    if (choosing && exitCode == kActionEnter) {
        chosen = path;
    } else if (choosing && exitCode == kActionOutside) {
        g.dirChosen = path;
    } else {
        m.shownPath = d.DIRPATH;
        m.shownSpec = d.FILESPEC;
        m.shown = true;
    }
}

// The files list. Exit code out: 13 a file was chosen (chosen := its name), 14 Shift+Tab,
// 15 Tab or the list is empty, 27 Esc, 200 a press outside, 0 only shown.
void FILESLIST(Dialog& g, int& exitCode, std::string& chosen) {
    DirState& d = dirState();
    ListMemory& m = memory().files;
    chosen.clear();
    exitCode = 0;
    useListWindow(g.filesWindow, "@Files", kFilesListLeft, g.colour);
    bool cleared = false;
    if (g.listResume) {
        g.listResume = false;
    } else if (!m.shown || m.shownPath != d.DIRPATH || m.shownSpec != d.FILESPEC || g.listOpts == "NV") {
        WCLEAR();
        m.current = 1;
        m.row = 1;
        cleared = true;
    }
    if (d.FILECOUNT > 0) {
        SCROLLSET("TRMCOE", "", 0, cleared ? 0 : 1);
        INFOPREFIX(" Select a file.");
        SCROLLECHO("", "", 6, 8, 64, g.colour);
        int offset = 1;
        SCROLLBOX(d.FILEITEMS, {}, "", d.FILECOUNT, g.listOpts, m.current, m.row, offset, exitCode, 0, 1, 0);
        INFOPREFIX("");
        if (g.listOpts != "NV" && m.current >= 1 && m.current <= d.FILECOUNT)
            chosen = d.FILEITEMS[static_cast<size_t>(m.current - 1)];
    } else {
        exitCode = kActionForward;
    }
    m.shownPath = d.DIRPATH;
    m.shownSpec = d.FILESPEC;
    m.shown = true;
}

void chooseFile(Dialog& g, const std::string& name) {
    g.resultDirectory = dirState().DIRPATH;
    g.resultName = name;
    g.exitCode = kActionEnter;
    g.done = true;
}

// Both lists shown without entering them, DIRPATH on row 5, the input back at the path field.
void refreshStep(Dialog& g) {
    g.listOpts = "NV";
    int code = 0;
    std::string chosen;
    DIRSLIST(g, code, chosen);
    FILESLIST(g, code, chosen);
    USEWIND(g.window);
    WPRINT(fitted(dirState().DIRPATH, kPathShown), 5, 2);
    g.focus = kFieldsFocus;
    g.field = kPathField;
    g.values[0] = dirState().FILESPEC;
}

// Lists what was typed in the path field, or a chosen directory. False when the dialog ends.
bool listTyped(Dialog& g, const std::string& typed) {
    std::string name;
    int status = 0;
    BUILDLISTS(typed, name, status);
    if (status == -1) {
        g.exitCode = kActionEsc;
        g.done = true;
        return false;
    }
    if (status == 1) {
        g.resultPattern = dirState().FILESPEC;
        g.patternOut = true;
        chooseFile(g, name);
        return false;
    }
    refreshStep(g);
    return true;
}

void pathStep(Dialog& g, const std::string& text) {
    g.field = kPathField;
    listTyped(g, text);
}

// The user pressed the mouse outside the place that had the focus. `ended`: the fields took
// the whole click (its release too), so a list it lands on has not seen it.
void clickStep(Dialog& g, bool ended = false) {
    g.pending = g.focus == kFilesFocus || g.focus == kDirsFocus ? g.focus : 0;
    if (int at = FIELDAT(kFileDialogScreen)) {
        if (at != kOkField) g.pending = 0;
        g.focus = kFieldsFocus;
        g.field = at;
    } else if (MOUSEWIND(g.filesWindow) != 0 && dirState().FILECOUNT > 0) {
        g.listResume = true;
        g.focus = kFilesFocus;
        if (ended) SCROLLFIRSTCLICK();  // the click that moved the focus starts a double click
    } else if (MOUSEWIND(g.dirsWindow) != 0) {
        g.listResume = true;
        g.focus = kDirsFocus;
        if (ended) SCROLLFIRSTCLICK();
    } else {
        while (MOUSELEFT()) waitTicks(1);
    }
}

// OK chosen: the list left last by a press on OK decides; without one, what the path field
// holds is listed.
void okStep(Dialog& g) {
    const int pending = g.pending;
    g.pending = 0;
    const DirState& d = dirState();
    if (pending == kFilesFocus) {
        const int i = memory().files.current;
        if (i >= 1 && i <= d.FILECOUNT) chooseFile(g, d.FILEITEMS[static_cast<size_t>(i - 1)]);
        else refreshStep(g);
    } else if (pending == kDirsFocus) {
        listTyped(g, g.dirChosen);
    } else {
        pathStep(g, g.values[0]);
    }
}

void fieldsFocus(Dialog& g) {
    static const char* const hints[] = {"", " Enter a file name or file spec.",
                                        " Select OK to get a file or update the path.", " Select Cancel to escape."};
    INFOPRINT(hints[g.field >= kPathField && g.field <= kCancelField ? g.field : kPathField]);
    g.values[0] = dirState().FILESPEC;
    int next = g.field, endedIn = 0, code = 0, mouseField = 0;
    FIELDINPUT(kFileDialogScreen, next, "", endedIn, code, g.values, mouseField);
    if (code == kActionClick && next == kOkField && g.pending == 0) {
        endedIn = kPathField;  // a click on OK after typing counts as Enter in the path field
        code = kActionEnter;
    } else if (code == kActionClick && next == kCancelField) {
        code = kActionEsc;
    }
    if (code == kActionEsc) {
        g.exitCode = kActionEsc;
        return;
    }
    g.field = next;
    switch (endedIn) {
        case kPathField:
            if (code == kActionEnter) {
                pathStep(g, g.values[0]);
            } else if (code == kActionBackward) {
                SHOWFIELD(kFileDialogScreen, kPathField, dirState().FILESPEC);
                g.field = kCancelField;
            } else if (code == kActionForward) {
                SHOWFIELD(kFileDialogScreen, kPathField, dirState().FILESPEC);
                g.focus = kFilesFocus;
            } else if (code == kActionOutside) {
                clickStep(g, true);
            }
            break;
        case kOkField:
            if (code == kActionBackward) g.focus = kDirsFocus;
            else if (code == kActionForward) g.field = kCancelField;
            else if (code == kActionOutside) clickStep(g, true);
            else if (code == kActionClick || code == kActionEnter || code == kActionSpace) okStep(g);
            break;
        case kCancelField:
            if (code == kActionOutside) clickStep(g, true);
            else if (code == kActionEnter || code == kActionSpace) g.exitCode = kActionEsc;
            else if (code == kActionBackward) g.field = kOkField;
            else if (code == kActionForward) g.field = kCancelField;
            break;
        default: break;
    }
}

void filesFocus(Dialog& g) {
    g.listOpts = "N";
    int code = 0;
    std::string chosen;
    FILESLIST(g, code, chosen);
    if (code == kActionEnter && !chosen.empty()) {
        chooseFile(g, chosen);
    } else if (code == kActionBackward) {
        g.focus = kFieldsFocus;
        g.field = kPathField;
    } else if (code == 0 || code == kActionForward) {
        g.focus = kDirsFocus;
    } else if (code == kActionOutside) {
        clickStep(g);
    } else if (code == kActionEsc) {
        g.exitCode = kActionEsc;
    }
}

void dirsFocus(Dialog& g) {
    g.listOpts = "N";
    int code = 0;
    std::string chosen;
    DIRSLIST(g, code, chosen);
    if (code == kActionEnter) {
        listTyped(g, chosen);
    } else if (code == kActionBackward) {
        if (dirState().FILECOUNT > 0) {
            g.focus = kFilesFocus;
        } else {
            g.focus = kFieldsFocus;
            g.field = kPathField;
        }
    } else if (code == kActionForward) {
        g.focus = kFieldsFocus;
        g.field = kOkField;
    } else if (code == kActionOutside) {
        clickStep(g);
    } else if (code == kActionEsc) {
        g.exitCode = kActionEsc;
    }
}

// The first listing: the given directory, or the current one when that cannot be listed.
bool firstListing(Dialog& g) {
    DirState& d = dirState();
    std::string name;
    int status = 0;
    BUILDLISTS("", name, status);
    if (status == 0 && d.ERRFLAG != 0) {
        int error = 0;
        const std::string here = SAFEPATH(error);
        if (error != 0 || here == d.DIRPATH) return false;
        d.DIRPATH = here;
        BUILDLISTS("", name, status);
    }
    if (status != 0 || d.ERRFLAG != 0) return false;
    refreshStep(g);
    return true;
}

// The first n free window numbers among 1-20; fewer when there are not so many.
std::vector<int> freeWindows(size_t n) {
    std::vector<int> out;
    for (int w = kFirstProgramWindow; w <= kLastProgramWindow && out.size() < n; ++w)
        if (!windowOpen(w)) out.push_back(w);
    return out;
}

}  // namespace

std::string fileErrorMessage(int number) {
    switch (number) {
        case 6:
        case 7:
        case 9:
        case 14: return "Insufficient memory.  Restrict search to -- *.FRM.";
        case 24:
        case 57:
        case 71:
        case 72: return "Disk Error!";
        case 53: return "File not found!";
        case 52:
        case 64:
        case 75:
        case 76: return "File or Path error!";
        default: return "Error! " + (number < 0 ? std::to_string(number) : " " + std::to_string(number));
    }
}

void FILEERROR(int number) {
    if (running != nullptr) {
        busyWindow(0);
        MSGBOX("@        " + fileErrorMessage(number) + "        ", {}, {"OK"}, 7, kCentred, 15, 0, 0, 112);
    }
    dirState().ERRFLAG = number;
}

std::string DIRENTRYPATH(const std::string& entry, int index) {
    const DirState& d = dirState();
    if (index > d.DIRCOUNT - d.DRIVECOUNT) return !entry.empty() && entry.back() == '/' ? entry : entry + "/";
    if (entry == "..") return parentPath(d.DIRPATH);
    return d.DIRPATH + entry + "/";
}

void resetFileDialog() {
    memory() = DialogMemory{};
}

void OPENFILE(std::string& pattern, std::string& directory, std::string& name, int& exitCode) {
    name.clear();
    exitCode = kActionEsc;
    const std::vector<int> windows = freeWindows(4);
    if (windows.size() < 4 || running != nullptr) {
        WARNTONE();
        return;
    }
    const int under = activeWindow();
    const int32_t cursor = GETCURS();
    Dialog g;
    g.colour = SETBLINK(1) == 1 ? 240 : 112;
    g.window = windows[0];
    g.dirsWindow = windows[1];
    g.filesWindow = windows[2];
    g.busyWindow = windows[3];

    DirState& d = dirState();
    SavedState hooks(d.FILEERROR, d.BUSYWIN);
    SavedState runningNow(running);
    running = &g;
    d.FILEERROR = FILEERROR;
    d.BUSYWIN = busyWindow;

    d.FILESPEC = pattern;
    // The names the last dialog left behind (its lists were empty from its end on).
    d.DIRITEMS = {};
    d.FILEITEMS = {};
    bool listed = true;
    if (directory.empty()) {
        int error = 0;
        d.DIRPATH = SAFEPATH(error);
        listed = error == 0;
    } else {
        d.DIRPATH = directory;
    }
    if (listed) {
        g.listOpts = "NV";
        SCREENINIT(kFileDialogScreen, SCRNROWS(), "EOS", g.colour);
        LOADWINDOW(g.window);
        WLINE(17, 1);
        WBOX(2, 2, 66, 3, 1);
        WPRINT(kBoxLabel, 2, kCentred);
        WPRINT(fitted(d.DIRPATH, kPathShown), 5, 2);
        LOADFIELDS(kFileDialogScreen);
        g.field = kPathField;
        g.values = {"", "<   OK   >", "< CANCEL >"};
        listed = firstListing(g);
    }
    if (listed) {
        int only = 0, code = 0, mouseField = 0;
        FIELDINPUT(kFileDialogScreen, g.field, "VIEW", only, code, g.values, mouseField);
        g.focus = kFieldsFocus;
        g.field = kPathField;
        while (!g.done && g.exitCode != kActionEsc) {
            switch (g.focus) {
                case kFilesFocus: filesFocus(g); break;
                case kDirsFocus: dirsFocus(g); break;
                default: fieldsFocus(g); break;
            }
        }
    } else {
        g.exitCode = kActionEsc;
    }

    exitCode = g.exitCode;
    if (g.done && exitCode != kActionEsc) {
        directory = g.resultDirectory;
        name = g.resultName;
        if (g.patternOut) pattern = g.resultPattern;
    }
    busyWindow(0);
    for (int w : {g.filesWindow, g.dirsWindow, g.window})
        if (windowOpen(w)) REMOVEWIND(w, 1);
    // The lists are empty from here on (their counts 0); their names go when the next listing
    // replaces them, so that opening a file in a huge directory does not wait for the
    // destruction of every name (about a millisecond for 200,000).
    d.DIRCOUNT = 0;
    d.FILECOUNT = 0;
    INFOPREFIX("");
    reactivateWindow(under);
    PUTCURS(cursor);
}

}  // namespace pavix
