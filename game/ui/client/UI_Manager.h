#pragma once

#include "engine/render/Texture.h"
#include "game/core/Singleton.h"

class ItemScriptable;
class UI_BlackSmith_PopUp;
class UI_Chat_PopUp;
class UI_Cooking;
class UI_Dialogue_PopUp;
class UI_Event_PopUp;
class UI_Friend_PopUp;
class UI_GameHUD_Popup;
class UI_Game_PlayerHUD;
class UI_Inventory_PopUp;
class UI_Map_PopUp;
class UI_Marketplace_PopUp;
class UI_PopUpPanel_PopUp;
class UI_Proficiency;
class UI_Quest_PopUp;
class UI_ReceiveItem_Popup;
class UI_Setting_PopUp;
class UI_Shop_PopUp;
class UI_Skill_Pop_Up;
class UI_Status_Popup;
class UI_Storage_Pop_Up;

/// The registry of the in-world views. It finds each by its class among the objects below it,
/// before any of their hooks runs.
class UI_Manager : public Singleton<UI_Manager> {
public:
    Ref<UI_GameHUD_Popup> HUD_Popup;
    Ref<UI_Inventory_PopUp> Inventory_PopUp;
    Ref<UI_Status_Popup> Status_UI;
    Ref<UI_Shop_PopUp> Shop_PopUp;
    Ref<UI_BlackSmith_PopUp> BlackSmith_PopUp;
    Ref<UI_Dialogue_PopUp> Dialogue_PopUp;
    Ref<UI_Quest_PopUp> Quest_PopUp;
    Ref<UI_Game_PlayerHUD> PlayerHUD;
    Ref<UI_Skill_Pop_Up> Skill_PopUp;
    Ref<UI_Proficiency> Proficiency_popup;
    Ref<UI_Cooking> Cooking_PopUp;
    Ref<UI_Storage_Pop_Up> Storage_PopUp;
    Ref<UI_ReceiveItem_Popup> ReceiveItem_Popup;
    Ref<UI_Map_PopUp> Map_PopUp;
    Ref<UI_Friend_PopUp> Friend_PopUp;
    Ref<UI_Event_PopUp> Event_PopUp;
    Ref<UI_PopUpPanel_PopUp> PopUp_PopUp;
    Ref<UI_Chat_PopUp> chat_PopUp;
    Ref<UI_Setting_PopUp> Setting_PopUp;
    Ref<UI_Marketplace_PopUp> Marketplace;

    TemplatePtr Red_Notice;
    FIELDS(Red_Notice)

    /// Puts a backdrop behind a full-screen window and hides the heads-up display, or undoes that.
    void OnActivePanel(bool Active, TexturePtr Bg = nullptr);
    /// A pooled tile with the item's picture on its rarity, without a parent.
    Ref<Object> CreateNormalItemDisplay(const ItemScriptable& item, int qty = 0, int itemlevel = 0);

private:
    void OnCreate() override;
};
