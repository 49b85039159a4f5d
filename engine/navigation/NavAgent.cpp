#include "engine/navigation/NavAgent.h"

#include "engine/content/Registry.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/Route.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

/// An agent that finds itself this near a mesh goes onto it.
constexpr float MeshReach = 8;
/// A destination that has drifted further than this from the one searched for is searched for again.
constexpr float DriftLimit = 3;
constexpr float ReviewInterval = 0.5f;
/// The ground is looked for from this far above the mesh.
constexpr float ProbeHeight = 1.5f;
constexpr float ProbeDepth = 50;
/// From higher above the ground than this it falls instead of stepping down.
constexpr float StepDown = 0.5f;
/// The share of an overlap with a neighbour that is undone in a second.
constexpr float NudgeRate = 12;

}  // namespace

REGISTER_COMPONENT(NavAgent);

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

void NavAgent::OnEnable() {
    body = GetComponent<RigidBody>();
    // It is told of moves from its first enabling on; what came before went untold.
    poseMoved = true;
    WatchTransform();
    NoteOthersOnObject();
    Service<Navigation>().agents.emplace_back(this);
}

void NavAgent::OnDisable() {
    velocity = aside = Vec3(0);
    LoseRoute();
    std::erase(Service<Navigation>().agents, Ref(this));
}

void NavAgent::LoseRoute() {
    route.reset();
    knownPosition.reset();
    plannedFor.reset();
}

void NavAgent::SetDestination(Vec3 point) {
    if (!IsFinite(point) || destination == point)
        return;
    destination = point;
    endMoved = true;
    crowdedOut = false;
}

void NavAgent::Teleport(Vec3 point) {
    if (!IsFinite(point))
        return;
    destination.reset();
    velocity = aside = Vec3(0);
    LoseRoute();
    GetObject().SetPosition(point);
    CatchUp();
    if (route)
        point = route->Position();
    GetObject().SetPosition({point.x, GroundHeight(point), point.z});
}

float NavAgent::RemainingDistance() {
    if (!destination)
        return 0;
    CatchUp();
    return route ? route->LookAhead().length : Length(Flattened(*destination - Position()));
}

bool NavAgent::ReachedEndOfPath() {
    return crowdedOut || RemainsWithin(ArrivalDistance());
}

bool NavAgent::RemainsWithin(float distance) {
    if (!destination)
        return distance >= 0;
    CatchUp();
    if (!route)
        return Length(Flattened(*destination - Position())) <= distance;
    // The way is never shorter than the straight line to its end; the margin covers the rounding of adding it up.
    // Far from the end, then, nothing need be measured.
    if (route->StraightToEnd() > 1.001f * distance + 1e-5f)
        return false;
    return route->LookAhead(distance).length <= distance;
}

bool NavAgent::ReachedDestination() {
    return ReachedEndOfPath() && Length(Flattened(Destination() - Position())) <= ArrivalDistance();
}

float NavAgent::ArrivalDistance() const {
    return std::max(stopDistance, 0.02f);
}

bool NavAgent::IsCarried() const {
    return body && body->IsActiveAndEnabled() && !body->IsKinematic();
}

Vec3 NavAgent::Where() {
    // A read leaves the object's pose fresh, so any later change of it, or of a parent's, is told.
    if (std::exchange(poseMoved, false))
        seenPosition = Position();
    return seenPosition;
}

/// Brings the route up to date with wherever the object and the destination now are.
void NavAgent::CatchUp() {
    const Vec3 position = Where();
    if (!route && Time().now - reviewedAt > ReviewInterval) {
        reviewedAt = Time().now;
        knownPosition.reset();
    }
    if (knownPosition != position) {
        // Dragging keeps a dash or a shove from going through walls; a long way can only be a teleport.
        if (route && knownPosition && Distance(position, *knownPosition) < DriftLimit) {
            route->MoveStart(position);
        } else {
            route = Service<Navigation>().RouteAt(position, MeshReach);
            plannedFor.reset();
        }
        knownPosition = position;
        settled = false;
    }
    if (route && destination)
        Replan(*destination);
}

void NavAgent::Replan(const Vec3& goal) {
    const double now = Time().now;
    const bool drifted = !plannedFor || Distance(*plannedFor, goal) > DriftLimit;
    if (std::exchange(endMoved, false) && !drifted)
        endAstray = !route->MoveEnd(goal);
    // A followed target off the mesh would otherwise cost a search in every frame.
    const bool reviewDue = now - reviewedAt > ReviewInterval;
    if (drifted || (endAstray && (reviewDue || !following))) {
        route->Plan(goal);
        plannedFor = goal;
        endAstray = false;
        reviewedAt = now;
    } else if (reviewDue) {
        route->Straighten();
        reviewedAt = now;
    }
}

