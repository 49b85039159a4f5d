#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

/// Decides which landmarks a player may unlock, and stores the unlocks.
class ServerMap : public Component {
public:
    /// Those of `ids` that are landmarks within the player's reach, each once. An administrator reaches all.
    List<Text> ReachableLandMarks(const Connection& conn, const List<Text>& ids) const;
    /// Writes the ids one after another, also if the player leaves meanwhile.
    Routine ServerUpdateTeleport(Connection conn, List<Text> ids);
};
