#pragma once

#include <span>
#include <vector>

#include "engine/physics/geometry/Solid.h"

namespace engine::geometry {

/// Carries a convex solid among obstacles, sliding along those it meets. It only ever moves by sweeping,
/// so no speed takes it through anything, and it comes to rest a centimetre from what it touches.
class Traveller {
public:
    /// An obstacle that got in the way, by its place in the list.
    struct Touch {
        int obstacle;
        DVec3 point;
        DVec3 normal;
    };

    /// What a walker can get up.
    struct Gait {
        double stepHeight;
        /// The least upward part of a normal that still gives a footing.
        double footingNormalY;
    };

    Traveller(Solid convex, std::span<const Solid* const> obstacles);

    /// Gets out of whatever has come to overlap it.
    void Escape();
    /// Moves as someone on foot does: up steps and gentle slopes, along walls and steep slopes, and without
    /// slipping where there is a footing. Returns whether the move ended on something.
    bool Walk(DVec3 motion, const Gait& gait);

    DVec3 Position() const { return shape.position; }
    const std::vector<Touch>& Touches() const { return touches; }

private:
    std::optional<Touch> Advance(DVec3& motion);
    void Slide(DVec3 motion);
    void RiseOutOfTerrain();
    bool WalkSideways(DVec3 motion, const Gait& gait);
    bool StepUp(DVec3 motion, const Gait& gait, DVec3 rival);
    bool Descend(double drop, const Gait& gait);
    bool IsFooting(const Touch& touch, const Gait& gait) const;

    Solid shape;
    std::span<const Solid* const> obstacles;
    std::vector<Touch> touches;
};

}  // namespace engine::geometry
