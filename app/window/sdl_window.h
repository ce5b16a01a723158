#pragma once
// The SDL window with its OpenGL 3.3 core context, current on this thread.
#include <SDL.h>

#include <stdexcept>

namespace window {

// No display, or no OpenGL 3.3 there; the message says which.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlWindow {
public:
    // `vsync`: wait for the display on swap (live play).
    SdlWindow(const char* title, int width, int height, bool vsync);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // The drawable's size in pixels.
    void size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
    void swap() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

} // namespace window
