#pragma once

#include <fmt/core.h>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// The named members of a scoped enumeration, by rising value.
class EnumTable {
public:
    struct Member {
        int value;
        std::string name;
    };

    /// Members are found between these bounds.
    static constexpr int Lowest = -1;
    static constexpr int Span = 320;

    explicit EnumTable(std::string_view signature);

    const std::vector<Member>& Members() const { return members; }
    const Member* Find(int value) const;
    const Member* Find(std::string_view name) const;

private:
    std::vector<Member> members;
};

namespace detail {

// The compiler spells the values out in the signature, by name where they have one.
template <auto... Values>
const char* SignatureOf() {
    return __PRETTY_FUNCTION__;
}

template <class E, int... Offsets>
const char* EnumSignature(std::integer_sequence<int, Offsets...>) {
    return SignatureOf<static_cast<E>(Offsets + EnumTable::Lowest)...>();
}

}  // namespace detail

template <class E>
concept ScopedEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

template <ScopedEnum E>
const EnumTable& EnumTableOf() {
    static const EnumTable table(detail::EnumSignature<E>(std::make_integer_sequence<int, EnumTable::Span>{}));
    return table;
}

/// The member's name, or the number of a value that has none.
template <ScopedEnum E>
std::string EnumName(E value) {
    const auto* member = EnumTableOf<E>().Find(static_cast<int>(value));
    return member ? member->name : std::to_string(static_cast<int>(value));
}

template <ScopedEnum E>
bool IsDefined(E value) {
    return EnumTableOf<E>().Find(static_cast<int>(value)) != nullptr;
}

template <ScopedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    const auto* member = EnumTableOf<E>().Find(name);
    return member ? std::optional(static_cast<E>(member->value)) : std::nullopt;
}

template <ScopedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& member : EnumTableOf<E>().Members())
        values.push_back(static_cast<E>(member.value));
    return values;
}

}  // namespace engine
