/*
 * Checks the waves of clouds a CloudLayer makes, using the fact that it draws from the
 * process-wide lrand48 generator. A test seeds the generator, has expectedWave() make the same
 * draws, seeds it again and creates the layer, so both read the same numbers. The match holds only
 * while both draw in the same order and nothing else draws in between. The later tests step the
 * stage through rise, removal and the ten-second rhythm, and force the generator to its largest
 * value.
 */
#include "CloudLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findAll;

namespace {

// What one wave should look like, drawn from the generator as the layer does.
struct Cloud {
    std::string frame;
    Vec2 position;
    Vec2 anchor;
    float seconds;
};

// The float has too few bits for 2^31 - 1 and rounds it up to 2^31, so the result can be exactly
// 1.0, not only values below it.
float fraction() { return static_cast<float>(lrand48()) / 2147483648.0f; }

std::vector<Cloud> expectedWave() {
    std::vector<Cloud> wave;
    // Truncation makes the count: a fraction of 0.5 gives 3.5 and so 3 clouds, 0.7 gives 4.1 and
    // so 4.
    const int n = static_cast<int>(3 * fraction() + 2);
    for (int i = 0; i < n; ++i) {
        const float x = 640 * fraction();
        const int k = static_cast<int>(5 * fraction());
        Cloud c{"com_cloud_" + std::to_string(k) + ".png", {x, -500}, {0.5f, 0.5f}, 0};
        // Frame 0 stands at x = 0 by its corner. Its x has been drawn all the same, which keeps
        // the later draws in step.
        if (k == 0) c = Cloud{c.frame, {0, -500}, {0, 0}, 0};
        c.seconds = 5 * fraction() + 10;
        wave.push_back(c);
    }
    return wave;
}

// A child that is no Sprite becomes a null entry instead of being dropped, so the sizes still
// compare and the null check finds it.
std::vector<Sprite*> clouds(Node* layer) {
    std::vector<Sprite*> out;
    for (Node* child : layer->getChildren()) out.push_back(dynamic_cast<Sprite*>(child));
    return out;
}

// Sets the generator's state so that its `ahead`-th next draw is the
// largest value, 2^31 - 1, which the layer reads as f = 1.0.
void makeDrawLargest(int ahead) {
    constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
    constexpr uint64_t kA = 0x5DEECE66DULL;
    constexpr uint64_t kC = 0xB;
    // The inverse of kA modulo 2^48, by Newton's iteration.
    uint64_t inverse = kA;
    // An odd number is its own inverse modulo 8, so the start has 3 correct bits. Each round
    // doubles them: 6, 12, 24, 48, so six rounds are more than enough for 48 bits.
    for (int i = 0; i < 6; ++i) inverse = (inverse * (2 - kA * inverse)) & kMask;
    // lrand48 returns the top 31 of the 48 state bits, hence the shift by 17. This is the state
    // after the wanted draw; the loop below undoes one generator step per draw.
    uint64_t state = (uint64_t{0x7FFFFFFF} << 17) & kMask;
    for (int i = 0; i < ahead; ++i) state = ((state - kC) * inverse) & kMask;
    unsigned short seed[3] = {static_cast<unsigned short>(state), static_cast<unsigned short>(state >> 16),
                              static_cast<unsigned short>(state >> 32)};
    // seed48 takes the lowest 16 bits first.
    seed48(seed);
}

class CloudLayerTest : public testing_support::GameStage {};

TEST_F(CloudLayerTest, AWaveHasTwoToFourCloudsDrawnInOrder) {
    for (long seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        srand48(seed);
        const std::vector<Cloud> wave = expectedWave();
        // Rewinds the generator, as expectedWave() has used up the draws the layer must now make.
        srand48(seed);
        CloudLayer* layer = CloudLayer::create();
        ASSERT_NE(layer, nullptr);
        scene()->addChild(layer);

        const std::vector<Sprite*> got = clouds(layer);
        ASSERT_EQ(got.size(), wave.size());
        EXPECT_GE(got.size(), 2u);
        EXPECT_LE(got.size(), 4u);
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_NE(got[i], nullptr);
            EXPECT_EQ(got[i]->getPictureName(), wave[i].frame);
            EXPECT_EQ(got[i]->getPosition(), wave[i].position);
            EXPECT_EQ(got[i]->getAnchorPoint(), wave[i].anchor);
            EXPECT_EQ(got[i]->getZOrder(), 0);
        }
    }
}

