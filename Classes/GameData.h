// GameData: the level table read from "tesk_data.xml" (per instance) and the
// player's inventory, the prop counts and the gold (in the shared instance),
// both kept in the settings store. Also the complete list of store keys.
#pragma once

#include <string>

#include "LevelData.h"
#include "engine/base/RefCounted.h"

// Prop ids: the numbers of the store keys prop_0 .. prop_3 and of the HUD's buttons.
enum PropId { kPropLightning = 0, kPropHourglass = 1, kPropBomb = 2, kPropBoardMove = 3 };
inline constexpr int kPropKinds = 4;

// Settings-store keys of the game, each with the value read when it was never written.
inline constexpr const char* kKeyGold = "gold";  // int, the gold balance
inline constexpr int kDefaultGold = 0;
inline constexpr const char* kKeyPropPrefix = "prop_";  // int per prop id: prop_0 .. prop_3
inline constexpr int kDefaultPropNum = 10;
// Counts are read and kept within 0..kMaxPropNum; additions stop at the top.
inline constexpr int kMaxPropNum = 99999;
inline constexpr const char* kKeyFirst = "first";  // bool, help not yet shown on play
inline constexpr bool kDefaultFirst = true;
inline constexpr const char* kKeyCurLevel = "cur_lv";  // int, highest open level from 0
inline constexpr int kDefaultCurLevel = 0;
inline constexpr const char* kKeyGiftLucky = "gift_luckly";  // bool, gift pack 5 paid
inline constexpr bool kDefaultGiftLucky = false;
inline constexpr const char* kKeyGiftFavorable = "gift_favorable";  // bool, gift pack 6 paid
inline constexpr bool kDefaultGiftFavorable = false;
// int per level index from 0: stars_0, stars_1 ..., the most stars a win of it earned (0: none yet)
inline constexpr const char* kKeyBestStarsPrefix = "stars_";
inline constexpr int kDefaultBestStars = 0;

inline constexpr const char* kLevelFile = "tesk_data.xml";

class GameData : public eng::RefCounted {
public:
    // Empty table, no props; re-reads the gold balance from the store.
    GameData();

    // The shared inventory, created on first use and never destroyed.
    static GameData* shareGameData();
    static GameData* mGameData;
    static int mUserGold;

    // Appends one row per child element of the level file's root. Never
    // leaves the table empty: a missing or useless file gives one built-in row.
    void loadGameData();
    int levelCount() const { return static_cast<int>(m_levels.size()); }
    // Null outside 0 .. levelCount() - 1.
    LevelData* levelAt(int index) const;

    // The counts live in the shared instance, whichever instance is asked.
    void loadPropNum();
    // Adds n to the count (kept within 0..kMaxPropNum) and stores the new
    // total; ids outside 0..3 are refused.
    void addProp(int id, int n);
    // 0 (with a log line) for an id outside 0..3.
    int getPropNum(int id) const;
    // Changes the count (kept within 0..kMaxPropNum) only; the caller writes the key.
    void setPropNum(int id, int n);
    static bool isPropId(int id) { return id >= 0 && id < kPropKinds; }

    // The gold balance, mUserGold: changed only through these two, each
    // storing the new balance at once.
    // Adds n (from 0 up), stopping at INT_MAX.
    void addGold(int n);
    // Takes `price` when the gold covers it; false, and nothing changed, when it does not.
    bool spendGold(int price);
    // "prop_0" .. "prop_3".
    static std::string propKey(int id);

    bool isExitDialogOpen() const { return m_exitDialogOpen; }
    void setExitDialogOpen(bool open) { m_exitDialogOpen = open; }

private:
    void appendBuiltInRow();
    void logRow(const LevelData& row) const;

    int m_propNum[kPropKinds] = {0, 0, 0, 0};
    eng::RefList<LevelData> m_levels;
    bool m_exitDialogOpen = false;
};
