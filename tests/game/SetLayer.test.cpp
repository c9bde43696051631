/*
 * Checks that the settings dialog's two boxes keep three things in step: the flag in Pay, the
 * static switch in MainMenuScene and the volume of the audio backend. openSettings sets the flags,
 * builds a new menu and taps its settings button; further taps go to fixed screen points, and a
 * box is looked up again by its centre whenever its picture is read. Pay is a shared instance, so
 * it is reset before and after each test. The last test leaves the dialog closed and measures the
 * pixels of its background picture instead.
 */
#include "SetLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GameScene.h"
#include "MainMenuScene.h"
#include "Pay.h"
#include "UnTouchLayer.h"
#include "engine/Engine.h"
#include "engine/data/SettingsStore.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::centreOf;
using testing_support::findNode;

namespace {

const Vec2 kSettingsButton(600, 60);
const Vec2 kPlayButton(320, 350);
// The two boxes are looked up by exact centre as well as tapped, so these points must match the
// layout to the unit: 320 + 115 for sound and 320 - 45 for music.
const Vec2 kSoundBox(435, 480);
const Vec2 kMusicBox(275, 480);
const Vec2 kClose(500, 550);

class SetLayerTest : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        Pay::getInstance()->reset();
    }
    void TearDown() override {
        Pay::getInstance()->reset();
        GameStage::TearDown();
    }

    // The flags come first because the boxes take their pictures from them when the dialog opens.
    MainMenuScene* openSettings(bool soundFlag, bool musicFlag) {
        Pay::getInstance()->setSoundFlag(soundFlag);
        Pay::getInstance()->setMusicFlag(musicFlag);
        menu = MainMenuScene::create();
        show(menu);
        tap(kSettingsButton.x, kSettingsButton.y);
        return menu;
    }
    // The check box whose centre is at `p`.
    ToggleMenuItem* boxAt(Vec2 p) const {
        // The static_cast rests on the dynamic_cast inside the search, which lets through only
        // toggle items.
        return static_cast<ToggleMenuItem*>(findNode(
            menu->getSetLayer(), [p](Node* n) { return dynamic_cast<ToggleMenuItem*>(n) && centreOf(n) == p; }));
    }
    std::string shownOn(Vec2 p) const {
        // The toggle's selected item is the state now on show, so its picture tells whether the
        // box looks ticked. The box must exist, since the result of boxAt is used unchecked.
        auto* shown = dynamic_cast<SpriteMenuItem*>(boxAt(p)->getSelectedItem());
        return shown ? shown->getNormalImage()->getPictureName() : "";
    }

    // Reads the file byte for byte; one that cannot be opened reads as an empty string.
    static std::string storeFile() {
        std::ifstream in(SettingsStore::shared().filePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    MainMenuScene* menu = nullptr;
};

TEST_F(SetLayerTest, BoxesShowTheFlagsOfThePaymentBridge) {
    const struct {
        bool sound, music;
        const char* soundPicture;
        const char* musicPicture;
    } cases[] = {{true, true, "set_checkbox01.png", "set_checkbox01.png"},
                 {false, true, "set_checkbox02.png", "set_checkbox01.png"},
                 {true, false, "set_checkbox01.png", "set_checkbox02.png"},
                 {false, false, "set_checkbox02.png", "set_checkbox02.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", music " << c.music);
        openSettings(c.sound, c.music);
        ASSERT_NE(menu->getSetLayer(), nullptr);
        ASSERT_NE(boxAt(kSoundBox), nullptr);
        ASSERT_NE(boxAt(kMusicBox), nullptr);
        EXPECT_EQ(shownOn(kSoundBox), c.soundPicture);
        EXPECT_EQ(shownOn(kMusicBox), c.musicPicture);
        EXPECT_FLOAT_EQ(boxAt(kSoundBox)->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(boxAt(kMusicBox)->getScale(), 1.2f);
    }
}

// What differs between the two boxes, so that one test body can run both. The flag and volume are
// functions and the switch is a pointer, so each read gives the value of that moment, not the one
// at start-up.
struct BoxCase {
    const char* name;
    Vec2 box;
    bool (*flag)();
    bool* isOn;
    float (*volume)();
};

bool soundFlag() { return Pay::getInstance()->getSoundFlag(); }
bool musicFlag() { return Pay::getInstance()->getMusicFlag(); }
float effectsVolume() { return AudioEngine::backend().effectsVolume(); }
float musicVolume() { return AudioEngine::backend().musicVolume(); }

const BoxCase kBoxes[] = {
    {"sound", kSoundBox, soundFlag, &MainMenuScene::isSoundOn, effectsVolume},
    {"music", kMusicBox, musicFlag, &MainMenuScene::isMusicOn, musicVolume},
};

TEST_F(SetLayerTest, ATapFlipsThePictureTheSwitchAndTheFlagAndASecondTapRestoresThem) {
    for (bool flagsOn : {true, false}) {
        for (const BoxCase& b : kBoxes) {
            SCOPED_TRACE(testing::Message() << b.name << " box, flags " << flagsOn);
            openSettings(flagsOn, flagsOn);
            // openSettings sets only the flags in Pay, so the switch is compared with its own
            // earlier value rather than with flagsOn.
            const bool switchBefore = *b.isOn;
            const std::string pictureBefore = shownOn(b.box);

            tap(b.box.x, b.box.y);
            EXPECT_NE(shownOn(b.box), pictureBefore);
            // With the flags on, the first tap must lead from set_checkbox01.png to
            // set_checkbox02.png; with them off, the other way round.
            EXPECT_EQ(shownOn(b.box), !flagsOn ? "set_checkbox01.png" : "set_checkbox02.png");
            EXPECT_EQ(b.flag(), !flagsOn);
            EXPECT_EQ(*b.isOn, !switchBefore);
            EXPECT_FLOAT_EQ(b.volume(), *b.isOn ? 1.0f : 0.0f);

            tap(b.box.x, b.box.y);
            EXPECT_EQ(shownOn(b.box), pictureBefore);
            EXPECT_EQ(b.flag(), flagsOn);
            EXPECT_EQ(*b.isOn, switchBefore);
            EXPECT_FLOAT_EQ(b.volume(), *b.isOn ? 1.0f : 0.0f);
        }
    }
}

TEST_F(SetLayerTest, EachBoxLeavesTheOtherSwitchAlone) {
    openSettings(false, true);
    tap(kSoundBox.x, kSoundBox.y);
    EXPECT_TRUE(Pay::getInstance()->getMusicFlag());
    EXPECT_TRUE(MainMenuScene::isMusicOn);
    // Counts calls, not values: setting the music volume again to what it already was would also
    // fail.
    EXPECT_EQ(audio().count("setMusicVolume"), 0);
    tap(kMusicBox.x, kMusicBox.y);
    EXPECT_TRUE(Pay::getInstance()->getSoundFlag());
    EXPECT_TRUE(MainMenuScene::isSoundOn);
    // The one call comes from the first tap; the tap on the music box must add none.
    EXPECT_EQ(audio().count("setEffectsVolume"), 1);
}

// At program start the effects play at full volume: the sound box shows
// on, and its first tap silences them.
TEST_F(SetLayerTest, TheSoundBoxShowsWhatIsHeard) {
    // Opened by hand because openSettings would set the flags itself; here they keep what Pay's
    // reset gave them.
    menu = MainMenuScene::create();
    show(menu);
    ASSERT_FLOAT_EQ(effectsVolume(), 1.0f);
    tap(kSettingsButton.x, kSettingsButton.y);
    EXPECT_EQ(shownOn(kSoundBox), "set_checkbox01.png");
    EXPECT_TRUE(MainMenuScene::isSoundOn);
    tap(kSoundBox.x, kSoundBox.y);
    EXPECT_EQ(shownOn(kSoundBox), "set_checkbox02.png");
    EXPECT_FLOAT_EQ(effectsVolume(), 0.0f);
    tap(kSoundBox.x, kSoundBox.y);
    EXPECT_EQ(shownOn(kSoundBox), "set_checkbox01.png");
    EXPECT_FLOAT_EQ(effectsVolume(), 1.0f);
}

TEST_F(SetLayerTest, TheSwitchesAreNotWrittenToTheStore) {
    openSettings(true, true);
    // Read after the dialog is open, so only what the two taps and the closing write can make a
    // difference.
    const std::string before = storeFile();
    tap(kSoundBox.x, kSoundBox.y);
    tap(kMusicBox.x, kMusicBox.y);
    tap(kClose.x, kClose.y);
    EXPECT_EQ(storeFile(), before);
}

TEST_F(SetLayerTest, CloseRemovesTheDialogAndTheBlockerAndTheMenuWorksAgain) {
    SettingsStore::shared().setBool("first", false);
    openSettings(true, true);
    // This reference keeps the dialog alive after the menu lets go of it, so that its parent can
    // still be read below.
    Ref<SetLayer> dialog(menu->getSetLayer());
    ASSERT_TRUE(dialog);
    ASSERT_NE(menu->getUnTouchLayer(), nullptr);
    tap(kPlayButton.x, kPlayButton.y);
    frames(1);
    EXPECT_EQ(scene(), menu) << "the menu's buttons are off under the dialog";

    tap(kClose.x, kClose.y);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(menu->getSetLayer(), nullptr);
    EXPECT_EQ(menu->getUnTouchLayer(), nullptr);
    tap(kPlayButton.x, kPlayButton.y);
    frames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(scene()), nullptr);
}

}  // namespace

namespace {

// The boxes stand where the layout puts them (x - 45 and x + 115 from the
// dialog's centre), off its middle; the board's art groups each with its
// word so that the pair reads centred. Across the board, just under the
// boxes, the marks that differ from the board's cream must sit evenly
// around the middle.
TEST_F(SetLayerTest, TheSwitchesArtIsCentredOnTheDialog) {
    SpriteFrame* frame = SpriteFrameCache::shared().frame("set_bg.png");
    ASSERT_NE(frame, nullptr);
    const Texture* texture = frame->texture();
    const Rect r = frame->pixelRect();
    const auto& rgba = texture->rgba();
    const int row = static_cast<int>(r.minY() + r.size.height / 2 + 40);  // 40 below the boxes' centres
    // Four bytes a pixel, rows one after another across the whole texture, so x and row count from
    // the texture's corner and not the frame's.
    const auto at = [&](int x) { return &rgba[(static_cast<std::size_t>(row) * texture->width() + x) * 4]; };
    // The board's cream just inside its frame, then everything further in.
    const uint8_t* cream = at(static_cast<int>(r.minX()) + 34);
    int first = -1;
    int last = -1;
    // Starts and stops 36 pixels inside the picture, so that its border is not taken for a mark.
    for (int x = static_cast<int>(r.minX()) + 36; x < static_cast<int>(r.maxX()) - 36; ++x) {
        const uint8_t* p = at(x);
        const int diff = std::abs(p[0] - cream[0]) + std::abs(p[1] - cream[1]) + std::abs(p[2] - cream[2]);
        // The three colour differences are added up: 8 in each channel makes 24 and counts as a
        // mark, 7 in each makes 21 and does not.
        if (diff < 24) continue;
        if (first < 0) first = x;
        last = x;
    }
    // Both ends stay at -1 if no pixel differs, and their middle would then mean nothing.
    ASSERT_GE(first, 0) << "nothing drawn under the boxes";
    const float middle = r.minX() + r.size.width / 2;
    // Only the outermost marks count: from 120 to 300 the middle is 210, whatever gaps lie
    // between. Up to 3 pixels off the picture's middle is allowed.
    EXPECT_NEAR((first + last) / 2.0f, middle, 3.0f) << "marks from " << first << " to " << last;
}

}  // namespace
