// GameStage: a Stage for game tests: the generated assets (optionally with
// a level table of the test's own), a fresh settings store, the main
// menu's atlases loaded as at launch, a seeded generator and the silent
// recording audio backend.
#pragma once

#include <string>

#include "engine/audio/RecordingAudio.h"
#include "support/Stage.h"

class GameScene;

namespace testing_support {

class GameStage : public Stage {
protected:
    void SetUp() override;
    void TearDown() override;

    // Uses this level table instead of the shipped one (before the scene is built).
    void useLevelTable(const std::string& xml);
    // A fresh level-play scene on stage, showing the map.
    GameScene* showGameScene();
    // The scene with the ready board of `level`, map gone (as a tap on its button does).
    GameScene* showReadyBoard(int level);
    // Taps the ready board's play button: board and HUD are in.
    void tapPlay();
    // showReadyBoard + tapPlay.
    GameScene* startLevel(int level);

    GameScene* gameScene() const;
    eng::RecordingAudio& audio() const;
    const std::string& dataDir() const { return dataDir_; }

private:
    std::string assetDir_;
    std::string dataDir_;
};

// A level table with one row per entry of "time,score,speed" triples, e.g. {"30,0,1.0", "0,100,1.0"}.
std::string levelTable(const std::vector<std::string>& rows);

}  // namespace testing_support
