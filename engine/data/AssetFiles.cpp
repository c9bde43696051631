// Asset files: reading whole files below the asset root.
#include "engine/data/AssetFiles.h"

#include "engine/data/WholeFile.h"
#include "engine/system/Log.h"

namespace eng {
namespace {

// Built on the first call, so it is ready even if another static's constructor asks for it. Until
// setRoot is called, names resolve against the working directory.
std::string& rootDirectory() {
    static std::string dir = ".";
    return dir;
}

std::unique_ptr<AssetSource>& installedSource() {
    static std::unique_ptr<AssetSource> source;
    return source;
}

}  // namespace

void AssetFiles::setSource(std::unique_ptr<AssetSource> source) { installedSource() = std::move(source); }

void AssetFiles::setRoot(const std::string& directory) { rootDirectory() = directory; }
const std::string& AssetFiles::root() { return rootDirectory(); }

std::string AssetFiles::fullPath(const std::string& name) {
    // A name starting with '/' bypasses the root. With root "data", "ui/a.png" becomes
    // "data/ui/a.png", while "/tmp/a.png" stays as it is.
    if (!name.empty() && name.front() == '/') {
        return name;
    }
    return rootDirectory() + "/" + name;
}

bool AssetFiles::exists(const std::string& name) {
    if (installedSource()) return installedSource()->exists(name);
    return isRegularFile(fullPath(name));
}

std::optional<std::vector<char>> AssetFiles::read(const std::string& name) {
    // An installed source replaces the folder entirely: a file it lacks is not looked for under
    // the root.
    if (installedSource()) {
        auto data = installedSource()->read(name);
        if (!data) logWarning("AssetFiles: cannot read \"%s\" (not in the app's package)", name.c_str());
        return data;
    }
    std::string why;
    auto bytes = readWholeFile(fullPath(name), &why);
    if (!bytes) {
        logWarning("AssetFiles: cannot read \"%s\" (%s)", name.c_str(), why.c_str());
        return std::nullopt;
    }
    return std::vector<char>(bytes->begin(), bytes->end());
}

std::optional<std::string> AssetFiles::readText(const std::string& name) {
    // read has already logged a failure, so none is logged here. A file with no bytes gives an
    // empty string, which callers can tell from nothing.
    auto data = read(name);
    if (!data) {
        return std::nullopt;
    }
    return std::string(data->begin(), data->end());
}

}  // namespace eng
