# SPDX-License-Identifier: MIT
# The two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
MAKEFLAGS += --no-print-directory

# The project's own sources, for format and tidy.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || \
	find app bench checks console design numeric output fuzz pads terminal tests usage window main.cpp window_main.cpp -name '*.cpp' -o -name '*.h')

.PHONY: run test test-slow build test-build sanitize fuzz bench check-numeric arm64 test-arm64 test-wasm install uninstall deb format format-check tidy clean \
	web web-serve test-web web-bench

# Each configuration has a folder of its own, so that alternating `make run` and `make test`
# rebuilds nothing. Warnings stay warnings here: a newer compiler's new warning must not stop a
# user's build.
build:
	@scripts/ensure-tools.sh run
	@cmake -S . -B "$(BUILD)" -DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF
	@cmake --build "$(BUILD)" -j $(JOBS) --target attenuator

run: build
	@"$(BUILD)/attenuator"

# The program and its tests, warnings as errors, in $(BUILD)-test. Optimised as make build
# builds it, with line tables only for debugging: a backtrace and a sanitizer's report still
# name the lines, and it compiles a fifth faster than with full debugging information. Linked
# by the fastest linker at hand, and configured again only when these arguments change.
test-build:
	@scripts/ensure-tools.sh test
	@scripts/configure.sh "$(BUILD)-test" -DATTENUATOR_TESTS=ON -DATTENUATOR_WERROR=ON \
		-DATTENUATOR_FAST_LINK=ON -DATTENUATOR_PRECOMPILE_HEADERS=ON \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
	@cmake --build "$(BUILD)-test" -j $(JOBS)

# Every test but those labelled slow, which build the program again in folders of their own.
# JOBS of them compute at once (two at least: the schema test takes two), and as many more
# that mostly wait for the program in a terminal or on a display run beside them (the
# processors of tests/CMakeLists.txt).
test: test-build
	@printf '{"version": {"major": 1, "minor": 0}, "local": [{"processors": [{"id": "0", "slots": %s}]}]}\n' \
		"$$(( $(JOBS) > 2 ? $(JOBS) : 2 ))" >"$(BUILD)-test/processors.json"
	@cd "$(BUILD)-test" && ctest --output-on-failure -j $$(( 2 * $(JOBS) )) \
		--resource-spec-file processors.json -LE slow

# The slow tests alone: make build and make test keeping apart, the install tree, and the
# scripts that CI runs as root (CI runs them after make test). Each build they start gets JOBS
# too.
test-slow: test-build
	@cd "$(BUILD)-test" && JOBS=$(JOBS) ctest --output-on-failure -j $(JOBS) -L slow

# The suite under address and undefined-behaviour sanitizers; the slow tests, whose builds
# have no sanitizer, are make test-slow's.
sanitize:
	@scripts/ensure-tools.sh test
	@cmake -S . -B "$(BUILD)-sanitize" -DATTENUATOR_SANITIZE=ON -DATTENUATOR_WERROR=ON
	@cmake --build "$(BUILD)-sanitize" -j $(JOBS)
	@cd "$(BUILD)-sanitize" && ctest --output-on-failure -j $(JOBS) -LE slow

# Every fuzz target for FUZZ_SECONDS each (clang, address and undefined-behaviour sanitizers).
fuzz:
	@scripts/ensure-tools.sh fuzz
	@cmake -S . -B "$(BUILD)-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DATTENUATOR_FUZZ=ON \
		-DATTENUATOR_SANITIZE=ON -DATTENUATOR_TESTS=OFF
	@cmake --build "$(BUILD)-fuzz" -j $(JOBS) --target fuzzers
	@fuzz/run.sh "$(BUILD)-fuzz" $(FUZZ_SECONDS)

# The figures of the program, built as `make build` builds it, in a pseudo-terminal and in its
# window; then the computation.
bench:
	@scripts/ensure-tools.sh bench
	@cmake -S . -B "$(BUILD)-bench" -DATTENUATOR_BENCH=ON \
		-DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF
	@cmake --build "$(BUILD)-bench" -j $(JOBS) --target attenuator bench_programs
	@"$(BUILD)-bench/bench/pty_bench" "$(BUILD)-bench/attenuator" "$(BUILD)-bench/bench/raw_echo"
	@"$(BUILD)-bench/bench/window_bench" "$(BUILD)-bench/attenuator"
	@"$(BUILD)-bench/bench/compute_bench" --benchmark_min_time=0.2
	@"$(BUILD)-bench/bench/design_bench" "$(BUILD)-bench/attenuator"
	@$(MAKE) web-bench

# The pages' figures in headless chromium (part of make bench).
web-bench: web
	@scripts/ensure-tools.sh test-web
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
	@ATTENUATOR_SITE="$(CURDIR)/$(WEB)" node bench/web_bench.mjs

