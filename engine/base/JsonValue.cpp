/*
 * Parses, holds and writes JSON values. Parse lets the nlohmann parser send its events to a
 * Builder, which puts each finished value into the innermost open container until the outermost
 * one becomes the result. Dump walks the finished tree recursively and leaves only the scalars to
 * the library. Objects are plain lists of members, so their order survives and a lookup takes time
 * linear in their size.
 */
#include "engine/base/JsonValue.h"

#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The 64th open container is still accepted and the 65th ends the parse, which bounds the
// recursion of Write over parsed values.
constexpr int DeepestNesting = 64;

// Goes through the decimal text, because widening 0.1f directly would give 0.10000000149011612,
// while reading "0.1" back gives the double that prints as 0.1.
double ShortestDouble(float value) {
    const std::string digits = fmt::format("{}", value);
    double wide = value;
    std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    return wide;
}

/// Builds values straight from the parser's events, in time linear in the text.
class Builder final : public nlohmann::json::json_sax_t {
public:
    // Complete only once the parser has reported success.
    JsonValue result;

    bool null() override { return Add({}); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(std::int64_t value) override { return Add(value); }
    bool number_unsigned(std::uint64_t value) override {
        // The parser reports integers without a minus sign here. 9223372036854775807 still fits
        // and stays an integer; one more becomes a double, so IsInteger is then false.
        const bool fits = value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return fits ? Add(static_cast<std::int64_t>(value)) : Add(static_cast<double>(value));
    }
    bool number_float(double value, const std::string&) override { return Add(value); }
    bool string(std::string& text) override { return Add(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    // Returning false makes the parser report failure instead of throwing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }

    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override { return Open(); }
    bool key(std::string& text) override {
        // The member waits with a null value until the next Add fills it. A repeated key is
        // appended as well, and lookups by exact key then find the first.
        open.back().members.push_back({std::move(text), {}});
        return true;
    }
    // Close pops the container before Add runs, so the finished object lands in its parent and not
    // in itself.
    bool end_object() override { return Add(JsonValue::Object(Close().members)); }
    bool end_array() override { return Add(Close().elements); }

private:
    // Does not record its kind: within an object a key comes before any value, so a container with
    // members is an object. An empty one gets its kind from the end event.
    struct Container {
        std::vector<JsonValue> elements;
        std::vector<JsonValue::Member> members;
    };

    bool Open() {
        open.emplace_back();
        return open.size() <= DeepestNesting;
    }

    Container Close() {
        Container closed = std::move(open.back());
        open.pop_back();
        return closed;
    }

    // Takes scalars and closed containers alike. For {"a":[1]}, the key adds "a", the 1 goes into
    // the array's elements, the closed array becomes the value of "a", and the closed object, with
    // nothing left open, becomes the result.
    bool Add(JsonValue value) {
        if (open.empty())
            result = std::move(value);
        else if (open.back().members.empty())
            open.back().elements.push_back(std::move(value));
        else
            open.back().members.back().value = std::move(value);
        return true;
    }

    // The containers not yet closed, innermost last.
    std::vector<Container> open;
};

void WriteScalar(std::string& out, const nlohmann::json& scalar) {
    // The -1 turns indentation off, the false keeps non-ASCII characters as they are, and the
    // handler puts a replacement character where broken UTF-8 would otherwise throw.
    out += scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Write(std::string& out, const JsonValue& value) {
    const char* separator = "";
    if (value.IsArray()) {
        out += '[';
        for (const JsonValue& element : value.Elements()) {
            // Yields nothing before the first element and a comma before every later one.
            out += std::exchange(separator, ",");
            Write(out, element);
        }
        out += ']';
    } else if (value.IsObject()) {
        out += '{';
        for (const JsonValue::Member& member : value.Members()) {
            out += std::exchange(separator, ",");
            WriteScalar(out, member.key);
            out += ':';
            Write(out, member.value);
        }
        out += '}';
    } else if (value.IsString()) {
        WriteScalar(out, value.String());
    } else if (value.IsInteger()) {
        // Has to be tested before IsNumber, which is true for integers too: as a double, 3 would
        // be written as 3.0 and large values would lose digits.
        WriteScalar(out, value.Integer());
    } else if (value.IsNumber()) {
        WriteScalar(out, value.Number());
    } else {
        out += value.IsNull() ? "null" : value.Bool() ? "true" : "false";
    }
}

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(bool value) : value(value) {}
JsonValue::JsonValue(int value) : value(std::int64_t{value}) {}
JsonValue::JsonValue(std::int64_t value) : value(value) {}
JsonValue::JsonValue(float value) : value(ShortestDouble(value)) {}
JsonValue::JsonValue(double value) : value(value) {}
// Without this overload a literal would become a bool, since that pointer conversion is preferred
// to one that builds a string class. The text must not be null.
JsonValue::JsonValue(const char* text) : value(std::string(text)) {}
JsonValue::JsonValue(std::string_view text) : value(std::string(text)) {}
JsonValue::JsonValue(std::string text) : value(std::move(text)) {}
JsonValue::JsonValue(std::vector<JsonValue> elements) : value(std::move(elements)) {}

JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

JsonValue JsonValue::Array() {
    return std::vector<JsonValue>();
}
JsonValue JsonValue::Object() {
    return Object({});
}

// Takes the members as they are; unlike Set, it does not look for repeated keys.
JsonValue JsonValue::Object(std::vector<Member> members) {
    JsonValue object;
    object.value = std::move(members);
    return object;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text) {
    Builder builder;
    // Text left over after the first value is a failure too.
    if (!nlohmann::json::sax_parse(text, &builder))
        return std::nullopt;
    return std::move(builder.result);
}

std::string JsonValue::Dump() const {
    std::string text;
    Write(text, *this);
    return text;
}

bool JsonValue::IsNull() const {
    return std::holds_alternative<std::monostate>(value);
}
bool JsonValue::IsBool() const {
    return std::holds_alternative<bool>(value);
}
bool JsonValue::IsInteger() const {
    return std::holds_alternative<std::int64_t>(value);
}
bool JsonValue::IsNumber() const {
    return IsInteger() || std::holds_alternative<double>(value);
}
bool JsonValue::IsString() const {
    return std::holds_alternative<std::string>(value);
}
bool JsonValue::IsArray() const {
    return std::holds_alternative<std::vector<JsonValue>>(value);
}
bool JsonValue::IsObject() const {
    return std::holds_alternative<std::vector<Member>>(value);
}

bool JsonValue::Bool() const {
    return std::get<bool>(value);
}
std::int64_t JsonValue::Integer() const {
    return std::get<std::int64_t>(value);
}
double JsonValue::Number() const {
    // Integers beyond 2^53 may be rounded here; Integer gives them exactly.
    return IsInteger() ? static_cast<double>(Integer()) : std::get<double>(value);
}
const std::string& JsonValue::String() const {
    return std::get<std::string>(value);
}
const std::vector<JsonValue>& JsonValue::Elements() const {
    return std::get<std::vector<JsonValue>>(value);
}
const std::vector<JsonValue::Member>& JsonValue::Members() const {
    return std::get<std::vector<Member>>(value);
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    // One shared null lets lookups be chained: value["a"]["b"] is null when "a" is missing.
    static const JsonValue null;
    if (IsObject())
        for (const Member& member : Members())
            if (member.key == key)
                return member.value;
    return null;
}

void JsonValue::Set(std::string_view key, JsonValue member) {
    // Throws for anything but an object, a default null included, so start from Object(). A
    // replaced member keeps its place in the order.
    auto& members = std::get<std::vector<Member>>(value);
    const auto existing = std::ranges::find(members, key, &Member::key);
    if (existing != members.end())
        existing->value = std::move(member);
    else
        members.push_back({std::string(key), std::move(member)});
}

}  // namespace engine
