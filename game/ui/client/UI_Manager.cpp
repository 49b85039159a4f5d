#include "game/ui/client/UI_Manager.h"

#include "engine/content/Registry.h"
#include "game/core/client/ObjectPoolManager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/client/ItemUIDisplayer.h"
#include "game/quests/client/QuestManager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

REGISTER_COMPONENT(UI_Manager);

void UI_Manager::OnCreate() {
    Singleton::OnCreate();
    const auto find = [this]<class View>(Ref<View>& view) { view = GetComponentInChildren<View>(Inactive::Include); };
    find(HUD_Popup);
}

void UI_Manager::OnActivePanel(bool Active, TexturePtr Bg) {
    HUD_Popup->BlackgroundCanvas->SetActive(Active);
    HUD_Popup->BackGround_Scene->SetActive(Active);
    HUD_Popup->BackGround_Scene->picture = std::move(Bg);
    HUD_Popup->HUD->SetActive(!Active);
    QuestManager::Instance()->DisplayQuestNavigation(!Active);
    if (Active)
        chat_PopUp->chatPanel->SetActive(false);
}

Ref<Object> UI_Manager::CreateNormalItemDisplay(const ItemScriptable& item, int, int) {
    const TavrinsDataBase& data = *TavrinsDataBase::Instance();
    const Ref<Object> tile = ObjectPoolManager::Instance()->GetUIObjectInPool(PoolKeys::normalItems, nullptr);
    const Ref<ItemUIDisplayer> displayer = tile->GetComponent<ItemUIDisplayer>();
    displayer->ItemImage->picture = data.GetItemImageByID(item.itemId);
    displayer->ItemBGImage->picture = data.GetItemBGByRarity(item.rarity);
    return tile;
}
