// The two documents the programs point to, TALLOW.DOC (the toolkit reference) and PAVIX.DOC
// (the designer and the form file), checked against what they describe so that they cannot
// drift: every routine and type of the installed headers is named, the form file listing and
// its DATA line columns are the writer's, the error texts and date formats are the
// toolkit's, pavix-run's options and exit statuses are those of its --help, and both
// documents are installed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/kb.h>
#include <pavix/toolkit/toolkit.h>

#include "docs/declarations.h"

namespace pavix::docs {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = PAVIX_SOURCE_DIR;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

const std::string& tallowDoc() {
    static const std::string text = readFile(kSource / "docs/TALLOW.DOC");
    return text;
}

const std::string& pavixDoc() {
    static const std::string text = readFile(kSource / "docs/PAVIX.DOC");
    return text;
}

// What a shell command prints on its standard output.
std::string commandOutput(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int st = pclose(p);
    if (status != nullptr) *status = st;
    return out;
}

// The project installed (as `make install` does) into a prefix of this test's own.
fs::path installedPrefix(const std::string& name) {
    const fs::path prefix = fs::path(PAVIX_BUILD_DIR) / "tests" / ("docs-install-" + name);
    fs::remove_all(prefix);
    int status = 0;
    const std::string out = commandOutput(std::string("'") + PAVIX_CMAKE + "' --install '" + PAVIX_BUILD_DIR +
                                              "' --prefix '" + prefix.string() + "' 2>&1",
                                          &status);
    EXPECT_EQ(status, 0) << out;
    return prefix;
}

// Whether `text` names `name` as a word (with `call`, directly followed by "(").
bool names(const std::string& text, const std::string& name, bool call) {
    for (size_t p = text.find(name); p != std::string::npos; p = text.find(name, p + 1)) {
        const size_t e = p + name.size();
        if (p > 0 && detail::identChar(text[p - 1])) continue;
        if (call ? e < text.size() && text[e] == '(' : e >= text.size() || !detail::identChar(text[e])) return true;
    }
    return false;
}

// The header reader finds what a user can call and nothing of what is hidden.
TEST(DocsHeaderNames, FindFunctionsMembersAndTypesButNothingHidden) {
    const std::string header = R"H(#pragma once
#include <string>  // "not(a call)"
namespace pavix {
// void COMMENTED(int);
[[noreturn]] void TOOLERR(int n);
std::vector<std::string> lines(const Form& f, int n = count(3));
constexpr int labelObject(int n) {
    return helper(n);
}
enum KeyCode : int { kTab = 9, kEnter = scan(13) };
enum : int { kBit = 1 << 11 };
template <typename... T>
class Guard {
public:
    explicit Guard(T&... slots) : slots_(slots...) {}
    ~Guard() { restore(); }
    void dismiss() { armed_ = false; }
    Guard& operator=(const Guard&) = delete;
private:
    void hidden();
    struct Inner { void alsoHidden(); };
};
struct Event {
    enum Kind { None, Key } kind = None;
    std::function<std::string(int, int)> moveTo;
    std::vector<int> cells = std::vector<int>(80 * 25);
    friend bool operator==(const Event&, const Event&) = default;
    virtual void present(int image) = 0;
    void shown() override;
protected:
    virtual int openFile(int fd) = 0;
};
inline constexpr char kTitle[] = " Error (reading) ";
}  // namespace pavix
)H";
    const Declared d = declaredNames(header);
    EXPECT_EQ(d.functions, (std::set<std::string>{"TOOLERR", "lines", "labelObject", "dismiss", "present"}));
    EXPECT_EQ(d.types, (std::set<std::string>{"KeyCode", "Guard", "Event"}));
}

// Every routine (function, member function) and type an installed header declares is named
// in one of the two documents: a routine followed by "(", a type as a word.
TEST(Docs, NameEveryRoutineAndTypeOfTheInstalledHeaders) {
    const fs::path include = installedPrefix("headers") / "include" / "pavix";
    ASSERT_TRUE(fs::is_directory(include)) << include;
    const std::string docs = tallowDoc() + pavixDoc();
    int headers = 0, routines = 0;
    for (const auto& entry : fs::recursive_directory_iterator(include)) {
        if (entry.path().extension() != ".h") continue;
        ++headers;
        const std::string header = "pavix/" + fs::relative(entry.path(), include).string();
        EXPECT_TRUE(names(tallowDoc(), header, false)) << "TALLOW.DOC does not name the header " << header;
        const Declared d = declaredNames(readFile(entry.path()));
        for (const std::string& f : d.functions) {
            ++routines;
            EXPECT_TRUE(names(docs, f, true))
                << header << " declares " << f << "(), which the documents do not name: describe it in docs/TALLOW.DOC";
        }
        for (const std::string& t : d.types)
            EXPECT_TRUE(names(docs, t, false)) << header << " declares the type " << t
                                               << ", which the documents do not name: describe it in docs/TALLOW.DOC";
    }
    EXPECT_GT(headers, 10);
    EXPECT_GT(routines, 100);
    fs::remove_all(include.parent_path().parent_path());
}

