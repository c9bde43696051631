/*
 * Connects the platform's life-cycle calls to the director, the audio engine and the settings
 * store. Launch sets up the view and the frame rate before it runs the first scene, so that scene
 * is laid out in the final coordinates.
 */
#include "GameApp.h"

#include "MainMenuScene.h"
#include "MenuItemFactory.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/data/SettingsStore.h"

using namespace eng;

GameApp::~GameApp() { AudioEngine::end(); }

bool GameApp::launch() {
    Director& director = Director::shared();
    director.setView(View::shared());
    // ExactFit stretches the 640 by 960 design over the whole view, so layout numbers hold on
    // screens of other proportions.
    View::shared()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::ExactFit);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    MenuItemFactory::installClickSound();
    director.runWithScene(MainMenuScene::create());
    return true;
}

void GameApp::enterBackground() {
    Director::shared().stopAnimation();
    AudioEngine::shared()->pauseBackgroundMusic();
    SettingsStore::shared().flush();  // the app may be killed in the background
}

void GameApp::enterForeground() {
    Director::shared().startAnimation();
    AudioEngine::shared()->resumeBackgroundMusic();
}

void GameApp::willEnd() { SettingsStore::shared().flush(); }  // every set is on disk before the end
