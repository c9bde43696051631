// The game library's native entry points, as the phone's renderer and
// activity call them. Each forwards to the plain entry points of AppEntry.h,
// which the desktop launcher and the tests call.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// The drawing surface exists (again): the first call starts the game, a
// later one restores graphics resources after the context was rebuilt.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeInit(JNIEnv* env, jobject self, jint width,
                                                                            jint height);
// One frame of the main loop; once the game has ended, the activity is asked to quit.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeRender(JNIEnv* env, jobject self);
// The surface changed size (pixels). A portrait surface shows the picture
// stretched over it all; one wider than tall in a centred area of the
// design's shape, black beside it.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeResize(JNIEnv* env, jobject self, jint width,
                                                                              jint height);
// A touch in surface pixels, origin top-left; action 0 down, 1 move, 2 up, 3 cancel.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeTouch(JNIEnv* env, jobject self, jint action,
                                                                             jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnPause(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeOnResume(JNIEnv* env, jobject self);
// The activity quits: the engine's worker threads stop.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeFinish(JNIEnv* env, jobject self);

}  // extern "C"
