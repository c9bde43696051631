// The phone's services for the engine, installed by nativeSetUp.
#include "PhoneSetUp.h"

#include <memory>

#include "PersonalAudioEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/PhoneAudio.h"
#include "engine/core/Director.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/PackagedAssets.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/PictureDecoder.h"
#include "engine/system/Log.h"
#include "engine/system/PhoneLog.h"

using namespace eng;

void setUpPhoneServices(const std::string& dataDirectory) {
    PhoneLog::install();
    AssetFiles::setSource(std::make_unique<PackagedAssets>());
    AudioEngine::installBackend(std::make_unique<PhoneAudio>());
    // The phone's sound pool loads in the background: every effect starts
    // loading now, so each is ready by the time the game first plays it.
    for (const char* effect : kEveryEffect) AudioEngine::backend().preloadEffect(effect);
    if (!SettingsStore::shared().open(dataDirectory)) {
        logWarning("PhoneSetUp: settings store in \"%s\" could not be opened; values live in memory only",
                   dataDirectory.c_str());
    }
    // A new screen's pictures are decoded on a worker and uploaded before it
    // shows. The view swaps after every frame, so meanwhile the renderer draws
    // its last frame again (a frame left undrawn would show an undefined buffer).
    PictureDecoder::shared().setMode(PictureDecoder::Mode::Worker);
    Director::shared().holdFramesForPictures(Director::PictureHold::DrawLastAgain);
}

extern "C" {

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeSetUp(JNIEnv* env, jobject,
                                                                             jstring dataDirectory) {
    std::string dir;
    if (env && dataDirectory) {
        const char* chars = env->GetStringUTFChars(dataDirectory, nullptr);
        if (chars) {
            dir = chars;
            env->ReleaseStringUTFChars(dataDirectory, chars);
        }
    }
    setUpPhoneServices(dir);
}

}  // extern "C"
