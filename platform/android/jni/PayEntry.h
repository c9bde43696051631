// The payment class's native entry points: "android/pay/PayQuillo" calls
// them, on the engine's thread, with the outcome of a purchase and with the
// platform's music setting. They forward to the plain entry points of
// AppEntry.h, which the desktop stand-in calls.
#pragma once

#include <jni.h>

extern "C" {

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payOK(JNIEnv* env, jclass cls, jint code);
JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payFail(JNIEnv* env, jclass cls, jint code);
JNIEXPORT void JNICALL Java_android_pay_PayQuillo_setJniMusic(JNIEnv* env, jclass cls, jboolean on);

}  // extern "C"
