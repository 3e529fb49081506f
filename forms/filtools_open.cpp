// FILTOOLS: File / Open, from the file dialog to the form on the canvas.
#include "forms/filtools_open.h"

#include <cstdint>
#include <string>

#include <pavix/forms/filtools_reader.h>
#include <pavix/platform/files.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "app/canvas.h"
#include "app/canvas_geometry.h"
#include "app/designer.h"
#include "app/menu_rules.h"
#include "filesel/dirwind.h"
#include "filesel/filewind.h"

namespace pavix {
namespace {

// The largest file taken for a form file: far more than the tables can fill (about 50 000
// bytes), and little enough that a mistaken choice of a huge file is refused at once.
constexpr std::uint64_t kLargestFormFile = 1 << 20;

// Whether the file is small enough to be read as a form file, by one stat (a file that
// cannot be examined is left to the reader, which refuses it).
bool smallEnough(const std::string& directory, const std::string& name) {
    FileInfo info;
    return !files().pathInfo(directory + name, info).ok() || info.size <= kLargestFormFile;
}

void showReadError(const std::string& message) {
    // The box stands with its top on row 7, centred across the screen.
    MSGBOX(message, {}, {"OK"}, 7, kCentred, 15, 0, 0, 112);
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
    if (h.WIDTH < 3 || h.ROWS < 3 || h.WIDTH > 80 || h.ROWS > screenRows) return false;
    canvas::FormGeometry g;
    g.top = h.TOP_ROW;
    g.left = h.LEFT_COLUMN;
    g.width = h.WIDTH;
    g.rows = h.ROWS;
    g.shadowKind = h.shadowKind();
    return h.TOP_ROW >= 1 && h.LEFT_COLUMN >= 1 && canvas::fitsOnScreen(g, screenRows);
}

void READFORM() {
    FormModel& m = formModel();
    const std::string previousPath = m.FORMPATH;
    const FormHeader previousHeader = m.FORMHEADER;
    std::string pattern = "*.FRM", directory = m.FORMPATH, name;
    int code = 0;
    OPENFILE(pattern, directory, name, code);
    if (code == kActionEsc) return;

    m.FORMPATH = directory;
    m.FORMFILE = name;
    m.FORMSPEC = m.FORMPATH + m.FORMFILE;
    ReadResult r;
    if (smallEnough(directory, name)) {
        r = readFormFile(m);
    } else {
        m.clearTables();
        r.flag = 1;
        r.message = kReadErrorTitle;
    }
    if (r.flag == 0 && !formWindowFits(m.FORMHEADER, SCRNROWS())) {
        m.clearTables();
        m.FORMHEADER = previousHeader;
        r.flag = 1;
        r.message = kReadErrorTitle;
    }
    if (r.flag != 0) {
        m.FORMFILE.clear();
        m.FORMPATH = previousPath;
        designer().FORMOPEN = 0;
        showReadError(r.message);
        return;
    }
    presentForm();
}

}  // namespace pavix
