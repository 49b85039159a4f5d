/*
 * Checks the bytes that a quest and an objective are written as, how quest IDs are split and
 * matched, and how a dialogue line is parsed into speaker, mood and text. The first three tests
 * compare small cases with their expected results. The last runs the parser over the lines loaded
 * from the resources, so a badly typed line in the content fails here too.
 */
#include "game/quests/CharacterQuest.h"
#include "game/quests/QuestScriptable.h"
#include "game/quests/client/dialogue/DialogueData.h"
#include "game/quests/client/dialogue/Sentence.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Hex.h"

namespace {

using QuestRecords = EngineTest;

TEST_F(QuestRecords, HaveTheirAgreedBytes) {
    const auto blank = std::make_shared<Quest>();
    blank->subQuests = nullptr;
    EXPECT_EQ(Hex(blank), "00 01 01 00 00 00 00 00");
    EXPECT_EQ(Hex(Objective{true, CollectionZone::B, false, true, "IC", 1, 3}), "00 01 04 00 01 04 49 43 02 06");
}

TEST_F(QuestRecords, IdsAreSplitAtTheirOuterColonsAndMatchedByWildcard) {
    // The front ID ends at the first colon and the back ID begins after the last, so "a:b:c" loses
    // its middle. Without a colon, both are the whole ID.
    for (const auto& [id, front, back] :
         {std::tuple{"M1:NPC", "M1", "NPC"}, {"a:b:c", "a", "c"}, {"M1", "M1", "M1"}, {"M1:", "M1", ""}}) {
        EXPECT_EQ(CharacterQuest::GetFrontID(id), front);
        EXPECT_EQ(CharacterQuest::GetBackID(id), back);
    }
    // MS001 is matched whole, so the longer MS0011 does not count. A wildcard must also refuse an
    // ID as short as "W".
    for (const auto& [objective, reported, counts] : {std::tuple{"BITW", "WB0201", true},
                                                      {"BITW", "WG0101", false},
                                                      {"BITW", "W", false},
                                                      {"BITE", "EB0103", true},
                                                      {"BITE", "WB0101", false},
                                                      {"MS001", "MS001", true},
                                                      {"MS001", "MS0011", false}})
        EXPECT_EQ(CharacterQuest::CollectionConvertCheck(objective, reported), counts) << objective << " " << reported;
}

TEST_F(QuestRecords, ASentenceGivesUpItsSpeakerMoodAndTags) {
    using enum Sentence::Mood;
    // The last colon ends the speaker, so "A: B: said" is spoken by " B", space included. The name
    // given to Parse replaces both "Player" and (PN). A tag glued to a word takes the word with
    // it, and an unclosed bracket drops the rest of the line.
    const std::pair<const char*, Sentence> cases[] = {
        {"Plain words.", {{}, {}, "Plain words."}}, {"Player: Where am I?", {"Ash", {}, " Where am I?"}},
        {"A: B: said", {" B", {}, " said"}},        {"Wren:(EA)(EH) Hello, (PN)!", {"Wren", Happy, " Hello, Ash!"}},
        {"a glued(ES) word", {{}, {}, "a  word"}},  {"never (closed", {{}, {}, "never "}},
    };
    for (const auto& [line, expected] : cases) {
        const Sentence sentence = Sentence::Parse(line, "Ash");
        EXPECT_EQ(std::tie(sentence.speaker, sentence.mood, sentence.text),
                  std::tie(expected.speaker, expected.mood, expected.text))
            << line;
    }
}

// What follows a speaker's colon or a mood is typed as it stands, so a line written "Wren: Hello" would begin with a
// space in the window.
TEST_F(QuestRecords, EveryLineOfOurQuestsAndPictureStoriesIsTypedFromItsFirstWord) {
    std::vector<std::string> lines;
    const auto add = [&](const List<Text>& texts) {
        for (const Text& text : texts)
            lines.push_back(std::string(text));
    };
    for (const auto& quest : Service<Resources>().LoadAll<QuestScriptable>("QuestScriptable")) {
        add(quest->quest_dialog);
        for (const SubQuestScriptable& step : quest->subQuestArray) {
            add(step.hint);
            for (const ObjectiveScriptable& objective : step.objectiveQuestArray)
                add(objective.sentence);
        }
    }
    for (const auto& story : Service<Resources>().LoadAll<DialogCutsenceScriptable>("Cutscene"))
        add(story->dialogue);
    // Were nothing loaded, the loop below would pass without checking a line.
    ASSERT_GT(lines.size(), 50u);
    for (const std::string& line : lines) {
        const std::string typed = Sentence::Parse(line, "Ash").text;
        EXPECT_TRUE(!typed.empty() && !std::isspace(static_cast<unsigned char>(typed.front()))) << line;
    }
}

}  // namespace
