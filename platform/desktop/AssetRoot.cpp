/*
 * Locates the running binary through Linux's /proc, joins a relative asset path to its folder as
 * text, and picks one of three candidate roots. File system errors come back as empty strings or a
 * fallback.
 */
#include "AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string executableDir() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

std::string installedAssetDir(const std::string& executableDir, const std::string& relative) {
    if (executableDir.empty()) return {};
    return (fs::path(executableDir) / relative).lexically_normal().string();
}

std::string chooseAssetRoot(const std::string& requested, const std::string& installed, const std::string& buildTree) {
    // A requested root is returned unchecked, so a mistyped one is not silently replaced.
    if (!requested.empty()) return requested;
    std::error_code error;
    if (!installed.empty() && fs::is_directory(installed, error)) return installed;
    return buildTree;
}
