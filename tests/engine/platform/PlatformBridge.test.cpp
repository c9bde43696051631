/*
 * Exercises a bridge that finds static methods by class name, method name and signature together,
 * first with C++ handlers registered in the test and at the end with a Java VM loaded into the
 * process. A call returns true when a method was found and run; otherwise it returns false and the
 * reason goes to the log. Log text is checked by starting a capture just before the calls and
 * stopping it right after, so what is compared comes from those calls alone.
 */
#include "engine/platform/PlatformBridge.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "engine/platform/Log.h"

using namespace eng;

namespace {

const char* const kPay = "android/pay/PayQuillo";

// googletest builds a new fixture for each TEST_F, so a test starts with its own bridge and
// registers what it needs.
class PlatformBridgeTest : public ::testing::Test {
protected:
    PlatformBridge bridge;
};

TEST_F(PlatformBridgeTest, RegisteredMethodsAreCalledWithTheirArguments) {
    std::vector<std::vector<int>> payjni;
    int about = 0;
    // The handlers capture locals of the test body by reference, so they may run only while that
    // body is active; the bridge, a fixture member, outlives those locals.
    bridge.registerStaticMethod(kPay, "payjni", "(I)V", [&](const std::vector<int>& args) { payjni.push_back(args); });
    bridge.registerStaticMethod(kPay, "about", "()V", [&](const std::vector<int>& args) {
        EXPECT_TRUE(args.empty());
        ++about;
    });
    Log::startCapture();
    EXPECT_TRUE(bridge.callStaticVoidInt(kPay, "payjni", "(I)V", 5));
    EXPECT_TRUE(bridge.callStaticVoidInt(kPay, "payjni", "(I)V", -1));
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "about", "()V"));
    EXPECT_EQ(Log::stopCapture(), "");
    // One inner vector per call, in call order: 5 and then -1 gives {{5}, {-1}}, which also shows
    // that the sign survives.
    EXPECT_EQ(payjni, (std::vector<std::vector<int>>{{5}, {-1}}));
    EXPECT_EQ(about, 1);
}

TEST_F(PlatformBridgeTest, MissingClassOrMethodIsFalseWithOneLine) {
    // This handler fails the test if a look-up ignores the signature and lands on the (I)V
    // registration.
    bridge.registerStaticMethod(kPay, "payjni", "(I)V", [](const std::vector<int>&) { FAIL() << "not this one"; });
    struct Case {
        const char* className;
        const char* method;
        const char* line;
    };
    // Each row breaks a different part of the key: the method name, the class name, then only the
    // signature.
    const Case cases[] = {
        {kPay, "platformRequest", "PlatformBridge: missing android/pay/PayQuillo.platformRequest()V\n"},
        {"android/pay/Other", "payjni", "PlatformBridge: missing android/pay/Other.payjni()V\n"},
        {kPay, "payjni", "PlatformBridge: missing android/pay/PayQuillo.payjni()V\n"},  // registered only as (I)V
    };
    for (const Case& c : cases) {
        Log::startCapture();
        EXPECT_FALSE(bridge.callStaticVoid(c.className, c.method, "()V"));
        EXPECT_EQ(Log::stopCapture(), c.line);
    }
    Log::startCapture();
    EXPECT_FALSE(bridge.callStaticVoidInt(kPay, "exitGame", "(I)V", 1));
    EXPECT_EQ(Log::stopCapture(), "PlatformBridge: missing android/pay/PayQuillo.exitGame(I)V\n");
}

TEST_F(PlatformBridgeTest, ASignatureThatDoesNotFitTheArgumentsIsRefused) {
    int calls = 0;
    // Both methods are registered under exactly the signature used below, so the look-up alone
    // would succeed. The refusal comes from the argument count: one int against (II)V, and none
    // against (I)V.
    bridge.registerStaticMethod(kPay, "payjni", "(II)V", [&](const std::vector<int>&) { ++calls; });
    bridge.registerStaticMethod(kPay, "about", "(I)V", [&](const std::vector<int>&) { ++calls; });
    Log::startCapture();
    EXPECT_FALSE(bridge.callStaticVoidInt(kPay, "payjni", "(II)V", 1));
    EXPECT_FALSE(bridge.callStaticVoid(kPay, "about", "(I)V"));
    std::string logged = Log::stopCapture();
    EXPECT_EQ(calls, 0);
    EXPECT_NE(logged.find("PlatformBridge: android/pay/PayQuillo.payjni(II)V"), std::string::npos) << logged;
}

