/*
 * Checks how a modal panel takes touches and the back key, and which pictures it draws. Most tests
 * put a panel up as the Director's overlay with handlers that append a word to one shared list, so
 * a test can read which handler ran, how often and in what order. Taps are aimed at the boxes the
 * panel itself reports, and a menu in the scene below shows which touches get past it. The last
 * test needs no overlay: it walks the node trees of panels made with and without usable frames.
 */
#include "engine/ui/ModalPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/data/AssetFiles.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "support/MissingPictures.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class ModalPanelTest : public testing_support::Stage {
protected:
    // Button 0 is Yes and button 1 is No, the indices buttonBox() takes. The handlers capture the
    // fixture, so they write into the running test's presses.
    ModalPanel* showPanel() {
        ModalPanel* p = ModalPanel::create(
            "Title", {"a line"},
            {{"Yes", [this] { presses.push_back("yes"); }}, {"No", [this] { presses.push_back("no"); }}},
            [this] { presses.push_back("dismissed"); });
        Director::shared().setOverlay(p);
        return p;
    }
    static Vec2 centre(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

    std::vector<std::string> presses;
};

TEST_F(ModalPanelTest, AButtonIsPressedOnlyByATouchThatBeginsAndEndsOnIt) {
    ModalPanel* panel = showPanel();
    const Vec2 yes = centre(panel->buttonBox(0));
    const Vec2 no = centre(panel->buttonBox(1));
    // The touch begins on Yes and ends on No, so neither may fire. The panel has to stay up, as
    // the tap further down uses it again.
    down(yes.x, yes.y);
    up(no.x, no.y);
    EXPECT_TRUE(presses.empty());
    EXPECT_EQ(Director::shared().getOverlay(), panel);

    tap(no.x, no.y);
    EXPECT_EQ(presses, (std::vector<std::string>{"no"}));
    EXPECT_EQ(Director::shared().getOverlay(), nullptr) << "down before its handler runs";
}

TEST_F(ModalPanelTest, TakesTouchesBeforeMenusAndTheBackKeyBeforeLayersUnderIt) {
    int menuTaps = 0;
    testing_support::expectMissingPictures();
    SpriteMenuItem* item = SpriteMenuItem::create(Sprite::create("no-such.png"), nullptr);
    // 640 by 960 around (320, 480) spans x 0 to 640 and y 0 to 960, so the tap at (20, 20) would
    // reach the item if the panel let it through.
    item->setContentSize({640, 960});
    item->setPosition(320, 480);
    item->setCallback([&menuTaps](MenuItem*) { ++menuTaps; });
    scene()->addChild(Menu::create({item}));
    frames(1);
    ModalPanel* panel = showPanel();
    const Vec2 yes = centre(panel->buttonBox(0));
    // This point is on no button: the panel must swallow it all the same, not hand it down.
    tap(20, 20);
    tap(yes.x, yes.y);
    EXPECT_EQ(menuTaps, 0);
    EXPECT_EQ(presses, (std::vector<std::string>{"yes"}));

    // A second panel is needed because pressing Yes closed the first; presses still holds "yes",
    // hence the look at the last entry only.
    showPanel();
    Director::shared().backKeyDispatcher().dispatchBack();
    EXPECT_EQ(presses.back(), "dismissed");
    tap(20, 20);
    EXPECT_EQ(menuTaps, 1) << "gone, the menu takes touches again";
}

TEST_F(ModalPanelTest, APageWithoutButtonsIsDismissedByAnyTap) {
    ModalPanel* page = ModalPanel::create("Page", {}, {}, [this] { presses.push_back("dismissed"); });
    Director::shared().setOverlay(page);
    EXPECT_EQ(page->buttonCount(), 0u);
    tap(600, 900);
    EXPECT_EQ(presses, (std::vector<std::string>{"dismissed"}));
    EXPECT_EQ(Director::shared().getOverlay(), nullptr);
}

}  // namespace

namespace {

// The pictures a panel draws, by frame name, in drawing order.
std::vector<std::string> pictures(Node* node) {
    // Depth first, a node before its children. A node that is no sprite adds no name, but its
    // children are still searched.
    std::vector<std::string> names;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) names.push_back(sprite->getPictureName());
    for (Node* child : node->getChildren()) {
        for (const std::string& name : pictures(child)) names.push_back(name);
    }
    return names;
}

TEST_F(ModalPanelTest, ALookDressesTheBoxAndEachButtonAndFallsBackToPlainRectangles) {
    AssetFiles::setRoot(BLOCKRISE_ASSET_DIR);
    SpriteFrameCache::shared().addAtlas("com.plist");
    ModalPanel::Look look;
    look.box = "com_panel.png";
    look.buttons = {"com_btn_confirm.png", "com_btn_cancel.png"};
    look.buttonText = Color3(1, 2, 3);
    ModalPanel* dressed = ModalPanel::create("Title", {"a line"}, {{"Confirm", nullptr}, {"Cancel", nullptr}}, nullptr,
                                             look);
    ASSERT_NE(dressed, nullptr);
    EXPECT_EQ(pictures(dressed),
              (std::vector<std::string>{"com_panel.png", "com_btn_confirm.png", "com_btn_cancel.png"}));
    const Rect confirm = dressed->buttonBox(0);
    EXPECT_EQ(confirm.size, Size(200, 72)) << "the picture is stretched over the button, whose box answers touches";

    // Neither name is a frame of the atlas. The panel must still be made, without a sprite, and
    // keep the same 200 by 72 touch box as the dressed one.
    look.box = "no_such_frame.png";
    look.buttons = {"no_such_frame.png"};
    ModalPanel* plain = ModalPanel::create("Title", {"a line"}, {{"Confirm", nullptr}}, nullptr, look);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(pictures(plain).empty());
    EXPECT_EQ(plain->buttonBox(0).size, Size(200, 72));
}

}  // namespace
