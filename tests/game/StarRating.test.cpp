/*
 * Checks how a finished play is turned into one to three stars and how the best result of a level
 * is kept. A table of plays goes through starsFor, with boardPace giving the yardstick of seconds
 * per match. The storage tests need an open SettingsStore, so their fixture gives each one a store
 * in a new temporary directory. BestStars works through that shared store, and the tests read and
 * write the same keys directly.
 */
#include "StarRating.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BestStars.h"
#include "GameScene.h"
#include "engine/data/SettingsStore.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    StarRating::Play play;
    int stars;
};

// At speed 0.5 the board brings a match's worth of blocks every 40 / 9 s: a
// goal of 180 points (nine matches) is 40 s of the board's time, and 90 s of
// survival brings 20.25 matches.
const Case kCases[] = {
    {"score: quick", {kGameModeScore, 0, 180, 0.5f, 20, 180}, 3},
    {"score: just over the three-star time", {kGameModeScore, 0, 180, 0.5f, 25, 180}, 2},
    {"score: within the two-star time", {kGameModeScore, 0, 180, 0.5f, 33, 200}, 2},
    {"score: slow", {kGameModeScore, 0, 180, 0.5f, 36, 180}, 1},
    {"score: very slow", {kGameModeScore, 0, 180, 0.5f, 400, 180}, 1},
    {"score: a goal between matches counts the next match", {kGameModeScore, 0, 190, 0.5f, 26, 200}, 3},
    {"countdown: much time left", {kGameModeTimeScore, 45, 180, 0.5f, 25, 180}, 3},
    {"countdown: some time left", {kGameModeTimeScore, 45, 180, 0.5f, 20, 180}, 2},
    {"countdown: little time left", {kGameModeTimeScore, 45, 180, 0.5f, 9, 180}, 1},
    {"countdown: won on the last tick", {kGameModeTimeScore, 45, 180, 0.5f, 0, 180}, 1},
    {"survive: many matches", {kGameModeTime, 90, 0, 0.5f, 91, 540}, 3},
    {"survive: just under the three-star matches", {kGameModeTime, 90, 0, 0.5f, 91, 520}, 2},
    {"survive: a few more than the board brought", {kGameModeTime, 90, 0, 0.5f, 91, 460}, 2},
    {"survive: about what the board brought", {kGameModeTime, 90, 0, 0.5f, 91, 440}, 1},
    {"survive: untouched", {kGameModeTime, 90, 0, 0.5f, 91, 0}, 1},
    {"survive: a faster board asks for more", {kGameModeTime, 90, 0, 1.0f, 91, 540}, 1},
    {"a board that never rises", {kGameModeTime, 90, 0, 0.0f, 91, 0}, 3},
    {"a score goal of nothing", {kGameModeScore, 0, 0, 0.5f, 1, 0}, 3},
};

TEST(StarRating, RatesEachModeByTheBoardsPace) {
    // A match is worth 20 points. With a goal of 180, 25 s of the board's 40 s is a share of 0.625
    // and gives two stars. With a goal of 190, 9.5 matches count as ten, or 44.4 s, so 26 s is
    // 0.585 and still gives three.
    for (const Case& c : kCases) EXPECT_EQ(StarRating::starsFor(c.play), c.stars) << c.what;
}

TEST(StarRating, TheBoardsPaceIsHalfARowOfRise) {
    // The board climbs 18 units a second at speed 1, so half a row of 40 units takes 40 / (18 *
    // 0.5) = 40 / 9 s.
    EXPECT_NEAR(StarRating::boardPace(0.5f), 40.0 / 9.0, 1e-9);
    EXPECT_NEAR(StarRating::boardPace(2.0f), 40.0 / 36.0, 1e-9);
    EXPECT_EQ(StarRating::boardPace(0.0f), 0.0);
}

class BestStarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char name[] = "/tmp/blockrise-stars-XXXXXX";
        dir = mkdtemp(name);
        SettingsStore::shared().open(dir + "/store");
    }
    void TearDown() override {
        // The store is shared by the whole process: it is closed before its files go, and the next
        // test opens its own.
        SettingsStore::shared().close();
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_F(BestStarsTest, KeepsOnlyABetterRatingPerLevel) {
    EXPECT_EQ(BestStars::of(4), 0) << "never won";
    EXPECT_TRUE(BestStars::keep(4, 2));
    EXPECT_FALSE(BestStars::keep(4, 1)) << "a worse win keeps the best";
    EXPECT_FALSE(BestStars::keep(4, 2));
    EXPECT_EQ(BestStars::of(4), 2);
    EXPECT_TRUE(BestStars::keep(4, 3));
    EXPECT_EQ(BestStars::of(4), 3);
    EXPECT_EQ(BestStars::of(5), 0) << "each level has its own key";
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(SettingsStore::shared().getInt("stars_4", -1), 3);
    EXPECT_EQ(SettingsStore::shared().getInt("cur_lv", -1), -1) << "no other key is written";
}

TEST_F(BestStarsTest, AStoredValueOutOfRangeReadsWithinIt) {
    SettingsStore::shared().setInt("stars_0", 7);
    SettingsStore::shared().setInt("stars_1", -3);
    EXPECT_EQ(BestStars::of(0), 3);
    EXPECT_EQ(BestStars::of(1), 0);
    EXPECT_FALSE(BestStars::keep(0, 3)) << "3 is no better than the 3 it reads as";
    EXPECT_TRUE(BestStars::keep(1, 1));
}

}  // namespace
