// The printer: the destinations PAVIX_PRINTER names, a file appended to line by line, a
// command fed the whole printout as one run, and the errors after which the same step is
// tried again: a file that cannot be written, a command that fails, cannot be started or
// takes no input.
#include <pavix/platform/printer.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

// The printout every test sends: two lines, a form feed, a line with shell characters that
// must arrive as text.
const std::vector<std::string> kSteps = {"Form data........", "    Width................. 60 ", "\f",
                                         "$(touch INJECTED) `touch INJECTED`; touch INJECTED"};
const std::string kBytes =
    "Form data........\n    Width................. 60 \n\f\n$(touch INJECTED) `touch INJECTED`; touch INJECTED\n";

struct Outcome {
    int errors = 0;
    std::vector<int> codes;  // error numbers in order
};

// Prints kSteps and ends the printout. After a failed step fix() is called and the same step
// is tried again (at most 5 times).
Outcome printAll(
    Printer& p, const std::function<void()>& fix = [] {}) {
    Outcome r;
    auto attempt = [&](const std::function<PrintStatus()>& step) {
        for (int i = 0; i < 6; ++i) {
            PrintStatus st = step();
            if (st.ok()) return;
            ++r.errors;
            r.codes.push_back(st.error);
            EXPECT_FALSE(st.detail.empty());
            fix();
        }
        ADD_FAILURE() << "the step never succeeded";
    };
    for (const std::string& s : kSteps) attempt([&] { return s == "\f" ? p.formFeed() : p.printLine(s); });
    attempt([&] { return p.endPrintout(); });
    return r;
}

SystemPrinter commandPrinter(const std::string& command) {
    return SystemPrinter({PrinterDestination::Command, command});
}

