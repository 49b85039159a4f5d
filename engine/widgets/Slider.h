#pragma once

#include "engine/content/ConfiguredAction.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

class Image;

/// A number chosen by dragging a knob along the knob's parent.
class Slider : public Pressable {
public:
    float min = 0, max = 1;
    bool wholeNumbers = false;
    /// The lowest value is then at the bottom.
    bool vertical = false;
    /// The lowest value is then at the right, or at the top; the bar still fills from the other end to the knob.
    bool reversed = false;
    /// Filled up to the value; may be empty.
    Ref<Image> bar;
    Ref<Object> knob;
    /// Run on every change, before `Changed`.
    std::vector<ConfiguredAction> actions;

    FIELDS_WITH_BASE(Pressable, value, min, max, wholeNumbers, vertical, reversed, bar, knob, actions)

    /// Raised for a drag and for `SetValue` alike, if the value changed.
    Event<float> Changed;

    float Value() const { return value; }
    /// Kept within the range.
    void SetValue(float wanted);
    void SetValueSilently(float wanted);

    void OnPointerDown(const PointerEvent& event) override;
    bool TakesDrags() const override { return true; }
    void OnDrag(const PointerEvent& event) override;

private:
    void OnCreate() override { SetValueSilently(value); }
    /// How far along the track a value stands, from its left or bottom end, 0 to 1.
    float AlongTheTrack(float share) const { return reversed ? 1 - share : share; }

    float value = 0;
};

}  // namespace engine
