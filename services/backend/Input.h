#pragma once

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/JsonValue.h"

namespace local_backend {

using engine::JsonValue;

enum class Status {
    Ok = 200,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    Conflict = 409,
    TooManyRequests = 429
};

/// Thrown to refuse a request: nothing that the request did is kept, and the caller gets the message.
struct Refusal : std::runtime_error {
    Refusal(Status status, const std::string& message) : std::runtime_error(message), status(status) {}
    Status status;
};

/// An object of a request's body. Every accessor refuses the request, naming the member, when the
/// member is missing, of another type or out of range.
class Input {
public:
    static constexpr std::size_t LongestText = 256;

    explicit Input(JsonValue object);

    std::string Text(std::string_view key) const;
    /// Empty when the member is missing or null.
    std::string OptionalText(std::string_view key, std::size_t longest = LongestText) const;
    int Integer(std::string_view key, int least = 0, int most = std::numeric_limits<int>::max()) const;
    /// A number that a 32-bit float can hold.
    double Number(std::string_view key) const;
    bool Flag(std::string_view key) const;
    std::vector<std::string> Texts(std::string_view key) const;
    /// The objects of a list, without its empty places.
    std::vector<Input> Objects(std::string_view key) const;

private:
    const std::vector<JsonValue>& List(std::string_view key) const;

    JsonValue object;
};

}  // namespace local_backend
