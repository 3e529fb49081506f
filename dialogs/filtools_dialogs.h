// FILTOOLS: File / Create new and File / Save as. Both ask for a form name of up to 8
// characters, add ".FRM", place the file in the form directory FORMPATH, ask before an
// existing file is replaced, and keep FORMFILE and FORMSPEC in step. Neither changes
// FORMPATH.
#pragma once

#include <string>

namespace pavix {

// New form: the save prompt, the name dialog, the overwrite question, then the default
// form (60 x 15 at row 6, column 11, single line, lower-right shadow) on the canvas. The new
// file is written at the first Save.
void NEWFORM();
// Save as: the name dialog under the shortened form directory, the overwrite question, then
// the save under the new name; a failed save keeps the old name.
void SAVEAS();

// The form directory as the Save as title shows it: in full up to 25 characters, else its
// first two characters, "..." and the longest tail of at most 20 characters that starts at
// a "/" after them.
std::string shortenedPath(const std::string& path);

}  // namespace pavix
