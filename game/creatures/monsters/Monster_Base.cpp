// A monster's set-up, state, target and respawn. The files beside this one hold the rest of the class.

#include "game/creatures/monsters/Monster_Base.h"

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/CreatureLayers.h"
#include "game/creatures/behaviour/MonsterZoneManager.h"
#include "game/creatures/behaviour/Monster_Attack_Radius.h"
#include "game/creatures/behaviour/Monster_Sight.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/monsters/MonsterRegistration.h"
#include "game/creatures/monsters/MonsterUI.h"
#include "game/player/PlayerComponents.h"

/// An animal that runs away. Its data and its tree make it so.
class Monster_Flee : public Monster_Base {};
/// Something to practise on. Its data and its tree make it so.
class Training_Dummy : public Monster_Base {};

REGISTER_COMPONENT(Monster_Base);
REGISTER_COMPONENT(Monster_Flee);
REGISTER_COMPONENT(Training_Dummy);

namespace {
// In seconds, the least time between two runs of `TickProcess`.
constexpr float TickInterval = 0.1f;
constexpr float MovingSpeed = 0.05f;
}  // namespace

// Each synced value has a hook: a new level rewrites the plate, and a change of visibility
// switches the mesh and the plate.
Monster_Base::Monster_Base()
    : level(this, 1, &Monster_Base::ChangeUI), isInvisible(this, false, &Monster_Base::UpdateVisibility) {}

void Monster_Base::CheckContent() {
    if (!base_data || !Monster() || !HPHolder() || !UI() || !GetComponent<Collider>() || !GetComponent<RigidBody>())
        throw std::invalid_argument(
            "a monster needs base_data, MonsterComponents, MonsterHP, a collider, "
            "a RigidBody and a MonsterUI below it");
}

bool Monster_Base::IsPassive() const {
    return base_data->type == MonsterType::PassiveMob || base_data->type == MonsterType::PassiveAnimal;
}

bool Monster_Base::IsInBattle() const {
    return Anim().GetBool(AnimationHash::InBattle);
}

// Looked up on the first call and kept. A search that finds nothing is repeated on the next call.
Ref<MonsterHP> Monster_Base::HPHolder() const {
    if (!hpHolder)
        hpHolder = GetComponent<MonsterHP>();
    return hpHolder;
}

Ref<MonsterUI> Monster_Base::UI() const {
    // The plate is switched off at times by `SetUIActive`, so the search has to include inactive
    // children.
    if (!ui)
        ui = GetComponentInChildren<MonsterUI>(Inactive::Include);
    return ui;
}

// This and the accessors down to `AttackRadius` dereference a field of `MonsterComponents` without
// a check, so that field must be set before they are called.
Animator& Monster_Base::Anim() const {
    return *Monster()->MonsterAnimator;
}

RigidBody& Monster_Base::RB() const {
    return *Monster()->MonsterRigidbody;
}

NavAgent& Monster_Base::Agent() const {
    return *Monster()->Agent;
}

DestinationFollower& Monster_Base::Destsetter() const {
    return *Monster()->DestinationSetter;
}

Monster_Sight& Monster_Base::Sight() const {
    return *Monster()->MonsterSight;
}

Monster_Attack_Radius& Monster_Base::AttackRadius() const {
    return *Monster()->MonsterAttackRadius;
}

// Set-up and respawn

void Monster_Base::SetMonsterBase() {
    // Neither gravity nor collisions may move the body: the agent and the code here place it.
    RB().useGravity = false;
    RB().SetKinematic(true);
    origin_pos = Position();
    // These events are raised on the server only, so on a client the two listeners stay silent.
    OnDead.Add(this, &Monster_Base::RemoveSelfFromObserver);
    OnAttack.Add(this, &Monster_Base::ResetAttacking);
    // Does nothing on a client, where the rolled level arrives through the synced `level` and its
    // hook rewrites the plate.
    SetLevel(base_data->RollLevel());
    Monster()->RefreshName();
    UI()->SetInfo(*this);
}

void Monster_Base::LoadSkills(std::initializer_list<MonsterSkillName> names) {
    for (const MonsterSkillName name : names)
        skillList.push_back(MonsterSkillScriptableObject::Load(name));
}

