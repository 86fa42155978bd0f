// SPDX-License-Identifier: MIT
// The reference for the key latency: a terminal in raw mode that writes back every byte it
// reads, at once. "ready" tells the benchmark that raw mode is on.

#include <termios.h>
#include <unistd.h>

#include <cstddef>

int main() {
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 1;
  termios raw = saved;
  ::cfmakeraw(&raw);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, "ready", 5);
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0 || (count == 1 && buffer[0] == 'q')) break;
    ignored = ::write(STDOUT_FILENO, buffer, static_cast<std::size_t>(count));
  }
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  return 0;
}
