#include "fixture.h"

namespace pavix {
namespace {

TEST_F(ToolkitTest, CentredShadowedWindowPlacement) {
    MAKEWIND(1, "", 100, 100, 40, 10, 23, 11);
    const WindowRecord& r = toolkit().windows[1];
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.left, 21);
    EXPECT_EQ(r.width, 42);
    EXPECT_EQ(r.rows, 11);
}

}  // namespace
}  // namespace pavix
