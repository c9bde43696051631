# Blockrise: `make run` plays, `make test` runs the test suite.
# Every target installs the Debian packages it needs first (when missing).

BUILD      ?= build
ASAN_BUILD ?= build-asan
PHONE_BUILD ?= build-phone
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

.PHONY: all deps build phone run demo test test-asan bench reliability clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_WERROR=ON $(CMAKE_ARGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The phone's library (no SDL) and its tests, packaging the desktop build's assets.
$(PHONE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(PHONE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_WERROR=ON -DBLOCKRISE_PHONE=ON \
		-DBLOCKRISE_ASSET_DIR=$(abspath $(BUILD))/assets $(CMAKE_ARGS)

phone: build $(PHONE_BUILD)/CMakeCache.txt
	cmake --build $(PHONE_BUILD) -j $(JOBS)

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

test: build phone
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(PHONE_BUILD) --output-on-failure -j $(JOBS)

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

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PHONE_BUILD) $(FUZZ_BUILD)
