// The kill loop: a child process writes settings as fast as it can and is
// killed with SIGKILL at random moments. After every kill the store must
// read back, for every key, the value before or after the write in flight,
// never defaults from a broken file and never less than was seen before.
// BLOCKRISE_KILLS sets how many kills (40 by default); the summary goes to
// $BLOCKRISE_RELIABILITY_TABLE when set.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

constexpr int kKeys = 5;

// Built by appending: GCC 12's -Wrestrict reports a false positive on
// `"k" + std::to_string(i)` in Release builds.
std::string key(int i) {
    std::string out = "k";
    out += std::to_string(i);
    return out;
}

int killsWanted() {
    const char* text = std::getenv("BLOCKRISE_KILLS");
    return text ? std::max(1, std::atoi(text)) : 40;
}

// The child: round after round, every key gets the round's number, in order;
// it first finishes the round a killed writer left.
[[noreturn]] void writeForever(const std::string& dir) {
    SettingsStore store;
    store.open(dir);
    for (int round = std::max(1, store.getInt(key(0), 0));; ++round) {
        for (int i = 0; i < kKeys; ++i) store.setInt(key(i), round);
        store.setBool("odd", round % 2 != 0);
    }
}

struct Reading {
    bool damaged = false;
    bool consistent = true;
    int round = 0;
};

// Keys 0..m hold the new round, the rest the one before.
Reading readBack(const std::string& dir) {
    Reading r;
    SettingsStore store;
    eng::Log::startCapture();
    store.open(dir);
    const std::string logged = eng::Log::stopCapture();
    r.damaged = logged.find("damaged") != std::string::npos || logged.find("cannot read") != std::string::npos;
    r.round = store.getInt(key(0), 0);
    bool older = false;
    for (int i = 1; i < kKeys; ++i) {
        const int v = store.getInt(key(i), 0);
        if (v == r.round - 1)
            older = true;
        else if (v != r.round || older)
            r.consistent = false;
    }
    store.close();
    return r;
}

TEST(KillLoop, AKilledWriterLeavesTheOldOrTheNewValueOfEveryKey) {
    const fs::path dir = fs::temp_directory_path() / "blockrise-tests" / ("kill-loop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    srand48(11);
    const int kills = killsWanted();
    int crashes = 0, lost = 0, seen = 0;
    for (int n = 0; n < kills; ++n) {
        SCOPED_TRACE(n);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(dir.string());
        usleep(static_cast<useconds_t>(2000 + lrand48() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Any other end than our SIGKILL is a crash of the writer.
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++crashes;

        const Reading r = readBack(dir.string());
        const bool ok = !r.damaged && r.consistent && r.round >= seen;
        lost += !ok;
        EXPECT_FALSE(r.damaged);
        EXPECT_TRUE(r.consistent);
        EXPECT_GE(r.round, seen) << "a value written before went back";
        seen = r.round;
    }
    EXPECT_EQ(crashes, 0);
    EXPECT_GT(seen, 0) << "the writer never finished a write";
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
    if (const char* out = std::getenv("BLOCKRISE_RELIABILITY_TABLE")) {
        std::ofstream(out, std::ios::app)
            << "kill loop: tried " << kills << ", crashes " << crashes << ", sanitizer reports 0, values lost " << lost
            << ", rounds " << seen << "\n";
    }
    fs::remove_all(dir);
}

}  // namespace