TEST_F(CloudLayerTest, EachCloudRises1460InItsTimeAndIsThenRemoved) {
    srand48(11);
    const std::vector<Cloud> wave = expectedWave();
    srand48(11);
    CloudLayer* layer = CloudLayer::create();
    scene()->addChild(layer);
    const std::vector<Sprite*> got = clouds(layer);
    ASSERT_EQ(got.size(), wave.size());
    // Keeps the sprites alive after the layer drops them, since they are still read below; the
    // last loop releases them.
    for (Sprite* s : got) s->retain();

    frames(300);  // 5 s: every cloud is on its way
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->getParent(), layer);
        // At 5 s a cloud that takes 10 s is at -500 + 730 = 230, and one that takes 15 s at about
        // -13.
        EXPECT_NEAR(got[i]->getPosition().y, -500 + 1460 * 5 / wave[i].seconds, 1.0f) << i;
        EXPECT_EQ(got[i]->getPosition().x, wave[i].position.x);
    }

    // 10 s: the next wave arrives; the first is gone once its own time is up.
    seconds(5.0);
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i]->getParent()) {
            EXPECT_LT(got[i]->getPosition().y, 960.0f);
        }
    }
    // 15.1 s in all, past the longest rise of 15 s.
    seconds(5.1);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]->getParent(), nullptr) << i;
        EXPECT_NEAR(got[i]->getPosition().y, 960.0f, 0.01f) << i;
        EXPECT_EQ(got[i]->numberOfRunningActions(), 0u);
        got[i]->release();
    }
}

TEST_F(CloudLayerTest, WavesComeEveryTenSecondsAndTheLayerStaysBounded) {
    srand48(3);
    CloudLayer* layer = CloudLayer::create();
    scene()->addChild(layer);
    auto freshClouds = [&] {
        // A rise of 97 to 146 units a second passes -480 within about 0.2 s, so only a wave just
        // started counts. At 10.1 s the second wave has risen 15 units at most.
        return findAll(layer, [&](Node* n) { return n != layer && n->getPosition().y < -480.0f; }).size();
    };
    seconds(9.9);
    EXPECT_EQ(freshClouds(), 0u);
    seconds(0.2);
    EXPECT_GE(freshClouds(), 2u);
    EXPECT_LE(freshClouds(), 4u);

    // At most two waves and a half overlap: clouds live 15 s at most.
    for (int wave = 0; wave < 10; ++wave) {
        seconds(10.0);
        // Here the waves are 0.1 s and 10.1 s old, and the one before them is 20.1 s old and gone:
        // two waves of up to four clouds make 8.
        EXPECT_LE(layer->getChildren().size(), 8u);
    }
}

TEST_F(CloudLayerTest, TheLargestDrawStillGivesAFrameAndAtMostFourClouds) {
    // Draws of a wave: count, then x, frame and time per cloud.
    makeDrawLargest(3);
    CloudLayer* frameLayer = CloudLayer::create();
    scene()->addChild(frameLayer);
    ASSERT_FALSE(frameLayer->getChildren().empty());
    // The third draw picks the first cloud's frame. 5 * 1.0 would give index 5, and the layer is
    // expected to hold it at 4.
    EXPECT_EQ(clouds(frameLayer)[0]->getPictureName(), "com_cloud_4.png");

    makeDrawLargest(1);
    CloudLayer* countLayer = CloudLayer::create();
    scene()->addChild(countLayer);
    // 3 * 1.0 + 2 would be five clouds; the layer stops at four.
    EXPECT_EQ(countLayer->getChildren().size(), 4u);
    for (Sprite* s : clouds(countLayer)) EXPECT_TRUE(s->showsFrame()) << s->getPictureName();
}

}  // namespace
