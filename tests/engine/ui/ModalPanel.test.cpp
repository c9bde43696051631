#include "engine/ui/ModalPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Menu.h"
#include "support/MissingPictures.h"
#include "support/Stage.h"

using namespace eng;

namespace {

class ModalPanelTest : public testing_support::Stage {
protected:
    ModalPanel* showPanel() {
        ModalPanel* p = ModalPanel::create("Title", {"a line"}, {{"Yes", [this] { presses.push_back("yes"); }},
                                                                 {"No", [this] { presses.push_back("no"); }}},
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
    item->setContentSize({640, 960});
    item->setPosition(320, 480);
    item->setCallback([&menuTaps](MenuItem*) { ++menuTaps; });
    scene()->addChild(Menu::create({item}));
    frames(1);
    ModalPanel* panel = showPanel();
    const Vec2 yes = centre(panel->buttonBox(0));
    tap(20, 20);
    tap(yes.x, yes.y);
    EXPECT_EQ(menuTaps, 0);
    EXPECT_EQ(presses, (std::vector<std::string>{"yes"}));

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