# The long checks on x86-64: the numeric model's every operation over 10^7 operands and the
# formulas over 10^7 calculations against the x87 long double, the formatting against the
# big-number decimal; the design engine's logarithms and powers over 10^7 operands each
# against quad precision; the design command's numbers as text against nlohmann::json's dump
# and the C++ library's shortest digits (a few minutes).
check-numeric:
	@scripts/ensure-tools.sh run
	@cmake -S . -B "$(BUILD)-check" -DATTENUATOR_CHECKS=ON -DATTENUATOR_TESTS=OFF \
		-DATTENUATOR_WERROR=ON
	@cmake --build "$(BUILD)-check" -j $(JOBS) --target numeric_check portable_math_check \
		number_text_check
	@"$(BUILD)-check/checks/numeric_check" $(CHECK_ARGS)
	@"$(BUILD)-check/checks/portable_math_check" $(PORTABLE_MATH_CHECK_ARGS)
	@"$(BUILD)-check/checks/number_text_check" $(NUMBER_TEXT_CHECK_ARGS)

# The program cross-built for 64-bit ARM (Debian's g++-aarch64-linux-gnu), static and without
# the window, in $(BUILD)-arm64.
ARM64_CONFIGURE = cmake -S . -B "$(BUILD)-arm64" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	-DATTENUATOR_WINDOW=OFF -DATTENUATOR_TESTS=ON -DATTENUATOR_CHECKS=ON \
	-DATTENUATOR_GTEST_FROM_SOURCE=ON -DATTENUATOR_WERROR=ON
arm64:
	@scripts/ensure-tools.sh arm64
	@$(ARM64_CONFIGURE)
	@cmake --build "$(BUILD)-arm64" -j $(JOBS) --target attenuator

# Left out under qemu-aarch64: the tests of packaging, design output and build folders, which
# run the program natively through other tools (lintian, jsonschema, ngspice, make); the ending
# by real-time signal 64, which qemu-user cannot deliver; and the command-line test of
# --window's arguments, which needs the window's program built.
ARM64_CTEST_ARGS ?= -E '^(packaging|design|build)[.]|^HostileSignals[.]EveryEndingSignal|^CommandLine[.]EachCommandLineReaches'

# The headless tests under qemu-aarch64, then the pages of the stream scripts and the stored
# values of 10^5 calculations, each against the x86-64 build's.
test-arm64: arm64 build
	@cmake --build "$(BUILD)-arm64" -j $(JOBS)
	@cd "$(BUILD)-arm64" && ctest --output-on-failure -j $(JOBS) -LE slow $(ARM64_CTEST_ARGS)
	@JOBS=$(JOBS) scripts/compare-builds.sh "$(BUILD)" "$(BUILD)-arm64" qemu-aarch64

# numeric/ and the equations built with em++ (Debian's emscripten), their tests and the
# replayed calculations run under node, in $(BUILD)-wasm.
test-wasm:
	@scripts/ensure-tools.sh wasm
	@JOBS=$(JOBS) scripts/test-wasm.sh "$(BUILD)" "$(BUILD)-wasm"

# The program and its manual, desktop entry, icon, completion and documents under PREFIX
# (below DESTDIR when given); $(BUILD)/install_manifest.txt lists what went where.
install:
	@scripts/ensure-tools.sh run
	@cmake -S . -B "$(BUILD)" -DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF \
		-DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	@cmake --build "$(BUILD)" -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install "$(BUILD)"

