/*
 * Two kinds of data meet here. The level table belongs to the instance and is filled from XML,
 * each attribute passing through a number check and, for time, score and speed, a range limit
 * before it reaches its row. The inventory is common to all instances: prop counts are reached
 * through shareGameData() and the gold is a static. Changes by addProp(), addGold() and
 * spendGold() go to memory first and then to the settings store.
 */
#include "GameData.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Text.h"
#include "engine/data/ReadRange.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/XmlDocument.h"
#include "engine/system/Log.h"

using eng::log;
using eng::logError;

GameData* GameData::mGameData = nullptr;
int GameData::mUserGold = 0;

namespace {

// TinyXML reads "12abc" as 12 and "abc" as 0; the second is worth a line.
void warnNotANumber(const eng::XmlAttribute& a, int position) {
    log("GameData::loadGameData: level %d has %s=\"%s\", not a number; read as 0", position, a.name().c_str(),
        a.value().c_str());
}

// strtol serves only to find out whether the text starts with a number: when it reads nothing, end
// stays at the start and the warning is logged. The value itself comes from the attribute's own
// reader.
int intOf(const eng::XmlAttribute& a, int position) {
    const std::string text = a.value();
    char* end = nullptr;
    std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) warnNotANumber(a, position);
    return a.intValue();
}

double realOf(const eng::XmlAttribute& a, int position) {
    const std::string text = a.value();
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end == text.c_str()) warnNotANumber(a, position);
    return a.doubleValue();
}

// What a level may ask for: the HUD clock shows at most 99:59.
constexpr int kMaxLevelTime = 5999;
constexpr int kMaxLevelScore = 999999;
constexpr float kMaxLevelSpeed = 10.0f;

// The level position and attribute name go into the label, so a message about a bad value can be
// traced to its row. A time of 7000 is kept as 5999.
int keptInRange(int value, int high, const char* attribute, int position) {
    const std::string what = eng::stringf("GameData::loadGameData: level %d %s", position, attribute);
    return eng::clampRead(value, 0, high, what.c_str());
}

float keptInRange(float value, float high, const char* attribute, int position) {
    const std::string what = eng::stringf("GameData::loadGameData: level %d %s", position, attribute);
    return eng::clampRead(value, 0.0f, high, what.c_str());
}

// Attributes by exact name, in any order; others are ignored.
LevelData* readRow(const eng::XmlElement& element, int position) {
    LevelData* row = LevelData::create();
    for (eng::XmlAttribute a = element.firstAttribute(); a; a = a.next()) {
        const std::string name = a.name();
        if (name == "id") {
            row->setId(intOf(a, position));
        } else if (name == "start") {
            row->setStartLine(intOf(a, position));
        } else if (name == "time") {
            row->setTime(keptInRange(intOf(a, position), kMaxLevelTime, "time", position));
        } else if (name == "score") {
            row->setScore(keptInRange(intOf(a, position), kMaxLevelScore, "score", position));
        } else if (name == "speed") {
            row->setSpeed(keptInRange(static_cast<float>(realOf(a, position)), kMaxLevelSpeed, "speed", position));
        } else if (name == "tip") {
            row->setTip(a.value());
        }
    }
    return row;
}

}  // namespace

GameData::GameData() {
    // The balance is static, so constructing another instance reads it again for all of them.
    // Nothing is lost by this, because addGold() and spendGold() store each change at once.
    mUserGold = eng::clampRead(eng::SettingsStore::shared().getInt(kKeyGold, kDefaultGold), 0, INT_MAX, kKeyGold);
}

GameData* GameData::shareGameData() {
    if (!mGameData) mGameData = new GameData();
    return mGameData;
}

// Rows are appended, so call this once per instance; a second call would add the file's levels
// again. The position counts from 0 and serves only the log messages.
void GameData::loadGameData() {
    eng::XmlDocument doc;
    if (eng::loadXmlAsset(kLevelFile, doc)) {
        int position = 0;
        for (eng::XmlElement e = doc.root().firstChildElement(); e; e = e.nextSiblingElement(), ++position) {
            LevelData* row = readRow(e, position);
            logRow(*row);
            m_levels.push_back(row);
        }
    }
    // Testing the table, not the load result, covers both a file that could not be read and a root
    // without children.
    if (m_levels.empty()) appendBuiltInRow();
    log("level num-%d", levelCount());
}

// Level play needs at least one row to clamp a level index to.
void GameData::appendBuiltInRow() {
    logError("ERROR GameData::loadGameData: no level rows in \"%s\"; using one built-in level", kLevelFile);
    LevelData* row = LevelData::create();
    row->setId(1);
    row->setTime(60);
    row->setSpeed(1.0f);
    row->setTip("Survive 60 seconds");
    logRow(*row);
    m_levels.push_back(row);
}

void GameData::logRow(const LevelData& row) const {
    log("id-%d,start-%d,time-%d,score-%d,speed-%f,tip-%s", row.getId(), row.getStartLine(), row.getTime(),
        row.getScore(), static_cast<double>(row.getSpeed()), row.getTip().c_str());
}

LevelData* GameData::levelAt(int index) const {
    if (index < 0 || index >= levelCount()) return nullptr;
    return m_levels[static_cast<std::size_t>(index)];
}

std::string GameData::propKey(int id) {
    // The longest int takes 11 characters, so with the 5 of the prefix and the terminator 17 bytes
    // are enough.
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", kKeyPropPrefix, id);
    return key;
}

// Must run before addProp(): counts start at 0 in memory and addProp() stores the total it finds
// there. With 10 stored, adding 1 too early would write 1.
void GameData::loadPropNum() {
    GameData* shared = shareGameData();
    for (int id = 0; id < kPropKinds; ++id) {
        const int stored = eng::SettingsStore::shared().getInt(propKey(id), kDefaultPropNum);
        shared->m_propNum[id] = eng::clampRead(stored, 0, kMaxPropNum, propKey(id).c_str());
    }
}

void GameData::addProp(int id, int n) {
    if (!isPropId(id)) {
        log("GameData::addProp: no prop %d", id);
        return;
    }
    GameData* shared = shareGameData();
    // The saturating sum keeps a large n from overflowing before the clamp sees it. A negative n
    // takes props away and stops at 0: 3 with -5 gives 0.
    shared->m_propNum[id] = std::clamp(eng::addSaturating(shared->m_propNum[id], n), 0, kMaxPropNum);
    eng::SettingsStore::shared().setInt(propKey(id), shared->m_propNum[id]);
}

void GameData::addGold(int n) {
    if (n < 0) {
        log("GameData::addGold: %d is no gain", n);
        return;
    }
    mUserGold = eng::addSaturating(mUserGold, n);
    eng::SettingsStore::shared().setInt(kKeyGold, mUserGold);
}

bool GameData::spendGold(int price) {
    // A negative price would raise the balance, so it is refused like one that is too high. A
    // price equal to the balance is accepted and leaves 0.
    if (price < 0 || price > mUserGold) return false;
    mUserGold -= price;
    eng::SettingsStore::shared().setInt(kKeyGold, mUserGold);
    return true;
}

int GameData::getPropNum(int id) const {
    if (!isPropId(id)) {
        log("GameData::getPropNum: no prop %d", id);
        return 0;
    }
    return shareGameData()->m_propNum[id];
}

void GameData::setPropNum(int id, int n) {
    if (!isPropId(id)) {
        log("GameData::setPropNum: no prop %d", id);
        return;
    }
    // The count kept can differ from n, so a caller writing the store key should read it back with
    // getPropNum().
    shareGameData()->m_propNum[id] = std::clamp(n, 0, kMaxPropNum);
}
