/*
 * Keeps the server's record of which skills a character has, which are cooling down and which cast
 * is running. Loading merges the stored skills, the presets and the skills owed by proficiency
 * nodes into the character's data. UseSkill then checks a request against that data, spends the
 * mana, records the cast and starts the cooldown, and ClaimHit measures each later hit against the
 * recorded cast. Learned skills and cooldowns live in CharacterData, while casts are held here by
 * connection.
 */
#include "game/combat/server/ServerSkill.h"

#include "game/account/server/ServerCharacterManager.h"
#include "game/backend/APIController.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/server/ServerBuff.h"

namespace {

/// Longer than any skill's clip, with room for a slow connection.
constexpr double CastSeconds = 8;
/// A clip may hit more often than its skill has modifiers, repeating the last.
constexpr std::size_t RepeatedHits = 2;

bool HasSkill(const CharacterData& character, const Text& skillId) {
    return std::ranges::count(character.SkillList, skillId) > 0;
}

/// False if the character has it already.
bool Learn(CharacterData& character, const Text& skillId) {
    const bool isNew = !HasSkill(character, skillId);
    if (isNew)
        character.SkillList.push_back(skillId);
    return isNew;
}

// Files the preset under the weapon type of its master id. An entry is kept only for slots 1 to
// SlotCount, and the first one for a slot wins, because TryAdd does not replace a key that is
// there.
void LoadPreset(CharacterData& character, const PresetSkillData& stored) {
    const WeaponType type = MasterData().GetWeaponTypeByMasterID(stored.skill_master_id);
    character.Skill_Preset.TryAdd(type, PresetSkill(type));
    for (const SkillData& entry : stored.skill_list)
        if (entry.slot >= 1 && entry.slot <= PresetSkill::SlotCount)
            character.Skill_Preset.at(type).skillInPreset.TryAdd(entry.slot, entry.skill_id);
}

}  // namespace

void ServerSkill::ServerLoadPlayerSkill(const Connection& conn, const CharacterSkill& skill) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    // Has to run before the node loop below. Learn returns false there for every skill added here,
    // so only skills that the backend did not list are written to it again.
    for (const SkillData& unlocked : skill.unlocked_skill)
        if (unlocked.skill_id != "Main")
            Learn(character, unlocked.skill_id);
    for (const PresetSkillData& stored : skill.preset_skill)
        LoadPreset(character, stored);

    // A node and its skill are two writes. If the second was lost, the node could never be bought again.
    for (const auto& [name, record] : character._characterProficiencies)
        if (const auto* combat = dynamic_cast<const CombatProficiency*>(record.get()))
            for (const Text& skillId : combat->specialNodeCollection)
                if (Learn(character, skillId))
                    UnlockSkillAPI(conn, character.Character_ID(), skillId);
}

// Unlocking

void ServerSkill::UnlockSkill(const Connection& conn, const Text& skillId) {
    if (const Ref<PlayerComponents> player = Server().FindPlayer(conn))
        ServerAddSkillToPlayer(*player->CharacterData, skillId);
}

// The result of Learn is not looked at, so the owner is told and the backend written even when the
// character had the skill before.
void ServerSkill::ServerAddSkillToPlayer(CharacterData& characterData, const Text& skillId) {
    Learn(characterData, skillId);
    characterData.Player()->RPC->TargetUnlockSkill(characterData.Owner(), skillId);
    UnlockSkillAPI(characterData.Owner(), characterData.Character_ID(), skillId);
}

// Wraps the single id in a list, so that the translation to master ids and the checks before
// sending stay in UnlockAllSkill.
void ServerSkill::UnlockSkillAPI(const Connection& conn, const Text& characterId, const Text& skillId) {
    UnlockAllSkill(conn, characterId, {skillId});
}

void ServerSkill::UnlockSkill(const Connection& conn, const Text& characterId, const Text& skillId) {
    UnlockSkillAPI(conn, characterId, skillId);
}

// The backend knows skills by master id, so each id is translated first and one without a master
// id is dropped. Nothing is sent if none is left or the connection has no loaded character, whose
// token the request needs. The caller gets no result.
void ServerSkill::UnlockAllSkill(const Connection& conn, const Text& characterId, const std::vector<Text>& skillIds) {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(conn);
    JSONUnlockSkill body{characterId};
    for (const Text& skillId : skillIds)
        if (Text masterId = MasterData().GetSkillMasterID(skillId); !masterId.empty())
            body.skill_unlocked.push_back(std::move(masterId));
    if (character && !body.skill_unlocked.empty())
        APIController::UnlockSkill(character->token, body).Forget();
}

