// SPDX-License-Identifier: MIT
#include "output/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace output {

// Drops what each write() took, so a partial write resumes at the first unsent byte.
int writeAll(int fd, std::string_view bytes, int roomWaitMs) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      // roomWaitMs bounds each wait, not the whole call: whatever poll() returns, write() is tried
      // again.
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, roomWaitMs);
    } else if (!(written < 0 && errno == EINTR)) {
      return written < 0 ? errno : EIO;
    }
  }
  return 0;
}

}  // namespace output
