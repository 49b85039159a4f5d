#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

/// The colour picker's square, in which a marker is put on a saturation (across) and a value (up).
class SVImageControl : public PointerHandler {
public:
    Ref<Image> pickerImage;

    FIELDS(pickerImage)

    /// Moves the marker there, or as near as the square allows, and tells the picker.
    void UpdateColor(float saturation, float value);

private:
    void OnPointerDown(const PointerEvent& event) override { OnDrag(event); }
    bool TakesDrags() const override { return true; }
    void OnDrag(const PointerEvent& event) override;
};
