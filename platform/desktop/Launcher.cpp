/*
 * Takes a desktop run from parsed options to an exit status. play answers help and version, reads
 * the script and merges its set-up lines into options_, and only then calls prepare, which uses
 * the merged seed and store mode. It then hands options_, the script and an optional autoplay to
 * the headless or the window runner. After play returns, run drains the release pool, reports
 * unsaved settings and closes the log last, so that the report can still be written there.
 */
#include "Launcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "AppEntry.h"
#include "AssetRoot.h"
#include "Autoplay.h"
#include "DesktopPlatform.h"
#include "GameApp.h"
#include "GameData.h"
#include "HeadlessRunner.h"
#include "LevelStart.h"
#include "Script.h"
#include "StopSignals.h"
#include "WindowRunner.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/RefCounted.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

using namespace eng;

namespace {

// A variable that is set but empty counts as no display.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Plans count levels from 1 while --level is an index from 0, so "--level 4" plans level number 5
// alone. --levels wins when both are given; with neither, only the last level is set here.
AutoplayPlan autoplayPlan(const LaunchOptions& o) {
    AutoplayPlan plan;
    if (o.levels) {
        plan.firstLevel = o.levels->first;
        plan.lastLevel = o.levels->second;
    } else if (o.level) {
        plan.firstLevel = plan.lastLevel = *o.level + 1;
    } else {
        plan.lastLevel = 100;
    }
    plan.firstSeed = o.seed ? *o.seed : 1;
    plan.seeds = o.seeds;
    plan.paceMs = o.paceMs;
    plan.props = o.props;
    return plan;
}

// Flushed per level because stdout is block buffered when it goes to a pipe or file, and the lines
// would otherwise appear late.
void printRun(const LevelRun& run) {
    std::printf("%s\n", describe(run).c_str());
    std::fflush(stdout);
}

}  // namespace

void startGame(int width, int height, const std::optional<int>& level) {
    app::start(width, height);
    // Index 0 is a real level, so the test is for presence and not for a non-zero value.
    if (level) startOnReadyBoard(*level);
}

// The log is set up first so that the later steps can write to it. Only a log file that cannot be
// opened stops the run; missing level data or a settings store that will not open gives a warning.
bool Launcher::prepare(bool headless) {
    // The board's trace lines and the sound library's messages go to --log only.
    Log::setTerminalLevel(LogLevel::Info);
    if (options_.quiet) Log::setQuiet(true);
    std::string why;
    if (!options_.logFile.empty() && !Log::toFile(options_.logFile, &why)) {
        std::fprintf(stderr, "blockrise: cannot open log file %s (%s)\n", options_.logFile.c_str(), why.c_str());
        return false;
    }
    // The game never seeds the generator; the launcher does, for variety or on request.
    if (!options_.seed) options_.seed = static_cast<long>(std::time(nullptr));
    // The seed in use was stored back into options_, so the autoplay plan and the runner receive
    // the same number even when the clock supplied it.
    srand48(*options_.seed);
    AssetFiles::setRoot(chooseAssetRoot(options_.assetDir,
                                        installedAssetDir(executableDir(), BLOCKRISE_INSTALLED_ASSET_DIR),
                                        BLOCKRISE_DEFAULT_ASSET_DIR));
    log("Launcher: assets from \"%s\"", AssetFiles::root().c_str());
    if (!AssetFiles::exists("tesk_data.xml")) {
        logWarning("Launcher: no level file under the asset root \"%s\"", AssetFiles::root().c_str());
    }
    const std::string dir = options_.dataDir.empty() ? SettingsStore::defaultDirectory(GameApp::kDataFolder)
                                                     : options_.dataDir;
    if (SettingsStore::shared().open(dir)) {
        log("Launcher: settings in \"%s\"", SettingsStore::shared().filePath().c_str());
    } else {
        logWarning("Launcher: settings store in \"%s\" could not be opened; values live in memory only", dir.c_str());
    }
    if (headless) AudioEngine::installBackend(nullptr);
    DesktopPlatform::install(options_.store.value_or(StoreMode::Ask));
    return true;
}

