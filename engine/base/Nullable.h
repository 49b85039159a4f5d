#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A string that can also be null, for where null and empty differ on the wire or in JSON.
/// It starts null; everywhere else, comparisons included, null behaves as the empty string.
class Text : public std::string {
public:
    Text() = default;
    Text(std::nullptr_t) {}
    Text(std::string value) : std::string(std::move(value)), assigned(true) {}
    Text(std::string_view value) : std::string(value), assigned(true) {}
    Text(const char* value) : std::string(value), assigned(true) {}

    bool IsNull() const { return !assigned && empty(); }

private:
    bool assigned = false;
};

/// A vector that can also be null. It starts null, which otherwise behaves as empty;
/// adding an element or assigning a vector makes it present.
template <class T>
class List : public std::vector<T> {
public:
    List() = default;
    List(std::nullptr_t) {}
    List(std::vector<T> values) : std::vector<T>(std::move(values)), assigned(true) {}
    List(std::initializer_list<T> values) : std::vector<T>(values), assigned(true) {}

    /// A list that is present and has no elements.
    static List Empty() { return std::vector<T>{}; }

    bool IsNull() const { return !assigned && this->capacity() == 0; }

private:
    bool assigned = false;
};

}  // namespace engine

template <>
struct std::hash<engine::Text> : std::hash<std::string> {};
