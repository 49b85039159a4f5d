/*
 * Loads definitions and art from resource folders into tables, then answers look-ups by id, name
 * or rarity. Definitions are keyed by a field of the asset itself, pictures, clips and weapon
 * models by the last part of their path. Both routes end in one helper that keeps the first entry
 * for a key and reports a later one. The getters only read, so the tables must be filled before an
 * id can be found.
 */
#include "game/core/client/TavrinsDataBase.h"

#include "engine/base/Strings.h"
#include "engine/content/Model.h"
#include "engine/content/Registry.h"
#include "engine/video/VideoClip.h"
#include "game/combat/SkillScriptable.h"
#include "game/items/Equipable_ScriptableObject.h"
#include "game/progression/ProficiencyScriptable.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/QuestScriptable.h"

// Lists the single textures only; the tables stay out because GeneratedDatabase fills them. A
// texture added to the class must be added here too, or the visitor never sees it.
void TavrinsDataBase::Fields(auto&& field){
    ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, commonBgItem, unCommonBgItem, rareBgItem, epicBgItem, legendaryBgItem,
                    emptyBGItem, longitemBG_default, longitemBG_selected, all_sorting_selected, weapon_sorting_selected,
                    equipments_sorting_selected, consumables_sorting_selected, material_sorting_selected,
                    rune_sorting_selected, keyitem_sorting_selected, all_sorting, weapon_sorting, equipments_sorting,
                    consumables_sorting, material_sorting, rune_sorting, keyitem_sorting, Default_Sorting,
                    Selected_Sorting, unselectedLoadOutIcon, selectedLoadOutIcon, chatIcon, woodCuttingIcon,
                    fishingicon, boxIcon, mapIcon, miningIcon, pickUpIcon, blacksmithIcon, shopIcon)
        ENGINE_FOR_EACH(ENGINE_VISIT_FIELD, TRH_U_menuicon, TRH_U_mailicon, TRH_U_bagicon, TRH_U_shopicon,
                        TRH_U_noticeicon, TRH_U_eventicon, INV_Side_On, INV_Side_Off, INV_Side_BagOn, INV_Side_BagOff,
                        INV_Side_StatusOn, INV_Side_StatusOff, LockedIcon, UnLockedIcon, Skill_BG, Shop_BG,
                        Blacksmith_BG, Profi_BG, Cooking_BG, Friend_BG, BG_Buff, BG_DeBuff, Bag_Icon, BrokenItem_Icon,
                        default_StateBTN, select_StateBTN, profile_BG_Green, profile_BG_Red, profile_BG_Blue,
                        profile_BG_Yellow, profile_S_BG_Green, profile_S_BG_Red, profile_S_BG_Blue,
                        profile_S_BG_Yellow)}

REGISTER_COMPONENT(TavrinsDataBase);

