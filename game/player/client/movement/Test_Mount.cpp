#include "game/player/client/movement/Test_Mount.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Layers.h"
#include "engine/content/Registry.h"
#include "engine/navigation/AvoidanceObstacle.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Simulation.h"
#include "engine/physics/geometry/Solid.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerPace.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

REGISTER_COMPONENT(Test_Mount);

namespace {

constexpr int PlayerLayer = 13;
/// The length of the rider's clips for getting on and off.
constexpr float ChangeSeconds = 2;

/// What a rider on foot may not stand in, nor climb down through: scenery, walls, and the bodies of townspeople and
/// monsters.
LayerMask InTheWay() {
    return Layers::Mask({"Default", "Wall", "NPC", "Monster"});
}

/// How far a landing may lie above or below the horse's hooves and still be the ground that it stands on.
constexpr float LandingClimb = 1;
/// How far behind and ahead of its hooves a body stands clear of the horse's long body, tail and snout.
constexpr float PastTheRump = 1.5f, BeforeTheHead = 1.8f;
/// What hangs below its body's collider, along it from its tail to its forelegs and as wide as its stirrups.
constexpr Vec3 LegsMiddle{0, 0.5f, 0.155f};
constexpr float LegsRadius = 0.42f, LegsLength = 2.4f;
/// What rises over or hangs beside its body's collider: its neck from the withers up to the poll, its head down to
/// the muzzle, and the rider's legs across the saddle down to the stirrups. From one end to the other along the middle,
/// and how thick.
constexpr struct {
    Vec3 from, to;
    float radius;
} BeyondTheBody[] = {{{0, 1.14f, 0.48f}, {0, 1.88f, 0.98f}, 0.17f},
                     {{0, 1.84f, 0.95f}, {0, 1.6f, 1.4f}, 0.13f},
                     {{-0.3f, 0.95f, 0.2f}, {0.3f, 0.95f, 0.2f}, 0.2f}};
/// How much nearer than the edge of its trigger a horse that follows its rider stops, about two metres from them: the
/// ride is offered where it stands, and still after a few steps about it.
constexpr float StopsInsideItsReach = 1.1f;

/// Whether a body of `controller`'s size fits standing at `feet`, and the way out to there from the saddle above
/// `under` is clear: a wall or a fence between the two keeps the rider on the horse's side of it.
bool RoomToLand(Vec3 feet, Vec3 under, const CharacterController& controller) {
    const float radius = controller.Radius(), height = controller.Height();
    // Spheres stacked up the body, the lowest lifted clear of the ground that it stands on.
    for (const float up : {radius + 0.05f, height / 2, height - radius})
        if (Physics::CheckSphere(feet + Axis::Up * up, radius, InTheWay(), Triggers::Ignore))
            return false;
    const Vec3 from = under + Axis::Up * (height / 2), to = feet + Axis::Up * (height / 2);
    return !Physics::SphereCast(from, radius, to - from, Distance(from, to), InTheWay(), Triggers::Ignore);
}

/// The ground under `place`, near the height of `hooves`, if there is any.
std::optional<Vec3> GroundUnder(Vec3 place, float hooves) {
    const Vec3 top(place.x, hooves + LandingClimb, place.z);
    const auto hit =
        Physics::Raycast(top, -Axis::Up, 2 * LandingClimb, Layers::Mask({"Ground", "Wall"}), Triggers::Ignore);
    if (!hit)
        return std::nullopt;
    return hit->point;
}

}  // namespace

void Test_Mount::OnStart() {
    Agent = GetComponent<NavAgent>();
    // Its trigger is where the ride is offered, and the way it comes to its rider is measured from the same: a rider
    // reaches into the trigger by their own breadth before their middle does.
    for (const Ref<SphereCollider>& sphere : GetObject().GetComponents<SphereCollider>())
        if (sphere->IsTrigger())
            Agent->stopDistance = sphere->Radius() - StopsInsideItsReach;
    // It follows nobody until it has been ridden.
    GetComponent<BehaviourTree>()->SetEnabled(false);
    // The server walks the watch and monsters without heed of the horse, which goes where its rider's client has it
    // go: what keeps walkers out of its length is for the strollers that each client walks.
    if (!IsClient())
        for (const Ref<AvoidanceObstacle>& obstacle : GetObject().GetComponentsInChildren<AvoidanceObstacle>())
            obstacle->SetEnabled(false);
}

void Test_Mount::OnTriggerEnter(Collider& other) {
    const auto machine = other.GetComponent<PlayerMovementStateMachine>();
    if (other.Layer() != PlayerLayer || !machine)
        return;
    Player = machine->Player();
    machine->isMountable = true;
    machine->mountingGO = GetObject();
}

