// The file layer against hostile surroundings: the stop copy never written through a link
// or into someone else's file, a save through a link only through the one expected and never
// through one planted by another user in a shared directory, reads that take only regular files and never more than the
// limit, write-protected files, a file changed by someone else between read and save, and
// the temporary files a killed save leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include <pavix/platform/files.h>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

TEST(FilesCopy, TheCopyIsANewFileBesideWhateverHoldsItsName) {
    struct Case {
        const char* what;
        void (*plant)(const ScratchDir&);  // what stands at F.FRM.save (and after) beforehand
        const char* lands;                 // where the copy goes
    };
    const Case cases[] = {
        {"nothing there", [](const ScratchDir&) {}, "F.FRM.save"},
        {"an earlier copy of the user's", [](const ScratchDir& d) { writeBytes(d / "F.FRM.save", "old copy"); },
         "F.FRM.save"},
        {"a link to another file",
         [](const ScratchDir& d) { std::filesystem::create_symlink(d / "notes.txt", d / "F.FRM.save"); },
         "F.FRM.save.1"},
        {"a dangling link",
         [](const ScratchDir& d) { std::filesystem::create_symlink(d / "nowhere", d / "F.FRM.save"); }, "F.FRM.save.1"},
        {"a directory", [](const ScratchDir& d) { std::filesystem::create_directory(d / "F.FRM.save"); },
         "F.FRM.save.1"},
        {"a FIFO, and a link at .1",
         [](const ScratchDir& d) {
             ::mkfifo((d / "F.FRM.save").c_str(), 0600);
             std::filesystem::create_symlink(d / "notes.txt", d / "F.FRM.save.1");
         },
         "F.FRM.save.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        writeBytes(dir / "notes.txt", "my notes");
        ::chmod((dir / "notes.txt").c_str(), 0640);
        c.plant(dir);
        std::string written;
        const FileStatus st = files().writeCopy(dir / "F.FRM.save", "the form", written);
        ASSERT_TRUE(st.ok()) << st.detail;
        EXPECT_EQ(written, dir / c.lands);
        EXPECT_EQ(readBytes(dir / c.lands), "the form");
        EXPECT_EQ(readBytes(dir / "notes.txt"), "my notes");
        EXPECT_EQ(modeOf(dir / "notes.txt"), 0640u);
        EXPECT_FALSE(std::filesystem::is_symlink(dir / c.lands));
    }
}

TEST(FilesCopy, AnotherUsersFileKeepsItsBytes) {
    // A file of someone else's (here: not of the user the layer reports) is not replaced.
    class OtherUser : public PosixFileSystem {
        unsigned userId() override { return ::geteuid() + 1; }
    };
    ScratchDir dir;
    writeBytes(dir / "F.FRM.save", "theirs");
    OtherUser fs;
    std::string written;
    ASSERT_TRUE(fs.writeCopy(dir / "F.FRM.save", "the form", written).ok());
    EXPECT_EQ(written, dir / "F.FRM.save.1");
    EXPECT_EQ(readBytes(dir / "F.FRM.save"), "theirs");
}

TEST(FilesCopy, ADirectoryThatTakesNothingGivesTheReason) {
    ScratchDir dir;
    FaultyFiles fs;
    fs.createError = EACCES;
    std::string written = "stale";
    const FileStatus st = fs.writeCopy(dir / "F.FRM.save", "the form", written);
    EXPECT_EQ(st.error, 75);
    EXPECT_EQ(st.detail, "Permission denied");
    EXPECT_EQ(written, "");
    FaultyFiles full;
    full.writeLimit = 3;
    EXPECT_EQ(full.writeCopy(dir / "F.FRM.save", "the form", written).error, 61);
    EXPECT_TRUE(dir.entries().empty());  // the part-written copy is removed
}

TEST(FilesRead, OnlyRegularFilesUpToTheLimitWhateverTheirReportedSize) {
    ScratchDir dir;
    writeBytes(dir / "SMALL.FRM", "12345");
    ::mkfifo((dir / "X.FRM").c_str(), 0600);
    std::filesystem::create_symlink("/proc/self/pagemap", dir / "PAGEMAP.FRM");
    std::filesystem::create_symlink("/proc/self/status", dir / "STATUS.FRM");
    struct Case {
        std::string path;
        std::size_t limit;
        int error;
        bool notRegular, tooLarge;
    };
    const Case cases[] = {
        {dir / "SMALL.FRM", 5, 0, false, false},
        {dir / "SMALL.FRM", 4, 75, false, true},
        {dir / "X.FRM", 100, 75, true, false},            // a FIFO: refused at once, never waited on
        {dir / "PAGEMAP.FRM", 1 << 20, 75, false, true},  // reports size 0, holds far more
        {dir / "STATUS.FRM", 10, 75, false, true},
        {dir.path(), 100, 75, true, false},
        {"/dev/null", 100, 75, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        std::string text = "stale";
        const FileStatus st = files().readFile(c.path, text, c.limit);
        EXPECT_EQ(st.error, c.error) << st.detail;
        EXPECT_EQ(st.notRegular, c.notRegular);
        EXPECT_EQ(st.tooLarge, c.tooLarge);
        EXPECT_EQ(text, c.error == 0 ? "12345" : "");
    }
}

TEST(FilesReplace, AWriteProtectedFileIsRefusedAndKept) {
    for (unsigned mode : {0444u, 0400u, 0555u}) {
        SCOPED_TRACE(mode);
        ScratchDir dir;
        writeBytes(dir / "F.FRM", "old");
        ASSERT_EQ(::chmod((dir / "F.FRM").c_str(), mode), 0);
        const FileStatus st = files().replaceFile(dir / "F.FRM", "new");
        EXPECT_EQ(st.error, 75);
        EXPECT_EQ(readBytes(dir / "F.FRM"), "old");
        EXPECT_EQ(modeOf(dir / "F.FRM"), mode);
        EXPECT_EQ(dir.entries(), std::set<std::string>{"F.FRM"});
    }
}

TEST(FilesReplace, AFileChangedSinceItWasReadIsNotReplaced) {
    ScratchDir dir;
    const std::string path = dir / "F.FRM";
    writeBytes(path, "first");
    std::string text;
    FileIdentity read;
    ASSERT_TRUE(files().readFile(path, text, 100, &read).ok());
    ASSERT_TRUE(read.known);
    // Unchanged: replaced, and the identity of the new file comes back.
    FileIdentity saved;
    ASSERT_TRUE(files().replaceFile(path, "mine", read, &saved).ok());
    EXPECT_TRUE(saved.known);
    EXPECT_NE(saved, read);
    FileIdentity again;
    ASSERT_TRUE(files().readFile(path, text, 100, &again).ok());
    EXPECT_EQ(again, saved);
    // Someone else saves (a new file renamed over it): the old identity no longer holds.
    writeBytes(dir / "other", "theirs");
    std::filesystem::rename(dir / "other", path);
    FileStatus st = files().replaceFile(path, "mine again", saved);
    EXPECT_TRUE(st.changed);
    EXPECT_EQ(st.error, 75);
    EXPECT_EQ(readBytes(path), "theirs");
    // Someone else writes into it in place (same inode, new size).
    ASSERT_TRUE(files().readFile(path, text, 100, &read).ok());
    writeBytes(path, "theirs, longer");
    EXPECT_TRUE(files().replaceFile(path, "mine", read).changed);
    // A file that has gone is simply written; no identity asks nothing.
    std::filesystem::remove(path);
    EXPECT_TRUE(files().replaceFile(path, "mine", read).ok());
    EXPECT_TRUE(files().replaceFile(path, "mine", FileIdentity{}).ok());
    EXPECT_EQ(readBytes(path), "mine");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"F.FRM"});
}

