/*
 * Opens a resizable OpenGL window and holds SDL's video subsystem for its lifetime. The
 * constructor picks a video driver, starts the subsystem, sets the context attributes, then
 * creates the window and the context, an order in which each step relies on the ones before; the
 * destructor undoes them in reverse. A missing display, window or context throws WindowError.
 */
#include "sdl_window.h"

#include "gl.h"

#include <string>

namespace window {

namespace {

// A desktop's own display, unless SDL_VIDEODRIVER names one: SDL's other
// drivers would open a window nobody sees.
void chooseDisplay() {
#ifdef __EMSCRIPTEN__
    return; // the page's canvas
#endif
    if (SDL_getenv("SDL_VIDEODRIVER")) return;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // An empty DISPLAY or WAYLAND_DISPLAY counts as unset, and X11 wins when both are set. The
    // hint has to be in place before the video subsystem starts.
    if (x11 && *x11)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (wayland && *wayland)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    else
        throw WindowError("no display to open a window on (DISPLAY is not set); run under xvfb-run");
}

} // namespace

SdlWindow::SdlWindow(const char* title, int width, int height, bool vsync) {
    chooseDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("no display to open a window on (") + SDL_GetError() +
                          "); set DISPLAY or run under xvfb-run");
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // ScenePass marks shadowed pixels in the stencil buffer. These attributes have to be set
    // before the window is created.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The destructor does not run when a constructor throws, so the failure cleans up here,
        // after copying the error text that the cleanup calls could replace.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("no OpenGL 3.3 core context on this display: " + why);
    }
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

void SdlWindow::swap() const { SDL_GL_SwapWindow(window_); }

SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace window
