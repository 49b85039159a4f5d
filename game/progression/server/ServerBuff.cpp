/*
 * Applies skill buffs that end by themselves, and refills the pools of a player at a bonfire. An
 * accepted buff adds its bonuses through ServerStatus and leaves a routine under the skill's id in
 * the character's BuffDurationCoroutine. That entry also records that the bonuses are on: when the
 * routine's delay ends it calls StopBuff, which takes them off only if it can erase the entry, so
 * they are never subtracted twice.
 */
#include "game/progression/server/ServerBuff.h"

#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/progression/PlayerStat.h"
#include "game/progression/server/ServerStatus.h"
#include "game/quests/server/ServerMap.h"

namespace {

/// It belongs to the character, so that it ends with the player.
Routine CountDown(CharacterData& character, SkillPtr skill) {
    co_await Delay(skill->skillDuration);
    Server().Buff->StopBuff(character.Owner(), *skill);
}

}  // namespace

void ServerBuff::ApplyBuff(const Connection& conn, Buff buffop, const SkillPtr& skill) {
    if (buffop == Buff::BuffSkill)
        ApplyBuffSkill(conn, skill);
}

void ServerBuff::ApplyBuffSkill(const Connection& conn, const SkillPtr& skill) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    auto& timers = player->CharacterData->BuffDurationCoroutine;
    // The bonuses of a running buff are already in the stats and StopBuff will subtract them once,
    // so a repeat stops the old timer and adds nothing.
    if (const Routine* running = timers.Find(skill->skillId))
        running->Stop();
    else
        Server().Status->ActiveBuffStat(conn, skill->skillStatuses);
    timers[skill->skillId] = CountDown(*player->CharacterData, skill);
    player->RPC->TargetActiveBuff(conn, skill);
}

void ServerBuff::StopBuff(const Connection& conn, const SkillScriptable& skill) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player || !player->CharacterData->BuffDurationCoroutine.erase(skill.skillId))
        return;
    Server().Status->DisactiveBuff(conn, skill.skillStatuses);
    player->RPC->TargetDisactiveBuff(conn, skill.skillId);
}

void ServerBuff::RestoreOnBonfire(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    if (player->PlayerCombat()->IsDie || !ServerMap::BesideABonfire(player->Position())) {
        if (refusedRestores.insert(player->ObjectId()).second)
            LogWarning("[Server] Refused a restore of {}, who is not beside a bonfire or is dead.",
                       player->CharacterData->characterName);
        return;
    }
    PlayerStat& stats = *player->CharacterData->PlayerStat;
    // Read before the refill, because the owner is sent the amounts gained and not the new values:
    // a player at 40 who ends at 115 is sent 75.
    const float health = stats.HP();
    const float mana = stats.MP();
    stats.SetHP(stats.Get(Stat::MAX_HP));
    stats.SetMP(stats.Get(Stat::MAX_MP));
    player->RPC->TargetActiveBonfireBuff(conn, stats.HP() - health, stats.MP() - mana);
}
