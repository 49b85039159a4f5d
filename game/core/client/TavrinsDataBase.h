/*
 * Declares the shared registry that turns ids into definitions, pictures, clips and meshes, and
 * rarities into backgrounds and colours. Single textures are fields offered to a visitor, while
 * the tables are filled by one loading call that has to come before look-ups in them. Most getters
 * are const and hand out shared pointers, so callers must check for null where no fallback is
 * given. The colour functions are static and need no loaded data.
 */
#pragma once

#include "engine/render/Texture.h"
#include "game/core/EquipmentMeshes.h"
#include "game/core/Singleton.h"
#include "game/items/ItemScriptable.h"
#include "game/progression/Proficiency.h"

namespace engine {
// Forward declarations are enough here, because the types appear only inside shared pointers. Code
// that uses their members must include their headers.
class VideoClip;
struct Mesh;
}  // namespace engine

class Equipable_ScriptableObject;
class Map_Scriptable;
class ProficiencyScriptable;
class QuestScriptable;
class SkillScriptable;

/// The client's read-only registry of definitions and art in the world. A look-up never fails: an unknown key
/// gives null or the stated fallback.
class TavrinsDataBase : public Singleton<TavrinsDataBase>, public EquipmentMeshes {
public:
    template <class T>
    using Table = OrderedMap<std::string, std::shared_ptr<T>>;

    // The first five are chosen by GetItemBGByRarity; emptyBGItem is not part of that choice.
    TexturePtr commonBgItem, unCommonBgItem, rareBgItem, epicBgItem, legendaryBgItem, emptyBGItem;
    TexturePtr longitemBG_default, longitemBG_selected;
    TexturePtr all_sorting_selected, weapon_sorting_selected, equipments_sorting_selected, consumables_sorting_selected,
        material_sorting_selected, rune_sorting_selected, keyitem_sorting_selected;
    TexturePtr all_sorting, weapon_sorting, equipments_sorting, consumables_sorting, material_sorting, rune_sorting,
        keyitem_sorting, Default_Sorting, Selected_Sorting;
    TexturePtr unselectedLoadOutIcon, selectedLoadOutIcon;
    TexturePtr chatIcon, woodCuttingIcon, fishingicon, boxIcon, mapIcon, miningIcon, pickUpIcon, blacksmithIcon,
        shopIcon;
    TexturePtr TRH_U_menuicon, TRH_U_mailicon, TRH_U_bagicon, TRH_U_shopicon, TRH_U_noticeicon, TRH_U_eventicon;
    TexturePtr INV_Side_On, INV_Side_Off, INV_Side_BagOn, INV_Side_BagOff, INV_Side_StatusOn, INV_Side_StatusOff;
    TexturePtr LockedIcon, UnLockedIcon;
    // Skill_BG doubles as the fallback of GetBgScene, and Friend_BG has no state there.
    TexturePtr Skill_BG, Shop_BG, Blacksmith_BG, Profi_BG, Cooking_BG, Friend_BG;
    // Bag_Icon is also the fallback for item pictures and buff icons, so replacing it changes
    // those too.
    TexturePtr BG_Buff, BG_DeBuff, Bag_Icon, BrokenItem_Icon, default_StateBTN, select_StateBTN;
    TexturePtr profile_BG_Green, profile_BG_Red, profile_BG_Blue, profile_BG_Yellow;
    TexturePtr profile_S_BG_Green, profile_S_BG_Red, profile_S_BG_Blue, profile_S_BG_Yellow;
    // The body is in the source file, so this template can be instantiated only where that body is
    // visible.
    void Fields(auto&& field);

    Table<ItemScriptable> ItemsDictionary;
    Table<SkillScriptable> SkillDictionary;
    Table<QuestScriptable> MainQuestDictionary, SubQuestDictionary, DailyQuestDictionary;
    Table<Map_Scriptable> MapDictionary;
    // Border_Player and Banner_Player are filled from one folder, split by the start of the file
    // name.
    Table<Texture> ItemSpriteDictionary, Border_Player, Banner_Player;
    Table<VideoClip> VideoSkillDictionary;
    // Keyed by the model's file name but looked up by item id, so the two must match.
    Table<const Mesh> WeaponMeshDictionary;
    // Keyed by the enum value each asset carries, not by a string id.
    OrderedMap<Proficiency, std::shared_ptr<ProficiencyScriptable>> ProficienciesRewards;
    // Each id maps to itself, as Title3 to "Title3".
    OrderedMap<std::string, std::string> Title;

    /// Fills every table, once for each entry into the world. Of two assets with one key, the second is reported.
    void GeneratedDatabase();

    /// These three also take the name of a copy, with "(Clone)".
    ItemModel GetItemDatabyitemID(std::string_view id) const;
    std::shared_ptr<Equipable_ScriptableObject> GetEquipItemDatabyitemID(std::string_view id) const;
    std::shared_ptr<Map_Scriptable> GetLandMarkDatabyID(std::string_view id) const;
    // Takes the exact id; a copy's name is not stripped here.
    std::shared_ptr<SkillScriptable> GetSkillDatabySkillID(const std::string& id) const;
    /// The id's first letter chooses the table.
    std::shared_ptr<QuestScriptable> GetQuestDictionary(const std::string& questID) const;
    std::shared_ptr<VideoClip> GetVideo(const std::string& name) const;
    std::shared_ptr<const Mesh> GetWeaponMeshByItemId(const std::string& itemID) const;

    /// `Bag_Icon` for an item without a picture.
    TexturePtr GetItemImageByID(const std::string& itemID) const;
    // An undefined rarity gets the common background.
    TexturePtr GetItemBGByRarity(Rarity rarity) const;
    // Any key but "BrokenItem" gives `Bag_Icon`.
    TexturePtr GetBuffIconWithKey(std::string_view key) const;
    TexturePtr GetBgScene(std::string_view state) const;
    TexturePtr GetSortingBTNSprite(bool isDefault) const { return isDefault ? Default_Sorting : Selected_Sorting; }
    TexturePtr GetBorderplayer(const std::string& id) const { return Border_Player.Get(id); }
    TexturePtr GetFullBannerPlayer(const std::string& id) const { return Banner_Player.Get(id); }
    std::string GetTitle(const std::string& id) const { return Title.Get(id); }

    static std::string GetRarityBorderColorCode(Rarity rarity);
    static std::string GetRarityTextColorCode(Rarity rarity);
    // Goes through the hex text, so both forms always agree: Rare is "#0092e5", that is red 0,
    // green 146, blue 229.
    static Color GetColorBorderByRarity(Rarity rarity) { return GetColorByColorCode(GetRarityBorderColorCode(rarity)); }
    static Color GetColorTextByRarity(Rarity rarity) { return GetColorByColorCode(GetRarityTextColorCode(rarity)); }
    static Color GetColorByColorCode(std::string_view code);

private:
    void LoadPictures();
    // A weapon model without meshes gets no entry, so its look-up gives null.
    void LoadMeshes();
};
