// The designer's state and the services its dialogs and its shell call: the desktop, the menus'
// state, the information line, the error box, saving, the save question and the emergency copy.
#include "designer/designer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/files.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/changes.h"
#include "designer/menu_rules.h"
#include "designer/setup_rules.h"
#include "designer/texts.h"

namespace pavix {

Designer& designer() {
    static Designer d;
    return d;
}

void paintDesktopRow(int row) {
    APRINT(1, std::string(kScreenColumns, static_cast<char>(setup::kDesktopChar)), row, 1, setup::kDesktopAttr);
}

void paintDesktop() {
    for (int r = 1; r <= SCRNROWS(); ++r) paintDesktopRow(r);
}

void setFormMenus(bool formOpen) {
    const int attr = formOpen ? 0 : designer().colours.GREYCOLOR;
    for (const menu::MenuPart& p : menu::formMenus()) MENUSTATE(p.menu, p.item == 0 ? -1 : p.item, attr);
    // The bar shows while no form is open; with a form it shows only during a menu run.
    if (!formOpen) MENUDRAW(designer().colours.menuBarColor, designer().colours.menuHotColor);
}

void restoreInfoLine(const std::string& hint) {
    paintDesktopRow(SCRNROWS());
    INFOSET(SCRNROWS(), setup::kInfoLineColumn, setup::kInfoLineWidth, designer().colours.INFOCOLOR);
    INFOPRINT(hint);
}

void ERRORBOX(const std::string& text) {
    MSGBOX(texts::kErrorBoxTitle, menu::errorBoxLines(text), texts::kErrorBoxButtons, menu::kBoxRow, menu::kBoxColumn,
           menu::kBoxAttr, menu::kBoxButtonAttr, menu::kBoxDefaultButton, menu::kBoxBorder);
}

int SAVEFORM() {
    Designer& d = designer();
    const FormModel& m = formModel();
    return saveFormTo(d.lastFileSpec == m.FORMSPEC ? d.lastFile : FileIdentity{});
}

int saveFormTo(const FileIdentity& expected) {
    Designer& d = designer();
    const FormModel& m = formModel();
    FileIdentity written;
    SaveResult r = saveFormFile(m, expected, &written);
    if (r.changed) {
        // Someone else saved or replaced the file since this form was read or saved.
        if (MSGBOX(texts::kFileChangedTitle, texts::kFileChangedLines, {"Yes", "No"}, 7, kCentred, 15, 0, 0, 112) != 1)
            return 1;
        // Yes: whatever the file holds now, but still only through the link that was there.
        FileIdentity sameLink;
        sameLink.link = expected.link;
        r = saveFormFile(m, sameLink, &written);
    }
    if (r.flag != 0) {
        // The box stands with its top on row 7, centred across the screen; a link that is not
        // followed is named, with what it leads to.
        MSGBOX(r.message, r.refusal.empty() ? std::vector<std::string>{} : menu::messageLines(r.refusal), {"OK"}, 7,
               kCentred, 15, 0, 0, 112);
    } else {
        d.lastFileSpec = m.FORMSPEC;
        d.lastFile = written;
        formSaved();
        postMessage(" Saved " + formModel().FORMSPEC + " ");
    }
    return r.flag;
}

void SAVEPROMPT(int& cancel) {
    askToSave(cancel);
    if (cancel == menu::kGoOn) closeOpenForm();
}

void askToSave(int& cancel) {
    cancel = menu::kGoOn;
    Designer& d = designer();
    if (d.FORMOPEN != 1) return;
    // A form that is as its file needs no question: it is closed as with No.
    constexpr int kNoButton = 2;
    int answer = !formChanged()
                     ? kNoButton
                     : MSGBOX(texts::kSavePrompt, {}, texts::kSavePromptButtons, menu::kBoxRow, menu::kBoxColumn,
                              menu::kBoxAttr, menu::kBoxButtonAttr, menu::kBoxDefaultButton, menu::kBoxBorder);
    switch (menu::saveAnswer(answer)) {
        case menu::SaveAnswer::Cancel: cancel = menu::kCancelled; return;
        case menu::SaveAnswer::Save:
            if (SAVEFORM() != 0) {
                cancel = menu::kCancelled;
                return;
            }
            break;
        case menu::SaveAnswer::Discard: break;
    }
}

void closeOpenForm() {
    Designer& d = designer();
    if (d.FORMOPEN != 1) return;
    for (int w = 1; w <= kLastProgramWindow; ++w)
        if (windowOpen(w)) REMOVEWIND(w, 1);
    d.FORMOPEN = 0;
}

EmergencyCopy emergencySave() {
    if (designer().FORMOPEN != 1 || !formChanged()) return {};
    const FormModel& m = formModel();
    if (m.FORMSPEC.empty()) return {};
    const size_t slash = m.FORMSPEC.rfind('/');
    const std::string name = (slash == std::string::npos ? m.FORMSPEC : m.FORMSPEC.substr(slash + 1)) + ".save";
    std::vector<std::string> dirs = {slash == std::string::npos ? "" : m.FORMSPEC.substr(0, slash + 1)};
    auto asDirectory = [](const char* v) { return std::string(v) + (v[std::strlen(v) - 1] == '/' ? "" : "/"); };
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') dirs.push_back(asDirectory(home));
    const char* temp = std::getenv("TMPDIR");
    dirs.push_back(temp != nullptr && *temp != '\0' ? asDirectory(temp) : "/tmp/");
    const std::string text = formFileText(m);
    EmergencyCopy out;
    std::vector<std::string> tried;
    for (const std::string& dir : dirs) {
        if (std::find(tried.begin(), tried.end(), dir) != tried.end()) continue;
        tried.push_back(dir);
        const FileStatus st = files().writeCopy(dir + name, text, out.path);
        if (st.ok()) {
            out.lost.clear();
            return out;
        }
        out.lost += (out.lost.empty() ? "" : "; ") + (dir.empty() ? std::string("./") : dir) + name + ": " + st.detail;
    }
    out.path.clear();
    return out;
}

}  // namespace pavix