// Adds listeners that nothing here removes, so a second call would, for one, hand out the loot
// twice. What has to be repeated for each life is in `Init_Server`.
void Monster_Base::SetMonsterServer() {
    AttackRadius().Attack.Add(this, &Monster_Base::FightOrFlight);
    AttackRadius().Chase.Add(this, &Monster_Base::ChaseOrFlee);
    OnTargetDead.Add(this, &Monster_Base::OnTargetDeadAction);
    OnDead.Add(this, &Monster_Base::GiveItem);
    // Has to come before `Init_Server`, which takes the present position as the monster's home.
    PlaceOnGround();
    HPHolder()->SetUPHP(*this);
    Init_Server();
    Server().RegisteredMonster(uniqueName(), this);
}

void Monster_Base::PlaceOnGround() {
    // Without walkable ground nearby, a sphere of radius 1 is cast up to 99 units down for a
    // surface to stand on. If that finds nothing too, the monster stays where it is.
    if (const auto walkable = Service<Navigation>().NearestWalkable(Position()))
        Agent().Teleport(*walkable);
    else if (const auto ground = Physics::SphereCast(Position(), 1, -Axis::Up, 99, base_data->walkableLayer))
        Agent().Teleport(ground->point);
}

void Monster_Base::Init_Server() {
    if (IsClient())
        return;
    // On a respawn this keeps the old home, because `ResetPosition` has already brought the
    // monster back there.
    origin_pos = Position();
    UsingSkill = Attacking = is_exhausted = false;
    stamina = base_data->stamina;
    // Written directly, since `SetState` refuses to leave `Dead`. It must come before `SetTarget`,
    // which may call `SetState` in turn.
    state = Monster_State::Idle;
    poise = base_data->poise;
    ResetAnimParameter();
    SetTarget({}, false);
    Agent().SetEnabled(true);
    Agent().stopDistance = 1;
    AnimSetTrigger(AnimationHash::Reset);
    ResetSkillCooldown();
    lastHitPlayers.clear();
    InvokeOnChangeTarget();
    Monster()->BehaviorTree->SetEnabled(true);
    // Opens the gate in `Update`. A client never gets here, so its `Update` returns at once.
    isReady = true;
}

void Monster_Base::InitializingEnemy(int newLevel) {
    // The level comes first, because the full health set next is worked out from it.
    SetLevel(newLevel);
    HPHolder()->SetUPHP(*this);
    UI()->SetInfo(*this);
    SetUIActive(true);
    IsDead = false;
    if (IsClient())
        return;
    Init_Server();
    if (zoneNumber < 0)
        return;
    // Its zone left it alone while it was dead.
    const bool zoneOn = MonsterZoneManager::Instance()->CheckZoneStatus(zoneNumber);
    SetInvisibility(!zoneOn);
    SetActive(zoneOn);
}

// The body stays in view for `delayTime`, then is hidden for `respawnTime`. It moves home while
// still hidden, so the jump is not seen.
Task<void> Monster_Base::Respawn(float delayTime, float respawnTime) {
    co_await Delay(delayTime);
    SetInvisibility(true);
    co_await Delay(respawnTime);
    // Must come before `InitializingEnemy`, or `Init_Server` would make the place of death the new
    // home.
    ResetPosition();
    SetInvisibility(false);
    InitializingEnemy(base_data->RollLevel());
}

Task<void> Monster_Base::DelayNetworkRespawn(Ref<Object> networked, float time) {
    co_await Delay(time);
    // `Keep` holds on to the object, so that the same one can be spawned again after the wait.
    Service<NetworkServer>().Despawn(*networked, DespawnMode::Keep);
    co_await Delay(base_data->respawn_time);
    Service<NetworkServer>().Spawn(*networked);
    ResetPosition();
    InitializingEnemy(base_data->RollLevel());
}

Task<void> Monster_Base::DelayNetworkDestroy(Ref<Object> networked, float time) {
    co_await Delay(time);
    // Something else may have destroyed the object during the wait.
    if (networked)
        networked->Destroy();
}

void Monster_Base::SetLevel(int value) {
    // A level below 1 is raised to 1, so data that leaves `min_level` at 0 still gives a valid
    // level.
    if (IsServer())
        level = std::max(value, 1);
}

void Monster_Base::ResetPosition() {
    if (IsClient())
        return;
    Agent().Teleport(origin_pos);
    Monster()->MonsterNetworkTransform->Teleport();
}

