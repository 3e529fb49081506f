// The designer and pavix-run in a real terminal against hostile surroundings: the stop copy
// beside a planted link (also one planted by another user in a sticky directory) and its
// fallback when the form's directory is gone, every signal that ends the programs, files the
// canvas could not edit, FIFOs and /proc files, a write-protected form, two designers on one
// file, saves through links (planted by another user, or the user's own), and a large paste
// on the canvas.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "designer_session.h"

#ifndef PAVIX_RUN
#define PAVIX_RUN "pavix-run"
#endif

namespace pavix::e2e {
namespace {

namespace fs = std::filesystem;

// The designer with its standard error in err.txt of its folder.
std::unique_ptr<TmuxSession> designerSession(const std::string& env = "") {
    return std::make_unique<TmuxSession>("2>err.txt", "tmux-256color", 80, 25, env, false, PAVIX_DESIGNER);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The worked example with one line replaced (the line as the fixture has it, without CR LF).
std::string sampleWith(const std::string& from, const std::string& to) {
    std::string text = formFixture("SAMPLE.FRM");
    const size_t at = text.find(from + "\r\n");
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Opens the worked example at path until it stands on the canvas.
void openSample(const TmuxSession& s, const std::string& path) {
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(s, path));
    ASSERT_TRUE(s.waitForLine(8, std::string(20, 'T'))) << s.screen();
}

// A folder of its own under the temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string t = (fs::temp_directory_path() / "pavix-safety-XXXXXX").string();
        if (::mkdtemp(t.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
        path_ = t;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(StopCopy, APlantedLinkIsNeverWrittenThrough) {
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "planted by another user in a sticky directory" : "planted by the user");
        auto s = designerSession();
        const std::string dir = s->dir();
        writeFile(dir + "/notes.txt", "my notes\n");
        ::chmod((dir + "/notes.txt").c_str(), 0640);
        if (otherUser) {
            // Another user (the unnamed uid 65534) plants the link in a world-writable sticky folder.
            int status = -1;
            if (::geteuid() != 0 || run("command -v setpriv", &status).empty()) {
                std::cout << "[  SKIPPED ] cannot act as another user here\n";
                continue;
            }
            ::chmod(dir.c_str(), 01777);
            run("cd " + shellQuote(dir) +
                    " && setpriv --reuid=65534 --regid=65534 --clear-groups ln -s notes.txt ORDERS.FRM.save",
                &status);
            ASSERT_EQ(status, 0);
            struct stat st {};
            ASSERT_EQ(::lstat((dir + "/ORDERS.FRM.save").c_str(), &st), 0);
            ASSERT_EQ(st.st_uid, 65534u);
        } else {
            fs::create_symlink("notes.txt", dir + "/ORDERS.FRM.save");
        }
        ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(*s));
        s->sendKeys("Down");  // a change: the copy is written only then
        ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
        ASSERT_EQ(kill(s->pid(), SIGHUP), 0);
        ASSERT_TRUE(s->waitExit());
        EXPECT_EQ(s->exitStatus(), 128 + SIGHUP);
        EXPECT_EQ(fileText(dir + "/notes.txt"), "my notes\n");
        EXPECT_EQ(fs::status(dir + "/notes.txt").permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_TRUE(fs::is_symlink(dir + "/ORDERS.FRM.save"));
        EXPECT_NE(fileText(dir + "/ORDERS.FRM.save.1").find("DATA 7,11,60,15,11,0,9999\r\n"), std::string::npos);
        EXPECT_EQ(fileText(dir + "/err.txt"), "pavix: the open form was saved to " + dir + "/ORDERS.FRM.save.1\n");
    }
}

// The copy's path on standard error is one line whatever the folder's name holds: a newline,
// a bidirectional override, a C1 control and a byte that is not UTF-8 are shown escaped.
TEST(StopCopy, ThePathOfTheCopyIsShownEscaped) {
    TempDir base;
    const std::string folder = base /
                               "a\nb\u202ec\xc2\x9b"
                               "d\xff";
    fs::create_directory(folder);
    writeFile(folder + "/SAMPLE.FRM", formFixture("SAMPLE.FRM"));
    auto s = std::make_unique<TmuxSession>(shellQuote(folder + "/SAMPLE.FRM") + " 2>err.txt", "tmux-256color", 80, 25,
                                           "", false, PAVIX_DESIGNER);
    ASSERT_TRUE(s->waitForLine(8, std::string(20, 'T'))) << s->screen();
    s->sendKeys("Down");
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
    ASSERT_EQ(kill(s->pid(), SIGHUP), 0);
    ASSERT_TRUE(s->waitExit());
    EXPECT_NE(fileText(folder + "/SAMPLE.FRM.save").find("DATA 7,11,60,15,11,10,9999\r\n"), std::string::npos);
    EXPECT_EQ(fileText(s->dir() + "/err.txt"),
              "pavix: the open form was saved to " + base.path() + "/a\\nb\\u202Ec\\u009Bd\\xFF/SAMPLE.FRM.save\n");
}

TEST(StopCopy, WithoutTheFormsDirectoryTheCopyGoesHomeThenToTheTemporaryDirectory) {
    struct Case {
        const char* what;
        bool home, temp;
        const char* where;  // the folder of the copy; nullptr: none could be written
    };
    const Case cases[] = {
        {"to $HOME", true, true, "home"},
        {"no $HOME folder: to the temporary directory", false, true, "tmp"},
        {"nowhere", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir base;
        fs::create_directory(base / "form");
        if (c.home) fs::create_directory(base / "home");
        if (c.temp) fs::create_directory(base / "tmp");
        writeFile(base / "form/SAMPLE.FRM", formFixture("SAMPLE.FRM"));
        auto s = designerSession("HOME=" + shellQuote(base / "home") + " TMPDIR=" + shellQuote(base / "tmp"));
        ASSERT_NO_FATAL_FAILURE(openSample(*s, base / "form/SAMPLE.FRM"));
        s->sendKeys("Down");
        ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
        fs::remove_all(base / "form");
        ASSERT_EQ(kill(s->pid(), SIGTERM), 0);
        ASSERT_TRUE(s->waitExit());
        EXPECT_EQ(s->exitStatus(), 128 + SIGTERM);
        const std::string err = fileText(s->dir() + "/err.txt");
        if (c.where != nullptr) {
            const std::string copy = base / (std::string(c.where) + "/SAMPLE.FRM.save");
            EXPECT_NE(fileText(copy).find("DATA 7,11,60,15,11,10,9999\r\n"), std::string::npos);
            EXPECT_EQ(err, "pavix: the open form was saved to " + copy + "\n");
        } else {
            EXPECT_EQ(err, "pavix: the changes to the open form are lost: no copy could be written (" + base.path() +
                               "/form/SAMPLE.FRM.save: No such file or directory; " + base.path() +
                               "/home/SAMPLE.FRM.save: No such file or directory; " + base.path() +
                               "/tmp/SAMPLE.FRM.save: No such file or directory)\n");
        }
    }
}

// Signals whose default ends a program, beyond SIGTERM, SIGHUP and SIGINT; the fault signals
// as another process sends them (kill -SEGV).
const int kEndingSignals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR, SIGPIPE,
                              SIGPROF, SIGPOLL, SIGSYS,  SIGTRAP, SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE, SIGILL};

TEST(Signals, EverySignalThatEndsTheDesignerRestoresTheTerminalAndKeepsACopy) {
    std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
    signals.push_back(SIGRTMIN);
    signals.push_back(SIGRTMAX);
    for (const int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        auto s = designerSession();
        ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(*s));
        s->sendKeys("Down");
        ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
        ASSERT_EQ(kill(s->pid(), sig), 0);
        ASSERT_TRUE(s->waitExit());
        EXPECT_EQ(s->exitStatus(), 128 + sig);
        EXPECT_EQ(s->format("#{alternate_on}#{mouse_any_flag}"), "00");
        EXPECT_EQ(fileLines(s->dir() + "/ORDERS.FRM.save").size(), 79u);
        EXPECT_EQ(fileText(s->dir() + "/err.txt"),
                  "pavix: the open form was saved to " + s->dir() + "/ORDERS.FRM.save\n");
    }
}

TEST(Signals, EverySignalThatEndsPavixRunRestoresTheTerminal) {
    for (const int sig : kEndingSignals) {
        SCOPED_TRACE(strsignal(sig));
        TmuxSession s(shellQuote(PAVIX_SAMPLE_FORM) + " > out.txt", "tmux-256color", 80, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s.waitForLine(12, "< OK >")) << s.screen();
        ASSERT_EQ(kill(s.pid(), sig), 0);
        ASSERT_TRUE(s.waitExit());
        EXPECT_EQ(s.exitStatus(), 128 + sig);
        EXPECT_EQ(s.format("#{alternate_on}#{mouse_any_flag}"), "00");
    }
}

TEST(HostileFiles, FormsTheCanvasCouldNotEditAreRefusedAtOpen) {
    const std::string wide = "DATA 1,1,80,25,0,10,9999";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        // A field far outside the window, at the corner of 16 bits: one move left would leave it.
        {"FROWNEG.FRM",
         sampleWith("DATA 1,10017,8,24,20,\"\",\"N\",0,0,0", "DATA 1,10017,-32768,-32768,20,\"\",\"N\",0,0,0")},
        {"LROWBAD.FRM", sampleWith("DATA 8,14,\"Name\",1,9999", "DATA 30,14,\"Name\",0,9999")},
        {"LMAX.FRM",
         [&] {
             std::string t = sampleWith("DATA 6,11,60,15,11,10,9999", wide);
             const std::string from = "DATA 8,14,\"Name\",1,9999";
             t.replace(t.find(from), from.size(), "DATA 1,1,\"" + std::string(78, 'L') + "\",0,9999");
             return t;
         }()},
    };
    auto s = designerSession();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(s->dir() + "/" + c.name, c.text);
        ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(*s, c.name));
        ASSERT_TRUE(s->waitFor("Error reading form file or file format is incorrect.")) << s->screen();
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone("Error reading form file")) << s->screen();
        ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )")) << s->screen();  // no form open
        EXPECT_FALSE(s->dead());
    }
    // The same file within the canvas's reach opens, and Enter on its long label edits it.
    std::string t = sampleWith("DATA 6,11,60,15,11,10,9999", wide);
    const std::string from = "DATA 8,14,\"Name\",1,9999";
    t.replace(t.find(from), from.size(), "DATA 2,2,\"" + std::string(78, 'L') + "\",0,9999");
    writeFile(s->dir() + "/LFIT.FRM", t);
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(*s, "LFIT.FRM"));
    ASSERT_TRUE(s->waitForLine(2, std::string(78, 'L'))) << s->screen();
    s->sendKeys("Tab");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Enter text.  Press ENTER to accept.")) << s->screen();
    s->sendKeys("Escape");
    EXPECT_TRUE(s->waitGone("Enter text.")) << s->screen();
    EXPECT_FALSE(s->dead());
}

