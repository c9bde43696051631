// The platform bridge against a real Java VM. A VM takes over the crash
// signals of its process and does not mix with the address sanitizer, so
// this suite is a binary of its own, left out of sanitizer builds.
#include "engine/system/PlatformBridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "engine/system/Log.h"

using namespace eng;

namespace {

// The few JNI invocation types the test needs, to keep the JDK headers out of the suite.
struct VmOption {
    char* optionString;
    void* extraInfo;
};
struct VmInitArgs {
    std::int32_t version;
    std::int32_t nOptions;
    VmOption* options;
    unsigned char ignoreUnrecognized;
};
using CreateVm = std::int32_t (*)(void** vm, void** env, void* args);

TEST(PlatformBridgeJni, CallsStaticMethodsOfARealVm) {
    void* jvm = dlopen(BLOCKRISE_LIBJVM, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(jvm, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateVm>(dlsym(jvm, "JNI_CreateJavaVM"));
    ASSERT_NE(create, nullptr);

    // Java does not like the process's first thread, so the VM gets its own.
    std::thread([&] {
        char reduceSignals[] = "-Xrs";
        char interpretOnly[] = "-Xint";
        char noErrorFile[] = "-XX:ErrorFile=/dev/null";
        VmOption options[] = {{reduceSignals, nullptr}, {interpretOnly, nullptr}, {noErrorFile, nullptr}};
        VmInitArgs args{0x00010006, 3, options, 1};
        void* vm = nullptr;
        void* env = nullptr;
        ASSERT_EQ(create(&vm, &env, &args), 0);

        PlatformBridge bridge;
        bridge.attachJavaVM(vm);
        EXPECT_TRUE(bridge.hasJavaVM());
        Log::startCapture();
        EXPECT_TRUE(bridge.callStaticVoid("java/lang/System", "gc", "()V"));
        EXPECT_EQ(Log::stopCapture(), "");
        Log::startCapture();
        EXPECT_FALSE(bridge.callStaticVoid("android/pay/PayQuillo", "about", "()V"));
        EXPECT_FALSE(bridge.callStaticVoidInt("java/lang/System", "noSuchMethod", "(I)V", 3));
        EXPECT_EQ(Log::stopCapture(),
                  "PlatformBridge: missing android/pay/PayQuillo.about()V\n"
                  "PlatformBridge: missing java/lang/System.noSuchMethod(I)V\n");
        // Still usable after the failed look-ups left their exceptions behind.
        EXPECT_TRUE(bridge.callStaticVoid("java/lang/System", "gc", "()V"));
    }).join();
}

}  // namespace
