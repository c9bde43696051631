/*
 * Checks a table of callbacks that are found by class name, method name and signature together.
 * Each test registers lambdas on the fixture's bridge, calls them through callStaticVoid or
 * callStaticVoidInt, and judges by the returned bool, what the lambda changed and, in several
 * tests, the captured log. GoogleTest builds a new fixture for each test, so no registration
 * carries over.
 */
#include "engine/system/PlatformBridge.h"

#include <gtest/gtest.h>

#include "engine/system/Log.h"

using namespace eng;

namespace {

const char* const kPay = "android/pay/PayQuillo";

class PlatformBridgeTest : public ::testing::Test {
protected:
    PlatformBridge bridge;
};

TEST_F(PlatformBridgeTest, RegisteredMethodsAreCalledWithTheirArguments) {
    std::vector<std::vector<int>> payjni;
    int about = 0;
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
    // The int arrives as a vector of one element, and -1 passes through like any other value.
    EXPECT_EQ(payjni, (std::vector<std::vector<int>>{{5}, {-1}}));
    EXPECT_EQ(about, 1);
}

TEST_F(PlatformBridgeTest, MissingClassOrMethodIsFalseWithOneLine) {
    // FAIL() returns from the enclosing function, which works here because the lambda returns
    // void.
    bridge.registerStaticMethod(kPay, "payjni", "(I)V", [](const std::vector<int>&) { FAIL() << "not this one"; });
    struct Case {
        const char* className;
        const char* method;
        const char* line;
    };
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
    // Both methods are called with the very signature they are registered under, so the refusal
    // comes from the argument count: (II)V wants two ints and gets one, (I)V wants one and gets
    // none.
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
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "exitGame", "()V"));
    bridge.unregisterAll();
    EXPECT_FALSE(bridge.callStaticVoid(kPay, "exitGame", "()V"));
}

TEST_F(PlatformBridgeTest, AMethodMayReplaceItselfWhileRunning) {
    int calls = 0;
    // The running callback overwrites its own entry, so the bridge must keep the called function
    // alive until it returns. The first call adds 1 and the second runs the replacement, which
    // adds 10: 11 in all. Had the old callback run twice, the count would be 2.
    bridge.registerStaticMethod(kPay, "about", "()V", [&](const std::vector<int>&) {
        ++calls;
        bridge.registerStaticMethod(kPay, "about", "()V", [&](const std::vector<int>&) { calls += 10; });
    });
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "about", "()V"));
    EXPECT_TRUE(bridge.callStaticVoid(kPay, "about", "()V"));
    EXPECT_EQ(calls, 11);
}

}  // namespace
