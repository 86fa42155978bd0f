#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the tools that a make target needs are installed.
# Usage: scripts/ensure-tools.sh run|test|fuzz|bench|format|tidy|deb|fresh|arm64|wasm|web|test-web
# Installs what is missing through apt-get when run as root; otherwise says what to install.
set -euo pipefail

# The window (`--window`): SDL2 and Xlib, zlib for the gzip'd console fonts, and the two fonts.
# lld links the program without libm (CMakeLists.txt says why).
need_commands=(cmake g++ make ld.lld)
need_packages=(cmake g++ make lld nlohmann-json3-dev libsdl2-dev libx11-dev zlib1g-dev
  console-setup-linux console-data)
need_headers=(/usr/include/nlohmann/json.hpp /usr/include/SDL2/SDL.h /usr/include/X11/Xlib.h
  /usr/include/zlib.h /usr/share/consolefonts/Uni2-VGA14.psf.gz
  /usr/share/consolefonts/cp865-8x14.psf.gz)
# Big packages whose recommended ones are not needed (emscripten would bring a whole LLVM).
lean_packages=()
# Tools that make a target faster but that it does without: installed along with the rest when
# something is missing, and never asked for otherwise.
want_commands=()
want_packages=()

case "${1:-run}" in
  run) ;;
  test)
    # Xvfb, xdotool and ImageMagick run the window on a virtual display, type into it and
    # take its picture.
    # python3-jsonschema checks design's JSON against its schema; ngspice simulates its netlists;
    # python3-scikit-rf reads its Touchstone files.
    need_commands+=(tmux Xvfb xdotool import groff desktop-file-validate man xmllint python3
      ngspice)
    need_packages+=(tmux googletest libgtest-dev locales xvfb xdotool imagemagick groff-base
      desktop-file-utils man-db libxml2-utils python3 python3-jsonschema ngspice python3-scikit-rf)
    need_headers+=(/usr/include/gtest/gtest.h /usr/lib/python3/dist-packages/jsonschema/__init__.py
      /usr/lib/python3/dist-packages/skrf/__init__.py)
    # ninja and mold build and link the tests again faster after a change (make and the
    # default linker otherwise).
    want_commands+=(ninja mold)
    want_packages+=(ninja-build mold)
    ;;
  fuzz)
    need_commands+=(clang++)
    need_packages+=(clang libclang-rt-14-dev)
    ;;
  bench)
    need_commands+=(Xvfb xdotool)
    need_packages+=(libbenchmark-dev xvfb xdotool)
    need_headers+=(/usr/include/benchmark/benchmark.h)
    ;;
  format)
    need_commands+=(clang-format)
    need_packages+=(clang-format)
    ;;
  tidy)
    need_commands+=(clang-tidy run-clang-tidy)
    need_packages+=(clang-tidy googletest libgtest-dev)
    need_headers+=(/usr/include/gtest/gtest.h)
    ;;
  web)
    # Debian's emscripten, the node it runs its optimizer with, and that optimizer's parser.
    need_commands+=(emcc emcmake node wasm-opt python3)
    need_packages+=(binaryen nodejs node-acorn python3)
    lean_packages+=(emscripten)
    need_headers+=(/usr/share/nodejs/acorn/package.json)
    ;;
  test-web)
    # The browser the page tests drive; puppeteer-core comes from npm (tests/web/package-lock.json).
    need_commands+=(chromium node npm)
    # A node of another origin (NodeSource's bundles its own npm and conflicts with Debian's)
    # is kept as it is.
    command -v npm >/dev/null 2>&1 || need_packages+=(nodejs npm)
    lean_packages+=(chromium)
    ;;
  deb)
    need_commands+=(dpkg-deb dpkg-shlibdeps dpkg-buildflags file lintian groff desktop-file-validate
      man xmllint)
    need_headers+=(/usr/share/bash-completion/bash_completion)
    need_packages+=(dpkg-dev file lintian groff-base desktop-file-utils man-db libxml2-utils
      bash-completion)
    ;;
  arm64)
    # The cross build for 64-bit ARM and its tests under qemu-aarch64; GoogleTest from its
    # sources; python3 writes the stream scripts.
    need_commands+=(aarch64-linux-gnu-g++ qemu-aarch64 python3 tmux)
    need_packages+=(g++-aarch64-linux-gnu qemu-user python3 googletest tmux locales)
    need_headers+=(/usr/src/googletest/CMakeLists.txt /usr/include/gtest/gtest.h)
    ;;
  wasm)
    # em++ (Debian's emscripten, without its recommended LLVM extras) and node to run it.
    need_commands+=(em++ node)
    need_packages+=(nodejs googletest)
    lean_packages+=(emscripten)
    need_headers+=(/usr/src/googletest/googletest/src/gtest-all.cc)
    ;;
  fresh)
    # scripts/fresh-machine-check.sh: a fresh Debian root to build in, as root.
    need_commands=(debootstrap unshare setpriv flock pgrep chroot git tar)
    need_packages=(debootstrap util-linux procps coreutils git tar)
    need_headers=()
    ;;
esac

missing=0
for c in "${need_commands[@]}"; do command -v "$c" >/dev/null 2>&1 || missing=1; done
for h in "${need_headers[@]}"; do [ -e "$h" ] || missing=1; done
[ "$missing" = 0 ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  for c in "${want_commands[@]}"; do
    command -v "$c" >/dev/null 2>&1 || { need_packages+=("${want_packages[@]}"); break; }
  done
  echo "Installing: ${need_packages[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another apt-get or dpkg that holds the lock rather than failing at once.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${need_packages[@]}" >/dev/null
  if [ "${#lean_packages[@]}" -gt 0 ]; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
      "${lean_packages[@]}" >/dev/null
  fi
else
  echo "Missing tools. Please install (Debian): sudo apt-get install ${need_packages[*]}" \
    "${lean_packages[*]}" >&2
  exit 1
fi
