# Blockrise: `make run` plays, `make test` runs the test suite.
# Every target installs the Debian packages it needs first (when missing;
# `make run` only those that playing needs). Builds keep apt's, CMake's and
# the compiler's output in their folder's logs/, shown only when a step
# fails; the test targets print each suite's closing lines and the failed
# tests in full. Safe under `make -jN`: one CMake build of a folder runs at a
# time (flock on the folder), and a configure that fails leaves nothing behind
# that would stop the next run.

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
SUITE   = ./scripts/suite.sh
# Our own builds turn warnings into errors.
CONFIGURE = cmake -S . -DBLOCKRISE_WERROR=ON
# $(call configured,DIR,LOG,COMMAND): configures DIR quietly; a failed
# configure removes DIR's cache, so the next run configures again.
configured = $(QUIETLY) $(2) $(3) || { rm -f $(1)/CMakeCache.txt; exit 1; }
# $(call built,DIR,LOG,ARGS): builds DIR quietly, one build of it at a time.
built = $(QUIETLY) $(2) flock $(1) cmake --build $(1) -j $(JOBS) $(3)

.PHONY: all deps play-deps assets build game run demo test web web-run test-asan test-clang test-release bench reliability deb soak levels levels-report phone clean

all: build

# Only what building and playing the desktop game needs.
play-deps:
	@./scripts/install-deps.sh --play --log $(LOGS)/deps.log

# Everything the targets need, the tests' browser modules included (after
# play-deps, so that two apt-get never run at once).
deps: play-deps
	@./scripts/install-deps.sh --log $(LOGS)/deps.log

# Configured once, with only what playing needs installed (a target that
# needs more asks for `deps` itself).
$(BUILD)/CMakeCache.txt: | play-deps
	@echo "Configuring $(BUILD)/ (log: $(LOGS)/configure.log)"
	@$(call configured,$(BUILD),$(LOGS)/configure.log,$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS))

# Everything: the game, the tests and the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	@echo "Building $(BUILD)/ (log: $(LOGS)/build.log)"
	@$(call built,$(BUILD),$(LOGS)/build.log)

# Only what playing needs: the launcher, the game library and the assets.
game: play-deps $(BUILD)/CMakeCache.txt
	@echo "Building the game (log: $(LOGS)/game.log)"
	@$(call built,$(BUILD),$(LOGS)/game.log,--target blockrise)

# Only the generated assets, into $(ASSETS_BUILD)/assets (what the phone app
# packages): no apt, no tests; the generators' libraries must be installed.
ASSETS_BUILD ?= build-assets
assets:
	cmake -S . -B $(ASSETS_BUILD) -DBLOCKRISE_ASSETS_ONLY=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(ASSETS_BUILD) -j $(JOBS) --target assets

# The phone's library (no SDL) and its tests, packaging the desktop build's
# assets: configured once they exist.
PHONE_LOGS = $(PHONE_BUILD)/logs
$(PHONE_BUILD)/CMakeCache.txt: | deps game
	@echo "Configuring $(PHONE_BUILD)/ (log: $(PHONE_LOGS)/configure.log)"
	@$(call configured,$(PHONE_BUILD),$(PHONE_LOGS)/configure.log,$(CONFIGURE) -B $(PHONE_BUILD) \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBLOCKRISE_PHONE=ON -DBLOCKRISE_ASSET_DIR=$(abspath $(BUILD))/assets $(CMAKE_ARGS))

phone: build $(PHONE_BUILD)/CMakeCache.txt
	@echo "Building $(PHONE_BUILD)/ (log: $(PHONE_LOGS)/build.log)"
	@$(call built,$(PHONE_BUILD),$(PHONE_LOGS)/build.log)

