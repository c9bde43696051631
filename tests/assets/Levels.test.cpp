// The shipped level table and static data, read as a player depends on them:
// every level winnable and described by a short tip, the curve rising, and
// every file that the static data names present among the assets.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Level {
    int id = 0;
    int time = 0;
    int score = 0;
    double speed = 0.0;
    std::string tip;
};

enum class Mode { Time, Score, Countdown };

Mode modeOf(const Level& level) {
    if (level.score == 0) {
        return Mode::Time;
    }
    return level.time == 0 ? Mode::Score : Mode::Countdown;
}

// Every attribute must be present and numeric: a missing or misspelt one
// would silently read as 0 in the game.
bool readLevel(const TiXmlElement* element, Level* level) {
    int start = 0;
    const char* tip = element->Attribute("tip");
    if (element->QueryIntAttribute("id", &level->id) != TIXML_SUCCESS ||
        element->QueryIntAttribute("start", &start) != TIXML_SUCCESS ||
        element->QueryIntAttribute("time", &level->time) != TIXML_SUCCESS ||
        element->QueryIntAttribute("score", &level->score) != TIXML_SUCCESS ||
        element->QueryDoubleAttribute("speed", &level->speed) != TIXML_SUCCESS || tip == nullptr) {
        return false;
    }
    level->tip = tip;
    return true;
}

const std::vector<Level>& shippedLevels() {
    static const std::vector<Level> levels = [] {
        std::vector<Level> out;
        TiXmlDocument doc(BLOCKRISE_SOURCE_DIR "/resources/tesk_data.xml");
        if (!doc.LoadFile(TIXML_ENCODING_UTF8) || doc.RootElement() == nullptr) {
            ADD_FAILURE() << "tesk_data.xml does not parse: " << doc.ErrorDesc();
            return out;
        }
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
            Level level;
            if (!readLevel(e, &level)) {
                ADD_FAILURE() << "level " << out.size() + 1 << " lacks an attribute or has a bad number";
            }
            out.push_back(level);
        }
        return out;
    }();
    return levels;
}

// Code points of a UTF-8 text, or -1 when the bytes are not valid UTF-8.
int codePoints(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xe  ? 3
                              : (lead >> 3) == 0x1e ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) {
            return -1;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) {
                return -1;
            }
        }
        i += length;
    }
    return count;
}

TEST(LevelTable, HasOneHundredLevelsNumberedInOrder) {
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 100u);
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].id, static_cast<int>(i) + 1);
    }
}

TEST(LevelTable, EveryLevelHasAReachableGoal) {
    for (const Level& level : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.id));
        EXPECT_GE(level.time, 0);
        EXPECT_GE(level.score, 0);
        EXPECT_TRUE(level.time > 0 || level.score > 0) << "no goal";
        // Groups score 20 each, so any other goal could never be hit exactly
        // and reads as a typo.
        EXPECT_EQ(level.score % 20, 0);
        if (modeOf(level) == Mode::Countdown) {
            // The fastest pace the curve asks for is 0.8 s a match.
            EXPECT_GE(level.time * 10, 8 * level.score / 20);
        }
    }
}

TEST(LevelTable, SpeedsArePositiveAndRiseOverTheGame) {
    const auto& levels = shippedLevels();
    ASSERT_EQ(levels.size(), 100u);
    std::vector<double> average;
    for (size_t from = 0; from < levels.size(); from += 10) {
        double sum = 0.0;
        for (size_t i = from; i < from + 10; ++i) {
            EXPECT_GT(levels[i].speed, 0.0) << "level " << levels[i].id;
            sum += levels[i].speed;
        }
        average.push_back(sum / 10.0);
    }
    // Single levels may ease off (a survive level's speed is chosen with its
    // time); each ten levels run faster than the ten before.
    for (size_t i = 1; i < average.size(); ++i) {
        EXPECT_GT(average[i], average[i - 1]) << "levels " << 10 * i + 1 << " to " << 10 * i + 10;
    }
    EXPECT_GT(average.back(), average.front() + 1.0);
}

