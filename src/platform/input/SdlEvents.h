#pragma once
// Internal to the platform layer (the window module): the SDL input backend owns
// SDL_PollEvent and passes on the events it does not consume (window resize, expose,
// focus…) to one handler.
#include <SDL.h>

#include <functional>

namespace cc {

/// The window's event handler; an empty function removes it.
void SetSdlWindowEventHandler(std::function<void(const SDL_Event&)> handler);

}  // namespace cc