void Monster_Base::SetInvisibility(bool value) {
    if (IsServer())
        isInvisible = value;
}

void Monster_Base::SetUIActive(bool active) {
    UI()->SetActive(active);
}

void Monster_Base::ChangeUI(int, int, bool) {
    UI()->SetInfo(*this);
}

void Monster_Base::UpdateVisibility(bool, bool now, bool asServer) {
    // Mesh and plate are a matter for the client's side, so the server's run of the hook leaves
    // them alone.
    if (asServer)
        return;
    Monster()->MonsterSMR->SetEnabled(!now);
    // Seen again before its health is, a risen one shows its plate once that comes.
    SetUIActive(!now && HPHolder()->Health() > 0);
}

void Monster_Base::OnEnable() {
    SetUIActive(state != Monster_State::Dead && !isInvisible);
    // Falling asleep with its zone has ended the healing.
    if (is_exhausted)
        HPHolder()->StartRegen();
}

// State and target

void Monster_Base::Raise(const Event<>& event) const {
    if (IsServer())
        event.Raise();
}

void Monster_Base::InvokeOnChangeTarget() {
    if (IsServer())
        OnChangeTarget.Raise(*this);
}

// Listeners of `OnStateChange` still see the old state, since the event goes out before the
// change.
void Monster_Base::SetState(Monster_State value) {
    if (IsClient())
        return;
    InvokeStateChange();
    if (state != Monster_State::Dead)
        state = value;
    // Both tests are needed: a dead monster asked to be `Idle` stays `Dead`, and must take the
    // other branch, which stops its recovery.
    if (value == Monster_State::Idle && state != Monster_State::Dead) {
        StartRegenStamina();
        HPHolder()->StartRegen();
    } else {
        HPHolder()->CheckRegen();
        rest_routine.Stop();
    }
}

void Monster_Base::Update() {
    if (!isReady)
        return;
    // Looked at in every frame, ahead of the tick, so that `TickProcess` does not work with a
    // destroyed target.
    if (TargetMissing()) {
        SetTarget({}, false);
        // `DropTarget` does not set the state itself when it goes back to scanning, so it is done
        // here.
        SetState(Monster_State::Idle);
        InvokeOnChangeTarget();
    }
    // The interval is a minimum. With frames of 0.03 s the delay falls from 0.1 through 0.07, 0.04
    // and 0.01 to -0.02, and the fifth frame ticks, 0.15 s after the last one.
    if (tick_delay > 0) {
        tick_delay -= Time().delta;
        return;
    }
    tick_delay = TickInterval;
    TickProcess();
}

void Monster_Base::TickProcess() {
    Anim().SetBool(AnimationHash::Moving, Agent().Speed() > MovingSpeed);
    if (!target_GO)
        return;
    const auto combat = targetPC ? targetPC->PlayerCombat() : nullptr;
    // A player who turns invisible is lost just like one who dies. `OnTargetDeadAction` then drops
    // the target and looks for another or sends the monster home.
    if ((combat && (combat->IsDie || combat->Isinvisible())) || (targetNPC && targetNPC->HP <= 0))
        InvokeOnTargetDead();
    else if (state == Monster_State::Attacking && !UsingSkill)
        LookAtTarget();
}

void Monster_Base::LookAtTarget() {
    // Height is left out, so the monster turns only about its upright axis and does not tilt
    // towards a target above or below.
    const Vec3 toTarget = Flattened(target_GO->Position() - Position());
    const float step = base_data->turn_speed * SlowFactor() * Time().delta;
    // A target straight above or below gives no direction to turn to.
    if (Length(toTarget) > 0) {
        const Quat before = GetObject().Rotation();
        const Quat after = RotateTowards(before, LookRotation(toTarget), step);
        GetObject().SetRotation(after);
        // Only a turn swings the body into someone: one that already faces its target stands where it stood.
        if (after != before)
            StepOutOfPlayers();
    }
}