// `make install` puts both documents, as they are in docs/, under share/doc/pavix.
TEST(Docs, AreInstalledUnderShareDocPavix) {
    const fs::path prefix = installedPrefix("files");
    for (const char* name : {"TALLOW.DOC", "PAVIX.DOC"}) {
        const fs::path installed = prefix / "share/doc/pavix" / name;
        ASSERT_TRUE(fs::exists(installed)) << installed;
        EXPECT_EQ(readFile(installed), readFile(kSource / "docs" / name)) << name;
    }
    fs::remove_all(prefix);
}

// Plain text: printable ASCII lines of at most 79 columns, no tabs, no trailing blanks, every
// line ended by a line feed.
TEST(Docs, ArePlainTextOfAtMost79Columns) {
    for (const auto& [name, text] : {std::pair{"TALLOW.DOC", tallowDoc()}, std::pair{"PAVIX.DOC", pavixDoc()}}) {
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.back(), '\n') << name;
        int n = 0;
        for (const std::string& line : linesOf(text)) {
            ++n;
            EXPECT_LE(line.size(), 79u) << name << " line " << n << ": " << line;
            EXPECT_TRUE(line.empty() || line.back() != ' ') << name << " line " << n << " ends in a blank";
            for (unsigned char c : line)
                EXPECT_TRUE(c >= 32 && c < 127) << name << " line " << n << " holds byte " << int(c);
        }
    }
}

// The worked example as the form file reader and writer have it.
FormModel workedExample() {
    LoadedForm f = loadFormText(readFile(kSource / "tests/forms/fixtures/SAMPLE.FRM.txt"), "SAMPLE.FRM");
    EXPECT_TRUE(f.ok()) << f.error;
    f.form.FORMFILE = "SAMPLE.FRM";
    return f.form;
}

// PAVIX.DOC's listing of SAMPLE.FRM: numbered lines "NN text"; a line too long for the page
// ends in "\" and goes on after the three blanks that begin the next line.
std::vector<std::string> documentedListing(int& firstNumberWrong) {
    const std::vector<std::string> doc = linesOf(pavixDoc());
    std::vector<std::string> listing;
    firstNumberWrong = 0;
    size_t i = 0;
    while (i < doc.size() && doc[i] != "---- SAMPLE.FRM begins ----") ++i;
    for (++i; i < doc.size() && doc[i] != "---- SAMPLE.FRM ends ----"; ++i) {
        std::string line = doc[i];
        const int number = std::atoi(line.substr(0, 2).c_str());
        if (number != static_cast<int>(listing.size()) + 1 && firstNumberWrong == 0)
            firstNumberWrong = static_cast<int>(listing.size()) + 1;
        std::string text = line.size() > 3 ? line.substr(3) : "";
        while (!text.empty() && text.back() == '\\' && i + 1 < doc.size()) {
            text.pop_back();
            ++i;
            text += doc[i].substr(std::min<size_t>(3, doc[i].size()));
        }
        listing.push_back(text);
    }
    return listing;
}

