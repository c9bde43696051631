// PhoneAudio: AudioBackend calls as static calls of the app's Java class.
#include "engine/audio/PhoneAudio.h"

#include <algorithm>

#include "engine/system/JavaClass.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

float clampVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

PhoneAudio::PhoneAudio() : java_(std::make_unique<JavaClass>(kJavaClass)) {}
// Defined here because the header only forward declares JavaClass, and unique_ptr needs the
// complete type to delete it.
PhoneAudio::~PhoneAudio() = default;

// The pattern of all the call helpers: get this thread's JNI environment, look up the method, call
// it, then check for a Java exception. A null environment leaves id null, so one test covers both
// failures.
bool PhoneAudio::callVoid(const char* method, const char* signature) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, signature) : nullptr;
    if (!id) return false;
    env->CallStaticVoidMethod(java_->get(env), id);
    // Checked after the call because JNI allows very few calls while an exception is pending.
    return !JavaClass::threw(env, java_->name() + "." + method);
}

bool PhoneAudio::callVoidFloat(const char* method, float value) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, "(F)V") : nullptr;
    if (!id) return false;
    env->CallStaticVoidMethod(java_->get(env), id, static_cast<jfloat>(value));
    return !JavaClass::threw(env, java_->name() + "." + method);
}

// A Java string for a file name, deleted when the call is over.
class PhoneAudio::FileName {
public:
    // NewStringUTF returns null with an exception pending when it fails; callers must test get()
    // before they use the name.
    FileName(JNIEnv* env, const std::string& file) : env_(env), name_(env->NewStringUTF(file.c_str())) {
        if (!name_) JavaClass::threw(env, "NewStringUTF");
    }
    ~FileName() {
        // Local references are otherwise freed only when native code returns to Java or the thread
        // detaches, so a long-running native loop would pile them up.
        if (name_) env_->DeleteLocalRef(name_);
    }
    jstring get() const { return name_; }

private:
    JNIEnv* env_;
    jstring name_;
};

// `loop` has to agree with `signature`, since JNI does not check variadic arguments: nullopt goes
// with "(Ljava/lang/String;)Z", a value with "(Ljava/lang/String;Z)Z".
bool PhoneAudio::callBoolWithFile(const char* method, const char* signature, const std::string& file,
                                  std::optional<bool> loop) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, signature) : nullptr;
    if (!id) return false;
    FileName name(env, file);
    if (!name.get()) return false;
    const jboolean done = loop ? env->CallStaticBooleanMethod(java_->get(env), id, name.get(), jboolean(*loop))
                               : env->CallStaticBooleanMethod(java_->get(env), id, name.get());
    // The exception check stands first so that it runs whatever `done` is; after an exception the
    // returned value means nothing.
    return !JavaClass::threw(env, java_->name() + "." + method) && done;
}

// Every failure on the way gives 0, which playEffect treats as "not played".
int PhoneAudio::callIntWithFile(const char* method, const char* signature, const std::string& file, bool loop) {
    JNIEnv* env = JavaClass::environment();
    jmethodID id = env ? java_->staticMethod(env, method, signature) : nullptr;
    if (!id) return 0;
    FileName name(env, file);
    if (!name.get()) return 0;
    const jint result = env->CallStaticIntMethod(java_->get(env), id, name.get(), jboolean(loop));
    return JavaClass::threw(env, java_->name() + "." + method) ? 0 : result;
}

// The set only silences the log; the file is still tried on each request. Loading and playing
// share a set, so a file that failed to preload is not reported again when playing it fails.
void PhoneAudio::reportFailure(std::set<std::string>& failed, const char* what, const std::string& file) {
    if (failed.insert(file).second) logWarning("PhoneAudio: cannot %s \"%s\"", what, file.c_str());
}

void PhoneAudio::preloadMusic(const std::string& file) {
    if (!callBoolWithFile("preloadMusic", "(Ljava/lang/String;)Z", file, std::nullopt)) {
        reportFailure(failedMusic_, "load music", file);
    }
}

void PhoneAudio::playMusic(const std::string& file, bool loop) {
    const bool played = callBoolWithFile("playMusic", "(Ljava/lang/String;Z)Z", file, loop);
    if (!played) reportFailure(failedMusic_, "play music", file);
    // The state follows Java's answer, so after a failed start isMusicPlaying() is false.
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
    // Pausing while nothing plays leaves paused_ false; paused_ is true only while playing_ is.
    paused_ = playing_;
}

void PhoneAudio::resumeMusic() {
    callVoid("resumeMusic", "()V");
    paused_ = false;
}

void PhoneAudio::preloadEffect(const std::string& file) {
    if (!callBoolWithFile("preloadEffect", "(Ljava/lang/String;)Z", file, std::nullopt)) {
        reportFailure(failedEffects_, "load effect", file);
    }
}

unsigned PhoneAudio::playEffect(const std::string& file, bool loop) {
    const int id = callIntWithFile("playEffect", "(Ljava/lang/String;Z)I", file, loop);
    // Must be tested before the check for id <= 0, which would take this -1 for a failure and log
    // it.
    if (id == kPlaysWhenLoaded) {
        logTrace("PhoneAudio: \"%s\" plays once its sound has loaded", file.c_str());
        return kEffectToCome;
    }
    if (id <= 0) {
        reportFailure(failedEffects_, "play effect", file);
        return 0;
    }
    return static_cast<unsigned>(id);
}

void PhoneAudio::stopAllEffects() { callVoid("stopAllEffects", "()V"); }

void PhoneAudio::setMusicVolume(float volume) {
    // Clamped before it is sent, so Java and the getter get the same value: 1.5 is stored and sent
    // as 1.0.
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
