// DIRWIND: the current directory and the file-existence count.
#include "filesel/dirwind.h"

#include "platform/files.h"

namespace pavix {
namespace {

constexpr int kPathNotFound = 76;

[[noreturn]] void raise(const FileStatus& st) {
    throw FileError(st.error, st.detail);
}

// Number of entries matching pattern with letters "AHO": every entry but directories.
int countMatches(const std::string& pattern) {
    const size_t slash = pattern.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    if (dir.find("//") != std::string::npos) throw FileError(kPathNotFound, "path contains //");

    PathKind kind;
    FileStatus st = files().pathKind(pattern, kind);
    if (!st.ok()) raise(st);
    if (kind == PathKind::File) return 1;
    if (kind == PathKind::Directory) return 0;
    // Nothing of that name: no match when the directory is there, else the path is wrong.
    st = files().pathKind(dir.empty() ? "." : dir, kind);
    if (!st.ok()) raise(st);
    if (kind != PathKind::Directory) throw FileError(kPathNotFound, "no such directory: " + dir);
    return 0;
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

int COUNTFILES(const std::string& pattern) {
    dirState().ERRFLAG = 0;
    int n = 0;
    try {
        n = countMatches(pattern);
    } catch (const FileError& e) {
        reportFileError(e.number);
    }
    return dirState().ERRFLAG != 0 ? -1 : n;
}

}  // namespace pavix
