// Stuns, slows and burns on the server, and what clients show of them.

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/creatures/AnimationHash.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/effects/PlayerVFXManager.h"

namespace {

using enum MonsterStatusEffect;

// What one slow leaves of the speed. It serves both the animator and the walking speed.
constexpr float SlowRate = 0.8f;
// The speed of a Knockback and the strength of a Knockup's impulse.
constexpr float KnockStrength = 3;

// The part of an effect that can be written as data. ApplyCCRoutine applies it and takes it back,
// while steps peculiar to one effect are in BeginEffect and EndEffect.
struct EffectRule {
    /// Whose particles it shows.
    Element element = Element::NONE;
    /// The monster can do nothing while it lasts.
    bool disables = false;
    /// The animator's speed meanwhile.
    std::optional<float> animatorSpeed;
    /// Of the damage number, for an effect that hurts every second.
    std::optional<Color> tickColor;
    // How far above the monster's position the damage number appears.
    float tickHeight = 0;
};

// Fields that a case leaves out keep their defaults. Rooting, for instance, only names its
// particles here and stops the monster in BeginEffect. An effect without a case gets no particles,
// no disabling and no ticks.
EffectRule RuleOf(MonsterStatusEffect effect) {
    switch (effect) {
    case HitStun:
        return {.disables = true};
    case Stun:
        return {.element = Element::EARTH, .disables = true};
    case Paralyzed:
        return {.element = Element::THUNDER, .disables = true, .animatorSpeed = 0};
    case Burning:
        return {.element = Element::FIRE, .tickColor = Color{1, 0.5f, 0, 1}, .tickHeight = 0.5f};
    case Knockback:
    case Knockup:
        return {.element = Element::WIND, .disables = true};
    case Freezing:
        return {.element = Element::WATER, .disables = true, .animatorSpeed = 0};
    case Slowing:
        return {.animatorSpeed = SlowRate};
    case Rooting:
        return {.element = Element::NATURE};
    case Poison:
        return {.tickColor = Color{0.5f, 0, 0.5f, 1}, .tickHeight = 0.5f};
    case Blinding:
        return {.element = Element::LIGHT, .disables = true};
    case Curse:
        return {.element = Element::DARK, .animatorSpeed = SlowRate, .tickColor = Color{0, 0.8f, 0, 1}};
    }
    return {};
}

// The first child whose name contains the text, or null if none does.
Ref<Object> ChildNamedWith(const Object& holder, const std::string& text) {
    for (const Ref<Object>& child : holder.Children())
        if (child->Name().find(text) != std::string::npos)
            return child;
    return {};
}

}  // namespace

// HardCC decides only whether a boss shrugs the effect off, which force overrides. Whether the
// monster is disabled comes from RuleOf, so a HitStun passed with HardCC false still disables it.
void Monster_Base::ApplyAbnormalStatus(MonsterStatusEffect effect, float duration, bool HardCC, bool force,
                                       float damage, Ref<Object> attacker, float patticleTime, const Connection& con) {
    if (IsClient() || IsDead || (HardCC && IsBossKind() && !force))
        return;
    FinishSkill();
    if (!target_GO)
        SetTarget(attacker, false);
    // Each effect runs as a task of its own and nobody waits for it, so several can overlap. That
    // is why disabling and slowing are counted instead of flagged.
    ApplyCCRoutine({effect, duration, damage, attacker}, con, patticleTime).Forget();
}

// The count is the number of disabling effects now running: under Stun and Freezing together it is
// 2, and the monster is free only after both have ended. A negative count is raised to 0 first.
bool Monster_Base::IsCCed() {
    HardCCCount = std::max(HardCCCount, 0);
    return HardCCCount > 0;
}

