/*
 * Writes a character's progress back to the backend. The Assign functions compare the live player
 * with the record of what is stored, or take the live values as they are, and build the requests
 * from them. Save starts one write for each part and waits for them all, and a part that fails
 * does not hold back the others. While a write is under way, WhenAnswered lists it under the
 * character's name in ServerStop, so that it can be seen what is still being sent.
 */
#include "game/account/server/CharacterSave.h"

#include "engine/base/DateTime.h"
#include "game/account/Fetch.h"
#include "game/account/server/SavePauses.h"
#include "game/backend/APIController.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/items/EquipSlotType.h"
#include "game/items/ItemScriptable.h"
#include "game/items/server/ServerInventory.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/BaseProficiency.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/server/ServerMap.h"
#include "game/quests/server/ServerQuest.h"

namespace CharacterSave {
namespace {

// Sent as both HP and MP for a character that is dead when it is saved.
constexpr float PoolsAfterDeath = 100;
constexpr int FarmingPoints = 100;

using Presets = OrderedMap<WeaponType, PresetSkill>;

// Leaves out empty slots and translates each skill to its master id, which is the form the
// requests carry.
std::vector<SkillSlot> SlotsOf(const PresetSkill& preset) {
    std::vector<SkillSlot> slots;
    for (const auto& [slot, skill] : preset.skillInPreset)
        if (!skill.empty())
            slots.push_back({slot, MasterData().GetSkillMasterID(skill)});
    return slots;
}

// Compares by slot, so the order of the stored list does not matter, and an empty slot equals one
// that is not listed. For example, slot 0 with a skill and slot 1 empty matches a stored list that
// holds only that skill in slot 0.
bool HoldsTheSame(const PresetSkill& preset, const PresetSkillData& stored) {
    std::map<int, std::string> now, before;
    for (const auto& [slot, skill] : preset.skillInPreset)
        if (!skill.empty())
            now.emplace(slot, skill);
    for (const SkillData& skill : stored.skill_list)
        before.emplace(skill.slot, skill.skill_id);
    return now == before;
}

SkillUpdateData PresetChanges(const Text& character_id, const List<PresetSkillData>& storedList,
                              const Presets& presets) {
    SkillUpdateData changes;
    for (const auto& [weapon, preset] : presets) {
        const std::string main = MasterData().GetPresetWeaponType(EnumName(preset.preset_name));
        // The writes stop at the first refusal, which a weapon without a skill set would be.
        if (main.empty())
            continue;
        const auto stored = std::ranges::find_if(
            storedList, [&](const PresetSkillData& entry) { return entry.skill_master_id == main; });
        const std::vector<SkillSlot> slots = SlotsOf(preset);
        // A preset that is neither stored nor filled needs no write. One that is stored is updated
        // when it differs, even if its slots are now all empty, so that removed skills are removed
        // there too.
        if (stored == storedList.end() && !slots.empty())
            changes.createPreset.push_back({character_id, main, slots});
        else if (stored != storedList.end() && !HoldsTheSame(preset, *stored))
            changes.updatePreset.push_back({character_id, stored->skill_preset_id, main, slots});
    }
    return changes;
}

/// A failed batch may have stored some of its writes, a create among them, whose repeat would make a second
/// preset. So another attempt compares with what the backend holds by then.
Task<bool> StorePresetsAsHeld(std::string token, std::string character_id, Presets presets) {
    // Read anew on each attempt, so a preset that an earlier attempt created is found here and is
    // no longer among those to create.
    const auto held = co_await Fetch<JSONLoadPresetSkill>(APIController::LoadPresetSkill, token, character_id);
    if (!held || !held->status)
        co_return false;
    co_return co_await APIController::UpdatePlayerSkill(token, character_id,
                                                        PresetChanges(character_id, held->preset_list, presets));
}

// The first attempt uses changes worked out beforehand and so saves a read. Those are spent after
// it, which is why the full presets are passed along: the later attempts work out their own
// changes from them.
Task<bool> StorePresets(std::string token, std::string character_id, Presets presets, SkillUpdateData changes) {
    if (co_await APIController::UpdatePlayerSkill(token, character_id, std::move(changes)))
        co_return true;
    co_return co_await Insist(std::bind_front(StorePresetsAsHeld, token, character_id, std::move(presets)));
}

/// Holds what the write stores among what the character's save is still sending, until it has been answered.
Task<void> WhenAnswered(std::string name, std::string holds, Task<void> write) {
    auto& sending = Service<ServerStop>().sending;
    // A count and not a flag, because two saves of one character can overlap. With two under way
    // it is 2; the first answer lowers it to 1 and the entry stays, the second brings it to 0 and
    // removes it.
    ++sending[name][holds];
    try {
        co_await write;
    } catch (...) {
        // The exception ends here so that the count below is lowered after a failure too;
        // otherwise the entry would stay for good.
        LogCurrentException("the save of " + name);
    }
    // Looked up again and not kept from before the wait, during which other writes may have
    // changed the map.
    auto& held = sending[name];
    if (--held[holds] == 0)
        held.erase(holds);
    if (held.empty())
        sending.erase(name);
}

/// A write whose failure its own request has logged.
Task<void> Ended(Task<bool> write) {
    // Drops the result so that these writes fit into the same list as those that return nothing.
    co_await write;
}

}  // namespace

// A dead character keeps the location in its record, not the place where it died.
JSONCharacterLocation AssignLocation(const CharacterScriptable& character, const PlayerComponents& player) {
    if (player.PlayerCombat()->IsDie.Get())
        return *character.location;
    const Vec3 position = player.Position();
    return {position.x, position.y, position.z};
}

JSONUpdateAttribute AssignAttribute(const CharacterScriptable& character, const PlayerComponents& player) {
    const CharacterData& data = *player.CharacterData;
    const bool dead = player.PlayerCombat()->IsDie.Get();
    return {.character_id = character.character_id,
            .current_level = data.PlayerBaseLevel->level,
            .current_experience = data.PlayerBaseLevel->curXp,
            .current_hp = dead ? PoolsAfterDeath : data.PlayerStat->HP(),
            .current_mp = dead ? PoolsAfterDeath : data.PlayerStat->MP(),
            .fp_point = FarmingPoints};
}

// Lists only what differs from the record. One that is not stored yet gets both an unlock and an
// update; one stored at level 3 with 40 experience and now at 55 gets just the update; an
// unchanged one gets neither.
ProficiencyData AssignProficiency(const CharacterScriptable& character, const PlayerComponents& player) {
    const auto& storedList = character.proficiency->proficiencies_data;
    ProficiencyData changes;
    for (const auto& [proficiency, record] : player.CharacterData->_characterProficiencies) {
        const auto* master = MasterData().ProficiencyMasterData.Find(proficiency);
        // Both requests name the proficiency by its master id, so one without a master record
        // cannot be sent.
        if (!master)
            continue;
        const auto stored = std::ranges::find_if(
            storedList, [name = EnumName(proficiency)](const auto& entry) { return entry.proficiency_name == name; });
        if (stored == storedList.end())
            changes.unlockProficiency.push_back({character.character_id, master->proficiency_master_id});
        // The test for the end comes first because the other two dereference the entry.
        if (stored == storedList.end() || stored->level != record->level || stored->exp != record->currentExp)
            changes.updateProficiency.push_back(
                {character.character_id, master->proficiency_master_id, record->level, record->currentExp});
    }
    return changes;
}

SkillUpdateData AssignPresetSkill(const CharacterScriptable& character, const PlayerComponents& player) {
    return PresetChanges(character.character_id, character.skill->preset_skill, player.CharacterData->Skill_Preset);
}

// Gives the landmarks the player has and the record's teleport list lacks. Nothing is ever listed
// for removal.
List<Text> AssignLandMark(const CharacterScriptable& character, const PlayerComponents& player) {
    List<Text> missing;
    for (const Text& id : player.CharacterData->LandMarkDatasServers)
        if (std::ranges::count(character.teleport_list, id) == 0)
            missing.push_back(id);
    return missing;
}

// Gives the whole equipment and not the changes; an empty slot is simply not in the list.
JSONUpdateEquipment AssignEquipment(const CharacterScriptable& character, const PlayerComponents& player) {
    JSONUpdateEquipment equipment{.character_id = character.character_id};
    for (const auto& [slot, item] : player.CharacterData->Equipments()) {
        // The slot number is the index into StoredSlotNames below, so one outside its range is
        // skipped.
        if (!item || slot < 0 || slot >= std::ssize(StoredSlotNames))
            continue;
        const auto definition = MasterData().GetItemData(item->itemModelID);
        LogInfo("[{0}][Backend] Character : {1} | Equiping : {2}[{3}] as {4}", DateTime::Now().ToString(),
                character.character_name, item->itemModelID, item->itemGUID,
                definition ? definition->GetEquipableType() : "");
        equipment.equipment_preset.push_back({StoredSlotNames[slot], item->itemGUID});
    }
    return equipment;
}

std::vector<JSONUpdateObjectiveProgress> AssignQuest(const CharacterScriptable& character,
                                                     const PlayerComponents& player) {
    std::vector<JSONUpdateObjectiveProgress> entries;
    // A finished quest has no current step to read, so it is passed over before currentSubQuest is
    // called.
    for (const auto& [id, quest] : player.CharacterQuest->QuestDictionary) {
        const bool daily = quest->storyType() == StoryType::dailyQuest;
        const auto master = MasterData().questMasterData.Get(id);
        // A board quest has no master record.
        if ((!daily && !master) || quest->currentSubQuestNumber >= quest->StepCount())
            continue;
        for (const Objective& objective : quest->currentSubQuest().objectiveList) {
            if (objective.progress <= 0)
                continue;
            // A daily quest is sent with its own ids, since its master may be null. Any other
            // quest uses the master's id, and its objective is translated through the quest, the
            // step and the objective.
            entries.push_back(
                {character.character_id, daily ? quest->id() : master->id,
                 daily ? objective.objectiveID
                       : MasterData().GetObjectiveByID(id, quest->currentSubQuestNumber, objective.objectiveID),
                 objective.progress});
        }
    }
    return entries;
}

Task<void> Save(std::string token, std::shared_ptr<CharacterScriptable> character, Ref<PlayerComponents> player) {
    using API = APIController;
    // Refers into the record that the shared pointer parameter keeps alive until the coroutine
    // ends.
    const CharacterScriptable& stored = *character;
    const std::string id = stored.character_id;
    const std::string name = stored.character_name;
    const std::string where = "the save of account " + stored.account_id;

    std::vector<Task<void>> writes;
    // Each write is built at once, inside this call, so the lambdas below may capture by
    // reference. The requests given to Insist are bound by value, so a repeat sends the values of
    // this moment and not later ones. Building happens before WhenAnswered is entered, outside its
    // try block, which is why Guarded surrounds it.
    const auto start = [&](const char* holds, auto write) {
        Guarded(where, [&] { writes.push_back(WhenAnswered(name, holds, write())); });
    };
    start("the place", [&] {
        return Ended(Insist(std::bind_front(API::UpdateLocation, token, id, AssignLocation(stored, *player))));
    });
    // After any level-up's write still on its way, which it makes needless.
    start("the level and experience", [&] {
        // The final values are handed over first, so that the flush after it includes them.
        Server().Level->StoreAttribute(token, AssignAttribute(stored, *player));
        return Server().Level->FlushAttribute(id);
    });
    // An unlock is kept once, and an update of a lower level than the stored one is ignored.
    start("the proficiencies", [&] {
        return Ended(
            Insist(std::bind_front(API::UpdatePlayerProficiency, token, AssignProficiency(stored, *player), id)));
    });
    start("the skill presets", [&] {
        // Takes both the changes for the first attempt and a copy of all the presets for later
        // ones.
        return Ended(StorePresets(token, id, player->CharacterData->Skill_Preset, AssignPresetSkill(stored, *player)));
    });
    start("the bag and the equipment", [&] {
        return Ended(Server().Inventory->SaveInventory(stored.connection, AssignEquipment(stored, *player)));
    });
    // The backend keeps the highest count.
    start("the quests' counts", [&] {
        return Ended(
            Insist(std::bind_front(API::UpdateObjectiveProgressWhenDisconnect, token, AssignQuest(stored, *player))));
    });
    start("the quests' flags and completed objectives",
          [&] { return Server().Quest->FlushProgress(stored.connection, id); });
    start("the attribute points", [&] { return Server().Status->FlushAttributes(id); });
    // An unlock that is stored twice is kept once.
    start("the landmarks", [&] { return Server().Map->StoreLandMarks(character, AssignLandMark(stored, *player)); });

    // A failure is logged and goes no further, so whoever awaits the save can carry on after it.
    try {
        co_await WhenAll(std::move(writes));
    } catch (...) {
        LogCurrentException(where);
    }
}

}  // namespace CharacterSave
