/*
 * Drives the werewolf's spikes, pounce and howl, and its own count of poise. A pounce spans
 * several calls: Pounce sets pounceBool and switches the collider on, PhysicsUpdate moves the body
 * while the flag holds, and FinishSkill undoes both. Howl sets Buffed for a while, and DoDamage
 * reads it for each blow. TakeDamage wears the poise down to a stagger, after which GainPoise must
 * refill it before the next one.
 */
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "game/creatures/bosses/SkillEffects.h"

/// The werewolf: it sends spikes through the earth, pounces, and howls to strengthen its blows. Unlike other
/// bosses it can be staggered, once for each time that it gathers its poise. It pays no heed to companions.
class WereWolf : public Monster_Base {
public:
    Ref<ParticleSystem> earthSpikePS, pouncePS, pouncePS2, BuffVfx, HowlVfx, SpikeIndicator, PounceIndicator;
    Ref<Object> pounceCollider;
    FIELDS_WITH_BASE(Monster_Base, earthSpikePS, pouncePS, pouncePS2, BuffVfx, HowlVfx, pounceCollider, SpikeIndicator,
                     PounceIndicator)
    OPERATIONS_WITH_BASE(Monster_Base, GainPoise, ApplyStun, EarthSpike, SpikeHitBoxActive, Pounce, Howl,
                         TogglePouncePS, ToggleBuffVFX)

    void SetMonsterBase() override {
        Monster_Base::SetMonsterBase();
        // Off from the start, so that touching the werewolf hurts nobody until it pounces.
        pounceCollider->SetActive(false);
        // The index constants and the pounce collider's skill index are places in this list, so
        // they must change together with it.
        LoadSkills({WerewolfEarthSpike, WerewolfPounce, WerewolfHowl});
    }

    void ShowSkillIndicator(MonsterSkillName skillName) override {
        ShowWarning(skillName, {{WerewolfPounce, PounceIndicator}, {WerewolfEarthSpike, SpikeIndicator}});
    }

    void DoDamage(Object& target, float damageAmount, int soundID) override {
        StrikePlayer(target, damageAmount * (Buffed ? GetSkill(HowlSkill).SkillFactor : 1), soundID, true);
    }

    void TakeDamage(float damageAmount, const Connection& attacker, float poise_damage, bool IsDot, bool) override {
        // The base gets a standard poise damage, while the attacker's own figure is counted
        // against poise below.
        Monster_Base::TakeDamage(damageAmount, attacker, StandardPoiseDamage, IsDot, false);
        // Damage over time wears down no poise, and once it is used up further hits do not
        // stagger.
        if (IsClient() || IsDot || poise <= 0)
            return;
        poise -= poise_damage;
        // From a poise of 50, a hit of 30 leaves 20 and a second leaves -10, which staggers. A
        // third returns early above.
        if (poise <= 0)
            ApplyAbnormalStatus(MonsterStatusEffect::HitStun, StaggerTime, true, true);
    }

    // This replaces what is left and does not add to it.
    void GainPoise(float value) { poise = value; }
    void ApplyStun() { ApplyAbnormalStatus(MonsterStatusEffect::Stun, 3, true, true); }

    void FinishSkill() override {
        LogInfo("Finish SKill");
        // Comes before the client check because the effects play on clients, where the rest of
        // this method is skipped.
        TogglePouncePS(false);
        if (IsClient())
            return;
        Monster_Base::FinishSkill();
        pounceCollider->SetActive(false);
        pounceBool = false;
        RB().SetVelocity(Vec3(0));
    }

    void EarthSpike() {
        ShowEffect(earthSpikePS);
        if (IsServer() && GetSkill(SpikeSkill).SkillName != WerewolfEarthSpike)
            LogWarning("Werewolf Earth Spike Skill not in right Index");
    }

    void SpikeHitBoxActive() { HitSweep({3.5f, 5, 1}, 33, PounceSkill); }

    void Pounce() {
        TogglePouncePS(true);
        // A clip that is fading out after a stagger still raises its events, and nothing would end this dash.
        if (IsClient() || !UsingSkill)
            return;
        pounceBool = true;
        // The agent must not steer during the dash, as PhysicsUpdate moves the body itself.
        Agent().maxSpeed = 0;
        pounceCollider->SetActive(true);
    }

    void Howl() {
        ShowEffect(HowlVfx);
        // The buff runs on by itself, so Howl returns without waiting for it to end.
        HowlBuff().Forget();
    }

    void TogglePouncePS(bool input) {
        ToggleEffect(pouncePS, input);
        ToggleEffect(pouncePS2, input);
    }

    void ToggleBuffVFX(bool toggle) { ToggleEffect(BuffVfx, toggle); }

private:
    using enum MonsterSkillName;

    /// The spikes hit with the pounce's factor and sound.
    static constexpr int SpikeSkill = 0, PounceSkill = 1, HowlSkill = 2;
    static constexpr float PounceSpeed = 20;
    static constexpr float HowlTime = 15;

    void PhysicsUpdate() override {
        // The facing is read at each step, so a turn bends the dash. At a step of 0.02 it moves
        // 0.4.
        if (pounceBool)
            RB().MovePosition(Position() + GetObject().Forward() * PounceSpeed * Time().delta);
    }

    Task<void> HowlBuff() {
        // The assignment is also the argument, which keeps the flag and the effect in step.
        ToggleBuffVFX(Buffed = true);
        co_await Delay(HowlTime);
        ToggleBuffVFX(Buffed = false);
    }

    bool pounceBool = false;
    bool Buffed = false;
};

class WerwWolfPounceCollider : public ChargeCollider {
public:
    // 1 is the place of the pounce in the list that SetMonsterBase loads, so its factor and sound
    // apply to whoever is run into.
    WerwWolfPounceCollider() : ChargeCollider(1) {}
};

REGISTER_COMPONENT(WereWolf);
REGISTER_COMPONENT(WerwWolfPounceCollider);
