// The application's own screen module, under a path Pavix's headers also use.
#pragma once

namespace app {
inline int screenColumns() {
    return 132;
}
}  // namespace app