TEST(HostileFiles, AFifoAndAProcFileAreRefusedAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "X.FRM").c_str(), 0600), 0);
    fs::create_symlink("/proc/self/pagemap", dir / "PAGEMAP.FRM");
    const struct {
        std::string file, message;
    } cases[] = {
        {dir / "X.FRM", "pavix-run: " + (dir / "X.FRM") + ": not a regular file, not a form file\n"},
        {dir / "PAGEMAP.FRM", "pavix-run: " + (dir / "PAGEMAP.FRM") + ": larger than 1 MiB, not a form file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        for (const char* mode : {"--check", "--show", ""}) {
            int status = -1;
            const auto start = std::chrono::steady_clock::now();
            const std::string out = run("ASAN_OPTIONS=detect_leaks=0 timeout 20 " + shellQuote(PAVIX_RUN) + " " + mode +
                                            " " + shellQuote(c.file) + " 2>&1 </dev/null",
                                        &status);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 2) << mode;
            EXPECT_EQ(out, c.message) << mode;
        }
    }
    // The designer: the box says why, and the program goes on.
    auto s = designerSession();
    fs::create_symlink("/proc/self/pagemap", s->dir() + "/PAGEMAP.FRM");
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(*s, "PAGEMAP.FRM"));
    ASSERT_TRUE(s->waitFor("PAGEMAP.FRM: larger than 1048576 bytes")) << s->screen();
    EXPECT_NE(s->screen().find("Error reading form file or file format is incorrect."), std::string::npos);
    s->sendKeys("Enter");
    EXPECT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )")) << s->screen();
}

