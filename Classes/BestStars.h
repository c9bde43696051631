// BestStars: the best star rating won on each level, kept in the settings
// store under a key of its own per level ("stars_0" for the first level).
// A new rating is kept only when it beats the one stored.
#pragma once

class BestStars {
public:
    // 0 when the level was never won; a stored value is read within 0..3.
    static int of(int level);
    // Keeps `stars` for the level when it beats the best so far; true if it did.
    static bool keep(int level, int stars);
};
