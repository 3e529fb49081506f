// The file layer: whole-file replacement that never damages the old file, permissions,
// existence, reading and the current directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <pavix/platform/files.h>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

// The CRLF line ends are part of the comparison: a save or read that translated line ends would
// change these 27 bytes.
const std::string kOld = "old contents\r\nsecond line\r\n";
const std::string kNew(100000, 'x');  // large enough to need several writes under a limit

TEST(FilesTest, ReplaceCreatesANewFileWithTheUmaskMode) {
    ScratchDir dir;
    // A new file starts from 0666, and 0666 with the bits of 027 cleared is 0640, the mode
    // expected below. The umask belongs to the whole process, so it is put back before the first
    // ASSERT, which could leave the test early.
    const mode_t old = ::umask(027);
    FileStatus st = files().replaceFile(dir / "NEW.FRM", "text\r\n");
    ::umask(old);
    ASSERT_TRUE(st.ok()) << st.detail;
    EXPECT_EQ(readBytes(dir / "NEW.FRM"), "text\r\n");
    EXPECT_EQ(modeOf(dir / "NEW.FRM"), 0640u);
    EXPECT_EQ(dir.entries(), std::set<std::string>{"NEW.FRM"});
}

TEST(FilesTest, ReplaceKeepsTheOldFilesPermissions) {
    // 0664 carries a group write bit that a common umask of 022 would strip from a newly created
    // file, so the old mode has to be carried over to the replacement explicitly.
    for (unsigned mode : {0600u, 0644u, 0664u, 0200u}) {
        ScratchDir dir;
        writeBytes(dir / "F.FRM", kOld);
        ASSERT_EQ(::chmod((dir / "F.FRM").c_str(), mode), 0);
        FileStatus st = files().replaceFile(dir / "F.FRM", kNew);
        ASSERT_TRUE(st.ok()) << st.detail;
        EXPECT_EQ(readBytes(dir / "F.FRM"), kNew);
        EXPECT_EQ(modeOf(dir / "F.FRM"), mode);
        EXPECT_EQ(dir.entries(), std::set<std::string>{"F.FRM"});
    }
}

TEST(FilesTest, ReplaceThroughASymbolicLinkReplacesTheTarget) {
    ScratchDir dir;
    writeBytes(dir / "real.frm", kOld);
    std::filesystem::create_symlink(dir / "real.frm", dir / "LINK.FRM");
    // Only through the link the file was read through (or the user chose).
    std::string text;
    // The identity filled in by the read also records the link. Handing it to the save is what
    // permits writing through LINK.FRM; a link the save was not told of is refused.
    FileIdentity read;
    ASSERT_TRUE(files().readFile(dir / "LINK.FRM", text, 100, &read).ok());
    EXPECT_TRUE(read.link.known);
    ASSERT_TRUE(files().replaceFile(dir / "LINK.FRM", "new", read).ok());
    // A rename onto the link's own name would have left a regular file here and the old bytes in
    // real.frm.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "LINK.FRM"));
    EXPECT_EQ(readBytes(dir / "real.frm"), "new");
}

// Every way a save can fail: the old file keeps its bytes and no temporary file remains.
TEST(FilesTest, AFailedReplaceLeavesTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* what;
        void (*arrange)(FaultyFiles&);
        // The code the save must report: 61 when space or quota runs out, 57 for a device error,
        // 75 when permission is refused.
        int error;
    };
    const Case cases[] = {
        {"disk full part-way", [](FaultyFiles& f) { f.writeLimit = 5000; }, 61},
        {"device error on the first write",
         [](FaultyFiles& f) {
             // With no byte accepted, the very first write fails; the case above lets 5000 of the
             // 100000 bytes through first, so the two fail at different stages.
             f.writeLimit = 0;
             f.writeError = EIO;
         },
         57},
        {"flush to disk fails", [](FaultyFiles& f) { f.syncError = EIO; }, 57},
        {"close reports a delayed write error", [](FaultyFiles& f) { f.closeError = EDQUOT; }, 61},
        {"permissions cannot be kept", [](FaultyFiles& f) { f.chmodError = EPERM; }, 75},
        {"rename refused", [](FaultyFiles& f) { f.renameError = EACCES; }, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeBytes(dir / "F.FRM", kOld);
        ASSERT_EQ(::chmod((dir / "F.FRM").c_str(), 0640), 0);
        FaultyFiles fs;
        c.arrange(fs);
        FileStatus st = fs.replaceFile(dir / "F.FRM", kNew);
        EXPECT_EQ(st.error, c.error);
        EXPECT_FALSE(st.detail.empty());
        EXPECT_EQ(readBytes(dir / "F.FRM"), kOld);
        EXPECT_EQ(modeOf(dir / "F.FRM"), 0640u);
        EXPECT_EQ(dir.entries(), std::set<std::string>{"F.FRM"});
    }
}

// Writes half of what it is given, tells the test through a pipe, and then hangs: the
// moment to kill the program in the middle of a save.
class StallingFiles : public PosixFileSystem {
public:
    explicit StallingFiles(int fd) : signal_(fd) {}

protected:
    // Passes on half of the n bytes, so the save is truly part-way when the pipe byte goes out.
    // The loop around pause matters because pause returns after a handled signal; control never
    // gets back to replaceFile.
    int writeSome(int fd, const char* data, std::size_t n, std::size_t& written) override {
        int err = PosixFileSystem::writeSome(fd, data, n / 2, written);
        char c = 1;
        if (::write(signal_, &c, 1) != 1) _exit(3);
        for (;;) ::pause();
        return err;
    }

private:
    int signal_;
};