bool NavAgent::Intend() {
    if (IsCarried()) {
        velocity = Vec3(0);
        return false;
    }
    CatchUp();
    return destination && !isStopped && !crowdedOut && maxSpeed > 0;
}

Vec3 NavAgent::Wish(float delta) {
    Route::Outlook ahead = route ? route->LookAhead(ArrivalDistance())
                                 : Route::Outlook{*destination, Length(Flattened(*destination - Position()))};
    if (ahead.length < ArrivalDistance())
        return Vec3(0);
    float speed = ApproachSpeed(ahead.length, delta);
    // A first stretch that already allows full speed says the same of the whole way, which is longer.
    if (!ahead.whole && speed < maxSpeed) {
        ahead = route->LookAhead();
        speed = ApproachSpeed(ahead.length, delta);
    }
    const Vec3 from = route ? route->Position() : Position();
    return Normalized(Flattened(ahead.corner - from)) * speed;
}

float NavAgent::ApproachSpeed(float remaining, float delta) const {
    // It aims a little inside the stop distance, so that it does get there.
    const float room = remaining - 0.8f * ArrivalDistance();
    return std::min({maxSpeed, std::sqrt(acceleration * room), room / delta});
}

void NavAgent::Advance(const Crowd::Advice& advice) {
    if (auto stride = Stride(advice, Time().delta)) {
        stride->ground = GroundHeight(stride->spot);
        Step(*stride, advice.velocity, Time().delta);
    }
}

std::optional<NavAgent::Move> NavAgent::Stride(const Crowd::Advice& advice, float delta, std::size_t lane) {
    aside = advice.aside;
    velocity = MoveTowards(velocity, advice.velocity, acceleration * delta);
    const Vec3 motion = velocity * delta + advice.nudge * Clamp01(NudgeRate * delta) + advice.shove;
    if (settled && Length(motion) < 1e-5f)
        return std::nullopt;

    const Vec3 from = route ? route->Position() : Where();
    Vec3 spot = from + motion;
    if (route) {
        route->MoveStart(spot, lane);
        spot = route->Position();
    }
    hemmedIn = Length(Flattened(spot - from)) < 0.5f * Length(Flattened(motion));
    return Move{spot, Length(motion)};
}

void NavAgent::Step(Move move, Vec3 wantedVelocity, float delta) {
    const float height = Where().y;
    const bool airborne = fallSpeed > 0 || height - move.ground > StepDown + move.motion;
    fallSpeed -= Physics::Gravity.y * delta;
    move.spot.y = airborne ? std::max(height - fallSpeed * delta, move.ground) : move.ground;
    settled = move.spot.y == move.ground;
    if (settled)
        fallSpeed = 0;

    Object& object = GetObject();
    object.SetPosition(move.spot);
    knownPosition = Where();
    if (Length(wantedVelocity) > 0.1f && Speed() > 0.1f) {
        object.SetRotation(RotateTowards(object.Rotation(), LookRotation(velocity), turnSpeed * delta));
        // Read again while the object is at hand, so that the next frame's first questions need not visit it.
        Where();
    }
}

bool NavAgent::StridesAlone() const {
    return soleOnObject && !GetObject().Parent();
}

void NavAgent::NoteOthersOnObject() {
    // Any other agent on the object counts, enabled or not: each is told again as it is enabled.
    const auto all = GetObject().GetComponents<NavAgent>();
    for (const Ref<NavAgent>& agent : all)
        agent->soleOnObject = all.size() == 1;
}

float NavAgent::GroundHeight(Vec3 spot) const {
    const auto ground =
        Physics::Raycast(spot + Axis::Up * ProbeHeight, -Axis::Up, ProbeReach(), groundMask, Triggers::Ignore);
    return ground ? ground->point.y : spot.y;
}

float NavAgent::GroundHeight(Vec3 spot, const CollisionSpace& space, std::vector<int>& room) const {
    const auto ground =
        Physics::RaycastPlaced(space, room, spot + Axis::Up * ProbeHeight, -Axis::Up, ProbeReach(), groundMask);
    return ground ? ground->point.y : spot.y;
}

float NavAgent::ProbeReach() const {
    return route ? 2 * ProbeHeight : ProbeDepth;
}

}  // namespace engine