void Test_Mount::OnTriggerExit(Collider& other) {
    // A rider's collider is switched off, which also counts as leaving.
    if (!Player || other.GetComponent<PlayerComponents>() != Player || other.GetObject().IsWithin(GetObject()))
        return;
    PlayerMovementStateMachine& machine = *std::exchange(Player, {})->MovementStateMachine;
    if (machine.mountingGO != Ref(GetObject()))
        return;
    machine.isMountable = false;
    machine.mountingGO = {};
}

void Test_Mount::Mount(bool mount) {
    if (!Player)
        return;
    // A call stops the other way's routines; another call the same way while one runs starts a second.
    Stop(mount ? gettingOff : gettingOn);
    std::erase_if(mount ? gettingOn : gettingOff, [](const Routine& routine) { return !routine.IsRunning(); });
    (mount ? gettingOn : gettingOff).push_back(mount ? GetOn() : GetOff());
}

Routine Test_Mount::GetOn() {
    Object& rider = Player->GetObject();
    OwnerGo = rider;
    // The rider climbs up where it stands, facing the horse's way, and is in the saddle once the clip has ended.
    rider.SetParent(Mount_Point);
    Player->CharacterController->SetEnabled(false);
    Player->MovementStateMachine->currentState->SwitchCurrentState(PlayerMovementState::RIDING);
    rider.SetLocalRotation(Quat(1, 0, 0, 0));

    co_await Delay(ChangeSeconds);
    if (!Player)
        co_return;
    rider.SetLocalPosition({});
    rider.SetLocalRotation(Quat(1, 0, 0, 0));
    Mounted = true;
    SetRidden(true, false);
    GetComponent<RigidBody>()->SetKinematic(false);
    Player->MovementStateMachine->isRiding = true;
}

Routine Test_Mount::GetOff() {
    Player->MovementStateMachine->currentState->SwitchCurrentState(PlayerMovementState::GROUNDED);
    co_await Delay(ChangeSeconds);
    // A second call's routine finds the rider already on the ground, and leaves it where it has walked to.
    if (Player && Player->GetObject().IsWithin(GetObject()))
        Player->GetObject().SetPosition(Landing());
    Release(Follow::Rider);
}

/// The dismount point where a body fits there and nothing stands between it and the saddle; otherwise the same place
/// on the other side, then either side a little nearer, just clear of the horse's body, then past its rump or before
/// its head. Where none of them has room, the rider stands where the horse's legs do, which no wall is in.
Vec3 Test_Mount::Landing() {
    const Vec3 hooves = Position();
    const Vec3 out = Dismount_Point->LocalPosition();
    const Vec3 places[] = {out,
                           {-out.x, out.y, out.z},
                           {0.8f * out.x, out.y, out.z},
                           {-0.8f * out.x, out.y, out.z},
                           {0, out.y, -PastTheRump},
                           {0, out.y, BeforeTheHead}};
    // The horse is left out, and with it the rider that it holds.
    const Physics::PassingOver horse{Ref(GetObject())};
    for (const Vec3& local : places) {
        const Vec3 place = GetObject().TransformPoint(local);
        const std::optional<Vec3> ground = GroundUnder(place, hooves.y);
        if (!ground)
            continue;
        const Vec3 feet = *ground + Axis::Up * out.y;
        if (RoomToLand(feet, hooves, *Player->CharacterController))
            return feet;
    }
    return hooves + Axis::Up * out.y;
}

void Test_Mount::Unseat() {
    Stop(gettingOn);
    Stop(gettingOff);
    Release(Follow::Nobody);
}

bool Test_Mount::IsChanging() const {
    return std::ranges::any_of(gettingOn, &Routine::IsRunning) || std::ranges::any_of(gettingOff, &Routine::IsRunning);
}

void Test_Mount::Stop(std::vector<Routine>& routines) {
    for (const Routine& routine : std::exchange(routines, {}))
        routine.Stop();
}

void Test_Mount::Release(Follow follow) {
    Mounted = false;
    GetComponent<RigidBody>()->SetKinematic(true);
    // Only a rider who climbed down is followed: one taken out of the saddle, as by a teleport, leaves the horse
    // standing where it was.
    SetRidden(false, follow == Follow::Rider);
    if (!Player)
        return;
    // If the rider is still in the trigger, the next physics step says so.
    const PlayerComponents& rider = *Player;
    rider.GetObject().SetParent({});
    rider.CharacterController->SetEnabled(true);
    rider.MovementStateMachine->isRiding = rider.MovementStateMachine->isMountable = false;
}

void Test_Mount::SetRidden(bool ridden, bool followsRider) {
    GetComponent<BehaviourTree>()->SetEnabled(followsRider && OwnerGo);
    Agent->SetEnabled(!ridden);
}

void Test_Mount::Update() {
    const bool riding = Player && Player->MovementStateMachine->movementStateIndex == PlayerMovementState::RIDING;
    // Something else has taken the rider out of the saddle.
    if (Mounted && !riding && !IsChanging())
        Release(Follow::Nobody);
    if (!riding)
        AnimateOwnPace();
}

