// A Java VM for the phone tests, made once per test process with the app's
// Java classes and the stand-ins for the phone's classes on its class path.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

namespace phone_test {

// Runs `body` on a thread of its own, attached to the VM (a VM does not
// like the process's first thread). The VM is handed to the platform bridge.
void inJava(const std::function<void(JNIEnv*)>& body);

// The stand-in AssetManager over `folder`, handed to PackagedAssets and BlockriseAudio.
void packageFolder(JNIEnv* env, const std::string& folder);

// What the stand-ins recorded since the last call, one line per call.
std::string takeCalls(JNIEnv* env);

// Whether Java code left an exception behind (cleared, and printed).
bool javaThrew(JNIEnv* env);

}  // namespace phone_test
