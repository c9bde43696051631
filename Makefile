# Blockrise: `make run` plays, `make test` runs the test suite.
# Every target installs the Debian packages it needs first (when missing).
# `make run` builds only what playing needs and keeps apt's, CMake's and the
# compiler's output in $(BUILD)/logs/, shown only when a step fails.

BUILD         ?= build
ASAN_BUILD    ?= build-asan
CLANG_BUILD   ?= build-clang
RELEASE_BUILD ?= build-release
DEB_BUILD     ?= build-deb
PHONE_BUILD   ?= build-phone
WEB_BUILD     ?= build-web
WEB_PORT      ?= 8080
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= 60
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS    ?=

LOGS    = $(BUILD)/logs
QUIETLY = ./scripts/quietly.sh
# Our own builds turn warnings into errors.
CONFIGURE = cmake -S . -DBLOCKRISE_WERROR=ON

.PHONY: all deps assets build game run demo test web web-run test-asan test-clang test-release bench reliability deb soak levels levels-report phone clean

all: build

deps:
	@./scripts/install-deps.sh --log $(LOGS)/deps.log

$(BUILD)/CMakeCache.txt: | deps
	@echo "Configuring $(BUILD)/ (log: $(LOGS)/configure.log)"
	@$(QUIETLY) $(LOGS)/configure.log $(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

# Everything: the game, the tests and the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what playing needs: the launcher, the game library and the assets.
game: deps $(BUILD)/CMakeCache.txt
	@echo "Building the game (log: $(LOGS)/build.log)"
	@$(QUIETLY) $(LOGS)/build.log cmake --build $(BUILD) -j $(JOBS) --target blockrise

# Only the generated assets, into $(ASSETS_BUILD)/assets (what the phone app
# packages): no apt, no tests; the generators' libraries must be installed.
ASSETS_BUILD ?= build-assets
assets:
	cmake -S . -B $(ASSETS_BUILD) -DBLOCKRISE_ASSETS_ONLY=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(ASSETS_BUILD) -j $(JOBS) --target assets

# The phone's library (no SDL) and its tests, packaging the desktop build's assets.
$(PHONE_BUILD)/CMakeCache.txt: | deps
	$(CONFIGURE) -B $(PHONE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_PHONE=ON \
		-DBLOCKRISE_ASSET_DIR=$(abspath $(BUILD))/assets $(CMAKE_ARGS)

phone: build $(PHONE_BUILD)/CMakeCache.txt
	cmake --build $(PHONE_BUILD) -j $(JOBS)

# The web game (Debian's emscripten), packaging the desktop build's assets;
# Debian's emcc needs its node modules found for -O1 and up.
EMCC_ENV = NODE_PATH=/usr/share/nodejs
$(WEB_BUILD)/CMakeCache.txt: | deps
	$(EMCC_ENV) emcmake cmake -S . -DBLOCKRISE_WERROR=ON -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DBLOCKRISE_BENCH=OFF -DBLOCKRISE_ASSET_DIR=$(abspath $(BUILD))/assets $(CMAKE_ARGS)

web: game $(WEB_BUILD)/CMakeCache.txt
	@cmake --build $(BUILD) -j $(JOBS) --target web_icons > $(LOGS)/web-icons.log
	$(EMCC_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the web game on 127.0.0.1 and prints its address.
web-run: web
	node platform/web/serve.mjs $(WEB_BUILD)/web $(WEB_PORT)

PLAY = ./$(BUILD)/platform/blockrise
DEMO = echo "No display: running the headless demo."; \
	$(PLAY) --headless --quiet --seed 7 --level 0 --data-dir $(BUILD)/demo-data --script scripts/demo.txt

# A window to play in; with no display, a short headless demo that writes a screenshot.
run: game
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(PLAY); else $(DEMO); fi

demo: game
	@$(DEMO)

test: build phone web
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(PHONE_BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j 2

test-asan: deps
	$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON -DBLOCKRISE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Release with clang, as a second compiler sees the code (no benchmarks: CI runs it).
test-clang: deps
	$(CONFIGURE) -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DBLOCKRISE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	ctest --test-dir $(CLANG_BUILD) --output-on-failure -j $(JOBS)

# Release with GCC from a clean folder, as a packager builds it.
test-release: deps
	rm -rf $(RELEASE_BUILD)
	$(CONFIGURE) -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ $(CMAKE_ARGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	ctest --test-dir $(RELEASE_BUILD) --output-on-failure -j $(JOBS)

# Bad files, kept fuzz inputs, 500 kills and a long monkey run under the
# sanitizers, then every fuzz target for FUZZ_SECONDS; one table.
reliability: deps
	@./scripts/reliability.sh $(ASAN_BUILD) $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS) 500 20000

# Every benchmark, then one table of figures beside their goals (also in $(BUILD)/bench-summary.md).
bench: build
	@python3 bench/summary.py $(BUILD) --out $(BUILD)/bench-summary.md

# A Debian package of the game (Release, no tests), written into $(DEB_BUILD)/.
deb: deps
	$(CONFIGURE) -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB

# Soak: autoplay over every level on two seeds (nearly two hours of game
# time) under the sanitizers; any report fails it. Not part of `make test`.
soak: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON -DBLOCKRISE_BENCH=OFF \
		-DBLOCKRISE_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target blockrise
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./$(ASAN_BUILD)/platform/blockrise --headless --quiet \
		--autoplay --levels 1-100 --seed 1 --seeds 2 --pace-ms 1500 --data-dir $(ASAN_BUILD)/soak-data

# The level table: goals measured with autoplay (tools/levels/make_levels.py).
levels: build
	python3 tools/levels/make_levels.py --binary $(BUILD)/platform/blockrise --assets $(BUILD)/assets

# The balance report: docs/LEVELS.md and docs/levels.png, from autoplay over
# every level at eleven paces and untouched, 15 seeds, at most 4 processes.
levels-report: build
	python3 tools/levels/levels_report.py --binary $(BUILD)/platform/blockrise --seeds 15 --jobs 4

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(RELEASE_BUILD) $(DEB_BUILD) $(PHONE_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
