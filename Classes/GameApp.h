// GameApp: the application object the platform runs. Launch fixes the
// screen geometry and frame rate and shows the main menu; going to the
// background stops the main loop and pauses the music, coming back restarts
// both.
#pragma once

#include "engine/core/Application.h"

class GameApp : public eng::Application {
public:
    // The game's facts that the shell hands to the engine: the design size
    // every layout is made for, and the folder name of the player's data.
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;
    static constexpr const char* kDataFolder = "blockrise";

    ~GameApp() override;
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
    void willEnd() override;
};
