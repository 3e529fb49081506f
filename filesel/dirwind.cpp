// DIRWIND: the current directory, the directory search and listing, the name sort and the
// lists of the file-open dialog.
#include "filesel/dirwind.h"

#include <algorithm>
#include <cctype>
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

// The attribute bits as a search step reports them: kept to 3Fh, none giving an ordinary
// entry.
int foundAttribute(int attribute) {
    attribute &= 0x3F;
    if (attribute == 0) return kAttrOrdinary;
    if (attribute == (kAttrVolume | kAttrArchive)) return kAttrVolume;
    return attribute;
}

// The entry as a search step reports it: its attribute, the date and the time on the
// 12-hour clock. The name is moved out of e.
DirEntry foundEntry(DirectoryEntry& e) {
    DirEntry out;
    out.name = std::move(e.name);
    out.attribute = foundAttribute(e.attribute);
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
        DirectoryEntry e = s.entries[s.next++];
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

// The root has no "." or ".." entry.
bool rootDotEntry(const std::string& dir, std::string_view name) {
    return dir == "/" && (name == "." || name == "..");
}

// The entry of directory dir that a typed name stands for, with its attribute as a search
// step reports it: the entry of exactly that spelling when there is one (a stat, links
// followed), else the entries whose names equal it ignoring case, found in one pass over
// the directory, directories before other entries, then the first by character codes. For
// a directory of a path (onlyDirectories) other entries do not count. matched := whether
// one was found; the status is that of the pass (ok when none was needed).
// The extension of a pattern "*.EXT" (".EXT"), "" for any other pattern.
std::string patternExtension(const std::string& pattern) {
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return "";
    const std::string ext = pattern.substr(1);
    return ext.find_first_of("*?/", 1) == std::string::npos ? ext : "";
}

bool endsWithIgnoringCase(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i], b = end[i];
        if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b))) return false;
    }
    return true;
}

FileStatus entryOnDisk(const std::string& dir, const std::string& name, bool onlyDirectories, std::string& found,
                       int& attribute, bool& matched) {
    matched = false;
    FileInfo info;
    if (!rootDotEntry(dir, name) && files().pathInfo(dir + name, info).ok() && (!onlyDirectories || info.isDirectory)) {
        found = name;
        attribute = foundAttribute(entryAttribute(name, &info));
        matched = true;
        return {};
    }
    bool& any = matched;
    const FileStatus st = files().scanDirectory(
        dir, [&](std::string_view n, EntryKind) { return sameIgnoringCase(n, name) && !rootDotEntry(dir, n); },
        EntryDetail::Permissions,
        [&](DirectoryEntry&& e) {
            const bool isDirectory = e.attribute & kDirectoryEntry;
            if (onlyDirectories && !isDirectory) return;
            if (!any || std::pair(!isDirectory, std::string_view(e.name)) <
                            std::pair(!(attribute & kAttrDirectory), std::string_view(found))) {
                found = std::move(e.name);
                attribute = foundAttribute(e.attribute);
                any = true;
            }
        });
    if (!st.ok()) matched = false;
    return st;
}

// The name on disk of a directory of a path: name itself when nothing matches.
std::string directoryOnDisk(const std::string& dir, const std::string& name) {
    std::string found;
    int attribute = 0;
    bool matched = false;
    return entryOnDisk(dir, name, true, found, attribute, matched).ok() && matched ? found : name;
}

