#pragma once

#include "engine/widgets/Widgets.h"
#include "game/core/Engine.h"

namespace engine {
class BoxCollider;
class Camera;
class SpriteRenderer;
}  // namespace engine

/// The elements of the heads-up display. `HUD_Managers` drives some, and the areas they belong to the rest.
class UI_GameHUD_Popup : public Component {
public:
    struct SkillSlotView {
        Ref<Button> button;
        Ref<Image> picture;
        Ref<Image> cooldown;
        Ref<Label> cooldownText;
    };

    /// The whole display, and its drop-down menu.
    Ref<CanvasGroup> HUD, HUD_Menu;

    Ref<Image> HUD_playerImg, HUD_player_Boder_IMG, HUD_Player_Banner_IMG;
    Ref<Label> HUD_PlayernameText, HUD_PlayerUIDText, HUD_Player_Title_Text;
    Ref<Button> HUD_EditProfile_BTN;

    Ref<Button> HUD_Menu_Status, HUD_Menu_Proficiency, HUD_Menu_Skill, HUD_Menu_Craft, HUD_Menu_Rune, HUD_Menu_Map,
        HUD_Menu_Friends, HUD_Menu_Party, HUD_Menu_Guild, HUD_Menu_Setting, HUD_Menu_Archivement, HUD_Menu_Book,
        HUD_Menu_Switch, HUD_Menu_Exit;
    Ref<Object> StatusHud_Notice;

    Ref<Button> TRH_menuButton, TRH_mailButton, TRH_inventoryButton, TRH_shopButton, TRH_noticeButton, TRH_eventsButton;
    Ref<Object> TRH_menu_Notice;
    Ref<Button> minimapButton, guideButton;

    Ref<Object> Left_Content, Player_Content, Controller_Content;
    Ref<Button> questButton, chatButton, emoteButton, swapWeaponButton;
    Ref<Label> swapWeaponCooldownText;
    Ref<Image> swapWeaponCooldownImage;
    /// `cameraRotate` is the area in which a drag turns the camera.
    Ref<Object> cameraRotate, CombatContent, SprintButton;

    Ref<Image> IconWeapon_IMG;
    TexturePtr Icon_Hand_IMG, Icon_Sword_IMG, Icon_Axe_IMG, Icon_Lance_IMG;

    Ref<Button> HUD_Combat_Skill_Slot_1_BTN, HUD_Combat_Skill_Slot_2_BTN, HUD_Combat_Skill_Slot_3_BTN,
        HUD_Combat_Skill_Slot_4_BTN;
    Ref<Image> HUD_Combat_Skill_Slot_1_IMG, HUD_Combat_Skill_Slot_2_IMG, HUD_Combat_Skill_Slot_3_IMG,
        HUD_Combat_Skill_Slot_4_IMG;
    Ref<Image> HUD_Combat_CD_Skill_Slot_1_IMG, HUD_Combat_CD_Skill_Slot_2_IMG, HUD_Combat_CD_Skill_Slot_3_IMG,
        HUD_Combat_CD_Skill_Slot_4_IMG;
    Ref<Label> HUD_Combat_CD_Txt_Skill_Slot_1_Text, HUD_Combat_CD_Txt_Skill_Slot_2_Text,
        HUD_Combat_CD_Txt_Skill_Slot_3_Text, HUD_Combat_CD_Txt_Skill_Slot_4_Text;

    Ref<ScrollView> interactpanel;
    Ref<Object> interactedContents, interacted_progression_contents;
    Ref<Image> interacted_progression_bar;
    Ref<Label> interacted_progression_text;

    Ref<Object> obtainedPanel, obtainedContents;

    Ref<Button> consumableSlot1_BTN, consumableSlot2_BTN, close_Short_Panel;
    Ref<Image> CooldownPanel_Slot_1_IMG, CooldownPanel_Slot_2_IMG, consumableSlot1_IMG, consumableSlot2_IMG;
    Ref<Label> CooldownTxt_Slot_1_Text, CooldownTxt_Slot_2_Text, consumableSlot1_Amount_text,
        consumableSlot2_Amount_text;
    Ref<Object> consumable_Short_Panel, consumable_Content, Add_Icon_Slot1, Add_Icon_Slot2;

    Ref<Image> BackGround_Scene, Header_Bar, Main_Left_Tab, Sub_Left_Tab;
    Ref<Canvas> BlackgroundCanvas;
    Ref<Object> Chat_BG;
    /// The rig of the bag's preview; the camera is on its first child.
    TemplatePtr InventoryCam;

    Ref<Camera> ParticleCam, MapCam, MiniMapCam;
    /// At first a hidden original; the bag puts its copy under the player here.
    Ref<SpriteRenderer> PlayerIcon;
    Ref<BoxCollider> PlayerIconCollider;

    std::vector<Ref<Object>> noticeList;

    Ref<CanvasGroup> ReviveBlackDrop;
    Ref<Object> Dead_Contents;
    Ref<Label> Dead_detailText;
    Ref<Button> DeadButton;

    Ref<Grid> buffContainers;
    Ref<Object> buffDescriptionContents;
    Ref<Label> buffDescriptiontext, buffName;

    Ref<Object> SkillDesContent;
    Ref<Label> skill_Name, skill_Description, skill_ManaUsage, skill_CoolDown;

    void Fields(auto&& field);

    /// The elements of one skill slot, numbered from 1 to 4.
    SkillSlotView SkillSlot(int number) const;
    /// The picture for the kind of weapon in the local player's hand.
    TexturePtr GetIconWeapon() const;
    /// Badges the menu button while `noticeList` has entries.
    void CheckRedNotic();

    OPERATIONS(CheckRedNotic)

private:
    Ref<Object> redNotice;
};

/// The view of the running world; throws outside it.
UI_GameHUD_Popup& HudView();
