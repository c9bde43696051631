// Test entry point: every suite runs headless, with assets from the build
// tree, the silent recording audio backend and the log kept off the
// terminal, watched for pictures the assets lack (MissingPictures.h).
#include <gtest/gtest.h>

#include "MissingPictures.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/AssetFiles.h"

namespace {

class MissingPictureCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { testing_support::watchForMissingPictures(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::string missing = testing_support::missingPictures();
        if (!missing.empty()) ADD_FAILURE() << "the assets lack what the code asked for:\n" << missing;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    eng::AudioEngine::installBackend(nullptr);
    // After the printer: the end of a test reaches the listeners last to
    // first, so this one fails a test before the printer reports it.
    ::testing::UnitTest::GetInstance()->listeners().Append(new MissingPictureCheck);
    testing_support::watchForMissingPictures();
    return RUN_ALL_TESTS();
}
