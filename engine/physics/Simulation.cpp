#include "engine/physics/Simulation.h"

#include <algorithm>

#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/geometry/Traveller.h"

namespace engine {
namespace {

using namespace geometry;

void Tell(const Ref<Collider>& own, const Collision& collision) {
    if (!own)
        return;
    for (const Ref<CollisionListener>& listener : own->GetObject().GetComponents<CollisionListener>())
        if (listener && collision.collider && listener.As<Component>()->IsActiveAndEnabled())
            Guarded("OnCollisionEnter", [&] { listener->OnCollisionEnter(collision); });
}

}  // namespace

Simulation::Simulation() {
    Application& app = App();
    app.AddSystem(Phase::Simulate, [this] { Step(); }, "simulation");
    // Cameras and drawing see the smoothed poses; the game's own calls never do. A client glides whether or not it
    // draws, since what it does follows its cameras: a walk steers by the view, which looks at the smoothed pose.
    if (app.IsServer())
        return;
    app.AddSystem(
        Phase::LateUpdate,
        [this] {
            inDrawnPose = controllers.Members();
            for (const Ref<CharacterController>& controller : inDrawnPose) {
                controller->Settle();
                controller->TakeDrawnPose();
            }
            bodiesInDrawnPose = freeBodies.Members();
            for (const Ref<RigidBody>& body : bodiesInDrawnPose)
                body->TakeDrawnPose();
        },
        "drawn_pose");
    app.AddSystem(Phase::Cleanup, [this] {
        for (const Ref<CharacterController>& controller : std::exchange(inDrawnPose, {}))
            if (controller)
                controller->TakeTruePose();
        for (const Ref<RigidBody>& body : std::exchange(bodiesInDrawnPose, {}))
            if (body)
                body->TakeTruePose();
    });
}

void Simulation::Step() {
    // By index, and past any that left meanwhile: a step may disable a body.
    const std::vector<Ref<RigidBody>>& bodies = freeBodies.Members();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (const Ref<RigidBody> body = bodies[i])
            body->Step();
    triggers.Step(space);
    TellBumps();
    for (const Ref<CharacterController>& controller : controllers.Members())
        controller->FinishStep();
}

std::optional<Solid> Simulation::Gather(Collider& collider, Vec3 motion, const Walker& walker) {
    own.clear();
    collider.AddSolids(own);
    if (own.empty() || own.front().surface)
        return std::nullopt;
    const Solid shape = own.front();

    // Sliding, stepping and escaping may each lead off the straight way.
    const double reach = 2 * Length(motion) + walker.stepHeight + 2 * glm::length(shape.Bounds().Half());
    parts.clear();
    obstacles.clear();
    for (const CollisionSpace::Part* part :
         space.Near(shape.Bounds().Grown(reach), DVec3(0), space.LayersTouching(collider.Layer()), Triggers::Ignore))
        if (!CollisionSpace::ShareBody(collider, *part->collider) &&
            !(walker.passesCharacters && part->collider->GetComponent<CharacterController>())) {
            parts.push_back(part);
            obstacles.push_back(&part->solid);
        }
    return shape;
}

Vec3 Simulation::Reach(Collider& collider, Vec3 motion, const Walker& walker) {
    const std::optional<Solid> shape = Gather(collider, motion, walker);
    if (!shape)
        return motion;
    // What it overlaps already may hold it no further than it is; it only may not go further in.
    Traveller traveller(*shape, obstacles);
    traveller.Walk(motion, {walker.stepHeight, std::cos(walker.slopeLimit * DegreesToRadians)});
    return traveller.Position() - shape->position;
}

Vec3 Simulation::WayOut(Collider& collider, const Walker& walker) {
    // Deeper than this is a body come in, not one leant on.
    constexpr double Depth = 0.01;
    const std::optional<Solid> shape = Gather(collider, Vec3(0), walker);
    if (!shape)
        return Vec3(0);
    // Only bodies move into it between steps: the ground and the meshes stand still, and the step has dealt with them.
    std::vector<const Solid*> come;
    for (const Solid* obstacle : obstacles)
        if (const auto contact = obstacle->surface ? std::nullopt : FindContact(*shape, *obstacle, 0);
            contact && contact->distance < -Depth)
            come.push_back(obstacle);
    if (come.empty())
        return Vec3(0);
    Traveller out(*shape, come);
    out.Escape();
    const DVec3 away = out.Position() - shape->position;
    // It steps aside as a walk does, along whatever else is there.
    Traveller aside(*shape, obstacles);
    aside.Walk({away.x, 0, away.z}, {walker.stepHeight, std::cos(walker.slopeLimit * DegreesToRadians)});
    return aside.Position() - shape->position;
}

std::optional<Vec3> Simulation::WayOutTurned(Collider& collider, Quat turn, Vec3 pivot, Vec3 shift,
                                             const Walker& walker) {
    // Something that it is in already, such as where it was set down, may not keep it from turning out of it; what it
    // goes no deeper into than this does not count.
    constexpr double Tolerance = 1e-4;
    // It comes out a little further than it went in, so that where it comes out counts as clear.
    constexpr double Clearance = 1e-3;
    // A way out that leads less across than this is one up or down.
    constexpr double Across = 0.3;
    own.clear();
    collider.AddSolids(own);
    if (own.empty() || own.front().surface)
        return Vec3(0);
    const Solid now = own.front();
    const glm::dmat3 rotation = BasisOf(turn);
    Solid turned = now;
    turned.position = DVec3(pivot) + rotation * (now.position - DVec3(pivot)) + DVec3(shift);
    turned.basis = rotation * now.basis;
    if (!Gather(collider, Vec3(turned.position - now.position), walker))
        return Vec3(0);
    Vec3 out(0);
    double deepest = 0;
    for (const Solid* obstacle : obstacles) {
        const std::optional<Contact> after = FindContact(turned, *obstacle, 0);
        if (!after)
            continue;
        const std::optional<Contact> before = FindContact(now, *obstacle, 0);
        const double allowed = before ? before->distance : 0;
        const double depth = allowed - after->distance;
        if ((before && depth <= Tolerance) || depth <= deepest)
            continue;
        const DVec3 flat(after->normal.x, 0, after->normal.z);
        const double share = glm::length(flat);
        if (share < Across)
            return std::nullopt;
        // Across, it must go as much further as the way out leans from the flat.
        deepest = depth;
        out = Vec3(flat / share * ((depth + Clearance) / share));
    }
    return out;
}

Simulation::Progress Simulation::Walk(Collider& collider, Vec3 motion, const Walker& walker) {
    const std::optional<Solid> gathered = Gather(collider, motion, walker);
    if (!gathered)
        return {};
    const Solid& shape = *gathered;
    Traveller traveller(shape, obstacles);
    traveller.Escape();
    const bool landed = traveller.Walk(motion, {walker.stepHeight, std::cos(walker.slopeLimit * DegreesToRadians)});
    for (const Traveller::Touch& touch : traveller.Touches()) {
        const Vec3 normal = touch.normal;
        const float speed = std::max(-glm::dot(motion, normal), 0.0f) / Clock::PhysicsStep;
        NoteBump(collider, {parts[touch.obstacle]->collider, touch.point, normal, normal * speed * walker.mass});
    }

    const Vec3 displacement = traveller.Position() - shape.position;
    collider.GetObject().SetPosition(collider.Position() + displacement);
    return {displacement, landed};
}

void Simulation::NoteBump(Collider& mover, const Collision& collision) {
    const auto known = std::ranges::find_if(
        bumps, [&](const Bump& bump) { return bump.mover == &mover && bump.collision.collider == collision.collider; });
    if (known == bumps.end()) {
        bumps.push_back({mover, collision});
        return;
    }
    known->lasts = true;
    if (Length(collision.impulse) > Length(known->collision.impulse))
        known->collision = collision;
}

void Simulation::TellBumps() {
    std::erase_if(bumps, [](const Bump& bump) { return !bump.lasts; });
    std::vector<Bump> fresh;
    for (Bump& bump : bumps) {
        bump.lasts = false;
        if (std::exchange(bump.isNew, false))
            fresh.push_back(bump);
    }
    for (const Bump& bump : fresh) {
        const Collision& seen = bump.collision;
        Tell(bump.mover, seen);
        Tell(seen.collider, {bump.mover, seen.point, -seen.normal, -seen.impulse});
    }
}

}  // namespace engine
