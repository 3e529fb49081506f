// DIRWIND: directory services of the file selection. For now the current directory and the
// file-existence count that New form and Save as need; the directory and file listing of
// the file-open dialog joins them later.
//
// Paths are POSIX paths with "/" separators. A directory path ends in "/".
//
// Errors: a routine that fails raises FileError with a classic error number. The routines
// that "arm the error handler" (SAFEPATH, COUNTFILES) catch it, hand the number to the
// handler the file dialog installs (FILEERROR in DirState: it shows the message box) and
// record it in ERRFLAG.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace pavix {

// A numbered file or directory error raised by the routines below.
struct FileError : std::runtime_error {
    int number;
    FileError(int number_, const std::string& why) : std::runtime_error(why), number(number_) {}
};

// The path state shared with the file dialog, kept for the whole run.
struct DirState {
    int ERRFLAG = 0;  // number of the last error reported; 0 when none
    // The error handler: shows the error to the user. Empty: errors are only recorded.
    std::function<void(int number)> FILEERROR;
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

// Number of files (entries that are not directories; hidden ones included) matching the
// pattern, with the error handler armed: for a full file name 1 when the file exists and 0
// when it does not; -1 when an error was reported: the directory part does not exist or is
// not a directory (76), contains "//" (76), or cannot be searched. A "*" or "?" in the
// name stands for itself until the directory listing learns patterns.
int COUNTFILES(const std::string& pattern);

}  // namespace pavix
