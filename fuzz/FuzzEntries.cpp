// Fuzz entries: the level file, the map file, plists, the settings store and
// the launcher's scripts, each read the way the game reads them.
#include "FuzzEntries.h"

#include <filesystem>
#include <fstream>

#include "GameData.h"
#include "LevelData.h"
#include "MapLayer.h"
#include "Script.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/PropertyList.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/system/Log.h"

namespace fs = std::filesystem;
using namespace eng;

namespace fuzz {
namespace {

// Runs arbitrary bytes through the game's loaders and parsers and reports the first broken promise
// it settles on as text, or an empty string. setUp() has to run first: it fills the scratch path
// held here, from which the asset view and store folders are derived. The level, map and settings
// entries write their input to a file there and load it, while the property list and script
// entries parse it from memory.
fs::path& work() {
    static fs::path dir;
    return dir;
}

fs::path assetView() { return work() / "assets"; }
fs::path storeDir() { return work() / "store"; }

// The temporary stream closes at the end of the statement, so the bytes are flushed before a
// loader opens the file. Binary mode keeps them unaltered.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every generated asset through a link, except the files the entries write.
void linkAssets(const std::string& assetDir) {
    std::error_code ec;
    fs::remove_all(work(), ec);
    fs::create_directories(assetView());
    for (const auto& entry : fs::directory_iterator(assetDir, ec)) {
        const std::string name = entry.path().filename().string();
        // These two files are written by levelFile() and mapFile(). Through a link, that write
        // would overwrite the generated asset itself.
        if (name == kLevelFile || name == "map_data.xml") continue;
        // The target is made absolute because a relative one would be resolved from the link's own
        // folder.
        fs::create_symlink(fs::absolute(entry.path()), assetView() / name, ec);
    }
}

void prepareStage() {
    Director& d = Director::shared();
    d.reset();
    View::shared()->setFrameSize(640, 960);
    View::shared()->setDesignResolutionSize(640, 960, ResolutionPolicy::ExactFit);
    d.setView(View::shared());
    for (const char* atlas : {"com.plist", "map_num.plist"}) SpriteFrameCache::shared().addAtlas(atlas);
}

}  // namespace

// The order matters: the scratch path comes before everything derived from it, and the asset root
// is set before prepareStage() adds its atlases by bare name.
void setUp(const std::string& assetDir, const std::string& workDir) {
    Log::setQuiet(true);
    work() = workDir;
    linkAssets(assetDir);
    AssetFiles::setRoot(assetView().string());
    SettingsStore::shared().open((work() / "game-store").string());
    prepareStage();
}

std::string levelFile(const std::string& bytes) {
    writeBytes(assetView() / kLevelFile, bytes);
    Ref<GameData> table(autoreleased(new GameData()));
    table->loadGameData();
    std::string problem;
    if (table->levelCount() < 1) problem = "an empty level table";
    // The loop stops after the first bad row; within a row, a later failed check replaces the
    // earlier message.
    for (int i = 0; i < table->levelCount() && problem.empty(); ++i) {
        const LevelData* row = table->levelAt(i);
        const float speed = row->getSpeed();
        if (row->getTime() < 0 || row->getTime() > 5999) problem = "a time outside 0..5999";
        if (row->getScore() < 0 || row->getScore() > 999999) problem = "a score outside 0..999999";
        // Written as a negated range so that NaN is caught too: each comparison with NaN is false,
        // which makes the whole test true.
        if (!(speed >= 0.0f && speed <= 10.0f)) problem = "a speed outside 0..10";
    }
    // The reference is dropped before the pool is drained, so the table does not outlive this
    // input and pile up over many runs.
    table = nullptr;
    ReleasePool::shared().drain();
    return problem;
}

std::string mapFile(const std::string& bytes) {
    writeBytes(assetView() / "map_data.xml", bytes);
    // The saved level follows from the input's length, so a kept input repeats exactly. Lengths 0
    // to 6 give -3 to 3, and 10 gives 0 again. The cast precedes the subtraction, which would wrap
    // in an unsigned type.
    SettingsStore::shared().setInt(kKeyCurLevel, static_cast<int>(bytes.size() % 7) - 3);
    std::string problem;
    {
        Ref<MapLayer> map(MapLayer::create(100));
        if (!map) return "no map";
        if (map->getLevelItems().empty()) problem = "a map without level buttons";
        // curLevel is used as an index into the level buttons, so it must lie in 0..size - 1
        // whatever level was saved.
        if (MapLayer::curLevel < 0 || MapLayer::curLevel >= static_cast<int>(map->getLevelItems().size())) {
            problem = "an open level that is not on the map";
        }
        for (const MapItem* item : map->getMapItems()) {
            if (item->getX() < 0 || item->getX() > 1361 || item->getY() < 0 || item->getY() > 1829) {
                problem = "a level button off the map";
            }
        }
    }
    ReleasePool::shared().drain();
    return problem;
}

std::string propertyList(const std::string& bytes) {
    std::string error;
    auto value = parsePropertyList(bytes, &error);
    // Refusing the input is a valid outcome, but it must come with an error text; a parsed value
    // is not examined further.
    if (!value && error.empty()) return "a refusal without a reason";
    return {};
}

std::string settingsStore(const std::string& bytes) {
    std::error_code ec;
    // Emptying the folder removes a copy set aside for an earlier input, which would otherwise be
    // compared with the present bytes.
    fs::remove_all(storeDir(), ec);
    fs::create_directories(storeDir());
    const fs::path file = storeDir() / SettingsStore::fileName();
    writeBytes(file, bytes);
    // A store of its own, in its own folder, leaves the shared one opened by setUp() alone.
    SettingsStore store;
    store.open(storeDir().string());
    store.getInt("gold", 0);
    store.getBool("first", true);
    // Whatever the bytes, they are either still in place (read, or left alone) or kept aside whole.
    const fs::path aside = file.string() + ".damaged-1";
    // Read before close(), so the comparison covers what opening and the two look-ups did to the
    // file, not what closing may write.
    const std::string kept = fs::exists(aside) ? readBytes(aside) : readBytes(file);
    store.close();
    return kept == bytes ? std::string() : "the stored bytes were lost";
}

std::string script(const std::string& bytes) {
    std::string error;
    auto commands = parseScript(bytes, error);
    if (!commands) return error.empty() ? "a refusal without a reason" : std::string();
    for (const ScriptCommand& c : *commands) {
        // Accepted frames run from 0 to 99,999,999; the first command outside that range ends the
        // check.
        if (c.frame < 0 || c.frame >= 100'000'000) return "a frame the runners cannot count to";
    }
    return {};
}

}  // namespace fuzz
