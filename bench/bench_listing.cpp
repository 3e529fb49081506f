// Pavix listing benchmarks: File/Open in a directory of N files and N subdirectories beside
// `dialog --fselect` on the same directory (time until the lists are on the screen, peak
// resident memory), and opening a form by its typed name in a directory of 21 and of
// 200,001 entries beside the floor of one stat and one read of the same file. Prints tables.
//
//   pavix_bench_listing --designer PAVIX [--runs N] [--sizes 1000,10000,100000]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <pavix/forms/filtools_reader.h>
#include <pavix/forms/form.h>
#include <pavix/platform/files.h>

#include "bench/pty_child.h"
#include "filesel/dirwind.h"

namespace {

using namespace pavix;
using namespace pavix::bench;
namespace fs = std::filesystem;

// --- a program in a pseudo-terminal -----------------------------------------------------

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::string out;
};

// The least a terminal program can do to open a typed name: on Enter, one stat and one read
// of the file, then a line of text. Its time from Enter to the text is the terminal's floor.
[[noreturn]] void floorProgram(const std::string& path) {
    rawInput();
    ssize_t r = write(1, "Unenhanced Open a File", 22);
    char b[64];
    for (;;) {
        const ssize_t n = read(0, b, sizeof b);
        if (n <= 0) _exit(0);
        if (std::find(b, b + n, '\r') == b + n) continue;
        struct stat st {};
        std::string text;
        if (::stat(path.c_str(), &st) == 0) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            text.resize(static_cast<size_t>(st.st_size) + 1);
            if (fd >= 0) r = ::read(fd, text.data(), text.size());
            ::close(fd);
        }
        const std::string shown = "\033[25;1H ALT=MENU";
        r = write(1, shown.data(), shown.size());
    }
    (void)r;
}

// A program in a pseudo-terminal of 80 x 25; with argv[0] "floor", floorProgram on argv[1].
Child spawn(const std::vector<std::string>& argv, const std::string& dir) {
    Child c;
    c.pid = forkTerminal(c.fd);
    if (c.pid == 0 && argv[0] == "floor") floorProgram(argv[1]);
    if (c.pid == 0) execInTerminal(argv, "xterm-256color", dir);
    return c;
}

// Reads what the child writes for up to ms milliseconds, returning at the first chunk.
void readSome(Child& c, int ms) {
    struct pollfd p {
        c.fd, POLLIN, 0
    };
    if (poll(&p, 1, ms) <= 0) return;
    char buf[65536];
    const ssize_t n = read(c.fd, buf, sizeof buf);
    if (n > 0) c.out.append(buf, static_cast<size_t>(n));
}

// Waits until the output holds text (searched from `from` on); false after ms milliseconds.
bool waitText(Child& c, const std::string& text, int ms, size_t from = 0) {
    const int64_t end = wallNs() + static_cast<int64_t>(ms) * 1'000'000;
    while (c.out.find(text, from) == std::string::npos && wallNs() < end) readSome(c, 20);
    return c.out.find(text, from) != std::string::npos;
}

// Reads until ms milliseconds pass without output.
void settle(Child& c, int ms) {
    for (size_t before = c.out.size();; before = c.out.size()) {
        readSome(c, ms);
        if (c.out.size() == before) return;
    }
}

void send(Child& c, const std::string& bytes) {
    sendBytes(c.fd, bytes);
}

void finish(Child& c) {
    kill(c.pid, SIGKILL);
    int st;
    waitpid(c.pid, &st, 0);
    close(c.fd);
}

// --- the directories --------------------------------------------------------------------

