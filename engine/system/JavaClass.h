// JavaClass: one class of the platform's Java side, found once and kept for
// the life of the process, with its static methods by name and signature.
// The phone's backends call through it; with no VM attached to the
// platform bridge every look-up gives null. Depends on PlatformBridge, Log, JNI.
#pragma once

#include <jni.h>

#include <map>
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

    // Null with one log line ("JavaClass: missing <class>") when it is not there.
    jclass get(JNIEnv* env);
    // Null with the log line "JavaClass: missing <class>.<method><signature>".
    jmethodID staticMethod(JNIEnv* env, const char* method, const char* signature);
    const std::string& name() const { return name_; }

private:
    std::string name_;
    jclass class_ = nullptr;  // a global reference, never deleted
    bool missingReported_ = false;
    std::map<std::string, jmethodID> methods_;
};

}  // namespace eng
