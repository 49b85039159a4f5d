#include "game/creatures/monsters/MonsterUI.h"

#include "engine/content/Registry.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Label.h"
#include "game/creatures/monsters/Monster_Base.h"

REGISTER_COMPONENT(MonsterUI);

void MonsterUI::SetInfo(const Monster_Base& monster) {
    enemyNameTextmesh->text = fmt::format("Lv.{} {}", monster.level.Get(), monster.base_data->Name);
}

void MonsterUI::UpdateEnemyHealth(float fill) {
    Health->fill = fill;
    // The bar of one wounded and still standing tells how a fight goes, and is read where it lies across the player.
    if (const Ref<CanvasSpacing> spacing = GetComponent<CanvasSpacing>())
        spacing->readAcrossTheFollowed = fill > 0 && fill < 1;
}

void MonsterUI::UpdateEnemyShield(float fill) {
    Shield->fill = fill;
}