// A task and not a routine, so that it is also undone when the monster's zone goes to sleep meanwhile.
Task<void> Monster_Base::ApplyCCRoutine(Monster_CC cc, Connection con, float patticleTime) {
    const EffectRule rule = RuleOf(cc.effect);
    // An effect without an animator speed compares unequal to 0, so only Paralyzed and Freezing
    // hold still. Their particles last as long as the effect: 4 seconds of Paralyzed with a
    // patticleTime of 1 shows them for 4, where Burning would show them for 1.
    const bool holdsStill = rule.animatorSpeed == 0.0f;
    if (rule.element != Element::NONE)
        GetParticleCC(rule.element, EnumName(cc.effect), holdsStill ? cc.duration : patticleTime);
    if (rule.animatorSpeed)
        Anim().speed = *rule.animatorSpeed;
    if (rule.disables) {
        ++HardCCCount;
        // The clip that would have ended the attack may be cut short.
        Attacking = false;
    }
    BeginEffect(cc.effect, con);

    // One of these two waits covers the effect's time. An effect with a tick colour spends it
    // dealing damage, and may end early once health is gone.
    if (const std::optional<Color> tickColor = rule.tickColor)
        co_await DamageOverTime(cc, con, *tickColor);
    else
        co_await Delay(cc.duration);

    // From here on, what was done before the wait is undone. A step added above needs its
    // counterpart here.
    EndEffect(cc.effect);
    if (rule.disables)
        --HardCCCount;
    if (rule.animatorSpeed)
        Anim().speed = 1;
    // The object may have left the network during the wait, and then there is no one to tell.
    // Freezing may leave its particles behind: a patticleTime of 5 after a freeze of 3 keeps them
    // for 2 more seconds. A negative remainder means no delay.
    if (rule.element != Element::NONE && IsSpawned())
        ReturnParticleCC(rule.element, cc.effect == Freezing ? patticleTime - cc.duration : 0);
}

void Monster_Base::BeginEffect(MonsterStatusEffect effect, const Connection& con) {
    // These three share the flinch animation. The switch below adds what is special to each
    // effect.
    if (effect == HitStun || effect == Knockback || effect == Knockup)
        AnimSetTrigger(AnimationHash::TakeHit);
    switch (effect) {
    case Stun:
        return Anim().SetBool(AnimationHash::Stun, true);
    case Knockback:
        // A kinematic body ignores velocities and impulses, so it is released before the push.
        // EndEffect makes it kinematic again.
        RB().SetKinematic(false);
        // The direction points from the monster to the player, and the negative strength turns it
        // round. With the player on the +x side, the monster is sent off at 3 along -x. If the
        // player is gone, it gets no push.
        if (const auto player = Server().FindPlayer(con))
            RB().SetVelocity(Normalized(player->Position() - Position()) * -KnockStrength);
        return;
    case Knockup:
        RB().SetKinematic(false);
        return RB().AddExplosionImpulse(KnockStrength, Position(), 1, 1);
    case Slowing:
        return SetSlowCount(slowCount + 1);
    case Rooting:
        // Rooting stops the walking alone. It does not raise HardCCCount, so IsCCed does not
        // report it.
        return Agent().SetEnabled(false);
    default:
        return;
    }
}

// Takes back what BeginEffect did. Effects not named here have nothing to undo beyond their rule.
void Monster_Base::EndEffect(MonsterStatusEffect effect) {
    if (effect == Stun)
        Anim().SetBool(AnimationHash::Stun, false);
    else if (effect == Knockback || effect == Knockup)
        RB().SetKinematic(true);
    else if (effect == Slowing)
        SetSlowCount(slowCount - 1);
    else if (effect == Rooting)
        Agent().SetEnabled(true);
}

// Slows multiply: two of them give 0.8 * 0.8 = 0.64, and none gives 1.
float Monster_Base::SlowFactor() const {
    return std::pow(SlowRate, float(slowCount));
}

// Scales the current speed by the change in the count alone. Going from 0 to 1 turns a speed of 5
// into 4, and going back multiplies by 1 / 0.8 and restores 5.
void Monster_Base::SetSlowCount(int count) {
    // A chase that is under way has taken its speed already.
    Agent().maxSpeed *= std::pow(SlowRate, float(count - slowCount));
    slowCount = count;
}

