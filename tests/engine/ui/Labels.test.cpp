/*
 * Checks that a label drawn from equal character cells can give one character a smaller advance,
 * and that width and drawing agree on it. The renderer here paints nothing and only records the x
 * offset of each cell in drawing order.
 */
#include "engine/ui/Labels.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/AssetFiles.h"
#include "engine/render/Renderer.h"
#include "support/Stage.h"

using namespace eng;

namespace {

// Where each character cell of a label was drawn.
class CellPlaces : public NullRenderer {
public:
    std::vector<float> xs;
    void drawTexture(Texture&, const Rect&, const Affine& toDesign, Size, Color3, uint8_t) override {
        xs.push_back(toDesign.tx);
    }
};

// A stage drains the release pool that holds the label.
class CharMapLabelTest : public testing_support::Stage {};

TEST_F(CharMapLabelTest, ANarrowedCharacterIsDrawnWholeAndTheNextFollowsCloser) {
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    CharMapLabel* label = CharMapLabel::create("1:05", "g_num.png", 24, 48, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().width, 96.0f);

    label->setAdvance(':', 14);
    EXPECT_EQ(label->getContentSize().width, 24 + 14 + 24 + 24.0f);
    CellPlaces drawn;
    label->draw(drawn, Affine::identity());
    // The colon still starts at 24; only what follows moves: 24 + 14 = 38, then 38 + 24 = 62.
    EXPECT_EQ(drawn.xs, (std::vector<float>{0, 24, 38, 62}));

    label->setString("10:00");
    EXPECT_EQ(label->getContentSize().width, 4 * 24 + 14.0f) << "the advance holds for new text";
}

}  // namespace
