// pavix-run's shell output read back by every common shell (bash, dash, zsh, ksh93, mksh,
// busybox ash): for every name the refused set lets through, eval of the output gives the
// value back exactly and runs nothing, in a script and in an interactive shell (where
// prompt hooks run); names the shells change or read are in the set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pavix/forms/formloader.h>

#include <pavix/run/runner.h>

namespace pavix::run {
namespace {

namespace fs = std::filesystem;

struct Shell {
    const char* name;
    std::vector<std::string> command;  // reads a script from its standard input
    std::vector<std::string> interactive;
};

const Shell kShells[] = {
    {"bash", {"bash", "--norc", "--noprofile", "-s"}, {"bash", "--norc", "--noprofile", "-i", "-s"}},
    {"dash", {"dash", "-s"}, {"dash", "-i", "-s"}},
    {"zsh", {"zsh", "-f", "-s"}, {"zsh", "-f", "-i", "-s"}},
    {"ksh93", {"ksh93", "-s"}, {"ksh93", "-i", "-s"}},
    {"mksh", {"mksh", "-s"}, {"mksh", "-i", "-s"}},
    {"busybox ash", {"busybox", "ash", "-s"}, {"busybox", "ash", "-i", "-s"}},
};

// A value with everything a shell could take as code, and a character beyond ASCII (é in
// code page 437).
const std::string kValue = "it's $(touch RAN) `touch RAN` ${HOME} $HOME \\ \"q\" ;|&<>*? ~ !! caf\x82";

// Ordinary field names, some close to the shells' own.
const char* const kOrdinary[] = {
    "CUSTNAME", "BALANCE",  "SINCE",   "NAME",    "VALUE",  "X",        "A1",     "TOTAL",      "CITY",
    "ZIP",      "EMAIL",    "PHONE",   "COUNT",   "DATE",   "ID",       "AMOUNT", "FIRST_NAME", "NOTE",
    "PATHNAME", "HOMEPAGE", "LANGS",   "BASHFUL", "LCD",    "PROMPTER", "TERMS",  "USERS",      "STATE",
    "RESULT",   "ANSWER",   "CONTEXT", "MARK",    "BUFFER", "KEYS",     "ORDER",  "_X",         "Q_1",
};

// The name as upper case, lower case and capitalised.
std::vector<std::string> spellings(const std::string& name) {
    std::string lower = name, cap = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 1; i < cap.size(); ++i) cap[i] = lower[i];
    std::set<std::string> all{name, lower, cap};
    return {all.begin(), all.end()};
}

// pavix-run's output for a form whose one printed field is called `name` with kValue: the
// worked example's field renamed; a name longer than a field name goes in part to --prefix.
std::string outputFor(const FormModel& sample, const std::string& name) {
    FormModel form = sample;
    const std::size_t keep = name.size() > 12 ? name.size() - 12 : 0;
    form.FIELDS[1].NAME = name.substr(keep);
    Outcome o{0, "OK", {cp437ToUtf8(kValue), "< OK >"}};  // the fields give UTF-8
    return shellOutput(form, o, name.substr(0, keep));
}

// Runs a shell with the script on its standard input in dir; its standard output.
std::string runShell(const std::vector<std::string>& command, const std::string& script, const fs::path& dir) {
    const fs::path file = dir / "script.sh";
    std::ofstream(file, std::ios::binary) << script;
    std::string line = "cd '" + dir.string() + "' && HOME=/nonexistent";
    for (const std::string& word : command) line += " '" + word + "'";
    line += " < script.sh 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    std::string out;
    if (p == nullptr) return out;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

// The script's lines for one name: the output evaluated, then what the name holds printed
// as "name=[value]". In a subshell (a script) each name starts afresh and a shell that
// refuses the assignment ends only that subshell.
std::string checkOf(const std::string& name, const std::string& output, bool subshell) {
    const std::string body =
        "out=" + shellQuote(output) + "; eval \"$out\"; printf '\\n%s=[%s]\\n' '" + name + "' \"$" + name + "\"";
    return (subshell ? "( " + body + " )" : body) + "\n";
}

// The names whose value came back exactly, read from the shell's output.
std::set<std::string> givenBack(const std::string& out, const std::string& expected) {
    std::set<std::string> ok;
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        const std::size_t eq = line.find("=[");
        if (eq != std::string::npos && line.size() > eq + 2 && line.back() == ']' &&
            line.substr(eq + 2, line.size() - eq - 3) == expected)
            ok.insert(line.substr(0, eq));
        at = end + 1;
    }
    return ok;
}

bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(ShellNames, EvalGivesEveryAllowedValueBackInEveryShellAndTheSetHoldsTheRest) {
    LoadedForm sample =
        loadFormFile((fs::path(__FILE__).parent_path().parent_path() / "forms/fixtures/SAMPLE.FRM.txt"));
    ASSERT_TRUE(sample.ok()) << sample.error;
    const std::string expected = cp437ToUtf8(kValue);

    // The names tried: ordinary ones in three spellings, every name of the set in capitals
    // and in small letters, and two of each family.
    std::vector<std::string> allowed, refused;
    for (const char* n : kOrdinary)
        for (const std::string& s : spellings(n)) (reservedShellName(s) ? refused : allowed).push_back(s);
    for (const std::string& n : reservedShellNames())
        for (const std::string& s : spellings(n)) refused.push_back(s);
    for (const std::string& f : reservedShellFamilies())
        for (const std::string& s : {f + "X", f + "ALL"}) refused.push_back(s);
    for (const std::string& n : refused) ASSERT_TRUE(reservedShellName(n)) << n;
    ASSERT_GT(allowed.size(), 60u);

    char templ[] = "/tmp/pavix-shells-XXXXXX";
    ASSERT_NE(::mkdtemp(templ), nullptr);
    const fs::path dir = templ;
    std::map<std::string, std::set<std::string>> failedIn;  // name: the shells where it failed
    for (const Shell& shell : kShells) {
        SCOPED_TRACE(shell.name);
        ASSERT_TRUE(installed(shell.command[0])) << shell.name << " is not installed (.ci/run installs it)";
        std::string script;
        for (const std::string& n : allowed) script += checkOf(n, outputFor(sample.form, n), true);
        for (const std::string& n : refused) script += checkOf(n, outputFor(sample.form, n), true);
        const std::set<std::string> back = givenBack(runShell(shell.command, script, dir), expected);
        for (const std::string& n : allowed)
            EXPECT_TRUE(back.count(n)) << n << ": eval of the output does not give the value back in " << shell.name;
        for (const std::string& n : refused)
            if (!back.count(n)) failedIn[n].insert(shell.name);
        EXPECT_FALSE(fs::exists(dir / "RAN")) << "the value ran as code in " << shell.name;

        // Interactive, all in the shell itself: a prompt hook set by a name would run here.
        std::string session;
        for (const std::string& n : allowed) session += checkOf(n, outputFor(sample.form, n), false);
        session += "exit\n";
        const std::set<std::string> shown = givenBack(runShell(shell.interactive, session, dir), expected);
        for (const std::string& n : allowed)
            EXPECT_TRUE(shown.count(n)) << n << ": not given back in an interactive " << shell.name;
        EXPECT_FALSE(fs::exists(dir / "RAN")) << "the value ran as code in an interactive " << shell.name;
        fs::remove(dir / "RAN");
    }
    // The check sees what the shells do to their own names: these come back changed or not
    // at all (the set refuses them; the examples among them).
    for (const char* n : {"SRANDOM", "EPOCHSECONDS", "EPOCHREALTIME", "FUNCNAME", "_", "status", "RANDOM", "LINENO"})
        EXPECT_TRUE(failedIn.count(n)) << n << " came back unchanged in every shell";
    // And names the shells read later, which eval itself gives back, are refused all the same.
    for (const char* n : {"PS0", "PROMPT", "NULLCMD", "READNULLCMD", "RPROMPT", "PROMPT_COMMAND", "ENV", "PATH"})
        EXPECT_TRUE(reservedShellName(n)) << n;
    std::string report;
    for (const auto& [n, shells] : failedIn) {
        report += n + " (";
        for (const std::string& s : shells) report += (s == *shells.begin() ? "" : ", ") + s;
        report += ") ";
    }
    std::cout << "[          ] names of the set that do not come back: " << report << "\n";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pavix::run
