# The two everyday commands: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: run test build sanitize fuzz bench format clean

build:
	@scripts/ensure-tools.sh run
	@cmake -S . -B $(BUILD) -DATTENUATOR_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target attenuator

run: build
	@$(BUILD)/attenuator

test:
	@scripts/ensure-tools.sh test
	@cmake -S . -B $(BUILD) -DATTENUATOR_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The whole suite under address and undefined-behaviour sanitizers.
sanitize:
	@scripts/ensure-tools.sh test
	@cmake -S . -B $(BUILD)-sanitize -DATTENUATOR_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-bench