// Renames only after telling the test through a pipe, then hangs: the moment to kill a
// save whose temporary file already has its name.
class StallingRename : public PosixFileSystem {
public:
    explicit StallingRename(int fd) : signal_(fd) {}

protected:
    int renameFile(const std::string&, const std::string&) override {
        char c = 1;
        if (::write(signal_, &c, 1) != 1) _exit(3);
        for (;;) ::pause();
    }

private:
    int signal_;
};

TEST(FilesReplace, ASaveRemovesTheTemporaryFilesOfSavesKilledBeforeTheirRename) {
    ScratchDir dir;
    const std::string path = dir / "BIG.FRM";
    writeBytes(path, "old");
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StallingRename fs(p[1]);
        fs.replaceFile(path, std::string(100000, 'x'));
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(p[0], &c, 1), 1);
    // While the saving process lives, its temporary file is its own business.
    const std::string leftOver = "." + std::string("BIG.FRM.") + std::to_string(child) + ".0.tmp";
    ASSERT_EQ(dir.entries(), (std::set<std::string>{"BIG.FRM", leftOver}));
    ASSERT_TRUE(files().replaceFile(path, "while it lives").ok());
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"BIG.FRM", leftOver}));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(p[0]);
    ::close(p[1]);
    // Names that only look alike, and another file's left-over, stay.
    for (const char* name : {".BIG.FRM.x.0.tmp", ".BIG.FRM.1.tmp", ".OTHER.FRM.999999999.0.tmp", "BIG.FRM.1.0.tmp"})
        writeBytes(dir / name, "");
    ASSERT_TRUE(files().replaceFile(path, "after").ok());
    EXPECT_EQ(readBytes(path), "after");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"BIG.FRM", ".BIG.FRM.x.0.tmp", ".BIG.FRM.1.tmp",
                                                    ".OTHER.FRM.999999999.0.tmp", "BIG.FRM.1.0.tmp"}));
}

