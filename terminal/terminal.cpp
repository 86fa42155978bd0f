// SPDX-License-Identifier: MIT
#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>

#include "output/write_all.h"

namespace terminal {

namespace {

// Alternate screen, cursor hidden, autowrap off (a glyph in column 80 must not scroll).
constexpr std::string_view kTakeScreen = "\x1b[?1049h\x1b[?25l\x1b[?7l";
// kitty's keyboard protocol, level 1 (disambiguate): Esc, Ctrl and Alt keys and Ctrl+Pause
// come as CSI ... u. Terminals without it ignore the request.
constexpr std::string_view kPushKittyKeys = "\x1b[>1u";
constexpr std::string_view kPopKittyKeys = "\x1b[<u";
// CAN cancels an escape sequence that a signal may have cut in two.
constexpr std::string_view kCancel = "\x18";
// Attributes off, the picture erased (on a terminal without an alternate screen this is what
// takes the program's screen away), autowrap on, cursor shown, alternate screen left.
constexpr std::string_view kGiveScreenBack = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

static_assert(std::atomic<bool>::is_always_lock_free, "flags are set from signal handlers");

}  // namespace

// The state the signal handlers share with the program. Only async-signal-safe calls touch it
// from a handler.
struct Terminal::State {
  int inputFd = -1;
  int outputFd = -1;
  bool kittyKeys = false;
  termios saved{};
  termios raw{};
  volatile std::sig_atomic_t taken = 0;    // the input is a terminal
  volatile std::sig_atomic_t wanted = 0;   // between enter() and restore()
  volatile std::sig_atomic_t entered = 0;  // raw mode and the alternate screen were set, and
                                           // `saved` holds the settings from before
  volatile std::sig_atomic_t watchingBreak = 0;
  std::atomic<bool> breakRequested{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false};
  int wakePipe[2] = {-1, -1};
};

namespace {

// The one terminal the program holds, for the signal handlers: set once, when it is taken, and
// cleared only when it is given back for good.
Terminal::State* gState = nullptr;

// Every signal but SIGINT whose default action ends the process (with a core dump or without);
// the real-time signals, which end it too, are added at run time.
constexpr int kEndingSignals[] = {SIGHUP,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                                  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// How long a write of the terminal's sequences waits for room before it tries again.
constexpr int kRoomWaitMs = 100;

void wake(const Terminal::State& state) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(state.wakePipe[1], &byte, 1);
  errno = saved;
}

// Raw input: every key a byte at once, no echo, and Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V
// and Ctrl-\ plain keys. BRKINT stays: the Linux console's BREAK comes as SIGINT.
termios rawOf(termios raw) {
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY);
  raw.c_iflag |= BRKINT;
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Whether this process group may use the terminal: it is the terminal's foreground group, or
// the terminal is no controlling terminal of this session (`setsid -w`) and has no job control.
// Async-signal-safe.
bool inForeground(const Terminal::State& state) {
  const pid_t group = ::tcgetpgrp(state.inputFd);
  return group < 0 || group == ::getpgrp();
}

// Takes the terminal: raw input, the alternate screen, cursor hidden, autowrap off, the kitty
// keyboard mode. Taken already (continued after a stop the program could not see, such as
// SIGSTOP), it sets all of it again, over whatever the shell changed meanwhile. Async-signal-
// safe; the caller knows the terminal is in the foreground.
void switchOn(Terminal::State& state) {
  if (!state.entered) {
    // The settings to give back are those of now: the shell may have changed them while the
    // program waited in the background or stood stopped.
    if (::tcgetattr(state.inputFd, &state.saved) != 0) return;
    state.raw = rawOf(state.saved);
  }
  // TCSANOW: keys typed before the program took the terminal stay, as type-ahead.
  ::tcsetattr(state.inputFd, TCSANOW, &state.raw);
  // Taken again over a frame a stop cut short: CAN ends its escape sequence.
  if (state.entered) output::writeAll(state.outputFd, kCancel, kRoomWaitMs);
  output::writeAll(state.outputFd, kTakeScreen, kRoomWaitMs);
  if (state.kittyKeys) {
    // Once on the alternate screen's stack is enough: the entry of before goes first.
    if (state.entered) output::writeAll(state.outputFd, kPopKittyKeys, kRoomWaitMs);
    output::writeAll(state.outputFd, kPushKittyKeys, kRoomWaitMs);
  }
  state.entered = 1;
}

// Gives the terminal back as it was, when the program holds it: in the background the shell
// has it, and touching it would only stop the program (SIGTTOU). Async-signal-safe.
void switchOff(Terminal::State& state) {
  if (!state.entered) return;
  state.entered = 0;
  const int saved = errno;
  if (inForeground(state)) {
    output::writeAll(state.outputFd, kCancel, kRoomWaitMs);
    // kitty keeps one stack of keyboard modes for each screen: pop it on the alternate one.
    if (state.kittyKeys) output::writeAll(state.outputFd, kPopKittyKeys, kRoomWaitMs);
    output::writeAll(state.outputFd, kGiveScreenBack, kRoomWaitMs);
    // Unread input goes too, so that keys typed ahead do not spill into the shell.
    ::tcsetattr(state.inputFd, TCSAFLUSH, &state.saved);
  }
  errno = saved;
}

// Ends the process by `signal` with its default action: the parent sees that signal (a shell
// shows 128 + n), and a signal that dumps core still does. Async-signal-safe.
void endBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // not reached: the default action of `signal` ends the process
}

void onEndingSignal(int signal) {
  if (gState != nullptr) switchOff(*gState);
  endBy(signal);
}

void onInterrupt(int signal) {
  if (gState == nullptr || !gState->watchingBreak) {
    onEndingSignal(signal);
    return;
  }
  gState->breakRequested = true;
  wake(*gState);
}

void onResize(int) {
  if (gState == nullptr) return;
  gState->resized = true;
  wake(*gState);
}

// Every other signal waits while a handler runs, so that one restore is never cut by another.
void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, nullptr);
}

