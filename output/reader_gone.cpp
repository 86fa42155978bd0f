// SPDX-License-Identifier: MIT
#include "output/reader_gone.h"

#include <unistd.h>

#include <csignal>

namespace output {

void endAsReaderGone() {
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe, nullptr);
  std::raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

}  // namespace output
