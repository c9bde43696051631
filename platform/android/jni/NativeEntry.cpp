// Native entry points of the phone's renderer: library load, then each call
// forwarded to the plain entry points the desktop uses too.
#include "NativeEntry.h"

#include "AppEntry.h"
#include "GameApp.h"
#include "PayBase.h"
#include "engine/audio/PhoneAudio.h"
#include "engine/core/Director.h"
#include "engine/data/PackagedAssets.h"
#include "engine/system/PlatformBridge.h"

namespace {

constexpr jint kJniVersion = 0x10004;  // JNI 1.4
// Every app class the library calls, found while the library loads: only
// then does a look-up go to the app's class loader on every thread.
const char* const kAppClasses[] = {eng::PhoneAudio::kJavaClass, eng::PackagedAssets::kJavaClass, kPayClass};

// Where the picture goes on a surface of this size. The game is drawn for a
// portrait phone and stretched over all of one. A surface wider than tall (a
// split screen, a landscape tablet or foldable, where the system no longer
// keeps the app portrait) shows it as the web page does: in an area of the
// design's shape, the surface's full height, centred, black beside it.
void fitPicture(int width, int height) {
    if (width <= height) return;  // the whole surface, as resize and start left it
    const int areaWidth = static_cast<int>(static_cast<float>(height) * GameApp::kDesignWidth / GameApp::kDesignHeight);
    app::setPictureArea((width - areaWidth) / 2, 0, areaWidth, height);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::PlatformBridge::shared().attachJavaVM(vm);
    for (const char* name : kAppClasses) eng::PlatformBridge::shared().keepJavaClass(name);
    return kJniVersion;
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeInit(JNIEnv*, jobject, jint width, jint height) {
    app::start(width, height);
    fitPicture(width, height);
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeRender(JNIEnv*, jobject) {
    app::frame();
    // The game ended itself (its quit question answered yes): the activity
    // goes, as when the game asks it to; until then the view is handed the
    // last picture.
    static bool quitAsked = false;
    if (!quitAsked && eng::Director::shared().hasEnded()) {
        quitAsked = true;
        eng::PlatformBridge::shared().callStaticVoid(kPayClass, "exitGame", "()V");
    }
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeResize(JNIEnv*, jobject, jint width,
                                                                              jint height) {
    app::resize(width, height);
    fitPicture(width, height);
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeTouch(JNIEnv*, jobject, jint action, jfloat x,
                                                                             jfloat y) {
    app::touch(action, x, y);
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack(JNIEnv*, jobject) { app::back(); }

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnPause(JNIEnv*, jobject) { app::pause(); }

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnResume(JNIEnv*, jobject) { app::resume(); }

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeFinish(JNIEnv*, jobject) { app::finish(); }

}  // extern "C"