TEST(FilesReplace, ALinkIsWrittenThroughOnlyWhenExpectedAndNotPlantedInASharedDirectory) {
    struct Case {
        const char* what;
        bool shared;          // the folder is sticky and everyone may write it (01777), else 0755
        const char* links;    // "L" F.FRM links to victim before the read, "P" as well but planted by
                              // another user, "" F.FRM is a file of its own then
        const char* now;      // what F.FRM is at the save: "L", "P", "F" the file it was, "M" missing,
                              // "S" a link to victim through sub, a planted link to the folder
        bool expectLink;      // the save expects the link seen at the read (else: nothing read)
        const char* refusal;  // "" written; otherwise the message, %T standing for the victim's path
    };
    const Case cases[] = {
        {"the user's own link, read through it", false, "L", "L", true, ""},
        {"the user's own link in a shared folder", true, "L", "L", true, ""},
        {"a planted link in a folder not shared (the kernel follows it too)", false, "P", "P", true, ""},
        {"a planted link in a shared folder, seen at the read", true, "P", "P", true,
         "F.FRM is a link to %T, owned by another user: not written"},
        {"a planted link in a shared folder after a new form", true, "", "P", false,
         "F.FRM is now a link to %T, owned by another user: not written"},
        {"a link planted since the read of a file", true, "", "P", true,
         "F.FRM is now a link to %T, owned by another user: not written"},
        {"the user's own link made since the read", false, "", "L", true, "F.FRM is now a link to %T: not written"},
        {"the user's own link, but never seen", false, "L", "L", false, "F.FRM is now a link to %T: not written"},
        {"a missing file after a new form", true, "", "M", false, ""},
        {"a planted link on the way", true, "", "S", false,
         "F.FRM leads through %D/sub, a link owned by another user: not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir, other;
        const std::string folder = dir.path().substr(0, dir.path().size() - 1);
        const std::string victim = other / "victim";
        writeBytes(victim, "victim");
        ::chmod(victim.c_str(), 0600);
        const std::string path = dir / "F.FRM";
        auto plantedFs = std::make_unique<PlantedFiles>();
        PlantedFiles& fs = *plantedFs;
        auto make = [&](const std::string& what) {
            std::filesystem::remove(path);
            fs.planted.erase(path);
            if (what == "F" || what.empty()) writeBytes(path, "mine");
            if (what == "L" || what == "P") std::filesystem::create_symlink(victim, path);
            if (what == "P") fs.planted.insert(path);
            if (what == "S") {
                std::filesystem::create_directory(other / "d");
                writeBytes(other / "d/F.FRM", "victim");
                std::filesystem::create_symlink(other / "d", dir / "sub");
                fs.planted.insert(dir / "sub");
                std::filesystem::create_symlink("sub/F.FRM", path);
            }
        };
        make(c.links);
        std::string text;
        FileIdentity read;
        ASSERT_TRUE(fs.readFile(path, text, 100, &read).ok());
        ::chmod(folder.c_str(), c.shared ? 01777 : 0755);
        if (std::string(c.now) != c.links) make(c.now);  // a link made again would be another one
        FileIdentity expected;
        if (c.expectLink) expected.link = read.link;
        FileIdentity written;
        const FileStatus st = fs.replaceFile(path, "the form", expected, &written);
        std::string want = c.refusal;
        for (size_t at; (at = want.find("%T")) != std::string::npos;) want.replace(at, 2, victim);
        for (size_t at; (at = want.find("%D")) != std::string::npos;) want.replace(at, 2, folder);
        EXPECT_EQ(st.refusal, want);
        if (want.empty()) {
            EXPECT_TRUE(st.ok()) << st.detail;
            EXPECT_EQ(readBytes(path), "the form");
            EXPECT_EQ(written.link, expected.link);
        } else {
            EXPECT_EQ(st.error, 75);
            EXPECT_EQ(st.detail, want);
            EXPECT_EQ(readBytes(victim), "victim");
            EXPECT_EQ(readBytes(other / "d/F.FRM"), std::string(c.now) == "S" ? "victim" : "");
            EXPECT_TRUE(std::filesystem::is_symlink(path));
        }
        EXPECT_EQ(modeOf(victim), 0600u);
        ::chmod(folder.c_str(), 0755);
        std::set<std::string> left = dir.entries();
        left.erase("F.FRM");
        left.erase("sub");
        EXPECT_TRUE(left.empty());  // no temporary file stays
    }
}

}  // namespace
}  // namespace pavix
