// DIRWIND's listing: patterns, the directory search with its attribute letters, the name
// sort, path steps, and BUILDLISTS over a temporary directory tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "filesel/dirwind.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;
using Names = std::vector<std::string>;

// Sets the access and modification times of path from local calendar fields. tm_year counts from
// 1900 and tm_mon from 0, so March 2024 goes in as 124 and 2. A failed ASSERT returns only from
// this helper, so the calling SetUp records the failure and goes on.
void setLocalTime(const std::string& path, int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 lets mktime work out whether daylight saving was in force on that date; a fixed 0 would
    // shift the summer times of many zones by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    const timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// A directory gives its entries in an order of the system's choosing, so the names are compared as
// a set.
std::set<std::string> asSet(const Names& names) {
    return {names.begin(), names.end()};
}

TEST(DirPatternTest, Matching) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A pattern with a wildcard ignores case, while one without must equal the name byte for byte:
    // "sample.frm" fits "*.FRM", but "orders.frm" does not fit "ORDERS.FRM". "?" takes exactly one
    // character and "*" may take none. The long row of a's ends in b where the pattern wants c,
    // which makes a matcher that backtracks into every star try a huge number of splits. The last
    // row has bytes above 127, which are negative where char is signed.
    const Case cases[] = {
        {"SAMPLE.FRM", "*.FRM", true},
        {"sample.frm", "*.FRM", true},  // letters match without regard to case
        {"Sample.Frm", "*.frm", true},
        {"SAMPLE.FRM.BAK", "*.FRM", false},
        {"SAMPLE.FRMX", "*.FRM", false},
        {".FRM", "*.FRM", true},
        {"A.FRM", "?.FRM", true},
        {"AB.FRM", "?.FRM", false},
        {"ORDERS.FRM", "OR*RS.*", true},
        {"README", "*.*", true},  // ".*" also finds names without an extension
        {"README", "READ*.*", true},
        {"READ.ME", "*.*", true},
        {"..", "*.*", true},
        {"README", "*.", false},
        {"anything", "*", true},
        {"", "*", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
        {"ORDERS.FRM", "ORDERS.FRM", true},  // a full name: exact
        {"orders.frm", "ORDERS.FRM", false},
        {"ORDERS.FRM", "", false},
        {"\xe9t\xe9.FRM", "*.frm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " ~ " << c.pattern);
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.match);
    }
}

// Each test gets its own small tree with at least one entry for every kind the attribute letters
// tell apart: plain, read-only and hidden files, a plain and a hidden directory, and a FIFO.
class DirListTest : public testing::Test {
protected:
    void SetUp() override {
        writeBytes(dir / "FORM.FRM", "12345");
        writeBytes(dir / "sample.frm", "");
        writeBytes(dir / "RO.FRM", "");
        ASSERT_EQ(::chmod((dir / "RO.FRM").c_str(), 0444), 0);
        writeBytes(dir / ".hidden.frm", "");
        writeBytes(dir / "NOTES", "");
        std::filesystem::create_directory(dir / "SUB");
        std::filesystem::create_directory(dir / ".git");
        // A FIFO is neither a regular file nor a directory; the listing gives it attribute 0x04
        // and finds it under letter S.
        ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
        // The times are set last, because writing to the file or adding an entry to SUB would
        // replace them with the present time.
        setLocalTime(dir / "FORM.FRM", 2024, 3, 5, 14, 7);
        setLocalTime(dir / "SUB", 1999, 12, 31, 0, 30);
    }
    ScratchDir dir;
};

TEST_F(DirListTest, AttributeLettersSelectTheEntries) {
    struct Case {
        std::string pattern, letters;
        std::set<std::string> names;
    };
    // Letters add up, and each picks its own kind: A and O bring the plain and read-only files,
    // and H adds hidden entries. D takes .git without needing H, and H takes it without needing D.
    // Lower-case letters work the same. The rows "FORM.FRM" and "form.frm" show that a pattern
    // without wildcards looks for that exact spelling.
    const Case cases[] = {
        {"*", "D", {".", "..", "SUB", ".git"}},
        {"*.FRM", "AO", {"FORM.FRM", "sample.frm", "RO.FRM"}},  // the files list: hidden ones left out
        {"*.FRM", "AHO", {"FORM.FRM", "sample.frm", "RO.FRM", ".hidden.frm"}},
        {"*.*", "ao", {"FORM.FRM", "sample.frm", "RO.FRM", "NOTES"}},
        {"*", "H", {".hidden.frm", ".git"}},
        {"*", "R", {"RO.FRM"}},
        {"*", "S", {"fifo"}},
        {"*", "X", {"RO.FRM"}},  // an unknown letter stands for R
        {"*", "V", {}},
        {"*", "L", {}},  // L and T select nothing by themselves
        {"FORM.FRM", "AO", {"FORM.FRM"}},
        {"form.frm", "AO", {}},
        {"NOPE*", "AHO", {}},
        {"", "AHO", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " " + c.letters);
        DirListing out;
        const int n = DIRLIST(dir / c.pattern, c.letters, out);
        EXPECT_EQ(asSet(out.names), c.names);
        EXPECT_EQ(n, static_cast<int>(out.names.size()));
        // Details are filled for letter L and attributes for letter T. The one row here with L
        // selects no entry, so both vectors stay empty in every row.
        EXPECT_TRUE(out.details.empty());
        EXPECT_TRUE(out.attributes.empty());
    }
}

TEST_F(DirListTest, DetailsAndAttributesPerEntry) {
    DirListing out;
    ASSERT_EQ(DIRLIST(dir / "FORM.FRM", "AL", out), 1);
    ASSERT_EQ(out.details.size(), 1u);
    // The time 14:07 set in SetUp becomes "02:07p" on the 12-hour clock, and the date is written
    // month-day-year. The leading 5 is the length of "12345".
    EXPECT_EQ(out.details[0], (DirDetail{5, "03-05-2024", "02:07p", 0x20}));

    // The same listing is passed again: DIRLIST replaces what it holds, otherwise details[0] would
    // still describe FORM.FRM.
    ASSERT_EQ(DIRLIST(dir / "SUB", "DL", out), 1);
    EXPECT_EQ(out.details[0].date, "12-31-1999");
    EXPECT_EQ(out.details[0].time, "12:30a");  // hour 0 is 12 a.m.
    EXPECT_EQ(out.details[0].attribute, 0x10);

    // T takes precedence over L.
    ASSERT_EQ(DIRLIST(dir / "*", "RHSDAOLT", out), 10);
    // Eight entries made by SetUp, plus "." and "..".
    ASSERT_EQ(out.attributes.size(), 10u);
    EXPECT_TRUE(out.details.empty());
    for (size_t i = 0; i < out.names.size(); ++i) {
        const std::string& name = out.names[i];
        // The attribute is a sum of bits: 0x20 for a plain file, 0x01 read-only, 0x02 hidden, 0x10
        // directory, 0x04 other kinds. So RO.FRM is 0x20 + 0x01 and .git is 0x10 + 0x02. A hidden
        // file carries 0x02 without 0x20, and "." and ".." do not count as hidden in spite of
        // their leading dot.
        const int want = name == "RO.FRM"                               ? 0x21
                         : name == ".hidden.frm"                        ? 0x02
                         : name == ".git"                               ? 0x12
                         : name == "fifo"                               ? 0x04
                         : name == "SUB" || name == "." || name == ".." ? 0x10
                                                                        : 0x20;
        EXPECT_EQ(out.attributes[i], want) << name;
    }
}

TEST_F(DirListTest, SearchSteps) {
    DirSearch s;
    s.pattern = dir / "FORM.*";
    DirEntry e;
    // true starts a new search from s.pattern and false asks for the next match. The result is 0
    // with e filled in, or an error number, where 18 means no further match.
    ASSERT_EQ(DIRFIND(s, true, e), 0);
    EXPECT_EQ(e.name, "FORM.FRM");
    EXPECT_EQ(e.attribute, 0x20);
    EXPECT_EQ(e.size, 5u);
    // Month and day are packed as 3 * 1000 + 5, and the time below likewise as 2 * 1000 + 7, with
    // the hour on the 12-hour clock and the half of the day in ampm.
    EXPECT_EQ(e.date, 3005);
    EXPECT_EQ(e.year, 2024);
    EXPECT_EQ(e.time, 2007);
    EXPECT_EQ(e.ampm, 'p');
    EXPECT_EQ(DIRFIND(s, false, e), 18);
    // Asking again after the end must give 18 again, not start over.
    EXPECT_EQ(DIRFIND(s, false, e), 18);

    struct Case {
        std::string pattern;
        int error;
    };
    // 18 means the directory is there but nothing in it matches; 76 means the part before the last
    // separator does not lead to a directory. dir.path() already ends in a slash, which is how the
    // last row gets its doubled separator.
    const Case cases[] = {
        {dir / "NOPE", 18},
        {dir / "NOWHERE/*", 76},
        {dir / "FORM.FRM/*", 76},
        {dir.path() + "/SUB/*", 76},  // a doubled separator
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The search object is reused after it has ended or failed, so passing true must discard
        // its earlier state.
        s.pattern = c.pattern;
        EXPECT_EQ(DIRFIND(s, true, e), c.error);
        DirListing out;
        // DIRLIST treats 18 as an ordinary empty result and returns 0, but throws FileError for
        // the other numbers. The exception is caught by hand because its number is checked too.
        if (c.error == 18) {
            EXPECT_EQ(DIRLIST(c.pattern, "AHO", out), 0);
        } else {
            try {
                DIRLIST(c.pattern, "AHO", out);
                ADD_FAILURE() << "no error";
            } catch (const FileError& err) {
                EXPECT_EQ(err.number, c.error);
            }
        }
    }
}

TEST(DirFindTest, TheRootHasNoDotEntries) {
    DirListing out;
    DIRLIST("/*", "D", out);
    // Without this check the two counts below would also be 0 for a listing that found nothing at
    // all.
    EXPECT_FALSE(out.names.empty());
    EXPECT_EQ(std::count(out.names.begin(), out.names.end(), "."), 0);
    EXPECT_EQ(std::count(out.names.begin(), out.names.end(), ".."), 0);
}

TEST(SortNamesTest, SortsWhateverThePivots) {
    // The fixed seed makes a failing set of names come back on the next run.
    std::mt19937 rng(7);
    auto randomNames = [&](size_t n) {
        const std::string letters = "aAbB.\xe9";  // few letters: duplicates and prefixes
        Names names(n);
        for (std::string& s : names) {
            // Lengths run from 0 to 4, so empty names are sorted as well.
            s.resize(std::uniform_int_distribution<size_t>(0, 4)(rng));
            for (char& ch : s) ch = letters[rng() % letters.size()];
        }
        return names;
    };
    struct Picker {
        const char* what;
        PivotPicker pick;
    };
    // The sort must give the same result for any pivot index, even one outside lo..hi. The third
    // picker returns -5 for the range 0..9, whose sum is odd, and 7 for 0..2, whose sum is even.
    std::vector<Picker> pickers = {
        {"lowest", [](int lo, int) { return lo; }},
        {"highest", [](int, int hi) { return hi; }},
        {"outside the range", [](int lo, int hi) { return (lo + hi) % 2 ? lo - 5 : hi + 5; }},
    };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // The engine is held by a shared_ptr so that it outlives this loop pass and copies of the
        // lambda draw from one sequence. The distribution requires lo <= hi, so the sort may not
        // ask for a pivot of an empty range.
        auto engine = std::make_shared<std::mt19937>(seed);
        pickers.push_back(
            {"seeded", [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*engine); }});
    }
    for (const Picker& p : pickers) {
        for (size_t n : {0u, 1u, 2u, 3u, 10u, 200u}) {
            SCOPED_TRACE(testing::Message() << p.what << ", " << n << " names");
            Names names = randomNames(n);
            Names want = names;
            // std::string compares its characters as unsigned values, which puts \xe9 after the
            // letters; this is the order SORTNAMES has to reproduce.
            std::sort(want.begin(), want.end());
            // Both bounds are inclusive, so no names means the range 0..-1. The cast comes before
            // the subtraction because an unsigned 0 - 1 would wrap round to a huge number.
            SORTNAMES(0, static_cast<int>(n) - 1, names, p.pick);
            EXPECT_EQ(names, want);
        }
    }
}

