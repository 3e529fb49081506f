// DIRWIND: directory services of the file selection: the current directory, the directory
// search with its attribute letters, the file-existence count, the name sort, and the
// building of the two lists of the file-open dialog from a typed path.
//
// Paths are POSIX paths with "/" separators. A directory path is absolute and ends in "/";
// the root is "/". There are no drive letters: the drive entries that end the directory
// list are "/" (the root) and "~" (the home directory, when HOME is set).
//
// Names and patterns: a pattern is a name with "*" (any run of characters, none included)
// and "?" (any one character); letters match without regard to case, so "*.FRM" finds
// sample.frm, and a pattern ending in ".*" also finds names without a ".", so "*.*" finds
// every name. A name without "*" or "?" finds only the entry of exactly that name. A typed
// path (BUILDLISTS) is first resolved against the disk: each directory of its path
// becomes the directory whose name equals it ignoring case, and its file name the entry
// whose name equals it ignoring case, a directory first (an exact match wins in both; among
// several others the first by character codes), so the lists and DIRPATH hold the names as
// they are on disk. A name spelled as on disk is looked up directly; only another spelling
// costs a pass over its directory. The two lists come from one pass over the directory.
//
// Errors: a routine that fails raises FileError with a classic error number. The routines
// that "arm the error handler" (SAFEPATH, COUNTFILES, BUILDLISTS) catch it, hand the number
// to the handler the file dialog installs (FILEERROR in DirState: it shows the message box)
// and record it in ERRFLAG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pavix/platform/files.h>

namespace pavix {

// A numbered file or directory error raised by the routines below.
struct FileError : std::runtime_error {
    int number;
    FileError(int number_, const std::string& why) : std::runtime_error(why), number(number_) {}
};

// The path state shared with the file dialog, kept for the whole run. Lists are 0-based
// vectors (item i of a list is ITEMS[i - 1]) with their lengths beside them.
struct DirState {
    int ERRFLAG = 0;  // number of the last error reported; 0 when none
    // The error handler: shows the error to the user. Empty: errors are only recorded.
    std::function<void(int number)> FILEERROR;
    // The busy window while directories are read and sorted: 1 opens it, 0 removes it.
    // Empty: nothing is shown.
    std::function<void(int on)> BUSYWIN;

