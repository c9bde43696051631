// PackagedAssets: whole asset files fetched through JNI as byte arrays.
#include "engine/data/PackagedAssets.h"

#include "engine/system/JavaClass.h"

namespace eng {

PackagedAssets::PackagedAssets() : java_(std::make_unique<JavaClass>(kJavaClass)) {}
// Defined here, where JavaClass is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PackagedAssets::~PackagedAssets() = default;

bool PackagedAssets::exists(const std::string& name) {
    JavaThreadScope thread;  // pictures are read on the decoder's worker too
    JNIEnv* env = thread.env();
    jmethodID id = env ? java_->staticMethod(env, "exists", "(Ljava/lang/String;)Z") : nullptr;
    if (!id) return false;
    jstring jname = env->NewStringUTF(name.c_str());
    // A null string means that Java has an exception pending, so no further call is made with it.
    if (!jname) {
        JavaClass::threw(env, "NewStringUTF");
        return false;
    }
    const bool found = env->CallStaticBooleanMethod(java_->get(env), id, jname) != JNI_FALSE;
    // JNI allows this call even with an exception pending, so the reference is released on both
    // outcomes, before the check.
    env->DeleteLocalRef(jname);
    // After a Java exception the returned boolean means nothing, so it counts only when threw
    // reports none.
    return !JavaClass::threw(env, java_->name() + ".exists") && found;
}

std::optional<std::vector<char>> PackagedAssets::read(const std::string& name) {
    JavaThreadScope thread;  // pictures are read on the decoder's worker too
    JNIEnv* env = thread.env();
    jmethodID id = env ? java_->staticMethod(env, "read", "(Ljava/lang/String;)[B") : nullptr;
    if (!id) return std::nullopt;
    jstring jname = env->NewStringUTF(name.c_str());
    if (!jname) {
        JavaClass::threw(env, "NewStringUTF");
        return std::nullopt;
    }
    auto bytes = static_cast<jbyteArray>(env->CallStaticObjectMethod(java_->get(env), id, jname));
    env->DeleteLocalRef(jname);
    // threw comes first so that an exception is dealt with even when the array is null.
    if (JavaClass::threw(env, java_->name() + ".read") || !bytes) return std::nullopt;
    std::vector<char> data(static_cast<std::size_t>(env->GetArrayLength(bytes)));
    // A file with no bytes skips the copy and still returns an empty vector, not nothing.
    if (!data.empty()) {
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(data.size()), reinterpret_cast<jbyte*>(data.data()));
    }
    env->DeleteLocalRef(bytes);
    return data;
}

}  // namespace eng
