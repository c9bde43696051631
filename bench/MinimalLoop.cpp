// The least a window can do: an SDL window with an OpenGL ES 2 context,
// cleared and presented 60 times a second, paced by sleeping as the game's
// window is. What the window benchmark (bench/window_cpu.py) measures the
// game against, in the same X server, window size and GL.
//
//     minimal_loop [--window WxH] [--seconds S]
//
// Prints "minimal_loop: first frame shown at S s on the steady clock" once
// the first frame was presented.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int width = 540, height = 810;
    double seconds = 5.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--window") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("minimal loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "minimal_loop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const double start = steadySeconds();
    const double step = 1.0 / 60.0;
    double next = start;
    bool shown = false;
    for (bool running = true; running && steadySeconds() - start < seconds;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) running = running && e.type != SDL_QUIT;
        const double now = steadySeconds();
        if (now < next) {
            SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
            continue;
        }
        next += step;
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (!shown) {
            shown = true;
            std::printf("minimal_loop: first frame shown at %.6f s on the steady clock\n", steadySeconds());
            std::fflush(stdout);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
