/*
 * Runs a companion's life, fights and choice of targets on the server. `OnStart` works out its
 * numbers from the asset, and `Initialize` begins a life with them. Damage goes from `TakeDamage`
 * through a queue to `DamageBufferCheck`; at zero health `Fall` takes the behaviour tree away, and
 * the next `Initialize` gives it back. The tree's tasks, the triggers and the animation clips all
 * work through the shared `State`, `InAction`, `FollowPlayer` and `TargetMonster`.
 */
#include "game/creatures/companions/NPC_Base.h"

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/content/Registry.h"
#include "engine/navigation/DestinationFollower.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/combat/SkillScriptable.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/ServerDriven.h"
#include "game/creatures/companions/NPC_AttackRange.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/ObjectPoolSpawner.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/InteractObject.h"

/// The knight, whose skill turns every monster around on himself.
class KnightNPC : public Tavrin::NPC::NPC_Base {
public:
    OPERATIONS_WITH_BASE(Tavrin::NPC::NPC_Base, Taunt)

    void Taunt() {
        if (IsClient())
            return;
        LogInfo("Taunt");
        // Takes in whatever lies on `attack_layer` within the radius; only those that are monsters
        // are turned on the knight.
        for (const Ref<Collider>& collider : Physics::OverlapSphere(Position(), TauntRadius, attack_layer)) {
            DoDamage(collider->GetObject(), Atk);
            if (const auto monster = collider->GetComponent<Monster_Base>())
                monster->SetTarget(GetObject(), true);
        }
    }

private:
    static constexpr float TauntRadius = 99;

    void OnStart() override {
        NPC_Base::OnStart();
        const std::string path = fmt::format("NPCsSO/Skills/{}", EnumName(NPCSkillName::Taunt));
        // `Init` gives this knight a copy of his own, so that his use time is not written into the
        // shared asset.
        skillList.push_back(Service<Resources>().Require<NPCSkillScriptable>(path)->Init());
    }
};

REGISTER_COMPONENT(Tavrin::NPC::NPC_Base);
REGISTER_COMPONENT(KnightNPC);

