/*
 * The pointer is a small tree: the outer node is placed over a block, an inner node bobs for good,
 * and the arrow and words hang from the inner one. follow() and matched() both depend on the match
 * count, which decides whether the pointer still leads. Once it does not, follow() leaves the node
 * alone and the closing animation has it to itself.
 */
#include "FirstMovePointer.h"

#include <algorithm>

#include "TeskLayer.h"
#include "engine/Engine.h"

using namespace eng;

namespace {

constexpr float kBobUnits = 12.0f;
constexpr float kBobSeconds = 0.4f;
constexpr float kShrinkSeconds = 0.4f;
constexpr float kWordsSize = 30.0f;
const Color3 kWordsColor(255, 255, 255);
const Size kWordsBox(170, 40);
const Color3 kWordsBack(20, 40, 80);
constexpr uint8_t kWordsBackOpacity = 190;
constexpr float kEdgeGap = 6.0f;

}  // namespace

FirstMovePointer* FirstMovePointer::create() {
    auto* pointer = new FirstMovePointer();
    if (!pointer->init()) {
        pointer->release();
        return nullptr;
    }
    pointer->autorelease();
    // Hidden until follow() is given a group to point at.
    pointer->setVisible(false);

    // The arrow's tip at the node's point, the words over the arrow.
    Node* bob = Node::create();
    pointer->addChild(bob, 0);
    Sprite* arrow = Sprite::createWithSpriteFrameName("g_pointer.png");
    arrow->setAnchorPoint(Vec2(0.5f, 0.0f));
    bob->addChild(arrow, 0);
    // Half the box height plus 4 leaves a gap of 4 units between the arrow's top and the box.
    const float wordsAt = arrow->getContentSize().height + kWordsBox.height / 2 + 4;
    Node* words = Node::create();
    words->setPosition(0, wordsAt);
    bob->addChild(words, 0);
    pointer->m_words = words;
    ColorLayer* back = ColorLayer::create(kWordsBack, kWordsBackOpacity, kWordsBox);
    back->setPosition(-kWordsBox.width / 2, -kWordsBox.height / 2);
    words->addChild(back, 0);
    TextLabel* text = TextLabel::create("Touch here", "Arial", kWordsSize);
    text->setColor(kWordsColor);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    words->addChild(text, 1);
    // The two moves are equal and opposite, so repeating them does not shift the arrow.
    bob->runAction(RepeatForever::create(
        Sequence::create({EaseOut::create(MoveBy::create(kBobSeconds, Vec2(0, kBobUnits)), 2.0f),
                          EaseIn::create(MoveBy::create(kBobSeconds, Vec2(0, -kBobUnits)), 2.0f)})));
    return pointer;
}

void FirstMovePointer::follow(const RefList<Tesk>& group) {
    if (!isLeading()) return;
    if (group.empty()) {
        setVisible(false);
        return;
    }
    // Over the middle of the block a touch there makes the match.
    const Vec2 block = group[0]->getPosition();
    const float x = block.x + TeskLayer::kCellSize / 2;
    setPosition(x, block.y + TeskLayer::kCellSize / 2);
    // The words stay whole on screen over a block at either edge.
    const float half = kWordsBox.width / 2 + kEdgeGap;
    const float width = Director::shared().getWinSize().width;
    // The offset is relative to the arrow, which stays on the block. In a 640 wide window half is
    // 91, so an arrow at x = 40 gets its words 51 to the right. The window must be at least 182
    // wide for the clamp's bounds to be in order.
    m_words->setPosition(std::clamp(x, half, width - half) - x, m_words->getPosition().y);
    setVisible(true);
}

// The count is tested on both sides of the increment, so the shrinking starts on the second match
// alone and later matches are ignored.
void FirstMovePointer::matched() {
    if (!isLeading()) return;
    ++m_matches;
    if (isLeading()) return;
    log("FirstMovePointer: two matches made; the pointer steps back");
    runAction(Sequence::create({EaseIn::create(ScaleTo::create(kShrinkSeconds, 0.0f), 2.0f),
                                CallWithNode::create(this, &FirstMovePointer::steppedBack)}));
}

void FirstMovePointer::steppedBack(Node*) { setVisible(false); }