TEST(LevelTable, ModesAreMixedThroughoutTheGame) {
    const auto& levels = shippedLevels();
    for (size_t from = 0; from + 20 <= levels.size(); from += 20) {
        std::map<Mode, int> seen;
        for (size_t i = from; i < from + 20; ++i) {
            ++seen[modeOf(levels[i])];
        }
        EXPECT_EQ(seen.size(), 3u) << "levels " << from + 1 << " to " << from + 20;
    }
}

TEST(LevelTable, TipsFitOnOneLineOfTheReadyBoard) {
    for (const Level& level : shippedLevels()) {
        SCOPED_TRACE("level " + std::to_string(level.id) + ": " + level.tip);
        const int length = codePoints(level.tip);
        EXPECT_GT(length, 0);
        EXPECT_LE(length, 40);
        EXPECT_EQ(level.tip.find('\n'), std::string::npos);
    }
}

TEST(LevelTable, CodePointsCountCharactersNotBytes) {
    EXPECT_EQ(codePoints("Reach 200 points"), 16);
    EXPECT_EQ(codePoints("3\xc3\x97"
                         "3"),
              3);                              // a multiplication sign
    EXPECT_EQ(codePoints("\xe2\x9a\xa1"), 1);  // three bytes
    EXPECT_EQ(codePoints("bad \xc3"), -1);     // cut short
    EXPECT_EQ(codePoints("bad \x97"), -1);     // stray continuation
}

// The static data file: a plist dict of key and string pairs.
std::map<std::string, std::string> staticData() {
    std::map<std::string, std::string> values;
    TiXmlDocument doc(BLOCKRISE_SOURCE_DIR "/resources/static_data.plist");
    if (!doc.LoadFile(TIXML_ENCODING_UTF8) || doc.RootElement() == nullptr) {
        ADD_FAILURE() << "static_data.plist does not parse: " << doc.ErrorDesc();
        return values;
    }
    const TiXmlElement* dict = doc.RootElement()->FirstChildElement("dict");
    if (dict == nullptr) {
        ADD_FAILURE() << "static_data.plist holds no dict";
        return values;
    }
    for (const TiXmlElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const TiXmlElement* value = key->NextSiblingElement();
        if (key->GetText() && value && std::string(value->Value()) == "string" && value->GetText()) {
            values[key->GetText()] = value->GetText();
        }
    }
    return values;
}

std::string assetHead(const std::string& name, size_t bytes) {
    std::ifstream in(std::string(BLOCKRISE_ASSET_DIR) + "/" + name, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    return in ? head : std::string();
}

// An Ogg page, or an MP3 opening with a tag or a frame sync.
bool looksLikeItsFormat(const std::string& name, const std::string& head) {
    if (head.size() < 4) {
        return false;
    }
    if (name.ends_with(".ogg")) {
        return head.compare(0, 4, "OggS") == 0;
    }
    const bool frameSync = static_cast<unsigned char>(head[0]) == 0xff &&
                           (static_cast<unsigned char>(head[1]) & 0xe0) == 0xe0;
    return name.ends_with(".mp3") && (head.compare(0, 3, "ID3") == 0 || frameSync);
}

TEST(StaticData, NamesThePreloadedSoundsAndTheyShip) {
    const auto values = staticData();
    EXPECT_EQ(values.count("bg_music"), 1u);
    EXPECT_EQ(values.count("sound_button"), 1u);
    EXPECT_EQ(values.count("sound_shot"), 1u);
    for (const auto& [key, file] : values) {
        SCOPED_TRACE(key + " -> " + file);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(BLOCKRISE_ASSET_DIR) + "/" + file));
        EXPECT_TRUE(looksLikeItsFormat(file, assetHead(file, 4)));
    }
}

TEST(SoundAssets, EverySoundTheGamePlaysShipsEncoded) {
    for (const char* name :
         {"menu.mp3", "ingame.mp3", "line.ogg", "score.mp3", "lightning.mp3", "bomb.ogg", "button.ogg", "shot.ogg"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string(BLOCKRISE_ASSET_DIR) + "/" + name;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        // Even the shortest click is well over a kilobyte once encoded.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        EXPECT_TRUE(looksLikeItsFormat(name, assetHead(name, 4)));
    }
}

}  // namespace