namespace Tavrin::NPC {

namespace {
constexpr float FollowDistance = 5;
constexpr float AttackRadius = 3;
/// Seconds that it lies fallen, and then again that it stays away.
constexpr float DownTime = 5;
}  // namespace

void NPC_Base::OnCreate() {
    // On a client the references below stay null, so methods that use them must first make sure
    // that they run on the server.
    if (IsClient())
        return LeaveToServer(GetObject());
    Agent = GetComponent<NavAgent>();
    DestSetter = GetComponent<DestinationFollower>();
    Anim = GetComponent<Animator>();
    AttackRange = GetComponentInChildren<NPC_AttackRange>();
    // Remembered here because `Fall` clears the component's own reference.
    behaviour = GetComponent<BehaviourTree>()->asset;
}

void NPC_Base::OnStart() {
    if (IsClient())
        return;
    // Level 1 already counts once: a base of 100 with 20 per level gives 120 at level 1 and 160 at
    // level 3.
    const auto bond = float(baseData->bond_level);
    HP = MaxHP = baseData->base_max_hp + baseData->max_hp_per_level * bond;
    Atk = baseData->base_atk + baseData->atk_per_level * bond;
    Def = baseData->base_def + baseData->def_per_level * bond;
    Anim->SetBool(AnimationHash::InBattle, false);
}

void NPC_Base::Update() {
    if (IsServer())
        Anim->SetBool(AnimationHash::Moving, Agent->Speed() > 0.05f);
}

Ref<Object> NPC_Base::PlayerObject() const {
    return Player ? &Player->GetObject() : nullptr;
}

void NPC_Base::Initialize(Ref<PlayerComponents> player) {
    LogInfo("init pet");
    if (player)
        Player = player;
    if (IsClient())
        return;
    HP = MaxHP;
    // Blows still queued when it fell must not strike the new life.
    damage_buffer = {};
    GetComponent<BehaviourTree>()->asset = behaviour;
    ResetState();
    GiveBuff(PlayerObject(), baseData);
}

void NPC_Base::ResetState() {
    if (IsClient())
        return;
    TargetMonster = nullptr;
    // The clip that would have done this is cut short below.
    FinishAction();
    // Makes the fighting and gathering tasks fail until `NPC_Sense` finds the player inside its
    // trigger.
    FollowPlayer = true;
    State = NPCState::Idle;
    GetComponent<NetworkAnimator>()->Play(AnimationHash::Idle);
    if (!Player)
        return;
    Agent->Teleport(Player->Position() - Player->GetObject().Forward() * FollowDistance);
    GetComponent<NetworkTransform>()->Teleport();
}

void NPC_Base::TakeDamage(float damage, Ref<Monster_Base> attacker) {
    if (IsClient() || HP <= 0)
        return;
    // Set before the dodge, so even an attacker whose blow misses becomes the target if there was
    // none.
    if (!TargetMonster)
        TargetMonster = attacker;
    // A dodged blow never reaches the queue. With the default chance of 100, every roll ends in a
    // dodge.
    if (baseData->dodge_chance >= Random().Range(0, 100))
        return Dodge();
    damage_buffer.push(damage);
    DamageBufferCheck();
}

void NPC_Base::Dodge() {
    if (IsClient())
        return;
    Agent->SetEnabled(false);
    GetObject().SetRotation(AngleAxis(180, Axis::Up) * GetObject().Rotation());
    AnimSetTrigger(AnimationHash::Dodge);
}

void NPC_Base::DamageBufferCheck() {
    // Stops as soon as health runs out, so `Fall` runs once in a life however many blows are
    // waiting.
    while (HP > 0 && !damage_buffer.empty()) {
        // A blow counts as at least 1 before defence divides it: 30 damage against a defence of 50
        // is 30 / 1.5 = 20, and a defence of 100 halves it.
        HP -= std::max(damage_buffer.front(), 1.0f) / ((Def + 100) / 100);
        damage_buffer.pop();
        if (HP <= 0)
            Fall();
    }
}

void NPC_Base::Fall() {
    AnimSetTrigger(AnimationHash::Dead);
    EndBuff(PlayerObject(), baseData);
    Agent->maxSpeed = 0;
    GetComponent<BehaviourTree>()->asset = nullptr;
    Service<World>().FindComponent<ObjectPoolSpawner>()->CmdReturnObject(
        {}, {.netId = ObjectId(), .delayTime = DownTime, .respawnTime = DownTime});
}

void NPC_Base::AnimSetTrigger(int hash) {
    if (IsServer())
        Anim->SetTrigger(hash);
}

// Ends an action, whether its clip calls this or `ResetState` cuts the clip short. It undoes what
// the strikes, skills and dodges set: the flag, the disabled agent and the skill number.
void NPC_Base::FinishAction() {
    if (IsClient())
        return;
    InAction = false;
    Agent->SetEnabled(true);
    Anim->SetInteger(AnimationHash::Skill, 0);
}

void NPC_Base::StartCombo() {
    if (IsServer())
        Anim->SetBool(AnimationHash::Combo, true);
}

void NPC_Base::EndCombo() {
    if (IsServer())
        Anim->SetBool(AnimationHash::Combo, false);
}

void NPC_Base::Attack() {
    if (IsServer())
        for (const Ref<Collider>& collider : Physics::OverlapSphere(Position(), AttackRadius, attack_layer))
            DoDamage(collider->GetObject(), Atk);
}

Ref<InteractObject> NPC_Base::GetMats() {
    if (!TargetGather || TargetGather->IsInValid)
        SetTatgetMats();
    return TargetGather;
}

void NPC_Base::SetTatgetMats() {
    TargetGather = materials.empty() ? nullptr : materials.front();
    // Taken off the list, so that the same object is not handed out again.
    std::erase(materials, TargetGather);
}

// Keeps a living target. When the target is slain, a passive companion drops it, goes Idle and
// returns null from this call; any other picks the next one. A missing target is also replaced,
// and the result is null if none is left.
Ref<Monster_Base> NPC_Base::GetMonster() {
    const bool slain = TargetMonster && TargetMonster->state == Monster_State::Dead;
    if (slain && Passive) {
        TargetMonster = nullptr;
        State = NPCState::Idle;
    } else if (slain || !TargetMonster) {
        SetTatgetMonster();
    }
    return TargetMonster;
}

void NPC_Base::SetTatgetMonster() {
    // Must come before the scoring, which dereferences each entry.
    std::erase_if(monsters, [](const Ref<Monster_Base>& monster) { return !monster || monster->IsDead; });
    // The lowest score wins, and the first in the list on a tie.
    const auto weakest =
        std::ranges::min_element(monsters, {}, [](auto& monster) { return CalculateMonsterScore(*monster); });
    TargetMonster = weakest == monsters.end() ? nullptr : *weakest;
    std::erase(monsters, TargetMonster);
}

int NPC_Base::CalculateMonsterScore(const Monster_Base& monster) {
    const bool aggressive = monster.base_data->type == MonsterType::AggressiveMob;
    // Only the highest rank counts: an aggressive boss gets 10, not 15. The attack is cut to a
    // whole number, so a mini-boss with 12.8 scores 7 + 12 = 19.
    const int bonus = monster.IsBoss() ? 10 : monster.IsMiniBoss() ? 7 : aggressive ? 5 : 0;
    return bonus + int(monster.Atk());
}

bool NPC_Base::IsThreat(const Monster_Base& monster) const {
    // Without the test for a player, a monster with no target would match a null player object and
    // pass for a threat.
    return Player && !monster.IsDead && monster.target_GO == PlayerObject();
}

void NPC_Base::EnterCombat(Monster_Base& monster) {
    if (!IsThreat(monster))
        return;
    // Set before the targets are compared, so a threat rouses the companion even if it keeps its
    // present target. An equal score keeps it as well.
    State = NPCState::Combat;
    if (TargetMonster && !TargetMonster->IsDead &&
        CalculateMonsterScore(*TargetMonster) >= CalculateMonsterScore(monster))
        return;
    TargetMonster = monster;
    DestSetter->SetTarget(monster.GetObject());
}

// Called when a sensed monster dies. It turns to the first one that still goes for the player, and
// returns to the player if there is none. A fallen companion is left lying.
void NPC_Base::CheckThreat() {
    if (HP <= 0)
        return;
    for (const Ref<Monster_Base>& monster : monsters)
        if (monster && IsThreat(*monster))
            return EnterCombat(*monster);
    ResetState();
}

bool NPC_Base::CheckLookAtTarget(const Object& target) const {
    // Compares headings only, so a difference in height does not matter. `DeltaAngle` takes the
    // short way round: 355 and 3 degrees are 8 apart, which counts as facing.
    return std::abs(DeltaAngle(Yaw(GetObject().Forward()), Yaw(target.Position() - Position()))) < 10;
}

OBSERVERS_BODY(NPC_Base, GiveBuff, Ref<Object>, std::shared_ptr<NPCScriptable>) {
    LogInfo("Geting Data");
}

OBSERVERS_BODY(NPC_Base, EndBuff, Ref<Object>, std::shared_ptr<NPCScriptable>) {
    LogInfo("Geting Data");
}

}  // namespace Tavrin::NPC
