#pragma once

#include "engine/base/Event.h"
#include "engine/widgets/core/WidgetPart.h"

namespace engine {

/// What a finger or the mouse is doing. Positions are screen pixels from the bottom left.
struct PointerEvent {
    int id = 0;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
};

/// A widget that answers pointers, over its whole rectangle and over its children.
///
/// A press goes to the nearest object, from the one that was hit upwards, with a handler that takes
/// presses, and to every such handler there; a drag likewise. A click comes just before its release. When
/// the drag belongs to another object (a list around a button), the press ends there, without a click.
class PointerHandler : public WidgetPart {
public:
    bool BlocksPointer() const override { return true; }

    virtual bool TakesPresses() const { return true; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnClick(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

    virtual bool TakesDrags() const { return false; }
    /// Whether a drag begins with the first movement, not only once the finger has gone far enough to tell it from
    /// a tap.
    virtual bool DragsAtOnce() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}

    /// Returns false to leave the wheel to the widgets around it.
    virtual bool OnWheel(float /*notches*/) { return false; }
};

/// Pointer handling as events, for code that adds it to any widget.
class PointerEvents : public PointerHandler {
public:
    Event<const PointerEvent&> Down, Clicked, Up, DragBegan, Dragged, DragEnded;

    void OnPointerDown(const PointerEvent& event) override { Down.Raise(event); }
    void OnClick(const PointerEvent& event) override { Clicked.Raise(event); }
    void OnPointerUp(const PointerEvent& event) override { Up.Raise(event); }
    bool TakesDrags() const override { return DragBegan.HasHandlers() || Dragged.HasHandlers(); }
    void OnBeginDrag(const PointerEvent& event) override { DragBegan.Raise(event); }
    void OnDrag(const PointerEvent& event) override { Dragged.Raise(event); }
    void OnEndDrag(const PointerEvent& event) override { DragEnded.Raise(event); }
};

/// A control that looks darker while pressed, and dim while it cannot be used.
class Pressable : public PointerHandler {
public:
    bool interactable = true;
    /// Off for backdrops and the like, which should not change.
    bool showsState = true;

    FIELDS(interactable, showsState)

    /// False too inside a group that is not interactable.
    bool CanBeUsed() const;
    bool IsPressed() const { return pressed; }

    void DescribeLook(Fingerprint& fingerprint) const override { fingerprint.Add(interactable, showsState, pressed); }
    void Style(Appearance& appearance) const override;
    void OnPointerDown(const PointerEvent&) override { pressed = true; }
    void OnPointerUp(const PointerEvent&) override { pressed = false; }

protected:
    void OnDisable() override { pressed = false; }
    /// How much smaller it is drawn while pressed; nothing for controls that map positions to values.
    virtual float PressDepth() const { return 0; }

private:
    bool pressed = false;
};

}  // namespace engine
