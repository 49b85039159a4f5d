#include "engine/render/device/Window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::runtime_error Failure() {
    return std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
}

/// Graphics drivers keep memory for the life of the process. Unloading one with its last window would
/// lose that memory, and with it the names by which a leak checker tells it from ours.
void KeepDriversLoaded() {
    std::vector<std::string> libraries;
    const auto note = [](dl_phdr_info* library, std::size_t, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
        return 0;
    };
    dl_iterate_phdr(note, &libraries);
    for (const std::string& library : libraries)
        dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

Window::Window(const std::string& title, int width, int height, Mode mode) : hidden(mode == Mode::Hidden) {
    if (hidden) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody reads a hidden window's events, so a signal must not be turned into one.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else {
        // Without this the system would fall back to drawing for nobody when there is no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM", SDL_HINT_DEFAULT);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw Failure();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        const std::runtime_error failure = Failure();
        Close();
        throw failure;
    }
    KeepDriversLoaded();
    // The application paces frames itself; waiting for the display as well would round 45 a second down to 30.
    SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
    Close();
}

void Window::MakeCurrent() const {
    SDL_GL_MakeCurrent(window, context);
}

void Window::Present() const {
    SDL_GL_SwapWindow(window);
}

glm::ivec2 Window::PixelSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void Window::SetCursor(bool visible, bool locked) {
    if (visible == cursorVisible && locked == cursorLocked)
        return;
    const bool holds = locked && !cursorLocked;
    cursorVisible = visible;
    cursorLocked = locked;
    // A held cursor is kept inside the window and put in the middle, and back there once it strays; the input reads
    // its motion from where it went (`SystemDevices`). Raw device motion alone gives nothing for a pointer that reports
    // places rather than steps (a tablet, a remote desktop or a virtual machine's pointer), nor once the pointer
    // rests against the window's edge; and the system's own relative mode counts the first move after it starts as
    // none, so that the first turn of the view after a window closes was lost.
    SDL_SetWindowGrab(window, locked ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    // A window without the focus takes the cursor only once the player comes back to it; until then the pointer is
    // the desktop's, and is not pulled away from where the player is working.
    if (holds && SDL_GetWindowGrab(window)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        SDL_WarpMouseInWindow(window, width / 2, height / 2);
    }
}

void Window::Close() {
    if (context)
        SDL_GL_DeleteContext(context);
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The hint is the process's: left behind, it would open a window shown later in the same process on no display,
    // where it sees no pointer.
    if (hidden)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace engine
