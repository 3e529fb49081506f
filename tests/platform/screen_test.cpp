#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/screen.h"

namespace pavix {
namespace {

TEST(Aprint, WritesOneRowForZeroRows) {
    useHeadless();
    APRINT(0, "ab", 3, 5, 23);
    EXPECT_EQ(rowText(3, 5, 2), "ab");
    EXPECT_EQ(rowText(4, 5, 2), "  ");
}

}  // namespace
}  // namespace pavix
