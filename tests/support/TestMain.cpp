// Test entry point: every suite runs headless, with assets from the build
// tree, the silent recording audio backend and the log captured quietly.
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/data/AssetFiles.h"
#include "engine/system/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    eng::AudioEngine::installBackend(nullptr);
    eng::Log::setQuiet(true);
    return RUN_ALL_TESTS();
}