# The web game (Debian's emscripten), packaging the desktop build's assets:
# configured once they exist. Debian's emcc needs its node modules found
# for -O1 and up.
EMCC_ENV = NODE_PATH=/usr/share/nodejs
WEB_LOGS = $(WEB_BUILD)/logs
# The configure copies the page's icons, which the desktop build draws: they come first.
$(WEB_BUILD)/CMakeCache.txt: | deps game
	@$(call built,$(BUILD),$(LOGS)/web-icons.log,--target web_icons)
	@echo "Configuring $(WEB_BUILD)/ (log: $(WEB_LOGS)/configure.log)"
	@$(call configured,$(WEB_BUILD),$(WEB_LOGS)/configure.log,env $(EMCC_ENV) emcmake cmake -S . -DBLOCKRISE_WERROR=ON \
		-B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_BENCH=OFF -DBLOCKRISE_ASSET_DIR=$(abspath $(BUILD))/assets \
		$(CMAKE_ARGS))

web: deps game $(WEB_BUILD)/CMakeCache.txt
	@echo "Building $(WEB_BUILD)/ (log: $(WEB_LOGS)/build.log)"
	@$(call built,$(BUILD),$(LOGS)/web-icons.log,--target web_icons)
	@$(EMCC_ENV) $(call built,$(WEB_BUILD),$(WEB_LOGS)/build.log)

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

# The three folders' suites, one after the other: each prints its closing
# lines and its failures in full; everything else is in its log.
test: build phone web
	@$(SUITE) "desktop suite" $(BUILD) $(LOGS)/test.log -j $(JOBS)
	@$(SUITE) "phone suite" $(PHONE_BUILD) $(PHONE_LOGS)/test.log -j $(JOBS)
	@$(SUITE) "web suite" $(WEB_BUILD) $(WEB_LOGS)/test.log -j 2

# $(call suite_build,DIR,NAME,CONFIGURE ARGS,CTEST ENV): configures and
# builds DIR quietly, then runs its suite as `make test` does.
suite_build = echo "Configuring and building $(1)/ (logs: $(1)/logs/)"; \
	$(call configured,$(1),$(1)/logs/configure.log,$(CONFIGURE) -B $(1) $(3) $(CMAKE_ARGS)) && \
	$(call built,$(1),$(1)/logs/build.log) && \
	$(4) $(SUITE) "$(2)" $(1) $(1)/logs/test.log -j $(JOBS)

test-asan: deps
	@$(call suite_build,$(ASAN_BUILD),sanitizer suite,-DCMAKE_BUILD_TYPE=Debug -DBLOCKRISE_SANITIZE=ON -DBLOCKRISE_BENCH=OFF,UBSAN_OPTIONS=print_stacktrace=1)

# Release with clang, as a second compiler sees the code (no benchmarks: CI runs it).
test-clang: deps
	@$(call suite_build,$(CLANG_BUILD),clang suite,-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBLOCKRISE_BENCH=OFF,)

# Release with GCC from a clean folder, as a packager builds it.
test-release: deps
	rm -rf $(RELEASE_BUILD)
	@$(call suite_build,$(RELEASE_BUILD),release suite,-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++,)

# Bad files, kept fuzz inputs, 500 kills and a long monkey run under the
# sanitizers, then every fuzz target for FUZZ_SECONDS; one table.
reliability: deps
	@./scripts/reliability.sh $(ASAN_BUILD) $(FUZZ_BUILD) $(JOBS) $(FUZZ_SECONDS) 500 20000

# Every benchmark, then one table of figures beside their goals (also in $(BUILD)/bench-summary.md).
bench: build
	@python3 bench/summary.py $(BUILD) --out $(BUILD)/bench-summary.md

# A Debian package of the game (Release, no tests), written into $(DEB_BUILD)/.
deb: play-deps
	$(CONFIGURE) -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBLOCKRISE_TESTS=OFF -DBLOCKRISE_BENCH=OFF $(CMAKE_ARGS)
	flock $(DEB_BUILD) cmake --build $(DEB_BUILD) -j $(JOBS)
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
