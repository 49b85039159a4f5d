#pragma once

#include "engine/netcode/SyncVar.h"
#include "game/creatures/monsters/IMonster.h"
#include "game/creatures/monsters/MonsterComponents.h"
#include "game/creatures/monsters/MonsterElements.h"
#include "game/creatures/monsters/MonsterHP.h"
#include "game/creatures/monsters/MonsterScriptable.h"
#include "game/creatures/monsters/MonsterSkillScriptableObject.h"
#include "game/creatures/monsters/MonsterStatusEffect.h"
#include "game/items/ItemStruct.h"

namespace engine {
struct Material;
class ParticleSystem;
}  // namespace engine

namespace Tavrin::NPC {
class NPC_Base;
}

class MonsterUI;
class PlayerComponents;

enum class Monster_State { Idle, Chasing, Attacking, Fleeing, Dead };

/// One applied crowd-control effect.
struct Monster_CC {
    MonsterStatusEffect effect;
    float duration;
    /// For each tick of the effects that hurt.
    float damage;
    Ref<Object> attacker;
};

/// A monster. The server owns its state, target, health and rewards, and its behaviour tree decides where it goes
/// and when it strikes; clients only show it. Whatever changes its state does nothing on a client.
class Monster_Base : public MonsterElements, public IMonster {
public:
    enum class Sounds { Attack, Hit, Dead };

    Monster_Base();

    std::shared_ptr<MonsterScriptable> base_data;
    float DefScalingfactor = 0.025f;
    /// The middle of the basic attack's sphere, where projectiles start, and the monster's eye.
    Ref<Object> attack_point;
    float attack_radius = 1;
    LayerMask attack_layer;
    TemplatePtr projectile;
    Ref<ParticleSystem> projectilePS;
    /// It roams this far from home; three times as far is its leash.
    float roam_radius = 15;
    /// Takes the place of the death animation.
    TemplatePtr deadFX;
    FIELDS(base_data, DefScalingfactor, attack_point, attack_radius, attack_layer, projectile, projectilePS,
           roam_radius, deadFX)
    OPERATIONS(CheckAttackHit, Shoot, ResetAttacking, FinishSkill, ShowSkillIndicator, InvokeOnTargetDead, InvokeOnRest,
               InvokeOnDamage, InvokeOnDead, InvokeOnChangeTarget, InvokeOnAttack, InvokeStateChange)

    SyncVar<int> level;
    SyncVar<bool> isInvisible;

    /// The index of its zone; -1 for none.
    int zoneNumber = -1;
    /// Known on the server only. `SetState` changes it.
    Monster_State state = Monster_State::Idle;
    bool IsDead = false;
    /// It has given up a fight and heals on its way home.
    bool is_exhausted = false;
    /// Set when the animation starts, and cleared by it.
    bool Attacking = false, UsingSkill = false;
    float poise = 0;
    float stamina = 0;
    /// How many effects that disable it are running.
    int HardCCCount = 0;
    Vec3 origin_pos;
    std::vector<std::shared_ptr<MonsterSkillScriptableObject>> skillList;
    Ref<Object> target_GO;
    Ref<PlayerComponents> targetPC;
    Ref<Tavrin::NPC::NPC_Base> targetNPC;
    /// When each connection last hit it, in the order of their first hits.
    OrderedMap<Connection, double> lastHitPlayers;
    /// The coins of the last loot roll.
    int coinDrop = 0;
    std::string matchID;

    Event<> OnTargetDead, OnRest, OnDamage, OnDead, OnAttack;
    /// Raised before the state changes, and also when it stays the same.
    Event<> OnStateChange;
    Event<Monster_Base&> OnChangeTarget;

    // Its numbers at its present level

