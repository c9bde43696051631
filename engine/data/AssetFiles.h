// Asset files: whole files read from the asset root that the launcher sets,
// or from a source installed instead (the phone's packaged assets).
// Depends on the C++ standard library (filesystem) only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Files that do not live in a folder. Names are relative, as for AssetFiles.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual bool exists(const std::string& name) = 0;
    // Nothing when the file cannot be read; the caller logs.
    virtual std::optional<std::vector<char>> read(const std::string& name) = 0;
};

class AssetFiles {
public:
    // exists() and read() go to `source` from now on; null goes back to the root folder.
    static void setSource(std::unique_ptr<AssetSource> source);

    static void setRoot(const std::string& directory);
    static const std::string& root();

    // root + "/" + name; names are relative to the root.
    static std::string fullPath(const std::string& name);
    static bool exists(const std::string& name);

    // The whole file, or nothing (with a log line) when it cannot be read.
    static std::optional<std::vector<char>> read(const std::string& name);
    static std::optional<std::string> readText(const std::string& name);
};

}  // namespace eng
