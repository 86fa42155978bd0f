// SPDX-License-Identifier: MIT
#include "usage/window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace usage {

namespace {

constexpr const char* kWindowProgram = "attenuator-window";
// Where the package puts it, from the folder of `attenuator`.
constexpr const char* kInstalledFromBin = "../libexec/attenuator/";

// The folder of the running program, with its trailing '/', or "" when it cannot be told.
std::string ownFolder() {
  char path[4096];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string_view self(path, static_cast<std::size_t>(length));
  const std::size_t slash = self.rfind('/');
  return slash == std::string_view::npos ? "" : std::string(self.substr(0, slash + 1));
}

}  // namespace

int startWindowProgram(char* argv[]) {
  const std::string folder = ownFolder();
  // Beside `attenuator` in a build tree; in the package's folder once installed.
  const std::string candidates[] = {folder + kWindowProgram,
                                    folder + kInstalledFromBin + kWindowProgram};
  for (const std::string& candidate :
       folder.empty() ? std::span<const std::string>{} : std::span<const std::string>{candidates}) {
    if (::access(candidate.c_str(), X_OK) != 0) continue;
    ::execv(candidate.c_str(), argv);
    std::fprintf(stderr, "attenuator: --window: cannot start %s: %s\n", candidate.c_str(),
                 std::strerror(errno));
    return 2;
  }
  // The terminal package alone has no window: the window is a package of its own.
  std::fputs(
      "attenuator: --window: the window comes with the attenuator-window package, which is not "
      "installed; install it to open the window\n",
      stderr);
  return 2;
}

}  // namespace usage
