#pragma once

#include "game/progression/PlayerDataSerializer.h"
#include "game/progression/StatStruct.h"

namespace engine {
class WireReader;
class WireWriter;
}  // namespace engine

/// The layers of a stat, one for each source of change.
enum class StatType {
    DefaultStat,
    Level,
    Attribute,
    Proficiency,
    Equipment,
    EquipmentPercentage,
    ModifyFlat,
    ModifyPercentage
};

/// Whether it is one of the six attributes that points are spent on.
constexpr bool IsPrimary(Stat stat) {
    return stat >= Stat::STR && stat <= Stat::LUK;
}

/// One stat as eight additive layers. Layers are only ever added to; a removal adds the negated amount.
class StatBase {
public:
    virtual ~StatBase() = default;

    Stat _statName = Stat::STR;
    float _defaultValue = 0;
    float _levelValue = 0;
    float _attributeValue = 0;
    float _proficiencyValue = 0;
    float _modifyFlatValue = 0;
    float _modifyPercentValue = 0;
    float _equipmentFlatValue = 0;
    float _equipmentPercentValue = 0;
    FIELDS(_statName, _defaultValue, _levelValue, _attributeValue, _proficiencyValue, _modifyFlatValue,
           _modifyPercentValue, _equipmentFlatValue, _equipmentPercentValue)

    virtual void UpdateValue(StatType type, float value);
    virtual void ClientCopyStat(const StatBase& baseStat);

    /// The sum of the flat layers, raised by the sum of the two percentage layers.
    float FinalValue() const;
    StatStruct ToStruct() const { return {_statName, FinalValue()}; }

    static constexpr auto WriteTagged = PlayerDataSerializer::WriteBaseStat;
    static constexpr auto ReadTagged = PlayerDataSerializer::ReadBaseStat;
};

using StatPtr = std::shared_ptr<StatBase>;

/// An attribute, which passes shares of every change on to derived stats.
class PrimaryStat : public StatBase {
public:
    /// Each derived stat with its share per point.
    List<StatStruct> ChildStats;
    FIELDS_WITH_BASE(StatBase, ChildStats)
};

/// A stat that reports every update and copy, whether or not its value changed.
class DerivedStat : public StatBase {
public:
    Event<> OnValueChange;

    void UpdateValue(StatType type, float value) override;
    void ClientCopyStat(const StatBase& baseStat) override;
};
