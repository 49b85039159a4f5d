#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A place to look from. Of those that are enabled, a `CameraDirector` shows the one with the highest
/// priority, and among equals the one enabled last. This plain kind looks along its object's +Z.
class VirtualCamera : public Component {
public:
    struct Shot {
        Vec3 position;
        Quat rotation;
        float fieldOfView = 50;
        /// What the view leaves out (`Camera::hidden`), if anything.
        Ref<Object> hidden;
        /// The one whom it follows (`Camera::follows`), if anyone.
        Ref<Object> follows;
        /// Someone whom the view looks through (`Camera::seenPast`), if anyone.
        Ref<Object> seenPast;
        /// Others whom it looks through (`Camera::alsoSeenPast`).
        std::vector<Ref<Object>> alsoSeenPast;
        /// The pieces of the scene's things that the view leaves out (`Camera::sceneryLeftOut`).
        std::vector<Ref<Object>> sceneryLeftOut;
        /// What the view looks through the ground's props to (`Camera::seenThroughTo`), if anything.
        std::vector<Vec3> seenThroughTo;
    };

    int priority = 0;
    float fieldOfView = 50;
    FIELDS(priority, fieldOfView)

    /// Called once a frame while it is shown. `seconds` is 0 in the first, which has nothing to ease from.
    virtual Shot Frame(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Moves the `Camera` on its object to the leading virtual camera, after everything else has moved,
/// and glides over when another takes the lead.
class CameraDirector : public Component {
public:
    float blendSeconds = 0.4f;
    FIELDS(blendSeconds)

    /// The virtual camera being shown, if any.
    Ref<VirtualCamera> Live() const { return live; }

private:
    friend struct CameraDirectors;

    void OnEnable() override;
    void OnDisable() override;
    void Direct();

    Ref<VirtualCamera> live;
    /// Where the view was when the lead changed, relative to the new shot, so that a glide keeps up with it.
    Vec3 blendOffset;
    Quat blendTurn;
    float blendZoom = 0;
    float blendLeft = 0;
};

}  // namespace engine
