// The JNI contract by signature: the declarations that javac -h wrote for
// the app's Java classes and the library's own declarations meet in this
// file, so a parameter that differs is a compile error ("conflicting
// declaration"). Each declared entry point must also be the one that the
// loader finds by its name. JniNames.cmake checks the names both ways.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "NativeEntry.h"
#include "PayEntry.h"
#include "PhoneSetUp.h"
#include "android_pay_PayQuillo.h"
#include "org_blockrise_game_BlockriseRenderer.h"

namespace {

#define ENTRY(name) \
    { #name, reinterpret_cast < void*>(&name) }

TEST(JniContract, EveryJavaNativeMethodIsExportedUnderItsName) {
    const std::pair<const char*, void*> entries[] = {
        ENTRY(Java_android_pay_PayQuillo_payOK),
        ENTRY(Java_android_pay_PayQuillo_payFail),
        ENTRY(Java_android_pay_PayQuillo_setJniMusic),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeSetUp),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeInit),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeRender),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeResize),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeTouch),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeKeyBack),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeOnPause),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeOnResume),
        ENTRY(Java_org_blockrise_game_BlockriseRenderer_nativeFinish),
    };
    for (const auto& [name, address] : entries) {
        EXPECT_EQ(dlsym(RTLD_DEFAULT, name), address) << name;
    }
}

}  // namespace
