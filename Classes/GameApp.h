// GameApp: the application object the platform runs. Launch fixes the
// screen geometry and frame rate and shows the main menu; going to the
// background stops the main loop and pauses the music, coming back restarts
// both.
#pragma once

#include "engine/core/Application.h"

class GameApp : public eng::Application {
public:
    ~GameApp() override;
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
};
