/*
 * Splits a raw dialogue line into speaker, mood and text. `Parse` cuts the speaker off at the last
 * colon, then collects the rest letter by letter into a word, which goes to the text at a space
 * and to `ApplyTag` at a closing bracket.
 */
#include "game/quests/client/dialogue/Sentence.h"

#include <cctype>

#include "engine/base/Log.h"

namespace {

void ApplyTag(Sentence& sentence, const std::string& tag, const std::string& playerName) {
    using enum Sentence::Mood;
    static constexpr std::pair<const char*, Sentence::Mood> Moods[] = {
        {"(EN)", Normal}, {"(EH)", Happy}, {"(EA)", Angry}, {"(ESUR)", Surprised}, {"(ES)", Sad}};
    for (const auto& [name, mood] : Moods) {
        if (tag == name) {
            sentence.mood = mood;
            return;
        }
    }
    if (tag == "(PN)")
        sentence.text += playerName;
    else
        engine::LogInfo("Not found emotion {}", tag);
}

}  // namespace

Sentence Sentence::Parse(std::string_view line, const std::string& playerName) {
    Sentence sentence;
    if (const std::size_t colon = line.rfind(':'); colon != line.npos) {
        const std::string_view names = line.substr(0, colon);
        // With no earlier colon, `rfind` gives `npos`, and adding one wraps it to 0, so the whole
        // of `names` is taken. "A:Player" gives "Player".
        const std::string_view name = names.substr(names.rfind(':') + 1);
        sentence.speaker = name == "Player" ? playerName : std::string(name);
        line.remove_prefix(colon + 1);
    }

    // A tag takes with it the word that it is glued to.
    std::string word;
    bool inTag = false;
    for (const char letter : line) {
        word += letter;
        if (inTag && letter == ')') {
            ApplyTag(sentence, std::exchange(word, {}), playerName);
            inTag = false;
        } else if (letter == '(') {
            inTag = true;
        } else if (!inTag && std::isspace(static_cast<unsigned char>(letter))) {
            sentence.text += std::exchange(word, {});
        }
    }
    // A bracket that is never closed drops everything from its word to the line's end.
    if (!inTag)
        sentence.text += word;
    return sentence;
}
