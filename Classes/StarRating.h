// StarRating: the stars (1 to 3) a won level earns, from how well it was
// played. The yardstick is the rising board itself: it brings one match's
// worth of blocks (half a row) every 40 / (18 x speed) seconds, the board's
// pace. A score or countdown level is rated by the time taken to reach the
// score against the time the board takes to bring those matches; a survive
// level by the matches made against the matches the board brought meanwhile.
// Pure rules, no state.
#pragma once

class StarRating {
public:
    static constexpr int kMostStars = 3;

    // A won level as it ended.
    struct Play {
        int mode = 0;         // GameMode
        int targetTime = 0;   // seconds (survive, countdown)
        int targetScore = 0;  // points (score, countdown)
        float speed = 0.0f;   // the level's speed
        int clock = 0;        // the level clock when the win was decided
        int score = 0;        // points made
    };

    // 1 to 3 stars for a won level.
    static int starsFor(const Play& play);
    // Seconds the rising board takes to bring one match's worth of blocks.
    static double boardPace(float speed);
    // Seconds taken to reach the score (score and countdown levels).
    static int secondsTaken(const Play& play);
};
