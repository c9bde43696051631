// Native entry points: library load, renderer start-up and the per-frame,
// touch, key and lifecycle calls of the platform's renderer.
#include "NativeEntry.h"

#include "GameApp.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/data/Notifications.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/render/GlesRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

constexpr jint kJniVersion = 0x10004;  // JNI 1.4

Vec2 toDesign(jfloat x, jfloat y) { return View::shared()->frameToDesign({x, y}); }

// The phone's renderer: GL ES 2 into the platform's context. Lives until the
// process ends, like the context's owner.
GlesRenderer& phoneRenderer() {
    static auto* renderer = new GlesRenderer();
    return *renderer;
}

// A launcher that installed a renderer of its own keeps it; otherwise the
// phone's drawing path is installed.
void installPhoneRendererIfNone(jint width, jint height) {
    Director& director = Director::instance();
    if (director.getRenderer() && director.getRenderer() != &phoneRenderer()) return;
    phoneRenderer().setOutputSize(width, height);
    director.setRenderer(&phoneRenderer());
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    PlatformBridge::shared().attachJavaVM(vm);
    return kJniVersion;
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                           jint height) {
    Director& director = Director::instance();
    if (!director.getView()) {
        installPhoneRendererIfNone(width, height);
        View::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        // Lives until the process ends, as the platform expects.
        auto* app = new GameApp();
        app->run();
        return;
    }
    // The graphics context was rebuilt: the renderer makes its shader,
    // buffers and textures again in the new one.
    if (Renderer* renderer = director.getRenderer()) {
        renderer->graphicsContextRebuilt();
    } else {
        TextureCache::shared().dropBackendHandles();
    }
    NotificationCenter::shared().post("event_come_to_foreground");
    director.restoreDefaultGraphicsState();
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeRender(JNIEnv*, jobject) {
    Director::instance().mainLoop();
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeResize(JNIEnv*, jobject, jint width,
                                                                             jint height) {
    View::shared()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (Director::instance().getRenderer() == &phoneRenderer()) phoneRenderer().setOutputSize(width, height);
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeTouch(JNIEnv*, jobject, jint action,
                                                                            jfloat x, jfloat y) {
    TouchDispatcher& touches = Director::instance().touchDispatcher();
    const Vec2 at = toDesign(x, y);
    switch (action) {
        case kNativeTouchDown: touches.touchBegan(0, at); break;
        case kNativeTouchMove: touches.touchMoved(0, at); break;
        case kNativeTouchUp: touches.touchEnded(0, at); break;
        case kNativeTouchCancel: touches.touchCancelled(0, at); break;
        default: break;
    }
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack(JNIEnv*, jobject) {
    Director::instance().backKeyDispatcher().dispatchBack();
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (Application* app = Application::shared()) app->enterBackground();
}

JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (Application* app = Application::shared()) app->enterForeground();
}

}  // extern "C"
