// MapProgressMarks: what the map says of the player's progress. Every open
// level shows its best rating as three small stars under its button (dim
// places for stars not yet won), and an arrow with "You are here" beside it bobs
// over the highest open level. Scrolls with the map's numbers, in map
// coordinates.
#pragma once

#include <vector>

#include "engine/core/Node.h"

class StarStrip;
namespace eng {
class ColorLayer;
class TextLabel;
}  // namespace eng

class MapProgressMarks : public eng::Node {
public:
    // `levelPoints`: each level button's centre, by level index.
    static MapProgressMarks* create(const std::vector<eng::Vec2>& levelPoints, int highestOpen);

    // A new level opened: it gets its stars and the marker moves to it.
    void openedUpTo(int highestOpen);

    // The stars under an open level's button, or null for a locked one.
    StarStrip* starsOf(int index) const;
    // The arrow and its words, over the highest open level.
    eng::Node* getMarker() const { return m_marker; }
    int getMarkedLevel() const { return m_marked; }

private:
    void addStars(int index);
    void makeMarker();
    void markLevel(int index);
    void placeWords(float markerX);

    std::vector<eng::Vec2> m_points;
    std::vector<StarStrip*> m_stars;
    eng::Node* m_marker = nullptr;           // child of this node
    eng::ColorLayer* m_wordsBack = nullptr;  // child of m_marker
    eng::TextLabel* m_words = nullptr;       // child of m_marker
    eng::Size m_arrowSize;
    int m_marked = -1;
};
