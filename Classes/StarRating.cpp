#include "StarRating.h"

#include <algorithm>

#include "GameScene.h"

namespace {

constexpr double kRiseUnitsPerSpeed = 18.0;  // units a second at speed 1
constexpr double kUnitsPerMatch = 40.0;      // half a row of 80: four blocks
constexpr int kPointsPerMatch = 20;
// Score and countdown: the share of the board's time for the goal's matches.
constexpr double kThreeStarsTime = 0.60;
constexpr double kTwoStarsTime = 0.85;
// Survive: matches made per match the board brought.
constexpr double kThreeStarsMatches = 1.30;
constexpr double kTwoStarsMatches = 1.10;

int starsAtOrBelow(double share, double three, double two) {
    if (share <= three) return 3;
    if (share <= two) return 2;
    return 1;
}

int starsAtOrAbove(double share, double three, double two) {
    if (share >= three) return 3;
    if (share >= two) return 2;
    return 1;
}

}  // namespace

double StarRating::boardPace(float speed) {
    // A board that does not rise brings nothing: any play earns all stars.
    if (!(speed > 0.0f)) return 0.0;
    return kUnitsPerMatch / (kRiseUnitsPerSpeed * static_cast<double>(speed));
}

int StarRating::secondsTaken(const Play& play) {
    if (play.mode == kGameModeTimeScore) return std::max(0, play.targetTime - play.clock);
    return std::max(0, play.clock);
}

int StarRating::starsFor(const Play& play) {
    const double pace = boardPace(play.speed);
    if (pace <= 0.0) return kMostStars;
    if (play.mode == kGameModeTime) {
        if (play.targetTime <= 0) return kMostStars;
        const double brought = play.targetTime / pace;
        const double made = static_cast<double>(play.score) / kPointsPerMatch;
        return starsAtOrAbove(made / brought, kThreeStarsMatches, kTwoStarsMatches);
    }
    const int matches = (std::max(play.targetScore, 0) + kPointsPerMatch - 1) / kPointsPerMatch;
    if (matches == 0) return kMostStars;
    const double boardSeconds = matches * pace;
    return starsAtOrBelow(secondsTaken(play) / boardSeconds, kThreeStarsTime, kTwoStarsTime);
}
