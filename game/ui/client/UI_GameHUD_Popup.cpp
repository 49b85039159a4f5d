/*
 * Hands the display's elements to the engine and answers a few questions about them. Fields passes
 * each listed member to a visitor, and the other methods read those members: one groups a skill
 * slot's elements, one picks a weapon picture, and one keeps a badge in step with noticeList.
 * Other code reaches the view through HudView, which goes by way of UI_Manager and so depends on
 * that class having found its views.
 */
#include "game/ui/client/UI_GameHUD_Popup.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/player/CharacterData.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"
#include "game/ui/client/UI_Manager.h"

// More than one list can hold.
void UI_GameHUD_Popup::Fields(auto&& field){
    // A new element has to be added to one of the two lists, or the visitor never sees it. The
    // members noticeList and redNotice are left out, as they hold state that arises while the game
    // runs.
    ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, HUD, HUD_Menu, HUD_playerImg, HUD_player_Boder_IMG, HUD_Player_Banner_IMG,
                    HUD_PlayernameText, HUD_PlayerUIDText, HUD_Player_Title_Text, HUD_EditProfile_BTN, HUD_Menu_Status,
                    HUD_Menu_Proficiency, HUD_Menu_Skill, HUD_Menu_Craft, HUD_Menu_Rune, HUD_Menu_Map, HUD_Menu_Friends,
                    HUD_Menu_Party, HUD_Menu_Guild, HUD_Menu_Setting, HUD_Menu_Archivement, HUD_Menu_Book,
                    HUD_Menu_Switch, HUD_Menu_Exit, StatusHud_Notice, TRH_menuButton, TRH_mailButton,
                    TRH_inventoryButton, TRH_shopButton, TRH_noticeButton, TRH_eventsButton, TRH_menu_Notice,
                    minimapButton, guideButton, Left_Content, Player_Content, Controller_Content, questButton,
                    chatButton, emoteButton, swapWeaponButton, swapWeaponCooldownText, swapWeaponCooldownImage,
                    cameraRotate, CombatContent, SprintButton, IconWeapon_IMG, Icon_Hand_IMG, Icon_Sword_IMG,
                    Icon_Axe_IMG, Icon_Lance_IMG, HUD_Combat_Skill_Slot_1_BTN, HUD_Combat_Skill_Slot_2_BTN,
                    HUD_Combat_Skill_Slot_3_BTN, HUD_Combat_Skill_Slot_4_BTN, HUD_Combat_Skill_Slot_1_IMG,
                    HUD_Combat_Skill_Slot_2_IMG, HUD_Combat_Skill_Slot_3_IMG, HUD_Combat_Skill_Slot_4_IMG,
                    HUD_Combat_CD_Skill_Slot_1_IMG, HUD_Combat_CD_Skill_Slot_2_IMG, HUD_Combat_CD_Skill_Slot_3_IMG,
                    HUD_Combat_CD_Skill_Slot_4_IMG, HUD_Combat_CD_Txt_Skill_Slot_1_Text,
                    HUD_Combat_CD_Txt_Skill_Slot_2_Text, HUD_Combat_CD_Txt_Skill_Slot_3_Text,
                    HUD_Combat_CD_Txt_Skill_Slot_4_Text)
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, interactpanel, interactedContents, interacted_progression_contents,
                        interacted_progression_bar, interacted_progression_text, obtainedPanel, obtainedContents,
                        consumableSlot1_BTN, consumableSlot2_BTN, close_Short_Panel, CooldownPanel_Slot_1_IMG,
                        CooldownPanel_Slot_2_IMG, consumableSlot1_IMG, consumableSlot2_IMG, CooldownTxt_Slot_1_Text,
                        CooldownTxt_Slot_2_Text, consumableSlot1_Amount_text, consumableSlot2_Amount_text,
                        consumable_Short_Panel, consumable_Content, Add_Icon_Slot1, Add_Icon_Slot2, BackGround_Scene,
                        Header_Bar, Main_Left_Tab, Sub_Left_Tab, BlackgroundCanvas, Chat_BG, InventoryCam, ParticleCam,
                        MapCam, MiniMapCam, PlayerIcon, PlayerIconCollider, ReviveBlackDrop, Dead_Contents,
                        Dead_detailText, DeadButton, buffContainers, buffDescriptionContents, buffDescriptiontext,
                        buffName, SkillDesContent, skill_Name, skill_Description, skill_ManaUsage, skill_CoolDown)}

REGISTER_COMPONENT(UI_GameHUD_Popup);

// Builds the table anew on each call, so it reflects the current members. The result holds its own
// references and outlives the table.
UI_GameHUD_Popup::SkillSlotView UI_GameHUD_Popup::SkillSlot(int number) const {
    const std::array<SkillSlotView, 4> slots{{
        {HUD_Combat_Skill_Slot_1_BTN, HUD_Combat_Skill_Slot_1_IMG, HUD_Combat_CD_Skill_Slot_1_IMG,
         HUD_Combat_CD_Txt_Skill_Slot_1_Text},
        {HUD_Combat_Skill_Slot_2_BTN, HUD_Combat_Skill_Slot_2_IMG, HUD_Combat_CD_Skill_Slot_2_IMG,
         HUD_Combat_CD_Txt_Skill_Slot_2_Text},
        {HUD_Combat_Skill_Slot_3_BTN, HUD_Combat_Skill_Slot_3_IMG, HUD_Combat_CD_Skill_Slot_3_IMG,
         HUD_Combat_CD_Txt_Skill_Slot_3_Text},
        {HUD_Combat_Skill_Slot_4_BTN, HUD_Combat_Skill_Slot_4_IMG, HUD_Combat_CD_Skill_Slot_4_IMG,
         HUD_Combat_CD_Txt_Skill_Slot_4_Text},
    }};
    // Slot 1 is index 0 and slot 4 is index 3. With 0 or 5 the index falls outside the array, and
    // at throws instead of reading past it.
    return slots.at(number - 1);
}

// Goes from the item in the main weapon slot to its model, and from the model's type to a picture.
// It needs a local player whose CharacterData is set.
TexturePtr UI_GameHUD_Popup::GetIconWeapon() const {
    const ItemPtr weapon = LocalPlayer()->CharacterData->Equipments().Get(EquipmentSlots::MainWeapon);
    const auto model = weapon ? TavrinsDataBase::Instance()->GetEquipItemDatabyitemID(weapon->itemModelID) : nullptr;
    // An empty slot and an item without a known model both count as Hand. Types without a case of
    // their own get the hand picture too, so a new kind of weapon needs a case here.
    switch (model ? model->equipable_type : Equipable_type::Hand) {
    case Equipable_type::Axe:
        return Icon_Axe_IMG;
    case Equipable_type::Lance:
        return Icon_Lance_IMG;
    case Equipable_type::Sword:
        return Icon_Sword_IMG;
    default:
        return Icon_Hand_IMG;
    }
}

// Changing noticeList doesn't update the badge by itself, so this has to be called afterwards.
// Repeated calls are harmless: going from no entries to one creates the badge, going from one to
// two does nothing, and going back to none destroys it.
void UI_GameHUD_Popup::CheckRedNotic() {
    if (!noticeList.empty() && !redNotice)
        redNotice = Instantiate(UI_Manager::Instance()->Red_Notice, {.parent = TRH_menuButton->GetObject()});
    else if (noticeList.empty() && redNotice)
        std::exchange(redNotice, nullptr)->Destroy();
}

UI_GameHUD_Popup& HudView() {
    return *UI_Manager::Instance()->HUD_Popup;
}
