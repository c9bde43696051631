/*
 * Checks how the launcher finds its assets: a folder asked for wins unseen, then the installed
 * folder if it exists, then the build tree, with the installed folder worked out from where the
 * executable lies.
 */
#include "AssetRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(AssetRoot, AskedForFolderThenInstalledFolderThenBuildTree) {
    // The process id keeps runs in other builds apart.
    const fs::path base = fs::temp_directory_path() / "blockrise-tests" / ("asset-root-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(base);
    const fs::path installed = base / "share" / "blockrise" / "assets";
    fs::create_directories(installed);
    const std::string missing = (base / "nothing-here").string();

    EXPECT_EQ(chooseAssetRoot("/asked", installed.string(), "/build/assets"), "/asked");
    EXPECT_EQ(chooseAssetRoot("", installed.string(), "/build/assets"), installed.string());
    EXPECT_EQ(chooseAssetRoot("", missing, "/build/assets"), "/build/assets");
    // An empty installed path, as installedAssetDir gives for an unknown executable folder, also
    // falls through to the build tree.
    EXPECT_EQ(chooseAssetRoot("", "", "/build/assets"), "/build/assets");
    fs::remove_all(base);
}

TEST(AssetRoot, InstalledFolderIsBesideTheExecutablesFolder) {
    EXPECT_EQ(installedAssetDir("/opt/game/bin", "../share/blockrise/assets"), "/opt/game/share/blockrise/assets");
    EXPECT_EQ(installedAssetDir("", "../share/blockrise/assets"), "");
}

TEST(AssetRoot, ExecutableDirIsThisTestsFolder) {
    EXPECT_TRUE(fs::exists(fs::path(executableDir()) / "launcher_tests"));
}

}  // namespace
