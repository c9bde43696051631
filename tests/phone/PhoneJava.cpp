/*
 * Test bodies run here on threads attached to a real Java VM inside the test process. The first
 * inJava call creates the VM, then a class loader for the app's classes, and through that the game
 * library; later calls reuse all three. The other helpers work with the JNIEnv that inJava passes
 * to the body, and appClass returns null until the loader exists, so they belong inside such a
 * body.
 */
#include "PhoneJava.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <iterator>
#include <thread>

#include "engine/system/PlatformBridge.h"

namespace phone_test {
namespace {

using CreateVm = jint (*)(JavaVM**, void**, void*);

// The VM library is opened at run time and its handle is not closed, because the VM runs from it
// until the process ends. A missing library, a missing entry point and a failed start all give
// null.
JavaVM* createVm() {
    void* jvm = dlopen(BLOCKRISE_LIBJVM, RTLD_NOW | RTLD_LOCAL);
    if (!jvm) return nullptr;
    auto create = reinterpret_cast<CreateVm>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (!create) return nullptr;
    // Only the system's classes are on this path. The app's classes stay invisible to FindClass on
    // a native thread and are reached through appClass.
    std::string classPath = std::string("-Djava.class.path=") + BLOCKRISE_SYSTEM_CLASSES;
    std::string libraryPath = std::string("-Djava.library.path=") + BLOCKRISE_LIBRARY_PATH;
    std::string assets = std::string("-Dblockrise.test.assets=") + BLOCKRISE_ASSET_DIR;
    std::string files = std::string("-Dblockrise.test.files=") + BLOCKRISE_RUN_FILES;
    // Keeps the VM from taking over signals such as interrupt and terminate, which stay with the
    // test process.
    char reduceSignals[] = "-Xrs";
    char noErrorFile[] = "-XX:ErrorFile=/dev/null";
    // The options point into the strings above, which must therefore live until create has
    // returned.
    JavaVMOption options[] = {{classPath.data(), nullptr}, {libraryPath.data(), nullptr}, {assets.data(), nullptr},
                              {files.data(), nullptr},     {reduceSignals, nullptr},      {noErrorFile, nullptr}};
    JavaVMInitArgs args{JNI_VERSION_1_6, static_cast<jint>(std::size(options)), options, JNI_FALSE};
    JavaVM* vm = nullptr;
    void* env = nullptr;
    return create(&vm, &env, &args) == JNI_OK ? vm : nullptr;
}

jobject appLoader = nullptr;  // a global reference, for the life of the process

// A URLClassLoader over the app's classes, its parent the system's loader.
jobject makeAppLoader(JNIEnv* env) {
    jclass fileClass = env->FindClass("java/io/File");
    // URLClassLoader takes a URL that ends in a slash for a folder and any other for a JAR file,
    // hence the slash after the path.
    jobject folder = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                    env->NewStringUTF(BLOCKRISE_APP_CLASSES "/"));
    jobject uri = env->CallObjectMethod(folder, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    jclass urlClass = env->FindClass("java/net/URL");
    jobjectArray urls = env->NewObjectArray(1, urlClass, url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    if (javaThrew(env) || !loader) return nullptr;
    // A local reference would end when this thread detaches, and every inJava call runs on a new
    // thread.
    return env->NewGlobalRef(loader);
}

// The app's first use of its renderer class loads the game library, as the
// activity's onCreate does on a phone.
bool loadTheGameLibrary(JNIEnv* env) { return appClass(env, "org/blockrise/game/BlockriseRenderer") != nullptr; }

}  // namespace

// Goes through Class.forName with the app's loader, which wants dots: org/blockrise/game becomes
// org.blockrise.game. JNI_TRUE also runs the class's static initialisers. The result is a local
// reference, valid only on this thread until it detaches.
jclass appClass(JNIEnv* env, const char* name) {
    if (!appLoader) return nullptr;
    std::string dotted = name;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID forName = env->GetStaticMethodID(classClass, "forName",
                                               "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    jstring jname = env->NewStringUTF(dotted.c_str());
    auto cls = static_cast<jclass>(env->CallStaticObjectMethod(classClass, forName, jname, JNI_TRUE, appLoader));
    env->DeleteLocalRef(jname);
    return javaThrew(env) ? nullptr : cls;
}

void inJava(const std::function<void(JNIEnv*)>& body) {
    static JavaVM* vm = nullptr;
    // Detaching at the end frees the body's local references. The join keeps whatever the body
    // captured alive and lets one body run at a time. A failed ASSERT leaves only this lambda, so
    // the caller carries on with the test marked as failed.
    std::thread([&] {
        if (!vm) {
            vm = createVm();
            ASSERT_NE(vm, nullptr) << "no Java VM from " << BLOCKRISE_LIBJVM;
        }
        JNIEnv* env = nullptr;
        // The thread that created the VM is attached already and just gets its env here; a thread
        // of a later call is attached by this.
        ASSERT_EQ(vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        if (!appLoader) {
            // Must be set before loadTheGameLibrary, which looks its class up through appLoader.
            appLoader = makeAppLoader(env);
            ASSERT_NE(appLoader, nullptr) << "no class loader over " << BLOCKRISE_APP_CLASSES;
            ASSERT_TRUE(loadTheGameLibrary(env));
        }
        eng::PlatformBridge::shared().attachJavaVM(vm);
        body(env);
        vm->DetachCurrentThread();
    }).join();
}

void packageFolder(JNIEnv* env, const std::string& folder) {
    jclass managerClass = env->FindClass("android/content/res/AssetManager");
    ASSERT_NE(managerClass, nullptr);
    jmethodID make = env->GetMethodID(managerClass, "<init>", "(Ljava/lang/String;)V");
    jstring path = env->NewStringUTF(folder.c_str());
    jobject manager = env->NewObject(managerClass, make, path);
    ASSERT_NE(manager, nullptr);
    // Both app classes that read assets get the same manager; without this step one of them would
    // lack the folder.
    for (const char* user : {"org/blockrise/game/PackagedAssets", "org/blockrise/game/BlockriseAudio"}) {
        jclass cls = appClass(env, user);
        ASSERT_NE(cls, nullptr) << user;
        jmethodID use = env->GetStaticMethodID(cls, "use", "(Landroid/content/res/AssetManager;)V");
        env->CallStaticVoidMethod(cls, use, manager);
        ASSERT_FALSE(javaThrew(env));
    }
}

void finishSoundLoads(JNIEnv* env) {
    jclass pool = env->FindClass("android/media/SoundPool");
    ASSERT_NE(pool, nullptr);
    env->CallStaticVoidMethod(pool, env->GetStaticMethodID(pool, "finishLoading", "()V"));
    ASSERT_FALSE(javaThrew(env));
}

std::string takeCalls(JNIEnv* env) {
    jclass calls = env->FindClass("org/blockrise/test/Calls");
    jmethodID take = env->GetStaticMethodID(calls, "take", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(calls, take));
    if (javaThrew(env) || !text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // Copied before the characters are released, since the pointer is not valid afterwards.
    std::string out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// Few JNI calls are allowed while an exception is pending, so it is printed and cleared here. A
// second call therefore returns false.
bool javaThrew(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

}  // namespace phone_test
