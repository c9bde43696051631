// Platform bridge: JNI calls or the registry of desktop stand-ins.
#include "engine/system/PlatformBridge.h"

#include <jni.h>

#include "engine/system/Log.h"

namespace eng {
namespace {

// For example "a/B", "go" and "()V" give "a/B.go()V". With the signature in the key, overloads
// stay apart.
std::string methodKey(const std::string& className, const std::string& method, const std::string& signature) {
    return className + "." + method + signature;
}

// JNI wants to hear about pending exceptions before the next call.
bool clearException(JNIEnv* env) {
    // Callers run this before testing a result for null, because a failed lookup usually leaves
    // both a null and a pending exception, and the exception has to go either way.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

PlatformBridge& PlatformBridge::shared() {
    static PlatformBridge bridge;
    return bridge;
}

// Neither javaVM_ nor methods_ has a lock, so attach the VM and register methods before other
// threads make calls.
void PlatformBridge::attachJavaVM(void* javaVM) { javaVM_ = javaVM; }

bool PlatformBridge::keepJavaClass(const std::string& className) {
    JavaVM* vm = static_cast<JavaVM*>(javaVM_);
    JNIEnv* env = nullptr;
    // Unlike callJava(), this does not attach the thread: the caller must already be on one the VM
    // knows, where its class loader can answer.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env) {
        logWarning("PlatformBridge: no JNI environment to find %s", className.c_str());
        return false;
    }
    jclass local = env->FindClass(className.c_str());
    if (clearException(env) || !local) {
        logWarning("PlatformBridge: missing %s", className.c_str());
        return false;
    }
    // A local reference is good only on this thread and until the native call returns; a global
    // one can be used from any thread.
    void* kept = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> hold(keptLock_);
    auto [it, added] = keptClasses_.emplace(className, kept);
    // The class was kept before: the first reference stays in the map, the new one is given back,
    // and the result is still true.
    if (!added) env->DeleteGlobalRef(static_cast<jobject>(kept));
    return true;
}

void* PlatformBridge::keptJavaClass(const std::string& className) const {
    std::lock_guard<std::mutex> hold(keptLock_);
    auto it = keptClasses_.find(className);
    // The map keeps ownership, so callers must not delete the reference. As entries are never
    // removed, it stays valid after the lock is released.
    return it == keptClasses_.end() ? nullptr : it->second;
}

bool PlatformBridge::callStaticVoid(const std::string& className, const std::string& method,
                                    const std::string& signature) {
    return call(className, method, signature, {});
}

bool PlatformBridge::callStaticVoidInt(const std::string& className, const std::string& method,
                                       const std::string& signature, int arg) {
    // The braces make a vector holding one element, the value of arg, not a vector of arg
    // elements.
    return call(className, method, signature, {arg});
}

void PlatformBridge::registerStaticMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, Method fn) {
    // Registering the same key again replaces the earlier method.
    methods_[methodKey(className, method, signature)] = std::move(fn);
}

void PlatformBridge::unregisterAll() { methods_.clear(); }

bool PlatformBridge::call(const std::string& className, const std::string& method, const std::string& signature,
                          const std::vector<int>& args) {
    // The arguments are passed as varargs, so they must be what the signature says.
    const char* expected = args.empty() ? "()V" : "(I)V";
    // callStaticVoid() with "(I)V" is refused here, before Java would read an argument nobody
    // passed. The check comes ahead of the choice below, so desktop runs refuse the same
    // mismatches.
    if (signature != expected) {
        logWarning("PlatformBridge: %s.%s%s cannot be called as %s", className.c_str(), method.c_str(),
                   signature.c_str(), expected);
        return false;
    }
    // Once a VM is attached the registry is not consulted, not even for a method Java lacks.
    if (javaVM_) return callJava(className, method, signature, args);
    return callRegistered(methodKey(className, method, signature), args);
}

bool PlatformBridge::callRegistered(const std::string& key, const std::vector<int>& args) {
    auto it = methods_.find(key);
    // An empty function counts as missing, since calling it would throw.
    if (it == methods_.end() || !it->second) {
        logWarning("PlatformBridge: missing %s", key.c_str());
        return false;
    }
    // A copy, so a method that re-registers itself stays alive while it runs.
    Method fn = it->second;
    fn(args);
    return true;
}

bool PlatformBridge::callJava(const std::string& className, const std::string& method, const std::string& signature,
                              const std::vector<int>& args) {
    JavaVM* vm = static_cast<JavaVM*>(javaVM_);
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each call instead of being stored. A
    // thread the VM does not know yet is attached first.
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) got = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    if (got != JNI_OK || !env) {
        logWarning("PlatformBridge: no JNI environment for %s.%s%s", className.c_str(), method.c_str(),
                   signature.c_str());
        return false;
    }
    // A kept class; any other (a system class) is found on this thread.
    auto kept = static_cast<jclass>(keptJavaClass(className));
    // From here on kept decides ownership: a kept class is the map's global reference, while a
    // found one is a local reference that each later exit has to delete.
    jclass cls = kept ? kept : env->FindClass(className.c_str());
    if (clearException(env) || !cls) {
        logWarning("PlatformBridge: missing %s", methodKey(className, method, signature).c_str());
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        if (!kept) env->DeleteLocalRef(cls);
        logWarning("PlatformBridge: missing %s", methodKey(className, method, signature).c_str());
        return false;
    }
    if (args.empty()) {
        env->CallStaticVoidMethod(cls, id);
    } else {
        env->CallStaticVoidMethod(cls, id, static_cast<jint>(args[0]));
    }
    // The exception is logged and cleared so that it does not surface in later JNI calls. The
    // result stays true, because false means the method was not called.
    if (clearException(env)) {
        logWarning("PlatformBridge: %s threw an exception", methodKey(className, method, signature).c_str());
    }
    // On an attached native thread no return to Java frees local references, so they would pile up
    // call after call.
    if (!kept) env->DeleteLocalRef(cls);
    return true;
}

}  // namespace eng
