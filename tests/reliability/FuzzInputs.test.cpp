// Every seed and every kept input of the fuzz targets, run through the same
// entries in the normal suite: inputs that once crashed or broke a promise
// stay fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzEntries.h"
#include "engine/base/RefCounted.h"
#include "engine/core/Director.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"
#include "support/FileText.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

class FuzzInputs : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / "blockrise-tests" / ("fuzz-inputs-" + std::to_string(getpid()));
        fuzz::setUp(BLOCKRISE_ASSET_DIR, work.string());
    }
    void TearDown() override {
        Director::shared().reset();
        ReleasePool::shared().drain();
        SettingsStore::shared().close();
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        fs::remove_all(work);
    }

    // Runs every file of fuzz/corpus/<target> and fuzz/regressions/<target>; returns how many.
    int runAll(const char* target, std::string (*entry)(const std::string&)) {
        int count = 0;
        for (const char* kind : {"corpus", "regressions"}) {
            for (const auto& file : fs::directory_iterator(fs::path(BLOCKRISE_SOURCE_DIR) / "fuzz" / kind / target)) {
                SCOPED_TRACE(file.path().string());
                EXPECT_EQ(entry(fileText(file.path())), "");
                ++count;
            }
        }
        return count;
    }

    fs::path work;
};

TEST_F(FuzzInputs, LevelFile) { EXPECT_GE(runAll("level_file", fuzz::levelFile), 2); }
TEST_F(FuzzInputs, MapFile) { EXPECT_GE(runAll("map_file", fuzz::mapFile), 2); }
TEST_F(FuzzInputs, PropertyList) { EXPECT_GE(runAll("property_list", fuzz::propertyList), 2); }
TEST_F(FuzzInputs, SettingsStore) { EXPECT_GE(runAll("settings_store", fuzz::settingsStore), 2); }
TEST_F(FuzzInputs, Script) { EXPECT_GE(runAll("script", fuzz::script), 2); }

}  // namespace