// Finds the player the body is deepest in and moves the monster out along the flat part of that
// contact's normal. One call resolves one contact, the deepest.
void Monster_Base::StepOutOfPlayers() {
    // Deeper than this is a body swung in, not one leant on; it comes out a little further than it went in.
    constexpr double Depth = 0.01;
    constexpr double Clearance = 1e-3;
    // A way out that leads less across than this is one up or down, which a step on the ground does not give.
    constexpr double Across = 0.3;
    const Ref<Collider>& body = Monster()->MonsterCollider;
    if (!IsServer() || !body || !body->IsActiveAndEnabled() || body->IsTrigger())
        return;
    std::vector<geometry::Solid> solids;
    body->AddSolids(solids);
    if (solids.empty())
        return;
    // Only the first solid of a collider is compared, on both sides.
    const geometry::Solid own = solids.front();
    Vec3 out(0);
    double deepest = Depth;
    // Half the diagonal of the bounds, so that the search sphere holds the whole body however it
    // is turned.
    const float reach = static_cast<float>(glm::length(own.Bounds().Half()));
    for (const Ref<Collider>& found :
         Physics::OverlapSphere(Vec3(own.position), reach, LayerMask::Of(PlayerLayer), Triggers::Ignore)) {
        if (!found->GetComponent<PlayerComponents>())
            continue;
        solids.clear();
        found->AddSolids(solids);
        const auto contact = solids.empty() ? std::nullopt : geometry::FindContact(own, solids.front(), 0);
        // The distance is negative inside a body. As `deepest` starts at `Depth`, shallow contacts
        // are passed over, and later ones count only if they go deeper than the best so far.
        if (!contact || -contact->distance <= deepest)
            continue;
        const glm::dvec3 flat(contact->normal.x, 0, contact->normal.z);
        const double share = glm::length(flat);
        if (share < Across)
            continue;
        deepest = -contact->distance;
        // Only `share` of a flat step counts along the normal, so the step is made longer by that
        // factor. With a depth of 0.05 and a share of 0.8 it is 0.051 / 0.8, about 0.064. The
        // floor of 0.3 on the share keeps the step below four times the distance to clear.
        out = Vec3(flat / share * ((deepest + Clearance) / share));
    }
    if (out == Vec3(0))
        return;
    // Onto its walkable ground, where the step leads off it.
    if (const auto ground = Service<Navigation>().NearestWalkable(Position() + out, 1))
        out = Flattened(*ground - Position());
    GetObject().SetPosition(Position() + out);
}

void Monster_Base::SetTarget(Ref<Object> target, bool forceChange) {
    if (IsClient())
        return;
    if (!target)
        return DropTarget();
    // Stands below the check for an empty target, so an exhausted or dead monster can still drop
    // its target but takes no new one.
    if (is_exhausted || IsDead)
        return;

    // When the old target is kept, the rest of the method still runs: the battle flag is set and
    // the state may change.
    if (!target_GO || forceChange) {
        target_GO = target;
        targetPC = target->GetComponent<PlayerComponents>();
        targetNPC = target->GetComponent<Tavrin::NPC::NPC_Base>();
        // The follower is redirected only if it is following something already; otherwise it is
        // left idle.
        if (Destsetter().Target())
            Destsetter().SetTarget(target);
    }
    // The music goes to the player who was offered, even if the monster keeps another target.
    if (const auto offered = target->GetComponent<PlayerComponents>(); offered && IsBossKind())
        SetTatgetBGM(offered->Owner(), offered);

    // An `ActiveAnimal` goes on scanning while it flees.
    if (base_data->type != MonsterType::ActiveAnimal)
        Sight().StopScanning();
    SetInBattle(true);
    if (base_data->type == MonsterType::ActiveAnimal || base_data->type == MonsterType::PassiveAnimal) {
        // Without this test each new offer would raise `OnStateChange` again.
        if (state != Monster_State::Fleeing)
            SetState(Monster_State::Fleeing);
    } else if (state != Monster_State::Attacking) {
        SetState(Monster_State::Chasing);
    }
}

void Monster_Base::DropTarget() {
    target_GO = nullptr;
    targetPC = nullptr;
    targetNPC = nullptr;
    Destsetter().SetTarget({});
    // With others in sight the monster stays in battle and keeps its state while it scans. Only
    // with nobody left does it turn `Idle` and leave the battle.
    if (!Sight().NearbyTargets().empty())
        return Sight().StartScanning();
    SetState(Monster_State::Idle);
    SetInBattle(false);
}

