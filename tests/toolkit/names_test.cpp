// The toolkit's routines for applications are in namespace pavix, reachable qualified.
#include <gtest/gtest.h>

#include <pavix/forms/formloader.h>
#include <pavix/toolkit/toolkit.h>

namespace {

// The compiler and linker do most of the checking: a name missing from pavix, or declared there
// but never defined, breaks the build before the test can run.
TEST(Names, ApiRoutinesAreInNamespacePavix) {
    // The casts let routines with different signatures share one array. Each name must stay
    // un-overloaded, since a cast to const void* cannot pick an overload. No routine is called, so
    // no screen set-up is needed.
    const void* routines[] = {
        reinterpret_cast<const void*>(&pavix::APRINT),     reinterpret_cast<const void*>(&pavix::SCRNROWS),
        reinterpret_cast<const void*>(&pavix::GETKEY),     reinterpret_cast<const void*>(&pavix::MOUSEON),
        reinterpret_cast<const void*>(&pavix::INITWIND),   reinterpret_cast<const void*>(&pavix::PRINTWHOT),
        reinterpret_cast<const void*>(&pavix::INPTINIT),   reinterpret_cast<const void*>(&pavix::SCREENINIT),
        reinterpret_cast<const void*>(&pavix::FIELDINPUT), reinterpret_cast<const void*>(&pavix::MAKEMENU),
        reinterpret_cast<const void*>(&pavix::SCROLLSET),  reinterpret_cast<const void*>(&pavix::INPTDIALOGSET),
        reinterpret_cast<const void*>(&pavix::NUMFORMAT),  reinterpret_cast<const void*>(&pavix::LETTERBITS),
    };
    for (const void* r : routines) EXPECT_NE(r, nullptr);
}

}  // namespace
