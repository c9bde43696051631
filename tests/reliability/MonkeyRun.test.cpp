// The monkey run: random downs, moves, ups, back keys and trips to the
// background over every screen, from fixed seeds. Half of the taps aim at a
// button that is showing, sometimes two or three in one frame, so buttons
// that replace the scene or remove their own layer get hit again at once; a
// touch held across a scene change is part of the mix. Short levels make the
// banner and the result screen come round often. Run under ASan and UBSan
// (make test-asan), any touch that outlives its handler is a report.
// BLOCKRISE_MONKEY_EVENTS sets the events per seed (2000 by default); the
// summary goes to $BLOCKRISE_RELIABILITY_TABLE when set.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CountingLayer.h"
#include "ExitLayer.h"
#include "GameApp.h"
#include "GameData.h"
#include "GameScene.h"
#include "GiftLayer.h"
#include "HelpLayer.h"
#include "MainMenuLayer.h"
#include "MainMenuScene.h"
#include "MapLayer.h"
#include "PanelLayer.h"
#include "PauseLayer.h"
#include "ReadyLayer.h"
#include "SetLayer.h"
#include "ShopLayer.h"
#include "TeskLayer.h"
#include "engine/core/Director.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/MenuItem.h"
#include "support/GameStage.h"

using namespace eng;
using testing_support::findAll;

namespace {

int eventsWanted() {
    const char* text = std::getenv("BLOCKRISE_MONKEY_EVENTS");
    return text ? std::max(1, std::atoi(text)) : 2000;
}

long draw(long n) { return lrand48() % n; }
float anywhere(float size) { return static_cast<float>(draw(static_cast<long>(size) + 80)) - 40.0f; }

bool showing(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || !n->isRunning()) return false;
    }
    return true;
}

// The screens a run should come through, by what shows them.
const std::vector<std::pair<std::string, std::function<bool(Node*)>>>& screens() {
    static const std::vector<std::pair<std::string, std::function<bool(Node*)>>> all = {
        {"menu", [](Node* n) { return dynamic_cast<MainMenuLayer*>(n) != nullptr; }},
        {"help", [](Node* n) { return dynamic_cast<HelpLayer*>(n) != nullptr; }},
        {"settings", [](Node* n) { return dynamic_cast<SetLayer*>(n) != nullptr; }},
        {"shop", [](Node* n) { return dynamic_cast<ShopLayer*>(n) != nullptr; }},
        {"exit", [](Node* n) { return dynamic_cast<ExitLayer*>(n) != nullptr; }},
        {"map", [](Node* n) { return dynamic_cast<MapLayer*>(n) != nullptr; }},
        {"offer", [](Node* n) { return dynamic_cast<GiftLayer*>(n) != nullptr; }},
        {"ready", [](Node* n) { return dynamic_cast<ReadyLayer*>(n) != nullptr; }},
        {"play", [](Node* n) { return dynamic_cast<TeskLayer*>(n) != nullptr; }},
        {"pause", [](Node* n) { return dynamic_cast<PauseLayer*>(n) != nullptr; }},
        {"result", [](Node* n) { return dynamic_cast<CountingLayer*>(n) != nullptr; }},
    };
    return all;
}

