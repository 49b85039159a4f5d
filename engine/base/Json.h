#pragma once

// Records as JSON, derived from their field lists. A field is a bool, an int, a float, a string, a scoped
// enumeration, another record, or a vector or optional of these; `Text` and `List` can be null.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonValue.h"
#include "engine/base/Nullable.h"

namespace engine {
namespace detail {

template <class T>
concept JsonOptional = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept JsonList = std::derived_from<T, std::vector<typename T::value_type>>;

/// The member of exactly that key, or else one that differs only in letter case, or else null.
const JsonValue& MemberFor(const JsonValue& object, std::string_view key);
bool ReadScalar(const JsonValue& json, bool& value);
bool ReadScalar(const JsonValue& json, int& value);
bool ReadScalar(const JsonValue& json, float& value);
bool ReadScalar(const JsonValue& json, std::string& value);
bool ReadScalar(const JsonValue& json, Text& value);

}  // namespace detail

template <class T>
JsonValue ToJsonValue(const T& value) {
    if constexpr (requires { value.IsNull(); })
        if (value.IsNull())
            return {};

    if constexpr (HasFields<T>) {
        JsonValue object = JsonValue::Object();
        VisitFields(value, [&](std::string_view key, const auto& member) { object.Set(key, ToJsonValue(member)); });
        return object;
    } else if constexpr (detail::JsonList<T>) {
        std::vector<JsonValue> elements;
        elements.reserve(value.size());
        for (const auto& element : value)
            elements.push_back(ToJsonValue(element));
        return elements;
    } else if constexpr (detail::JsonOptional<T>) {
        return value ? ToJsonValue(*value) : JsonValue();
    } else if constexpr (ScopedEnum<T>) {
        return static_cast<int>(value);
    } else if constexpr (std::derived_from<T, std::string>) {
        return std::string_view(value);
    } else {
        return value;
    }
}

/// Reads `json` into `value`. What is missing or null keeps its value, and members that match no field
/// are ignored. False if something cannot be taken as its field's type.
template <class T>
bool ReadJson(const JsonValue& json, T& value) {
    if (json.IsNull())
        return true;

    if constexpr (HasFields<T>) {
        bool fits = json.IsObject();
        value.Fields(
            [&](std::string_view key, auto& member) { fits = fits && ReadJson(detail::MemberFor(json, key), member); });
        return fits;
    } else if constexpr (detail::JsonList<T>) {
        if (!json.IsArray())
            return false;
        value = std::vector<typename T::value_type>(json.Elements().size());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!ReadJson(json.Elements()[i], value[i]))
                return false;
        return true;
    } else if constexpr (detail::JsonOptional<T>) {
        value = typename T::value_type{};
        return ReadJson(json, *value);
    } else if constexpr (ScopedEnum<T>) {
        const std::optional<T> named = json.IsString() ? ParseEnum<T>(json.String()) : std::nullopt;
        int number = 0;
        const bool fits = named || detail::ReadScalar(json, number);
        value = named.value_or(static_cast<T>(number));
        return fits;
    } else {
        return detail::ReadScalar(json, value);
    }
}

/// One object without white space, its members in the order of the field list.
template <HasFields T>
std::string ToJson(const T& record) {
    return ToJsonValue(record).Dump();
}

/// Nothing unless the value is an object that fits the record.
template <HasFields T>
std::optional<T> FromJsonValue(const JsonValue& json) {
    T record{};
    if (json.IsNull() || !ReadJson(json, record))
        return std::nullopt;
    return record;
}

/// Nothing for a text that is empty, is not JSON or does not fit the record.
template <HasFields T>
std::optional<T> FromJson(std::string_view text) {
    return FromJsonValue<T>(JsonValue::Parse(text).value_or(JsonValue()));
}

}  // namespace engine
