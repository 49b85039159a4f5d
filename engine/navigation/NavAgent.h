#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/Crowd.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class CollisionSpace;
class RigidBody;
class Route;

/// Walks its object to a destination over the navigation mesh, round other agents, facing the way it goes.
/// Where no mesh is near it walks straight. Others may move the object too; the agent carries on from there.
/// It does nothing while disabled or while the object's rigid body is free, but keeps its destination.
class NavAgent : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    FIELDS(maxSpeed, acceleration, turnSpeed, stopDistance, radius, avoidance, stopsAtCrowd, groundMask)

    float maxSpeed = 3.5f;
    float acceleration = 20;
    /// Degrees a second; 0 leaves the facing alone.
    float turnSpeed = 480;
    /// It stops once the end of its path is nearer than this.
    float stopDistance = 0.2f;
    /// In world units, for avoidance.
    float radius = 0.5f;
    /// Whether it steers round others. They steer round it in any case.
    bool avoidance = true;
    /// Whether it counts as arrived when it comes up against someone who stands on its destination.
    bool stopsAtCrowd = true;
    /// A stopped agent brakes and waits, and keeps its destination.
    bool isStopped = false;
    /// The layers on which it puts its feet. With none it keeps the mesh's rough height.
    LayerMask groundMask;

    /// Its own position until one is set. The object is read only then, since the crowd asks in every frame.
    Vec3 Destination() const { return destination ? *destination : Position(); }
    /// One that cannot be reached leads to the nearest point that can.
    void SetDestination(Vec3 point);
    /// Puts it down near a point, whatever lies between, and forgets the destination.
    void Teleport(Vec3 point);

    Vec3 Velocity() const { return velocity; }
    void SetVelocity(Vec3 value) { velocity = Flattened(value); }
    float Speed() const { return Length(velocity); }

    /// The length of the path that is left, over the ground. It is up to date right after `SetDestination`.
    float RemainingDistance();
    /// Whether `RemainingDistance` is at most `distance`, told without measuring a long way.
    bool RemainsWithin(float distance);
    /// Whether it has come as near as it is going to.
    bool ReachedEndOfPath();
    /// Whether that is also within `stopDistance` of the destination itself.
    bool ReachedDestination();

private:
    friend class DestinationFollower;
    friend class Navigation;

    void OnEnable() override;
    void OnDisable() override;
    void OnMoved() override { poseMoved = true; }

    /// Where its object is. It reads the object only when told of a move since it last read it, since each frame
    /// asks several times and the object's record is seldom at hand.
    Vec3 Where();

    float ArrivalDistance() const;
    float ApproachSpeed(float remaining, float delta) const;
    bool IsCarried() const;
    void CatchUp();
    void Replan(const Vec3& goal);
    /// Brings the route up to date with where the object and the destination are, and tells whether the agent
    /// means to walk. Only then is its velocity with nobody about asked of `Wish`, which with a route reads only the
    /// agent and the route, and so may run on the engine's threads.
    bool Intend();
    Vec3 Wish(float delta);
    bool HasRoute() const { return route != nullptr; }
    /// A frame's move, made in two halves: `Stride` drags the route along, reading and writing only the agent, its
    /// route and, where it `StridesAlone`, its object, so that it may run on the engine's threads; `Step`, on the main
    /// thread, puts the object at the ground's height found for the spot.
    struct Move {
        Vec3 spot;
        float motion = 0;
        float ground = 0;
    };
    void Advance(const Crowd::Advice& advice);
    /// Nothing where it stays where it is.
    std::optional<Move> Stride(const Crowd::Advice& advice, float delta, std::size_t lane = 0);
    void Step(Move move, Vec3 wantedVelocity, float delta);
    /// Whether its `Stride` reads no object but its own, which nothing else moves meanwhile: the object has no parent
    /// and no other agent.
    bool StridesAlone() const;
    void NoteOthersOnObject();
    float GroundHeight(Vec3 spot) const;
    /// As the other, for the engine's threads, among solids that are all placed (`Physics::RaycastPlaced`).
    float GroundHeight(Vec3 spot, const CollisionSpace& space, std::vector<int>& room) const;
    float ProbeReach() const;
    void LoseRoute();

    std::optional<Vec3> destination;
    Vec3 velocity;
    float fallSpeed = 0;
    bool following = false;
    /// What it follows, while it does.
    Ref<Object> followed;
    bool crowdedOut = false;
    /// The edge of the ground let the last stride that it took make less than half its way. A frame in which it
    /// stays where it is leaves this as it was, so that one reversing against an edge keeps to its new side.
    bool hemmedIn = false;
    /// The way the crowd last had it step aside (`Crowd::Member::aside`).
    Vec3 aside{0};
    Ref<RigidBody> body;

    /// Null where there is no mesh.
    std::unique_ptr<Route> route;
    /// Where its object was when the route last agreed with it.
    std::optional<Vec3> knownPosition;
    /// What `Where` read last, and whether the object has moved since.
    Vec3 seenPosition;
    bool poseMoved = true;
    bool settled = false;
    bool soleOnObject = true;
    /// The destination that the route was searched for.
    std::optional<Vec3> plannedFor;
    /// The destination has moved a little since, and the route's end has yet to follow or could not.
    bool endMoved = false;
    bool endAstray = false;
    double reviewedAt = 0;
};

}  // namespace engine