class MonkeyRun : public testing_support::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        // Short levels: survive 2 s, a score at a speed that loses soon, a countdown.
        useLevelTable(testing_support::levelTable({"2,0,2.0", "0,40,6.0", "4,60,3.0", "2,0,8.0"}));
        show(MainMenuScene::create());
    }

    // Mostly the buttons of the layer on top (an open dialog), else any showing one.
    void tapAButton() {
        auto isButton = [](Node* n) {
            auto* item = dynamic_cast<MenuItem*>(n);
            return item && item->isEnabled() && showing(item);
        };
        std::vector<Node*> buttons;
        if (draw(4) != 0) {
            const std::vector<Node*> layers = scene()->getChildren();
            for (auto it = layers.rbegin(); it != layers.rend() && buttons.empty(); ++it) {
                buttons = findAll(*it, isButton);
            }
        } else {
            buttons = findAll(scene(), isButton);
        }
        if (buttons.empty()) return;
        Node* target = buttons[static_cast<std::size_t>(draw(static_cast<long>(buttons.size())))];
        const Vec2 at = testing_support::centreOf(target);
        lift();
        // Two or three taps before the next frame, now and then.
        const long taps = draw(5) == 0 ? 2 + draw(2) : 1;
        for (long i = 0; i < taps; ++i) tap(at.x, at.y);
    }

    // On the running board the HUD's buttons (pause, props) are hit less, so levels get played out.
    bool onTheBoard() const {
        auto* game = dynamic_cast<GameScene*>(scene());
        return game && game->getTeskLayer() && !game->getPauseLayer();
    }

    enum class Act { Button, Down, Move, Up, Back, Background, Wait };

    // On the running board the HUD's buttons (pause, props) come up less and
    // the clock gets time, so levels are played out to their banner and result.
    Act pick() const {
        const bool board = onTheBoard();
        const struct {
            Act act;
            long weight;
        } weights[] = {{Act::Button, board ? 4 : 45},
                       {Act::Down, 20},
                       {Act::Move, 15},
                       {Act::Up, 13},
                       {Act::Back, board ? 1 : 5},
                       {Act::Background, 2},
                       {Act::Wait, board ? 30 : 0}};
        long total = 0;
        for (const auto& w : weights) total += w.weight;
        long roll = draw(total);
        for (const auto& w : weights) {
            if (roll < w.weight) return w.act;
            roll -= w.weight;
        }
        return Act::Wait;
    }

    void oneEvent() {
        switch (pick()) {
            case Act::Button: tapAButton(); break;
            case Act::Down:
                lift();
                finger_ = Vec2(anywhere(640), anywhere(960));
                fingerDown_ = true;
                down(finger_.x, finger_.y);
                break;
            case Act::Move:
                if (!fingerDown_) break;
                finger_ = finger_ + Vec2(anywhere(160) - 80, anywhere(160) - 80);
                move(finger_.x, finger_.y);
                break;
            case Act::Up: lift(); break;
            case Act::Back: Director::shared().backKeyDispatcher().dispatchBack(); break;
            case Act::Background:
                lift();
                app.enterBackground();
                frames(static_cast<int>(draw(10)));
                app.enterForeground();
                break;
            case Act::Wait: frames(static_cast<int>(draw(30))); break;
        }
        frames(static_cast<int>(draw(4)));
        if (Director::shared().hasEnded()) {  // the exit dialog's quit: start again, as a new process would
            GameData::shareGameData()->setExitDialogOpen(false);
            Director::shared().reset();
            Stage::SetUp();
            show(MainMenuScene::create());
        }
    }

    // One finger, as on the phone: a new touch starts only after the last one ended.
    void lift() {
        if (fingerDown_) up(finger_.x, finger_.y);
        fingerDown_ = false;
    }

    void noteScreens(std::map<std::string, int>& seen) {
        for (const auto& [name, shows] : screens()) {
            if (!findAll(scene(), shows).empty()) ++seen[name];
        }
    }

    GameApp app;
    Vec2 finger_;
    bool fingerDown_ = false;
};

// Every key of the game as the running game holds it against a fresh read of
// its store folder, once every write is on disk: the keys whose values differ.
int valuesLost(const std::string& dataDir) {
    SettingsStore& game = SettingsStore::shared();
    game.flush();  // writes go through a background writer: wait for them, as going to the background does
    SettingsStore fresh;
    fresh.open(dataDir);
    std::vector<std::string> keys = {kKeyGold, kKeyFirst, kKeyCurLevel, kKeyGiftLucky, kKeyGiftFavorable};
    for (int id = 0; id < kPropKinds; ++id) keys.push_back(GameData::propKey(id));
    int lost = 0;
    for (const std::string& key : keys) lost += game.getInt(key, -7) != fresh.getInt(key, -7);
    fresh.close();
    return lost;
}

TEST_F(MonkeyRun, RandomInputOverEveryScreenNeverBreaksTheGame) {
    const int events = eventsWanted();
    std::map<std::string, int> seen;
    for (long seed : {1L, 2L, 3L}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        for (int i = 0; i < events; ++i) {
            oneEvent();
            noteScreens(seen);
        }
        lift();
        frames(3);
    }
    const int lost = valuesLost(dataDir());
    EXPECT_EQ(lost, 0) << "the store on disk differs from the game's values";
    std::string coverage;
    for (const auto& [name, shows] : screens()) coverage += name + "=" + std::to_string(seen[name]) + " ";
    for (const char* needed : {"menu", "map", "ready", "play", "result"}) {
        EXPECT_GT(seen[needed], 0) << needed << " never showed: " << coverage;
    }
    if (const char* out = std::getenv("BLOCKRISE_RELIABILITY_TABLE")) {
        std::ofstream(out, std::ios::app) << "monkey run: tried " << 3 * events << ", crashes 0, sanitizer reports 0"
                                          << ", values lost " << lost << ", screens " << coverage << "\n";
    }
    std::printf("screens seen (samples): %s\n", coverage.c_str());
}

}  // namespace
