#pragma once

#include <array>

#include "engine/netcode/SyncDictionary.h"
#include "engine/netcode/SyncVar.h"
#include "game/items/ItemStruct.h"
#include "game/player/CharacterStruct.h"
#include "game/player/PlayerElements.h"
#include "game/player/PresetSkill.h"
#include "game/progression/Stat.h"
#include "game/quests/PinnedData.h"

namespace engine {
class ParticleSystem;
}

class CharacterScriptable;
class PlayerStat;
struct BaseLevel;

/// The items worn, by equipment slot. They are the bag's own records.
struct Preset {
    OrderedMap<int, ItemPtr> EquippedItems;
};

/// A skill's running cooldown.
struct CooldownSkillData {
    /// Seconds left at its start.
    float restTime = 0;
    bool IsActive = false;
    Routine routine;
};

/// The character in play. The server's services fill it and keep it; the owner gets a copy once, and is then told
/// of changes. Other clients see only its synchronised values.
class CharacterData : public PlayerElements {
public:
    CharacterData();
    ~CharacterData() override;

    Text characterName;
    std::vector<Text> _titleList;

    int current_preset = 0;
    std::array<Preset, 3> Presets;
    /// By item GUID, without the coins.
    OrderedMap<Text, ItemPtr> ItemInServerbBag;
    /// What was sold to shops and can be bought back.
    OrderedMap<Text, ItemPtr> _solditemsCollection;
    float weight = 0;
    /// On the owner, set by the bag's weight bar.
    bool IsOverweight = false;
    int coin = 0;
    /// Quick slot to item GUID.
    OrderedMap<int, Text> consumableSlot;

    SyncVar<int> StorageLevel{this, 1};
    SyncVar<int> StorageWeight{this};
    SyncDictionary<Text, ItemPtr> CharacterStorage{this};

    /// On the owner: the preset that the skill screen shows.
    WeaponType current_SkillPreset = WeaponType::None;
    std::vector<Text> SkillList;
    OrderedMap<WeaponType, PresetSkill> Skill_Preset;
    OrderedMap<Text, std::shared_ptr<CooldownSkillData>> CooldownSkill_Collection;
    OrderedMap<Text, Routine> BuffDurationCoroutine;
    Ref<ParticleSystem> _healingVfx;

    OrderedMap<Text, PinnedData> CurrentCreatedPinServer;
    std::vector<Text> LandMarkDatasServers;

    SyncVar<float> HP{this, 0, &CharacterData::UpdateHP};
    SyncVar<float> MP{this, 0, &CharacterData::UpdateMP};
    SyncVar<float> MAX_HP{this, 0, &CharacterData::UpdateMaxHP};
    SyncVar<float> MAX_MP{this, 0, &CharacterData::UpdateMaxMP};

    /// Only the server and the owner have a stat table, and a true level.
    std::shared_ptr<::PlayerStat> PlayerStat;
    std::shared_ptr<BaseLevel> PlayerBaseLevel;

    OrderedMap<Proficiency, std::shared_ptr<BaseProficiency>> _characterProficiencies;
    Proficiency _currentCombatProficiency = Proficiency::Hand;
    bool IsOnProficiencyUpgradeProgess = false;

    const Text& Character_ID() const;
    OrderedMap<int, ItemPtr>& Equipments() { return Presets.at(current_preset).EquippedItems; }
    const OrderedMap<int, ItemPtr>& Equipments() const { return Presets.at(current_preset).EquippedItems; }
    std::vector<Text> EquippedItemids() const;
    ItemPtr MainWeapon() const;
    /// Model ids, empty for a free slot.
    Text MainWeaponId() const;
    Text SubWeaponId() const;
    bool IsEquipWeapon() const { return !MainWeaponId().empty(); }
    float Maxweight() const;
    float WeightRatio() const { return weight / Maxweight(); }

    CharacterStruct GetCharacterDataStruct() const;
    List<ItemPtr> GetEquipedItem() const;
    PlayerStuctLevel GetPlayerLevelData() const;
    CharacterSkillStruct GetSkillStruct() const;
    CharacterQuestStruct GetQuestStruct() const;

    void InitializedCharacterContents(Ref<PlayerComponents> player);
    /// Loads the owner's cached character, and sends it the whole record.
    Task<void> ServerInitialized();
    /// Whether the character has been loaded on this side. Until then it must not be saved from this record.
    bool IsLoaded() const { return loaded; }
    void LocalClientLoadData(const CharacterStruct& data);

    void ServerReceiveTitle(const Text& title);
    TARGET_CALL(0, NoticeTargetUpdateTitleCollection, const Text& title);
    /// `item` has been bought back from a shop, which leaves `restQty` of that sale.
    TARGET_CALL(1, TargetUpdateSoldCollection, const ItemStruct& item, int restQty);

private:
    void OnDestroy() override;

    Task<void> ServerLoadedData(std::shared_ptr<CharacterScriptable> character);

    void CopyStatsFromServer(const List<std::shared_ptr<StatBase>>& stats);
    void CopyItemsFromServer(const List<ItemPtr>& items);
    void CopyEquipmentFromServer(const List<ItemPtr>& equipment);
    void CopyConsumable(int slot, const ItemPtr& item);
    void CopyLevelFromServer(const PlayerStuctLevel& level);
    void CopySkillsFromServer(const CharacterSkillStruct& skills);
    void CopyQuestFromServer(const CharacterQuestStruct& record);

    void UpdateHP(float before, float now, bool asServer);
    void UpdateMP(float before, float now, bool asServer);
    void UpdateMaxHP(float before, float now, bool asServer);
    void UpdateMaxMP(float before, float now, bool asServer);
    void ApplyMaximum(SyncVar<float>& pool, float maximum, Stat stat);
    void ShowPools() const;

    bool loaded = false;
};
