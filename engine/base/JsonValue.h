#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A JSON value of any kind; null by default. An object keeps its members in the order they were
/// set. Reading a value as a kind that it is not throws std::bad_variant_access.
class JsonValue {
public:
    struct Member;

    JsonValue();
    JsonValue(bool value);
    JsonValue(int value);
    JsonValue(std::int64_t value);
    /// Keeps the float's shortest decimal form: 0.1f is written as 0.1.
    JsonValue(float value);
    JsonValue(double value);
    JsonValue(const char* text);
    JsonValue(std::string_view text);
    JsonValue(std::string text);
    JsonValue(std::vector<JsonValue> elements);
    static JsonValue Array();
    static JsonValue Object();
    static JsonValue Object(std::vector<Member> members);

    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    /// Nothing for a text that is not JSON in UTF-8, or that nests unreasonably deep.
    static std::optional<JsonValue> Parse(std::string_view text);
    /// Without white space. A number that is not finite becomes null, and broken UTF-8 is replaced.
    std::string Dump() const;

    bool IsNull() const;
    bool IsBool() const;
    /// A number that was written without a fraction or an exponent.
    bool IsInteger() const;
    /// Any number, integers too.
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool Bool() const;
    std::int64_t Integer() const;
    double Number() const;
    const std::string& String() const;
    const std::vector<JsonValue>& Elements() const;
    const std::vector<Member>& Members() const;

    /// The member of that key; null when there is none or this is no object.
    const JsonValue& operator[](std::string_view key) const;
    /// Adds or replaces a member of an object.
    void Set(std::string_view key, JsonValue member);

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<JsonValue>, std::vector<Member>>
        value;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
};

}  // namespace engine