// The server walks monsters and the watch without regard to the horse, which goes where its rider's client has it go,
// and each client walks its own strollers, so a copy of a boar or a guard comes wherever the server sends it and a
// townsperson's body is no obstacle to the horse's (the bodies of townspeople and of mounts share a layer, which does
// not touch itself): before the frame is drawn, the horse steps out of any of them that has come into its body, whether
// it stands, follows or is ridden. Ridden, it goes into no monster, for its solids meet theirs.
void Test_Mount::LateUpdate() {
    if (IsClient())
        StandClearOfBodies();
}

void Test_Mount::StandClearOfBodies() {
    // Deeper than this is a body come in, not one leant on.
    constexpr double Depth = 0.01;
    // The furthest a step out can be: a boar and the horse overlapping head on, end to end.
    constexpr double Furthest = 3.5;
    std::vector<geometry::Solid> own;
    Ref<Collider> legs;
    for (const Ref<Collider>& part : GetObject().GetComponentsInChildren<Collider>()) {
        if (!part->IsActiveAndEnabled() || part->IsTrigger() ||
            (Player && part->GetObject().IsWithin(Player->GetObject())))
            continue;
        if (!legs)
            legs = part;
        part->AddSolids(own);
    }
    if (!legs)
        return;
    // Its legs, tail and stirrups, under its body and beyond the middle that it walks on: the collider along its legs
    // starts over a kerb's height, lest a walk stop at every kerb, but a body that comes among them lower down is
    // stepped out of too.
    own.push_back(geometry::Solid::Capsule(geometry::DVec3(GetObject().TransformPoint(LegsMiddle)), LegsRadius,
                                           LegsLength,
                                           geometry::BasisOf(GetObject().Rotation() * AngleAxis(90, Axis::Right))));
    // Its neck and head too, which a townsperson's body meets over its chest, and its rider's legs.
    for (const auto& [from, to, radius] : BeyondTheBody) {
        const Vec3 along = to - from;
        // A capsule lies along its basis' Y: turned onto the forward axis, then the forward axis onto its own.
        const Quat lie = GetObject().Rotation() * LookRotation(Normalized(along)) * AngleAxis(90, Axis::Right);
        own.push_back(geometry::Solid::Capsule(geometry::DVec3(GetObject().TransformPoint((from + to) / 2.0f)), radius,
                                               Length(along) + 2 * radius, geometry::BasisOf(lie)));
    }
    const auto deepestInto = [&](const geometry::Solid& body, geometry::DVec3 shift) {
        double deepest = 0;
        for (geometry::Solid solid : own) {
            solid.position += shift;
            if (const auto contact = geometry::FindContact(solid, body, 0))
                deepest = std::min(deepest, contact->distance);
        }
        return deepest;
    };
    // Away from the middle of each body that it is in, across the ground, as far as that one needs, one after
    // another. Unridden, its agent walks it without heed of what the navigation meshes leave out, such as a bonfire's
    // stone and horns, so it steps out of scenery in the way too; ridden, its solids meet that.
    CollisionSpace& space = Service<Simulation>().space;
    const LayerMask comeInto =
        Agent->IsEnabled() ? Layers::Mask({"Monster", "NPC", "Default"}) : Layers::Mask({"Monster", "NPC"});
    const geometry::DVec3 middle(Position());
    geometry::DVec3 out(0);
    for (const geometry::Solid& solid : own)
        for (const CollisionSpace::Part* other :
             space.Near(solid.Bounds(), geometry::DVec3(0), comeInto, Triggers::Ignore)) {
            const geometry::Solid& body = other->solid;
            if (body.surface || other->collider->GetObject().IsWithin(GetObject()) || deepestInto(body, out) > -Depth)
                continue;
            geometry::DVec3 away = middle - body.position;
            away.y = 0;
            away = glm::length(away) > 1e-3 ? glm::normalize(away) : geometry::DVec3(GetObject().Right());
            double inside = 0, clear = Furthest;
            for (int halving = 0; halving < 12; ++halving) {
                const double between = (inside + clear) / 2;
                (deepestInto(body, out + away * between) > -Depth ? clear : inside) = between;
            }
            out += away * clear;
        }
    if (out == geometry::DVec3(0))
        return;
    // Its legs go no further than they can walk, along whatever else is there.
    const Simulation::Walker walker{.mass = GetComponent<RigidBody>()->mass, .passesCharacters = true};
    GetObject().SetPosition(Position() + Flattened(Service<Simulation>().Reach(*legs, Vec3(out), walker)));
}

void Test_Mount::AnimateOwnPace() {
    const float speed = Agent->IsEnabled() ? Agent->Speed() : Length(Flattened(GetComponent<RigidBody>()->Velocity()));
    GetComponent<Animator>()->SetFloat("moveZ", speed / PlayerPace::GallopSpeed);
}