// The worked example with the CR LF line ends of a form file.
std::string sampleForm() {
    std::ifstream in(std::string(PAVIX_SOURCE_DIR) + "/tests/forms/fixtures/SAMPLE.FRM.txt");
    std::string out, line;
    while (std::getline(in, line)) out += line + "\r\n";
    return out;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

constexpr int kFirstFile = 123456;
constexpr char kFirstFileName[] = "F123456.FRM";

char gName[32];
const char* numbered(char kind, int i, const char* ext) {
    std::snprintf(gName, sizeof gName, "%c%06d%s", kind, i, ext);
    return gName;
}

// A directory of n files F123456.FRM ... and n directories D000000 ..., made once. The first
// file's name has no run of one character, which a screen writer may send as a repeat.
std::string bigDirectory(const std::string& top, int n) {
    const std::string dir = top + "/N" + std::to_string(n);
    fs::create_directories(dir);
    for (int i = 0; i < n; ++i) {
        writeFile(dir + "/" + numbered('F', kFirstFile + i, ".FRM"), "");
        mkdir((dir + "/" + numbered('D', i, "")).c_str(), 0755);
    }
    return dir;
}

// --- File/Open --------------------------------------------------------------------------

struct Shown {
    double ms = -1;
    long peakKb = 0;
    long startKb = 0;  // the designer's peak before File/Open
};

// dialog --fselect: from exec until the files list shows its first file.
Shown dialogListing(const std::string& dir) {
    Shown r;
    const int64_t t0 = wallNs();
    Child c = spawn({"dialog", "--fselect", dir + "/", "20", "76"}, dir);
    if (waitText(c, kFirstFileName, 60000)) {
        r.ms = static_cast<double>(wallNs() - t0) / 1e6;
        r.peakKb = peakKb(c.pid);
    }
    finish(c);
    return r;
}

// The designer: from Alt+F O until the files list shows its first file.
Shown designerListing(const std::string& binary, const std::string& dir) {
    Shown r;
    Child c = spawn({binary}, dir);
    if (!waitText(c, "Unenhanced", 5000)) {
        finish(c);
        return r;
    }
    settle(c, 30);
    r.startKb = peakKb(c.pid);
    const size_t from = c.out.size();
    const int64_t t0 = wallNs();
    send(c, "\033f");
    readSome(c, 200);
    send(c, "o");
    if (waitText(c, kFirstFileName, 60000, from)) {
        r.ms = static_cast<double>(wallNs() - t0) / 1e6;
        r.peakKb = peakKb(c.pid);
    }
    finish(c);
    return r;
}

// --- opening a typed name ---------------------------------------------------------------

// The least an open of that file costs: one stat and one read.
double floorOpenUs(const std::string& path) {
    const int64_t t0 = wallNs();
    struct stat st {};
    std::string text;
    if (::stat(path.c_str(), &st) == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            text.resize(static_cast<size_t>(st.st_size) + 1);
            const ssize_t n = ::read(fd, text.data(), text.size());
            text.resize(n > 0 ? static_cast<size_t>(n) : 0);
            ::close(fd);
        }
    }
    const int64_t t = wallNs() - t0;
    return text.empty() ? -1 : static_cast<double>(t) / 1e3;
}

// What the designer does between Enter on a typed name and the form read: the typed path
// interpreted against the directory the dialog shows, the file's size, the form read.
double designerOpenUs(const std::string& dir, const std::string& typed) {
    DirState& d = dirState();
    d.DIRPATH = dir + "/";
    d.FILESPEC = "*.FRM";
    const int64_t t0 = wallNs();
    std::string name;
    int status = 0;
    BUILDLISTS(typed, name, status);
    FileInfo info;
    FormModel m;
    m.FORMSPEC = d.DIRPATH + name;
    const bool small = files().pathInfo(m.FORMSPEC, info).ok() && info.size < (1u << 20);
    const ReadResult r = readFormFile(m);
    const int64_t t = wallNs() - t0;
    return status == 1 && small && r.flag == 0 ? static_cast<double>(t) / 1e3 : -1;
}

// The designer in a terminal: from Enter on the typed name until the form is on the screen.
// With binary "floor", the floor program on dir/typed.
double designerOpenPtyMs(const std::string& binary, const std::string& dir, const std::string& typed) {
    Child c = binary == "floor" ? spawn({"floor", dir + "/" + typed}, dir) : spawn({binary}, dir);
    double ms = -1;
    if (waitText(c, "Unenhanced", 5000)) {
        settle(c, 30);
        send(c, "\033f");
        readSome(c, 200);
        send(c, "o");
        if (waitText(c, "Open a File", 60000)) {
            settle(c, 50);
            send(c, typed);
            settle(c, 50);
            const size_t from = c.out.size();
            const int64_t t0 = wallNs();
            send(c, "\r");
            if (waitText(c, "ALT=MENU", 60000, from)) ms = static_cast<double>(wallNs() - t0) / 1e6;
        }
    }
    finish(c);
    return ms;
}