// An absolute, normal directory path with each component spelled as on disk.
std::string pathOnDisk(const std::string& dir) {
    std::string out = "/";
    std::size_t at = 1;
    while (at < dir.size()) {
        const std::size_t slash = dir.find('/', at);
        out += directoryOnDisk(out, dir.substr(at, slash - at)) + "/";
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

// The two lists of directory path in one pass: its directories (entries with the directory
// bit) and its files matching pattern (entries with the archive or the ordinary bit). Only
// the entries that can belong to a list are built; a failure is a failed step with status -1.
void listBoth(const std::string& path, const std::string& pattern, std::vector<std::string>& dirs,
              std::vector<std::string>& fileItems) {
    FileStatus st;
    try {
        st = files().scanDirectory(
            path,
            [&](std::string_view n, EntryKind kind) {
                if (rootDotEntry(path, n)) return false;
                if (kind == EntryKind::Regular) return matchesPattern(n, pattern);
                return kind != EntryKind::Other;  // a directory, or a link or an unknown kind to examine
            },
            EntryDetail::Kind,
            [&](DirectoryEntry&& e) {
                const int attribute = foundAttribute(e.attribute);
                if (attribute & kAttrDirectory) {
                    dirs.push_back(std::move(e.name));
                } else if ((attribute & (kAttrArchive | kAttrOrdinary)) && matchesPattern(e.name, pattern)) {
                    fileItems.push_back(std::move(e.name));
                }
            });
    } catch (const std::bad_alloc&) {
        st.error = kOutOfMemory;
    }
    if (!st.ok()) {
        dirs = {};
        fileItems = {};
        throw StepFailure{-1, st.error};
    }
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

namespace {

// The directory part of a search pattern (up to its last "/") and its name pattern.
void splitPattern(const std::string& pattern, std::string& dir, std::string& name) {
    const std::size_t slash = pattern.rfind('/');
    dir = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    name = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
}

}  // namespace

int DIRFIND(DirSearch& s, bool first, DirEntry& entry) {
    if (!first) return nextMatch(s, entry);
    s.entries.clear();
    s.next = 0;
    std::string dir;
    splitPattern(s.pattern, dir, s.name);
    if (dir.find("//") != std::string::npos) return kPathNotFound;
    const FileStatus st = files().scanDirectory(
        dir, [&](std::string_view n, EntryKind) { return matchesPattern(n, s.name) && !rootDotEntry(dir, n); },
        EntryDetail::Everything, [&](DirectoryEntry&& e) { s.entries.push_back(std::move(e)); });
    if (!st.ok()) {
        s.entries.clear();
        return st.error;
    }
    return nextMatch(s, entry);
}

int DIRLIST(const std::string& pattern, const std::string& letters, DirListing& out) {
    const uint32_t bits = LETTERBITS(letters, kAttributeLetters);
    out = DirListing{};
    std::string dir, name;
    splitPattern(pattern, dir, name);
    if (dir.find("//") != std::string::npos) throw FileError(kPathNotFound, "cannot search " + pattern);
    // What the letters need to know of an entry beyond its kind.
    const EntryDetail detail = (bits & kListAttributes) ? EntryDetail::Permissions
                               : (bits & kListDetails)  ? EntryDetail::Everything
                               : (bits & kAttrReadOnly) ? EntryDetail::Permissions
                                                        : EntryDetail::Kind;
    auto take = [&](DirectoryEntry&& found) {
        const DirEntry e = foundEntry(found);
        if ((static_cast<uint32_t>(e.attribute) & bits) == 0) return;
        if (bits & kListAttributes) {
            out.attributes.push_back(e.attribute);
        } else if (bits & kListDetails) {
            out.details.push_back(detailOf(e));
        }
        out.names.push_back(e.name);
    };
    FileStatus st;
    try {
        if (!name.empty() && !hasWildcards(name)) {
            // An exact name finds only the entry of that spelling: looked up, not searched for.
            DirectoryEntry found;
            bool exists = false;
            st = files().lookupEntry(dir, name, found, exists);
            if (st.ok() && exists && !rootDotEntry(dir, name)) take(std::move(found));
        } else {
            st = files().scanDirectory(
                dir, [&](std::string_view n, EntryKind) { return matchesPattern(n, name) && !rootDotEntry(dir, n); },
                detail, take);
        }
    } catch (const std::bad_alloc&) {
        out = DirListing{};
        throw FileError(kOutOfMemory, "no memory for the listing of " + pattern);
    }
    if (!st.ok()) {
        out = DirListing{};
        throw FileError(st.error, "cannot search " + pattern);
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

        if (d.BUSYWIN) d.BUSYWIN(1);
        busy = true;

        // A name: a directory is entered and listed, an existing file ends the listing, any
        // other name matches nothing.
        if (!exact.empty()) {
            std::string found;
            int attribute = 0;
            bool matched = false;
            const FileStatus st = entryOnDisk(path, exact, false, found, attribute, matched);
            if (!st.ok()) throw StepFailure{-1, st.error};
            // A name typed without the pattern's extension: "custform" finds CUSTFORM.FRM.
            const std::string extension = patternExtension(d.FILESPEC);
            if (!matched && !extension.empty() && !endsWithIgnoringCase(exact, extension)) {
                const FileStatus withExt = entryOnDisk(path, exact + extension, false, found, attribute, matched);
                if (!withExt.ok()) throw StepFailure{-1, withExt.error};
                if (matched && (attribute & kAttrDirectory)) matched = false;
            }
            if (!matched) throw StepFailure{0, kFileNotFound};
            if (attribute & kAttrDirectory) {
                path = normalPath(path + found);
                exact.clear();
            } else if (attribute & (kAttrArchive | kAttrHidden | kAttrOrdinary)) {
                name = found;
                status = 1;
                d.DIRPATH = path;
            } else {
                throw StepFailure{0, kFileNotFound};
            }
        }
        if (exact.empty()) {
            if (pattern.empty()) pattern = d.FILESPEC.empty() ? "*.*" : d.FILESPEC;
            std::vector<std::string> dirItems, fileItems;
            listBoth(path, pattern, dirItems, fileItems);
            sortDirectoryNames(dirItems);
            dirItems.insert(dirItems.end(), drives.begin(), drives.end());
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
