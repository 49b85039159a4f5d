/*
 * Sets a skill entry's picture to the item image that the database holds for the id.
 */
#include "game/combat/client/Skill_Item_Display.h"

#include "engine/content/Registry.h"
#include "game/core/client/TavrinsDataBase.h"

REGISTER_COMPONENT(Skill_Item_Display);

void Skill_Item_Display::Init(const std::string& id) {
    skillImage->picture = TavrinsDataBase::Instance()->GetItemImageByID(id);
}
