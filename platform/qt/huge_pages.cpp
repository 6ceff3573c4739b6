#include "platform/qt/huge_pages.hpp"

// <cstdlib> first: it is what defines __GLIBC__.
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <unistd.h>
#endif

namespace platform::qt {

void run_with_huge_page_allocations(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
  constexpr const char* tunables = "GLIBC_TUNABLES";
  if (std::getenv(tunables) != nullptr || argv == nullptr || argv[0] == nullptr) return;
  // The program file itself rather than /proc/self/exe, so that the process
  // keeps its name ("corvalin", not "exe") in ps and the desktop's monitors.
  char program[4096];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return;
  program[length] = '\0';
  if (::setenv(tunables, "glibc.malloc.hugetlb=1", 0) != 0) return;
  ::execv(program, argv);
  // Still here: the exec failed, and the program goes on without the tunable.
  ::unsetenv(tunables);
#else
  (void)argv;
#endif
}

}  // namespace platform::qt
