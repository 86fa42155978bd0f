// SPDX-License-Identifier: MIT
#include "usage/usage.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>

#include "output/echo.h"
#include "output/reader_gone.h"
#include "output/write_all.h"
#include "usage/version.h"
#include "usage/window_options.h"

namespace usage {

namespace {

constexpr std::string_view kHelp =
    R"(Usage: attenuator                      the calculator full screen in a terminal
       attenuator < KEYS               stream mode: keys in, pages out as text
       attenuator --window [--scale N] the calculator in a window
       attenuator design NETWORK [OPTIONS]
                                       one design from the command line
       attenuator --help | --version

Designs unbalanced resistive attenuators: the three resistors of a T or PI pad
for a loss between two impedances, what each of them dissipates for an input
power, and the loss from two powers.

Modes:
  (no arguments)  The full-screen dialogue on an 80 x 25 terminal. Type each
                  number and press Enter; Backspace or Left erases a character,
                  Esc the whole line. Ctrl-Break ends the program: Ctrl+Pause
                  in kitty, Ctrl+Break on the Linux console, Ctrl-\ elsewhere.
  stream mode     When standard input is no terminal, its bytes are the keys
                  (a line end is Enter) and each page is written to standard
                  output as text, pages separated by a form feed; the end of
                  the input ends the program.
  --window        The same dialogue drawn as the 640 x 350 picture of 8 x 14
                  glyphs in a window (needs the attenuator-window package,
                  X11 or Wayland and the fonts of console-setup-linux and
                  console-data). Ctrl+Pause or Ctrl-\ is Ctrl-Break; closing
                  the window ends the program.
  --scale N       With --window, its pixel scale: a whole number from 1 to 16
                  (default: the largest that fits the screen).
  design          NETWORK is t, pi, bridged-t, l, h, o, splitter or step; the
                  loss as --loss DB, --min-loss, --pin and --pout, or a
                  --table FROM:TO:STEP of losses. Gives the nearest standard
                  values with their loss and return loss, and power ratings, as
                  text, JSON (its schema: share/attenuator/design.schema.json),
                  CSV or a SPICE netlist. Every option:
                  attenuator design --help

Examples:
  attenuator
  printf 'xp100\r1\r50\r50\rn' | attenuator
  attenuator --window --scale 2
  attenuator design pi --zin 50 --zout 75 --loss 10 --power 10W
  attenuator design t --table 1:20:1 --series E96 --format csv

Environment:
  ESCDELAY                  ms that tell a lone Esc from a key sequence (40)
  TERM, COLORTERM           the terminal's colours and keyboard protocol
  LC_ALL, LC_CTYPE, LANG    box drawing in UTF-8, or in ASCII otherwise
  DISPLAY, WAYLAND_DISPLAY  the desktop that --window opens on
  SDL_VIDEODRIVER           the SDL video driver of --window, chosen by hand

Exit status:
  0       a normal end, Ctrl-Break (or SIGINT in a terminal), closing the
          window, the end of the keys in stream mode, a design printed,
          --help, --version
  1       after a run-time error report (Error 5, 6 or 11), or when stream
          mode or design cannot write its output
  2       a usage or environment error: an unknown option, a bad design
          argument, a terminal on standard input but not on standard
          output, TERM=dumb or unset, no display or no font for --window
  128+N   ended by signal N (SIGTERM, SIGHUP, SIGQUIT, any other signal
          that ends a process, or a crash), the terminal restored
  141     the reader of design, --help or --version has gone (| head):
          ended silently by SIGPIPE, as the standard tools end

The manual: man attenuator
)";

std::string usageError(std::string_view what, std::string_view word) {
  std::string message = "attenuator: ";
  message += what;
  message += " '";
  message += output::escapedForMessage(word);
  message += "'; see 'attenuator --help'\n";
  return message;
}

int writeOut(const std::string& text) {
  // Ignored while the text is written, so that a write error is seen and named; a reader that
  // has gone still ends the program by SIGPIPE, as it ends the standard tools.
  std::signal(SIGPIPE, SIG_IGN);
  // The one write loop waits through a full non-blocking output; a help text that never
  // arrived (a full disk, a closed output) is no success.
  if (const int error = output::writeAll(STDOUT_FILENO, text, -1); error != 0) {
    if (error == EPIPE) output::endAsReaderGone();
    const std::string message =
        std::string("attenuator: cannot write the output: ") + std::strerror(error) + "\n";
    output::writeAll(STDERR_FILENO, message, -1);
    return 1;
  }
  return 0;
}

}  // namespace

std::string versionText() {
  return std::string("attenuator ") + kVersion + "\n";
}

std::string helpText() {
  return std::string(kHelp);
}

bool isHelpWord(std::string_view word) {
  return word == "--help" || word == "-h";
}

bool isVersionWord(std::string_view word) {
  return word == "--version";
}

namespace {

int reportUnknown(std::string_view word) {
  const std::string message =
      usageError(word.starts_with("-") ? "unknown option" : "unknown command", word);
  output::writeAll(STDERR_FILENO, message, -1);
  return 2;
}

// The first word that no command knows, or null: --help and --version answer a command line
// of known words only (theirs, the window's, `design`), so that `--help x` is as wrong as `x`.
const char* firstUnknownWord(const CommandLine& line) {
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    const std::string_view word = line.words[i];
    if (word == "--scale") {
      ++i;  // its value
    } else if (!isHelpWord(word) && !isVersionWord(word) && !isWindowWord(word) &&
               word != "design") {
      return line.words[i];
    }
  }
  return nullptr;
}

}  // namespace

int printHelp(const CommandLine& line) {
  if (const char* word = firstUnknownWord(line)) return reportUnknown(word);
  return writeOut(helpText());
}

int printVersion(const CommandLine& line) {
  if (const char* word = firstUnknownWord(line)) return reportUnknown(word);
  return writeOut(versionText());
}

int reportUnknownWord(const CommandLine& line) {
  return reportUnknown(line.words.empty() ? "" : line.words.front());
}

}  // namespace usage
