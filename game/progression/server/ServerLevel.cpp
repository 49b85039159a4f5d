/*
 * Keeps each character's level and the experience within it. ServerPrecalculateXp must fill the
 * table before anything calls GetExp, which reads it with a checked index. Gained experience runs
 * through ExpCalculation, which settles the record first and only then hands the levels gained to
 * ServerStatus and the finished record to LevelUpPlayer for storing and sending. Experience that
 * earns no level is sent to the owner, but queues no write here.
 */
#include "game/progression/server/ServerLevel.h"

#include "game/account/server/ServerCharacterManager.h"
#include "game/backend/APIController.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/PlayerSyncVar.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerStatus.h"

namespace {

/// Null if the connection has no player.
BaseLevel* LevelOf(const Connection& conn) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    return player ? player->CharacterData->PlayerBaseLevel.get() : nullptr;
}

}  // namespace

void ServerLevel::ServerPrecalculateXp() {
    xpRequired.clear();
    // A running sum, so each level costs more than the one before by its own term. Level 1 gives
    // (2^(1/7) * 450 + 1) / 4, rounded to 124; level 2 adds 138, which makes 262; level 3 adds
    // 152, which makes 414. The last levels of the table outgrow 32 bits.
    std::int64_t total = 0;
    for (int level = 1; level <= maxLevel; ++level) {
        total += std::llrint((std::exp2(float(level) / 7) * 450 + float(level)) * 0.25f);
        xpRequired.push_back(total);
    }
}

float ServerLevel::GetExp(int level) const {
    // Level 1 is at index 0. A level outside the table gets the cost of the nearest end.
    return float(xpRequired.at(std::clamp(level, 1, maxLevel) - 1));
}

void ServerLevel::ServerLoadPlayerLevelData(const Connection& conn, const CharacterScriptable& character) const {
    if (BaseLevel* record = LevelOf(conn))
        *record = {.level = character.level, .curXp = character.exp, .xpRequiredAmount = GetExp(character.level)};
}

void ServerLevel::GainXpFlat(const Connection& conn, float gainExp) {
    if (const BaseLevel* record = LevelOf(conn))
        ExpCalculation(conn, record->curXp + gainExp);
}

void ServerLevel::ExpCalculation(const Connection& conn, float progressionExp) {
    const Ref<PlayerComponents> player = Server().FindPlayer(conn);
    if (!player)
        return;
    BaseLevel& record = *player->CharacterData->PlayerBaseLevel;
    const int before = record.level;
    // With 100 experience at level 1 and a gain of 300, the total of 400 pays 124 for level 1 and
    // 262 for level 2, and ends at level 3 with 14. The next cost must be read after the level has
    // risen.
    while (record.level < maxLevelCap && progressionExp >= record.xpRequiredAmount) {
        progressionExp -= record.xpRequiredAmount;
        record.xpRequiredAmount = GetExp(++record.level);
    }
    // At the highest level, surplus experience is dropped and not saved up.
    record.curXp = record.level < maxLevelCap && progressionExp > 0 ? progressionExp : 0;

    if (record.level == before) {
        player->RPC->TargetUpdateEXP(conn, record.curXp);
        return;
    }
    Server().Status->LevelUpStat(conn, record.level - before);
    LevelUpPlayer(*player);
}

void ServerLevel::DrainEXPfromDie(const Connection& conn, float value) const {
    BaseLevel* record = LevelOf(conn);
    if (!record)
        return;
    record->curXp = std::max(record->curXp - value, 0.0f);
    // LevelOf has just found this player, so the second lookup needs no check of its own.
    Server().FindPlayer(conn)->RPC->TargetUpdateEXP(conn, record->curXp);
}

void ServerLevel::LevelUpPlayer(PlayerComponents& player) {
    const BaseLevel& record = *player.CharacterData->PlayerBaseLevel;
    // The new level's page may open in the midst of the fight that earned it.
    player.PlayerCombat()->OpensAWindowByItself();
    UpdateLevelAPI(player);
    player.PlayerSyncVar->CharacterLevel = record.level;
    player.RPC->TargetUpdateLevelContents(player.Owner(), record.level, record.curXp, record.xpRequiredAmount);
}

void ServerLevel::UpdateLevelAPI(const PlayerComponents& player) {
    const auto character = ServerCharacterManager::ServerLoadCharacterDBByConnection(player.Owner());
    if (!character)
        return;
    // Nobody is stored dead.
    constexpr float RevivedPool = 100;
    const CharacterData& data = *player.CharacterData;
    const bool isDead = player.PlayerCombat()->IsDie;
    StoreAttribute(character->token, {.character_id = character->character_id,
                                      .current_level = data.PlayerBaseLevel->level,
                                      .current_experience = data.PlayerBaseLevel->curXp,
                                      .current_hp = isDead ? RevivedPool : data.HP.Get(),
                                      .current_mp = isDead ? RevivedPool : data.MP.Get(),
                                      .fp_point = 100});
}

void ServerLevel::StoreAttribute(std::string token, JSONUpdateAttribute attribute) {
    // Each write holds the whole level, so only the newest one that waits is worth sending.
    std::string id = attribute.character_id;
    // The id was copied out beforehand because the attribute is moved into the bound call within
    // this same expression.
    attributeWrites.Put({std::move(id), "attribute"},
                        std::bind_front(APIController::UpdateAttribute, std::move(token), std::move(attribute)));
}

Task<void> ServerLevel::FlushAttribute(std::string character_id) const {
    return attributeWrites.Flush(std::move(character_id));
}
