#pragma once

#include "engine/netcode/Connection.h"
#include "game/core/Engine.h"
#include "game/progression/PlayerDataSerializer.h"
#include "game/progression/Proficiency.h"

class CharacterData;

/// One proficiency as the backend stores it.
struct ProficiencyStructData {
    Proficiency profName = Proficiency::Hand;
    int level = 1;
    float exp = 0;
    int point = 0;
    int used_point = 0;
    int currentTier = 1;
    int nodeLevel = 0;
    /// The skill ids of the obtained special nodes.
    std::vector<Text> unlocked_node;
};

/// Something that a character gets better at by doing it. Only the server changes one; the owner holds copies.
class BaseProficiency {
public:
    virtual ~BaseProficiency() = default;

    Proficiency profName = Proficiency::Hand;
    int level = 1;
    float requireExp = 0;
    float currentExp = 0;
    FIELDS(profName, level, requireExp, currentExp)

    /// On the server: a record of the right class, at level 1.
    static std::shared_ptr<BaseProficiency> Create(Proficiency name, CharacterData& character);

    /// The experience needed to leave the present level.
    float GetExp() const;
    float GetRequireExp() const { return GetExp(); }

    /// Takes over a stored state, with the rewards that it has earned.
    virtual void Initialized(const ProficiencyStructData& data);
    virtual void GainReward() {}
    /// Starts writing the level to the backend.
    virtual void UpdateAPI() {}
    void LevelUp();
    void GainExp(float value);

    static constexpr auto WriteTagged = PlayerDataSerializer::WriteBaseProficiency;
    static constexpr auto ReadTagged = PlayerDataSerializer::ReadBaseProficiency;

protected:
    void StartAtLevelOne(Proficiency name);
    void StoreLevel(const CharacterData& character) const;
};

using ProficiencyPtr = std::shared_ptr<BaseProficiency>;

constexpr bool IsCombatProficiency(Proficiency proficiency) {
    return proficiency >= Proficiency::Sword && proficiency <= Proficiency::Lance;
}
