/*
 * Translates textual control paths into Control values. The table is built once, from a written
 * list for the irregular names and from loops for letters, digits and function keys, and every
 * lookup then reads it.
 */
#include "engine/input/Control.h"

#include <cctype>
#include <map>
#include <string>

namespace engine {
namespace {

// Relies on the enum listing each run without gaps: A plus 22 steps is W. Inserting a value inside
// the letters, digits or function keys would shift the paths that follow.
Control Offset(Control first, int steps) {
    return static_cast<Control>(static_cast<int>(first) + steps);
}

// The transparent comparator lets FindControl search with a string_view without building a string.
std::map<std::string, Control, std::less<>> AllPaths() {
    using enum Control;
    std::map<std::string, Control, std::less<>> paths{
        {"<Keyboard>/space", Space},
        {"<Keyboard>/enter", Enter},
        {"<Keyboard>/tab", Tab},
        {"<Keyboard>/backspace", Backspace},
        {"<Keyboard>/delete", Delete},
        {"<Keyboard>/home", Home},
        {"<Keyboard>/end", End},
        {"<Keyboard>/shift", Shift},
        {"<Keyboard>/ctrl", Ctrl},
        {"<Keyboard>/alt", Alt},
        {"<Keyboard>/upArrow", UpArrow},
        {"<Keyboard>/downArrow", DownArrow},
        {"<Keyboard>/leftArrow", LeftArrow},
        {"<Keyboard>/rightArrow", RightArrow},
        {"<Keyboard>/minus", Minus},
        {"<Keyboard>/equals", Equals},
        {"<Keyboard>/numpadPlus", NumpadPlus},
        {"<Keyboard>/numpadMinus", NumpadMinus},
        {"<Keyboard>/escape", Escape},
        {"<Keyboard>/backquote", Backquote},
        {"<Mouse>/leftButton", MouseLeft},
        {"<Mouse>/rightButton", MouseRight},
        {"<Mouse>/middleButton", MouseMiddle},
        {"<Mouse>/delta", MouseDelta},
        {"<Mouse>/scroll/y", MouseScroll},
        {"<Pointer>/press", PointerPress},
        {"<Pointer>/delta", PointerDelta},
        {"<Touchscreen>/primaryTouch/press", TouchPress},
        {"<Touchscreen>/primaryTouch/indirectTouch", IndirectTouch},
        {"<Gamepad>/leftStick", LeftStick},
        {"<Gamepad>/rightStick", RightStick},
        {"<Gamepad>/leftTrigger", LeftTrigger},
        {"<Gamepad>/rightTrigger", RightTrigger},
        {"<Gamepad>/leftShoulder", LeftShoulder},
        {"<Gamepad>/rightShoulder", RightShoulder},
        {"<Gamepad>/buttonSouth", ButtonSouth},
        {"<Gamepad>/buttonEast", ButtonEast},
        {"<Gamepad>/buttonWest", ButtonWest},
        {"<Gamepad>/buttonNorth", ButtonNorth},
        {"<Gamepad>/dpad/up", DpadUp},
        {"<Gamepad>/dpad/down", DpadDown},
        {"<Gamepad>/dpad/left", DpadLeft},
        {"<Gamepad>/dpad/right", DpadRight},
    };
    for (int i = 0; i < 26; ++i) {
        paths[std::string("<Keyboard>/") + static_cast<char>('a' + i)] = Offset(A, i);
        // A letter has two spellings that lead to the same control: "<Keyboard>/w" and
        // "<Keyboard>/#(W)".
        paths[std::string("<Keyboard>/#(") + static_cast<char>('A' + i) + ")"] = Offset(A, i);
    }
    for (int i = 0; i < 10; ++i)
        paths["<Keyboard>/" + std::to_string(i)] = Offset(Digit0, i);
    // Names count from one but steps from zero, so i = 11 maps "<Keyboard>/f12" to F12.
    for (int i = 0; i < 12; ++i)
        paths["<Keyboard>/f" + std::to_string(i + 1)] = Offset(F1, i);
    return paths;
}

}  // namespace

// The path must match exactly, letter case included; an unknown or empty one gives nullopt.
std::optional<Control> FindControl(std::string_view path) {
    // Built on the first call and constant afterwards; the language makes that initialisation
    // happen once even when threads race to it.
    static const auto paths = AllPaths();
    const auto found = paths.find(path);
    return found == paths.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace engine
