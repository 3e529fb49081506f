// FILEWIND: the file-open dialog. One window titled "[ Open a File ]" holds a path field in
// which a file name, a pattern or a directory can be typed, the list of the files of the
// current directory that match the pattern, the list of its subdirectories followed by the
// drive entries ("/" the root and "~" the home directory), and the buttons OK and CANCEL.
// The listing itself is DIRWIND's (filesel/dirwind.h); the window and the fields come from
// the built-in description of FILELIST (filesel/filelist.h).
//
// Focus: path field -> files list -> directory list -> OK -> CANCEL by Tab, and CANCEL -> OK
// -> directory list -> files list -> path field -> CANCEL by Shift+Tab; an empty files list
// is passed over. The mouse can move the focus anywhere. Enter or a double click on a
// directory entry lists it ("..": the parent); on a file it ends the dialog with it. Enter in
// the path field (or OK) lists what was typed, or ends the dialog when it names a file.
// Errors of the listing are shown in a message box; after one that leaves the listing
// possible (a name that does not exist, a path that does not) the dialog goes on with its
// lists as they were, after any other it ends as if cancelled.
#pragma once

#include <string>

namespace pavix {

// Window kind and places of the dialog's lists.
inline constexpr int kFileListTop = 9;
inline constexpr int kFilesListLeft = 20;
inline constexpr int kDirsListLeft = 45;
inline constexpr int kFileListWidth = 17;
inline constexpr int kFileListRows = 11;
// The input screen of the path field and the buttons.
inline constexpr int kFileDialogScreen = 10;

// The message FILEERROR shows for an error number.
std::string fileErrorMessage(int number);

// The dialog's error handler: removes the busy window, shows the error's message in a box
// and records the number in ERRFLAG. Only while the dialog runs (else it only records).
void FILEERROR(int number);

// The path a directory-list entry stands for: entry number index (from 1) of DIRITEMS. A
// drive entry is its own directory ("/" the root, "~/" the home directory); ".." is the
// parent of DIRPATH; any other entry is DIRPATH + entry + "/".
std::string DIRENTRYPATH(const std::string& entry, int index);

// Runs the dialog. pattern (in/out): the file pattern to start with; written back when a
// typed file name ends the dialog. directory (in/out): the directory to start in, ending in
// "/" ("" the current directory); on success the chosen file's directory, cleared by
// CANCEL. name (out): the chosen file's name on disk. exitCode (out): 13 a file was chosen,
// 27 cancelled (Esc, CANCEL) or a listing failed. The caller opens directory + name.
void OPENFILE(std::string& pattern, std::string& directory, std::string& name, int& exitCode);

// Forgets where each list stood (their positions are otherwise kept between calls).
void resetFileDialog();

}  // namespace pavix