Task<void> Monster_Base::DamageOverTime(Monster_CC cc, Connection con, Color tickColor) {
    const EffectRule rule = RuleOf(cc.effect);
    // The first tick comes at once and a started second is waited out. A duration of 3 hurts at 0,
    // 1 and 2, and so does one of 2.5.
    for (float elapsed = 0; elapsed < cc.duration && HPHolder()->Health() > 0; ++elapsed) {
        // Marked as damage over time, so ProcessHit leaves the poise alone and the ticks cannot
        // stagger the monster.
        TakeDamage(cc.damage, con, StandardPoiseDamage, true, false);
        if (const auto player = Server().FindPlayer(con))
            player->RPC->TargetShowPopUpDamage(con, cc.damage, false, Position() + Axis::Up * rule.tickHeight,
                                               tickColor);
        co_await Delay(1);
    }
}

// On a client

OBSERVERS_BODY(Monster_Base, GetParticleCC, Element element, const std::string& effect, float particleDuration) {
    const auto effects = PlayerVFXManager::Instance();
    // At most one effect is shown per element. Knockback and Knockup are both WIND, so the second
    // adds nothing while the first is still shown.
    if (!effects || activeVFX.contains(element))
        return;
    if (element == Element::WATER) {
        // The original material is saved only once. Saving it on every freeze could store the
        // freezing material as the one to go back to.
        if (!_defaultMat)
            _defaultMat = Monster()->MonsterSMR->GetMaterial();
        Monster()->MonsterSMR->SetMaterial(effects->freezeMat);
    }
    const Ref<Object> holder = effects->GetCombatParticle(element);
    const Ref<Object> child = holder ? ChildNamedWith(*holder, effect) : nullptr;
    // Recorded even without a matching child, so that ReturnEffect can still give the holder back
    // to the pool.
    activeVFX[element] = {holder, child};
    if (!child)
        return;
    if (const auto particles = child->GetComponent<ParticleSystem>())
        particles->lifetime = Vec2(particleDuration);
    // Only the child moves to the monster, keeping its local offset. The holder stays behind until
    // ReturnEffect joins them again.
    child->SetParent(GetObject(), KeepPose::Local);
    child->SetActive(true);
}

OBSERVERS_BODY(Monster_Base, ReturnParticleCC, Element element, float particleDuration) {
    // Element::NONE stands for whatever is being shown, which is how Dead clears all of it with
    // one call.
    for (const auto& [shown, effect] : OrderedMap(activeVFX))
        if (element == Element::NONE || element == shown)
            HandleReturnParticle(shown, particleDuration).Forget();
}

Task<void> Monster_Base::HandleReturnParticle(Element element, float delay) {
    // The material goes back at once, even when the particles are to linger for the delay.
    if (element == Element::WATER)
        RestoreMaterial();
    if (delay > 0)
        co_await Delay(delay);
    ReturnEffect(element);
}

void Monster_Base::RestoreMaterial() {
    if (_defaultMat)
        Monster()->MonsterSMR->SetMaterial(*_defaultMat);
}

void Monster_Base::ReturnEffect(Element element) {
    const ShownEffect shown = activeVFX.Get(element);
    activeVFX.erase(element);
    if (!shown.holder)
        return;
    // The child rejoins its holder before the holder goes to the pool, so the next user finds it
    // there by name.
    if (shown.child) {
        shown.child->SetParent(shown.holder, KeepPose::Local);
        shown.child->SetActive(false);
    }
    if (const auto effects = PlayerVFXManager::Instance())
        effects->ReturnParticletoPool(element, shown.holder);
}

// The calls that would have ended its effects no longer reach this client.
void Monster_Base::OnStopClient() {
    RestoreMaterial();
    // Ends because ReturnEffect erases the entry it is given, with or without a holder.
    while (!activeVFX.empty())
        ReturnEffect(activeVFX.begin()->first);
}