TEST(Saving, AWriteProtectedFormIsRefusedWithTheSaveErrorBox) {
    auto s = designerSession();
    const std::string path = s->dir() + "/SAMPLE.FRM";
    writeFile(path, formFixture("SAMPLE.FRM"));
    ::chmod(path.c_str(), 0444);
    ASSERT_NO_FATAL_FAILURE(openSample(*s, "SAMPLE.FRM"));
    s->sendKeys("Down");  // the form one row down
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*s));
    ASSERT_TRUE(s->waitFor("** Error saving file - file not saved! **")) << s->screen();
    EXPECT_EQ(fileText(path), formFixture("SAMPLE.FRM"));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    s->sendKeys("Enter");
    EXPECT_TRUE(s->waitGone("** Error saving file")) << s->screen();
}

TEST(Saving, TwoDesignersOnOneFileAskBeforeReplacingTheOthersSave) {
    auto a = designerSession();
    auto b = designerSession();
    const std::string path = a->dir() + "/SAMPLE.FRM";
    writeFile(path, formFixture("SAMPLE.FRM"));
    ASSERT_NO_FATAL_FAILURE(openSample(*a, path));
    ASSERT_NO_FATAL_FAILURE(openSample(*b, path));
    auto windowLine = [&] {
        for (const std::string& l : fileLines(path))
            if (l.rfind("DATA ", 0) == 0 && l.find(",9999") != std::string::npos && l.find("\"") == std::string::npos)
                return l;
        return std::string();
    };
    const std::string question = "The file has changed since it was opened or saved.";
    // A moves the form down and saves.
    a->sendKeys("Down");
    ASSERT_TRUE(a->waitForLine(7, "\u25a0\u2500"));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*a));
    ASSERT_TRUE(a->waitUntil([&] { return windowLine() == "DATA 7,11,60,15,11,10,9999"; }));
    // B moves it right and saves: asked; No keeps A's file.
    b->sendKeys("Right");
    ASSERT_TRUE(b->waitUntil([&] { return columnOf(*b, 6, "\u25a0") == 12; }));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*b));
    ASSERT_TRUE(b->waitFor(question)) << b->screen();
    EXPECT_NE(b->screen().find("< Yes >"), std::string::npos);
    // The Enter goes once the cursor stands on No: a button row empties the keyboard when it
    // moves on, and an Enter that came before would answer Yes.
    const std::string onYes = b->format("#{cursor_x}");
    b->sendKeys("Right");  // to No
    ASSERT_TRUE(b->waitUntil([&] { return b->format("#{cursor_x}") != onYes; })) << b->screen();
    b->sendKeys("Enter");
    ASSERT_TRUE(b->waitGone(question)) << b->screen();
    EXPECT_EQ(windowLine(), "DATA 7,11,60,15,11,10,9999");
    // Saved again with Yes: B's form replaces it.
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*b));
    ASSERT_TRUE(b->waitFor(question)) << b->screen();
    b->sendKeys("Enter");  // Yes
    ASSERT_TRUE(b->waitGone(question)) << b->screen();
    ASSERT_TRUE(b->waitUntil([&] { return windowLine() == "DATA 6,12,60,15,11,10,9999"; }));
    // A saves again: now A is asked.
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*a));
    ASSERT_TRUE(a->waitFor(question)) << a->screen();
    EXPECT_EQ(windowLine(), "DATA 6,12,60,15,11,10,9999");
    a->sendKeys("Enter");
    ASSERT_TRUE(a->waitUntil([&] { return windowLine() == "DATA 7,11,60,15,11,10,9999"; }));
    // A save with nobody else's in between asks nothing: the form one row up is written.
    a->sendKeys("Up");
    ASSERT_TRUE(a->waitForLine(6, "\u25a0\u2500"));
    ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*a));
    ASSERT_TRUE(a->waitUntil([&] { return windowLine() == "DATA 6,11,60,15,11,10,9999"; })) << a->screen();
    EXPECT_EQ(a->screen().find(question), std::string::npos);
}

