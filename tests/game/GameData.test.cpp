/*
 * Checks the level table read from tesk_data.xml, and the prop counts and gold kept in the
 * settings store. Each test works in its own temporary folder, with an asset root and a store file
 * of its own. Level rows belong to the GameData instance that loaded them, while the prop counts
 * are those of the shared instance and the gold is a static that each constructor rereads from the
 * store. So the order of storing a value, making a table and calling loadPropNum decides what a
 * test sees. Captured log lines are checked too, because odd input is corrected and reported
 * rather than refused.
 */
#include "GameData.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

#include "LevelData.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/SettingsStore.h"
#include "engine/system/Log.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to the literal, because mkdtemp writes the chosen name over
        // the X's in place.
        char name[] = "/tmp/blockrise-gamedata-XXXXXX";
        dir = mkdtemp(name);
        fs::create_directories(dir + "/assets");
        AssetFiles::setRoot(dir + "/assets");
        SettingsStore::shared().open(dir + "/store");
        // The shared instance outlives the tests, so its counts are read again from the new, empty
        // store; otherwise the last test's counts would leak into this one.
        GameData::shareGameData()->loadPropNum();
    }
    void TearDown() override {
        // Drops the fixture's references first and then the pool's, so the tables are gone before
        // the store closes and the folder is removed.
        tables.clear();
        ReleasePool::shared().drain();
        SettingsStore::shared().close();
        // Points the asset root back at the real assets for the tests that run after this one.
        AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
        fs::remove_all(dir);
    }

    void writeLevels(const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a load reads it. Binary mode keeps the bytes as given.
        std::ofstream(dir + "/assets/tesk_data.xml", std::ios::binary) << bytes;
    }
    // A fresh table loaded from `xml` (nothing written when xml is null); the log goes to `logged`.
    GameData* load(const char* xml) {
        if (xml) writeLevels(xml);
        // The Ref keeps the table alive beyond a drain of the release pool, so the raw pointer
        // returned below is valid until TearDown. A test can therefore hold several tables at
        // once.
        tables.emplace_back(autoreleased(new GameData()));
        // Capture starts after the constructor has run, so logged holds only what loadGameData
        // writes.
        Log::startCapture();
        tables.back()->loadGameData();
        logged = Log::stopCapture();
        return tables.back().get();
    }
    std::string storeText() const {
        std::ifstream in(SettingsStore::shared().filePath());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string dir;
    std::string logged;
    std::vector<Ref<GameData>> tables;
};

TEST_F(GameDataTest, EveryChildOfTheRootIsARowInDocumentOrder) {
    GameData* table = load(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<anything>\n"
        "  <level id=\"1\" time=\"30\"/>\n"
        "  <!-- a comment -->\n"
        "  <stage id=\"1\" score=\"100\"/>\n"
        "  some text\n"
        "  <level id=\"7\"><level id=\"99\" time=\"5\"/></level>\n"
        "  <level id=\"3\" time=\"40\"/>\n"
        "</anything>\n");
    // Only elements count, whatever their names: the stage is a row, while the comment and the
    // loose text are not.
    ASSERT_EQ(table->levelCount(), 4);
    EXPECT_EQ(table->levelAt(0)->getTime(), 30);
    EXPECT_EQ(table->levelAt(1)->getId(), 1);  // duplicate id kept at its own position
    EXPECT_EQ(table->levelAt(1)->getScore(), 100);
    EXPECT_EQ(table->levelAt(2)->getId(), 7);  // the nested element is not a row
    // The nested element has time 5; a 0 here shows that its attributes do not leak into the row
    // around it.
    EXPECT_EQ(table->levelAt(2)->getTime(), 0);
    EXPECT_EQ(table->levelAt(3)->getId(), 3);
    // An index past either end gives null, so a caller has to check before using the row.
    EXPECT_EQ(table->levelAt(4), nullptr);
    EXPECT_EQ(table->levelAt(-1), nullptr);
}

