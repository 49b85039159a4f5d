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
    /// Filled up to the value; may be empty.
    Ref<Image> bar;
    Ref<Object> knob;
    /// Run on every change, before `Changed`.
    std::vector<ConfiguredAction> actions;

    FIELDS_WITH_BASE(Pressable, value, min, max, wholeNumbers, vertical, bar, knob, actions)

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

    float value = 0;
};

}  // namespace engine
