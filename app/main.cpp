// Pavix: starts the terminal and runs the program until it stops.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <pavix/platform/cp437.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>

#include "app/shell.h"
#include "designer/canvas_tools_rules.h"
#include "designer/designer.h"
#include "designer/setup_rules.h"

namespace {

const char kUsage[] =
    "Usage: pavix [MONO | BW] [FORM.FRM]\n"
    "A full-screen designer of data-entry forms, saved as .FRM files.\n"
    "  MONO      the monochrome colour scheme\n"
    "  BW        window shadows and option dialogs in black and white\n"
    "  FORM.FRM  a form to open at start (a word ending in .FRM, or naming a file;\n"
    "            \"custform\" finds CUSTFORM.FRM)\n"
    "The other words are read as one text: it must be exactly MONO or BW (in any letter\n"
    "case, blanks before it allowed) to choose a scheme; anything else is ignored.\n"
    "Without MONO or BW, a NO_COLOR environment variable that is set (and not empty)\n"
    "chooses MONO.\n"
    "Keys: Alt+letter or F10 opens the menu bar. On the canvas (F1 shows them there):\n";

// The usage text with the canvas's keys, the lines of its F1 help.
std::string usageText() {
    std::string text = kUsage;
    for (const std::string& line : pavix::tools::helpLines()) text += " " + line + "\n";
    return text + "The manual page: man pavix\n";
}

// The status when the usage or the version cannot be written (as pavix-run's).
constexpr int kExitOutput = 74;

// Writes text to standard output and closes it: a full disk, a closed output or a reader
// that has gone give one line on standard error and status 74 instead of a silent 0.
int printAndEnd(const std::string& text) {
    signal(SIGPIPE, SIG_IGN);  // a reader that has gone gives EPIPE here
    int error = fcntl(STDOUT_FILENO, F_GETFD) < 0 ? errno : 0;
    for (std::size_t off = 0; error == 0 && off < text.size();) {
        const ssize_t r = write(STDOUT_FILENO, text.data() + off, text.size() - off);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) error = r == 0 ? EIO : errno;
        else off += static_cast<std::size_t>(r);
    }
    if (error == 0 && close(STDOUT_FILENO) != 0 && errno != EINTR) error = errno;
    if (error == 0) return 0;
    const std::string why = error == EBADF ? "it is closed" : std::strerror(error);
    std::fprintf(stderr, "pavix: cannot write to standard output: %s\n", why.c_str());
    return kExitOutput;
}

}  // namespace

int main(int argc, char** argv) {
    // Two conveniences of their own, never part of a colour-scheme word.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return printAndEnd(usageText());
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) return printAndEnd("Pavix 1.00\n");
    const std::vector<std::string> words(argv + 1, argv + argc);
    int status = 0;
    try {
        // Every signal that would end the program is taken, so that the open form is kept.
        pavix::TerminalOptions options;
        options.allSignals = true;
        pavix::installTerminal(options);
        status = pavix::runDesigner(words, pavix::noColorSet(std::getenv("NO_COLOR")));
    } catch (const pavix::ProgramStop& stop) {
        // Stopped from outside or by a toolkit error: the open form is kept in a copy.
        const pavix::EmergencyCopy copy = pavix::emergencySave();
        pavix::releaseBackendAtExit();
        // Paths are shown with their controls, bidirectional characters and bytes that are
        // not UTF-8 escaped: a folder's name cannot break or forge the line.
        if (!copy.path.empty())
            std::fprintf(stderr, "pavix: the open form was saved to %s\n", pavix::visibleText(copy.path).c_str());
        else if (!copy.lost.empty())
            std::fprintf(stderr, "pavix: the changes to the open form are lost: no copy could be written (%s)\n",
                         pavix::visibleText(copy.lost).c_str());
        return stop.status;
    } catch (const std::exception& e) {
        pavix::releaseBackendAtExit();
        std::fprintf(stderr, "pavix: %s\n", pavix::visibleText(e.what()).c_str());
        return 70;
    }
    pavix::releaseBackendAtExit();
    return status;
}
