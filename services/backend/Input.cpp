/*
 * Reads typed members out of a request's JSON object and throws a BadRequest refusal that names
 * the member when a check fails. The scalar accessors test the value themselves, while Texts and
 * Objects first go through List and then check each element. Objects wraps its elements as Inputs
 * again, so nested data gets the same checks.
 */
#include "services/backend/Input.h"

#include <fmt/format.h>

#include <cmath>

namespace local_backend {
namespace {

// It does not return, so the accessors can use the value right after their check.
[[noreturn]] void Expected(std::string_view key, std::string_view what) {
    throw Refusal(Status::BadRequest, fmt::format("\"{}\" must be {}.", key, what));
}

std::string CheckedText(std::string_view key, const JsonValue& value, std::size_t longest) {
    // The limit counts bytes, not characters, so text outside ASCII reaches it sooner. A NUL
    // inside the text is refused too.
    if (!value.IsString() || value.String().size() > longest || value.String().find('\0') != std::string::npos)
        Expected(key, fmt::format("a text of at most {} bytes", longest));
    return value.String();
}

}  // namespace

Input::Input(JsonValue object) : object(std::move(object)) {}

std::string Input::Text(std::string_view key) const {
    // A missing member, null and "" all arrive here as empty and are refused alike.
    std::string text = OptionalText(key);
    if (text.empty())
        Expected(key, "filled in");
    return text;
}

std::string Input::OptionalText(std::string_view key, std::size_t longest) const {
    return object[key].IsNull() ? std::string() : CheckedText(key, object[key], longest);
}

int Input::Integer(std::string_view key, int least, int most) const {
    const JsonValue& value = object[key];
    // The range is tested on the wide integer, so the cast to int below cannot cut anything off.
    if (!value.IsInteger() || value.Integer() < least || value.Integer() > most)
        Expected(key, fmt::format("a whole number from {} to {}", least, most));
    return static_cast<int>(value.Integer());
}

double Input::Number(std::string_view key) const {
    const JsonValue& value = object[key];
    if (!value.IsNumber() || std::abs(value.Number()) > std::numeric_limits<float>::max())
        Expected(key, "a number");
    return value.Number();
}

bool Input::Flag(std::string_view key) const {
    if (!object[key].IsBool())
        Expected(key, "true or false");
    return object[key].Bool();
}

std::vector<std::string> Input::Texts(std::string_view key) const {
    std::vector<std::string> texts;
    for (const JsonValue& element : List(key))
        texts.push_back(CheckedText(key, element, LongestText));
    return texts;
}

std::vector<Input> Input::Objects(std::string_view key) const {
    std::vector<Input> objects;
    for (const JsonValue& element : List(key)) {
        if (element.IsObject())
            objects.emplace_back(element);
        else if (!element.IsNull())
            Expected(key, "a list of objects");
    }
    return objects;
}

const std::vector<JsonValue>& Input::List(std::string_view key) const {
    if (!object[key].IsArray())
        Expected(key, "a list");
    // The reference points into this Input and lasts no longer than it does.
    return object[key].Elements();
}

}  // namespace local_backend
