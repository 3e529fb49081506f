// FILTOOLS: File / Open. The file-open dialog (filesel/filewind.h) picks a form file with the
// pattern "*.FRM", starting in the form directory FORMPATH; the reader (<pavix/forms/filtools_reader.h>)
// loads it into the form model, and the form is presented on the canvas.
#pragma once

#include <string>

#include <pavix/forms/form.h>

namespace pavix {

// Whether the canvas can show the form's window: a border code of a line kind 0-2 and a
// shadow kind 0-40, at least 3 columns and 3 rows, and the window with its shadow on a screen
// of screenRows rows.
bool formWindowFits(const FormHeader& header, int screenRows);

// Whether the canvas can work on the form's labels and fields: the toolkit draws each of
// them, and each lies inside the window (off its side and bottom borders; only a label may
// stand on the top border).
bool formObjectsFit(const FormModel& form, int screenRows);

// Open: runs the file-open dialog. Esc (or a failed listing) changes nothing. A file read
// without fault becomes the open form: FORMPATH := its directory, FORMFILE := its name,
// FORMSPEC := both, FORMOPEN := 1, the form menus enabled, the desktop repainted, the form
// drawn and selected, the information line set up again. A bad file, a file above 1 MiB, or
// one whose window does not fit the screen or whose objects do not fit the window, shows the reader's message box:
// FORMFILE becomes empty, FORMPATH is as before, FORMSPEC names the bad file, both tables are blank and no form is
// open. Called with no form open (FORMOPEN 0) and the desktop painted.
void READFORM();

// READFORM's two halves: the file dialog alone (false after Esc, CANCEL or a failed listing;
// else the chosen file's directory and name), and the reading of a chosen file with every
// check, box and result READFORM has.
bool chooseFormFile(std::string& directory, std::string& name);
void readFormFrom(const std::string& directory, const std::string& name);

// The file a typed name stands for, found as the file dialog's path field finds it (relative
// to the current directory, names in any letter case, "custform" finding CUSTFORM.FRM): true
// with its directory and its name on disk when it names an existing file.
bool findFormFile(const std::string& typed, std::string& directory, std::string& name);

}  // namespace pavix
