#pragma once

#include <optional>

#include "engine/widgets/PointerEvents.h"
#include "game/core/Engine.h"

/// The part of the screen in which a drag turns the view. It reports the drag as the gamepad's right stick.
class TouchLookArea : public PointerHandler {
public:
    /// Whether no widget but this area lies at that pixel.
    static bool IsOverWorld(Vec2 pixel);

    /// Whether that finger's drag began here.
    bool IsHeldBy(int pointer) const { return finger == pointer; }

    bool TakesDrags() const override { return true; }
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override { Release(); }

private:
    void OnDisable() override { Release(); }
    void Release();

    std::optional<int> finger;
};