TEST_F(PlatformBridgeTest, UnregisterAllForgetsEveryMethod) {
    bridge.registerStaticMethod(kPay, "exitGame", "()V", [](const std::vector<int>&) {});
    // Succeeding here first shows that the later false is the work of unregisterAll and not of a
    // bad registration.
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "exitGame", "()V"));
    bridge.unregisterAll();
    EXPECT_FALSE(bridge.callStaticVoid(kPay, "exitGame", "()V"));
}

TEST_F(PlatformBridgeTest, AMethodMayReplaceItselfWhileRunning) {
    int calls = 0;
    bridge.registerStaticMethod(kPay, "about", "()V", [&](const std::vector<int>&) {
        ++calls;
        // The entry is overwritten while its own handler is still running. The first call adds 1
        // and installs the replacement, the second adds 10, giving 11; a replacement that did not
        // take would give 2.
        bridge.registerStaticMethod(kPay, "about", "()V", [&](const std::vector<int>&) { calls += 10; });
    });
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "about", "()V"));
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "about", "()V"));
    EXPECT_EQ(calls, 11);
}

// The JNI path against a real VM, on request only (BLOCKRISE_JNI_TEST=1):
// a loaded VM takes over the crash signals of the whole suite, and it does not
// mix with the address sanitizer at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The few JNI invocation types the test needs, to keep the JDK headers out of the suite.
struct VmOption {
    char* optionString;
    void* extraInfo;
};
// The VM reads this through a void pointer, so field order and widths must match the JNI
// invocation structure; a changed field would compile and then be misread.
struct VmInitArgs {
    std::int32_t version;
    std::int32_t nOptions;
    VmOption* options;
    unsigned char ignoreUnrecognized;
};
using CreateVm = std::int32_t (*)(void** vm, void** env, void* args);

TEST(PlatformBridgeJni, CallsStaticMethodsOfARealVm) {
    const char* wanted = std::getenv("BLOCKRISE_JNI_TEST");
    if (!wanted || std::string(wanted) != "1") GTEST_SKIP() << "set BLOCKRISE_JNI_TEST=1 to run";
    // A constant tested at run time keeps the body below compiled in both kinds of build, where an
    // #if would hide it from one.
    if (kSanitized) GTEST_SKIP() << "no Java VM under the sanitizers";
    void* jvm = dlopen("/usr/lib/jvm/java-17-openjdk-amd64/lib/server/libjvm.so", RTLD_NOW | RTLD_LOCAL);
    if (!jvm) GTEST_SKIP() << "no libjvm";
    auto create = reinterpret_cast<CreateVm>(dlsym(jvm, "JNI_CreateJavaVM"));
    ASSERT_NE(create, nullptr);

    // Java does not like the process's first thread, so the VM gets its own.
    std::thread([&] {
        // The option field is a non-const char pointer, hence writable arrays rather than
        // literals. -Xrs makes the VM use fewer operating system signals, and -Xint runs bytecode
        // without the JIT compiler.
        char reduceSignals[] = "-Xrs";
        char interpretOnly[] = "-Xint";
        char noErrorFile[] = "-XX:ErrorFile=/dev/null";
        VmOption options[] = {{reduceSignals, nullptr}, {interpretOnly, nullptr}, {noErrorFile, nullptr}};
        // The 3 must equal the number of entries in options; the final 1 asks the VM to ignore
        // options it does not recognise.
        VmInitArgs args{0x00010006, 3, options, 1};
        void* vm = nullptr;
        void* env = nullptr;
        // A failed ASSERT returns from this lambda only, so the thread ends and the join still
        // completes.
        ASSERT_EQ(create(&vm, &env, &args), 0);

        PlatformBridge bridge;
        // The thread that creates a VM is already attached to it, and the calls below stay on that
        // thread.
        bridge.attachJavaVM(vm);
        EXPECT_TRUE(bridge.hasJavaVM());
        Log::startCapture();
        EXPECT_TRUE(bridge.callStaticVoid("java/lang/System", "gc", "()V"));
        EXPECT_EQ(Log::stopCapture(), "");
        Log::startCapture();
        // Two different failures, an unknown class and then an unknown method of a class that
        // exists, must log in the same form.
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
