// A Java VM for the phone tests, made once per test process as a phone
// starts an app: the stand-ins for the phone's classes are the system's (the
// VM's class path), the app's classes come from a class loader of their own,
// and the app's loading of the game library (JNI_OnLoad) has run.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

namespace phone_test {

// Runs `body` on a thread of its own, attached to the VM (a VM does not
// like the process's first thread). The VM is handed to the platform bridge.
void inJava(const std::function<void(JNIEnv*)>& body);

// A class of the app (or the run driver), from the app's class loader; a
// FindClass on a thread the VM did not start sees only the system's classes.
jclass appClass(JNIEnv* env, const char* name);

// The stand-in AssetManager over `folder`, handed to PackagedAssets and BlockriseAudio.
void packageFolder(JNIEnv* env, const std::string& folder);

// The stand-in sound pools' loads under way complete, as the real pool
// reports them later from a thread of its own.
void finishSoundLoads(JNIEnv* env);

// What the stand-ins recorded since the last call, one line per call.
std::string takeCalls(JNIEnv* env);

// Whether Java code left an exception behind (cleared, and printed).
bool javaThrew(JNIEnv* env);

}  // namespace phone_test
