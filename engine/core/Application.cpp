// Application: the single instance and its launch.
#include "engine/core/Application.h"

namespace eng {

Application* Application::instance_ = nullptr;

Application::Application() { instance_ = this; }

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::shared() { return instance_; }

int Application::run() {
    launch();
    return 0;
}

}  // namespace eng