namespace {

// What could not be saved is said on stderr, and in the log where it can be written.
void reportUnsavedSettings() {
    SettingsStore& store = SettingsStore::shared();
    // Comes before unsavedKeys so that a write completed in the meantime is not reported as lost.
    store.finishWrites(std::chrono::milliseconds(2000));
    const std::string keys = store.unsavedKeys();
    if (keys.empty()) return;
    const std::string why = store.whyUnsaved();
    std::fprintf(stderr, "blockrise: could not save %s in %s (%s)\n", keys.c_str(), store.filePath().c_str(),
                 why.c_str());
    logError("ERROR Launcher: could not save %s in \"%s\" (%s)", keys.c_str(), store.filePath().c_str(), why.c_str());
    Log::flush();
}

// The number of rows of the level table under the asset root.
int levelTableRows() {
    // Loads a table of its own instead of going through shareGameData, so the count does not
    // depend on the game's shared data.
    Ref<GameData> table(autoreleased(new GameData()));
    table->loadGameData();
    return table->levelCount();
}

}  // namespace

// A failed save or an incomplete log is reported on stderr but leaves play's status as it was.
int Launcher::run() {
    const int status = play();
    ReleasePool::shared().drain();  // a run refused before its first frame left what it made there
    reportUnsavedSettings();
    std::string why;
    if (!options_.logFile.empty() && !Log::closeFile(&why)) {
        std::fprintf(stderr, "blockrise: the log file %s is incomplete (%s)\n", options_.logFile.c_str(), why.c_str());
    }
    return StopSignals::exitStatus(status);
}

int Launcher::play() {
    if (options_.help) {
        std::fputs(launchHelp(), stdout);
        return 0;
    }
    if (options_.version) {
        std::fputs(launchVersion(), stdout);
        return 0;
    }
    std::vector<ScriptCommand> script;
    if (!options_.scriptFile.empty()) {
        std::string error;
        switch (readScriptFile(options_.scriptFile, script, error)) {
            case ScriptRead::Unreadable:
                std::fprintf(stderr, "blockrise: cannot read script %s (%s)\n", printable(options_.scriptFile).c_str(),
                             error.c_str());
                return 2;
            case ScriptRead::Bad:
                // For a bad script the error text already starts with the line number, so the
                // output reads like "file:12: what".
                std::fprintf(stderr, "blockrise: %s:%s\n", printable(options_.scriptFile).c_str(), error.c_str());
                return 2;
            case ScriptRead::Ok: break;
        }
        // Has to precede prepare and the level check, since both read values that a script line
        // may supply.
        applyScriptSetUp(script, options_);
    }
    const bool headless = options_.headless || !hasDisplay();
    if (!prepare(headless)) return 1;
    if (options_.level) {
        // A level table that could not be read leaves the level to the game's own fallback.
        const int rows = levelTableRows();
        // With 120 rows the indexes run from 0 to 119, so 120 is refused.
        if (rows > 0 && *options_.level >= rows) {
            std::fprintf(stderr, "blockrise: level index %d is past the level table (0 to %d)\n", *options_.level,
                         rows - 1);
            return 2;
        }
    }
    std::optional<Autoplay> autoplay;
    if (options_.autoplay) autoplay.emplace(autoplayPlan(options_), printRun);
    // The runner gets a plain pointer into this local optional. That holds because run() finishes
    // before play returns and destroys it.
    Autoplay* player = autoplay ? &*autoplay : nullptr;
    if (headless) {
        if (!options_.headless) log("Launcher: no display, running headless");
        if (!options_.recordFile.empty())
            logWarning("Launcher: --record records window sessions only; nothing recorded");
        return HeadlessRunner(options_, ScriptPlayer(std::move(script)), player).run();
    }
    return WindowRunner(options_, ScriptPlayer(std::move(script)), player).run();
}
