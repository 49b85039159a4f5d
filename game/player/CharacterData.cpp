/*
 * Fills a character's record on the server, sends it to the owner as one struct, unpacks it there,
 * and keeps the owner's health and mana bars up to date. InitializedCharacterContents has to run
 * first on both sides, because loading writes into the stat table it creates. On the server,
 * ServerInitialized fetches the cached character, ServerLoadedData passes it through the services,
 * and GetCharacterDataStruct packs the outcome. On the owner, LocalClientLoadData hands the parts
 * to the Copy methods in a fixed order. After that, changes of the synchronised pools arrive
 * through the Update hooks.
 */
#include "game/player/CharacterData.h"

#include "engine/base/NumberFormat.h"
#include "engine/content/Registry.h"
#include "engine/netcode/RemoteCallBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/server/ServerCharacterManager.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/client/Consumable_Manager.h"
#include "game/items/client/InventoryManager.h"
#include "game/items/server/ServerInventory.h"
#include "game/items/server/ServerOutfits.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/EquipmentSlots.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerOutfits.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/BaseProficiency.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/client/PlayerStatusManager.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/quests/server/ServerQuest.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/effects/PlayerVFXManager.h"

REGISTER_COMPONENT(CharacterData);

namespace {

Text ModelIdOf(const ItemPtr& item) {
    return item ? item->itemModelID : "";
}

// Coins lie in the item list as an ordinary entry, so the balance is that entry's amount, or 0
// where there is none. The search stops at the first match.
int CoinsIn(const CharacterInventory& inventory) {
    const auto coins = std::ranges::find(inventory.item_list, "CC000", &JSONItem::model_id);
    return coins == inventory.item_list.end() ? 0 : coins->amount;
}

void ShowPool(Image& bar, Label& label, float current, float maximum) {
    label.text = fmt::format("{} / {}", FormatFixed(current, 0), FormatFixed(maximum, 0));
    // The maximum is 0 until its first value arrives, and the test avoids dividing by it. With 50
    // of 200 the bar is filled to 0.25.
    bar.fill = maximum > 0 ? current / maximum : 0;
}

}  // namespace

// Another player's name plate asks for the level before the synchronised one arrives.
CharacterData::CharacterData() : PlayerBaseLevel(std::make_shared<BaseLevel>()) {}
CharacterData::~CharacterData() = default;

void CharacterData::InitializedCharacterContents(Ref<PlayerComponents> player) {
    // The leading :: names the class, which the member of the same name hides here.
    PlayerStat = std::make_shared<::PlayerStat>(player);
    for (const WeaponType weapon : {WeaponType::Sword, WeaponType::Axe, WeaponType::Lance})
        Skill_Preset[weapon] = PresetSkill(weapon);
}

void CharacterData::OnDestroy() {
    // The connection may have another player by now.
    const auto server = ServerSystemManager::Instance();
    if (IsServer() && server && server->FindPlayer(Owner()) == Player())
        server->DeregisteredPlayer(Owner());
}

const Text& CharacterData::Character_ID() const {
    return Player()->PlayerSyncVar->CharacterID;
}

// Reads the current preset only. Each stored item is dereferenced, so a free slot must have no
// entry rather than a null one.
std::vector<Text> CharacterData::EquippedItemids() const {
    std::vector<Text> ids;
    for (const auto& [slot, item] : Equipments())
        ids.push_back(item->itemGUID);
    return ids;
}

ItemPtr CharacterData::MainWeapon() const {
    return Equipments().Get(EquipmentSlots::MainWeapon);
}

Text CharacterData::MainWeaponId() const {
    return ModelIdOf(MainWeapon());
}

Text CharacterData::SubWeaponId() const {
    return ModelIdOf(Equipments().Get(EquipmentSlots::SubWeapon));
}

// Needs the stat table, so it can be asked on the server and the owner but not on other clients.
float CharacterData::Maxweight() const {
    return PlayerStat->Get(Stat::BAG_WEIGHT);
}

// The server's side

Task<void> CharacterData::ServerInitialized() {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(Owner());
    // The exception travels up to PlayerComponents::InitializedServerComponents, which logs it and
    // disconnects the owner.
    if (!character)
        throw std::runtime_error("its character is not in the cache");
    Server().Status->InitializedPlayerStat(Owner());
    Server().Proficiency->InitializedPlayerProficiency(Owner());
    co_await ServerLoadedData(character);
}