namespace {

// Titles are not read from a folder, so this count alone decides which ids exist: Title1 to
// Title16.
constexpr int TitleCount = 16;

struct RarityColors {
    const char* border;
    const char* text;
};

// A rarity without a case of its own, even a value outside the enum, gets the grey pair.
RarityColors ColorsOf(Rarity rarity) {
    switch (rarity) {
    case Rarity::Uncommon:
        return {"#058434", "#D0FFEB"};
    case Rarity::Rare:
        return {"#0092e5", "#C9E1FF"};
    case Rarity::Epic:
        return {"#7633c9", "#FB4CFF"};
    case Rarity::Legendary:
        return {"#f6bc11", "#FFF6D0"};
    default:
        return {"#a8a8a8", "#D4D4D4"};
    }
}

// The table alone decides Key and Value, as type_identity_t keeps the other arguments out of
// deduction. A value of a related type can therefore convert on the way in.
template <class Key, class Value>
void Register(OrderedMap<Key, Value>& table, const std::type_identity_t<Key>& key, std::type_identity_t<Value> value,
              std::string_view path) {
    // TryAdd refuses a key that is present, so the asset loaded first wins and loading goes on
    // after the report.
    if (!table.TryAdd(key, std::move(value)))
        Service<Resources>().Report(fmt::format("{}: another resource has the same id or name", path));
}

// Going through std::invoke lets `id` be a pointer to a member, so one loader serves tables keyed
// by different fields, including one whose key is not a string.
template <class Key, class T, class Id>
void LoadAssets(OrderedMap<Key, std::shared_ptr<T>>& table, std::string_view folder, Id id) {
    for (const auto& asset : Service<Resources>().LoadAll<T>(folder))
        Register(table, std::invoke(id, *asset), asset, asset->AssetPath());
}

/// Hands over every resource of that type in and below a folder, with the last part of its path.
template <class T>
void ForEachNamed(std::string_view folder, auto&& take) {
    Resources& resources = Service<Resources>();
    // A path that does not load as T is skipped. "A/B/Sword" is handed over as "Sword"; without a
    // slash, npos + 1 wraps to 0 and the whole path is the name. Equal names in different
    // subfolders therefore collide.
    for (const std::string& path : resources.List(folder))
        if (const auto loaded = resources.Load<T>(path))
            take(path.substr(path.rfind('/') + 1), loaded);
}

// "Sword(Clone)" becomes "Sword"; an id without the suffix passes unchanged.
std::string WithoutClone(std::string_view id) {
    return ReplaceAll(id, "(Clone)", "");
}

}  // namespace

// Nothing here empties the tables first, so a second run on the same object would keep the old
// entries and report the assets as duplicates.
void TavrinsDataBase::GeneratedDatabase() {
    LoadAssets(ItemsDictionary, ItemScriptable::Folder, &ItemScriptable::itemId);
    LoadAssets(SkillDictionary, "SkillScriptableObject", &SkillScriptable::skillId);
    // GetQuestDictionary goes by the id's first letter, not by folder, so ids in these three
    // folders must begin with M, S and D in turn or the quest is loaded but not found.
    LoadAssets(MainQuestDictionary, "QuestScriptable/Main", &QuestScriptable::quest_id);
    LoadAssets(SubQuestDictionary, "QuestScriptable/Sub", &QuestScriptable::quest_id);
    LoadAssets(DailyQuestDictionary, "QuestScriptable/Daily", &QuestScriptable::quest_id);
    LoadAssets(MapDictionary, "LandMarkScriptable", &Map_Scriptable::LandMarkID);
    LoadAssets(ProficienciesRewards, "ProficiencyScriptableObject", &ProficiencyScriptable::profName);
    LoadPictures();
    LoadMeshes();
    for (int number = 1; number <= TitleCount; ++number) {
        const std::string id = fmt::format("Title{}", number);
        Title.TryAdd(id, id);
    }
}

void TavrinsDataBase::LoadPictures() {
    // The file name is the key, so a picture must be named exactly like its item's id for
    // GetItemImageByID to find it.
    ForEachNamed<Texture>("New Item Sprite", [&](const std::string& name, const TexturePtr& picture) {
        Register(ItemSpriteDictionary, name, picture, name);
    });
    ForEachNamed<Texture>("Profile", [&](const std::string& name, const TexturePtr& picture) {
        // Borders and banners share the folder and are told apart by a case-sensitive prefix,
        // which stays part of the key. Other pictures are passed over.
        if (name.starts_with("BO") || name.starts_with("BA"))
            Register(name.starts_with("BO") ? Border_Player : Banner_Player, name, picture, name);
    });
    ForEachNamed<VideoClip>("Video_Skill", [&](const std::string& name, const std::shared_ptr<VideoClip>& clip) {
        Register(VideoSkillDictionary, name, clip, name);
    });
}