// The listing is the writer's text for the worked example, line for line (trailing blanks,
// which a page cannot show, aside: the description says where they are).
TEST(DocsFormFile, ListingIsTheWritersOutputForTheWorkedExample) {
    int wrongNumber = 0;
    const std::vector<std::string> listing = documentedListing(wrongNumber);
    const std::vector<std::string> written = formFileLines(workedExample());
    EXPECT_EQ(wrongNumber, 0) << "the listing's line numbers go wrong at line " << wrongNumber;
    ASSERT_EQ(listing.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(listing[i], rtrim(written[i])) << "line " << i + 1;
}

// The column lines of PAVIX.DOC ("    DATA TYPE,CODE,..."), one for each kind of DATA line:
// the worked example's values put into the documented columns give the writer's DATA lines,
// for every field, for the window and for every label.
TEST(DocsFormFile, DataLineColumnsAreInTheWritersOrder) {
    const FormModel m = workedExample();
    const std::vector<std::string> written = formFileLines(m);
    const auto writes = [&](const std::string& line) {
        return std::find(written.begin(), written.end(), line) != written.end();
    };
    const auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    std::map<std::string, int> kinds;
    const std::regex columns(R"(^ +DATA ([A-Z_$]+(,[A-Z_$0-9]+)+)$)");
    for (const std::string& line : linesOf(pavixDoc())) {
        std::smatch match;
        if (!std::regex_match(line, match, columns)) continue;
        std::vector<std::string> names;
        std::istringstream in(match[1].str());
        for (std::string n; std::getline(in, n, ',');) names.push_back(n);
        const auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
        const std::string kind = has("TYPE") ? "field" : has("TOP_ROW") ? "window" : has("TEXT") ? "label" : "?";
        ++kinds[kind];
        const int records = kind == "field" ? m.NUMINPT : kind == "label" ? m.NUMTEXT : 1;
        for (int r = 1; r <= records; ++r) {
            const FIELDREC& f = m.FIELDS[static_cast<size_t>(r)];
            const LABELREC& l = m.LABELS[static_cast<size_t>(r)];
            const FormHeader& h = m.FORMHEADER;
            const std::map<std::string, std::string> value =
                kind == "field" ? std::map<std::string, std::string>{{"TYPE", std::to_string(f.TYPE)},
                                                                     {"CODE", std::to_string(f.CODE)},
                                                                     {"ROW", std::to_string(f.ROW)},
                                                                     {"COLUMN", std::to_string(f.COLUMN)},
                                                                     {"WIDTH", std::to_string(f.WIDTH)},
                                                                     {"RESTRICT$", quoted(f.RESTRICT.trimmed())},
                                                                     {"GOTO$", quoted(f.GOTO.trimmed())},
                                                                     {"HOTCHARPOS", std::to_string(f.HOTCHARPOS)},
                                                                     {"CURPOS", std::to_string(f.CURPOS)},
                                                                     {"BRACKET", std::to_string(f.BRACKET)}}
                : kind == "window"
                    ? std::map<std::string, std::string>{{"TOP_ROW", std::to_string(h.TOP_ROW)},
                                                         {"LEFT_COLUMN", std::to_string(h.LEFT_COLUMN)},
                                                         {"WIDTH", std::to_string(h.WIDTH)},
                                                         {"ROWS", std::to_string(h.ROWS)},
                                                         {"BORDER", std::to_string(h.BORDER)},
                                                         {"DATEFORMAT", std::to_string(h.DATEFORMAT)},
                                                         {"9999", "9999"}}
                    : std::map<std::string, std::string>{{"ROW", std::to_string(l.ROW)},
                                                         {"COLUMN", std::to_string(l.COLUMN)},
                                                         {"TEXT", quoted(l.TEXT.trimmed())},
                                                         {"KEY_CHAR_POSITION", std::to_string(l.KEY_CHAR_POSITION)},
                                                         {"9999", "9999"}};
            std::string expected = "DATA ";
            for (size_t k = 0; k < names.size(); ++k) {
                const auto v = value.find(names[k]);
                ASSERT_NE(v, value.end()) << "PAVIX.DOC: " << line << ": no " << kind << " column " << names[k];
                expected += (k > 0 ? "," : "") + v->second;
            }
            EXPECT_TRUE(writes(expected))
                << "PAVIX.DOC documents " << line << ", so " << kind << " " << r << " would be written as " << expected;
        }
    }
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"field", 1}, {"label", 1}, {"window", 1}}));
}

// TALLOW.DOC gives every toolkit error on a line of its own as the error box shows it
// ("  ERROR 5:BAD BORDER").
TEST(DocsToolkit, ListEveryErrorTextAsTheErrorBoxShowsIt) {
    const std::vector<std::string> doc = linesOf(tallowDoc());
    for (int n = 1; n <= 30; ++n) {
        const std::string message = errorMessage(n);
        if (message.back() == ':') continue;  // a number the toolkit does not use
        EXPECT_NE(std::find(doc.begin(), doc.end(), "  " + message), doc.end()) << "TALLOW.DOC lacks " << message;
    }
}

