// The phone's log: every log call is one entry of the phone's log under the
// game's tag, at its level's priority. On this machine the phone's log library writes its entries to
// stderr ("<tag> <priority> <time> <pid> <tid> <text>"), which the test reads.
#include "engine/system/PhoneLog.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "StderrCapture.h"
#include "engine/system/Log.h"

using namespace eng;
using phone_test::StderrCapture;

namespace {

TEST(PhoneLog, EachLogCallIsOneEntryUnderTheGamesTagAtItsLevelsPriority) {
    PhoneLog::install();
    StderrCapture capture;
    log("MapLayer::clickBack");
    log("GameScene::initLevelData-stage-%d", 3);
    logError("ERROR GameData::loadGameData");
    logWarning("ReadRange: clamped");
    logTrace("TeskLayer::addTesk-7");
    const std::string out = capture.stop();
    Log::toStderr();

    const std::regex entry(R"(Blockrise ([A-Z]) [0-9-]+ [0-9:.]+ +[0-9]+ +[0-9]+ (.*))");
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; start = end + 1, end = out.find('\n', start)) {
        std::smatch m;
        const std::string line = out.substr(start, end - start);
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        texts.push_back(m[1].str() + " " + m[2].str());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"I MapLayer::clickBack", "I GameScene::initLevelData-stage-3",
                                               "E ERROR GameData::loadGameData", "W ReadRange: clamped",
                                               "I TeskLayer::addTesk-7"}));
}

TEST(PhoneLog, TestsStillCaptureAndTheDesktopGetsStderrBack) {
    PhoneLog::install();
    Log::startCapture();
    log("captured");
    EXPECT_EQ(Log::stopCapture(), "captured\n");
    Log::toStderr();
    StderrCapture capture;
    log("plain");
    Log::flush();
    EXPECT_EQ(capture.stop(), "plain\n");
}

}  // namespace
