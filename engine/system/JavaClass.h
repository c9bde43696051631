// JavaClass: one class of the platform's Java side, with its static methods
// by name and signature. The class itself is the one the platform bridge
// kept when the library loaded (JNI_OnLoad): it is never looked up here, so
// every thread sees the app's class, the picture decoder's worker too. The
// phone's backends call through it; with no VM attached to the platform
// bridge every look-up gives null. Any thread may use one: the method
// look-ups are kept under a lock. Depends on PlatformBridge, Log, JNI.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>

namespace eng {

class JavaClass {
public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}

    // The calling thread's environment (attached on first use); null without a VM.
    static JNIEnv* environment();
    // True, with the log line "<what> threw an exception", if the last call threw;
    // the exception is cleared.
    static bool threw(JNIEnv* env, const std::string& what);

    // Null with one log line ("JavaClass: missing <class>") when the library's
    // loading did not keep it.
    jclass get(JNIEnv* env);
    // Null with the log line "JavaClass: missing <class>.<method><signature>".
    jmethodID staticMethod(JNIEnv* env, const char* method, const char* signature);
    const std::string& name() const { return name_; }

private:
    jclass classLocked(JNIEnv* env);

    std::mutex lock_;
    std::string name_;
    jclass class_ = nullptr;  // the bridge's global reference
    bool missingReported_ = false;
    std::map<std::string, jmethodID> methods_;
};

// The calling thread's environment while this lives. A thread the VM does
// not know (a worker of ours) is attached for that time and detached again
// after, so that no thread ends still attached (which the phone's VM does
// not forgive) and an idle one holds nothing in the VM.
class JavaThreadScope {
public:
    JavaThreadScope();
    ~JavaThreadScope();
    JavaThreadScope(const JavaThreadScope&) = delete;
    JavaThreadScope& operator=(const JavaThreadScope&) = delete;
    // Null without a VM.
    JNIEnv* env() const { return env_; }

private:
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    bool attachedHere_ = false;
};

}  // namespace eng
