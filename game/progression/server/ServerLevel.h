#pragma once

#include "engine/netcode/Connection.h"
#include "game/account/server/LatestWrites.h"
#include "game/backend/CharacterRecords.h"
#include "game/core/Engine.h"

class CharacterScriptable;
class PlayerComponents;

/// The server's rules for experience and levels. An operation for a connection without a player does nothing.
class ServerLevel : public Component {
public:
    /// The length of the experience table.
    static constexpr int maxLevel = 200;
    /// The highest level that a character can reach.
    static constexpr int maxLevelCap = 25;

    void ServerPrecalculateXp();
    /// The experience needed to leave a level.
    float GetExp(int level) const;

    void ServerLoadPlayerLevelData(const Connection& conn, const CharacterScriptable& character) const;
    void GainXpFlat(const Connection& conn, float gainExp);
    /// Settles a new total within the present level, rising as many levels as it pays for.
    void ExpCalculation(const Connection& conn, float progressionExp);
    /// Never costs a level.
    void DrainEXPfromDie(const Connection& conn, float value) const;

    /// Stores the character's level, experience and pools, sent again as the save's writes are, and after any write
    /// of them still on its way.
    void StoreAttribute(std::string token, JSONUpdateAttribute attribute);
    /// Completes once the character's level has been stored, or has failed its last attempts. The save on leaving
    /// awaits it.
    Task<void> FlushAttribute(std::string character_id) const;

private:
    void LevelUpPlayer(PlayerComponents& player);
    void UpdateLevelAPI(const PlayerComponents& player);

    /// From level 1 on.
    std::vector<std::int64_t> xpRequired;
    LatestWrites attributeWrites;
};