TEST(PrinterTest, TheVariableNamesTheDestination) {
    using D = PrinterDestination;
    struct Case {
        const char* value;
        D expected;
    } cases[] = {
        {nullptr, {D::Spooler, "lp"}},
        {"", {D::Spooler, "lp"}},
        {"|lp -d office", {D::Command, "lp -d office"}},
        {"|", {D::Command, ""}},
        {"listing.txt", {D::File, "listing.txt"}},
        {"/tmp/a|b", {D::File, "/tmp/a|b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(printerDestination(c.value), c.expected) << (c.value ? c.value : "unset");
}

TEST(PrinterTest, AFileIsAppendedToLineByLine) {
    ScratchDir dir;
    writeBytes(dir / "out.txt", "earlier\n");
    SystemPrinter p({PrinterDestination::File, dir / "out.txt"});
    ASSERT_TRUE(p.printLine("one").ok());
    EXPECT_EQ(readBytes(dir / "out.txt"), "earlier\none\n");  // on the file at once
    ASSERT_TRUE(p.formFeed().ok());
    ASSERT_TRUE(p.endPrintout().ok());
    EXPECT_EQ(readBytes(dir / "out.txt"), "earlier\none\n\f\n");
}

TEST(PrinterTest, AFileIsWrittenThroughALinkOnlyAsASaveWouldBe) {
    ScratchDir dir, other;
    const std::string folder = dir.path().substr(0, dir.path().size() - 1);
    writeBytes(other / "victim", "victim\n");
    auto planted = std::make_unique<PlantedFiles>();
    PlantedFiles& fs = *planted;
    installFileSystem(std::move(planted));
    ::chmod(folder.c_str(), 01777);
    // The user's own link: followed.
    std::filesystem::create_symlink(other / "victim", dir / "mine.txt");
    SystemPrinter mine(PrinterDestination{PrinterDestination::File, dir / "mine.txt"});
    EXPECT_EQ(printAll(mine).errors, 0);
    EXPECT_EQ(readBytes(other / "victim"), "victim\n" + kBytes);
    // Another user's link in the shared folder: refused at every try, nothing written.
    writeBytes(other / "victim", "victim\n");
    std::filesystem::create_symlink(other / "victim", dir / "listing.txt");
    fs.planted.insert(dir / "listing.txt");
    SystemPrinter theirs(PrinterDestination{PrinterDestination::File, dir / "listing.txt"});
    PrintStatus st = theirs.printLine("one");
    EXPECT_EQ(st.error, 75);
    EXPECT_EQ(st.refusal, dir / "listing.txt is a link to " + other / "victim, owned by another user: not written");
    theirs.abandonPrintout();
    // A link put in place of the file in the middle of a printout: the rest is refused.
    std::filesystem::remove(dir / "listing.txt");
    SystemPrinter swapped(PrinterDestination{PrinterDestination::File, dir / "listing.txt"});
    EXPECT_TRUE(swapped.printLine("one").ok());
    std::filesystem::remove(dir / "listing.txt");
    std::filesystem::create_symlink(other / "victim", dir / "listing.txt");
    st = swapped.printLine("two");
    EXPECT_EQ(st.refusal, dir / "listing.txt is now a link to " + other / "victim, owned by another user: not written");
    EXPECT_EQ(readBytes(other / "victim"), "victim\n");
    ::chmod(folder.c_str(), 0700);
    installFileSystem(nullptr);
}

TEST(PrinterTest, TheVariableIsReadWhenAPrintoutStarts) {
    ScratchDir dir;
    const char* old = std::getenv(kPrinterVariable);
    const std::string saved = old ? old : "";
    SystemPrinter p;
    for (const char* name : {"first.txt", "second.txt"}) {
        ::setenv(kPrinterVariable, (dir / name).c_str(), 1);
        EXPECT_EQ(printAll(p).errors, 0);
        EXPECT_EQ(readBytes(dir / name), kBytes);
    }
    if (old) ::setenv(kPrinterVariable, saved.c_str(), 1);
    else ::unsetenv(kPrinterVariable);
}

TEST(PrinterTest, AFileThatCannotBeWrittenIsRetriedLineByLine) {
    ScratchDir dir;
    SystemPrinter p({PrinterDestination::File, dir / "missing/out.txt"});
    // The first line fails until the directory is there; the rest goes out once.
    Outcome r = printAll(p, [&] { std::filesystem::create_directory(dir / "missing"); });
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.codes, std::vector<int>{76});  // path not found
    EXPECT_EQ(readBytes(dir / "missing/out.txt"), kBytes);
}

TEST(PrinterTest, ACommandGetsThePrintoutOnItsInputInOneRun) {
    ScratchDir dir;
    // Each run of the command writes a "run" line before what it received.
    SystemPrinter p = commandPrinter("{ echo run; cat; } >> '" + dir / "out.txt" + "'");
    EXPECT_EQ(printAll(p).errors, 0);
    EXPECT_EQ(readBytes(dir / "out.txt"), "run\n" + kBytes);
    // Printed text is never part of a command line.
    EXPECT_FALSE(std::filesystem::exists(dir / "INJECTED"));
    EXPECT_FALSE(std::filesystem::exists("INJECTED"));
}

TEST(PrinterTest, AFailingCommandIsRetriedWithEverythingItWasGiven) {
    ScratchDir dir;
    // It fails until the file "ready" exists; whenever the failure is noticed (at a line or
    // at the end), the retry gives a new run the whole printout.
    SystemPrinter p = commandPrinter("cd '" + dir.path() + "' && test -e ready && cat >> out.txt");
    Outcome r = printAll(p, [&] { writeBytes(dir / "ready", ""); });
    EXPECT_EQ(r.errors, 1);
    EXPECT_EQ(r.codes, std::vector<int>{57});
    EXPECT_EQ(readBytes(dir / "out.txt"), kBytes);
}

TEST(PrinterTest, ACommandThatClosesItsInputDoesNotEndTheProgram) {
    // Writing to it raises SIGPIPE, which must not end the program: an error instead.
    SystemPrinter p = commandPrinter("exec 0<&-; sleep 0.2; exit 3");
    std::string big(200000, 'x');  // more than a pipe holds
    PrintStatus st = p.printLine(big);
    if (st.ok()) st = p.endPrintout();
    EXPECT_EQ(st.error, 57);
    p.abandonPrintout();
}

TEST(PrinterTest, ACommandThatEndsWellWithoutReadingIsNoError) {
    SystemPrinter p = commandPrinter("exit 0");
    EXPECT_EQ(printAll(p).errors, 0);
}

// The system printer with a start that fails while `refuse` is set.
class RefusingPrinter : public SystemPrinter {
public:
    using SystemPrinter::SystemPrinter;
    int refuse = EAGAIN;
    int starts = 0;

protected:
    int startCommand(const std::string& command, int& pid, int& fd) override {
        ++starts;
        return refuse ? refuse : SystemPrinter::startCommand(command, pid, fd);
    }
};

TEST(PrinterTest, ACommandThatCannotBeStartedIsRetried) {
    ScratchDir dir;
    RefusingPrinter p({PrinterDestination::Command, "cat >> '" + dir / "out.txt" + "'"});
    Outcome r = printAll(p, [&] { p.refuse = 0; });
    EXPECT_EQ(r.codes, std::vector<int>{68});  // device unavailable
    EXPECT_EQ(p.starts, 2);
    EXPECT_EQ(readBytes(dir / "out.txt"), kBytes);
}

TEST(PrinterTest, AnEmptyCommandIsUnavailable) {
    for (const char* command : {"", "  "}) {
        SystemPrinter p = commandPrinter(command);
        EXPECT_EQ(p.printLine("x").error, 68) << "'" << command << "'";
        p.abandonPrintout();
    }
}

TEST(PrinterTest, ACommandThatDoesNotEndTimesOutAndIsStopped) {
    SystemPrinter p = commandPrinter("cat > /dev/null; sleep 30");
    p.setTimeLimitMs(200);
    ASSERT_TRUE(p.printLine("x").ok());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(p.endPrintout().error, 24);  // device timeout
    EXPECT_EQ(p.endPrintout().error, 24);  // a retry waits again
    p.abandonPrintout();                   // stops it
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(PrinterTest, AnAbandonedPrintoutIsNotResent) {
    ScratchDir dir;
    SystemPrinter p = commandPrinter("cd '" + dir.path() + "' && test -e ready && cat >> out.txt");
    // The failure shows at the line or at the end, whichever comes after the command ended.
    PrintStatus st = p.printLine("lost");
    if (st.ok()) st = p.endPrintout();
    EXPECT_EQ(st.error, 57);
    p.abandonPrintout();
    writeBytes(dir / "ready", "");
    EXPECT_EQ(printAll(p).errors, 0);
    EXPECT_EQ(readBytes(dir / "out.txt"), kBytes);
}

}  // namespace
}  // namespace pavix