// The shared pointer is taken by value, so the coroutine's own frame keeps the character alive
// across the wait for the quests; the teleport list is still read after it.
Task<void> CharacterData::ServerLoadedData(std::shared_ptr<CharacterScriptable> character) {
    const Connection owner = Owner();
    characterName = character->character_name;
    coin = CoinsIn(*character->inventory);
    Server().Level->ServerLoadPlayerLevelData(owner, *character);
    Server().Inventory->ServerLoadPlayerItem(owner, character->inventory->item_list);
    Server().Outfits->ServerLoadPlayerEquipments(owner, character->equipment->item);
    Server().Proficiency->ServerLoadPlayerProficiency(owner, *character);
    Server().Status->ServerLoadPlayerStatus(*this, *character);
    Server().Skill->ServerLoadPlayerSkill(owner, *character->skill);
    // The record sent below reads the quest book, so it must not be built before this wait is
    // over.
    co_await Server().Quest->ServerLoadQuest(owner);
    LogInfo("end Init quest time {0}", Time().now);

    PlayerStat->ServerSubscribeOnValueChange();
    Player()->RPC->TargetReceiveCharacterDatafromServerData(owner, GetCharacterDataStruct());
    Player()->RPC->ServerUnlockLandMark(character->teleport_list);
    PlayerStat->IsInitialized = true;
    // Set last, so that an exception or a wait further up leaves IsLoaded false and a half-filled
    // record is not saved.
    loaded = true;
}

CharacterStruct CharacterData::GetCharacterDataStruct() const {
    // The initialisers must keep the order of the struct's members. _currentProf is not named and
    // so travels as its default, Hand. The skill list goes out twice, and the owner reads the one
    // inside _characterSkillStruct.
    return {._characterName = characterName,
            ._coin = coin,
            ._preset = current_preset,
            ._weight = weight,
            ._characterStats = PlayerStat->GetAllStatBase(),
            ._characterItems = ItemInServerbBag.Values(),
            ._characterEquipment = GetEquipedItem(),
            ._characterSkills = SkillList,
            ._characterLevel = GetPlayerLevelData(),
            ._characterSkillStruct = GetSkillStruct(),
            ._characterProficiencies = _characterProficiencies.Values(),
            ._characterQuest = GetQuestStruct()};
}

// The position in the list is the slot number, which CopyEquipmentFromServer relies on: an item in
// slot 8 stands at index 8 even when slots 2 to 7 are free.
List<ItemPtr> CharacterData::GetEquipedItem() const {
    List<ItemPtr> places;
    for (int slot = 0; slot < EquipmentSlots::Count; ++slot)
        places.push_back(Equipments().Get(slot));
    return places;
}

PlayerStuctLevel CharacterData::GetPlayerLevelData() const {
    return {PlayerBaseLevel->level, PlayerBaseLevel->curXp, PlayerBaseLevel->xpRequiredAmount};
}

CharacterSkillStruct CharacterData::GetSkillStruct() const {
    CharacterSkillStruct record{SkillList, List<SkillPresetStruct>::Empty()};
    for (const auto& [weapon, preset] : Skill_Preset) {
        SkillPresetStruct& entry = record._preset.emplace_back(weapon);
        // Each slot is pushed, even without a skill, because leaving out slot 2 would make the
        // skill of slot 3 look like that of slot 2.
        for (int slot = 1; slot <= PresetSkill::SlotCount; ++slot)
            entry.skills.push_back(preset.skillInPreset.Get(slot));
    }
    return record;
}

CharacterQuestStruct CharacterData::GetQuestStruct() const {
    const CharacterQuest& book = *Player()->CharacterQuest;
    return {book.completedQuest, book.QuestDictionary.Values()};
}

// Server and owner each keep a list: this adds to the server's, and the call adds to the owner's.
// A title given twice is listed twice.
void CharacterData::ServerReceiveTitle(const Text& title) {
    _titleList.push_back(title);
    NoticeTargetUpdateTitleCollection(Owner(), title);
}

// The owner's side

TARGET_BODY(CharacterData, NoticeTargetUpdateTitleCollection, const Text& title) {
    _titleList.push_back(title);
}

void CharacterData::LocalClientLoadData(const CharacterStruct& data) {
    characterName = data._characterName;
    coin = data._coin;
    weight = data._weight;
    InventoryManager::Instance()->OnUpdatePlayerCoin(coin);
    // Equipments() picks the worn items by this number, so it is set before the equipment is
    // copied. It has to be 0 to 2, as at() throws for anything else.
    current_preset = data._preset;

    // The order matters. Maxweight reads the stat table, and the weight bar is refreshed with the
    // items, so the stats come first. Equipment is put on by GUID alone, so the items come before
    // it.
    CopyStatsFromServer(data._characterStats);
    CopyItemsFromServer(data._characterItems);
    CopyEquipmentFromServer(data._characterEquipment);
    CopyLevelFromServer(data._characterLevel);
    CopySkillsFromServer(data._characterSkillStruct);
    for (const auto& proficiency : data._characterProficiencies)
        _characterProficiencies.TryAdd(proficiency->profName, proficiency);
    CopyQuestFromServer(data._characterQuest);

    _healingVfx = Instantiate<ParticleSystem>(PlayerVFXManager::Instance()->Healing_VFX, {.parent = GetObject()});
    Map_Manager::Instance()->MiniMapPositionUpdate();
    loaded = true;
}