TEST(FilesTest, AProgramKilledWhileSavingLeavesTheOldFileAndNothingElse) {
    ScratchDir dir;
    const std::string path = dir / "FORM.FRM";
    writeBytes(path, "the old form\r\n");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StallingFiles fs(p[1]);
        fs.replaceFile(path, std::string(100000, 'x'));
        // Reached only if the save returns. _exit keeps the child from going on with the rest of
        // the test run as a second copy of it.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has written its half, so the kill cannot come too early.
    ASSERT_EQ(::read(p[0], &c, 1), 1);  // the save is half written
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(p[0]);
    ::close(p[1]);
    // The temporary file has no name while data is still being written, so the kill leaves nothing
    // to clean up. Only a save killed just before its rename leaves a named one.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"FORM.FRM"}));
    EXPECT_EQ(readBytes(path), "the old form\r\n");
}

TEST(FilesTest, ReplaceInAPlaceThatCannotHoldTheFile) {
    ScratchDir dir;
    writeBytes(dir / "plain", "");
    std::filesystem::create_directory(dir / "sub");
    struct Case {
        std::string path;
        // 76 when the path leads nowhere, including the empty path; 75 when the name is taken by a
        // directory.
        int error;
    };
    const Case cases[] = {
        {dir / "plain/F.FRM", 76},    // parent is a regular file
        {dir / "missing/F.FRM", 76},  // parent does not exist
        {dir / "sub", 75},            // the name is a directory
        {dir / "sub/", 75},          {"", 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files().replaceFile(c.path, "text").error, c.error);
    }
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"plain", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
}

TEST(FilesTest, ADirectoryThatRefusesNewFilesLeavesTheOldFile) {
    // What a directory without write permission does to anyone but root.
    ScratchDir dir;
    const std::string path = dir / "FORM.FRM";
    writeBytes(path, "old");
    FaultyFiles fs;
    // Injected rather than set with chmod, so the case also runs as root.
    fs.createError = EACCES;
    FileStatus st = fs.replaceFile(path, "new");
    EXPECT_EQ(st.error, 75);
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"FORM.FRM"}));
}

TEST(FilesTest, ReplaceInADirectoryWithoutWritePermission) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    ScratchDir dir;
    writeBytes(dir / "F.FRM", kOld);
    // F.FRM itself stays writable; the save fails because its replacement must be created in this
    // directory.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    // EXPECT, not ASSERT: a failure must still reach the chmod below that makes the directory
    // writable again.
    EXPECT_EQ(files().replaceFile(dir / "F.FRM", kNew).error, 75);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(readBytes(dir / "F.FRM"), kOld);
    EXPECT_EQ(dir.entries(), std::set<std::string>{"F.FRM"});
}

TEST(FilesTest, ReadFileGivesTheBytesBack) {
    ScratchDir dir;
    // The explicit length 5 keeps the leading zero byte, which would otherwise end the literal at
    // once.
    const std::string bytes = std::string("\x00\xB3\r\n\xFF", 5) + kNew;
    writeBytes(dir / "B", bytes);
    std::string text = "stale";
    ASSERT_TRUE(files().readFile(dir / "B", text).ok());
    EXPECT_EQ(text, bytes);
    EXPECT_EQ(files().readFile(dir / "none", text).error, 76);
    // A failed read empties the text, which still held the bytes of the read before.
    EXPECT_EQ(text, "");
}

TEST(FilesTest, PathKinds) {
    ScratchDir dir;
    writeBytes(dir / "f", "");
    struct Case {
        std::string path;
        // A missing name is an answer, not an error, even below a missing directory. Only a path
        // that goes through a regular file gives 76.
        int error;
        PathKind kind;
    };
    const Case cases[] = {
        {dir / "f", 0, PathKind::File},
        {dir.path(), 0, PathKind::Directory},
        {dir / "none", 0, PathKind::Missing},
        {dir / "none/deeper", 0, PathKind::Missing},
        {dir / "f/deeper", 76, PathKind::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts as File so that a Missing result must have been stored by the call, also when it
        // returns an error.
        PathKind kind = PathKind::File;
        EXPECT_EQ(files().pathKind(c.path, kind).error, c.error);
        EXPECT_EQ(kind, c.kind);
    }
}

TEST(FilesTest, CurrentDirectoryIsAbsoluteWithAFinalSlash) {
    std::string dir;
    ASSERT_TRUE(files().currentDirectory(dir).ok());
    EXPECT_EQ(dir, std::filesystem::current_path().string() + "/");

    FaultyFiles gone;
    gone.cwdError = ENOENT;  // the directory was removed under the program
    FileStatus st = gone.currentDirectory(dir);
    EXPECT_EQ(st.error, 76);
    // The path from the successful call above must not survive the failure.
    EXPECT_EQ(dir, "");
}

TEST(FilesTest, InstalledFileSystemServesTheProgram) {
    auto fake = std::make_unique<FaultyFiles>();
    // Ownership moves to installFileSystem, so the fault is set through this pointer beforehand.
    FaultyFiles* raw = fake.get();
    raw->cwdError = EACCES;
    installFileSystem(std::move(fake));
    std::string dir;
    EXPECT_EQ(files().currentDirectory(dir).error, 75);
    // Null brings back a working file system; without this, later tests in the same process would
    // meet the fault.
    installFileSystem(nullptr);
    EXPECT_TRUE(files().currentDirectory(dir).ok());
}

}  // namespace
}  // namespace pavix