    float Atk() const { return AtLevel(base_data->base_atk, base_data->atk_per_level); }
    float Def() const { return AtLevel(base_data->base_def, base_data->def_per_level); }
    float Acc() const { return AtLevel(base_data->base_acc, base_data->acc_per_level); }
    float Eva() const { return AtLevel(base_data->base_eva, base_data->eva_per_level); }
    float Eva_Scaling() const { return base_data->eva_scaling; }
    float Elem_Res() const { return AtLevel(base_data->base_element_res, base_data->element_res_per_Level); }
    float MaxHp() const { return AtLevel(base_data->base_max_hp, base_data->max_hp_per_level); }
    float Walk_Speed() const { return base_data->walk_speed * SlowFactor() / Scale(); }
    float Run_Speed() const { return base_data->run_speed * SlowFactor() / Scale(); }
    float MoveSpeed() const { return IsInBattle() ? Run_Speed() : Walk_Speed(); }
    /// In its own units, as a child's sphere needs it.
    float AtkRange() const { return base_data->atk_range / Scale(); }
    float Scale() const { return GetObject().LocalScale().x; }
    float Leash() const { return 3 * roam_radius; }
    /// Whether a chase that ends at the leash can bring this monster within a blow of `point`.
    bool Reaches(Vec3 point) const;
    virtual float TimeBetweenAttack() const { return base_data->time_between_attack; }
    bool IsBoss() const { return base_data->type == MonsterType::Boss; }
    bool IsMiniBoss() const { return base_data->type == MonsterType::MiniBoss; }
    bool IsPassive() const;
    bool IsInBattle() const;
    bool CheckMatchID(const std::string& input) const { return matchID == input; }

    // Its parts

    const std::string& uniqueName() const { return Monster()->uniqueName; }
    Ref<Monster_Base> Enemy() override { return this; }
    Ref<MonsterHP> HPHolder() const;
    Ref<MonsterUI> UI() const;
    Animator& Anim() const;
    RigidBody& RB() const;
    NavAgent& Agent() const;
    DestinationFollower& Destsetter() const;
    Monster_Sight& Sight() const;
    Monster_Attack_Radius& AttackRadius() const;
    /// After a turn on the server: a long body swung round its middle may have come into a player beside it, whose
    /// copy here stands where their own machine last had them and is never pushed by the server. The monster steps
    /// back across its walkable ground out of them instead.
    void StepOutOfPlayers();
    MonsterSkillScriptableObject& GetSkill(int index) const { return *skillList.at(index); }

    // Set-up and respawn

    /// Runs once on each side. A kind that extends it calls this one first.
    virtual void SetMonsterBase();
    void SetMonsterServer();
    /// Begins a new life at that level.
    virtual void InitializingEnemy(int newLevel);
    void Init_Server();
    void Init_Client() { SetUIActive(true); }
    void SetLevel(int value);
    void ResetPosition();
    void SetInvisibility(bool value);
    void SetUIActive(bool active);
    Task<void> DelayNetworkRespawn(Ref<Object> networked, float time);
    Task<void> DelayNetworkDestroy(Ref<Object> networked, float time);

    // State and target

    /// Nothing leaves `Dead` but a respawn.
    void SetState(Monster_State value);
    /// A monster keeps the target it has unless `forceChange`; none drops it.
    virtual void SetTarget(Ref<Object> target, bool forceChange);
    /// Whether it had a target that has since been destroyed.
    bool TargetMissing() const { return !target_GO && target_GO != Ref<Object>(); }
    virtual void FightOrFlight();
    virtual void ChaseOrFlee();
    /// Gives up the fight and goes home.
    virtual void Rest();
    virtual void OnTargetDeadAction();
    void ResetAttacking() { Attacking = false; }
    virtual void FinishSkill();
    virtual void ResetSkillCooldown();
    void AnimSetTrigger(int hash);
    void ResetAnimParameter();

    void InvokeOnTargetDead() { Raise(OnTargetDead); }
    void InvokeOnRest() { Raise(OnRest); }
    void InvokeOnDamage() { Raise(OnDamage); }
    void InvokeOnDead() { Raise(OnDead); }
    void InvokeOnAttack() { Raise(OnAttack); }
    void InvokeStateChange() { Raise(OnStateChange); }
    void InvokeOnChangeTarget();

    // Being hurt

    void TakeDamage(float damageAmount, const Connection& attackerconn, float poise_damage, bool IsDot,
                    bool isElement) override;
    void DetectlastHit(const Connection& conn) { lastHitPlayers[conn] = Time().now; }
    /// Bosses shrug off a hard effect unless it is forced. Damage over time is credited to `con`.
    virtual void ApplyAbnormalStatus(MonsterStatusEffect effect, float duration, bool HardCC, bool force,
                                     float damage = 0, Ref<Object> attacker = {}, float patticleTime = 0,
                                     const Connection& con = {});
    bool IsCCed();
    virtual void Dead();
    /// Rewards the killer and their party.
    virtual void GiveItem();
    Connection LastHitter() const;
    /// Rolls the loot table anew. Coins are left in `coinDrop`.
    List<ItemStruct> CalculatedItemToGive();

