// An application that uses a form designed in Pavix: it loads SAMPLE.FRM (or the file
// named on its command line), builds it with the form's SETUP and DISPLAY procedures and
// runs it until OK or Esc, then prints the name typed (the form's code page 437 text as
// UTF-8). The form is shown on the terminal also when the output goes to a file or a pipe
// (sample_form SAMPLE.FRM > out).
#include <cstdio>
#include <string>
#include <vector>

#include <pavix/forms/formloader.h>
#include <pavix/platform/cp437.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>
#include <pavix/toolkit/toolkit.h>

using namespace pavix;

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "SAMPLE.FRM";
    const LoadedForm f = loadFormFile(path);
    if (!f.ok()) {
        std::fprintf(stderr, "%s\n", f.error.c_str());
        return 2;
    }
    std::vector<std::string> values(static_cast<std::size_t>(f.form.NUMINPT));
    int code = 0;
    try {
        installBackend(makeTerminalBackend());
        INITWIND(1, 1, 8, 0, 15);
        INPTINIT(1, 1, 1, 1, 1);
        MOUSEON(1);
        SCREENINIT(1, SCRNROWS(), "E", 14);
        // The two procedures of the form file, with the colours of the application.
        auto problems = formDisplay(f.form, 1, DisplayColours{23, 14});
        if (problems.empty()) problems = formSetup(f.form, 1, SetupColours{});
        if (!problems.empty()) {
            releaseBackend();
            for (const auto& p : problems) std::fprintf(stderr, "%s: %s\n", path.c_str(), p.what.c_str());
            return 2;
        }
        for (int x = 1; x <= f.form.NUMINPT; ++x)
            if (f.form.FIELDS[static_cast<std::size_t>(x)].TYPE == kButtonField)
                values[static_cast<std::size_t>(x - 1)] =
                    buttonText(f.form.FIELDS[static_cast<std::size_t>(x)].NAME.trimmed());
        int field = 1, only = 0, mouseField = 0;
        do {
            only = 0;
            FIELDINPUT(1, field, "", only, code, values, mouseField);
        } while (code != 27 && code != 50 && code != 100 && code != 13);
        REMOVEWIND(1, 1);
    } catch (const ProgramStop& stop) {
        // A toolkit error (shown on the screen) or a signal.
        releaseBackend();
        return stop.status;
    } catch (const TerminalUnavailable& e) {
        std::fprintf(stderr, "sample_form: %s\n", e.what());
        return 70;
    }
    releaseBackend();
    if (code == 27) return 1;
    for (int x = 1; x <= f.form.NUMINPT; ++x)
        if (f.form.FIELDS[static_cast<std::size_t>(x)].TYPE != kButtonField)
            std::printf("%s: %s\n", f.form.FIELDS[static_cast<std::size_t>(x)].NAME.trimmed().c_str(),
                        utf8FromCp437(trimBlanks(values[static_cast<std::size_t>(x - 1)])).c_str());
    return 0;
}
