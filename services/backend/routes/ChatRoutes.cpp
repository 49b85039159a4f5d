// The chat's word filter.

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/base/Strings.h"
#include "services/backend/Route.h"

namespace local_backend {
namespace {

constexpr std::size_t LongestMessage = 8192;
constexpr std::array<std::string_view, 10> BadWords{"asshole", "bastard", "bitch",   "cunt", "damn",
                                                    "fuck",    "fucker",  "fucking", "shit", "whore"};

bool IsLetter(unsigned char c) {
    return std::isalpha(c) != 0;
}

// Only whole words are hidden, so that an innocent word with a bad one inside stays readable.
JsonValue Filter(const Call& call) {
    std::string text = call.body.OptionalText("message", LongestMessage);
    for (auto end = text.begin(); end != text.end();) {
        const auto begin = std::find_if(end, text.end(), IsLetter);
        end = std::find_if_not(begin, text.end(), IsLetter);

        if (std::ranges::find(BadWords, engine::ToLower({begin, end})) != BadWords.end())
            std::fill(begin, end, '*');
    }
    return Accepted(text);
}

}  // namespace

Routes ChatRoutes() {
    return {{"POST", "quellmark/message/filter", Access::Anyone, Filter}};
}

}  // namespace local_backend
