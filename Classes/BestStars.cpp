/*
 * Keeps one integer per level in the settings store; keep compares through of, so the stored
 * rating it must beat is already clamped.
 */
#include "BestStars.h"

#include <string>

#include "GameData.h"
#include "StarRating.h"
#include "engine/data/ReadRange.h"
#include "engine/data/SettingsStore.h"

using namespace eng;

namespace {

std::string keyOf(int level) { return kKeyBestStarsPrefix + std::to_string(level); }

}  // namespace

int BestStars::of(int level) {
    if (level < 0) return kDefaultBestStars;
    const std::string key = keyOf(level);
    return clampRead(SettingsStore::shared().getInt(key, kDefaultBestStars), 0, StarRating::kMostStars, key.c_str());
}

bool BestStars::keep(int level, int stars) {
    // A negative level keeps nothing, and an equal rating counts as no gain.
    if (level < 0 || stars <= of(level)) return false;
    if (stars > StarRating::kMostStars) stars = StarRating::kMostStars;
    SettingsStore::shared().setInt(keyOf(level), stars);
    return true;
}
