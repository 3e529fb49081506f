// DIRWIND: the current directory and the file-existence count, with the error handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "filesel/dirwind.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

class DirwindTest : public testing::Test {
protected:
    void SetUp() override {
        dirState() = DirState{};
        dirState().FILEERROR = [this](int number) { reported.push_back(number); };
    }
    void TearDown() override {
        installFileSystem(nullptr);
        dirState() = DirState{};
    }
    std::vector<int> reported;  // numbers the error handler was given
};

TEST_F(DirwindTest, CurrentPathIsTheWorkingDirectoryWithAFinalSlash) {
    const std::string cwd = std::filesystem::current_path().string() + "/";
    EXPECT_EQ(CURRENTPATH(), cwd);
    int error = -1;
    EXPECT_EQ(SAFEPATH(error), cwd);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(reported.empty());
}

TEST_F(DirwindTest, SafePathReportsAFailureThroughTheHandler) {
    auto fs = std::make_unique<FaultyFiles>();
    fs->cwdError = ENOENT;
    installFileSystem(std::move(fs));
    EXPECT_THROW(CURRENTPATH(), FileError);
    int error = 0;
    EXPECT_EQ(SAFEPATH(error), "");
    EXPECT_EQ(error, 76);
    EXPECT_EQ(dirState().ERRFLAG, 76);
    EXPECT_EQ(reported, std::vector<int>{76});

    // The next call that succeeds starts with a clear flag.
    installFileSystem(nullptr);
    SAFEPATH(error);
    EXPECT_EQ(error, 0);
}

TEST_F(DirwindTest, CountFiles) {
    ScratchDir dir;
    writeBytes(dir / "ORDERS.FRM", "");
    writeBytes(dir / ".HIDDEN.FRM", "");
    std::filesystem::create_directory(dir / "SUB.FRM");
    struct Case {
        std::string pattern;
        int count;
        int error;  // reported to the handler; 0 none
    };
    const Case cases[] = {
        {dir / "ORDERS.FRM", 1, 0},
        {dir / ".HIDDEN.FRM", 1, 0},  // hidden files count
        {dir / "orders.frm", 0, 0},   // names are exact
        {dir / "NEW.FRM", 0, 0},
        {dir / "SUB.FRM", 0, 0},  // a directory is not a file
        {dir / "NOWHERE/NEW.FRM", -1, 76},
        {dir / "ORDERS.FRM/NEW.FRM", -1, 76},
        {dir.path() + "/ORDERS.FRM", -1, 76},  // a doubled separator
        {dir.path(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        reported.clear();
        EXPECT_EQ(COUNTFILES(c.pattern), c.count);
        EXPECT_EQ(dirState().ERRFLAG, c.error);
        EXPECT_EQ(reported, c.error ? std::vector<int>{c.error} : std::vector<int>{});
    }
}

TEST_F(DirwindTest, ErrorsAreRecordedWithoutAHandler) {
    dirState().FILEERROR = nullptr;
    ScratchDir dir;
    EXPECT_EQ(COUNTFILES(dir / "NOWHERE/X.FRM"), -1);
    EXPECT_EQ(dirState().ERRFLAG, 76);
}

}  // namespace
}  // namespace pavix
