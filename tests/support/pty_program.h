#pragma once
// The built program (or a shell) on a fresh pseudo-terminal of its own, for the tests that need
// what only a terminal shows: the settings the program leaves, the modes it sets, how it ends.
// The test keeps the terminal's side open too, to write to it as another program would.

#include <sys/types.h>
#include <termios.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// What a terminal makes of the output: the 80 x 25 grid of text, the private modes set
// (alternate screen 1049, cursor 25, autowrap 7) and the depth of the kitty keyboard stack (one
// stack for both screens).
// Colours are not kept. Line feed and carriage return move as on a terminal in cooked mode.
class ScreenModel {
 public:
  ScreenModel() { clear(); }
  void feed(std::string_view bytes);

  std::string row(int r) const;  // row 1-25 as UTF-8, trailing blanks kept
  bool shows(std::string_view text) const;
  // The mode as last set; `atStart` when the output never set it.
  bool mode(int number, bool atStart) const;
  int kittyDepth() const { return kittyDepth_; }
  // Alternate screen off, cursor shown, autowrap on, the kitty stack as it was.
  bool givenBack() const {
    return !mode(1049, false) && mode(25, true) && mode(7, true) && kittyDepth() == 0;
  }
  // Raw mode's picture on: alternate screen, cursor hidden, the kitty stack one deep.
  bool taken() const { return mode(1049, false) && !mode(25, true) && kittyDepth() == 1; }

 private:
  void clear();
  void put(char32_t c);
  void finishCsi(char final);

  std::array<std::array<char32_t, 80>, 25> grid_{};
  int row_ = 1;
  int column_ = 1;
  int state_ = 0;  // 0 text, 1 after ESC, 2 inside CSI
  std::string sequence_;
  int utf8Needed_ = 0;
  char32_t utf8Value_ = 0;
  std::map<int, bool> modes_;
  int kittyDepth_ = 0;  // a pop from an empty stack leaves it empty
};

struct PtyOptions {
  // The command; empty: the program built by this tree (ATTENUATOR_BINARY).
  std::vector<std::string> command;
  // Added to TERM=xterm-256color, LANG=C.UTF-8, PATH and the sanitizers' options; an entry
  // replaces the one of its name, and a bare name ("TERM") removes it.
  std::vector<std::string> environment;
  // false: a session of its own without a controlling terminal, as under `setsid -w`.
  bool controllingTerminal = true;
  int rows = 25;
  int columns = 80;
};

class PtyProgram {
 public:
  explicit PtyProgram(const PtyOptions& options = {});
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes all of `bytes` to the terminal's keyboard side, reading the output meanwhile.
  void type(std::string_view bytes);
  // Reads the output until `condition` holds or `limit` passes; false then.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds{30});
  bool waitForText(std::string_view text) {
    return waitUntil([&] { return screen.shows(text); });
  }
  // Until the output since `from` (a size of output()) holds `text`.
  bool waitForOutput(std::string_view text, std::size_t from);
  // The process has ended; `status` holds its wait status.
  bool waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds{30});
  bool ended();

  void resize(int rows, int columns);
  termios settingsNow() const;
  // The terminal's program side, for writing to the terminal as another program would.
  int terminalFd() const { return terminal_; }
  const std::string& output() const { return output_; }

  ScreenModel screen;
  termios startSettings{};
  int status = -1;

 private:
  void readOutput();

  int master_ = -1;
  int terminal_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

// The same input, output, local and control flags and the same VMIN and VTIME.
bool sameSettings(const termios& a, const termios& b);

// The state letter of /proc/<pid>/stat: 'R', 'S', 'T' (stopped), ...; '?' when gone.
char processState(pid_t pid);

}  // namespace testing_support
