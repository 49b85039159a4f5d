/*
 * Holds the untemplated half of decoding: the templates in the header reduce a record to a table
 * of bindings, and the work on that table and on basic values happens here. Readers take text or
 * items from a `DataNode`, convert them, and report a bad value through the node, so the message
 * carries its place.
 */
#include "engine/base/Decode.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace engine {
namespace {

// A single 2 fills every component. A list must have exactly as many numbers as the vector, which
// the array decoder checks.
template <class Vector>
void ReadVector(const DataNode& node, Vector& vector) {
    if (node.IsScalar()) {
        vector = Vector(Decode<float>(node));
        return;
    }
    const auto values = Decode<std::array<float, Vector::length()>>(node);
    for (int i = 0; i < Vector::length(); ++i)
        vector[i] = values[i];
}

}  // namespace

// Present fields are read in the order of the file, not of the field list. A field left out keeps
// its value unless its type has an `Absent` hook; those hooks run last.
void detail::ReadFields(const DataNode& node, std::span<const FieldBinding> bindings, std::string_view reservedKey) {
    for (const auto& [key, value] : node.Entries()) {
        const auto binding = std::ranges::find(bindings, key, &FieldBinding::key);
        if (binding != bindings.end()) {
            binding->read(value, binding->member);
        } else if (key != reservedKey) {
            std::vector<std::string> known;
            for (const FieldBinding& other : bindings)
                known.emplace_back(other.key);
            value.Fail(fmt::format("unknown field (there are: {})", Join(known, ", ")));
        }
    }
    for (const FieldBinding& binding : bindings)
        if (binding.absent && !node.Find(binding.key))
            binding.absent(node, binding.key, binding.member);
}

// Must be called from within a catch block, since the bare `throw` needs an exception in flight.
void detail::RethrowAt(const DataNode& node) {
    try {
        // Thrown again only to sort it by type. A `DataError` passes unchanged, as it already
        // names a more exact place.
        throw;
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& error) {
        node.Fail(error.what());
    }
}

int detail::ReadEnum(const DataNode& node, const EnumTable& table) {
    if (const auto* member = table.Find(node.Scalar()))
        return member->value;
    std::vector<std::string> names;
    for (const auto& member : table.Members())
        names.push_back(member.name);
    node.Fail(fmt::format("\"{}\" is none of: {}", node.Scalar(), Join(names, ", ")));
}

// The bounds come from the target type, 0 to 255 for an unsigned byte, so the caller's narrowing
// cast loses nothing.
long long detail::ReadInteger(const DataNode& node, long long lowest, long long highest) {
    const auto value = ParseNumber<long long>(node.Scalar());
    if (!value || *value < lowest || *value > highest)
        node.Fail(fmt::format("expected a whole number from {} to {}", lowest, highest));
    return *value;
}

double detail::ReadReal(const DataNode& node) {
    const auto value = ParseNumber<double>(node.Scalar());
    // Infinity and NaN are refused even where the parser accepts them.
    if (!value || !std::isfinite(*value))
        node.Fail("expected a number");
    return *value;
}

void Decoder<bool>::Read(const DataNode& node, bool& value) {
    value = node.Scalar() == "true";
    if (!value && node.Scalar() != "false")
        node.Fail("expected true or false");
}

void Decoder<std::string>::Read(const DataNode& node, std::string& value) {
    value = node.IsNull() ? "" : node.Scalar();
}

void Decoder<Text>::Read(const DataNode& node, Text& value) {
    value = node.IsNull() ? Text() : Text(node.Scalar());
}

void Decoder<DataNode>::Read(const DataNode& node, DataNode& value) {
    value = node;
}

void Decoder<Vec2>::Read(const DataNode& node, Vec2& value) {
    ReadVector(node, value);
}

void Decoder<Vec3>::Read(const DataNode& node, Vec3& value) {
    ReadVector(node, value);
}

void Decoder<Vec4>::Read(const DataNode& node, Vec4& value) {
    ReadVector(node, value);
}

void Decoder<Quat>::Read(const DataNode& node, Quat& value) {
    // Read as a vector first, so one number stands for all three angles.
    value = FromEuler(Decode<Vec3>(node));
}

void Decoder<Color>::Read(const DataNode& node, Color& value) {
    if (node.IsScalar()) {
        const auto color = Color::FromHex(node.Scalar());
        if (!color)
            node.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        value = *color;
        return;
    }
    // An unquoted "#" starts a YAML comment and leaves a null, which arrives here as an empty
    // list; hence the hint in the message.
    const auto channels = Decode<std::vector<float>>(node);
    if (channels.size() != 3 && channels.size() != 4)
        node.Fail("expected a colour (a \"#\" must be quoted)");
    // Alpha is 1 when only three channels are given.
    value = {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1};
}

}  // namespace engine
