// FILTOOLS: the form file (.FRM). A form file is at once the designer's save format and
// BASIC source for an application program: a comment header, DATA lines describing the
// fields, the window and the labels, and two generated procedures, FORMFILE + ".SETUP" and
// FORMFILE + ".DISPLAY", that rebuild the form at run time with MAKEFIELD, MAKEWIND,
// PRINTWHOT and APRINT.
//
// File text: code page 437 bytes written unchanged, every line (the last one too) ended by
// CR LF. The two count lines write the count as BASIC's PRINT does (sign position, digits,
// one blank); every other DATA line lists its items separated by commas, numbers in plain
// decimal, strings in double quotes. Fixed-length texts are written without their trailing
// blanks, except the field name on the "REM-FIELD NAME, " line, which keeps all 12.
#pragma once

#include <string>
#include <vector>

#include "../export.h"
#include "../platform/files.h"
#include "form.h"

PAVIX_API_BEGIN
namespace pavix {

// Title of the message box shown when a save fails.
inline constexpr char kSaveErrorTitle[] = "  ** Error saving file - file not saved! **  ";

// The lines of the form's file, in order, without line ends: 79 lines, plus three for each
// field and two for each label. The tables are written in index order exactly as they
// stand; counts outside 0 .. the table capacity are written (and looped over) as the
// nearest limit, so the file always agrees with its own counts.
std::vector<std::string> formFileLines(const FormModel& form);
// The whole file text: the lines, each followed by CR LF.
std::string formFileText(const FormModel& form);

// How a save ended.
struct SaveResult {
    int flag = 0;          // 0 the file was written, 1 it was not
    int error = 0;         // classic error number of the failure (75, 76, ...), 0 on success
    std::string message;   // kSaveErrorTitle on failure, empty on success
    std::string detail;    // the system's description of the failure, for diagnostics
    bool changed = false;  // the file is no longer the one expected: nothing was written
    std::string refusal{};  // a link at the path is not followed: what the path now is, for the user
};

// Writes the form to form.FORMSPEC, creating the file or replacing it as a whole: the old
// file stays as it was unless the complete new text reached the disk. The model is not
// changed. The caller shows result.message in a message box when flag is 1.
//
// A model whose text the reader would refuse (a value beyond 16 bits) is not written. When
// expected is known, the file must still be that one (see FileSystem::replaceFile), else
// nothing is written and `changed` is set; written receives the new file's identity. A
// symbolic link at FORMSPEC is written through only when it is expected.link (and passes the
// rule of WriteRoute), else `refusal` says what the path now is.
SaveResult saveFormFile(const FormModel& form, FileSystem& fs, const FileIdentity& expected = {},
                        FileIdentity* written = nullptr);
// The same through the program's file system (platform/files.h).
SaveResult saveFormFile(const FormModel& form, const FileIdentity& expected = {}, FileIdentity* written = nullptr);

}  // namespace pavix
PAVIX_API_END