void TavrinsDataBase::LoadMeshes() {
    ForEachNamed<Model>("FBX/FBX_Weapons", [&](const std::string& name, const std::shared_ptr<Model>& model) {
        // Only a model's first mesh is kept. The check must come first, since front() on an empty
        // list is undefined.
        if (!model->meshes.empty())
            Register(WeaponMeshDictionary, name, model->meshes.front(), name);
    });
    GenerateEquipmentsMeshDictionary();
}

// Definitions

ItemModel TavrinsDataBase::GetItemDatabyitemID(std::string_view id) const {
    return ItemsDictionary.Get(WithoutClone(id));
}

// Null means either an unknown id or an item that is not equipable; the cast does not tell them
// apart.
std::shared_ptr<Equipable_ScriptableObject> TavrinsDataBase::GetEquipItemDatabyitemID(std::string_view id) const {
    return std::dynamic_pointer_cast<Equipable_ScriptableObject>(GetItemDatabyitemID(id));
}

std::shared_ptr<Map_Scriptable> TavrinsDataBase::GetLandMarkDatabyID(std::string_view id) const {
    return MapDictionary.Get(WithoutClone(id));
}

std::shared_ptr<SkillScriptable> TavrinsDataBase::GetSkillDatabySkillID(const std::string& id) const {
    return SkillDictionary.Get(id);
}

// An empty id, or one with another first letter, matches no branch and gives null.
std::shared_ptr<QuestScriptable> TavrinsDataBase::GetQuestDictionary(const std::string& questID) const {
    if (questID.starts_with('D'))
        return DailyQuestDictionary.Get(questID);
    if (questID.starts_with('S'))
        return SubQuestDictionary.Get(questID);
    return questID.starts_with('M') ? MainQuestDictionary.Get(questID) : nullptr;
}

// Art

std::shared_ptr<VideoClip> TavrinsDataBase::GetVideo(const std::string& name) const {
    return VideoSkillDictionary.Get(name);
}

std::shared_ptr<const Mesh> TavrinsDataBase::GetWeaponMeshByItemId(const std::string& itemID) const {
    return WeaponMeshDictionary.Get(itemID);
}

TexturePtr TavrinsDataBase::GetItemImageByID(const std::string& itemID) const {
    return ItemSpriteDictionary.Get(itemID, Bag_Icon);
}

TexturePtr TavrinsDataBase::GetItemBGByRarity(Rarity rarity) const {
    // The order must follow the numeric values of Rarity, which index the array. IsDefined keeps
    // undeclared values out, but a new Rarity value would pass it and so needs its own entry here.
    const std::array backgrounds{commonBgItem, unCommonBgItem, rareBgItem, epicBgItem, legendaryBgItem};
    return IsDefined(rarity) ? backgrounds[int(rarity)] : commonBgItem;
}

TexturePtr TavrinsDataBase::GetBuffIconWithKey(std::string_view key) const {
    return key == "BrokenItem" ? BrokenItem_Icon : Bag_Icon;
}

TexturePtr TavrinsDataBase::GetBgScene(std::string_view state) const {
    // Built on each call, so it holds the textures as they are now. States match by exact case, as
    // in "BlackSmith".
    const std::map<std::string_view, TexturePtr> scenes{
        {"Shop", Shop_BG}, {"BlackSmith", Blacksmith_BG}, {"Profi", Profi_BG}, {"Cooking", Cooking_BG}};
    return scenes.contains(state) ? scenes.at(state) : Skill_BG;
}

std::string TavrinsDataBase::GetRarityBorderColorCode(Rarity rarity) {
    return ColorsOf(rarity).border;
}

std::string TavrinsDataBase::GetRarityTextColorCode(Rarity rarity) {
    return ColorsOf(rarity).text;
}

// Text that does not parse gives white. "#D0FFEB" gives red 208, green 255 and blue 235.
Color TavrinsDataBase::GetColorByColorCode(std::string_view code) {
    return Color::FromHex(code).value_or(Color::White);
}
