// Replays the reader's fuzz corpus (fuzz/corpus) through the fuzz target's checks, so that
// every build tries the inputs the fuzzer was seeded with and the ones it kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/reader_fuzz.h"

namespace pavix {
namespace {

namespace fs = std::filesystem;

TEST(ReaderCorpusTest, EveryInputPassesTheFuzzChecks) {
    const fs::path corpus = fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    int inputs = 0, accepted = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(fuzzing::checkFormReader(text), "") << e.path().filename();
        ++inputs;
        if (parseFormText(text).ok()) ++accepted;
    }
    // The seeds hold the writer's fixtures (read) and damaged files (refused).
    EXPECT_GE(inputs, 8);
    EXPECT_GE(accepted, 2);
    EXPECT_LT(accepted, inputs);
}

}  // namespace
}  // namespace pavix
