/*
 * Converts loosely typed JSON scalars into record fields. ReadJson finds a field's value with
 * MemberFor and passes it to the ReadScalar overload of the field's type. Numbers go through
 * NumberIn and a bool through its text; false means that the value does not fit.
 */
#include "engine/base/Json.h"

#include <cmath>
#include <limits>

#include "engine/base/Strings.h"

// Web services are loose about the kinds of their scalars, so a number or a truth value may come as a
// text, and the other way round.

namespace engine::detail {
namespace {

std::optional<double> NumberIn(const JsonValue& json) {
    if (json.IsString())
        return ParseNumber<double>(json.String());
    return json.IsNumber() ? std::optional(json.Number()) : std::nullopt;
}

}  // namespace

const JsonValue& MemberFor(const JsonValue& object, std::string_view key) {
    const JsonValue* loose = nullptr;
    for (const JsonValue::Member& member : object.Members()) {
        if (member.key == key)
            return member.value;
        // The first loose match is only remembered, because an exact key may still follow.
        if (!loose && EqualsIgnoringCase(member.key, key))
            loose = &member.value;
    }
    static const JsonValue null;
    return loose ? *loose : null;
}

bool ReadScalar(const JsonValue& json, bool& value) {
    std::string text;
    ReadScalar(json, text);
    // The number 1 arrives here as "1"; an array leaves the text empty, which fits neither.
    value = EqualsIgnoringCase(text, "true") || text == "1";
    return value || EqualsIgnoringCase(text, "false") || text == "0";
}

bool ReadScalar(const JsonValue& json, int& value) {
    const std::optional<double> number = NumberIn(json);
    // NaN differs from its own floor and infinity is out of range, so the cast below is defined:
    // 7.0 gives 7, 7.5 is refused.
    if (!number || *number != std::floor(*number) || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(*number);
    return true;
}

bool ReadScalar(const JsonValue& json, float& value) {
    const std::optional<double> number = NumberIn(json);
    if (!number || !std::isfinite(static_cast<float>(*number)))
        return false;
    value = static_cast<float>(*number);
    return true;
}

bool ReadScalar(const JsonValue& json, std::string& value) {
    if (json.IsArray() || json.IsObject())
        return false;
    value = json.IsString() ? json.String() : json.Dump();
    return true;
}

bool ReadScalar(const JsonValue& json, Text& value) {
    // Must come first, as the cast below reaches only the string base of Text.
    value = "";
    return ReadScalar(json, static_cast<std::string&>(value));
}

}  // namespace engine::detail
