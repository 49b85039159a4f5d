/*
 * Does the arithmetic, copying and tagged wire form of a stat. A change is added to one layer, and
 * the final value is worked out from the layers on each call. Derived stats notify after the base
 * class has finished, so listeners read the new value.
 */
#include "game/progression/StatBase.h"

#include "engine/netcode/wire/Wire.h"

void StatBase::UpdateValue(StatType type, float value) {
    // In the order of `StatType`.
    float* const layers[] = {&_defaultValue,     &_levelValue,         &_attributeValue,
                             &_proficiencyValue, &_equipmentFlatValue, &_equipmentPercentValue,
                             &_modifyFlatValue,  &_modifyPercentValue};
    // A type beyond the array changes nothing, so a new StatType needs its layer added at the
    // matching position.
    if (const auto index = static_cast<std::size_t>(type); index < std::size(layers))
        *layers[index] += value;
}

void StatBase::ClientCopyStat(const StatBase& baseStat) {
    // The qualified assignment copies the base fields alone; child stats and event subscribers
    // stay as they were.
    StatBase::operator=(baseStat);
}

float StatBase::FinalValue() const {
    const float flat =
        _defaultValue + _levelValue + _attributeValue + _proficiencyValue + _equipmentFlatValue + _modifyFlatValue;
    // The percentages are added, not compounded: 200 flat with 10 and 5 percent gives 200 + 200 *
    // 0.15 = 230.
    const float percent = _modifyPercentValue + _equipmentPercentValue;
    return flat + flat * (percent * 0.01f);
}

void PlayerDataSerializer::WriteBaseStat(WireWriter& writer, const StatPtr& stat) {
    // A null stat borrows a primary tag, so that the reader picks a branch and finds null there.
    const Stat tag = stat ? stat->_statName : Stat::STR;
    writer.Write(tag);
    if (IsPrimary(tag))
        writer.Write(std::dynamic_pointer_cast<PrimaryStat>(stat));
    else
        writer.Write(std::dynamic_pointer_cast<DerivedStat>(stat));
}

StatPtr PlayerDataSerializer::ReadBaseStat(WireReader& reader) {
    if (IsPrimary(reader.Read<Stat>()))
        return reader.Read<std::shared_ptr<PrimaryStat>>();
    return reader.Read<std::shared_ptr<DerivedStat>>();
}

void DerivedStat::UpdateValue(StatType type, float value) {
    StatBase::UpdateValue(type, value);
    OnValueChange.Raise();
}

void DerivedStat::ClientCopyStat(const StatBase& baseStat) {
    StatBase::ClientCopyStat(baseStat);
    OnValueChange.Raise();
}
