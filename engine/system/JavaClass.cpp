// JavaClass: class and static method look-ups through JNI.
#include "engine/system/JavaClass.h"

#include "engine/system/Log.h"
#include "engine/system/PlatformBridge.h"

namespace eng {

// A thread attached here stays attached; inside a JavaThreadScope, GetEnv finds the scope's
// attachment and the scope ends it.
JNIEnv* JavaClass::environment() {
    auto* vm = static_cast<JavaVM*>(PlatformBridge::shared().javaVM());
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) got = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return got == JNI_OK ? env : nullptr;
}

// Call it straight after the Java call: most JNI functions must not run while an exception is
// pending.
bool JavaClass::threw(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    logWarning("%s threw an exception", what.c_str());
    return true;
}

jclass JavaClass::get(JNIEnv* env) {
    std::lock_guard<std::mutex> hold(lock_);
    return classLocked(env);
}

// The caller must hold lock_, which is not recursive; that is why staticMethod() calls this and
// not get(). A missing class is asked for again each time but logged once.
jclass JavaClass::classLocked(JNIEnv* env) {
    if (class_ || !env) return class_;
    class_ = static_cast<jclass>(PlatformBridge::shared().keptJavaClass(name_));
    if (!class_) {
        if (!missingReported_) logWarning("JavaClass: missing %s", name_.c_str());
        missingReported_ = true;
    }
    return class_;
}

jmethodID JavaClass::staticMethod(JNIEnv* env, const char* method, const char* signature) {
    // The signature in the key keeps overloads apart: "show" with "(I)V" becomes "show(I)V".
    const std::string key = std::string(method) + signature;
    std::lock_guard<std::mutex> hold(lock_);
    auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
    jclass cls = classLocked(env);
    if (!cls) return nullptr;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    // A failed look-up leaves a Java exception pending, which would upset the next JNI call.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!id) {
        logWarning("JavaClass: missing %s.%s", name_.c_str(), key.c_str());
        return nullptr;
    }
    methods_[key] = id;
    return id;
}

JavaThreadScope::JavaThreadScope() : vm_(static_cast<JavaVM*>(PlatformBridge::shared().javaVM())) {
    if (!vm_) return;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        got = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr);
        // Set only if this scope did the attaching, so a nested scope does not detach the thread
        // under the outer one.
        attachedHere_ = got == JNI_OK;
    }
    if (got != JNI_OK) env_ = nullptr;
}

JavaThreadScope::~JavaThreadScope() {
    if (attachedHere_) vm_->DetachCurrentThread();
}

}  // namespace eng
