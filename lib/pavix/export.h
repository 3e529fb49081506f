// What the shared libraries export. They are built with hidden visibility, so that only the
// declarations of the installed headers are seen by programs: each installed header puts its
// declarations between PAVIX_API_BEGIN and PAVIX_API_END. The modules' internal headers do
// not, so what they declare stays inside the libraries.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define PAVIX_API_BEGIN _Pragma("GCC visibility push(default)")
#define PAVIX_API_END _Pragma("GCC visibility pop")
#else
#define PAVIX_API_BEGIN
#define PAVIX_API_END
#endif