# Removes what the last `make install` from this build folder put in place (give it the same
# DESTDIR), and the package's own folders (its documents, its data and the window's program)
# once they are empty; a folder others share stays.
uninstall:
	@test -f "$(BUILD)/install_manifest.txt" || \
		{ echo "$(BUILD)/install_manifest.txt is missing: nothing was installed from $(BUILD)" >&2; exit 1; }
	@docdir=; windowdocdir=; datadir=; libexecdir=; \
	while IFS= read -r file || [ -n "$$file" ]; do \
		rm -fv "$(DESTDIR)$$file"; \
		case $$file in \
			*/doc/attenuator/*) docdir=$${file%/*} ;; \
			*/doc/attenuator-window/*) windowdocdir=$${file%/*} ;; \
			*/share/attenuator/*) datadir=$${file%/*} ;; \
			*/libexec/attenuator/*) libexecdir=$${file%/*} ;; \
		esac; \
	done < "$(BUILD)/install_manifest.txt"; \
	for dir in "$$docdir" "$$windowdocdir" "$$datadir" "$$libexecdir"; do \
		[ -z "$$dir" ] || rmdir --ignore-fail-on-non-empty -v "$(DESTDIR)$$dir"; \
	done
	@rm -f "$(BUILD)/install_manifest.txt"

# The Debian packages attenuator and attenuator-window, built with Debian's hardening flags,
# in $(BUILD)-deb/package/.
deb:
	@scripts/ensure-tools.sh deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
		cmake -S . -B "$(BUILD)-deb" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
		-DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	@cmake --build "$(BUILD)-deb" -j $(JOBS)
	@cd "$(BUILD)-deb" && cpack -G DEB >/dev/null
	@ls "$(BUILD)-deb/package/"*.deb

# The static site in $(WEB): the calculator page, the program in a canvas, attenuator.mjs. The
# native helpers (the font as source, the pictures the browser tests compare with) are built in
# $(BUILD)-web-native, the WebAssembly in $(BUILD)-web-wasm.
WEB ?= build-web
WEB_PORT ?= 8000
web:
	@scripts/ensure-tools.sh web
	@cmake -S . -B "$(BUILD)-web-native" -DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF \
		-DATTENUATOR_WEB_TOOLS=ON >/dev/null
	@cmake --build "$(BUILD)-web-native" -j $(JOBS) --target web_font_source web_native_frames web_native_designs attenuator
	@mkdir -p "$(BUILD)-web-wasm/include" && ln -sfn /usr/include/nlohmann "$(BUILD)-web-wasm/include/nlohmann"
	@"$(BUILD)-web-native/web_font_source" /usr/share/consolefonts "$(BUILD)-web-wasm/font_data.cpp.new"
	@cmp -s "$(BUILD)-web-wasm/font_data.cpp.new" "$(BUILD)-web-wasm/font_data.cpp" || \
		mv "$(BUILD)-web-wasm/font_data.cpp.new" "$(BUILD)-web-wasm/font_data.cpp"
	@rm -f "$(BUILD)-web-wasm/font_data.cpp.new"
	@export NODE_PATH=/usr/share/nodejs; emcmake cmake -S web -B "$(BUILD)-web-wasm" \
		-DATTENUATOR_FONT_SOURCE="$(CURDIR)/$(BUILD)-web-wasm/font_data.cpp" \
		-DATTENUATOR_JSON_INCLUDE="$(CURDIR)/$(BUILD)-web-wasm/include" \
		-DATTENUATOR_SITE="$(CURDIR)/$(WEB)" >/dev/null && \
		cmake --build "$(BUILD)-web-wasm" -j $(JOBS) >/dev/null
	@echo "The site is in $(WEB)/: index.html, classic.html, attenuator.mjs"

# The site on http://127.0.0.1:$(WEB_PORT)/ (this machine only), for trying it out.
web-serve: web
	@echo "Serving $(WEB) on http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 --directory "$(WEB)" $(WEB_PORT)

# The pages in Debian's chromium and attenuator.mjs under node, against the native program.
test-web: web
	@scripts/ensure-tools.sh test-web
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
	@ATTENUATOR_BINARY="$(CURDIR)/$(BUILD)-web-native/attenuator" \
		ATTENUATOR_NATIVE_FRAMES="$(CURDIR)/$(BUILD)-web-native/web_native_frames" \
		ATTENUATOR_NATIVE_DESIGNS="$(CURDIR)/$(BUILD)-web-native/web_native_designs" \
		ATTENUATOR_SITE="$(CURDIR)/$(WEB)" node --test tests/web/

# Every source formatted in place by the root .clang-format.
format:
	@scripts/ensure-tools.sh format
	@clang-format -i $(SOURCES)

# Fails, naming the files, when a source is not formatted.
format-check:
	@scripts/ensure-tools.sh format
	@clang-format --dry-run --Werror $(SOURCES)

# The checks of .clang-tidy over every source of the program, its tests and the long checks
# (but numeric_check.cpp and portable_math_check.cpp, whose quadmath.h clang does not have).
tidy:
	@scripts/ensure-tools.sh tidy
	@cmake -S . -B "$(BUILD)-tidy" -DATTENUATOR_TESTS=ON -DATTENUATOR_BENCH=OFF -DATTENUATOR_CHECKS=ON \
		-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
	@run-clang-tidy -quiet -j $(JOBS) -p "$(BUILD)-tidy" \
		"$(CURDIR)/(app|console|design|numeric|output|pads|terminal|tests|usage|web|window)/.*\.cpp$$|$(CURDIR)/(window_)?main\.cpp$$|$(CURDIR)/checks/(formula_[a-z]+|x87_reference|number_text_check)\.cpp$$" >"$(BUILD)-tidy/tidy.log" 2>&1 \
		|| { grep -E "warning:|error:" "$(BUILD)-tidy/tidy.log" | sort -u >&2; exit 1; }

clean:
	rm -rf "$(BUILD)" "$(BUILD)-test" "$(BUILD)-sanitize" "$(BUILD)-fuzz" "$(BUILD)-bench" "$(BUILD)-check" "$(BUILD)-arm64" "$(BUILD)-wasm" "$(BUILD)-tidy" "$(BUILD)-deb" \
		"$(BUILD)-web-native" "$(BUILD)-web-wasm" "$(WEB)"
