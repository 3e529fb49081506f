// The printer: the only code that sends a printout anywhere. A printout is a stream of text
// lines, each ended by a line feed; a form feed is character 12 on a line of its own.
//
// Where the printout goes is chosen by the environment variable PAVIX_PRINTER when a
// printout starts:
//   unset or empty    the system print spooler: the printout is the input of `lp`
//   "|command"        the shell command line after the "|", run with /bin/sh -c, receives
//                     the printout on its standard input
//   anything else     the name of a file the printout is appended to (a symbolic link is
//                     followed as a save follows one, see FileSystem::replaceFile: by the
//                     rule for shared directories, and in one printout only the link its
//                     first line found)
// The variable is the user's own choice of printer, so its command line is run as the user
// wrote it. Printed text never becomes part of a command line: it only ever reaches the
// command's standard input. The command's own output goes to /dev/null, so that it cannot
// disturb the screen.
//
// Every step (a line, a form feed, the end of the printout) either succeeds or reports an
// error, after which the same step can be tried again:
//   - a file is opened, appended to and closed for every line, so a failed line is the one
//     that did not reach the file;
//   - a command runs once for the whole printout (one spool job). When it cannot be started,
//     stops taking its input, or ends with a status other than 0, what that run was given is
//     taken as not printed: the next try starts the command afresh and gives it all of that
//     again before the step being tried.
// Errors are classic error numbers: 68 device unavailable (the command cannot be started),
// 57 device input/output error (the command failed), 24 device timeout (it takes neither
// its input nor ends within the time limit), and for a file those of the file layer
// (classicFileError in platform/files.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "../export.h"
#include "files.h"

PAVIX_API_BEGIN
namespace pavix {

// The environment variable that chooses the printer.
inline constexpr char kPrinterVariable[] = "PAVIX_PRINTER";
// The spooler's command.
inline constexpr char kSpoolerCommand[] = "lp";

struct PrinterDestination {
    enum Kind { Spooler, Command, File };
    Kind kind = Spooler;
    std::string target;  // the shell command line (kSpoolerCommand for the spooler) or the file name
    bool operator==(const PrinterDestination&) const = default;
};

// The destination a value of PAVIX_PRINTER names; nullptr (unset) and "" give the spooler.
PrinterDestination printerDestination(const char* value);

// Outcome of a print step: error 0 on success, else a classic error number.
struct PrintStatus {
    int error = 0;
    std::string detail;     // what went wrong, for diagnostics; empty on success
    std::string refusal{};  // a link on the way to the file is not followed: what the path is, for the user
    bool ok() const { return error == 0; }
};

class Printer {
public:
    virtual ~Printer() = default;
    // Prints text followed by a line feed.
    virtual PrintStatus printLine(const std::string& text) = 0;
    // Prints a form feed: character 12 on a line of its own.
    virtual PrintStatus formFeed() = 0;
    // The printout is complete: a command's input is closed and its end awaited.
    virtual PrintStatus endPrintout() = 0;
    // The printout is given up (after an error): nothing that was not yet printed is kept,
    // a command still running is stopped.
    virtual void abandonPrintout() = 0;
    // Where the last printout went, for the user: the file name or the command line.
    virtual std::string destinationName() const { return ""; }
};

// The printer of the running system. The system calls are virtual so that a test can make
// any one of them fail.
class SystemPrinter : public Printer {
public:
    // The destination is read from PAVIX_PRINTER at the start of every printout.
    SystemPrinter() = default;
    // A fixed destination.
    explicit SystemPrinter(PrinterDestination d) : fixed_(true), dest_(std::move(d)) {}
    ~SystemPrinter() override;

    PrintStatus printLine(const std::string& text) override;
    PrintStatus formFeed() override;
    PrintStatus endPrintout() override;
    void abandonPrintout() override;
    std::string destinationName() const override { return dest_.target; }

    // How long a command may take to accept input or to end after its input closed.
    void setTimeLimitMs(int ms) { limitMs_ = ms; }

protected:
    // System calls. Each returns 0 or the system error number (errno) of its failure.
    virtual int openAppend(const std::string& path, int& fd);
    // Writes up to n bytes, waiting at most waitMs for room (ETIMEDOUT when none came).
    virtual int writeSome(int fd, const char* data, std::size_t n, std::size_t& written, int waitMs);
    virtual int closeFd(int fd);
    // Starts /bin/sh -c command with its standard input a pipe whose writing end is fd.
    virtual int startCommand(const std::string& command, int& pid, int& fd);
    // Whether the child has ended, waiting at most waitMs; status receives its exit status
    // (128 + the signal for one killed by a signal).
    virtual int childEnded(int pid, int waitMs, bool& ended, int& status);
    virtual int signalChild(int pid, int sig);

private:
    PrintStatus step(const std::string& bytes);
    PrintStatus toFile(const std::string& bytes);
    PrintStatus toCommand(const std::string& bytes);
    PrintStatus startRun();
    PrintStatus writeRun(const std::string& bytes);
    PrintStatus runEnded(int status);
    PrintStatus failRun(int error, const std::string& detail);
    void endRun(bool stop);
    int writeAll(int fd, const std::string& bytes);

    bool fixed_ = false;
    PrinterDestination dest_;
    bool inPrintout_ = false;  // a printout has started and not ended
    int pid_ = -1;             // the command's run; -1 when none
    int fd_ = -1;              // its input
    std::string given_;        // what the failed or current run was given and did not print for sure
    bool resend_ = false;      // given_ belongs to a failed run: give it to the next run first
    int limitMs_ = 10000;
    bool fileSeen_ = false;  // the file of this printout was written to: fileLink_ is what its path was
    LinkIdentity fileLink_;
};

// The program's printer: a SystemPrinter unless a test installed another.
Printer& printer();
// Installs p as the program's printer; nullptr puts the system printer back.
void installPrinter(std::unique_ptr<Printer> p);

}  // namespace pavix
PAVIX_API_END
