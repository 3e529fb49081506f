// INPTWIND: input screens, field definitions and the editing loop.
#include "toolkit/inptwind.h"

#include "toolkit/tallow.h"

namespace pavix {

// Holds one input engine object, created on first use and shared by every caller, and derives the
// allowed screen numbers and the date separator from shared settings.
InputEngine& inputEngine() {
    static InputEngine e;
    return e;
}

// Assigns into the existing object, so references already taken from inputEngine() stay valid.
void resetInputEngine() { inputEngine() = InputEngine{}; }

bool validScreen(int s) {
    int ctx = toolkit().dialogContext;
    // An out-of-range context counts as 0, which allows screens 1-10; context 2 allows 1-12.
    if (ctx < 0 || ctx > 3) ctx = 0;
    return s >= 1 && s <= 10 + ctx;
}

bool selectInputField(int, int) { return false; }

char dateSeparator() {
    int f = inputEngine().dateFormat;
    // Keeps the index inside the literal: format 5 gives '.', while 0 or 7 falls back to format 1,
    // '-'.
    if (f < 1 || f > 6) f = 1;
    return "-/-/.-"[f - 1];
}

}  // namespace pavix

void INPTINIT(int, int, int, int, int) {}
void SCREENINIT(int, int, const std::string&, int) {}
void MAKEFIELD(int, int, int, int, int, int, int, int, int, const std::string&, const std::string&, int&, int, int) {}
void MAKEFIELD(int, int, int, int, int, int, int, int, int, const std::string&, const std::string&, const int&, int, int) {}
void FIELDINPUT(int, int&, const std::string&, int&, int& code, std::vector<std::string>&, int&) { code = 0; }
void SHOWFIELD(int, int, const std::string&) {}
int FIELDAT(int) { return 0; }
void INPTCLOSE(int) {}
std::string NUMFORMAT(const std::string& v) { return v; }
int FIELDCHECK(std::string&) { return 1; }
int32_t DIGITVALUE(const std::string&) { return 0; }
