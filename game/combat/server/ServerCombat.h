#pragma once

#include "engine/netcode/Connection.h"
#include "game/combat/HitTargets.h"
#include "game/combat/SkillScriptable.h"

class IMonster;
class PlayerCombatManagers;
class PlayerComponents;

/// The judge of every hit. A client only names what it touched; whether a hit lands, and what it deals to a
/// monster or to a player, is decided here. An operation for a connection without a player does nothing.
class ServerCombat : public Component {
public:
    /// No weapon or element reaches this far, even with the lag of both the attacker and the target.
    static constexpr float MaxHitDistance = 30;

    struct Roll {
        float damage = 0;
        bool isCrit = false;
    };

    /// The largest share of a hit that chance takes away.
    float MaxVarianceRate = 0.2f;
    float noweaponMultiplier = 0.5f;

    /// One swing: the weapon's record, and one for each of its elements.
    void ProcessCombatDamage(const Connection& conn, const std::vector<HitTargets>& records) const;
    /// One hit of a skill that the server has let the player cast.
    void ProcessSkillDamaged(const Connection& conn, const HitTargets& hit, const SkillDamageModifier& modifier) const;

    /// Damage before the player's defence. An immortal or dead player takes none.
    void DamagedPlayer(const Connection& conn, float damage) const;
    /// Damage after the defence.
    void HandlePlayerTakeDamage(const Connection& conn, float damage) const;
    /// The nearest unlocked landmark, or else the scene's spawn point.
    static Vec3 GetSpawnPos(const PlayerComponents& player);

    /// Hands a player's damage to a monster, which applies its own defence.
    static void Hurt(IMonster& monster, float damage, const Connection& attacker);

    static bool IsMissHit(float accuracy, float evasion, float evasionScaling, bool weaponBroken);
    static bool CalculateCriticalChance(float critRate);
    static Roll CalculateDamageOutput(float critRate, float critDamage, float baseDamage, float varianceRate);
    static float CalculateVarianceDamage(float damage, float varianceRate);
    static float CalculatePlayerDamageTaken(float damage, float defence) { return damage / (0.025f * defence + 1); }

private:
    void IdentifyDamageType(PlayerComponents& player, Element element, const std::vector<Text>& ids) const;
    void ProcessPhysicalDamage(PlayerComponents& player, const std::vector<Text>& ids) const;
    static void ProcessElementalDamage(PlayerComponents& player, Element element, const std::vector<Text>& ids);
    DamagedStruct Strike(PlayerComponents& player, const Text& id, IMonster& monster, float baseDamage,
                         float multiplier) const;
    static void OnAttackHitted(const PlayerComponents& player);
    static void DisplayDamageOnClient(const PlayerComponents& player, std::vector<DamagedStruct> records);
    static void HandleDieCheck(PlayerCombatManagers& combat);
    static void SetSpawnPosition(PlayerCombatManagers& combat);
};
