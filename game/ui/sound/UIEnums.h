/*
 * Names the interface sounds in one enumeration for each screen. UISound finds a sound by text, so
 * the spelling of a member counts and its numeric value does not: UI_Cooking_Botton must be
 * written the same way in the asset.
 */
#pragma once

/// The interface sounds, by screen. A member's name is its key in the asset "UISoundRef".
namespace UIEnums {

enum class Combat { UI_Critical };
enum class Blacksmith { UI_Enchanting_End, UI_Enchanting_Start, UI_Repair_Item };
enum class Cooking {
    UI_Cooking_Animation,
    UI_Cooking_Botton,
    UI_Cooking_Successful,
    UI_Cooking_Bake,
    UI_Cooking_Boil,
    UI_Cooking_fail,
    UI_Cooking_Grill,
    UI_Cooking_StirFry,
};
// The end of the text plays the event of its loop, which UISound enters under both names.
enum class Dialogue { UI_Dialouge_Select, UI_Dialouge_Text_Loop, UI_Dialouge_Text_End };
enum class HUD {
    UI_EnterInventory_Button,
    UI_Invite_Player,
    UI_Level_Up,
    UI_Menu_UI_Button,
    UI_Open_Map,
    UI_Shop_UI_Button,
    UI_Warning_PopUp,
    UI_Heal,
    UI_HealPotion,
};
enum class Inventory { UI_Confirm_Discard_Item_Button, UI_EquipItem_Button, UI_LockItem, UI_UnlockItem };
enum class Login { UI_Enter_Character_Lobby, UI_StartGame_Button };
// Zoom_End is tied to Zoom_Loop in the same way. Renaming either means changing LoopEnds in
// UISound.cpp too, where the names are strings that the compiler cannot check.
enum class Map { UI_Map_Teloport_Confirm, Zoom_Loop, Zoom_End };
enum class Pin { UI_EnterPin };
enum class PlayerAppearance {
    UI_AddNewCharacter_Button,
    UI_ChangeColor_Eye,
    UI_ChangeColor_Hair,
    UI_Confirm_Create_Character,
    UI_Create_Character,
    UI_Random_Appearance,
};
enum class Proficiency { UI_Proficiency, UI_Proficiency_up };
enum class Quest { UI_Quest_Complete_PopUp, UI_Quest_PopUp, UI_Quest_Select };
enum class Shop { UI_Buy_Button, UI_Sell_Confirm_Button };
enum class Skill { UI_Close_Skill_Slot, UI_Open_Skill_Slot, UI_Select_Skill, UI_Select_Skill_Slot, UI_Swap_Slot };
enum class UniversalUI {
    UI_Cancel,
    UI_Confirm,
    UI_Decrease_Button,
    UI_Deselect_Button,
    UI_Increase_Button,
    UI_Select,
    UI_Select_Page,
    UI_Typing,
};
enum class GameWorld { openPole };

}  // namespace UIEnums
