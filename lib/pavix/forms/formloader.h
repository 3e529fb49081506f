// The form loader: a form file used by a C++ application. It does what the two procedures
// generated into every .FRM file do: formSetup is FORMFILE.SETUP (one MAKEFIELD per field,
// the colours chosen by the field's type) and formDisplay is FORMFILE.DISPLAY (MAKEWIND for
// the window, then PRINTWHOT or APRINT for every label), with the same arguments.
//
// Unlike the generated code, nothing here stops the program on a bad form: loadFormFile
// refuses a file the designer's reader refuses, and formSetup and formDisplay check every
// call first and make none when one of them would end in a toolkit error; the problems
// come back as text.
//
// Typical use:
//   pavix::LoadedForm f = pavix::loadFormFile("SAMPLE.FRM");
//   if (!f.ok()) { report(f.error); return 2; }
//   SCREENINIT(1, SCRNROWS(), "E", 14);
//   pavix::formDisplay(f.form, 1, {23, 14});
//   pavix::formSetup(f.form, 1, pavix::SetupColours{});
//   ... FIELDINPUT(1, ...)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "../export.h"
#include "form.h"

PAVIX_API_BEGIN
namespace pavix {

// The toolkit routines a form's procedures call. The default object (toolkitCalls())
// passes every call to the toolkit; a test derives from it to record the calls.
class FormCalls {
public:
    virtual ~FormCalls() = default;
    virtual void makeField(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
                           const std::string& restrict, const std::string& hot, int& hp, int cp, int brk);
    virtual void makeWind(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border);
    virtual void printWhot(const std::string& text, int row, int col, int hotPos, int hcol);
    virtual void aprint(int numRows, const std::string& text, int row, int col, int attr);
};
FormCalls& toolkitCalls();

// A form file read with the designer's reader rules.
struct LoadedForm {
    FormModel form;     // header, tables and counts; FORMFILE is the file's name (e.g. SAMPLE.FRM)
    // Empty when the file was read; otherwise what was wrong, with the line (the path and the
    // reader's detail shown as visibleText shows them).
    std::string error;
    bool ok() const { return error.empty(); }
};
// Reads a form file (at most 1 MiB). Never stops the program.
LoadedForm loadFormFile(const std::string& path);
// The same for the text of a file; `name` is used in messages.
LoadedForm loadFormText(std::string_view text, const std::string& name = "form");

// The arguments of FORMFILE.SETUP(S%, BCOL%, TAC%, TMAC%, BAC%, BMAC%, MAC%) after S%. Per
// field type MAKEFIELD gets (ACTCOL%, MACTCOL%): a button (BMAC, BAC); a mouse-select field
// (the previous field's ACTCOL%, MAC), 0 for the first field, as in the generated code;
// every other type (TMAC, TAC). BCOL% is every field's normal colour.
struct SetupColours {
    int BCOL = 112;  // normal: black on grey
    int TAC = 48;    // text, number and date fields: mouse held over it (black on cyan)
    int TMAC = 15;   // their active colour (bright white on black)
    int BAC = 48;    // buttons: mouse held over it
    int BMAC = 15;   // buttons: active
    int MAC = 48;    // mouse-select fields: mouse held over it
};
// The arguments of FORMFILE.DISPLAY(W%, FCOL%, HCOL%) after W%.
struct DisplayColours {
    int FCOL = 23;  // window, border and labels: white on blue
    int HCOL = 14;  // key characters of labels (low four bits; 0 prints every label with APRINT)
};

// One MAKEFIELD call of formSetup, with its arguments.
struct FieldCall {
    int s = 0, x = 0, cd = 0, r = 0, c = 0, w = 0, bcol = 0, actcol = 0, mactcol = 0;
    std::string restrict, hot;
    int hp = 0, cp = 0, brk = 0;
    bool operator==(const FieldCall&) const = default;
};
// The MAKEFIELD calls of FORMFILE.SETUP for screen s, in order.
std::vector<FieldCall> setupCalls(const FormModel& form, int s, const SetupColours& colours);

// The toolkit error (its number, 0 for none) that this MAKEFIELD call would end in on a
// screen of `screenRows` rows on which `poolUsed` bytes of restrict strings are stored.
// poolUsed is advanced by the call's restrict string.
int makeFieldError(const FieldCall& call, int screenRows, int& poolUsed);
// The toolkit error MAKEWIND would end in for a form window on a screen of `screenRows`
// rows (5 bad border, 4 it or its shadow leaves the screen), 0 for none.
int makeWindError(const FormHeader& h, int screenRows);
// The toolkit error printing label n with PRINTWHOT would end in (11: it leaves the
// window's frame), 0 for none or when the label is printed with APRINT.
int labelError(const FormModel& form, int n, int hcol);

// A problem found before a call was made.
struct FormProblem {
    std::string what;  // e.g. "field 2 (OK): MAKEFIELD would stop with ERROR 26:..."
    int error = 0;     // the toolkit error number
};

// FORMFILE.SETUP: screen s must have been started with SCREENINIT. When a call would end in
// a toolkit error, no call is made and the problems are returned.
std::vector<FormProblem> formSetup(const FormModel& form, int s, const SetupColours& colours,
                                   FormCalls& calls = toolkitCalls());
// FORMFILE.DISPLAY: opens window w and prints the labels; checked the same way.
std::vector<FormProblem> formDisplay(const FormModel& form, int w, const DisplayColours& colours,
                                     FormCalls& calls = toolkitCalls());

// Everything formSetup and formDisplay would refuse, without making a call.
std::vector<FormProblem> formProblems(const FormModel& form, const SetupColours& setup, const DisplayColours& display,
                                      int screenRows = 25);

}  // namespace pavix
PAVIX_API_END