    std::string DIRPATH;                // the directory the dialog shows, ending in "/"
    std::string FILESPEC;               // the pattern of the files list, for example "*.FRM"
    std::vector<std::string> DIRITEMS;  // ".." (not in the root), subdirectories, drive entries
    int DIRCOUNT = 0;
    std::vector<std::string> FILEITEMS;  // the files of DIRPATH matching FILESPEC
    int FILECOUNT = 0;
    std::vector<std::string> DRIVES;  // the drive entries at the end of DIRITEMS: "/" and "~"
    int DRIVECOUNT = 0;
};
DirState& dirState();

// Reports error number through the handler and records it in ERRFLAG.
void reportFileError(int number);

// The current directory, absolute and ending in "/" (for example /home/ann/forms/; "/" for
// the root). Raises FileError (76 when the directory no longer exists).
std::string CURRENTPATH();

// CURRENTPATH with the error handler armed: error := ERRFLAG, 0 when it succeeded. On an
// error the result is "".
std::string SAFEPATH(int& error);

// Attribute bits of a found entry and the letters that select them ("RHSVDAOLT": letter n
// stands for bit n - 1).
enum DirAttribute : int {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolume = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrOrdinary = 0x40,     // none of the bits above
    kListDetails = 0x80,      // letter L: DIRLIST also fills a detail record per entry
    kListAttributes = 0x100,  // letter T: DIRLIST also fills an attribute per entry (before L)
};
inline constexpr char kAttributeLetters[] = "RHSVDAOLT";

// One entry as a search step returns it.
struct DirEntry {
    std::string name;   // as on disk
    int attribute = 0;  // DirAttribute bits 01h-40h
    std::uint64_t size = 0;
    int date = 0;     // month * 1000 + day of the last modification
    int year = 0;     // its year
    int time = 0;     // hour on the 12-hour clock (1-12) * 1000 + minute
    char ampm = 'a';  // 'a' for hours 0-11, 'p' for 12-23
};

// The search record: the pattern (directory part up to the last "/", then a name pattern)
// and where the search stands. Set pattern, then call DIRFIND with first = true.
struct DirSearch {
    std::string pattern;
    std::vector<DirectoryEntry> entries;  // the matching entries as read by the first step
    std::size_t next = 0;
    std::string name;  // the name pattern
};

// One search step: first starts a new search for search.pattern, otherwise the next match
// of the same search is returned. Every entry kind is searched (hidden, system, directories);
// the root has no "." or ".." entry. Returns 0 with entry filled, 18 when no (more) entry
// matches, or the classic error number of the failure: 76 when the directory does not exist,
// is not a directory or its path contains "//", 75 when it cannot be read, and so on.
int DIRFIND(DirSearch& search, bool first, DirEntry& entry);

// True when name matches pattern under the rules at the top of this header.
bool matchesPattern(std::string_view name, std::string_view pattern);

// Detail record of an entry (letter L).
struct DirDetail {
    std::uint64_t size = 0;
    std::string date;  // "MM-DD-YYYY"
    std::string time;  // "HH:MMa" or "HH:MMp", the hour on the 12-hour clock
    int attribute = 0;
    bool operator==(const DirDetail&) const = default;
};

// What DIRLIST found, numbered alike.
struct DirListing {
    std::vector<std::string> names;
    std::vector<int> attributes;     // with letter T
    std::vector<DirDetail> details;  // with letter L (and no T)
};

// The entries matching pattern whose attribute shares a bit with the letters (upper-cased
// first; a letter outside "RHSVDAOLT" stands for R), in search order. Returns their number.
// A pattern without "*" or "?" is looked up directly instead of searched for.
// Raises FileError for a search error (any but 18). The designer uses "D" (directories),
// "AO" (the files list: regular files that are not hidden) and "AHO" (existence).
int DIRLIST(const std::string& pattern, const std::string& letters, DirListing& out);

// Number of entries matching the pattern with letters "AHO" (regular files, hidden ones
// included; no directories), with the error handler armed: for a full file name 1 when the
// file exists and 0 when it does not; -1 when an error was reported: the directory part does
// not exist or is not a directory (76), contains "//" (76), or cannot be searched.
int COUNTFILES(const std::string& pattern);

// Picks a pivot index in low..high.
using PivotPicker = std::function<int(int low, int high)>;
// Sorts names[low..high] in place, ascending by character codes (a prefix sorts first): a
// quicksort whose pivots come from pick. Indices outside the vector are left out.
void SORTNAMES(int low, int high, std::vector<std::string>& names, const PivotPicker& pick);
// The same with pivots chosen uniformly at random by the program's random source.
void SORTNAMES(int low, int high, std::vector<std::string>& names);
// Seeds the program's random source of pivots.
void seedSortPivots(unsigned seed);

// The lexical form of an absolute directory path: "." components dropped, ".." taking away
// the component before it (the root's parent is the root), empty components dropped, one
// "/" at the end.
std::string normalPath(const std::string& dir);
// The parent of an absolute directory path: /home/ann/ gives /home/, / gives /.
std::string parentPath(const std::string& dir);

// Interprets a typed path (a directory, a pattern or a file name) and rebuilds the lists of
// the path state:
//   "/..." is absolute, "~" and "~/..." are relative to the home directory, anything else is
//   relative to DIRPATH (the current directory when DIRPATH is empty). The part after the
//   last "/" is a pattern when it holds "*" or "?", else a name; "." and ".." are directories.
// Status out: 0 the lists were rebuilt, or an error the routine raised itself was reported
// (53 the name matches nothing, also with the extension of a pattern "*.EXT" put after it (a
// name "custform" with the pattern "*.FRM" finds the file CUSTFORM.FRM when no entry is
// named custform), 76 a path with "//", a directory that does not exist, no
// HOME for "~") and the path state is as it was; 1 the text names an existing file: name
// out := its name on disk, DIRPATH := its directory, the lists stay; -1 any other reported
// error (a directory that cannot be read): the path state is as it was.
void BUILDLISTS(const std::string& typed, std::string& name, int& status);

}  // namespace pavix
