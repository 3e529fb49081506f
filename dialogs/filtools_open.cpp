// FILTOOLS: File / Open, from the file dialog to the form on the canvas.
#include "dialogs/filtools_open.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <pavix/forms/filtools_reader.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/files.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/canvas_geometry.h"
#include "designer/designer.h"
#include "designer/menu_rules.h"
#include "filesel/dirwind.h"
#include "filesel/filewind.h"

namespace pavix {
namespace {

// Whether the file is small enough to be read as a form file, by one stat (a file that
// cannot be examined is left to the reader, which refuses it).
bool smallEnough(const std::string& directory, const std::string& name) {
    FileInfo info;
    return !files().pathInfo(directory + name, info).ok() || info.size <= kLargestFormFile;
}

void showReadError(const std::string& message, const std::string& why) {
    // The box stands with its top on row 7, centred across the screen.
    MSGBOX(message, why.empty() ? std::vector<std::string>{} : std::vector<std::string>{"  " + why + "  "}, {"OK"}, 7,
           kCentred, 15, 0, 0, 112);
}

// Whether an object from column first to last on row lies inside the window, off its side
// borders and its bottom one (a label may stand on the top border, as a title).
bool insideWindow(const FormHeader& h, int row, int first, int last) {
    return row >= h.TOP_ROW && row <= h.TOP_ROW + h.ROWS - 2 && first >= h.LEFT_COLUMN + 1 &&
           last <= h.LEFT_COLUMN + h.WIDTH - 2;
}

// The form read, on the canvas: selected, with the menus that need an open form.
void presentForm() {
    Designer& d = designer();
    if (windowOpen(menu::kTitleWindow)) REMOVEWIND(menu::kTitleWindow, 1);
    d.FORMOPEN = 1;
    setFormMenus(true);
    d.screenRows = SCRNROWS();
    PRESENTCANVAS();
}

}  // namespace

bool formWindowFits(const FormHeader& h, int screenRows) {
    if (h.BORDER < 0 || h.BORDER >= 100 || !validBorder(h.BORDER)) return false;
    if (h.WIDTH < 3 || h.ROWS < 3 || h.WIDTH > kScreenColumns || h.ROWS > screenRows) return false;
    canvas::FormGeometry g;
    g.top = h.TOP_ROW;
    g.left = h.LEFT_COLUMN;
    g.width = h.WIDTH;
    g.rows = h.ROWS;
    g.shadowKind = h.shadowKind();
    return h.TOP_ROW >= 1 && h.LEFT_COLUMN >= 1 && canvas::fitsOnScreen(g, screenRows);
}

bool formObjectsFit(const FormModel& m, int screenRows) {
    // What the toolkit would refuse to draw: the checks pavix-run makes.
    if (!formProblems(m, SetupColours{}, DisplayColours{}, screenRows).empty()) return false;
    const FormHeader& h = m.FORMHEADER;
    for (int n = 1; n <= m.NUMTEXT; ++n) {
        const LABELREC& l = m.LABELS[static_cast<std::size_t>(n)];
        const int len = std::max(1, static_cast<int>(l.TEXT.trimmed().size()));
        if (!insideWindow(h, l.ROW, l.COLUMN, l.COLUMN + len - 1)) return false;
    }
    for (int x = 1; x <= m.NUMINPT; ++x) {
        const FIELDREC& f = m.FIELDS[static_cast<std::size_t>(x)];
        if (!insideWindow(h, f.ROW, f.COLUMN, f.COLUMN + std::max(1, f.WIDTH) - 1)) return false;
    }
    return true;
}

bool chooseFormFile(std::string& directory, std::string& name) {
    std::string pattern = "*.FRM";
    directory = formModel().FORMPATH;
    int code = 0;
    OPENFILE(pattern, directory, name, code);
    return code != kActionEsc;
}

bool findFormFile(const std::string& typed, std::string& directory, std::string& name) {
    // The path state of the file dialog, as its path field would leave it, is put back after.
    DirState& d = dirState();
    const DirState kept = d;
    d = DirState{};
    d.FILESPEC = "*.FRM";
    int status = 0;
    name.clear();
    BUILDLISTS(typed, name, status);
    directory = d.DIRPATH;
    d = kept;
    return status == 1;
}

void READFORM() {
    std::string directory, name;
    if (chooseFormFile(directory, name)) readFormFrom(directory, name);
}

void readFormFrom(const std::string& directory, const std::string& name) {
    FormModel& m = formModel();
    const std::string previousPath = m.FORMPATH;
    const FormHeader previousHeader = m.FORMHEADER;
    m.FORMPATH = directory;
    m.FORMFILE = name;
    m.FORMSPEC = m.FORMPATH + m.FORMFILE;
    ReadResult r;
    std::string why;
    if (smallEnough(directory, name)) {
        r = readFormFile(m);
    } else {
        m.clearTables();
        r.flag = 1;
        r.message = kReadErrorTitle;
    }
    if (r.flag != 0 && r.fault == ReadFault::CannotOpen && r.error == 75) why = name + ": " + r.detail;
    else if (r.flag != 0 && r.fault == ReadFault::None) why = name + ": larger than 1 MiB";
    if (r.flag == 0 && (!formWindowFits(m.FORMHEADER, SCRNROWS()) || !formObjectsFit(m, SCRNROWS()))) {
        // A form made on a larger screen: the box says which size it needs.
        for (int rows : {43, 50})
            if (rows > SCRNROWS() && formWindowFits(m.FORMHEADER, rows) && formObjectsFit(m, rows)) {
                why = name + ": needs a screen of " + std::to_string(rows) + " rows";
                break;
            }
        m.clearTables();
        m.FORMHEADER = previousHeader;
        r.flag = 1;
        r.message = kReadErrorTitle;
    }
    if (r.flag != 0) {
        m.FORMFILE.clear();
        m.FORMPATH = previousPath;
        designer().FORMOPEN = 0;
        showReadError(r.message, why);
        return;
    }
    designer().lastFileSpec = m.FORMSPEC;
    designer().lastFile = r.identity;
    presentForm();
}

}  // namespace pavix
