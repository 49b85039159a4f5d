/*
 * Lets touches stand in for a device by writing values to a named control of Input. The button
 * writes 1 while held and 0 on release; the stick writes a vector no longer than 1. Both look
 * their control up by name, and an unknown name throws, in Validate as well as in use.
 */
#include "engine/widgets/OnScreenControls.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"

namespace engine {

REGISTER_COMPONENT(OnScreenButton);
REGISTER_COMPONENT(OnScreenStick);

namespace {

Control RequireControl(const std::string& path) {
    if (const auto control = FindControl(path))
        return *control;
    throw std::runtime_error(fmt::format("there is no control \"{}\"", path));
}

}  // namespace

void OnScreenButton::Validate() const {
    RequireControl(control);
}

void OnScreenButton::OnPointerDown(const PointerEvent& event) {
    if (!CanBeUsed())
        return;
    Pressable::OnPointerDown(event);
    Service<Input>().SetValue(RequireControl(control), {1, 0});
}

void OnScreenButton::OnPointerUp(const PointerEvent& event) {
    // Must come before the base call, which clears the pressed state that Release checks. A press
    // that was refused thus sends no release.
    Release();
    Pressable::OnPointerUp(event);
}

void OnScreenButton::OnDisable() {
    Release();
    Pressable::OnDisable();
}

void OnScreenButton::Release() {
    if (IsPressed())
        Service<Input>().SetValue(RequireControl(control), Vec2(0));
}

void OnScreenStick::Validate() const {
    RequireControl(control);
}

void OnScreenStick::OnDrag(const PointerEvent& event) {
    // Measured in the parent, since the knob itself moves. With a range of 100, a pull of 50 gives
    // a tilt of 0.5, and one of 300 is cut to 1.
    const Vec2 pull = WidgetOf(*GetObject().Parent()).ScreenToLocal(event.position) / range;
    Tilt(Length(pull) > 1 ? Normalized(pull) : pull);
    GetObject().SetLocalPosition(Vec3(tilt * range, 0));
}

void OnScreenStick::OnPointerUp(const PointerEvent&) {
    Tilt(Vec2(0));
    GetObject().SetLocalPosition(Vec3(0));
}

void OnScreenStick::Tilt(Vec2 value) {
    // Passes on changes only, so letting go of a centred stick writes nothing.
    if (std::exchange(tilt, value) != value)
        Service<Input>().SetValue(RequireControl(control), value);
}

}  // namespace engine
