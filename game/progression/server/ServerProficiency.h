#pragma once

#include "engine/netcode/Connection.h"
#include "game/backend/ProficiencyRecords.h"
#include "game/core/Engine.h"
#include "game/progression/Proficiency.h"

class CharacterData;
class CharacterScriptable;
class CombatProficiency;

/// Owns the proficiencies of the characters in the world: it loads them, adds experience, keeps the current
/// one in step with the main weapon, sells nodes, and writes it all to the backend.
class ServerProficiency : public Component {
public:
    /// Creates the eight records at level 1.
    void InitializedPlayerProficiency(const Connection& conn);
    void ServerLoadPlayerProficiency(const Connection& conn, const CharacterScriptable& characterScriptable);

    /// `Hand` gains nothing.
    void GainProficiencyExp(const Connection& conn, Proficiency profName, float value);

    /// The combat proficiency that a weapon in the bag trains; `Hand` for any other item.
    static Proficiency ProficiencyOf(const CharacterData& characterData, const std::string& guid);
    /// Null while `Hand` is current.
    static std::shared_ptr<CombatProficiency> CurrentRecord(const CharacterData& characterData);
    /// The weapon has become the main one, in an empty slot or in place of another.
    void EquipCombatProficiency(const Connection& conn, const std::string& guid);
    void SwapProficiency(const Connection& conn, const std::string& guid);
    void UnEquipProficiency(CharacterData& characterData);

    // A character buys one node at a time. A refused request gets no answer.
    void UpdateNormalNode(const Connection& conn, Proficiency profName);
    void UdateSpecialNode(const Connection& conn, Proficiency profName, const Text& nodeId);

    /// Stores a level-up; the first one also unlocks the proficiency.
    static Task<void> UpdateProficiencyAPI(Connection conn, std::optional<JSONUnlockProficiency> unlockProfi,
                                           JSONUpdateProficiency updateProfi, Proficiency proficiencyName);
    /// Stores a bought node, and tells whether that was done.
    static Task<bool> UpdateProficiencyNodeAPI(Connection conn, JSONUpdateProficiencyNode node,
                                               Proficiency proficiencyName, int level);
};
