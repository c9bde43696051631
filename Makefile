# Blockrise: `make run` plays, `make test` runs the test suite.
# Every target installs the Debian packages it needs first (when missing).

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps build run demo test test-asan bench reliability clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_WERROR=ON $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# A window to play in; with no display, a short headless demo that writes a screenshot.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		./$(BUILD)/platform/blockrise; \
	else \
		$(MAKE) --no-print-directory demo; \
	fi

demo: build
	@echo "No display: running the headless demo."
	./$(BUILD)/platform/blockrise --headless --quiet --seed 7 --level 0 \
		--data-dir $(BUILD)/demo-data --script scripts/demo.txt

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON -DBLOCKRISE_BENCH=OFF \
		-DBLOCKRISE_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Bad files, kept fuzz inputs, 500 kills and a long monkey run under the
# sanitizers, then every fuzz target for FUZZ_SECONDS; one table.
reliability: deps
	@./scripts/reliability.sh $(ASAN_BUILD) $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS) 500 20000

# Every benchmark, then one table of figures beside their goals (also in $(BUILD)/bench-summary.md).
bench: build
	@python3 bench/summary.py $(BUILD) --out $(BUILD)/bench-summary.md

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
