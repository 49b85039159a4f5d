#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/input/Control.h"

namespace engine {

class InputAction;

/// The id of the mouse among pointers; fingers have ids from 0 up.
constexpr int MousePointer = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// A finger on the screen. Positions are pixels from the bottom left.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    /// The movement in this frame; in an event, the movement that the event reports.
    Vec2 delta{0};
};

/// A key as a text field sees it: it repeats while held.
struct KeyStroke {
    Control key;
    bool shift = false;
    bool ctrl = false;
};

/// Real devices and the services that come with them. Without one, only code feeds `Input`.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(class Input& input) = 0;
    virtual void SetTyping(bool typing) = 0;
    virtual std::string Clipboard() = 0;
    virtual void SetClipboard(const std::string& text) = 0;
};

/// The state of keyboard, mouse, touch screen and gamepad: `Service<Input>()`. What is fed to it takes
/// effect at the start of the next frame, in order, so a press and release within one frame are both seen.
class Input {
public:
    Input();

    // Polling.

    bool IsHeld(Control control) const;
    bool WasPressed(Control control) const { return pressed[Index(control)]; }
    bool WasReleased(Control control) const { return released[Index(control)]; }
    /// Sticks and movements use both axes; buttons, triggers and the wheel (in notches) use x.
    Vec2 Value(Control control) const { return values[Index(control)]; }
    /// Where the first finger or the mouse was last seen. Its button is `Control::PointerPress`.
    Vec2 PointerPosition() const { return pointerPosition; }
    /// In the order they went down. A lifted finger stays for one frame, as `Ended`.
    const std::vector<Touch>& Touches() const { return touches; }
    /// Whether that finger, or the mouse (`MousePointer`), is down on the screen. The mouse's button is down on it only
    /// from a press made with the cursor free, and stays so until its release has been told to everything.
    bool IsPointerDown(int id) const { return std::ranges::count(pointers, id, &Touch::id) > 0; }

    Event<const Touch&> FingerDown, FingerMove, FingerUp;

    /// The left button makes a touch with the id `MousePointer`, so touch controls work on a desktop.
    bool mouseActsAsFinger = true;
    /// While the cursor is locked away, the mouse points at nothing.
    bool mouseCaptured = false;

    // Feeding.

    void Attach(std::unique_ptr<InputSource> devices) { source = std::move(devices); }
    /// Keys, mouse buttons and gamepad buttons. Pressing a held key again is its auto-repeat.
    void SetButton(Control control, bool down);
    /// Sticks and triggers.
    void SetValue(Control control, Vec2 value);
    void MoveMouse(Vec2 position, Vec2 delta);
    void Scroll(float notches);
    /// Puts a finger down, moves it or lifts it.
    void SetTouch(int id, Vec2 position, bool down);
    void TypeText(std::string text);

    // For widgets.

    /// Fingers and the mouse with its left button down, whether or not it acts as a finger.
    Event<const Touch&> PointerChanged;
    Event<const KeyStroke&> KeyTyped;
    Event<const std::string&> TextTyped;
    /// While a field is being typed in, actions see no key but Escape and Backquote.
    void SetTyping(bool isTyping);
    std::string Clipboard() const;
    void SetClipboard(std::string text);

    // For actions.

    Vec2 ValueForActions(Control control) const;
    void Listen(std::weak_ptr<InputAction> action) { actions.push_back(std::move(action)); }

private:
    static constexpr std::size_t ControlCount = static_cast<std::size_t>(Control::Count);
    static std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

    void Update();
    void Apply(Control control, Vec2 value);
    void ApplyButton(Control control, bool down);
    void ApplyPointer(int id, Vec2 position, bool down);
    void RecordTouch(const Touch& change);
    void ForEachAction(const std::function<void(InputAction&)>& visit);

    std::unique_ptr<InputSource> source;
    std::vector<std::function<void()>> queue;
    std::array<Vec2, ControlCount> values{};
    std::bitset<ControlCount> pressed, released;
    /// The pointers that are down, oldest first.
    std::vector<Touch> pointers;
    std::vector<Touch> touches;
    Vec2 mousePosition{0}, pointerPosition{0};
    Vec2 mouseMotion{0}, pointerMotion{0};
    float wheel = 0;
    bool typing = false, keysWithheld = false;
    std::string clipboard;
    std::vector<std::weak_ptr<InputAction>> actions;
};

}  // namespace engine
