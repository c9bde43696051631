// The phone's services, installed once before the game starts: the phone's
// log, the app's packaged assets, the phone's audio, the settings store in
// the app's own data folder, and pictures decoded ahead on a worker thread
// while the view keeps the last picture up. Phone build only.
#pragma once

#include <jni.h>

#include <string>

// The same steps for callers without a Java string (tests).
void setUpPhoneServices(const std::string& dataDirectory);

extern "C" {

// Called by the renderer on its thread before the first nativeInit.
JNIEXPORT void JNICALL Java_org_blockrise_game_BlockriseRenderer_nativeSetUp(JNIEnv* env, jobject self,
                                                                             jstring dataDirectory);

}  // extern "C"
