// FILTOOLS: the New form and Save as dialogs.
#include "dialogs/filtools_dialogs.h"

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/files.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/numbers.h"
#include "filesel/dirwind.h"

namespace pavix {
namespace {

const char kNewTitle[] = "   Enter the form's name. (.FRM )   ";
const char kNewRestrict[] = "QWERTYUIOP1234567890_ASDFGHJKLZXCVBNM";
const char kSaveAsTitle[] = "@    Save as (.FRM).....    ";
const char kSaveAsRestrict[] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM";
const char kOverwriteTitle[] = "@   File exists - Overwrite existing file?  ";
using numbers::kSaveAsWindow;

// Asks whether an existing file may be replaced: true only for Yes.
bool overwriteAllowed() {
    return MSGBOX(kOverwriteTitle, {}, {"No", "Yes"}, 7, kCentred, 15, 0, 0, 112) == 2;
}

// What a save to path may write through: the link at path now (the user has just chosen the
// name and agreed to replace what is there), and no file to compare.
FileIdentity chosenNow(const std::string& path) {
    FileIdentity chosen;
    files().linkAt(path, chosen.link);
    return chosen;
}

// No form is open: the menus as at start-up.
void noFormOpen() {
    designer().FORMOPEN = 0;
    setFormMenus(false);
}

}  // namespace

std::string shortenedPath(const std::string& path) {
    if (path.size() <= 25) return path;
    for (size_t i = 2; i < path.size(); ++i)
        if (path[i] == '/' && path.size() - i <= 20) return path.substr(0, 2) + "..." + path.substr(i);
    return path.substr(0, 2) + "...";
}

void NEWFORM() {
    Designer& d = designer();
    FormModel& m = formModel();
    int cancel = 0;
    SAVEPROMPT(cancel);
    if (cancel != 0) return;
    if (m.FORMPATH.empty()) {
        int error = 0;
        std::string path = SAFEPATH(error);
        if (error != 0) return;
        m.FORMPATH = path;
    }
    paintDesktop();
    INFOPRINT(" PATH = " + m.FORMPATH);

    std::string name;
    int code = 0;
    INPTDIALOGSET("", kNewRestrict);
    INPTDIALOG(kNewTitle, "U", kCentred, kCentred, 8, 112, 15, name, code, 2, 111);
    INPTCLOSE(1);
    name = trimBlanks(name);
    if (code == kActionEsc || name.empty()) {
        noFormOpen();
        return;
    }
    const int exists = COUNTFILES(m.FORMPATH + name + ".FRM");
    if (exists < 0) return;
    if (exists > 0 && !overwriteAllowed()) {
        noFormOpen();
        return;
    }

    d.FORMOPEN = 1;
    m.setFormFile(name);
    // A link at the name is written through only if it is there now: never one that appears
    // before the first save.
    d.lastFileSpec = m.FORMSPEC;
    d.lastFile = chosenNow(m.FORMSPEC);
    setFormMenus(true);
    m.FORMHEADER = FormHeader::newForm();
    d.screenRows = SCRNROWS();
    if (VIDEOTYPE() > 2) SETBLINK(1);
    m.clearTables();
    PRESENTCANVAS(false);  // a new form: not yet in a file
}

void SAVEAS() {
    FormModel& m = formModel();
    // The old name comes back unless the save under the new one succeeds (also when the
    // program stops in the middle).
    SavedState keepName(m.FORMFILE, m.FORMSPEC);
    // The window in the middle of the screen, the name's box three rows below its top.
    const int top = (SCRNROWS() - 13) / 2 + 1;
    MAKEWIND(kSaveAsWindow, "@Path: " + shortenedPath(m.FORMPATH), top, kCentred, 38, 13, 15, 102);
    std::string name;
    int code = 0;
    INPTDIALOGSET("", kSaveAsRestrict);
    INPTDIALOG(kSaveAsTitle, "U", top + 3, kCentred, 8, 15, 112, name, code, 2, 101);
    name = trimBlanks(name);
    if (code == kActionEnter && !name.empty()) {
        const int exists = COUNTFILES(m.FORMPATH + name + ".FRM");
        if (exists >= 0 && (exists == 0 || overwriteAllowed())) {
            m.setFormFile(name);
            Designer& d = designer();
            const FileIdentity expected = d.lastFileSpec == m.FORMSPEC ? d.lastFile : chosenNow(m.FORMSPEC);
            if (saveFormTo(expected) == 0) keepName.dismiss();
        }
    }
    INPTCLOSE(1);
    REMOVEWIND(kSaveAsWindow, 1);
}

}  // namespace pavix
