#pragma once

#include "engine/netcode/Connection.h"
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
    void GainXpFlat(const Connection& conn, float gainExp) const;
    /// Settles a new total within the present level, rising as many levels as it pays for.
    void ExpCalculation(const Connection& conn, float progressionExp) const;
    /// Never costs a level.
    void DrainEXPfromDie(const Connection& conn, float value) const;

private:
    static void LevelUpPlayer(PlayerComponents& player);
    static void UpdateLevelAPI(const PlayerComponents& player);

    /// From level 1 on.
    std::vector<std::int64_t> xpRequired;
};
