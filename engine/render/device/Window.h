#pragma once

#include <string>

#include "engine/base/Math.h"

struct SDL_Window;

namespace engine {

/// The system's window with its OpenGL ES 3 context. A hidden one needs no display.
class Window {
public:
    enum class Mode { Shown, Hidden };

    /// Throws `std::runtime_error`, with the system's reason, when there is no way to draw.
    Window(const std::string& title, int width, int height, Mode mode);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Several applications may share a process, so this comes before any drawing.
    void MakeCurrent() const;
    void Present() const;
    glm::ivec2 PixelSize() const;
    void SetCursor(bool visible, bool locked);

private:
    void Close();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool cursorVisible = true;
    bool cursorLocked = false;
    bool hidden = false;
};

}  // namespace engine
