// PackagedAssets: the phone's asset source. Files are read from the app's
// packaged assets by the Java class "org/blockrise/game/PackagedAssets"
// (static "read" "(Ljava/lang/String;)[B", null when the file is missing,
// and "exists" "(Ljava/lang/String;)Z"), called through JNI. Any thread may
// read (the picture decoder's worker does): one the VM does not know is
// attached for the call only.
// Depends on AssetFiles and JavaClass.
#pragma once

#include <memory>

#include "engine/data/AssetFiles.h"

namespace eng {

class JavaClass;

class PackagedAssets : public AssetSource {
public:
    static constexpr const char* kJavaClass = "org/blockrise/game/PackagedAssets";

    PackagedAssets();
    ~PackagedAssets() override;

    bool exists(const std::string& name) override;
    std::optional<std::vector<char>> read(const std::string& name) override;

private:
    std::unique_ptr<JavaClass> java_;
};

}  // namespace eng
