// PhoneAudio: AudioBackend calls as static calls of the app's Java class.
#include "engine/audio/PhoneAudio.h"

#include <algorithm>

#include "engine/platform/JavaClass.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

PhoneAudio::PhoneAudio() : java_(std::make_unique<JavaClass>(kJavaClass)) {}
PhoneAudio::~PhoneAudio() = default;

bool PhoneAudio::callVoid(const char* method, const char* signature) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, signature) : nullptr;
    if (!id) return false;
    env->CallStaticVoidMethod(java_->get(env), id);
    return !JavaClass::threw(env, java_->name() + "." + method);
}

bool PhoneAudio::callVoidFloat(const char* method, float value) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, "(F)V") : nullptr;
    if (!id) return false;
    env->CallStaticVoidMethod(java_->get(env), id, static_cast<jfloat>(value));
    return !JavaClass::threw(env, java_->name() + "." + method);
}

int PhoneAudio::callWithFile(const char* method, const char* signature, const std::string& file, bool loop) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, signature) : nullptr;
    if (!id) return 0;
    jstring name = env->NewStringUTF(file.c_str());
    if (!name) {
        JavaClass::threw(env, "NewStringUTF");
        return 0;
    }
    const std::string sig = signature;
    const bool returnsInt = sig.back() == 'I';
    const bool takesLoop = sig.find("Z)") != std::string::npos;
    const jboolean jloop = loop ? JNI_TRUE : JNI_FALSE;
    int result = 0;
    if (returnsInt) {
        result = takesLoop ? env->CallStaticIntMethod(java_->get(env), id, name, jloop)
                           : env->CallStaticIntMethod(java_->get(env), id, name);
    } else {
        result = (takesLoop ? env->CallStaticBooleanMethod(java_->get(env), id, name, jloop)
                            : env->CallStaticBooleanMethod(java_->get(env), id, name))
                     ? 1
                     : 0;
    }
    env->DeleteLocalRef(name);
    if (JavaClass::threw(env, java_->name() + "." + method)) return 0;
    return result;
}

void PhoneAudio::reportFailure(std::set<std::string>& failed, const char* what, const std::string& file) {
    if (failed.insert(file).second) log("PhoneAudio: cannot %s \"%s\"", what, file.c_str());
}

void PhoneAudio::preloadMusic(const std::string& file) {
    if (!callWithFile("preloadMusic", "(Ljava/lang/String;)Z", file, false)) {
        reportFailure(failedMusic_, "load music", file);
    }
}

void PhoneAudio::playMusic(const std::string& file, bool loop) {
    const bool played = callWithFile("playMusic", "(Ljava/lang/String;Z)Z", file, loop) != 0;
    if (!played) reportFailure(failedMusic_, "play music", file);
    playing_ = played;
    paused_ = false;
}

void PhoneAudio::stopMusic() {
    callVoid("stopMusic", "()V");
    playing_ = false;
    paused_ = false;
}

void PhoneAudio::pauseMusic() {
    callVoid("pauseMusic", "()V");
    paused_ = playing_;
}

void PhoneAudio::resumeMusic() {
    callVoid("resumeMusic", "()V");
    paused_ = false;
}

void PhoneAudio::preloadEffect(const std::string& file) {
    if (!callWithFile("preloadEffect", "(Ljava/lang/String;)Z", file, false)) {
        reportFailure(failedEffects_, "load effect", file);
    }
}

unsigned PhoneAudio::playEffect(const std::string& file, bool loop) {
    const int id = callWithFile("playEffect", "(Ljava/lang/String;Z)I", file, loop);
    if (id <= 0) {
        reportFailure(failedEffects_, "play effect", file);
        return 0;
    }
    return static_cast<unsigned>(id);
}

void PhoneAudio::stopAllEffects() { callVoid("stopAllEffects", "()V"); }

void PhoneAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    callVoidFloat("setMusicVolume", musicVolume_);
}

void PhoneAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    callVoidFloat("setEffectsVolume", effectsVolume_);
}

void PhoneAudio::shutdown() {
    callVoid("shutdown", "()V");
    playing_ = false;
    paused_ = false;
}

}  // namespace eng
