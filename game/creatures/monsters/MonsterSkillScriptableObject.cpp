/*
 * Loads a skill's asset by the name of its enum member and hands out a copy, so that monsters with
 * the same skill do not share its `UseTime`.
 */
#include "game/creatures/monsters/MonsterSkillScriptableObject.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(MonsterSkillScriptableObject);

std::shared_ptr<MonsterSkillScriptableObject> MonsterSkillScriptableObject::Load(MonsterSkillName name) {
    return Service<Resources>().Require<MonsterSkillScriptableObject>("MonstersSO/_SkillsSO/" + EnumName(name))->Init();
}

std::shared_ptr<MonsterSkillScriptableObject> MonsterSkillScriptableObject::Init() const {
    auto copy = std::make_shared<MonsterSkillScriptableObject>(*this);
    // The copy brings the asset's `UseTime` along, so it goes back to zero here.
    copy->UseTime = 0;
    return copy;
}
