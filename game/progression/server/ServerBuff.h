#pragma once

#include <unordered_set>

#include "engine/netcode/Connection.h"
#include "game/combat/SkillScriptable.h"
#include "game/progression/Buff.h"

/// The server's timed stat bonuses, and the rest at a bonfire.
class ServerBuff : public Component {
public:
    void ApplyBuff(const Connection& conn, Buff buffop, const SkillPtr& skill);
    /// A buff that is still running starts its time over, and does not stack.
    void ApplyBuffSkill(const Connection& conn, const SkillPtr& skill);
    void StopBuff(const Connection& conn, const SkillScriptable& skill);
    /// Only a living player beside a bonfire is restored; the first refusal of each player is logged.
    void RestoreOnBonfire(const Connection& conn);

private:
    std::unordered_set<int> refusedRestores;  ///< By the player's object.
};
