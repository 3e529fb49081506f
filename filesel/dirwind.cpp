// DIRWIND: the current directory, the directory search and listing, the name sort and the
// lists of the file-open dialog.
#include "filesel/dirwind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>

#include <pavix/toolkit/common.h>
#include <pavix/toolkit/tallow.h>

namespace pavix {
namespace {

constexpr int kOutOfMemory = 7;
constexpr int kNoMoreFiles = 18;
constexpr int kFileNotFound = 53;
constexpr int kPathNotFound = 76;

[[noreturn]] void raise(const FileStatus& st) {
    throw FileError(st.error, st.detail);
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool hasWildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

// "*" and "?" matching without regard to case; a "*" backtracks to the latest star only, so
// the work is bounded by the product of the lengths.
bool globMatch(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// The entry as a search step reports it: the attribute bits kept to 3Fh (none: an ordinary
// entry), the date and the time on the 12-hour clock.
DirEntry foundEntry(const DirectoryEntry& e) {
    DirEntry out;
    out.name = e.name;
    out.attribute = e.attribute & 0x3F;
    if (out.attribute == 0) out.attribute = kAttrOrdinary;
    if (out.attribute == (kAttrVolume | kAttrArchive)) out.attribute = kAttrVolume;
    out.size = e.size;
    out.date = e.month * 1000 + e.day;
    out.year = e.year;
    const int hour12 = e.hour % 12 == 0 ? 12 : e.hour % 12;
    out.time = hour12 * 1000 + e.minute;
    out.ampm = e.hour < 12 ? 'a' : 'p';
    return out;
}

DirDetail detailOf(const DirEntry& e) {
    auto two = [](int v) { return std::clamp(v, 0, 99); };
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", two(e.date / 1000), two(e.date % 1000),
                  std::clamp(e.year, 0, 9999));
    std::snprintf(time, sizeof time, "%02d:%02d%c", two(e.time / 1000), two(e.time % 1000), e.ampm);
    return {e.size, date, time, e.attribute};
}

// Steps the search to its next match: 0, or 18 when there is none.
int nextMatch(DirSearch& s, DirEntry& entry) {
    while (s.next < s.entries.size()) {
        const DirectoryEntry& e = s.entries[s.next++];
        if (matchesPattern(e.name, s.name)) {
            entry = foundEntry(e);
            return 0;
        }
    }
    return kNoMoreFiles;
}

// The home directory without a final "/" ("" for the root); false when HOME is not set to
// an absolute path.
bool homeDirectory(std::string& home) {
    const char* h = std::getenv("HOME");
    if (h == nullptr || h[0] != '/') return false;
    home = h;
    while (!home.empty() && home.back() == '/') home.pop_back();
    return true;
}

// The entry of directory dir that a typed name stands for: the entry of exactly that name
// when there is one, else the entries whose names equal it ignoring case, directories
// before other entries, then the first by character codes. For a directory of a path
// (onlyDirectories) other entries do not count. name itself when nothing matches or the
// directory cannot be read.
std::string nameOnDisk(const std::string& dir, const std::string& name, bool onlyDirectories) {
    PathKind kind;
    if (files().pathKind(dir + name, kind).ok() && kind != PathKind::Missing &&
        (!onlyDirectories || kind == PathKind::Directory)) {
        return name;
    }
    std::vector<DirectoryEntry> entries;
    if (!files().listDirectory(dir, entries).ok()) return name;
    const DirectoryEntry* best = nullptr;
    for (const DirectoryEntry& e : entries) {
        const bool isDirectory = e.attribute & kDirectoryEntry;
        if (!sameIgnoringCase(e.name, name) || (onlyDirectories && !isDirectory)) continue;
        if (best == nullptr ||
            std::pair(!isDirectory, e.name) < std::pair(!(best->attribute & kDirectoryEntry), best->name)) {
            best = &e;
        }
    }
    return best != nullptr ? best->name : name;
}

// An absolute, normal directory path with each component spelled as on disk.
std::string pathOnDisk(const std::string& dir) {
    std::string out = "/";
    std::size_t at = 1;
    while (at < dir.size()) {
        const std::size_t slash = dir.find('/', at);
        out += nameOnDisk(out, dir.substr(at, slash - at), true) + "/";
        at = slash + 1;
    }
    return out;
}

// Sorted names of a directory list: "." left out and ".." first.
void sortDirectoryNames(std::vector<std::string>& names) {
    std::erase(names, std::string("."));
    SORTNAMES(0, static_cast<int>(names.size()) - 1, names);
    const auto parent = std::find(names.begin(), names.end(), "..");
    if (parent != names.end()) std::rotate(names.begin(), parent, parent + 1);
}

// A failed step of BUILDLISTS: the status it gives and the error to report (0 when it has
// been reported already).
struct StepFailure {
    int status;
    int number;
};

// DIRLIST whose failure is a failed step with status -1.
DirListing search(const std::string& pattern, const char* letters) {
    DirListing out;
    try {
        DIRLIST(pattern, letters, out);
    } catch (const FileError& e) {
        throw StepFailure{-1, e.number};
    }
    return out;
}

std::mt19937& pivotSource() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

DirState& dirState() {
    static DirState state;
    return state;
}

void reportFileError(int number) {
    DirState& d = dirState();
    if (d.FILEERROR) d.FILEERROR(number);
    d.ERRFLAG = number;
}

std::string CURRENTPATH() {
    std::string dir;
    FileStatus st = files().currentDirectory(dir);
    if (!st.ok()) raise(st);
    return dir;
}

std::string SAFEPATH(int& error) {
    dirState().ERRFLAG = 0;
    std::string path;
    try {
        path = CURRENTPATH();
    } catch (const FileError& e) {
        reportFileError(e.number);
    }
    error = dirState().ERRFLAG;
    return path;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    if (!hasWildcards(pattern)) return name == pattern;
    if (globMatch(name, pattern)) return true;
    // "X.*" also finds X: a name without an extension has an empty one.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && globMatch(name, pattern.substr(0, pattern.size() - 2));
}

int DIRFIND(DirSearch& s, bool first, DirEntry& entry) {
    if (!first) return nextMatch(s, entry);
    s.entries.clear();
    s.next = 0;
    const std::size_t slash = s.pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : s.pattern.substr(0, slash + 1);
    s.name = slash == std::string::npos ? s.pattern : s.pattern.substr(slash + 1);
    if (dir.find("//") != std::string::npos) return kPathNotFound;
    const FileStatus st = files().listDirectory(dir, s.entries);
    if (!st.ok()) return st.error;
    if (dir == "/") {
        std::erase_if(s.entries, [](const DirectoryEntry& e) { return e.name == "." || e.name == ".."; });
    }
    return nextMatch(s, entry);
}

int DIRLIST(const std::string& pattern, const std::string& letters, DirListing& out) {
    const uint32_t bits = LETTERBITS(letters, kAttributeLetters);
    out = DirListing{};
    try {
        DirSearch search;
        search.pattern = pattern;
        DirEntry e;
        int err = DIRFIND(search, true, e);
        if (err != 0 && err != kNoMoreFiles) throw FileError(err, "cannot search " + pattern);
        for (; err == 0; err = DIRFIND(search, false, e)) {
            if ((static_cast<uint32_t>(e.attribute) & bits) == 0) continue;
            if (bits & kListAttributes) {
                out.attributes.push_back(e.attribute);
            } else if (bits & kListDetails) {
                out.details.push_back(detailOf(e));
            }
            out.names.push_back(std::move(e.name));
        }
    } catch (const std::bad_alloc&) {
        out = DirListing{};
        throw FileError(kOutOfMemory, "no memory for the listing of " + pattern);
    }
    return static_cast<int>(out.names.size());
}

int COUNTFILES(const std::string& pattern) {
    dirState().ERRFLAG = 0;
    int n = 0;
    try {
        DirListing found;
        n = DIRLIST(pattern, "AHO", found);
    } catch (const FileError& e) {
        reportFileError(e.number);
    }
    return dirState().ERRFLAG != 0 ? -1 : n;
}

void SORTNAMES(int low, int high, std::vector<std::string>& a, const PivotPicker& pick) {
    low = std::max(low, 0);
    high = std::min(high, static_cast<int>(a.size()) - 1);
    // The larger part is sorted by the loop, the smaller by the recursion: the depth stays
    // below log2 of the count.
    while (low < high) {
        if (high - low == 1) {
            if (a[high] < a[low]) std::swap(a[low], a[high]);
            return;
        }
        const int chosen = std::clamp(pick(low, high), low, high);
        std::swap(a[chosen], a[high]);
        const std::string& pivot = a[high];
        int i = low, j = high;
        do {
            while (i < j && a[i] <= pivot) ++i;
            while (j > i && a[j] >= pivot) --j;
            if (i < j) std::swap(a[i], a[j]);
        } while (i < j);
        std::swap(a[i], a[high]);
        if (i - low < high - i) {
            SORTNAMES(low, i - 1, a, pick);
            low = i + 1;
        } else {
            SORTNAMES(i + 1, high, a, pick);
            high = i - 1;
        }
    }
}

void SORTNAMES(int low, int high, std::vector<std::string>& names) {
    SORTNAMES(low, high, names,
              [](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pivotSource()); });
}

void seedSortPivots(unsigned seed) {
    pivotSource().seed(seed);
}

std::string normalPath(const std::string& dir) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= dir.size()) {
        std::size_t slash = dir.find('/', at);
        if (slash == std::string::npos) slash = dir.size();
        const std::string part = dir.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out = "/";
    for (const std::string& p : parts) out += p + "/";
    return out;
}

std::string parentPath(const std::string& dir) {
    return normalPath(dir + "/..");
}

void BUILDLISTS(const std::string& typed, std::string& name, int& status) {
    DirState& d = dirState();
    status = 0;
    d.ERRFLAG = 0;
    name.clear();
    bool busy = false;
    try {
        // The drive entries.
        std::string home;
        const bool haveHome = homeDirectory(home);
        std::vector<std::string> drives = {"/"};
        if (haveHome) drives.push_back("~");

        // The typed text without its blanks: a directory (the path part), then a pattern or
        // an exact name.
        const std::string trimmed = trimBlanks(typed);
        std::string base = d.DIRPATH;
        if (base.empty() || base[0] != '/') {
            try {
                base = CURRENTPATH() + base;
            } catch (const FileError& e) {
                throw StepFailure{-1, e.number};
            }
        }
        base = normalPath(base);
        std::string full;
        if (!trimmed.empty() && trimmed[0] == '/') {
            full = trimmed;
        } else if (!trimmed.empty() && trimmed[0] == '~' && (trimmed.size() == 1 || trimmed[1] == '/')) {
            if (!haveHome) throw StepFailure{0, kPathNotFound};
            full = home + "/" + trimmed.substr(std::min<std::size_t>(2, trimmed.size()));
        } else {
            full = base + trimmed;
        }
        const std::size_t slash = full.rfind('/');
        std::string path = full.substr(0, slash + 1);
        std::string namePart = full.substr(slash + 1);
        if (namePart == "." || namePart == "..") {
            path += namePart + "/";
            namePart.clear();
        }
        std::string pattern, exact;
        (hasWildcards(namePart) ? pattern : exact) = namePart;

        if (path.find("//") != std::string::npos) throw StepFailure{0, kPathNotFound};
        path = pathOnDisk(normalPath(path));
        PathKind kind;
        const FileStatus st = files().pathKind(path, kind);
        if (st.error == kPathNotFound || (st.ok() && kind != PathKind::Directory)) {
            throw StepFailure{0, kPathNotFound};
        }
        if (!exact.empty()) exact = nameOnDisk(path, exact, false);

        if (d.BUSYWIN) d.BUSYWIN(1);
        busy = true;

        // The directories; a name that is a directory is entered and listed.
        DirListing dirs = search(path + (exact.empty() ? "*" : exact), "D");
        if (!exact.empty() && dirs.names.size() == 1) {
            path = normalPath(path + dirs.names[0]);
            exact.clear();
            dirs = search(path + "*", "D");
        }
        std::vector<std::string> dirItems = std::move(dirs.names);
        sortDirectoryNames(dirItems);
        dirItems.insert(dirItems.end(), drives.begin(), drives.end());

        // A name that is not a directory: an existing file ends the listing, any other name
        // matches nothing.
        if (!exact.empty()) {
            const int n = COUNTFILES(path + exact);
            if (n < 0) throw StepFailure{-1, 0};
            if (n != 1) throw StepFailure{0, kFileNotFound};
            name = exact;
            status = 1;
            d.DIRPATH = path;
        } else {
            if (pattern.empty()) pattern = d.FILESPEC.empty() ? "*.*" : d.FILESPEC;
            std::vector<std::string> fileItems = search(path + pattern, "AO").names;
            SORTNAMES(0, static_cast<int>(fileItems.size()) - 1, fileItems);

            d.DIRITEMS = std::move(dirItems);
            d.DIRCOUNT = static_cast<int>(d.DIRITEMS.size());
            d.FILEITEMS = std::move(fileItems);
            d.FILECOUNT = static_cast<int>(d.FILEITEMS.size());
            d.DRIVES = std::move(drives);
            d.DRIVECOUNT = static_cast<int>(d.DRIVES.size());
            d.DIRPATH = path;
            d.FILESPEC = pattern;
        }
    } catch (const StepFailure& f) {
        // The path state was not touched; the lists stay as they were.
        status = f.status;
        if (busy && d.BUSYWIN) d.BUSYWIN(0);
        busy = false;
        if (f.number != 0) reportFileError(f.number);
        if (d.FILESPEC.empty()) d.FILESPEC = "*.*";
    }
    if (busy && d.BUSYWIN) d.BUSYWIN(0);
}

}  // namespace pavix
