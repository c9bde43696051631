// Native entry points of the payment class: purchase succeeded, purchase
// failed, and the platform's music call-back, all handed to Pay.
#include "PayEntry.h"

#include "Pay.h"

extern "C" {

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payOK(JNIEnv*, jclass, jint code) {
    Pay::getInstance()->payOK(code);
}

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_payFail(JNIEnv*, jclass, jint code) {
    Pay::getInstance()->payFail(code);
}

JNIEXPORT void JNICALL Java_android_pay_PayQuillo_setJniMusic(JNIEnv*, jclass, jboolean on) {
    Pay::getInstance()->setJniMusic(on != 0);
}

}  // extern "C"
