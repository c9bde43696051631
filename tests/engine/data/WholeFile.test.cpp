// A directory, a pipe or a missing file where a data file should be gives a
// log line and nothing, never an exception, in every reader.
#include "engine/data/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "../render/TempAssetRoot.h"
#include "engine/base/RefCounted.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/PropertyList.h"
#include "engine/data/XmlDocument.h"
#include "engine/system/Log.h"

using namespace eng;
using testing_support::TempAssetRoot;
namespace fs = std::filesystem;

namespace {

TEST(WholeFile, ReadsRegularFilesAndNamesWhyOthersCannotBe) {
    TempAssetRoot root;
    // The explicit length 3 matters: built from the bare literal, the string would stop at the NUL
    // and hold just "a", and the check that all bytes come back would prove nothing.
    root.writeText("good.txt", std::string("a\0b", 3));
    root.writeText("empty.txt", "");
    fs::create_directory(AssetFiles::fullPath("folder"));
    // A blocking open of a FIFO with no writer waits without end, so a reader that opened this one
    // that way before looking at its type would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(AssetFiles::fullPath("pipe").c_str(), 0600), 0);

    EXPECT_EQ(readWholeFile(AssetFiles::fullPath("good.txt")), std::string("a\0b", 3));
    // An empty file is a successful read: the result holds an empty string, unlike the cases
    // below, which hold no value.
    EXPECT_EQ(readWholeFile(AssetFiles::fullPath("empty.txt")), std::string());
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"folder", "it is a directory"},
        {"pipe", "it is not a regular file"},
        {"absent", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(readWholeFile(AssetFiles::fullPath(c.name), &why).has_value());
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(isRegularFile(AssetFiles::fullPath(c.name)));
        EXPECT_FALSE(AssetFiles::exists(c.name));
    }
    EXPECT_TRUE(AssetFiles::exists("good.txt"));
}

// Reading a directory used to end the program with an uncaught std::ios_base::failure.
TEST(WholeFile, RegressionADirectoryWhereADataFileShouldBeIsALogLine) {
    TempAssetRoot root;
    for (const char* name : {"tesk_data.xml", "static_data.plist", "game.plist"}) {
        fs::create_directory(AssetFiles::fullPath(name));
    }
    Log::startCapture();
    XmlDocument doc;
    EXPECT_FALSE(loadXmlAsset("tesk_data.xml", doc));
    EXPECT_EQ(Dictionary::createFromAsset("static_data.plist"), nullptr);
    EXPECT_FALSE(loadPropertyList("game.plist").has_value());
    EXPECT_FALSE(AssetFiles::readText("game.plist").has_value());
    const std::string logged = Log::stopCapture();
    // The same failure leaves two lines: AssetFiles gives the cause, then the reader that asked
    // for the file says what it could not load.
    EXPECT_NE(logged.find("AssetFiles: cannot read \"tesk_data.xml\" (it is a directory)"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("XmlDocument: \"tesk_data.xml\" is missing or cannot be read"), std::string::npos);
    EXPECT_NE(logged.find("PropertyList: cannot read \"static_data.plist\""), std::string::npos);
    EXPECT_NE(logged.find("PropertyList: cannot read \"game.plist\""), std::string::npos);
    ReleasePool::shared().drain();
}

// Thrown through the noexcept lambda below, this exception calls std::terminate there, so no
// handler further out, the test framework's included, can catch it.
void failHard() { throw std::runtime_error("nothing caught this"); }

TEST(WholeFile, AFatalErrorReachesStderrPastTheLogBuffer) {
    // The statement runs in a child process, so its log settings and its death do not touch the
    // other tests. The expected pattern joins both lines with a newline, so the logged line must
    // reach stderr directly before the fatal one.
    EXPECT_DEATH(
        {
            Log::toStderr();
            Log::setQuiet(false);
            Log::flushOnFatalError();
            log("the last line before the end");
            []() noexcept { failHard(); }();
        },
        "the last line before the end\nfatal error: nothing caught this");
}

}  // namespace
