#pragma once

#include "game/combat/Element.h"
#include "game/combat/WeaponType.h"
#include "game/core/Engine.h"
#include "game/progression/OperationType.h"
#include "game/progression/Stat.h"

/// A side effect that a hit names. It travels with the hit, but no rule applies it.
struct SkillEffectModifier {
    enum class EffectKey {
        None,
        Blind,
        Curse,
        Confuse,
        Disarm,
        Freeze,
        Fear,
        Knockback,
        KnockUp,
        Obscurse,
        Paralyse,
        Root,
        Slow,
        Stun,
        Silence,
        Taunt
    };

    EffectKey effectKey = EffectKey::None;
    float effectChance = 0;
    float effectDuration = 0;
    FIELDS(effectKey, effectChance, effectDuration)
};

/// One hit of a skill: `fixedDamage`, plus `multiplierDamage` times the attack, or with an element,
/// times the wielder's damage of that element.
struct SkillDamageModifier {
    static constexpr bool HasNullFlag = true;

    float fixedDamage = 0;
    float multiplierDamage = 0;
    std::optional<SkillEffectModifier> effectModifier;
    Element element = Element::NONE;
    FIELDS(fixedDamage, multiplierDamage, effectModifier, element)
};

/// The definition of a skill.
class SkillScriptable : public Asset {
public:
    enum class SkillType { Active, Passive, Buff, Support };
    using DamageModifier = SkillDamageModifier;
    using EffectModifier = SkillEffectModifier;
    using EffectKey = SkillEffectModifier::EffectKey;

    /// A stat change of a buff. Every operation but `FLAT_ADD` counts in percent.
    struct SkillStatus {
        static constexpr bool HasNullFlag = true;

        Stat statusType = Stat::STR;
        OperationType operationType = OperationType::FLAT_ADD;
        float value = 0;
        FIELDS(statusType, operationType, value)
    };

    WeaponType requireWeaponType = WeaponType::None;
    SkillType skillType = SkillType::Active;
    /// Also names its icon. Its last three characters are its number in the skill list.
    Text skillId;
    /// The backend's id; known on the server only.
    Text skillMasterId;
    /// Also names its preview video.
    Text skillName;
    Text skillDesciption;
    /// The animator state that plays it.
    Text skillAnimName;
    float skillDuration = 0;
    float skillCooldown = 0;
    float manaUsage = 0;
    bool canMove = false;
    List<SkillStatus> skillStatuses;
    /// In the order of the hits; hits beyond the last entry use the last.
    List<DamageModifier> skillDamageModifier;
    FIELDS(requireWeaponType, skillType, skillId, skillMasterId, skillName, skillDesciption, skillAnimName,
           skillDuration, skillCooldown, manaUsage, canMove, skillStatuses, skillDamageModifier)
};

using SkillPtr = std::shared_ptr<SkillScriptable>;