TEST_F(GameDataTest, AttributeOrderAndUnknownAttributesDoNotMatter) {
    GameData* table = load(
        "<levels>"
        "<level id=\"4\" start=\"2\" time=\"90\" score=\"300\" speed=\"1.25\" tip=\"Hurry\"/>"
        "<level tip=\"Hurry\" colour=\"red\" speed=\"1.25\" score=\"300\" ID=\"8\" time=\"90\" start=\"2\" id=\"4\"/>"
        "</levels>");
    ASSERT_EQ(table->levelCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const LevelData* row = table->levelAt(i);
        // The second row also carries ID="8": attribute names are case-sensitive, so only the
        // lower-case id is read.
        EXPECT_EQ(row->getId(), 4);
        EXPECT_EQ(row->getStartLine(), 2);
        EXPECT_EQ(row->getTime(), 90);
        EXPECT_EQ(row->getScore(), 300);
        EXPECT_EQ(row->getSpeed(), 1.25f);
        EXPECT_EQ(row->getTip(), "Hurry");
    }
}

TEST_F(GameDataTest, AttributeTextConvertsLikeTheParserDoes) {
    struct Case {
        const char* attributes;
        int time;
        float speed;
        const char* tip;
        // Whether the log says "not a number". Being out of range is another message, which is why
        // time="-5" reads as 0 with false here.
        bool warned;
    };
    // A number is read up to the first character that does not fit, so "12abc" gives 12 without a
    // warning. Text with no number at the front gives 0 and a warning, and so does an empty value,
    // while an attribute that is absent gives 0 silently.
    const Case cases[] = {
        {"speed=\"1.5\"", 0, 1.5f, "", false},
        {"time=\"12abc\" speed=\"2.5x\"", 12, 2.5f, "", false},
        {"time=\"abc\"", 0, 0.0f, "", true},
        {"speed=\"fast\"", 0, 0.0f, "", true},
        {"time=\"\"", 0, 0.0f, "", true},
        {"time=\"-5\" speed=\"-0.5\"", 0, 0.0f, "", false},
        {"tip=\"Match &amp; clear &lt;4&gt; &quot;fast&quot;\"", 0, 0.0f, "Match & clear <4> \"fast\"", false},
        {"tip=\"\xE5\x8A\xA0\xE6\xB2\xB9\"", 0, 0.0f, "\xE5\x8A\xA0\xE6\xB2\xB9", false},
        {"", 0, 0.0f, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        GameData* table = load((std::string("<levels><level ") + c.attributes + "/></levels>").c_str());
        ASSERT_EQ(table->levelCount(), 1);
        const LevelData* row = table->levelAt(0);
        EXPECT_EQ(row->getTime(), c.time);
        EXPECT_EQ(row->getSpeed(), c.speed);
        EXPECT_EQ(row->getTip(), c.tip);
        EXPECT_EQ(row->getId(), 0);
        EXPECT_EQ(row->getScore(), 0);
        EXPECT_EQ(logged.find("not a number") != std::string::npos, c.warned) << logged;
        // Unreadable text in an attribute is only a warning: the row is kept and nothing is logged
        // as an error.
        EXPECT_EQ(logged.find("ERROR"), std::string::npos) << logged;
    }
}

// speed="nan" once made a new row enter every frame; a time of INT_MIN or a
// huge one broke the HUD clock.
TEST_F(GameDataTest, RegressionOddNumbersAreReadIntoTheirRangeWithALogLine) {
    // Values are converted first and limited afterwards, and the log shows the converted one:
    // 99999999999 stops at 2147483647 as an int and is then read as 5999; 1e39 is too large for a
    // float, becomes inf and is read as 10. A nan has no nearest limit and is read as 0.
    const struct {
        const char* attributes;
        int time;
        int score;
        float speed;
        // Part of the expected log line; null where the value is in range and nothing may be
        // logged.
        const char* says;
    } cases[] = {
        {"time=\"-2147483648\"", 0, 0, 0.0f,
         "GameData::loadGameData: level 0 time=-2147483648 is outside 0..5999; read as 0"},
        {"time=\"99999999999\"", 5999, 0, 0.0f, "level 0 time=2147483647 is outside 0..5999; read as 5999"},
        {"time=\"6000\"", 5999, 0, 0.0f, "time=6000 is outside 0..5999"},
        {"score=\"-20\"", 0, 0, 0.0f, "level 0 score=-20 is outside 0..999999; read as 0"},
        {"score=\"1000000\"", 0, 999999, 0.0f, "score=1000000 is outside"},
        {"speed=\"nan\"", 0, 0, 0.0f, "level 0 speed=nan is outside 0..10; read as 0"},
        {"speed=\"inf\"", 0, 0, 10.0f, "level 0 speed=inf is outside 0..10; read as 10"},
        {"speed=\"-inf\"", 0, 0, 0.0f, "speed=-inf is outside"},
        {"speed=\"-1.5\"", 0, 0, 0.0f, "speed=-1.500000 is outside"},
        {"speed=\"1e39\"", 0, 0, 10.0f, "speed=inf is outside"},
        {"time=\"5999\" score=\"999999\" speed=\"10\"", 5999, 999999, 10.0f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        GameData* table = load((std::string("<levels><level ") + c.attributes + "/></levels>").c_str());
        ASSERT_EQ(table->levelCount(), 1);
        const LevelData* row = table->levelAt(0);
        EXPECT_EQ(row->getTime(), c.time);
        EXPECT_EQ(row->getScore(), c.score);
        EXPECT_EQ(row->getSpeed(), c.speed);
        if (c.says) {
            EXPECT_NE(logged.find(c.says), std::string::npos) << logged;
        } else {
            // The last case sits exactly on the upper limits, which are themselves allowed.
            EXPECT_EQ(logged.find("outside"), std::string::npos) << logged;
        }
    }
}

// A stored count near INT_MAX plus a purchase once stored a negative count.
TEST_F(GameDataTest, RegressionStoredCountsAreReadInRangeAndAdditionsStopAtTheTop) {
    // One below INT_MAX, so adding the 10 further down to the raw value would overflow an int.
    SettingsStore::shared().setInt("prop_0", 2147483646);
    SettingsStore::shared().setInt("prop_1", -8);
    SettingsStore::shared().setInt(kKeyGold, -300);
    Log::startCapture();
    GameData* shared = GameData::shareGameData();
    shared->loadPropNum();
    // Constructed inside the capture because it is the constructor that rereads the gold;
    // loadPropNum above rereads the props.
    Ref<GameData> table(autoreleased(new GameData()));
    const std::string lines = Log::stopCapture();
    EXPECT_EQ(shared->getPropNum(kPropLightning), kMaxPropNum);
    EXPECT_EQ(shared->getPropNum(kPropHourglass), 0);
    EXPECT_EQ(GameData::mUserGold, 0);
    EXPECT_NE(lines.find("prop_0=2147483646 is outside 0..99999; read as 99999"), std::string::npos) << lines;
    EXPECT_NE(lines.find("prop_1=-8 is outside 0..99999; read as 0"), std::string::npos) << lines;
    EXPECT_NE(lines.find("gold=-300 is outside 0..2147483647; read as 0"), std::string::npos) << lines;

    // The count already stands at 99999, so ten more change nothing, and the capped total is what
    // gets stored.
    shared->addProp(kPropLightning, 10);
    EXPECT_EQ(shared->getPropNum(kPropLightning), kMaxPropNum);
    EXPECT_EQ(SettingsStore::shared().getInt("prop_0", 0), kMaxPropNum);
    // INT_MIN, spelt as a difference because 2147483648 does not fit an int. Taking that much from
    // a count of 0 leaves 0.
    shared->addProp(kPropHourglass, -2147483647 - 1);
    EXPECT_EQ(SettingsStore::shared().getInt("prop_1", -1), 0);
    shared->setPropNum(kPropBomb, 2147483647);
    EXPECT_EQ(shared->getPropNum(kPropBomb), kMaxPropNum);
}

TEST_F(GameDataTest, LogsEveryRowAndTheCount) {
    load(
        "<levels><level id=\"1\" start=\"2\" time=\"30\" speed=\"1.5\" tip=\"Go\"/>"
        "<level id=\"2\" score=\"80\" speed=\"2\" tip=\"Now\"/></levels>");
    // Compares the whole log, so one extra or missing line fails. Absent attributes show as 0, and
    // the speed is printed with six decimals.
    EXPECT_EQ(logged,
              "id-1,start-2,time-30,score-0,speed-1.500000,tip-Go\n"
              "id-2,start-0,time-0,score-80,speed-2.000000,tip-Now\n"
              "level num-2\n");
}

TEST_F(GameDataTest, AnUnusableLevelFileGivesOneBuiltInRow) {
    struct Case {
        const char* what;
        const char* xml;  // null: no file at all
    };
    // The truncated file has a complete first row before the cut, yet that row is not used: a file
    // that does not parse as a whole gives no rows. A well-formed file whose root has no child
    // elements ends the same way.
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"only spaces", "  \n\t"},
        {"truncated", "<levels><level id=\"1\" time=\"30\"/><level id=\"2\" ti"},
        {"not well-formed", "<levels><level id=\"1\"></levels>"},
        {"not xml", "id,time\n1,30\n"},
        {"binary", "\x01\x02\xfe\xff\x00\x7f"},
        {"root without children", "<levels>just text</levels>"},
        {"root only", "<levels/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // load(nullptr) leaves any existing file in place, so the old one is removed here and the
        // missing case does not depend on its position in the list.
        fs::remove(dir + "/assets/tesk_data.xml");
        GameData* table = load(c.xml);
        ASSERT_EQ(table->levelCount(), 1);
        const LevelData* row = table->levelAt(0);
        // The built-in row is a playable level of 60 seconds at speed 1, so a caller can count on
        // at least one row after a load.
        EXPECT_EQ(row->getTime(), 60);
        EXPECT_EQ(row->getScore(), 0);
        EXPECT_EQ(row->getSpeed(), 1.0f);
        EXPECT_EQ(row->getTip(), "Survive 60 seconds");
        // The error is logged and the count line still follows, giving 1 for the built-in row.
        EXPECT_NE(logged.find("ERROR GameData::loadGameData: no level rows"), std::string::npos) << logged;
        EXPECT_NE(logged.find("level num-1\n"), std::string::npos) << logged;
    }
}

TEST_F(GameDataTest, TablesAreSeparateAndTheSharedOneIsNeverLoaded) {
    GameData* first = load("<l><a time=\"10\"/></l>");
    GameData* second = load("<l><a time=\"20\"/><a time=\"30\"/></l>");
    // Checked after the second load, to show that it neither added to the first table nor replaced
    // its row.
    EXPECT_EQ(first->levelCount(), 1);
    EXPECT_EQ(second->levelCount(), 2);
    // The shared instance serves the props and gold; rows have to be asked of the table that
    // loaded them.
    EXPECT_EQ(GameData::shareGameData()->levelCount(), 0);
    EXPECT_EQ(GameData::shareGameData(), GameData::shareGameData());
    EXPECT_FALSE(first->isExitDialogOpen());
    first->setExitDialogOpen(true);
    EXPECT_TRUE(first->isExitDialogOpen());
}

TEST_F(GameDataTest, KeysAndDefaultsOnACleanStore) {
    // These strings are the keys of values already saved on a player's device. With a changed
    // spelling, even a corrected "gift_luckly", the old value would no longer be found.
    EXPECT_STREQ(kKeyGold, "gold");
    EXPECT_STREQ(kKeyFirst, "first");
    EXPECT_STREQ(kKeyCurLevel, "cur_lv");
    EXPECT_STREQ(kKeyGiftLucky, "gift_luckly");
    EXPECT_STREQ(kKeyGiftFavorable, "gift_favorable");
    const char* propKeys[] = {"prop_0", "prop_1", "prop_2", "prop_3"};
    GameData* shared = GameData::shareGameData();
    for (int id = 0; id < kPropKinds; ++id) {
        EXPECT_EQ(GameData::propKey(id), propKeys[id]);
        // With nothing stored, each prop starts at 10; later tests build their totals on that.
        EXPECT_EQ(shared->getPropNum(id), 10);
    }
    // Set in memory only. The constructor below replaces it with the stored balance, which is 0 on
    // an empty store, so gold that was not stored is lost when a table is made.
    GameData::mUserGold = 77;
    Ref<GameData> fresh(autoreleased(new GameData()));
    EXPECT_EQ(GameData::mUserGold, 0);
    EXPECT_FALSE(fresh->isExitDialogOpen());
}

TEST_F(GameDataTest, ConstructorRereadsTheGold) {
    SettingsStore::shared().setInt(kKeyGold, 250);
    Ref<GameData> table(autoreleased(new GameData()));
    EXPECT_EQ(GameData::mUserGold, 250);
}

// Gold changes only through add and spend, each storing the new balance;
// an addition stops at the top, a price the gold does not cover takes nothing.
TEST_F(GameDataTest, GoldIsAddedAndSpentAndStoredAtOnce) {
    struct Case {
        const char* name;
        int gold;
        bool spend;
        int amount;
        bool done;
        int after;
    };
    // Near the top, INT_MAX - 4 plus 10 stops at INT_MAX instead of wrapping to a negative
    // balance. Negative amounts are refused both ways, so add cannot take gold and spend cannot
    // give it. A price of 2 against 1 gold returns false and leaves the 1.
    const Case cases[] = {
        {"chest", 3, false, 10, true, 13},
        {"chest at the top", INT_MAX - 4, false, 10, true, INT_MAX},
        {"no loss through add", 5, false, -3, false, 5},
        {"price covered", 5, true, 2, true, 3},
        {"price exactly covered", 2, true, 2, true, 0},
        {"price not covered", 1, true, 2, false, 1},
        {"no gain through spend", 1, true, -2, false, 1},
    };
    GameData* shared = GameData::shareGameData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::mUserGold = c.gold;
        // The store starts with the same amount as the static, so a refused change can be checked
        // in both places.
        SettingsStore::shared().setInt(kKeyGold, c.gold);
        Log::startCapture();
        if (c.spend) {
            EXPECT_EQ(shared->spendGold(c.amount), c.done);
        } else {
            shared->addGold(c.amount);
        }
        Log::stopCapture();
        EXPECT_EQ(GameData::mUserGold, c.after);
        EXPECT_EQ(SettingsStore::shared().getInt(kKeyGold, -1), c.after);
    }
    // The last case left 1 in the store, and a new table picks that up.
    Ref<GameData> reread(autoreleased(new GameData()));
    EXPECT_EQ(GameData::mUserGold, 1) << "what was stored is what a new start reads";
}

