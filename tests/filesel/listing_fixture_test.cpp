// The directory search and the file dialog's lists over one fixture directory holding every
// kind of entry: files, directories, hidden and read-only entries, links to files and to
// directories, a dangling link, a FIFO and names that differ only in case. The expected
// results are those of the listing that read every entry by a stat of its own, so that the
// one-pass listing is shown to give the same names, attributes, order and counts.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "filesel/dirwind.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;
using Names = std::vector<std::string>;

// The fixture: the root of a scratch directory with these entries.
//   files      ALPHA.FRM (5 bytes)  beta.frm  Gamma.Frm  NOTES.TXT  README  LongName.Extension
//   case only  CASE.FRM  Case.frm  case.FRM  (files)   DIR  Dir  (directories)
//              MIX (directory)  mix (file)
//   hidden     .hidden.FRM (file)  .cfg (directory)  .ro.FRM (hidden, read-only)
//   read-only  RO.FRM
//   links      LINKFILE.FRM -> ALPHA.FRM  LINKDIR -> DIR  DANGLING.FRM -> nothing
//   other      FIFO.FRM (a FIFO)
//   inside     DIR/INNER.FRM  Dir/other.frm  MIX/M.FRM
class ListingFixture : public testing::Test {
protected:
    void SetUp() override {
        root = tree.path();
        for (const char* d : {"DIR", "Dir", "MIX", ".cfg"}) std::filesystem::create_directory(tree / d);
        for (const char* f :
             {"beta.frm", "Gamma.Frm", "NOTES.TXT", "README", "LongName.Extension", "CASE.FRM", "Case.frm", "case.FRM",
              "mix", ".hidden.FRM", ".ro.FRM", "RO.FRM", "DIR/INNER.FRM", "Dir/other.frm", "MIX/M.FRM"}) {
            writeBytes(tree / f, "");
        }
        writeBytes(tree / "ALPHA.FRM", "12345");
        ASSERT_EQ(::chmod((tree / "RO.FRM").c_str(), 0444), 0);
        ASSERT_EQ(::chmod((tree / ".ro.FRM").c_str(), 0400), 0);
        std::filesystem::create_symlink("ALPHA.FRM", tree / "LINKFILE.FRM");
        std::filesystem::create_directory_symlink("DIR", tree / "LINKDIR");
        std::filesystem::create_symlink("nothing", tree / "DANGLING.FRM");
        ASSERT_EQ(::mkfifo((tree / "FIFO.FRM").c_str(), 0600), 0);

        dirState() = DirState{};
        dirState().FILEERROR = [this](int n) { errors.push_back(n); };
        const char* h = std::getenv("HOME");
        if (h != nullptr) savedHome_ = h;
        ::setenv("HOME", root.c_str(), 1);
    }
    void TearDown() override {
        installFileSystem(nullptr);
        dirState() = DirState{};
        if (savedHome_) {
            ::setenv("HOME", savedHome_->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }

    // The path state listing the fixture with pattern.
    void listRoot(const std::string& pattern) {
        DirState& d = dirState();
        d.DIRPATH = root;
        d.FILESPEC = pattern;
        std::string name;
        int status = -2;
        BUILDLISTS("", name, status);
        ASSERT_EQ(status, 0);
        errors.clear();
    }

    ScratchDir tree;
    std::string root;
    std::vector<int> errors;

private:
    std::optional<std::string> savedHome_;
};

// Entries of the fixture with every attribute letter set: names in search order are sorted
// here, since the order a directory gives is the system's.
TEST_F(ListingFixture, DirectorySearchByLettersAndPatterns) {
    struct Case {
        std::string pattern, letters;
        Names names;           // sorted
        std::vector<int> tee;  // with letter T: the attributes, in the order of names
    };
    const Case cases[] = {
        {"*", "D", {".", "..", ".cfg", "DIR", "Dir", "LINKDIR", "MIX"}, {}},
        {"*", "DT", {".", "..", ".cfg", "DIR", "Dir", "LINKDIR", "MIX"}, {0x10, 0x10, 0x12, 0x10, 0x10, 0x10, 0x10}},
        {"*.*",
         "AO",
         {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "LongName.Extension", "NOTES.TXT", "README",
          "RO.FRM", "beta.frm", "case.FRM", "mix"},
         {}},
        {"*.FRM",
         "AO",
         {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "RO.FRM", "beta.frm", "case.FRM"},
         {}},
        {"*.frm",
         "AOT",
         {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "RO.FRM", "beta.frm", "case.FRM"},
         {0x20, 0x20, 0x20, 0x20, 0x20, 0x21, 0x20, 0x20}},
        {"*",
         "AHO",
         {".cfg", ".hidden.FRM", ".ro.FRM", "ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM",
          "LongName.Extension", "NOTES.TXT", "README", "RO.FRM", "beta.frm", "case.FRM", "mix"},
         {}},
        {"*", "HT", {".cfg", ".hidden.FRM", ".ro.FRM"}, {0x12, 0x02, 0x03}},
        {"*", "RT", {".ro.FRM", "RO.FRM"}, {0x03, 0x21}},
        {"*", "ST", {"DANGLING.FRM", "FIFO.FRM"}, {0x04, 0x04}},
        {"*", "V", {}, {}},
        {"?ASE.*", "AO", {"CASE.FRM", "Case.frm", "case.FRM"}, {}},
        {"README.*", "AO", {"README"}, {}},
        // A name without wildcards finds the entry of exactly that spelling only.
        {"CASE.FRM", "AHO", {"CASE.FRM"}, {}},
        {"Case.FRM", "AHO", {}, {}},
        {"DIR", "D", {"DIR"}, {}},
        {"dir", "D", {}, {}},
        {"mix", "D", {}, {}},
        {"mix", "AHOT", {"mix"}, {0x20}},
        {"MIX", "DT", {"MIX"}, {0x10}},
        {"LINKDIR", "DT", {"LINKDIR"}, {0x10}},
        {"LINKFILE.FRM", "AOT", {"LINKFILE.FRM"}, {0x20}},
        {"DANGLING.FRM", "AHO", {}, {}},
        {"DANGLING.FRM", "ST", {"DANGLING.FRM"}, {0x04}},
        {"FIFO.FRM", "AHO", {}, {}},
        {".ro.FRM", "AHOT", {".ro.FRM"}, {0x03}},
        {"nothing", "AHODS", {}, {}},
        {"", "AHODS", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern + " " + c.letters);
        DirListing out;
        const int n = DIRLIST(root + c.pattern, c.letters, out);
        EXPECT_EQ(n, static_cast<int>(out.names.size()));
        std::vector<std::pair<std::string, int>> got;
        for (std::size_t i = 0; i < out.names.size(); ++i)
            got.emplace_back(out.names[i], i < out.attributes.size() ? out.attributes[i] : -1);
        std::sort(got.begin(), got.end());
        Names names;
        std::vector<int> tee;
        for (const auto& [name, attribute] : got) {
            names.push_back(name);
            if (!c.tee.empty()) tee.push_back(attribute);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(tee, c.tee);
    }
}

// Letter L: the detail record's size and attribute of each kind of entry (links followed).
TEST_F(ListingFixture, DetailRecords) {
    struct Case {
        std::string name;
        std::uint64_t size;
        int attribute;
    };
    auto counting = std::make_unique<CountingFiles>();
    const CountingFiles& c = *counting;
    installFileSystem(std::move(counting));
    const Case cases[] = {{"ALPHA.FRM", 5, 0x20}, {"LINKFILE.FRM", 5, 0x20}, {"RO.FRM", 0, 0x21},
                          {".ro.FRM", 0, 0x03},   {"DANGLING.FRM", 0, 0x04}, {"FIFO.FRM", 0, 0x04}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirListing out;
        ASSERT_EQ(DIRLIST(root + c.name, "AHOSL", out), 1);
        ASSERT_EQ(out.details.size(), 1u);
        EXPECT_EQ(out.details[0].size, c.size);
        EXPECT_EQ(out.details[0].attribute, c.attribute);
        EXPECT_EQ(out.details[0].date == "00-00-0000", c.name == "DANGLING.FRM");
    }
    EXPECT_EQ(c.read, Names{});  // an exact name is looked up, not searched for
}

// The file dialog's lists of the fixture for each pattern, in the dialog's order.
TEST_F(ListingFixture, ListsOfTheDialog) {
    const Names dirs = {"..", ".cfg", "DIR", "Dir", "LINKDIR", "MIX", "/", "~"};
    struct Case {
        std::string pattern;
        Names files;
    };
    const Case cases[] = {
        {"*.FRM", {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "RO.FRM", "beta.frm", "case.FRM"}},
        {"*.*",
         {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "LongName.Extension", "NOTES.TXT", "README",
          "RO.FRM", "beta.frm", "case.FRM", "mix"}},
        {"*",
         {"ALPHA.FRM", "CASE.FRM", "Case.frm", "Gamma.Frm", "LINKFILE.FRM", "LongName.Extension", "NOTES.TXT", "README",
          "RO.FRM", "beta.frm", "case.FRM", "mix"}},
        {"c*", {"CASE.FRM", "Case.frm", "case.FRM"}},
        {"*.TXT", {"NOTES.TXT"}},
        {"*.none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        listRoot(c.pattern);
        const DirState& d = dirState();
        EXPECT_EQ(d.DIRITEMS, dirs);
        EXPECT_EQ(d.DIRCOUNT, static_cast<int>(dirs.size()));
        EXPECT_EQ(d.FILEITEMS, c.files);
        EXPECT_EQ(d.FILECOUNT, static_cast<int>(c.files.size()));
        EXPECT_EQ(d.DRIVES, (Names{"/", "~"}));
        EXPECT_EQ(d.DIRPATH, root);
        EXPECT_EQ(d.FILESPEC, c.pattern);
        EXPECT_EQ(errors, std::vector<int>{});
    }
}

// A typed path over the fixture listed with "*.FRM": the status, the name found, the path
// state afterwards and the errors reported.
TEST_F(ListingFixture, TypedPaths) {
    const Names rootFiles = {"ALPHA.FRM",    "CASE.FRM", "Case.frm", "Gamma.Frm",
                             "LINKFILE.FRM", "RO.FRM",   "beta.frm", "case.FRM"};
    const Names rootDirs = {"..", ".cfg", "DIR", "Dir", "LINKDIR", "MIX", "/", "~"};
    struct Case {
        std::string typed;
        int status;
        std::string name;
        std::string dir;  // DIRPATH afterwards, below the fixture's root
        std::string spec;
        Names files;
        Names dirs;
        std::vector<int> errors;
    };
    const Case cases[] = {
        // Files found by their exact spelling, hidden and read-only ones too, and through links.
        {"CASE.FRM", 1, "CASE.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"Case.frm", 1, "Case.frm", "", "*.FRM", rootFiles, rootDirs, {}},
        {"case.FRM", 1, "case.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"ALPHA.FRM", 1, "ALPHA.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"LINKFILE.FRM", 1, "LINKFILE.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {".hidden.FRM", 1, ".hidden.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {".ro.FRM", 1, ".ro.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"RO.FRM", 1, "RO.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"mix", 1, "mix", "", "*.FRM", rootFiles, rootDirs, {}},
        {"LongName.Extension", 1, "LongName.Extension", "", "*.FRM", rootFiles, rootDirs, {}},
        // Other spellings: the first by character codes among those equal ignoring case.
        {"case.frm", 1, "CASE.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"alpha.frm", 1, "ALPHA.FRM", "", "*.FRM", rootFiles, rootDirs, {}},
        {"GAMMA.FRM", 1, "Gamma.Frm", "", "*.FRM", rootFiles, rootDirs, {}},
        {"readme", 1, "README", "", "*.FRM", rootFiles, rootDirs, {}},
        // Directories: entered and listed with the pattern; a directory before a file.
        {"DIR", 0, "", "DIR/", "*.FRM", {"INNER.FRM"}, {"..", "/", "~"}, {}},
        {"Dir", 0, "", "Dir/", "*.FRM", {"other.frm"}, {"..", "/", "~"}, {}},
        {"dir", 0, "", "DIR/", "*.FRM", {"INNER.FRM"}, {"..", "/", "~"}, {}},
        {"MIX", 0, "", "MIX/", "*.FRM", {"M.FRM"}, {"..", "/", "~"}, {}},
        {"Mix", 0, "", "MIX/", "*.FRM", {"M.FRM"}, {"..", "/", "~"}, {}},
        {"LINKDIR", 0, "", "LINKDIR/", "*.FRM", {"INNER.FRM"}, {"..", "/", "~"}, {}},
        {"linkdir/", 0, "", "LINKDIR/", "*.FRM", {"INNER.FRM"}, {"..", "/", "~"}, {}},
        {".cfg", 0, "", ".cfg/", "*.FRM", {}, {"..", "/", "~"}, {}},
        {"dir/*.*", 0, "", "DIR/", "*.*", {"INNER.FRM"}, {"..", "/", "~"}, {}},
        // Files below a directory of the path, the directory spelled either way.
        {"DIR/INNER.FRM", 1, "INNER.FRM", "DIR/", "*.FRM", rootFiles, rootDirs, {}},
        {"dir/inner.frm", 1, "INNER.FRM", "DIR/", "*.FRM", rootFiles, rootDirs, {}},
        {"Dir/OTHER.FRM", 1, "other.frm", "Dir/", "*.FRM", rootFiles, rootDirs, {}},
        {"~/mix/m.frm", 1, "M.FRM", "MIX/", "*.FRM", rootFiles, rootDirs, {}},
        // Patterns.
        {"*.TXT", 0, "", "", "*.TXT", {"NOTES.TXT"}, rootDirs, {}},
        {"C*", 0, "", "", "C*", {"CASE.FRM", "Case.frm", "case.FRM"}, rootDirs, {}},
        // Names that are no file to open: nothing, a dangling link, a FIFO.
        {"NOTHING.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {53}},
        {"DANGLING.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {53}},
        {"dangling.frm", 0, "", "", "*.FRM", rootFiles, rootDirs, {53}},
        {"FIFO.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {53}},
        {"NOWHERE/A.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {76}},
        // A directory of a path is a directory: the file mix gives way to the directory MIX.
        {"mix/M.FRM", 1, "M.FRM", "MIX/", "*.FRM", rootFiles, rootDirs, {}},
        {"mix/A.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {53}},
        {"DIR//INNER.FRM", 0, "", "", "*.FRM", rootFiles, rootDirs, {76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        listRoot("*.FRM");
        std::string name = "junk";
        int status = -2;
        BUILDLISTS(c.typed, name, status);
        const DirState& d = dirState();
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(d.DIRPATH, root + c.dir);
        EXPECT_EQ(d.FILESPEC, c.spec);
        EXPECT_EQ(d.FILEITEMS, c.files);
        EXPECT_EQ(d.FILECOUNT, static_cast<int>(c.files.size()));
        EXPECT_EQ(d.DIRITEMS, c.dirs);
        EXPECT_EQ(d.DIRCOUNT, static_cast<int>(c.dirs.size()));
        EXPECT_EQ(errors, c.errors);
    }
}

// The names in dir whose kind the directory itself does not tell (links, unknown kinds).
std::set<std::string> untoldEntries(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = ::readdir(d))
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) names.insert(e->d_name);
    ::closedir(d);
    return names;
}

TEST_F(ListingFixture, BothListsComeFromOnePassThatStatsOnlyWhatTheDirectoryDoesNotTell) {
    auto counting = std::make_unique<CountingFiles>();
    CountingFiles& c = *counting;
    installFileSystem(std::move(counting));
    const std::set<std::string> untold = untoldEntries(root);
    EXPECT_TRUE(untold.count("LINKDIR"));
    for (const char* pattern : {"*.FRM", "*.*", "*"}) {
        SCOPED_TRACE(pattern);
        c.statted.clear();
        c.read.clear();
        listRoot(pattern);
        EXPECT_EQ(c.read, Names{root});
        std::set<std::string> inside;
        for (const std::string& p : c.statted)
            if (p.size() > root.size() && p.compare(0, root.size(), root) == 0) inside.insert(p.substr(root.size()));
        EXPECT_EQ(inside, untold);
    }
}

// A typed name is looked up by its spelling; only a name spelled otherwise than on disk, or
// one that is not there, costs a pass over its directory; only a directory entered is listed.
TEST_F(ListingFixture, ATypedNameIsLookedUpDirectly) {
    struct Case {
        std::string typed;
        int status;
        Names read;  // the directories read, below the fixture's root
    };
    const Case cases[] = {
        {"CASE.FRM", 1, {}},
        {"Case.frm", 1, {}},
        {"LINKFILE.FRM", 1, {}},
        {".hidden.FRM", 1, {}},
        {"DIR/INNER.FRM", 1, {}},
        {"case.frm", 1, {""}},
        {"dir/inner.frm", 1, {"", "DIR/"}},
        {"NOTHING.FRM", 0, {""}},
        {"DIR", 0, {"DIR/"}},
        {"dir", 0, {"", "DIR/"}},
        {"*.TXT", 0, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        installFileSystem(nullptr);
        listRoot("*.FRM");
        auto counting = std::make_unique<CountingFiles>();
        const CountingFiles& fs = *counting;
        installFileSystem(std::move(counting));
        std::string name;
        int status = -2;
        BUILDLISTS(c.typed, name, status);
        EXPECT_EQ(status, c.status);
        Names read;
        for (const std::string& r : c.read) read.push_back(root + r);
        EXPECT_EQ(fs.read, read);
    }
}

}  // namespace
}  // namespace pavix
