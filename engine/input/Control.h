#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
/// Everything on a device that can be pressed or moved. Keys are named by their place on the keyboard.
enum class Control {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Tab, Backspace, Delete, Home, End, Shift, Ctrl, Alt,
    UpArrow, DownArrow, LeftArrow, RightArrow, Minus, Equals, NumpadPlus, NumpadMinus,
    Escape, Backquote,

    MouseLeft, MouseRight, MouseMiddle, MouseDelta, MouseScroll,
    /// The first finger, or else the mouse.
    PointerPress, PointerDelta,
    TouchPress,
    /// A touch on something other than the screen; no supported device reports one.
    IndirectTouch,

    LeftStick, RightStick, LeftTrigger, RightTrigger, LeftShoulder, RightShoulder,
    ButtonSouth, ButtonEast, ButtonWest, ButtonNorth, DpadUp, DpadDown, DpadLeft, DpadRight,

    Count
};
// clang-format on

constexpr bool IsKey(Control control) {
    return control <= Control::Backquote;
}

/// Its value is how far it went in this frame, so the same value twice is still news.
constexpr bool IsMovement(Control control) {
    return control == Control::MouseDelta || control == Control::PointerDelta || control == Control::MouseScroll;
}

/// The control that a path such as "<Keyboard>/w" or "<Gamepad>/dpad/left" names.
std::optional<Control> FindControl(std::string_view path);

}  // namespace engine
