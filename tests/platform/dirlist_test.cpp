// The file layer's directory listing: entry kinds as attribute bits, sizes, local times,
// links and the errors of a directory that cannot be listed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>

#include <pavix/platform/files.h>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

// Sets the modification time of path to a local time.
void setLocalTime(const std::string& path, int year, int month, int day, int hour, int minute) {
    // std::tm counts years from 1900 and months from 0, so 2024 and March go in as 124 and 2.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 or 1 could move the stored time by an hour in some zones.
    tm.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    // With AT_SYMLINK_NOFOLLOW a link's own time would be set, not its target's. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Indexes the listing by name so that tests need not depend on its order. A name listed twice
// would collapse into one key, which the size comparison reports.
std::map<std::string, DirectoryEntry> listing(const std::string& dir) {
    std::vector<DirectoryEntry> entries;
    const FileStatus st = files().listDirectory(dir, entries);
    EXPECT_TRUE(st.ok()) << st.detail;
    std::map<std::string, DirectoryEntry> byName;
    for (const DirectoryEntry& e : entries) byName[e.name] = e;
    EXPECT_EQ(byName.size(), entries.size());
    return byName;
}

TEST(DirectoryListingTest, EntriesWithAttributesSizesAndTimes) {
    ScratchDir dir;
    writeBytes(dir / "FORM.FRM", "12345");
    writeBytes(dir / "RO.FRM", "");
    // The mode changes only after the file is written, since opening a 0444 file for writing fails
    // for an ordinary user.
    ASSERT_EQ(::chmod((dir / "RO.FRM").c_str(), 0444), 0);
    writeBytes(dir / ".hidden.frm", "");
    writeBytes(dir / ".ro", "");
    ASSERT_EQ(::chmod((dir / ".ro").c_str(), 0400), 0);
    std::filesystem::create_directory(dir / "SUB");
    std::filesystem::create_directory(dir / ".git");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory_symlink(dir / "SUB", dir / "LINKDIR");
    std::filesystem::create_symlink(dir / "FORM.FRM", dir / "LINKFILE");
    std::filesystem::create_symlink(dir / "nothing", dir / "dangling");
    // Times are set after the contents, because a later write to the file or a new entry in SUB
    // would move them to the present.
    setLocalTime(dir / "FORM.FRM", 2024, 3, 5, 14, 7);
    setLocalTime(dir / "SUB", 1999, 12, 31, 0, 30);

    struct Want {
        int attribute;
        std::uint64_t size;
    };
    // The expected bits add up: 0x10 directory, 0x20 plain file, 1 no write permission, 2 leading
    // dot, 4 neither file nor directory. So .git is 0x10 + 2 = 0x12, while a dot file loses 0x20
    // and .ro is 2 + 1 = 3. Links show their target's bits and size, and a dangling one counts as
    // 4.
    const std::map<std::string, Want> want = {
        {".", {0x10, 0}},        {"..", {0x10, 0}},      {"FORM.FRM", {0x20, 5}}, {"RO.FRM", {0x21, 0}},
        {".hidden.frm", {2, 0}}, {".ro", {3, 0}},        {"SUB", {0x10, 0}},      {".git", {0x12, 0}},
        {"fifo", {4, 0}},        {"LINKDIR", {0x10, 0}}, {"LINKFILE", {0x20, 5}}, {"dangling", {4, 0}},
    };
    // path() ends in a slash; the second round cuts it off, and both spellings must give the same
    // listing.
    for (const std::string& path : {dir.path(), dir.path().substr(0, dir.path().size() - 1)}) {
        SCOPED_TRACE(path);
        const auto got = listing(path);
        ASSERT_EQ(got.size(), want.size());
        for (const auto& [name, w] : want) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(got.count(name));
            EXPECT_EQ(got.at(name).attribute, w.attribute);
            // A wanted size of 0 is not compared, as a directory's size depends on the file
            // system.
            if (w.size != 0) {
                EXPECT_EQ(got.at(name).size, w.size);
            }
        }
        const DirectoryEntry& form = got.at("FORM.FRM");
        EXPECT_EQ(form.year, 2024);
        EXPECT_EQ(form.month, 3);
        EXPECT_EQ(form.day, 5);
        EXPECT_EQ(form.hour, 14);
        EXPECT_EQ(form.minute, 7);
        const DirectoryEntry& sub = got.at("SUB");
        EXPECT_EQ(sub.year, 1999);
        EXPECT_EQ(sub.hour, 0);
        EXPECT_EQ(sub.minute, 30);
        EXPECT_EQ(got.at("dangling").year, 0);  // nothing to examine
    }
}

// Replaces only the step that reads the names, so the inherited listDirectory meets an I/O error
// on a directory that does exist.
class UnreadableDirectories : public PosixFileSystem {
protected:
    int readDirectory(const std::string&, const NameSink&) override { return EIO; }
};

TEST(DirectoryListingTest, DirectoriesThatCannotBeListed) {
    ScratchDir dir;
    writeBytes(dir / "FILE", "");
    // Starts with one element, so the first case shows that a failed listing empties the vector.
    std::vector<DirectoryEntry> entries = {DirectoryEntry{}};
    struct Case {
        std::string dir;
        int error;
    };
    const Case cases[] = {{dir / "NOWHERE/", 76}, {dir / "FILE/", 76}, {dir / "FILE", 76}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const FileStatus st = files().listDirectory(c.dir, entries);
        EXPECT_EQ(st.error, c.error);
        EXPECT_NE(st.detail, "");
        EXPECT_TRUE(entries.empty());
    }
    UnreadableDirectories broken;
    // EIO from an existing directory must give 57, distinct from the 76 for a path that is missing
    // or no directory.
    EXPECT_EQ(broken.listDirectory(dir.path(), entries).error, 57);
}

TEST(DirectoryListingTest, EmptyMeansTheCurrentDirectory) {
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(files().listDirectory("", entries).ok());
    // directory_iterator leaves out "." and "..", hence the 2 added below. Both counts read the
    // working directory, so nothing may be created or removed there in between.
    const auto n = std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator());
    EXPECT_EQ(entries.size(), static_cast<size_t>(n) + 2);  // "." and ".." besides
}

}  // namespace
}  // namespace pavix
