// Application: the object that owns the program's lifecycle. The platform
// creates one, runs it (which launches the game) and then tells it when the
// app goes to the background and comes back; frames are driven by the
// platform through the director's main loop.
// Depends on nothing beyond the standard library.
#pragma once

namespace eng {

class Application {
public:
    Application();
    virtual ~Application();

    // The one application, or null before it exists.
    static Application* shared();

    virtual bool launch() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The main loop has ended: the program is about to end.
    virtual void willEnd() {}

    // Launches the game; returns 0.
    int run();

private:
    static Application* instance_;
};

}  // namespace eng
