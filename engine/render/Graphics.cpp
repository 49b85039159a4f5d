#include "engine/render/Graphics.h"

#include "engine/base/Application.h"
#include "engine/render/Screen.h"
#include "engine/render/device/Device.h"

namespace engine {

Graphics::Graphics() = default;
Graphics::~Graphics() = default;

void Graphics::OpenWindow(const std::string& title, int width, int height) {
    if (device)
        throw std::logic_error("The window must be opened once, before anything is drawn");
    device = std::make_unique<Device>(title, width, height, Window::Mode::Shown);
    Service<Screen>().SetSize(width, height);
    App().AddSystem(Phase::Present, [this] { Present(); }, "present");
}

Picture Graphics::Screenshot() {
    const Screen& screen = Service<Screen>();
    return Open() ? device->DrawToPicture() : Picture(screen.Width(), screen.Height());
}

TexturePtr Graphics::ReadBack(const TexturePtr& renderTarget) {
    TexturePtr copy = Texture::Create(renderTarget->Width(), renderTarget->Height());
    if (Open())
        copy->Edit() = device->ReadBack(renderTarget);
    return copy;
}

int Graphics::FarShadowsDrawn() const {
    return device ? device->FarShadowsDrawn() : 0;
}

int Graphics::StillShadowsDrawn() const {
    return device ? device->StillShadowsDrawn() : 0;
}

Device* Graphics::Open() {
    if (!device && App().Options().devices != Devices::None)
        device = std::make_unique<Device>("", 16, 16, Window::Mode::Hidden);
    return device.get();
}

void Graphics::Present() {
    Screen& screen = Service<Screen>();
    Window& window = device->GetWindow();
    device->DrawToWindow();
    // The window system shows a change of the cursor at once, and drawing a frame takes a while: changed before
    // it, a cursor freed for a window that opens would stand over the picture of play until the window is drawn.
    window.SetCursor(screen.cursorVisible, screen.cursorLocked);

    // Taken last, so that the next frame is laid out and drawn at one size.
    const glm::ivec2 size = window.PixelSize();
    screen.SetSize(size.x, size.y);
}

}  // namespace engine
