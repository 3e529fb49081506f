// The toolkit demonstration: a desktop, a framed window with labels, the information line.
#include "app/demo.h"

#include "toolkit/tallow.h"

namespace pavix {

int runDemo(const std::string&) {
    INITWIND(1, 1, 8, 0, 15);
    APRINT(25, std::string(80, '\xB2'), 1, 1, 15);
    MAKEWIND(1, "@ Pavix ", 100, 100, 40, 10, 23, 112);
    while (GETKEY() != 27) {
    }
    return 0;
}

}  // namespace pavix
