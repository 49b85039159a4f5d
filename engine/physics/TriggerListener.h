#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A second base for a component that wants to know when a collider of its own object and another collider,
/// at least one of them a trigger, overlap. Their layers must touch ("Project/Layers"); neither needs a rigid
/// body. Colliders under the same rigid body or character controller ignore each other.
///
/// The calls come after the components' physics step. Each enter is followed by one exit, also when either
/// side is disabled or deactivated; when the other is destroyed, it comes while that can still be read.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    virtual void OnTriggerEnter([[maybe_unused]] Collider& other) {}
    virtual void OnTriggerExit([[maybe_unused]] Collider& other) {}

private:
    friend class TriggerTracker;

    /// Called in every step of the overlap. Reaching this body shows that it is not overridden.
    virtual void OnTriggerStay([[maybe_unused]] Collider& other) { wantsStay = false; }

    bool wantsStay = true;
};

}  // namespace engine
