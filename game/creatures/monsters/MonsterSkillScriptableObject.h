#pragma once

#include "game/creatures/CreatureSkill.h"

/// A member's name is also the name of its asset.
enum class MonsterSkillName {
    None,
    CrabSmash,
    CrabSpin,
    CrabSpray,
    SpiderWeb,
    SpiderVenomBite,
    WerewolfEarthSpike,
    WerewolfHowl,
    WerewolfPounce,
    ForestWitchLaser,
    ForestWitchPhase,
    ForestWitchSoulReap,
    WitchQueenOrb,
    WitchQueenGrasp,
    WitchQueenWrath,
    OrcSlam,
    OrcTackle
};

/// One skill of a monster.
class MonsterSkillScriptableObject : public CreatureSkill {
public:
    MonsterSkillName SkillName = MonsterSkillName::None;
    FIELDS_WITH_BASE(CreatureSkill, SkillName)

    /// A fresh copy of the named asset; throws if there is none.
    static std::shared_ptr<MonsterSkillScriptableObject> Load(MonsterSkillName name);
    /// A copy that has never been used.
    std::shared_ptr<MonsterSkillScriptableObject> Init() const;
};
