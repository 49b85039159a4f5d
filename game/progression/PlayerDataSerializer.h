#pragma once

#include <memory>

namespace engine {
class WireReader;
class WireWriter;
}  // namespace engine

class BaseProficiency;
class StatBase;

/// The wire form of the two families whose members differ by class: a tag, then the record of the class
/// that the tag selects. An object of another class is written as null.
namespace PlayerDataSerializer {

void WriteBaseProficiency(engine::WireWriter& writer, const std::shared_ptr<BaseProficiency>& proficiency);
std::shared_ptr<BaseProficiency> ReadBaseProficiency(engine::WireReader& reader);
void WriteBaseStat(engine::WireWriter& writer, const std::shared_ptr<StatBase>& stat);
std::shared_ptr<StatBase> ReadBaseStat(engine::WireReader& reader);

}  // namespace PlayerDataSerializer
