#pragma once

namespace engine {

/// Feeds `Service<Input>()` from the keyboard, mouse, touch screen and gamepads of the open window.
void UseSystemDevices();

}  // namespace engine
