// Native entry points of the payment class: purchase succeeded, purchase
// failed, and the platform's music call-back, forwarded to the plain entry points.
#include "PayEntry.h"

#include "AppEntry.h"

extern "C" {

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payOK(JNIEnv*, jclass, jint code) { app::payOk(code); }

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payFail(JNIEnv*, jclass, jint code) { app::payFail(code); }

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_setJniMusic(JNIEnv*, jclass, jboolean on) { app::setMusic(on != 0); }

}  // extern "C"
