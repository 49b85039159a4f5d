#pragma once

#include <queue>

#include "engine/netcode/NetworkComponent.h"
#include "game/creatures/Operation.h"
#include "game/creatures/companions/NPCScriptable.h"
#include "game/creatures/companions/NPCSkillScriptable.h"

namespace engine {
class Animator;
class BehaviourTreeAsset;
class DestinationFollower;
class NavAgent;
}  // namespace engine

class InteractObject;
class Monster_Base;
class NPC_AttackRange;
class PlayerComponents;

enum class NPCState { Idle, Combat, Attack };

namespace Tavrin::NPC {

/// A companion: it follows one player, and draws off and withstands the monsters that go for that player.
/// It has no owner and acts on the server only.
class NPC_Base : public NetworkComponent {
public:
    std::shared_ptr<NPCScriptable> baseData;
    /// A passive one looks for no fight of its own.
    bool Passive = true;
    LayerMask attack_layer;
    FIELDS(baseData, Passive, attack_layer)
    OPERATIONS(FinishAction, StartCombo, EndCombo, Attack)

    float MaxHP = 0, HP = 0, Atk = 0, Def = 0;
    std::vector<std::shared_ptr<NPCSkillScriptable>> skillList;
    Ref<PlayerComponents> Player;
    Ref<NavAgent> Agent;
    Ref<DestinationFollower> DestSetter;
    Ref<Animator> Anim;
    Ref<NPC_AttackRange> AttackRange;
    NPCState State = NPCState::Idle;
    /// An animation is playing that ends with `FinishAction`.
    bool InAction = false;
    /// It has been called back, and does not fight until it senses its player again.
    bool FollowPlayer = false;
    /// What it is to gather, and the living monsters that it senses.
    std::vector<Ref<InteractObject>> materials;
    std::vector<Ref<Monster_Base>> monsters;
    Ref<InteractObject> TargetGather;
    Ref<Monster_Base> TargetMonster;

    /// Starts a life behind the player. Without a player it keeps the one it had.
    virtual void Initialize(Ref<PlayerComponents> player = {});
    /// Drops the fight and jumps to behind the player.
    void ResetState();

    void TakeDamage(float damage, Ref<Monster_Base> attacker);
    void Dodge();
    virtual void DamageBufferCheck();
    bool HPCheck(float percent, Operation operation) const { return CompareHealth(HP, MaxHP, percent, operation); }

    void AnimSetTrigger(int hash);
    void FinishAction();
    void StartCombo();
    void EndCombo();
    void Attack();
    /// A companion's blows do no harm.
    void DoDamage(Object&, float) {}

    Ref<InteractObject> GetMats();
    void SetTatgetMats();
    Ref<Monster_Base> GetMonster();
    void SetTatgetMonster();
    static int CalculateMonsterScore(const Monster_Base& monster);
    /// Turns on a monster that goes for the player, unless its present target is at least as dangerous.
    void EnterCombat(Monster_Base& monster);
    void CheckThreat();
    bool CheckLookAtTarget(const Object& target) const;
    bool HaveTarget() const { return TargetGather || TargetMonster; }
    NPCSkillScriptable& GetSkill(int index) const { return *skillList.at(index); }

    OBSERVERS_CALL(0, GiveBuff, Ref<Object> player, std::shared_ptr<NPCScriptable> data);
    OBSERVERS_CALL(1, EndBuff, Ref<Object> player, std::shared_ptr<NPCScriptable> data);

protected:
    void OnStart() override;

private:
    void OnCreate() override;
    void Update() override;

    Ref<Object> PlayerObject() const;
    bool IsThreat(const Monster_Base& monster) const;
    void Fall();

    std::queue<float> damage_buffer;
    /// Taken from its tree while it is down, so that it starts afresh when it returns.
    std::shared_ptr<const BehaviourTreeAsset> behaviour;
};

}  // namespace Tavrin::NPC
