#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Mover.h"

namespace engine {

/// An upright capsule that stands on its object's position and is moved by hand. It has no gravity of its own.
/// Between physics steps its object is drawn gliding from one step's pose to the next.
///
/// While its object has another solid collider enabled, that one alone answers queries and triggers.
class CharacterController : public Collider, public Mover {
public:
    FIELDS(radius, height, stepOffset, slopeLimit, mass)

    /// The tallest step that it walks up.
    float stepOffset = 0.4f;
    /// The steepest slope that it walks up, in degrees.
    float slopeLimit = 45;
    /// Only sets the impulse of its collisions.
    float mass = 70;

    float Radius() const { return radius; }
    float Height() const { return height; }

    /// Moves at once as far as it can, sliding along what is in the way. Does nothing while disabled.
    void Move(Vec3 motion);
    /// Whether the last move went down onto something.
    bool IsGrounded() const { return grounded; }
    /// Where the last frame drew it, and its cameras saw it: short of its position by the part of the last step that
    /// the frame had not reached.
    Vec3 DrawnPosition() const { return drawnAt; }

    void AddSolids(std::vector<geometry::Solid>& solids) const override;

private:
    friend class Simulation;

    struct LocalPose {
        Vec3 position;
        Quat rotation;
    };

    void OnEnable() override;
    void OnDisable() override;
    bool IsPresent() const override;
    bool TryMove(Vec3 motion) override;

    void FinishStep();
    /// Steps out of what has come into it since its last step, such as another's copy that turned or walked into it
    /// as the frame brought it up to date, so that no frame draws the two in one place.
    void Settle();
    void TakeDrawnPose();
    void TakeTruePose();

    float radius = 0.3f;
    float height = 1.8f;
    bool grounded = false;

    /// How far `Move` has taken it in this step, and in the last whole one.
    Vec3 travel;
    Vec3 stepTravel;
    Quat rotationBeforeStep;
    Quat rotationAfterStep;
    LocalPose truePose;
    LocalPose drawnPose;
    Vec3 drawnAt;
};

}  // namespace engine
