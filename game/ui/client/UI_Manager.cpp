/*
 * Collects the in-world views once, on creation, so that other code can reach them through this
 * singleton. It also switches between the heads-up display and a full-screen window, and dresses
 * pooled tiles for items. Both of these rely on other singletons being there when they are called.
 */
#include "game/ui/client/UI_Manager.h"

#include "engine/content/Registry.h"
#include "game/combat/client/UI_Skill_Pop_Up.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/client/UI_Event_PopUp.h"
#include "game/core/client/UI_PopUpPanel_PopUp.h"
#include "game/core/client/UI_ReceiveItem_Popup.h"
#include "game/items/client/ItemUIDisplayer.h"
#include "game/items/client/UI_Inventory_PopUp.h"
#include "game/items/client/UI_Storage_Pop_Up.h"
#include "game/progression/client/UI_Proficiency.h"
#include "game/progression/client/UI_Status_Popup.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/map/UI_Map_PopUp.h"
#include "game/social/client/UI_Chat_PopUp.h"
#include "game/social/client/friends/UI_Friend_PopUp.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/trade/client/market/UI_Marketplace_PopUp.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/settings/UI_Setting_PopUp.h"

REGISTER_COMPONENT(UI_Manager);

void UI_Manager::OnCreate() {
    Singleton::OnCreate();
    // The view's class is deduced from the member passed in, so the member's declared type decides
    // what is searched for. Inactive objects are included, since a window may be closed at this
    // point. A new view needs both a member and a call below.
    const auto find = [this]<class View>(Ref<View>& view) { view = GetComponentInChildren<View>(Inactive::Include); };
    find(HUD_Popup);
    find(Inventory_PopUp);
    find(Status_UI);
    find(Shop_PopUp);
    find(BlackSmith_PopUp);
    find(Dialogue_PopUp);
    find(Quest_PopUp);
    find(PlayerHUD);
    find(Skill_PopUp);
    find(Proficiency_popup);
    find(Cooking_PopUp);
    find(Storage_PopUp);
    find(ReceiveItem_Popup);
    find(Map_PopUp);
    find(Friend_PopUp);
    find(Event_PopUp);
    find(PopUp_PopUp);
    find(chat_PopUp);
    find(Setting_PopUp);
    find(Marketplace);
}

// The display and the quest navigation get the opposite of the backdrop's state. Undoing without a
// picture also clears the backdrop's old one.
void UI_Manager::OnActivePanel(bool Active, TexturePtr Bg) {
    HUD_Popup->BlackgroundCanvas->SetActive(Active);
    HUD_Popup->BackGround_Scene->SetActive(Active);
    HUD_Popup->BackGround_Scene->picture = std::move(Bg);
    HUD_Popup->HUD->SetActive(!Active);
    QuestManager::Instance()->DisplayQuestNavigation(!Active);
    // Opening a window closes the chat panel, but undoing that doesn't open it again.
    if (Active)
        chat_PopUp->chatPanel->SetActive(false);
}

// The quantity and the level are ignored. The caller has to give the tile a parent.
Ref<Object> UI_Manager::CreateNormalItemDisplay(const ItemScriptable& item, int, int) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    const Ref<Object> tile = ObjectPoolManager::Instance()->GetUIObjectInPool(PoolKeys::normalItems, nullptr);
    const Ref<ItemUIDisplayer> displayer = tile->GetComponent<ItemUIDisplayer>();
    // Both pictures are set each time, because a pooled tile may still carry those of its last
    // use.
    displayer->ItemImage->picture = data.GetItemImageByID(item.itemId);
    displayer->ItemBGImage->picture = data.GetItemBGByRarity(item.rarity);
    return tile;
}
