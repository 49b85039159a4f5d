#pragma once

#include "game/creatures/CreatureSkill.h"

/// A member's name is also the name of its asset.
enum class NPCSkillName { None, Taunt };

/// One skill of a companion.
class NPCSkillScriptable : public CreatureSkill {
public:
    NPCSkillName SkillName = NPCSkillName::None;
    FIELDS_WITH_BASE(CreatureSkill, SkillName)

    /// A copy that has never been used.
    std::shared_ptr<NPCSkillScriptable> Init() const {
        auto copy = std::make_shared<NPCSkillScriptable>(*this);
        copy->UseTime = 0;
        return copy;
    }
};
