// The border, shadow and date-format dialogs and the start-up preparation of their input
// screens.
#include "dialogs/options.h"

#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/numbers.h"
#include "designer/setup_rules.h"
#include "dialogs/options_rules.h"

namespace pavix {

namespace {

using options::OptionEnd;

// The dialog window under the option screens, and the preview windows above it.
constexpr int kDialogWindow = numbers::kOptionDialogWindow;
constexpr int kFirstPreview = numbers::kFirstPreviewWindow;
constexpr int kDialogBorder = 102;  // titled, double line
constexpr int kFillRows = 21;
constexpr int kFillWidth = 78;
constexpr int kBoxAttr = 112;
constexpr int kBoxStyle = 2;
constexpr int kBoxWidth = 12, kBoxRows = 3;
constexpr int kPreviewWidth = 13;
constexpr int kPreviewAttr = 112;
constexpr int kNumberAttr = 127;
constexpr int kNumberRow = 5;
using numbers::kDateFormatScreen;

struct Place {
    int row, column;
};

struct Preview {
    Place at;
    int border;
};

// The option screens' fixed look.
struct OptionScreen {
    int screen;
    int options;
    const char* title;
    const char* hint;
    std::vector<Place> boxes;  // around OK and Cancel, relative to window 9
    int previewRows;
    std::vector<Preview> previews;  // one per option, in option order
};

const OptionScreen& borderScreen() {
    static const OptionScreen s{
        options::kBorderScreen,
        options::kBorderOptions,
        options::kBorderTitle,
        options::kBorderHint,
        {{16, 21}, {16, 49}},
        15,
        {{{5, 7}, 0}, {{5, 35}, 1}, {{5, 63}, 2}},
    };
    return s;
}

const OptionScreen& shadowScreen() {
    static const OptionScreen s{
        options::kShadowScreen,
        options::kShadowOptions,
        options::kShadowTitle,
        options::kShadowHint,
        {{12, 59}, {16, 59}},
        7,
        {{{5, 10}, 1}, {{5, 35}, 11}, {{5, 60}, 21}, {{15, 10}, 31}, {{15, 35}, 41}},
    };
    return s;
}

// Draws window 0 and the objects again with the new header values and selects the current
// object again. When the form or its shadow comes down to the information line, the line is
// taken off first and set up again on top.
void redrawCanvas() {
    const int code = selectedObject();
    const bool infoOff = canvas::reachesInfoLine(formGeometry(), designer().screenRows);
    if (infoOff) INFOOFF(1);
    REBUILDCANVAS(0);
    if (infoOff) restoreInfoLine(selectionHintFor(code));
    SELECTOBJECT(-code);
}

// Window 9 with its shaded interior and the boxes around the buttons, then the previews.
void openOptionWindows(const OptionScreen& s) {
    const Designer& d = designer();
    // The dialog's fields and previews stand at fixed rows: it covers rows 1-25 on every screen.
    MAKEWIND(kDialogWindow, s.title, 1, kCentred, kScreenColumns, 25, d.colours.optionDialogColor, kDialogBorder);
    INFOPRINT(s.hint);
    const std::string shade(kFillWidth, static_cast<char>(setup::kDesktopChar));
    for (int r = 1; r <= kFillRows; ++r) WPRINT(shade, r, 1);
    WCOLOR(kBoxAttr);
    for (const Place& b : s.boxes) WBOX(b.row, b.column, kBoxWidth, kBoxRows, kBoxStyle);
    WCOLOR(d.colours.optionDialogColor);
    for (size_t i = 0; i < s.previews.size(); ++i) {
        const Preview& p = s.previews[i];
        MAKEWIND(kFirstPreview + static_cast<int>(i), "", p.at.row, p.at.column, kPreviewWidth, s.previewRows,
                 kPreviewAttr, p.border);
        WCOLOR(kNumberAttr);
        WPRINT(std::to_string(i + 1), kNumberRow, kCentred);
        WCOLOR(kPreviewAttr);
    }
}

void closeOptionWindows(const OptionScreen& s) {
    for (int w = kFirstPreview + static_cast<int>(s.previews.size()) - 1; w >= kFirstPreview; --w) REMOVEWIND(w, 1);
    REMOVEWIND(kDialogWindow, 1);
}

// Runs the option screen from the selected option until OK, Enter on an option, Cancel or
// Esc. Returns the accepted option, 0 when cancelled.
int runOptionScreen(const OptionScreen& s, int selected) {
    options::OptionLoop loop{selected, selected};
    for (;;) {
        std::vector<std::string> values = options::optionScreenTexts(s.options, loop.selected);
        int field = loop.field, only = 0, code = 0, mouseField = 0;
        FIELDINPUT(s.screen, field, "U", only, code, values, mouseField);
        // The field the action was on: Enter reports the next field in `field` and the one it
        // was pressed on in `only`; a click or a go-to key reports its field in `field`, and
        // the moves report where they went.
        loop.field = code == kActionEnter ? only : field;
        const OptionEnd end = options::optionKey(loop, s.options, code);
        if (end == OptionEnd::Accept) return loop.selected;
        if (end == OptionEnd::Cancel) return 0;
    }
}

// The option dialog around the screen: the windows, the screen, and the windows closed again
// with the canvas back as it was. Returns the accepted option, 0 when cancelled.
int optionDialog(const OptionScreen& s, int selected) {
    const int active = activeWindow();
    const int32_t cursor = GETCURS();
    CLOSEMENU(0);
    openOptionWindows(s);
    const int option = runOptionScreen(s, selected);
    closeOptionWindows(s);
    reactivateWindow(active);
    PUTCURS(cursor);
    return option;
}

void defineOptionFields(int screen) {
    const std::vector<options::OptionField>& fields = options::optionFields(screen);
    for (size_t i = 0; i < fields.size(); ++i) {
        const options::OptionField& f = fields[i];
        int hp = f.keyCharPos;
        MAKEFIELD(screen, static_cast<int>(i) + 1, options::kOptionFieldCode, f.row, f.column, f.width, f.bcol,
                  f.actcol, f.mactcol, "", std::string(1, f.hotKey), hp, f.cursorPos, 1);
    }
}

}  // namespace

void BORDERDIALOG() {
    if (designer().FORMOPEN != 1) return;
    FormHeader& h = formModel().FORMHEADER;
    const int option = optionDialog(borderScreen(), options::borderOption(h.lineKind()));
    if (option == 0) return;
    options::applyBorderOption(h, option);
    redrawCanvas();
}

void SHADOWDIALOG() {
    Designer& d = designer();
    if (d.FORMOPEN != 1) return;
    FormHeader& h = formModel().FORMHEADER;
    const int option = optionDialog(shadowScreen(), options::shadowOption(h.shadowKind()));
    if (option == 0) return;
    if (!options::applyShadowOption(h, option, d.screenRows)) {
        ERRORBOX(options::kShadowDoesNotFit);
        return;
    }
    // The old shadow may lie anywhere around the form: the whole desktop is painted again.
    const int code = selectedObject();
    INFOOFF(1);
    paintDesktop();
    REBUILDCANVAS(0);
    restoreInfoLine(selectionHintFor(code));
    SELECTOBJECT(-code);
}

void DATEFORMATDIALOG() {
    if (designer().FORMOPEN != 1) return;
    using namespace options;
    FormModel& m = formModel();
    const int button = MSGBOX(kDateFormatTitle, kDateFormatLines, kDateFormatButtons, kDateBoxRow, kDateBoxColumn,
                              kDateBoxAttr, kDateBoxButtonAttr, kDateBoxDefaultButton, kDateBoxBorder);
    switch (applyDateFormatButton(m, button)) {
        case DateFormatChange::Unchanged: return;
        case DateFormatChange::Blocked:
            MSGBOX(kFullFormatBlockedTitle, kFullFormatBlockedLines, kFullFormatBlockedButtons, kDateBoxRow,
                   kDateBoxColumn, kDateBoxAttr, kDateBoxButtonAttr, kDateBoxDefaultButton, kDateBoxBorder);
            return;
        case DateFormatChange::Changed: redrawCanvas(); return;
    }
}

void prepareOptionScreens() {
    SCREENINIT(options::kShadowScreen, SCRNROWS(), "E", setup::kOptionScreenAttr);
    defineOptionFields(options::kShadowScreen);
    SCREENINIT(options::kBorderScreen, SCRNROWS(), "E", setup::kOptionScreenAttr);
    defineOptionFields(options::kBorderScreen);
    SCREENINIT(kDateFormatScreen, SCRNROWS(), "E", setup::kOptionScreenAttr);
}

}  // namespace pavix
