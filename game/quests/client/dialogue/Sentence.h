#pragma once

#include <optional>
#include <string>
#include <string_view>

/// A line of dialogue with its markup taken out. "Wren: (EH) Well met, (PN)!" has a speaker, a mood and the
/// player's name.
struct Sentence {
    enum class Mood { Normal, Happy, Angry, Surprised, Sad };

    /// Without one, whoever spoke last goes on.
    std::optional<std::string> speaker;
    std::optional<Mood> mood;
    std::string text;

    static Sentence Parse(std::string_view line, const std::string& playerName);
};