// A signal ignored at start (`nohup`) stays ignored.
void installUnlessIgnored(int signal, void (*handler)(int)) {
  struct sigaction old {};
  if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
  install(signal, handler);
}

// SIGTSTP: the terminal is given back before the stop; SIGCONT takes it again.
void onStop(int) {
  const int saved = errno;
  if (gState != nullptr) switchOff(*gState);
  // Stop for real, with the default action.
  install(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  // ... stopped here until SIGCONT ...
  ::sigprocmask(SIG_BLOCK, &stop, nullptr);
  install(SIGTSTP, onStop);
  errno = saved;
}

// Whatever stopped the program (SIGTSTP, SIGSTOP, SIGTTIN), and even when nothing did: the
// key wait, woken at once, takes the terminal again (Terminal::retake, once the program is in
// the foreground) and paints the picture anew.
void onContinue(int) {
  if (gState == nullptr) return;
  gState->resumed = true;
  wake(*gState);
}

// Blocks the handled signals while the program itself changes the terminal.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace

Terminal::Terminal(int inputFd, int outputFd, bool kittyKeys)
    : state_(std::make_unique<State>()),
      inputFd_(inputFd),
      signalsResize_(::tcgetsid(inputFd) == ::getsid(0)) {
  state_->inputFd = inputFd;
  state_->outputFd = outputFd;
  state_->kittyKeys = kittyKeys;
  if (::pipe2(state_->wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    state_->wakePipe[0] = state_->wakePipe[1] = -1;
  }
  termios settings{};
  state_->taken = ::tcgetattr(inputFd, &settings) == 0 ? 1 : 0;
  gState = state_.get();
  for (int signal : kEndingSignals) installUnlessIgnored(signal, onEndingSignal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    installUnlessIgnored(signal, onEndingSignal);
  }
  install(SIGINT, onInterrupt);
  install(SIGWINCH, onResize);
  install(SIGTSTP, onStop);
  install(SIGCONT, onContinue);
  std::set_terminate([] {
    if (gState != nullptr) {
      SignalsHeld held;
      gState->wanted = 0;
      switchOff(*gState);
    }
    std::abort();
  });
}

Terminal::~Terminal() {
  restore();
  SignalsHeld held;
  gState = nullptr;
  for (int& end : state_->wakePipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

void Terminal::enter() {
  if (!state_->taken) return;
  state_->wanted = 1;
  waitForForeground();
  SignalsHeld held;
  if (!state_->entered) switchOn(*state_);
}

void Terminal::retake() {
  if (!state_->wanted) return;
  waitForForeground();
  SignalsHeld held;
  switchOn(*state_);
}

void Terminal::waitForForeground() {
  // Signals are not held here: SIGTERM and SIGHUP end the program at once while it waits.
  while (!inForeground(*state_)) {
    // Stopped as a background job that wants its terminal is stopped (SIGTTOU): `fg`
    // continues it in the foreground. A group that cannot be stopped (an orphaned one, or
    // SIGTTOU ignored) waits without spinning.
    ::kill(0, SIGTTOU);
    if (!inForeground(*state_)) {
      pollfd wakeUp{state_->wakePipe[0], POLLIN, 0};
      ::poll(&wakeUp, 1, 200);
    }
  }
}

void Terminal::restore() {
  SignalsHeld held;
  state_->wanted = 0;
  switchOff(*state_);
}

bool Terminal::write(std::string_view bytes) {
  // Not the terminal's to write on (back from a stop, not yet taken again, or in the
  // background): the picture is painted whole once it is taken again.
  if (!state_->entered || !inForeground(*state_)) {
    state_->resumed = true;
    return true;
  }
  return output::writeAll(state_->outputFd, bytes, kRoomWaitMs) == 0;
}

TerminalSize Terminal::size() const {
  winsize size{};
  if (::ioctl(state_->outputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return TerminalSize{};
  }
  return TerminalSize{size.ws_row, size.ws_col};
}

Terminal::Events Terminal::takeEvents() {
  char drain[64];
  while (::read(state_->wakePipe[0], drain, sizeof drain) > 0) {
  }
  return Events{state_->breakRequested.exchange(false), state_->resized.exchange(false),
                state_->resumed.exchange(false)};
}

int Terminal::wakeFd() const {
  return state_->wakePipe[0];
}

void Terminal::watchBreak(bool watching) {
  state_->watchingBreak = watching ? 1 : 0;
}

}  // namespace terminal
