#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "console/code_page_437.h"

namespace testing_support {

using Clock = std::chrono::steady_clock;

void ScreenModel::clear() {
  for (auto& line : grid_) line.fill(U' ');
}

void ScreenModel::put(char32_t c) {
  grid_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
  if (column_ < 80) ++column_;
}

void ScreenModel::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == 0x18) {  // CAN ends any sequence
      state_ = 0;
      utf8Needed_ = 0;
    } else if (state_ == 1) {
      state_ = b == '[' ? 2 : 0;
      sequence_.clear();
    } else if (state_ == 2) {
      if (b >= 0x40 && b <= 0x7E) {
        finishCsi(static_cast<char>(b));
        state_ = 0;
      } else {
        sequence_ += static_cast<char>(b);
      }
    } else if (utf8Needed_ > 0 && (b & 0xC0) == 0x80) {
      utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
      if (--utf8Needed_ == 0) put(utf8Value_);
    } else if (b == 0x1B) {
      state_ = 1;
    } else if (b == '\r') {
      column_ = 1;
    } else if (b == '\n') {
      row_ = std::min(row_ + 1, 25);
    } else if (b >= 0x20 && b < 0x7F) {
      put(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
      utf8Needed_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
      utf8Value_ = b & (0x3F >> utf8Needed_);
    }
  }
}

void ScreenModel::finishCsi(char final) {
  std::vector<int> p{0};
  for (const char c : sequence_) {
    if (c == ';') {
      p.push_back(0);
    } else if (c >= '0' && c <= '9') {
      p.back() = p.back() * 10 + (c - '0');
    }
  }
  const bool isPrivate = sequence_.starts_with('?');
  if (final == 'H') {
    row_ = std::clamp(p[0] == 0 ? 1 : p[0], 1, 25);
    column_ = std::clamp(p.size() > 1 && p[1] != 0 ? p[1] : 1, 1, 80);
  } else if (final == 'C' && !isPrivate) {
    column_ = std::min(80, column_ + (p[0] == 0 ? 1 : p[0]));
  } else if (final == 'J' && sequence_ == "2") {
    clear();
  } else if ((final == 'h' || final == 'l') && isPrivate) {
    for (const int number : p) modes_[number] = final == 'h';
  } else if (final == 'u' && sequence_.starts_with('>')) {
    ++kittyDepth_;
  } else if (final == 'u' && sequence_.starts_with('<')) {
    kittyDepth_ = std::max(0, kittyDepth_ - 1);
  }
}

std::string ScreenModel::row(int r) const {
  std::string text;
  for (const char32_t c : grid_[static_cast<std::size_t>(r - 1)]) console::appendUtf8(text, c);
  return text;
}

bool ScreenModel::shows(std::string_view text) const {
  for (int r = 1; r <= 25; ++r) {
    if (row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

bool ScreenModel::mode(int number, bool atStart) const {
  const auto found = modes_.find(number);
  return found == modes_.end() ? atStart : found->second;
}

PtyProgram::PtyProgram(const PtyOptions& options) {
  std::vector<std::string> command = options.command;
  if (command.empty()) {
    const char* binary = std::getenv("ATTENUATOR_BINARY");
    if (binary == nullptr || *binary == '\0') {
      ADD_FAILURE() << "ATTENUATOR_BINARY is not set: run these tests through ctest";
      return;
    }
    command.emplace_back(binary);
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (::openpty(&master_, &terminal_, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  ::tcgetattr(terminal_, &startSettings);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);

  // Everything the child needs is made before the fork.
  std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(name + ("=" + std::string(value)));
  }
  for (const std::string& entry : options.environment) {
    const std::size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals) + "=";
    std::erase_if(environment, [&](const std::string& e) { return e.starts_with(name); });
    if (equals != std::string::npos) environment.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    if (options.controllingTerminal) ::ioctl(terminal_, TIOCSCTTY, 0);
    ::dup2(terminal_, 0);
    ::dup2(terminal_, 1);
    ::dup2(terminal_, 2);
    ::close(terminal_);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !ended_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (terminal_ >= 0) ::close(terminal_);
}

void PtyProgram::readOutput() {
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count <= 0) return;
    const std::string_view bytes(buffer, static_cast<std::size_t>(count));
    output_ += bytes;
    screen.feed(bytes);
  }
}

void PtyProgram::type(std::string_view bytes) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds{30};
  while (!bytes.empty() && Clock::now() < deadline) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) break;
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    ::poll(&fd, 1, 100);
    readOutput();
  }
  EXPECT_TRUE(bytes.empty()) << bytes.size() << " bytes could not be typed";
}

bool PtyProgram::waitUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    readOutput();
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    pollfd fd{master_, POLLIN, 0};
    ::poll(&fd, 1, 20);
  }
}

bool PtyProgram::waitForOutput(std::string_view text, std::size_t from) {
  return waitUntil([&] { return output_.find(text, from) != std::string::npos; });
}

bool PtyProgram::ended() {
  if (!ended_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

bool PtyProgram::waitForEnd(std::chrono::milliseconds limit) {
  return waitUntil([this] { return ended(); }, limit) && (readOutput(), true);
}

void PtyProgram::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyProgram::settingsNow() const {
  termios now{};
  ::tcgetattr(terminal_, &now);
  return now;
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

char processState(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(file, stat);
  // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last ')'.
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

}  // namespace testing_support
