// How a monster hurts players and companions.

#include "engine/base/Random.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/creatures/monsters/Monster_Projectile.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerStat.h"

// Runs on the server while the monster lives. Each collider found in the attack sphere gets its
// own DoDamage call, and so its own hit roll.
void Monster_Base::CheckAttackHit(float) {
    if (IsClient() || IsDead)
        return;
    for (const Ref<Collider>& collider :
         Physics::OverlapSphere(attack_point->Position(), attack_radius, attack_layer)) {
        DoDamage(collider->GetObject(), Atk(), base_data->basic_attack_sound);
        PlaySound(Sounds::Attack);
    }
}

void Monster_Base::DoDamage(Object& target, float damageAmount, int soundID) {
    if (IsClient())
        return;
    // The target may be a player or a companion. StrikePlayer returns early if it has no
    // PlayerComponents, so callers need not sort their targets first.
    StrikePlayer(target, damageAmount, soundID, IsBossKind());
    if (const auto companion = target.GetComponent<Tavrin::NPC::NPC_Base>())
        companion->TakeDamage(damageAmount, this);
}

void Monster_Base::StrikePlayer(Object& target, float damageAmount, int soundID, bool withBossMusic) {
    const auto player = target.GetComponent<PlayerComponents>();
    // A player who is still being loaded has no stats yet.
    if (IsClient() || !player || !player->CharacterData || !player->CharacterData->IsLoaded())
        return;
    // Accuracy 80 against evasion 20 gives 80 / (20 + 80) * 100 = 80, so a roll of 80 or more
    // misses. With evasion 0 the chance is 100.
    const float hitChance = Acc() / (player->CharacterData->PlayerStat->Get(Stat::EVA) + Acc()) * 100;
    const bool missed = Random().Range(0.0f, 100.0f) >= hitChance;
    // Done before the miss is applied, so a boss that misses still becomes the target of this
    // player's boss bar.
    if (withBossMusic)
        SetTatgetBGM(player->Owner(), player);
    // A miss still goes through TakeDamage, with 0 damage. Only the hit sound is held back.
    player->PlayerCombat()->TakeDamage(missed ? 0 : damageAmount);
    if (!missed)
        player->PlayerCombat()->PlayPlayerGotHitSound(soundID);
}

void Monster_Base::HitWithSkill(Object& target, const MonsterSkillScriptableObject& skill) {
    // The factor scales the plain attack value: attack 50 with a SkillFactor of 1.5 deals 75
    // before the target's own reductions.
    DoDamage(target, Atk() * skill.SkillFactor, skill.SkillSoundID);
}

void Monster_Base::HitArea(const std::vector<Ref<Collider>>& found, int skillIndex) {
    // At least two colliders must have been found before anyone is hurt. HitSphere and HitSweep
    // both pass through this check.
    if (IsDead || found.size() < 2)
        return;
    for (const Ref<Collider>& collider : found)
        HitWithSkill(collider->GetObject(), GetSkill(skillIndex));
}

void Monster_Base::HitSphere(Vec3 center, float radius, int skillIndex) {
    if (IsServer())
        HitArea(Physics::OverlapSphere(center, radius, attack_layer), skillIndex);
}

// Sweeps a box from the monster along its forward direction, then reduces the hits to their
// colliders so that HitArea can treat them like those of a sphere.
void Monster_Base::HitSweep(Vec3 halfExtents, float distance, int skillIndex) {
    if (IsClient())
        return;
    std::vector<Ref<Collider>> found;
    for (const RaycastHit& hit :
         Physics::BoxCastAll(Position(), halfExtents, {}, GetObject().Forward(), distance, attack_layer))
        found.push_back(hit.collider);
    // The same threshold as in HitArea, so names are logged only for a sweep with enough colliders
    // to hurt someone.
    if (found.size() >= 2)
        for (const Ref<Collider>& collider : found)
            LogInfo("{} {}", collider->GetObject().Name(), GetObject().Name());
    HitArea(found, skillIndex);
}

// Works on both sides: a client only plays the muzzle particles, while the server creates the
// projectile that does the harm.
void Monster_Base::Shoot() {
    if (IsClient()) {
        if (projectilePS)
            projectilePS->Play();
        return;
    }
    if (!projectile || IsDead)
        return;
    PlaySound(Sounds::Attack);
    const auto shot = Instantiate<Monster_Projectile>(
        projectile, {.position = attack_point->Position(), .rotation = attack_point->Rotation()});
    // The owner is set before the network spawn, so the projectile is never spawned without
    // knowing whose it is.
    shot->owner = this;
    Service<NetworkServer>().Spawn(shot->GetObject());
}