// The key codes of TALLOW.DOC ("Tab 9", "F7 16640", ...) are those GETKEY returns.
TEST(DocsToolkit, KeyCodesAreTheKeyboardsOwn) {
    const std::string& doc = tallowDoc();
    const size_t from = doc.find("Key codes (GETKEY");
    const size_t to = doc.find("Action codes", from);
    ASSERT_NE(from, std::string::npos);
    const std::string table = doc.substr(from, to - from);
    const std::pair<const char*, int> keys[] = {
        {"Backspace", kBackspace},
        {"Tab", kTab},
        {"Enter", kEnter},
        {"Esc", kEsc},
        {"Space", kSpace},
        {"Alt+Backspace", kAltBackspace},
        {"Shift+Tab", kShiftTab},
        {"F1", kF1},
        {"F2", kF2},
        {"F3", kF3},
        {"F4", kF4},
        {"F5", kF5},
        {"F6", kF6},
        {"F7", kF7},
        {"F8", kF8},
        {"F9", kF9},
        {"F10", kF10},
        {"Home", kHome},
        {"Up", kUp},
        {"PgUp", kPgUp},
        {"Left", kLeft},
        {"Right", kRight},
        {"End", kEnd},
        {"Down", kDown},
        {"PgDn", kPgDn},
        {"Ins", kIns},
        {"Del", kDel},
        {"Ctrl+End", kCtrlEnd},
        {"Ctrl+Home", kCtrlHome},
    };
    for (const auto& [name, code] : keys) {
        const std::regex entry("(^|[ \\n])" + std::regex_replace(std::string(name), std::regex("\\+"), "\\+") +
                               " ([0-9]+)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(table, m, entry)) << "TALLOW.DOC gives no key code for " << name;
        EXPECT_EQ(std::stoi(m[2]), code) << name;
    }
}

// The INPTINIT date formats of TALLOW.DOC ("  3   DD-MM-YYYY   DD-MM-YY   31-12-1994  31-12-94"):
// all six, each example a valid date in its format and in the layout shown.
TEST(DocsToolkit, DateFormatsOfInptinitAreTheEnginesOwn) {
    const std::regex row(R"(^ +([0-9]) +([MDY./-]{10}) +([MDY./-]{8}) +([0-9./-]{10}) +([0-9./-]{8})$)");
    const auto fits = [](const std::string& layout, const std::string& date) {
        if (layout.size() != date.size()) return false;
        for (size_t i = 0; i < layout.size(); ++i)
            if (std::string("MDY").find(layout[i]) == std::string::npos ? layout[i] != date[i] : !isdigit(date[i]))
                return false;
        return true;
    };
    std::set<int> formats;
    for (const std::string& line : linesOf(tallowDoc())) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const int format = std::stoi(m[1]);
        formats.insert(format);
        EXPECT_TRUE(fits(m[2], m[4]) && fits(m[3], m[5])) << line;
        EXPECT_TRUE(validDate(m[4], 10, format)) << line;
        EXPECT_TRUE(validDate(m[5], 8, format)) << line;
    }
    EXPECT_EQ(formats, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// A program of the documents built against the project installed into a prefix of its own
// with CMake (find_package(Pavix), linked to `libraries`), in `work`/build/doc_program; false
// (with the failure added) when it does not build.
bool buildsAgainstTheInstalledLibrary(const std::string& name, const std::string& program, const std::string& libraries,
                                      fs::path& work) {
    const fs::path prefix = installedPrefix(name);
    work = prefix.parent_path() / ("docs-" + name + "-program");
    fs::remove_all(work);
    fs::create_directories(work / "src");
    std::ofstream(work / "src/main.cpp") << program;
    std::ofstream(work / "src/CMakeLists.txt") << "cmake_minimum_required(VERSION 3.20)\n"
                                                  "project(DocProgram LANGUAGES CXX)\n"
                                                  "find_package(Pavix REQUIRED)\n"
                                                  "add_executable(doc_program main.cpp)\n"
                                                  "target_link_libraries(doc_program PRIVATE "
                                               << libraries << ")\n";
    const std::string cmake = std::string("'") + PAVIX_CMAKE + "'";
    int status = 0;
    std::string out = commandOutput(cmake + " -S '" + (work / "src").string() + "' -B '" + (work / "build").string() +
                                        "' -DCMAKE_PREFIX_PATH='" + prefix.string() + "' 2>&1",
                                    &status);
    if (status == 0) out = commandOutput(cmake + " --build '" + (work / "build").string() + "' 2>&1", &status);
    fs::remove_all(prefix);
    if (status != 0) ADD_FAILURE() << "TALLOW.DOC's program does not build:\n" << out << "\n" << program;
    return status == 0;
}

// The program of TALLOW.DOC's worked example (the indented block from "#include <cstdio>" to
// the end of main) builds against the installed library, and refuses a missing form with
// the loader's message and status 2 before it needs a terminal.
TEST(DocsToolkit, WorkedExampleBuildsAgainstTheInstalledLibrary) {
    const std::vector<std::string> doc = linesOf(tallowDoc());
    auto line = std::find(doc.begin(), doc.end(), "    #include <cstdio>");
    ASSERT_NE(line, doc.end()) << "TALLOW.DOC has no example program";
    std::string program;
    for (; line != doc.end() && *line != "    }"; ++line) program += (line->size() > 4 ? line->substr(4) : "") + "\n";
    program += "}\n";

    fs::path work;
    ASSERT_TRUE(buildsAgainstTheInstalledLibrary("example", program, "Pavix::loader Pavix::terminal", work));
    int status = 0;
    const std::string out = commandOutput("cd '" + work.string() + "' && ./build/doc_program 2>&1 </dev/null", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    EXPECT_NE(out.find("SAMPLE.FRM"), std::string::npos) << out;
    fs::remove_all(work);
}

// The example of TALLOW.DOC's chapter on the C++ layer (the indented block after "Forms:")
// builds against the installed library through Pavix::Pavix, and without a terminal ends in
// the layer's TerminalError.
TEST(DocsLayer, ExampleBuildsAgainstTheInstalledLibrary) {
    const std::vector<std::string> doc = linesOf(tallowDoc());
    auto line = std::find(doc.begin(), doc.end(), "Forms:");
    ASSERT_NE(line, doc.end()) << "TALLOW.DOC's chapter on the C++ layer has no \"Forms:\" example";
    std::string block;
    for (++line; line != doc.end() && (line->empty() || line->rfind("    ", 0) == 0); ++line)
        if (!line->empty()) block += "        " + line->substr(4) + "\n";
    ASSERT_NE(block.find("pavix::Form::load"), std::string::npos) << block;
    const std::string program = "#include <cstdio>\n#include <pavix/pavix.h>\nint main() {\n    try {\n" + block +
                                "    } catch (const pavix::TerminalError& e) {\n"
                                "        std::printf(\"terminal: %s\\n\", e.what());\n        return 3;\n    }\n}\n";

    fs::path work;
    ASSERT_TRUE(buildsAgainstTheInstalledLibrary("layer", program, "Pavix::Pavix", work));
    fs::copy_file(kSource / "examples/customer/CUSTOMER.FRM", work / "CUSTOMER.FRM");
    int status = 0;
    const std::string out =
        commandOutput("cd '" + work.string() + "' && setsid ./build/doc_program 2>&1 </dev/null", &status);
    EXPECT_EQ(WEXITSTATUS(status), 3) << out;
    EXPECT_EQ(out, "terminal: this program runs in a terminal: start it from a terminal window\n");
    fs::remove_all(work);
}

// PAVIX.DOC names every option of pavix-run's --help and gives every exit status it lists.
TEST(DocsRunner, NameEveryOptionAndExitStatusOfPavixRun) {
    const std::string help = commandOutput(std::string("'") + PAVIX_RUN + "' --help");
    ASSERT_NE(help.find("Usage"), std::string::npos) << help;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string o = it->str();
        EXPECT_TRUE(names(pavixDoc(), o, false))
            << "docs/PAVIX.DOC does not name pavix-run's option " << o << " (section 7)";
    }
    const std::vector<std::string> doc = linesOf(pavixDoc());
    const auto table = std::find(doc.begin(), doc.end(), "Exit statuses of pavix-run");
    ASSERT_NE(table, doc.end()) << "PAVIX.DOC has no \"Exit statuses of pavix-run\"";
    const auto documented = [&](const std::string& status) {
        for (auto l = table; l != doc.end() && l != table + 30; ++l)
            if (std::regex_search(*l, std::regex("^ +" + status + " "))) return true;
        return false;
    };
    const std::string statuses = help.substr(help.find("Exit status"));
    const std::regex status(R"(\n +([0-9]+) )");
    int found = 0;
    for (auto it = std::sregex_iterator(statuses.begin(), statuses.end(), status); it != std::sregex_iterator();
         ++it, ++found)
        EXPECT_TRUE(documented((*it)[1]))
            << "docs/PAVIX.DOC does not give pavix-run's exit status " << (*it)[1] << " (section 7)";
    EXPECT_GE(found, 5);
}

}  // namespace
}  // namespace pavix::docs
