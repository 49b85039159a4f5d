/*
 * Starts the client's in-world managers in two passes, one on each side of loading the character
 * record: first the data, the pools and the windows, then the player's own parts and the quests.
 * Both passes use `Player` without a check, so it must be set before either runs. The free
 * functions at the end tell others who the local player is, and accept that there may be none.
 */
#include "game/core/client/LocalClientGameManagers.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "game/combat/PlayerElemental.h"
#include "game/combat/client/PlayerCombatStateController.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/InventoryManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/progression/PlayerBuffs.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/progression/client/ProficiencyManager.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/social/PlayerChat.h"
#include "game/social/client/NewChatManager.h"
#include "game/social/client/PartyMainUI.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "game/ui/client/effects/PlayerVFXManager.h"

REGISTER_COMPONENT(LocalClientGameManagers);

void LocalClientGameManagers::InitializedGame() {
    TavrinsDataBase::Instance()->GeneratedDatabase();
    // A pool that has not been built throws when asked for an object, so the pools come before the
    // managers that may draw on them.
    ObjectPoolManager::Instance()->GererateAllObjectPools();
    PlayerVFXManager::Instance()->LocalInitialized();
    DamagePopupManager::Instance()->GenerateDMGPopUp();
    CombatStateController =
        Instantiate<PlayerCombatStateController>(combatStateTemplate, {.parent = Player->GetObject()});

    InventoryManager::Instance()->InitializedLocalInventoryManagers();
    ProficiencyManager::Instance()->LocalInitialized();
    // The controller was created above, under the player, but starts only after the inventory and
    // the proficiencies.
    CombatStateController->LocalInitialized();
    HUD_Managers::Instance()->InitializedHUD();
    Skill_Manager::Instance()->LocalInitialized();
    Cutscene_Manager::Instance()->InitButton();
    BlackSmith_Manager::Instance()->LocalInitialized();
    ShopManager::Instance()->LocalInitialized();
    Cooking_Manager::Instance()->InitSystem();
    PlayerStatusManager::Instance()->InitializedLocalStatusManager();
    Map_Manager::Instance()->Initialized();
    PartyMainUI::Instance()->InitializedPartyUI();
    NewChatManager::Instance()->InitializedLocalChat();
}

void LocalClientGameManagers::InitializedPlayer() {
    // Nothing here catches an exception, so a step that throws leaves the later ones undone, the
    // quests' start among them.
    Player->PlayerOutfit()->LocalInitialized();
    Player->PlayerBuff()->LocalInitialized();
    Player->Elemental()->LoaclInitialized();
    Player->InitializedOwnerComponents();
    Player->TavrinStateMachine->Initialized();
    Player->PlayerChat->Initialized();
    QuestManager::Instance()->Initialized();
}

Ref<PlayerComponents> LocalPlayer() {
    const auto managers = LocalClientGameManagers::Instance();
    // A missing manager and an unset `Player` both give an empty reference, so callers have one
    // thing to test.
    return managers ? managers->Player : nullptr;
}

bool IsLocalPlayer(const Collider& collider) {
    const Ref<PlayerComponents> player = LocalPlayer();
    // Compares the owning objects by address: a collider on a child of the player belongs to
    // another object and gives false, as does having no local player.
    return player && &collider.GetObject() == &player->GetObject();
}
