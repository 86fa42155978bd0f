# The two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

# The project's own sources, for format and tidy.
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || \
	find app bench cli console design fuzz pads platform tests main.cpp -name '*.cpp' -o -name '*.h')

.PHONY: run test build sanitize fuzz bench format format-check tidy clean

# Warnings stay warnings here: a newer compiler's new warning must not stop a user's build.
build:
	@scripts/ensure-tools.sh run
	@cmake -S . -B $(BUILD) -DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target attenuator

run: build
	@$(BUILD)/attenuator

test:
	@scripts/ensure-tools.sh test
	@cmake -S . -B $(BUILD) -DATTENUATOR_TESTS=ON -DATTENUATOR_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite under address and undefined-behaviour sanitizers.
sanitize:
	@scripts/ensure-tools.sh test
	@cmake -S . -B $(BUILD)-sanitize -DATTENUATOR_SANITIZE=ON -DATTENUATOR_WERROR=ON >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang, address and undefined-behaviour sanitizers).
fuzz:
	@scripts/ensure-tools.sh fuzz
	@cmake -S . -B $(BUILD)-fuzz -DCMAKE_CXX_COMPILER=clang++ -DATTENUATOR_FUZZ=ON \
		-DATTENUATOR_SANITIZE=ON -DATTENUATOR_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers
	@fuzz/run.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# The figures of the program, built as `make build` builds it, in a pseudo-terminal and in its
# window; then the computation.
bench:
	@scripts/ensure-tools.sh bench
	@cmake -S . -B $(BUILD)-bench -DATTENUATOR_BENCH=ON \
		-DATTENUATOR_TESTS=OFF -DATTENUATOR_WERROR=OFF >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target attenuator bench_programs
	@$(BUILD)-bench/bench/pty_bench $(BUILD)-bench/attenuator $(BUILD)-bench/bench/raw_echo
	@$(BUILD)-bench/bench/window_bench $(BUILD)-bench/attenuator
	@$(BUILD)-bench/bench/compute_bench --benchmark_min_time=0.2
	@$(BUILD)-bench/bench/design_bench $(BUILD)-bench/attenuator

# Every source formatted in place by the root .clang-format.
format:
	@scripts/ensure-tools.sh format
	@clang-format -i $(SOURCES)

# Fails, naming the files, when a source is not formatted.
format-check:
	@scripts/ensure-tools.sh format
	@clang-format --dry-run --Werror $(SOURCES)

# The checks of .clang-tidy over every source of the program and its tests.
tidy:
	@scripts/ensure-tools.sh tidy
	@cmake -S . -B $(BUILD)-tidy -DATTENUATOR_TESTS=ON -DATTENUATOR_BENCH=OFF >/dev/null
	@run-clang-tidy -quiet -p $(BUILD)-tidy \
		"$(CURDIR)/(app|cli|console|design|pads|platform|tests|window)/.*\.cpp$$|$(CURDIR)/main\.cpp$$" >$(BUILD)-tidy/tidy.log 2>&1 \
		|| { grep -E "warning:|error:" $(BUILD)-tidy/tidy.log | sort -u >&2; exit 1; }

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-bench $(BUILD)-tidy