void CharacterData::CopyStatsFromServer(const List<std::shared_ptr<StatBase>>& stats) {
    List<StatStruct> values;
    for (const auto& stat : stats) {
        PlayerStat->_characterStats.TryAdd(stat->_statName, stat);
        values.push_back(stat->ToStruct());
    }
    // Comes after the loop, when the table already holds the stats that were sent.
    PlayerStat->ClientSubscribeOnValueChange(true);
    PlayerStatusManager::Instance()->NoticeUpdateStatusUI(values);
}

void CharacterData::CopyItemsFromServer(const List<ItemPtr>& items) {
    InventoryManager::Instance()->OnReceiveItem(items);
    InventoryManager::Instance()->UpdateWieghtBar();
}

void CharacterData::CopyEquipmentFromServer(const List<ItemPtr>& equipment) {
    for (int slot = 0; slot < std::ssize(equipment); ++slot) {
        const ItemPtr& item = equipment[slot];
        // A free slot still takes up an index, so it is skipped without shifting the slots after
        // it.
        if (!item)
            continue;
        InventoryManager::Instance()->EquipEquipment(item->itemGUID, slot);
        // Slots 0 and 1 are weapons, 8 and 9 quick slots; the rest, 2 to 7 and 10, are worn as
        // outfits.
        if (EquipmentSlots::IsWeapon(slot))
            Player()->PlayerOutfit()->EquipWeapon(slot, item->itemModelID, false);
        else if (EquipmentSlots::IsQuickSlot(slot))
            CopyConsumable(slot, item);
        else
            Player()->PlayerOutfit()->EquipOutfits(item->itemModelID);
    }
}

void CharacterData::CopyConsumable(int slot, const ItemPtr& item) {
    consumableSlot[slot] = item->itemGUID;
    Consumable_Manager::Instance()->LoadConsumable(slot, item);
}

// Writes into the existing BaseLevel instead of replacing the pointer, so whoever shares the
// object sees the new values.
void CharacterData::CopyLevelFromServer(const PlayerStuctLevel& level) {
    *PlayerBaseLevel = {level.level, level.curXP, level.xpRequired};
    HUD_Managers::Instance()->UpdateEXPbar();
}

// The presets received replace those made by InitializedCharacterContents; a weapon absent from
// the record keeps the one it had. The display is reset last, once they are all in.
void CharacterData::CopySkillsFromServer(const CharacterSkillStruct& skills) {
    SkillList = skills._unlockedSkill;
    for (const SkillPresetStruct& preset : skills._preset)
        Skill_Preset[preset.preset_name] = PresetSkill(preset.preset_name, preset.skills);
    Skill_Manager::Instance()->ResetHUDSkillsDisplay();
}

void CharacterData::CopyQuestFromServer(const CharacterQuestStruct& record) {
    CharacterQuest& book = *Player()->CharacterQuest;
    QuestManager& window = *QuestManager::Instance();
    book.InitLocal();
    book.completedQuest = record.completedQuest;
    // One quest at most is tracked: the first one flagged wins, and with none flagged the id is
    // empty.
    const auto tracked = std::ranges::find_if(record.quests, [](const QuestPtr& quest) { return quest->is_track; });
    window.trackQuestID = tracked == record.quests.end() ? Text() : (*tracked)->id();
    for (const QuestPtr& quest : record.quests) {
        book.AddQuestToDictionary(quest->id(), quest);
        // The box is given only an id, so the quest has to be in the book by now.
        if (quest->is_pin)
            window.InstantiateQuestBox(quest->id());
    }
}

// Health and mana

void CharacterData::UpdateHP(float, float, bool) {
    // The arguments are not needed, as ShowPools reads the current values and maxima itself.
    ShowPools();
}

void CharacterData::UpdateMP(float, float, bool) {
    ShowPools();
}

// On the server a new maximum may lower the pool and is reported to the owner; on a client it only
// redraws the bars.
void CharacterData::UpdateMaxHP(float, float now, bool asServer) {
    asServer ? ApplyMaximum(HP, now, Stat::MAX_HP) : ShowPools();
}

void CharacterData::UpdateMaxMP(float, float now, bool asServer) {
    asServer ? ApplyMaximum(MP, now, Stat::MAX_MP) : ShowPools();
}

void CharacterData::ApplyMaximum(SyncVar<float>& pool, float maximum, Stat stat) {
    // A lower maximum cuts the pool, a higher one does not refill it: with a maximum of 100, 120
    // becomes 100 and 80 stays 80.
    if (pool > maximum)
        pool = maximum;
    Player()->RPC->NoticeTargetCopyStat(Owner(), PlayerStat->GetStatBase({stat}));
}

void CharacterData::ShowPools() const {
    // Other clients receive these values too, and the HUD belongs to the local player, so without
    // this test another character's health would be drawn over the player's own.
    if (!IsOwner())
        return;
    const UI_Game_PlayerHUD& hud = *UI_Manager::Instance()->PlayerHUD;
    ShowPool(*hud.Hp_Bar, *hud.Hp_Text, HP, MAX_HP);
    ShowPool(*hud.Mp_Bar, *hud.Mp_Text, MP, MAX_MP);
}
