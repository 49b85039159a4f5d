#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"

class CharacterScriptable;

/// Decides which landmarks a player may unlock, and stores the unlocks.
class ServerMap : public Component {
public:
    /// Those of `ids` that are landmarks within the player's reach, each once. An administrator reaches all.
    List<Text> ReachableLandMarks(const Connection& conn, const List<Text>& ids) const;
    /// Whether a bonfire's offers can reach a player who stands there.
    static bool BesideABonfire(Vec3 position);
    /// Writes the ids one after another, also if the player leaves meanwhile.
    Routine ServerUpdateTeleport(Connection conn, List<Text> ids);
    /// Sends each id until it is stored, which a repeat cannot harm, and adds those stored to the cached
    /// character's list, so that the save on leaving knows which are still missing.
    Task<void> StoreLandMarks(std::shared_ptr<CharacterScriptable> character, List<Text> ids);
};