// Casting

void ServerSkill::UseSkill(const Connection& conn, const Text& skillId) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    CharacterData& character = *player->CharacterData;
    const SkillPtr skill = MasterData().GetSkillData(skillId);
    // The null test comes first because the mana cost is read through the skill. Mana equal to the
    // cost is enough: 20 MP pays for a cost of 20 and leaves 0.
    if (!skill || !HasSkill(character, skillId) || character.MP < skill->manaUsage) {
        LogWarning("[Server] Refused a skill of {}", character.characterName.c_str());
        return;
    }
    // Checked before anything is spent, so a request during the cooldown costs no mana and leaves
    // the running cast as it is.
    if (character.CooldownSkill_Collection.contains(skillId))
        return;

    // A buff takes effect here but still goes through the steps below, so it costs mana, cools
    // down and replaces the recorded cast like any other skill.
    if (skill->skillType == SkillScriptable::SkillType::Buff)
        Server().Buff->ApplyBuff(conn, Buff::BuffSkill, skill);
    character.MP -= skill->manaUsage;
    BeginCast(conn, skill);
    player->RPC->NoticeTargetCooldownSkill(conn, skillId, skill->skillCooldown);
    RegisteredCoolDownCoroutine(character, skillId, skill->skillCooldown);
}

// TryAdd fails while the skill is cooling, so a second timer never starts for it. The entry goes
// in before the coroutine is called, so a rest time of 0, which skips the delay, still finds it to
// erase. The local pointer keeps the record alive for the assignment.
void ServerSkill::RegisteredCoolDownCoroutine(CharacterData& characterData, const Text& skillId, float restTime) {
    const auto cooldown = std::make_shared<CooldownSkillData>(CooldownSkillData{.restTime = restTime});
    if (characterData.CooldownSkill_Collection.TryAdd(skillId, cooldown))
        cooldown->routine = ICoolDownSkill(characterData, skillId, restTime);
}

// The id is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the delay.
Routine ServerSkill::ICoolDownSkill(CharacterData& characterData, Text skillId, float restTime) {
    if (restTime > 0)
        co_await Delay(restTime);
    StopSkillCoolDown(characterData, skillId);
    characterData.Player()->RPC->NoticeTargetStopCooldownSkill(characterData.Owner(), skillId);
}

// Only forgets the entry. Telling the owner is left to ICoolDownSkill, so another caller has to do
// that itself.
void ServerSkill::StopSkillCoolDown(CharacterData& characterData, const Text& skillId) {
    characterData.CooldownSkill_Collection.erase(skillId);
}

void ServerSkill::BeginCast(const Connection& conn, const SkillPtr& skill) {
    // Sweeps out the expired casts of all connections, so the map does not go on growing with
    // players who have left.
    std::erase_if(casts, [](const auto& entry) { return entry.second.endTime < Time().now; });
    // Replaces an earlier cast even if it had hits left, and counts hits from 0 again. A cast
    // begun at time 100 accepts hits until 108.
    casts[conn] = {.skill = skill, .endTime = Time().now + CastSeconds};
}

bool ServerSkill::ClaimHit(const Connection& conn, const SkillDamageModifier& modifier) {
    const auto found = casts.find(conn);
    if (found == casts.end())
        return false;
    Cast& cast = found->second;
    const auto& hits = cast.skill->skillDamageModifier;
    // A skill with three modifiers allows five hits, three of its own and two repeats. The test
    // for an empty list also protects the subtraction below, where size() - 1 would wrap round to
    // a huge index.
    if (cast.endTime < Time().now || hits.empty() || cast.hitsDealt >= hits.size() + RepeatedHits)
        return false;

    // With three modifiers, the five hits use the indices 0, 1, 2, 2 and 2.
    const SkillDamageModifier& due = hits[std::min(cast.hitsDealt, hits.size() - 1)];
    // The claimed values must equal those of the hit that is due. A mismatch returns before the
    // count goes up, so the same hit stays due.
    if (modifier.fixedDamage != due.fixedDamage || modifier.multiplierDamage != due.multiplierDamage ||
        modifier.element != due.element)
        return false;
    ++cast.hitsDealt;
    return true;
}
