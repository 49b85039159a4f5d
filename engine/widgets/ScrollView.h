#pragma once

#include "engine/widgets/PointerEvents.h"

namespace engine {

/// A window on its content, the first child without an anchor, moved by dragging (with inertia) or by the
/// wheel. It draws its own scroll bar.
class ScrollView : public PointerHandler {
public:
    bool horizontal = false;

    FIELDS(horizontal)

    /// Raised with the new `Value` whenever it has moved.
    Event<float> Scrolled;

    Ref<Object> Content() const;
    /// 1 is the top and 0 the bottom; scrolling sideways, 0 is the left and 1 the right.
    float Value();
    /// Measures the content as it is now, so a row that was just added counts.
    void SetValue(float value);

    void Describe(Fingerprint& fingerprint) const override { fingerprint.Add(horizontal, offset); }
    float ContentWidth(WidgetNode& node) override;
    float ContentHeight(WidgetNode& node, float width) override;
    bool IsLayout() const override { return true; }
    void Arrange(WidgetNode& node, Vec2 size) override;
    void Style(Appearance& appearance) const override;
    void Paint(DrawList& list, const Appearance& appearance) override;

    void OnPointerDown(const PointerEvent&) override { speed = 0; }
    bool TakesDrags() const override { return range > 0; }
    void OnBeginDrag(const PointerEvent&) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { dragging = false; }
    bool OnWheel(float notches) override;

private:
    void Update() override;
    void OnDisable() override;
    void MoveTo(float wanted);
    float ValueAsLaidOut() const;

    /// From the start of the content to the start of the window, and the most that it can be.
    float offset = 0, range = 0;
    float speed = 0, draggedThisFrame = 0;
    bool dragging = false;
};

}  // namespace engine
