// Asset files: whole files read from the asset root that the launcher sets.
// Depends on the C++ standard library (filesystem) only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

class AssetFiles {
public:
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
