// AssetRoot: where the desktop launcher finds the game's assets. An
// installed game keeps them beside its executable (bin/ ->
// ../share/blockrise/assets); a build tree has its own folder compiled in.
// Depends on the standard library's file system only.
#pragma once

#include <string>

// The folder the running executable lives in, or "" when it cannot be told.
std::string executableDir();

// `relative` (e.g. "../share/blockrise/assets") from `executableDir`,
// normalised; "" when the executable's folder is unknown.
std::string installedAssetDir(const std::string& executableDir, const std::string& relative);

// The asset root: the folder asked for with --assets when there is one, else
// the installed folder when it exists, else the build tree's.
std::string chooseAssetRoot(const std::string& requested, const std::string& installed, const std::string& buildTree);
