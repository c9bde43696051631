// The log: every line reaches the sink whole and in order, from any thread,
// with its level; a level filter drops only the levels above it.
#include "engine/system/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "support/FileText.h"

using namespace eng;

namespace {

std::vector<std::pair<LogLevel, std::string>> sunk;
// Copies the text into a string, so sunk does not depend on how long the log keeps its buffer.
// There is no lock here; the test with two threads writes to a file instead.
void keepLine(LogLevel level, const char* line) { sunk.emplace_back(level, line); }

// Restores the quiet log every test starts from, whatever a test changed.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(false);
        sunk.clear();
    }
    void TearDown() override {
        Log::toStderr();
        Log::setLevel(LogLevel::Trace);
        Log::setTerminalLevel(LogLevel::Trace);
        Log::setQuiet(true);
    }
};

TEST_F(LogTest, ASinkGetsEachLineWithItsLevelAndAFilterDropsOnlyTheLevelsAboveIt) {
    const auto writeOneOfEach = [] {
        logError("ERROR %s", "e");
        logWarning("warning %d", 2);
        log("info %.1f", 3.0);
        logTrace("trace");
    };
    const std::vector<std::pair<LogLevel, std::string>> all = {{LogLevel::Error, "ERROR e"},
                                                               {LogLevel::Warning, "warning 2"},
                                                               {LogLevel::Info, "info 3.0"},
                                                               {LogLevel::Trace, "trace"}};
    Log::toSink(&keepLine);
    for (std::size_t most = 0; most < all.size(); ++most) {
        sunk.clear();
        Log::setLevel(static_cast<LogLevel>(most));
        writeOneOfEach();
        EXPECT_EQ(sunk, decltype(all)(all.begin(), all.begin() + static_cast<long>(most) + 1)) << "most " << most;
    }
    sunk.clear();
    Log::setQuiet(true);
    writeOneOfEach();
    EXPECT_TRUE(sunk.empty());
}

// Two threads write at once (the settings store's writer logs beside the
// engine thread): the file holds every line whole, each thread's in order,
// though the terminal is quiet.
TEST_F(LogTest, LinesOfTwoThreadsReachTheFileWholeAndInOrder) {
    const auto path = std::filesystem::temp_directory_path() / ("blockrise-log-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::toFile(path.string()));
    Log::setQuiet(true);
    constexpr int kLines = 2000;
    const auto writeLines = [](char who) {
        for (int i = 0; i < kLines; ++i) logTrace("%c creatNew-%f,-%f %d", who, 80.0 * (i % 8), -80.0, i);
    };
    std::thread other(writeLines, 'b');
    writeLines('a');
    other.join();
    Log::toStderr();

    std::istringstream lines(fileText(path));
    int next[2] = {0, 0};
    std::string line;
    while (std::getline(lines, line)) {
        char who = 0;
        double x = 0, y = 0;
        int i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%c creatNew-%lf,-%lf %d", &who, &x, &y, &i), 4) << line;
        ASSERT_TRUE(who == 'a' || who == 'b') << line;
        ASSERT_EQ(i, next[who - 'a']++) << line;
        ASSERT_EQ(x, 80.0 * (i % 8)) << line;
    }
    EXPECT_EQ(next[0], kLines);
    EXPECT_EQ(next[1], kLines);
    std::filesystem::remove(path);
}

// The terminal and the log file each get what they are set for: quiet and
// the terminal's level keep lines off the terminal only.
TEST_F(LogTest, QuietAndTheTerminalLevelLeaveTheLogFileEveryLine) {
    const auto path = std::filesystem::temp_directory_path() / ("blockrise-log2-" + std::to_string(getpid()) + ".txt");
    std::filesystem::remove(path);
    Log::toSink(&keepLine);
    ASSERT_TRUE(Log::toFile(path.string()));
    Log::setTerminalLevel(LogLevel::Info);
    log("one");
    logTrace("two");
    Log::setQuiet(true);
    logError("three");
    Log::setQuiet(false);
    Log::setLevel(LogLevel::Warning);
    log("four");
    ASSERT_TRUE(Log::closeFile());
    logTrace("five");
    log("six");
    EXPECT_EQ(fileText(path), "one\ntwo\nthree\n");
    EXPECT_EQ(sunk, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "one"}}));
    std::filesystem::remove(path);
}

TEST_F(LogTest, AFileThatCannotBeOpenedKeepsTheSinkThatWasThere) {
    Log::toSink(&keepLine);
    EXPECT_FALSE(Log::toFile("/nonexistent-folder/log.txt"));
    log("still here");
    EXPECT_EQ(sunk, (std::vector<std::pair<LogLevel, std::string>>{{LogLevel::Info, "still here"}}));
}

TEST_F(LogTest, ACaptureTakesEveryLineEvenWhileQuiet) {
    Log::setQuiet(true);
    Log::setLevel(LogLevel::Error);
    Log::startCapture();
    logTrace("TeskLayer::addTesk-%d", 7);
    logError("ERROR two");
    // Both the quiet switch and the Error level would drop the trace line, so its presence shows
    // that a capture passes over both.
    EXPECT_EQ(Log::stopCapture(), "TeskLayer::addTesk-7\nERROR two\n");
}

}  // namespace
