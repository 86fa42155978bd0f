#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# numeric/ and the attenuator equations in WebAssembly: built with Debian's em++, their unit
# tests (on GoogleTest built from Debian's sources) and the calculations that the x86-64
# build writes out run under node.
# Usage: scripts/test-wasm.sh NATIVE_BUILD WASM_BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
native=$1
out=$2
jobs=${JOBS:-4}
# emcc's own modules are Debian's node modules; node compiles the module synchronously.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$out/objects"
gtest=/usr/src/googletest/googletest
common=(-std=c++20 -O2 -fexceptions -ffp-contract=off)
link=(-fexceptions -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=node -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

compile() {  # source object [flags...]
  local source=$1 object=$2
  shift 2
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ]; then
    em++ "${common[@]}" "$@" -c "$source" -o "$object"
  fi
}

# GoogleTest, without threads (the tests start none).
if [ ! -f "$out/gtest.a" ]; then
  compile "$gtest/src/gtest-all.cc" "$out/objects/gtest-all.o" -I"$gtest/include" -I"$gtest" \
    -DGTEST_HAS_PTHREAD=0
  compile "$gtest/src/gtest_main.cc" "$out/objects/gtest_main.o" -I"$gtest/include" \
    -DGTEST_HAS_PTHREAD=0
  emar rcs "$out/gtest.a" "$out/objects/gtest-all.o" "$out/objects/gtest_main.o"
fi

# The library under test, warnings as errors as in make test.
sources=(numeric/*.cpp app/equations.cpp checks/formula_cases.cpp checks/formula_file.cpp)
objects=()
for source in "${sources[@]}"; do
  object="$out/objects/$(echo "${source%.cpp}" | tr / _).o"
  objects+=("$object")
  compile "$source" "$object" -I. -Wall -Wextra -Wpedantic -Wshadow -Werror &
  while [ "$(jobs -r | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait

failed=0
for test in tests/numeric/*_test.cpp tests/app/equations_test.cpp; do
  name=$(echo "${test%.cpp}" | sed 's|^tests/||' | tr / _)
  compile "$test" "$out/objects/$name.o" -I. -I"$gtest/include" -DGTEST_HAS_PTHREAD=0 -Wall -Werror
  em++ "${link[@]}" "$out/objects/$name.o" "${objects[@]}" "$out/gtest.a" -o "$out/$name.js"
  echo "== $name (node)"
  node "$out/$name.js" --gtest_brief=1 || failed=1
done

compile checks/formula_tool.cpp "$out/objects/formula_tool.o" -I. -Wall -Werror
em++ "${link[@]}" "$out/objects/formula_tool.o" "${objects[@]}" -o "$out/formula_tool.js"
cmake -S . -B "$native-check" -DATTENUATOR_CHECKS=ON -DATTENUATOR_TESTS=OFF >/dev/null
cmake --build "$native-check" -j "$jobs" --target formula_tool >/dev/null
"$native-check/checks/formula_tool" write "$out/formulas.txt" 100000
node "$out/formula_tool.js" replay "$out/formulas.txt" || failed=1
exit "$failed"