TEST_F(GameDataTest, AddPropStoresTheNewTotal) {
    GameData* shared = GameData::shareGameData();
    // Changes the count in memory only; the addProp that follows stores the full total, 12 + 50 =
    // 62, not just the amount added.
    shared->setPropNum(kPropBomb, 12);
    shared->addProp(kPropBomb, 50);
    EXPECT_EQ(shared->getPropNum(kPropBomb), 62);
    EXPECT_EQ(SettingsStore::shared().getInt("prop_2", 0), 62);
    // The default of -1 comes back, so the key was never written: addProp stores its own prop and
    // not all four.
    EXPECT_EQ(SettingsStore::shared().getInt("prop_0", -1), -1);  // other keys untouched

    // Called on another instance it still works on the shared counts.
    Ref<GameData> table(autoreleased(new GameData()));
    table->addProp(kPropLightning, 1);
    // The starting 10 plus the 1 added through the other table.
    EXPECT_EQ(shared->getPropNum(kPropLightning), 11);
    EXPECT_EQ(SettingsStore::shared().getInt("prop_0", 0), 11);
}

TEST_F(GameDataTest, LoadPropNumReadsWhatOthersWrote) {
    GameData* shared = GameData::shareGameData();
    // Goes behind GameData's back: the shared count stays as it was until loadPropNum is called.
    SettingsStore::shared().setInt(GameData::propKey(kPropHourglass), 3);
    shared->setPropNum(kPropBoardMove, 99);  // a count change alone writes nothing
    EXPECT_EQ(SettingsStore::shared().getInt("prop_3", -1), -1);
    Ref<GameData> table(autoreleased(new GameData()));
    // Called on a separate table, yet it is the shared counts that are refreshed.
    table->loadPropNum();
    EXPECT_EQ(shared->getPropNum(kPropHourglass), 3);
    // The 99 was never stored, so the reload drops it and prop_3 falls back to the default of 10.
    EXPECT_EQ(shared->getPropNum(kPropBoardMove), 10);
}

TEST_F(GameDataTest, PropIdsOutsideTheFourAreRefused) {
    GameData* shared = GameData::shareGameData();
    // A valid add first, so the store file has content to compare against.
    shared->addProp(kPropBomb, 1);
    const std::string before = storeText();
    for (int id : {-1, 4, 100}) {
        SCOPED_TRACE(id);
        Log::startCapture();
        shared->addProp(id, 5);
        shared->setPropNum(id, 5);
        EXPECT_EQ(shared->getPropNum(id), 0);
        std::string lines = Log::stopCapture();
        EXPECT_NE(lines.find("GameData::addProp: no prop " + std::to_string(id)), std::string::npos) << lines;
        // Comparing the whole file shows that a refused id writes nothing, not even under a key of
        // its own such as prop_4.
        EXPECT_EQ(storeText(), before);
    }
    // The refused calls touched no neighbour either: the bomb has its 10 + 1 and the others still
    // have 10.
    for (int id = 0; id < kPropKinds; ++id) EXPECT_EQ(shared->getPropNum(id), id == kPropBomb ? 11 : 10);
}

}  // namespace