// As root in a folder everyone may write (01777), with another user (uid 65534) planting
// links: a planted link after Create new and a file replaced by a link after Open are both
// refused with what the path now is, the victim keeps its bytes and the form stays open and
// unsaved; a link of root's own to root's own file is written through.
TEST(Saving, ALinkPlantedByAnotherUserIsRefusedAndTheUsersOwnIsWrittenThrough) {
    int status = -1;
    if (::geteuid() != 0 || run("command -v setpriv", &status).empty())
        GTEST_SKIP() << "needs root and setpriv to act as a second user (uid 65534)";
    TempDir vault;  // root's own folder, which nobody else may enter
    ::chmod(vault.path().c_str(), 0700);
    const std::string victim = vault / "victim";
    writeFile(victim, "root only\n");
    ::chmod(victim.c_str(), 0600);
    auto asOther = [](const std::string& dir, const std::string& command) {
        int st = -1;
        run("cd " + shellQuote(dir) + " && setpriv --reuid=65534 --regid=65534 --clear-groups sh -c " +
                shellQuote(command),
            &st);
        return st;
    };
    auto victimKept = [&] {
        EXPECT_EQ(fileText(victim), "root only\n");
        EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    };
    auto refused = [](const TmuxSession& s, const std::string& name, const std::string& target) {
        // The box breaks the message after "owned by".
        EXPECT_TRUE(s.waitFor(name + " is now a link to " + target + ", owned by")) << s.screen();
        EXPECT_TRUE(s.waitFor("another user: not written")) << s.screen();
        EXPECT_NE(s.screen().find("** Error saving file - file not saved! **"), std::string::npos);
        s.sendKeys("Enter");
        EXPECT_TRUE(s.waitGone("not written")) << s.screen();
    };
    // Still open and unsaved: File / Exit asks whether to save it.
    auto stillUnsaved = [](const TmuxSession& s) {
        s.sendKeys("M-f");
        ASSERT_TRUE(s.waitFor("Save form ( .FRM ) file."));
        s.sendKeys("x");
        EXPECT_TRUE(s.waitFor("Existing form file is open.  Save it now?")) << s.screen();
        s.sendKeys("Escape");
    };
    {
        SCOPED_TRACE("a link planted after Create new");
        auto s = designerSession();
        ::chmod(s->dir().c_str(), 01777);
        ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(*s, "evil"));
        ASSERT_EQ(asOther(s->dir(), "ln -s " + victim + " EVIL.FRM"), 0);
        ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*s));
        refused(*s, "EVIL.FRM", victim);
        victimKept();
        EXPECT_TRUE(fs::is_symlink(s->dir() + "/EVIL.FRM"));
        ASSERT_NO_FATAL_FAILURE(stillUnsaved(*s));
    }
    {
        SCOPED_TRACE("a file replaced by a link after Open");
        auto s = designerSession();
        ::chmod(s->dir().c_str(), 01777);
        const std::string own = s->dir() + "/OWN.FRM";
        writeFile(own, formFixture("SAMPLE.FRM"));
        ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);  // the other user's form, which root edits
        ASSERT_NO_FATAL_FAILURE(openSample(*s, "OWN.FRM"));
        s->sendKeys("Down");
        ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
        ASSERT_EQ(asOther(s->dir(), "rm OWN.FRM && ln -s " + victim + " OWN.FRM"), 0);
        ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*s));
        refused(*s, "OWN.FRM", victim);
        victimKept();
        ASSERT_NO_FATAL_FAILURE(stillUnsaved(*s));
    }
    {
        SCOPED_TRACE("root's own link to root's own file");
        auto s = designerSession();
        ::chmod(s->dir().c_str(), 01777);
        const std::string real = vault / "real.frm";
        writeFile(real, formFixture("SAMPLE.FRM"));
        fs::create_symlink(real, s->dir() + "/MINE.FRM");
        ASSERT_NO_FATAL_FAILURE(openSample(*s, "MINE.FRM"));
        s->sendKeys("Down");
        ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500"));
        ASSERT_NO_FATAL_FAILURE(saveThroughTheMenu(*s));
        ASSERT_TRUE(s->waitFor(" Saved ")) << s->screen();
        EXPECT_NE(fileText(real).find("DATA 7,11,60,15,11,10,9999\r\n"), std::string::npos);
        EXPECT_TRUE(fs::is_symlink(s->dir() + "/MINE.FRM"));
        victimKept();
    }
}

TEST(Paste, AMebibytePastedOnTheCanvasSettlesQuickly) {
    auto s = designerSession();
    ASSERT_NO_FATAL_FAILURE(newFormThroughTheMenu(*s));
    writeFile(s->dir() + "/paste.txt", std::string(1 << 20, 'x'));
    s->tmux("load-buffer " + shellQuote(s->dir() + "/paste.txt"));
    const auto start = std::chrono::steady_clock::now();
    s->tmux("paste-buffer -t t");
    s->sendKeys("Down");  // taken only once every pasted key has been
    ASSERT_TRUE(s->waitForLine(7, "\u25a0\u2500", 60000)) << s->screen();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "1 MiB pasted on the canvas settled in " << took.count() << " ms\n";
    // About 0.4 s on the release build, a few seconds under the sanitizers; before, minutes.
    EXPECT_LT(took.count(), 20000);
}

}  // namespace
}  // namespace pavix::e2e