    // Hurting

    /// The basic attack's blow. The clip's number does not scale it.
    virtual void CheckAttackHit(float multiplier);
    /// Rolls against a player's evasion; a companion takes it all.
    virtual void DoDamage(Object& target, float damageAmount, int soundID);
    void HitWithSkill(Object& target, const MonsterSkillScriptableObject& skill);
    virtual void Shoot();
    /// Plays the warning of one of this kind's skills.
    virtual void ShowSkillIndicator(MonsterSkillName) {}

    TARGET_CALL(0, SetTatgetBGM, Ref<PlayerComponents> pc);
    OBSERVERS_CALL(1, PlayDeadFx);
    SERVER_CALL(2, Anyone, CMDDoDamage, Ref<Object> target, float damageAmount, int soundID);
    TARGET_CALL(3, TargetOndisplayCoinObtainedPanel, int amount);
    TARGET_CALL(4, TargetOnDisplayObtainPanel, const List<ItemStruct>& ItemCollected);
    TARGET_CALL(5, TargetActiveParticle, Ref<Object> InitTrans, const List<ItemStruct>& ItemCollected);
    TARGET_CALL(6, TargetRpcGiveItem);
    OBSERVERS_CALL(7, RemoveSelfFromObserver);
    OBSERVERS_CALL(8, PlaySound, Sounds sounds);
    OBSERVERS_CALL(9, DeactivedUIClient);
    OBSERVERS_CALL(10, GetParticleCC, Element element, const std::string& effect, float particleDuration);
    OBSERVERS_CALL(11, ReturnParticleCC, Element element, float particleDuration);

    void CheckContent() override;

protected:
    /// The poise that a player's hit takes.
    static constexpr float StandardPoiseDamage = 3;
    static constexpr float StaggerTime = 0.25f;

    void LoadSkills(std::initializer_list<MonsterSkillName> names);
    /// Hits everything found, unless that is a single collider: the monster's own is always among them.
    void HitArea(const std::vector<Ref<Collider>>& found, int skillIndex);
    void HitSphere(Vec3 center, float radius, int skillIndex);
    /// Sweeps an unrotated box straight ahead.
    void HitSweep(Vec3 halfExtents, float distance, int skillIndex);
    /// Rolls, and delivers the damage or the miss. Anything but a player is ignored.
    void StrikePlayer(Object& target, float damageAmount, int soundID, bool withBossMusic);

private:
    /// A pooled effect holder, and its child that is on show under this monster.
    struct ShownEffect {
        Ref<Object> holder, child;
    };

    void OnEnable() override;
    void OnStopClient() override;
    void Update() override;

    float AtLevel(float base, float step) const { return base + step * float(level.Get()); }
    float SlowFactor() const;
    bool IsBossKind() const { return IsBoss() || IsMiniBoss(); }
    void Raise(const Event<>& event) const;
    void SetInBattle(bool value);
    void PlaceOnGround();
    void TickProcess();
    void LookAtTarget();
    void DropTarget();
    void StartRegenStamina();
    Routine RegenSP();
    Task<void> Respawn(float delayTime, float respawnTime);

    void ProcessHit(Object& attacker, const Connection& conn, float amount, float poiseDamage, bool isDot,
                    bool isElement);
    void RewardKiller(PlayerComponents& killer);
    void ShareWithParty(PlayerComponents& killer);
    void GiveLoot(PlayerComponents& player);

    Task<void> ApplyCCRoutine(Monster_CC cc, Connection con, float patticleTime);
    void BeginEffect(MonsterStatusEffect effect, const Connection& con);
    void EndEffect(MonsterStatusEffect effect);
    void SetSlowCount(int count);
    Task<void> DamageOverTime(Monster_CC cc, Connection con, Color tickColor);
    Task<void> HandleReturnParticle(Element element, float delay);
    void ReturnEffect(Element element);
    void RestoreMaterial();

    void ChangeUI(int before, int now, bool asServer);
    void UpdateVisibility(bool before, bool now, bool asServer);

    mutable Ref<MonsterHP> hpHolder;
    mutable Ref<MonsterUI> ui;
    bool isReady = false;
    float tick_delay = 0;
    int slowCount = 0;
    Routine rest_routine;
    OrderedMap<Element, ShownEffect> activeVFX;
    /// Its own material, while the freeze material stands in for it.
    std::optional<std::shared_ptr<Material>> _defaultMat;
};