TEST(SortNamesTest, OrderAndRange) {
    Names names = {"b", "ABC", "AB", "a", "\xe9", "", "B", "AB"};
    seedSortPivots(3);
    SORTNAMES(0, 7, names);
    // By character codes: a prefix first, upper case before lower, codes above 127 last.
    EXPECT_EQ(names, (Names{"", "AB", "AB", "ABC", "B", "a", "b", "\xe9"}));

    Names part = {"z", "d", "c", "b", "a"};
    // Only indices 1 to 3 are sorted; "z" and "a" at the ends keep their places although they are
    // out of order.
    SORTNAMES(1, 3, part);
    EXPECT_EQ(part, (Names{"z", "b", "c", "d", "a"}));
    SORTNAMES(-3, 99, part);  // indices outside the vector are left out
    EXPECT_EQ(part, (Names{"a", "b", "c", "d", "z"}));

    Names one = {"x"};
    SORTNAMES(0, 0, one);
    EXPECT_EQ(one, Names{"x"});
    Names none;
    SORTNAMES(0, -1, none);
    EXPECT_TRUE(none.empty());
}

TEST(DirPathTest, NormalAndParentPaths) {
    struct Case {
        const char* path;
        const char* normal;
        const char* parent;
    };
    // Both functions return a path with a final slash whether or not the input has one, and ".."
    // at the root stays at the root. Doubled slashes are merged here, whereas DIRFIND answers them
    // with error 76.
    const Case cases[] = {
        {"/home/a/", "/home/a/", "/home/"},
        {"/home/a", "/home/a/", "/home/"},
        {"/", "/", "/"},
        {"/home/a/../b/./", "/home/b/", "/home/"},
        {"/../..", "/", "/"},
        {"/a//b/", "/a/b/", "/a/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(normalPath(c.path), c.normal);
        EXPECT_EQ(parentPath(c.path), c.parent);
    }
}

// A PosixFileSystem that cannot read one directory.
class UnreadableDirectory : public PosixFileSystem {
public:
    // dir is compared with the result of normalPath, so it must be given in that form, with the
    // final slash.
    explicit UnreadableDirectory(std::string dir) : dir_(std::move(dir)) {}

protected:
    int readDirectory(const std::string& dir, const NameSink& names) override {
        // Only reading the directory fails; looking it up still works, so BUILDLISTS gets as far
        // as listing it. The error is returned as an errno value, not thrown.
        if (normalPath(dir) == dir_) return EIO;
        return PosixFileSystem::readDirectory(dir, names);
    }

private:
    std::string dir_;
};

class BuildListsTest : public testing::Test {
protected:
    void SetUp() override {
        const char* h = std::getenv("HOME");
        // The value is copied at once, since the setenv in reset may invalidate the pointer from
        // getenv. An empty optional records that HOME was not set, which TearDown restores with
        // unsetenv.
        if (h != nullptr) savedHome_ = h;
        reset();
    }
    // The tree, HOME, and the path state listing the tree's top with "*.FRM".
    void reset() {
        root = tree.path();
        // The file FORMS and the directory Forms differ only in case, so the tree needs a file
        // system that tells them apart.
        for (const char* f : {"A.FRM", "b.frm", "Sample.Frm", "NOTES.TXT", ".hidden.FRM", "SUB/X.FRM", "Forms/Y.FRM",
                              "FORMS", "HOME/H.FRM", "HOME/H.TXT"}) {
            std::filesystem::create_directories(std::filesystem::path(tree / f).parent_path());
            writeBytes(tree / f, "");
        }
        for (const char* d : {"SUB/DEEP", "-old", ".cfg"}) std::filesystem::create_directories(tree / d);
        ::setenv("HOME", (tree / "HOME").c_str(), 1);

        dirState() = DirState{};
        dirState().FILEERROR = [this](int n) { events.push_back("error " + std::to_string(n)); };
        dirState().BUSYWIN = [this](int on) { events.push_back(on ? "busy" : "idle"); };
        dirState().DIRPATH = root;
        dirState().FILESPEC = "*.FRM";
        std::string name;
        // -2 is none of the statuses the tests expect (0, 1 and -1), so a call that leaves status
        // unwritten is noticed.
        int status = -2;
        BUILDLISTS("", name, status);
        EXPECT_EQ(status, 0);
        // Drops the busy and idle events of this first listing, so a test sees only those of its
        // own call.
        events.clear();
    }
    void TearDown() override {
        installFileSystem(nullptr);
        // The path state outlives the fixture and its handlers capture this, so they must be gone
        // before the fixture is destroyed.
        dirState() = DirState{};
        if (savedHome_) {
            ::setenv("HOME", savedHome_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

    // The path state as the dialog sees it.
    struct Shown {
        std::string path, spec;
        Names dirs, files;
        bool operator==(const Shown&) const = default;
    };
    // Returns copies, so a state taken before a call can be compared with the one after it. Each
    // use also checks that the two counts agree with their vectors.
    static Shown shown() {
        const DirState& d = dirState();
        EXPECT_EQ(d.DIRCOUNT, static_cast<int>(d.DIRITEMS.size()));
        EXPECT_EQ(d.FILECOUNT, static_cast<int>(d.FILEITEMS.size()));
        return {d.DIRPATH, d.FILESPEC, d.DIRITEMS, d.FILEITEMS};
    }

    ScratchDir tree;
    std::string root;
    std::vector<std::string> events;

private:
    std::optional<std::string> savedHome_;
};

TEST_F(BuildListsTest, TheStartingDirectory) {
    const DirState& d = dirState();
    // The directories are sorted by character code, "-" before "." before letters, but ".." is put
    // in front and the drive entries are added behind. Hidden directories are listed while hidden
    // files are not, and "b.frm" follows the names in upper case.
    EXPECT_EQ(shown(), (Shown{root,
                              "*.FRM",
                              {"..", "-old", ".cfg", "Forms", "HOME", "SUB", "/", "~"},
                              {"A.FRM", "Sample.Frm", "b.frm"}}));
    EXPECT_EQ(d.DRIVES, (Names{"/", "~"}));
    EXPECT_EQ(d.DRIVECOUNT, 2);
}

// Specs that list a directory (status 0 and no error).
TEST_F(BuildListsTest, SpecsThatList) {
    const Names drives = {"/", "~"};
    struct Case {
        std::string spec;
        std::string path, pattern;
        Names files;
        std::optional<Names> dirs;  // checked when given
    };
    const Case cases[] = {
        {"*.TXT", root, "*.TXT", {"NOTES.TXT"}, Names{"..", "-old", ".cfg", "Forms", "HOME", "SUB", "/", "~"}},
        {"  *.txt  ", root, "*.txt", {"NOTES.TXT"}, std::nullopt},
        {"SUB", root + "SUB/", "*.FRM", {"X.FRM"}, Names{"..", "DEEP", "/", "~"}},
        {"sub", root + "SUB/", "*.FRM", {"X.FRM"}, std::nullopt},            // names on disk whatever the case
        {"FORMS/*.frm", root + "Forms/", "*.frm", {"Y.FRM"}, std::nullopt},  // the file FORMS is no directory
        {"forms", root + "Forms/", "*.FRM", {"Y.FRM"}, std::nullopt},        // a directory before a file
        {"SUB/DEEP/", root + "SUB/DEEP/", "*.FRM", {}, Names{"..", "/", "~"}},
        {"SUB/..", root, "*.FRM", {"A.FRM", "Sample.Frm", "b.frm"}, std::nullopt},
        {"./SUB/./DEEP/../*.*", root + "SUB/", "*.*", {"X.FRM"}, std::nullopt},
        {"..", parentPath(root), "*.FRM", {}, std::nullopt},
        {"~", root + "HOME/", "*.FRM", {"H.FRM"}, Names{"..", "/", "~"}},
        {"~/*.TXT", root + "HOME/", "*.TXT", {"H.TXT"}, std::nullopt},
        {root + "SUB/", root + "SUB/", "*.FRM", {"X.FRM"}, std::nullopt},
        {"/", "/", "*.FRM", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // An accepted spec changes the directory and the pattern, and the relative specs here are
        // all meant from the top of the tree.
        reset();
        std::string name = "junk";
        int status = -2;
        BUILDLISTS(c.spec, name, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(name, "");
        EXPECT_EQ(events, (Names{"busy", "idle"}));
        const Shown s = shown();
        EXPECT_EQ(s.path, c.path);
        EXPECT_EQ(s.spec, c.pattern);
        if (c.path != "/" && c.path != parentPath(root)) {  // outside the tree: unknown files
            EXPECT_EQ(s.files, c.files);
        }
        if (c.dirs) {
            EXPECT_EQ(s.dirs, *c.dirs);
        }
        // The directory list always ends with the drive entries, ".." leads it but in the root.
        ASSERT_GE(s.dirs.size(), 2u);
        EXPECT_EQ(Names(s.dirs.end() - 2, s.dirs.end()), drives);
        // Compares two truth values: ".." must come first everywhere except in "/", where it must
        // not.
        EXPECT_EQ(s.dirs[0] == "..", c.path != "/");
        EXPECT_EQ(std::count(s.dirs.begin(), s.dirs.end(), "."), 0);
    }
}

TEST_F(BuildListsTest, AnUpperCaseAbsolutePathFindsTheDirectoryOnDisk) {
    // The directories above the tree are put in upper case too, so every step of the path has to
    // be found ignoring case. The last step becomes "FORMS/", and its final slash calls for a
    // directory, so Forms is taken and not the file FORMS.
    std::string upper = root + "forms/";
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string name;
    int status = -2;
    BUILDLISTS(upper, name, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dirState().DIRPATH, root + "Forms/");
    EXPECT_EQ(dirState().FILEITEMS, Names{"Y.FRM"});
}

TEST_F(BuildListsTest, SpecsThatNameAnExistingFile) {
    const Shown before = shown();
    struct Case {
        std::string spec;
        std::string name, path;
    };
    // The exact spelling is tried first, then the name ignoring case, and last the name with the
    // pattern's extension: "a" has no entry of its own and is found as "A.FRM".
    const Case cases[] = {
        {"A.FRM", "A.FRM", root},
        {"FORMS", "FORMS", root},            // an exact match before the directory Forms
        {"SAMPLE.FRM", "Sample.Frm", root},  // as the system spells it
        {"sub/x.frm", "X.FRM", root + "SUB/"},
        {".HIDDEN.FRM", ".hidden.FRM", root},
        {"~/h.frm", "H.FRM", root + "HOME/"},
        // Without the pattern's extension, when no entry has the name as typed.
        {"a", "A.FRM", root},
        {"sample", "Sample.Frm", root},
        {"sub/x", "X.FRM", root + "SUB/"},
        {"~/h", "H.FRM", root + "HOME/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        reset();
        std::string name;
        int status = -2;
        BUILDLISTS(c.spec, name, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(events, (Names{"busy", "idle"}));
        // For "sub/x.frm" DIRPATH becomes SUB/ while the lists still show the top of the tree, so
        // after status 1 the path and the lists may belong to different directories.
        Shown want = before;
        want.path = c.path;  // the directory of the file; the lists stay as they were
        EXPECT_EQ(shown(), want);
    }
}

TEST_F(BuildListsTest, RefusedSpecsLeaveEverythingAsItWas) {
    const Shown before = shown();
    struct Case {
        std::string spec;
        int status, error;
        Names events;
    };
    // Error 53 comes after a search, so the busy window has been shown and taken down before the
    // handler is called. Error 76 is found while the path is followed, before the busy window
    // appears.
    const Names busyThenError53 = {"busy", "idle", "error 53"};
    const Case cases[] = {
        {"NOPE.FRM", 0, 53, busyThenError53}, {"SUB/NOPE.FRM", 0, 53, busyThenError53},
        {"DEEP", 0, 53, busyThenError53},   // not in this directory
        {"NOTES", 0, 53, busyThenError53},  // NOTES.TXT is not of the pattern
        {"SUB//X.FRM", 0, 76, {"error 76"}},  {"//", 0, 76, {"error 76"}},
        {"NODIR/X.FRM", 0, 76, {"error 76"}}, {"NODIR/", 0, 76, {"error 76"}},
        {"A.FRM/X", 0, 76, {"error 76"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        reset();
        std::string name = "junk";
        int status = -2;
        BUILDLISTS(c.spec, name, status);
        // A refused spec gives status 0 just like a successful listing; ERRFLAG is what tells them
        // apart.
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(name, "");
        EXPECT_EQ(dirState().ERRFLAG, c.error);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(shown(), before);
    }
}

TEST_F(BuildListsTest, WithoutHome) {
    ::unsetenv("HOME");
    std::string name;
    int status = -2;
    BUILDLISTS("~", name, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dirState().ERRFLAG, 76);
    EXPECT_EQ(dirState().DIRPATH, root);

    // The failed "~" does not stop the next call, which lists SUB with "/" as the only drive
    // entry.
    BUILDLISTS("SUB", name, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dirState().DIRITEMS, (Names{"..", "DEEP", "/"}));
    EXPECT_EQ(dirState().DRIVECOUNT, 1);
}

TEST_F(BuildListsTest, ADirectoryThatCannotBeReadEndsTheListing) {
    const Shown before = shown();
    installFileSystem(std::make_unique<UnreadableDirectory>(root + "SUB/"));
    std::string name;
    int status = -2;
    BUILDLISTS("SUB", name, status);
    // Unlike a refused spec, a failed listing gives -1. EIO arrives as error 57, and the old path
    // and lists must survive, so the new ones may not be stored before the reading has succeeded.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(dirState().ERRFLAG, 57);
    EXPECT_EQ(events, (Names{"busy", "idle", "error 57"}));
    EXPECT_EQ(shown(), before);
}

TEST_F(BuildListsTest, AnEmptyPathIsTheCurrentDirectoryAndAnEmptyPatternAll) {
    dirState().DIRPATH = "";
    dirState().FILESPEC = "";
    std::string name;
    int status = -2;
    BUILDLISTS("", name, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dirState().DIRPATH, CURRENTPATH());
    EXPECT_EQ(dirState().FILESPEC, "*.*");

    // A refused spec never leaves the pattern empty.
    dirState().FILESPEC = "";
    // The path set by the first call is still in place, so the name is looked for in the working
    // directory.
    BUILDLISTS("NOPE.NOPE", name, status);
    EXPECT_EQ(dirState().ERRFLAG, 53);
    EXPECT_EQ(dirState().FILESPEC, "*.*");
}

}  // namespace
}  // namespace pavix
