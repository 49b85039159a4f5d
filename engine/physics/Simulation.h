#pragma once

#include <optional>
#include <vector>

#include "engine/base/Roster.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/CollisionSpace.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

class CharacterController;
class RigidBody;

/// An application's physics, behind the components and `Physics`. After the components' own physics step
/// it moves the free bodies, then makes the trigger calls, then the collision calls.
class Simulation {
public:
    struct Walker {
        float stepHeight = 0.3f;
        float slopeLimit = 45;
        float mass = 1;
        bool passesCharacters = false;
    };

    struct Progress {
        Vec3 displacement;
        bool landed = false;
    };

    Simulation();

    /// Moves a collider's object as far as the solid colliders on the layers that it touches allow.
    Progress Walk(Collider& collider, Vec3 motion, const Walker& walker);
    /// How far along `motion` a collider would get, sliding along what it meets as `Walk` does, without moving it or
    /// telling anyone: for a body's other solids, which go with the one that it walks on.
    Vec3 Reach(Collider& collider, Vec3 motion, const Walker& walker);
    /// How far across the ground a collider, turned by `turn` about `pivot` and moved by `shift`, would have to go on
    /// to stay out of every solid that it meets, or at least go no further into one that it is in already: nothing
    /// where it need not, none where it would have to rise or sink out. It is not moved. Where it meets more than
    /// one, the way out of the one that it goes deepest into.
    std::optional<Vec3> WayOutTurned(Collider& collider, Quat turn, Vec3 pivot, Vec3 shift, const Walker& walker);
    /// How far a collider has to go to be out of whatever has come to overlap it since it last moved, sliding along
    /// what else is there. It is not moved, and nobody is told.
    Vec3 WayOut(Collider& collider, const Walker& walker);

    CollisionSpace space;
    TriggerTracker triggers;
    /// In the order they came; a crowd that leaves together costs each list one pass.
    Roster<RigidBody> freeBodies;
    Roster<CharacterController> controllers;

private:
    struct Bump {
        Ref<Collider> mover;
        Collision collision;
        bool isNew = true;
        bool lasts = true;
    };

    void Step();
    /// The solid of `collider` that moves, with what it may meet along `motion` in `parts` and `obstacles`; none if it
    /// has no solid that can move.
    std::optional<geometry::Solid> Gather(Collider& collider, Vec3 motion, const Walker& walker);
    void NoteBump(Collider& mover, const Collision& collision);
    void TellBumps();

    std::vector<Bump> bumps;
    // Kept only for their memory.
    std::vector<geometry::Solid> own;
    std::vector<const CollisionSpace::Part*> parts;
    std::vector<const geometry::Solid*> obstacles;
    std::vector<Ref<CharacterController>> inDrawnPose;
    std::vector<Ref<RigidBody>> bodiesInDrawnPose;
};

}  // namespace engine
