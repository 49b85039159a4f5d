#pragma once

#include "game/account/CharacterScriptable.h"
#include "game/backend/QuestRecords.h"

class PlayerComponents;

/// What the save on leave writes. Each builder compares the live player with the cached character, which stands
/// for what the backend holds. The bag's differences are the inventory service's.
namespace CharacterSave {

/// A dead player is stored at the respawn point that was noted at the death.
JSONCharacterLocation AssignLocation(const CharacterScriptable& character, const PlayerComponents& player);
JSONUpdateAttribute AssignAttribute(const CharacterScriptable& character, const PlayerComponents& player);
ProficiencyData AssignProficiency(const CharacterScriptable& character, const PlayerComponents& player);
SkillUpdateData AssignPresetSkill(const CharacterScriptable& character, const PlayerComponents& player);
/// The landmarks unlocked in play whose writes have not been stored.
List<Text> AssignLandMark(const CharacterScriptable& character, const PlayerComponents& player);
JSONUpdateEquipment AssignEquipment(const CharacterScriptable& character, const PlayerComponents& player);
std::vector<JSONUpdateObjectiveProgress> AssignQuest(const CharacterScriptable& character,
                                                     const PlayerComponents& player);

/// Takes every snapshot at once, so the player may go as soon as this returns, and completes when all the writes
/// have been answered. A part that fails is logged and costs no other. Until a part has been answered, the server's
/// `ServerStop` names it among what the character's save is sending.
Task<void> Save(std::string token, std::shared_ptr<CharacterScriptable> character, Ref<PlayerComponents> player);

}  // namespace CharacterSave
