/*
 * Carries skill use, cooldowns, unlocking and the four preset slots between a player's client and
 * the server. A slot request is first checked against the server's own character data, then
 * changes that data, and then a target call makes the same change in the client's copy and redraws
 * the slot. A refused request is logged and changes nothing, and the client gets no answer to it.
 */
#include "engine/netcode/RemoteCallBody.h"
#include "game/combat/client/Skill_Manager.h"
#include "game/combat/server/ServerSkill.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"

namespace {

/// Whether the server agrees to a change of that slot; `newSkill` is what goes into it, if anything.
bool MayChangeSlot(const CharacterData& character, int slot, WeaponType preset, const Text* newSkill) {
    // Slots 1 to 4 pass, 0 and 5 do not. The preset must already have an entry, since the helpers
    // below don't create one, and a skill to be put in must be among those the character has.
    // Emptying a slot passes null and skips that last test.
    if (slot >= 1 && slot <= PresetSkill::SlotCount && character.Skill_Preset.contains(preset) &&
        (!newSkill || std::ranges::count(character.SkillList, *newSkill) > 0))
        return true;
    LogWarning("[Server] Refused a change of {}'s skill preset", character.characterName.c_str());
    return false;
}

/// An occupied slot stays as it is.
void AddEquipSkillToDict(CharacterData& character, int slot, WeaponType preset, const Text& skillId) {
    if (PresetSkill* skills = character.Skill_Preset.Find(preset))
        skills->skillInPreset.TryAdd(slot, skillId);
}

void RemoveEquipedSkill(CharacterData& character, int slot, WeaponType preset) {
    if (PresetSkill* skills = character.Skill_Preset.Find(preset))
        skills->skillInPreset.erase(slot);
}

/// The player may have turned to another tab while the request was on its way.
void RedrawSlot(int slot, WeaponType preset, const Text& skillId, bool equip) {
    Skill_Manager& screen = *Skill_Manager::Instance();
    // With the panel closed, the display is reset whichever preset changed; with it open, only
    // this slot is drawn, and only if its preset is the one on view.
    if (!screen.IsPanelOpen())
        screen.ResetHUDSkillsDisplay();
    else if (screen.CurrentPreset() == preset)
        screen.DisplaySkillOnSlot(slot, skillId, equip);
}

}  // namespace

SERVER_BODY(PlayerRPCManager, OnCmdUseSkill, const Text& skillId) {
    Server().Skill->UseSkill(caller, skillId);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetCooldownSkill, const Text& skillId, float cdTime) {
    // Assignment replaces an entry left from an earlier use, so the latest notice decides the
    // remaining time.
    Player()->CharacterData->CooldownSkill_Collection[skillId] =
        std::make_shared<CooldownSkillData>(CooldownSkillData{.restTime = cdTime});
    Skill_Manager::Instance()->CoolDownUsedSkill(skillId);
}

TARGET_BODY(PlayerRPCManager, NoticeTargetStopCooldownSkill, const Text& skillId) {
    Player()->CharacterData->CooldownSkill_Collection.erase(skillId);
}

TARGET_BODY(PlayerRPCManager, TargetUnlockSkill, const Text& skillId) {
    Player()->CharacterData->SkillList.push_back(skillId);
}

SERVER_BODY(PlayerRPCManager, CmdEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID) {
    CharacterData& character = *Player()->CharacterData;
    if (!MayChangeSlot(character, SelectedSlot, preset, &skillID))
        return;
    AddEquipSkillToDict(character, SelectedSlot, preset, skillID);
    TargetEquipSkill(caller, SelectedSlot, preset, skillID);
}

SERVER_BODY(PlayerRPCManager, CmdUnEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID) {
    CharacterData& character = *Player()->CharacterData;
    if (!MayChangeSlot(character, SelectedSlot, preset, nullptr))
        return;
    // The slot alone decides what is removed. The skill id from the client isn't compared with the
    // slot's content and is only sent back for the redraw.
    RemoveEquipedSkill(character, SelectedSlot, preset);
    TargetUnEquipSkill(caller, SelectedSlot, preset, skillID);
}

SERVER_BODY(PlayerRPCManager, ForceSwapSkill, int SelectSlot, WeaponType preset, const Text& currentSkillID,
            const Text& newSkillId) {
    CharacterData& character = *Player()->CharacterData;
    if (!MayChangeSlot(character, SelectSlot, preset, &newSkillId))
        return;
    // The old skill must go first, because adding leaves an occupied slot alone: with A in slot 2,
    // adding B without the removal would keep A.
    RemoveEquipedSkill(character, SelectSlot, preset);
    AddEquipSkillToDict(character, SelectSlot, preset, newSkillId);
    // The client is told in the same order, since its copy is changed by the same two helpers and
    // would likewise keep the old skill.
    TargetUnEquipSkill(caller, SelectSlot, preset, currentSkillID);
    TargetEquipSkill(caller, SelectSlot, preset, newSkillId);
}

TARGET_BODY(PlayerRPCManager, TargetEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID) {
    AddEquipSkillToDict(*Player()->CharacterData, SelectedSlot, preset, skillID);
    RedrawSlot(SelectedSlot, preset, skillID, true);
}

TARGET_BODY(PlayerRPCManager, TargetUnEquipSkill, int SelectedSlot, WeaponType preset, const Text& skillID) {
    RemoveEquipedSkill(*Player()->CharacterData, SelectedSlot, preset);
    RedrawSlot(SelectedSlot, preset, skillID, false);
}