void Monster_Base::FightOrFlight() {
    if (IsClient() || state == Monster_State::Attacking)
        return;
    // A target that steps out of range and back does not cut the blow short.
    if (!Attacking)
        InvokeOnAttack();
    SetInBattle(true);
    // A `PassiveAnimal` gets the battle flag, but its state is left alone here.
    if (base_data->type == MonsterType::PassiveAnimal)
        return;
    if (base_data->type != MonsterType::ActiveAnimal) {
        SetState(Monster_State::Attacking);
    } else if (state != Monster_State::Fleeing) {
        // An animal that flees needs its agent to move, so it is switched on before the state
        // changes.
        Agent().SetEnabled(true);
        SetState(Monster_State::Fleeing);
    }
}

void Monster_Base::ChaseOrFlee() {
    if (IsClient() || state == Monster_State::Dead)
        return;
    // Recovery is cut short before the kinds are told apart, so it also ends for passive ones that
    // return just below.
    HPHolder()->CheckRegen();
    rest_routine.Stop();
    // A `PassiveMob` gives chase only once it is in battle; a `PassiveAnimal` does not do so at
    // all.
    if (base_data->type == MonsterType::PassiveAnimal || (base_data->type == MonsterType::PassiveMob && !IsInBattle()))
        return;
    SetInBattle(true);
    SetState(base_data->type == MonsterType::ActiveAnimal ? Monster_State::Fleeing : Monster_State::Chasing);
}

bool Monster_Base::Reaches(Vec3 point) const {
    // With a `roam_radius` of 15 and an `atk_range` of 1, the leash is 45 and points closer than
    // 46 to home are within reach.
    return Distance(point, origin_pos) < Leash() + base_data->atk_range;
}

void Monster_Base::Rest() {
    if (IsClient() || IsDead)
        return;
    SetTarget({}, false);
    // A boss or mini-boss still inside its leash does not go home while anyone is in sight, but
    // looks for a new target.
    if (IsBossKind() && Distance(Position(), origin_pos) < Leash() && !Sight().NearbyTargets().empty())
        return Sight().StartScanning();

    // Must be set before `SetState`, which starts the healing that only an exhausted monster gets.
    // It also makes `SetTarget` turn down new targets on the way home.
    is_exhausted = true;
    Sight().StopScanning();
    FinishSkill();
    Attacking = false;
    SetState(Monster_State::Idle);
    ResetAnimParameter();
    InvokeOnRest();
    // Must come after `FinishSkill`, which sets the destination to where the monster stands.
    Agent().SetDestination(origin_pos);
}

void Monster_Base::OnTargetDeadAction() {
    if (IsClient())
        return;
    SetTarget({}, false);
    // The fight goes on with whoever else is in sight. Only without anyone does the monster rest.
    if (!Sight().NearbyTargets().empty())
        return Sight().StartScanning();
    Sight().StopScanning();
    Rest();
    SetInBattle(false);
}

void Monster_Base::FinishSkill() {
    if (IsClient())
        return;
    UsingSkill = false;
    // A destination at its own feet brings the monster to a halt.
    Agent().SetDestination(Position());
    Anim().SetInteger(AnimationHash::Skill, 0);
}

void Monster_Base::ResetSkillCooldown() {
    for (const auto& skill : skillList)
        skill->ResetCooldown();
}

void Monster_Base::SetInBattle(bool value) {
    Anim().SetBool(AnimationHash::InBattle, value);
}

void Monster_Base::AnimSetTrigger(int hash) {
    // The networked animator passes it on.
    if (IsServer() && hash != 0)
        Anim().SetTrigger(hash);
}

void Monster_Base::ResetAnimParameter() {
    for (const int flag : {AnimationHash::Stun, AnimationHash::InBattle, AnimationHash::Dead})
        Anim().SetBool(flag, false);
}

void Monster_Base::StartRegenStamina() {
    // A second routine beside a running one would double the rate. An inactive object starts none;
    // the next change to `Idle` tries again.
    if (!rest_routine.IsRunning() && GetObject().IsActive())
        rest_routine = RegenSP();
}

Routine Monster_Base::RegenSP() {
    // Gives one point a second, the first at once, and only while `Idle`. From 7 of 10 it adds
    // three points, then the loop ends and the next change to `Idle` may start a new routine.
    while (stamina < base_data->stamina) {
        if (state == Monster_State::Idle)
            ++stamina;
        co_await Delay(1);
    }
}
