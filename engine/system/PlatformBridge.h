// Platform bridge: calls static void methods of the platform's classes by
// class name, method name and signature, and says when one is missing.
// With a Java VM attached the calls go through JNI; without one (desktop,
// tests) they go to methods registered here. The Java classes the library
// calls are found once, when the library loads (where the app's class loader
// answers), and kept for the life of the process: a thread the VM did not
// start, or a call with no Java method under it, finds only the system's
// classes. Depends on Log; JNI in the .cpp.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class PlatformBridge {
public:
    using Method = std::function<void(const std::vector<int>& args)>;

    static PlatformBridge& shared();

    // The VM handed to JNI_OnLoad; null goes back to the registry.
    void attachJavaVM(void* javaVM);
    bool hasJavaVM() const { return javaVM_ != nullptr; }
    void* javaVM() const { return javaVM_; }

    // Finds the class on the calling thread and keeps it as a global
    // reference; called from JNI_OnLoad. False, with the log line
    // "PlatformBridge: missing <class>", when it is not there.
    bool keepJavaClass(const std::string& className);
    // A kept class (a jclass), or null when it was not kept.
    void* keptJavaClass(const std::string& className) const;

    // False, with the log line "PlatformBridge: missing <class>.<method><sig>",
    // when the class or the method cannot be found. The signature must take
    // no argument ("()V") or one int ("(I)V") respectively.
    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature);
    bool callStaticVoidInt(const std::string& className, const std::string& method, const std::string& signature,
                           int arg);

    // The registry used while no VM is attached.
    void registerStaticMethod(const std::string& className, const std::string& method, const std::string& signature,
                              Method fn);
    void unregisterAll();

private:
    bool call(const std::string& className, const std::string& method, const std::string& signature,
              const std::vector<int>& args);
    bool callRegistered(const std::string& key, const std::vector<int>& args);
    bool callJava(const std::string& className, const std::string& method, const std::string& signature,
                  const std::vector<int>& args);

    void* javaVM_ = nullptr;
    std::map<std::string, Method> methods_;
    mutable std::mutex keptLock_;
    std::map<std::string, void*> keptClasses_;  // global references, never deleted
};

}  // namespace eng