bool haveCommand(const char* name) {
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::vector<int> parseSizes(const std::string& s) {
    std::vector<int> out;
    size_t at = 0;
    while (at < s.size()) {
        size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        out.push_back(std::atoi(s.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = "./build/pavix";
    int runs = 5;
    std::vector<int> sizes = {1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--designer") binary = argv[i + 1];
        else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--sizes") sizes = parseSizes(argv[i + 1]);
    }
    signal(SIGPIPE, SIG_IGN);
    binary = fs::absolute(binary).string();
    const std::string top = "/tmp/pavix-bench-listing-" + std::to_string(getpid());
    fs::create_directories(top);
    const bool dialog = haveCommand("dialog");

    std::printf(
        "\nFile/Open in a directory of N .FRM files and N subdirectories (median of %d, the runs of both\n"
        "programs interleaved): the designer from Alt+F O, dialog --fselect from exec, each until its\n"
        "files list shows the first file; peak resident memory of the process.\n\n",
        runs);
    std::printf("| %-8s | %12s | %12s | %7s | %14s | %14s | %7s |\n", "N", "pavix ms", "dialog ms", "ratio",
                "pavix peak KiB", "dialog peak KiB", "ratio");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(10, '-').c_str(), std::string(14, '-').c_str(),
                std::string(14, '-').c_str(), std::string(9, '-').c_str(), std::string(16, '-').c_str(),
                std::string(17, '-').c_str(), std::string(9, '-').c_str());
    std::string largest;
    long startKb = 0;
    for (int n : sizes) {
        const std::string dir = bigDirectory(top, n);
        largest = dir;
        std::vector<double> pt, dt;
        long pPeak = 0, dPeak = 0;
        for (int r = 0; r < runs; ++r) {
            const Shown p = designerListing(binary, dir);
            pt.push_back(p.ms);
            pPeak = std::max(pPeak, p.peakKb);
            startKb = std::max(startKb, p.startKb);
            if (dialog) {
                const Shown d = dialogListing(dir);
                dt.push_back(d.ms);
                dPeak = std::max(dPeak, d.peakKb);
            }
        }
        const double pm = median(pt), dm = dialog ? median(dt) : -1;
        std::printf("| %8d | %12.1f | %12.1f | %7.2f | %14ld | %15ld | %7.2f |\n", n, pm, dm, dm > 0 ? pm / dm : 0,
                    pPeak, dPeak, dPeak > 0 ? static_cast<double>(pPeak) / static_cast<double>(dPeak) : 0);
    }
    std::printf("(the designer's peak before File/Open: %ld KiB)\n", startKb);
    if (!dialog) std::printf("(dialog(1) is not installed: no comparison)\n");

    // Opening: the worked example in a directory of 20 entries and in the largest one.
    const std::string small = top + "/SMALL";
    fs::create_directories(small);
    for (int i = 0; i < 10; ++i) {
        writeFile(small + "/" + numbered('F', i, ".FRM"), "");
        mkdir((small + "/" + numbered('D', i, "")).c_str(), 0755);
    }
    const std::string form = sampleForm();
    writeFile(small + "/SAMPLE.FRM", form);
    writeFile(largest + "/SAMPLE.FRM", form);
    const auto entries = [](const std::string& dir) {
        return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    };
    const long smallN = static_cast<long>(entries(small)), bigN = static_cast<long>(entries(largest));
    std::vector<double> fl, os, ob;
    for (int r = 0; r < 201; ++r) {
        fl.push_back(floorOpenUs(largest + "/SAMPLE.FRM"));
        os.push_back(designerOpenUs(small, "SAMPLE.FRM"));
        ob.push_back(designerOpenUs(largest, "SAMPLE.FRM"));
    }
    std::vector<double> ps, pb, pf;
    for (int r = 0; r < runs; ++r) {
        pf.push_back(designerOpenPtyMs("floor", largest, "SAMPLE.FRM"));
        ps.push_back(designerOpenPtyMs(binary, small, "SAMPLE.FRM"));
        pb.push_back(designerOpenPtyMs(binary, largest, "SAMPLE.FRM"));
    }
    const double f = median(fl), s = median(os), b = median(ob);
    std::printf(
        "\nOpening the worked example (%zu bytes) by its typed name, in a directory of %ld and of %ld\n"
        "entries: the typed path interpreted, the size, the form read (median of 201, interleaved with\n"
        "the floor: one stat and one read of the same file); and in a terminal, from Enter until the\n"
        "form is on the screen (median of %d).\n\n",
        form.size(), smallN, bigN, runs);
    std::printf("| %-45s | %10s | %10s |\n", "measure", "value", "x floor");
    std::printf("|%s|%s|%s|\n", std::string(47, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str());
    std::printf("| %-45s | %10.1f | %10.2f |\n", "floor: stat + read (us)", f, 1.0);
    std::printf("| %-45s | %10.1f | %10.2f |\n", ("open in " + std::to_string(smallN) + " entries (us)").c_str(), s,
                s / f);
    std::printf("| %-45s | %10.1f | %10.2f |\n", ("open in " + std::to_string(bigN) + " entries (us)").c_str(), b,
                b / f);
    std::printf("| %-45s | %10.1f | %10.2f |\n", "difference (us)", b - s, (b - s) / f);
    const double tf = median(pf), ts = median(ps), tb = median(pb);
    std::printf("| %-45s | %10.2f | %10.2f |\n", "terminal floor: Enter, stat + read, text (ms)", tf, 1.0);
    std::printf("| %-45s | %10.2f | %10.2f |\n",
                ("terminal: Enter to form, " + std::to_string(smallN) + " entries (ms)").c_str(), ts, ts / tf);
    std::printf("| %-45s | %10.2f | %10.2f |\n",
                ("terminal: Enter to form, " + std::to_string(bigN) + " entries (ms)").c_str(), tb, tb / tf);
    std::printf("| %-45s | %10.2f | %10.2f |\n", "terminal: difference (ms)", tb - ts, (tb - ts) / tf);
    fs::remove_all(top);
    return 0;
}
