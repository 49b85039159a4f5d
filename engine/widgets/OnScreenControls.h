#pragma once

#include "engine/widgets/PointerEvents.h"

namespace engine {

/// Holds down a device's control while it is pressed, so actions cannot tell it from the real one.
class OnScreenButton : public Pressable {
public:
    /// Such as "<Gamepad>/buttonSouth".
    std::string control;

    FIELDS_WITH_BASE(Pressable, control)
    void Validate() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    float PressDepth() const override { return 6; }
    void Release();
};

/// The knob of a stick: it follows the finger about its parent's centre and moves a device's stick.
class OnScreenStick : public PointerHandler {
public:
    std::string control = "<Gamepad>/leftStick";
    /// How far the knob goes at full tilt.
    float range = 100;

    FIELDS(control, range)
    void Validate() const;

    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    bool TakesDrags() const override { return true; }
    /// Else the smallest tilts, which walk rather than run, could not be reached from the middle.
    bool DragsAtOnce() const override { return true; }
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent&) override;

protected:
    /// Lets the stick go; the knob stays where it is.
    void OnDisable() override { Tilt(Vec2(0)); }

private:
    void Tilt(Vec2 value);

    Vec2 tilt;
};

}  // namespace engine
