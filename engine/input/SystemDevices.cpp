#include "engine/input/SystemDevices.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "engine/base/Application.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

std::optional<Control> KeyOf(SDL_Scancode code) {
    using enum Control;
    const auto from = [&](Control first, SDL_Scancode firstCode) {
        return static_cast<Control>(static_cast<int>(first) + code - firstCode);
    };
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return from(A, SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return from(Digit1, SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return from(F1, SDL_SCANCODE_F1);

    static const std::map<SDL_Scancode, Control> others{
        {SDL_SCANCODE_0, Digit0},
        {SDL_SCANCODE_SPACE, Space},
        {SDL_SCANCODE_RETURN, Enter},
        {SDL_SCANCODE_KP_ENTER, Enter},
        {SDL_SCANCODE_TAB, Tab},
        {SDL_SCANCODE_BACKSPACE, Backspace},
        {SDL_SCANCODE_DELETE, Delete},
        {SDL_SCANCODE_HOME, Home},
        {SDL_SCANCODE_END, End},
        {SDL_SCANCODE_LSHIFT, Shift},
        {SDL_SCANCODE_RSHIFT, Shift},
        {SDL_SCANCODE_LCTRL, Ctrl},
        {SDL_SCANCODE_RCTRL, Ctrl},
        {SDL_SCANCODE_LALT, Alt},
        {SDL_SCANCODE_RALT, Alt},
        {SDL_SCANCODE_UP, UpArrow},
        {SDL_SCANCODE_DOWN, DownArrow},
        {SDL_SCANCODE_LEFT, LeftArrow},
        {SDL_SCANCODE_RIGHT, RightArrow},
        {SDL_SCANCODE_MINUS, Minus},
        {SDL_SCANCODE_EQUALS, Equals},
        {SDL_SCANCODE_KP_PLUS, NumpadPlus},
        {SDL_SCANCODE_KP_MINUS, NumpadMinus},
        {SDL_SCANCODE_ESCAPE, Escape},
        {SDL_SCANCODE_GRAVE, Backquote},
    };
    const auto found = others.find(code);
    return found == others.end() ? std::nullopt : std::optional(found->second);
}

std::optional<Control> PadButtonOf(int button) {
    using enum Control;
    static const std::map<int, Control> buttons{
        {SDL_CONTROLLER_BUTTON_A, ButtonSouth},
        {SDL_CONTROLLER_BUTTON_B, ButtonEast},
        {SDL_CONTROLLER_BUTTON_X, ButtonWest},
        {SDL_CONTROLLER_BUTTON_Y, ButtonNorth},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, DpadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DpadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DpadRight},
    };
    const auto found = buttons.find(button);
    return found == buttons.end() ? std::nullopt : std::optional(found->second);
}

/// Sticks never rest at exactly zero.
Vec2 WithoutDeadZone(Vec2 stick) {
    constexpr float DeadZone = 0.125f;
    const float push = glm::length(stick);
    return push <= DeadZone ? Vec2(0) : stick / push * std::min(1.0f, (push - DeadZone) / (1 - DeadZone));
}

/// Pixels from the bottom left, for a point given as shares of the window from its top left.
Vec2 ToPixels(Uint32 windowId, Vec2 share) {
    int width = 1;
    int height = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GL_GetDrawableSize(window, &width, &height);
    return Vec2(share.x, 1 - share.y) * Vec2(width, height);
}

Vec2 MouseToPixels(Uint32 windowId, int x, int y) {
    int width = 1;
    int height = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowSize(window, &width, &height);
    return ToPixels(windowId, Vec2(x, y) / Vec2(width, height));
}

/// Translates the events of the window system.
class SystemDevices final : public InputSource {
public:
    SystemDevices() {
        // Fingers and the mouse are told apart, so neither may be reported as the other too.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_StopTextInput();
    }
    ~SystemDevices() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    void Poll(Input& input) override {
        for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
            ReadDesktop(event, input);
            ReadTouch(event, input);
            ReadGamepad(event, input);
        }
        ReturnHeldCursor();
        if (roundsBack && ++*roundsBack > 1) {
            comingBack = false;
            roundsBack.reset();
        }
    }

    void SetTyping(bool typing) override { typing ? SDL_StartTextInput() : SDL_StopTextInput(); }
    void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

    std::string Clipboard() override {
        const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
        return text ? text.get() : "";
    }

private:
    /// The window whose cursor is held, and where the cursor was last seen in it.
    Uint32 held = 0;
    glm::ivec2 heldAt{0};
    bool strayed = false;
    /// Where the cursor was put, until the window system tells of it there. The window system tells of moves in the
    /// order that it made them, so one that it tells of before then was made before the cursor was put there, from
    /// where it had gone.
    std::optional<glm::ivec2> returning;
    /// Where the cursor had gone when it was put back. A mouse moves on from where it was put; a pointer that reports
    /// places (a tablet, a remote desktop, a virtual machine's pointer) comes back to where it is, and that return is
    /// no move of the player's: the first move after is counted from there, where it comes back within one of such a
    /// pointer's steps (`ComeBackWithin`) but not right there, and otherwise from the middle, for a mouse's quick sweep
    /// is one large move from the middle, which may well end nearer where the cursor had gone.
    std::optional<glm::ivec2> putBackFrom;
    /// The most, in pixels, that a pointer that reports places goes between two reports: it reports many times in a
    /// frame, in steps of a few pixels.
    static constexpr int ComeBackWithin = 40;
    /// Where the free cursor was last seen, and in which window.
    Uint32 freeIn = 0;
    glm::ivec2 freeAt{0};
    /// The window that lost the focus, until it has it back. Meanwhile the pointer went over other windows, in front
    /// of it or beside it, where this one was not told of it: the way from where it was last seen is no move of the
    /// player's in the game.
    Uint32 unseenIn = 0;
    /// Since the window lost the focus, and until the pointer moves in it with the focus back or a button is pressed:
    /// a press then is the click that brings the player back. Window systems tell of it just before or just after
    /// the focus comes back, with no move between, in the same round of events or the next.
    bool comingBack = false;
    /// Rounds of events read since the focus came back. A player who came back by the keyboard clicks later, and that
    /// click is in play, though the mouse has not moved.
    std::optional<int> roundsBack;
    /// The window that the player left, whose focus coming back counts.
    Uint32 leftFrom = 0;
    /// The buttons whose press was that click, so that their release goes with it.
    std::array<bool, 3> swallowed{};

    static glm::ivec2 Middle(SDL_Window* window) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return {width / 2, height / 2};
    }

    /// Whether the cursor has gone a quarter of the way from the middle to an edge: far enough to be put back before
    /// a quick move takes it to the edge, and far enough that where it was put and where it had gone are told apart.
    static bool FarFromMiddle(SDL_Window* window, glm::ivec2 at) {
        const glm::ivec2 middle = Middle(window);
        const glm::ivec2 off = glm::abs(at - middle);
        return off.x * 4 > middle.x || off.y * 4 > middle.y;
    }

    /// A held cursor's motion is read from where it went since it was last seen, every move counted, the first after
    /// the cursor was taken too, and those made while it was being put back; its being taken or put back counts as
    /// none, whether the pointer moves on from there or comes back to where it was.
    Vec2 Motion(const SDL_MouseMotionEvent& motion) {
        SDL_Window* window = SDL_GetWindowFromID(motion.windowID);
        const glm::ivec2 at{motion.x, motion.y};
        if (!window || !SDL_GetWindowGrab(window)) {
            held = 0;
            freeIn = motion.windowID;
            freeAt = at;
            // A pointer that crosses a window without the focus is working elsewhere, and one that comes back in is
            // told of as a jump from where it last left: neither is a move in the game.
            if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS))
                return Vec2(0);
            return {motion.xrel, -motion.yrel};
        }
        if (motion.windowID == unseenIn) {
            // The window system tells of the pointer as the window comes back in front, before it tells of the focus:
            // the cursor, held again, starts from there.
            unseenIn = 0;
            held = motion.windowID;
            heldAt = at;
            returning.reset();
            putBackFrom.reset();
        } else if (motion.windowID != held) {
            // The window takes the cursor by putting it in the middle (`Window::SetCursor`).
            held = motion.windowID;
            heldAt = freeIn == held ? freeAt : Middle(window);
            returning = Middle(window);
            putBackFrom.reset();
        }
        glm::ivec2 moved = at - heldAt;
        if (at == returning) {
            moved = glm::ivec2(0);
            putBackFrom = heldAt;
            returning.reset();
        } else if (const auto from = std::exchange(putBackFrom, std::nullopt)) {
            const glm::ivec2 fromWhereItHadGone = at - *from;
            const auto squared = [](glm::ivec2 v) { return v.x * v.x + v.y * v.y; };
            // Right where it had gone is no step at all: such a pointer reports only once it moves, whereas a mouse's
            // sweep as long as the one that took it there lands there.
            if (fromWhereItHadGone != glm::ivec2(0) && squared(fromWhereItHadGone) < squared(moved) &&
                squared(fromWhereItHadGone) <= ComeBackWithin * ComeBackWithin)
                moved = fromWhereItHadGone;
        }
        heldAt = at;
        strayed = FarFromMiddle(window, at);
        return {moved.x, -moved.y};
    }

    /// Takes where the pointer is now as where it was last seen in the window.
    void SeePointer(Uint32 windowId) {
        SDL_Window* window = SDL_GetWindowFromID(windowId);
        if (!window)
            return;
        glm::ivec2 pointer{0};
        glm::ivec2 corner{0};
        SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
        SDL_GetWindowPosition(window, &corner.x, &corner.y);
        held = 0;
        freeIn = windowId;
        freeAt = pointer - corner;
    }

    /// Once a frame, so that moves that arrive together are each measured from the one before.
    void ReturnHeldCursor() {
        SDL_Window* window = SDL_GetWindowFromID(held);
        if (!window || !SDL_GetWindowGrab(window) || !std::exchange(strayed, false))
            return;
        returning = Middle(window);
        SDL_WarpMouseInWindow(window, returning->x, returning->y);
    }

    void ReadDesktop(const SDL_Event& event, Input& input) {
        switch (event.type) {
        case SDL_QUIT:
            App().RequestQuit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const auto key = KeyOf(event.key.keysym.scancode))
                input.SetButton(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            input.TypeText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (!std::exchange(comingBack, true))
                    leftFrom = event.window.windowID;
                unseenIn = event.window.windowID;
                roundsBack.reset();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (comingBack && event.window.windowID == leftFrom)
                    roundsBack = 0;
                if (event.window.windowID == unseenIn) {
                    unseenIn = 0;
                    SeePointer(event.window.windowID);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            input.MoveMouse(MouseToPixels(event.motion.windowID, event.motion.x, event.motion.y), Motion(event.motion));
            if (SDL_Window* window = SDL_GetWindowFromID(event.motion.windowID);
                window && SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)
                comingBack = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button >= SDL_BUTTON_LEFT && event.button.button <= SDL_BUTTON_RIGHT) {
                const std::size_t index = event.button.button - SDL_BUTTON_LEFT;
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                // The click that brings the player back to the window only takes the cursor: with it held, it would
                // strike or turn to a foe that the player has not looked at yet.
                if (down)
                    swallowed[index] = std::exchange(comingBack, false) && input.mouseCaptured;
                if (swallowed[index]) {
                    swallowed[index] = down;
                    break;
                }
                constexpr std::array Buttons{Control::MouseLeft, Control::MouseMiddle, Control::MouseRight};
                input.MoveMouse(MouseToPixels(event.button.windowID, event.button.x, event.button.y), Vec2(0));
                input.SetButton(Buttons[index], down);
            }
            break;
        case SDL_MOUSEWHEEL:
            input.Scroll(event.wheel.preciseY);
            break;
        default:
            break;
        }
    }

    static void ReadTouch(const SDL_Event& event, Input& input) {
        if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP)
            return;
        const SDL_TouchFingerEvent& finger = event.tfinger;
        if (SDL_GetTouchDeviceType(finger.touchId) == SDL_TOUCH_DEVICE_DIRECT)
            input.SetTouch(static_cast<int>(finger.fingerId & 0x7fffffff),
                           ToPixels(finger.windowID, {finger.x, finger.y}), event.type != SDL_FINGERUP);
    }

    static void ReadGamepad(const SDL_Event& event, Input& input) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            SDL_GameControllerOpen(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            SDL_GameControllerClose(SDL_GameControllerFromInstanceID(event.cdevice.which));
            for (int i = static_cast<int>(Control::LeftStick); i < static_cast<int>(Control::Count); ++i)
                input.SetValue(static_cast<Control>(i), Vec2(0));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = PadButtonOf(event.cbutton.button))
                input.SetButton(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            ReadAxis(SDL_GameControllerFromInstanceID(event.caxis.which), event.caxis.axis, input);
            break;
        default:
            break;
        }
    }

    static void ReadAxis(SDL_GameController* pad, int moved, Input& input) {
        const auto read = [pad](int axis) {
            return static_cast<float>(SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis))) /
                   SDL_JOYSTICK_AXIS_MAX;
        };
        const auto stick = [&](int xAxis) { return WithoutDeadZone({read(xAxis), -read(xAxis + 1)}); };
        if (moved <= SDL_CONTROLLER_AXIS_LEFTY)
            input.SetValue(Control::LeftStick, stick(SDL_CONTROLLER_AXIS_LEFTX));
        else if (moved <= SDL_CONTROLLER_AXIS_RIGHTY)
            input.SetValue(Control::RightStick, stick(SDL_CONTROLLER_AXIS_RIGHTX));
        else
            input.SetValue(moved == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? Control::LeftTrigger : Control::RightTrigger,
                           {read(moved), 0});
    }
};

}  // namespace

void UseSystemDevices() {
    Service<Input>().Attach(std::make_unique<SystemDevices>());
}

}  // namespace engine
