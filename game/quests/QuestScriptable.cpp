/*
 * Checks a quest's content and looks up its objectives. CheckContent throws at the first broken
 * rule, so code that uses a checked quest can count on at least one step, and on an objective with
 * an id and a positive count in each. Cutscene entries are checked last, against the number of
 * steps.
 */
#include "game/quests/QuestScriptable.h"

#include <set>

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/video/VideoClip.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/dialogue/DialogueData.h"

REGISTER_ASSET(QuestScriptable);

namespace {

void CheckCutscene(const std::string& entry, std::size_t stepCount) {
    // The back part of an entry is a step counted from 1: in a quest of three steps, 1 to 3 pass,
    // while 0, 4 and anything that is not a number are refused.
    const auto step = ParseNumber<std::size_t>(CharacterQuest::GetBackID(entry));
    if (!step || *step == 0 || *step > stepCount)
        throw std::runtime_error(fmt::format("the cutscene \"{}\" names no step at which it could play", entry));

    const std::string name = CharacterQuest::GetFrontID(entry);
    // The prefix decides both the folder and the asset type, so a new kind of cutscene needs a
    // branch here.
    if (name.starts_with("CSDQ"))
        Service<Resources>().Require<DialogCutsenceScriptable>("Cutscene/Dialog/" + name);
    else if (name.starts_with("CSVQ"))
        Service<Resources>().Require<VideoClip>("Video/" + name);
    else
        throw std::runtime_error(fmt::format("the cutscene \"{}\" begins with neither CSDQ nor CSVQ", entry));
}

}  // namespace

// Both indices count from 0, and one out of range gives null. The pointer leads into
// subQuestArray, so it holds only while that array is unchanged.
const ObjectiveScriptable* QuestScriptable::FindObjective(int step, int index) const {
    if (step < 0 || step >= std::ssize(subQuestArray))
        return nullptr;
    const auto& objectives = subQuestArray[step].objectiveQuestArray;
    return index >= 0 && index < std::ssize(objectives) ? &objectives[index] : nullptr;
}

void QuestScriptable::CheckContent() {
    if (subQuestArray.empty())
        throw std::runtime_error("a quest needs a step");

    // Declared outside the loop over the steps, so a target repeated in a later step is found too.
    std::set<std::string> targets;
    for (const SubQuestScriptable& step : subQuestArray) {
        if (step.objectiveQuestArray.empty())
            throw std::runtime_error("a step needs an objective");
        for (const ObjectiveScriptable& objective : step.objectiveQuestArray) {
            if (objective.objectiveID.empty() || objective.required < 1)
                throw std::runtime_error("an objective needs an objectiveID and a required count");
            // The backend knows a daily quest's objectives by their targets alone.
            if (!targets.insert(objective.objectiveID).second && story_type == StoryType::dailyQuest)
                throw std::runtime_error("a daily quest must not name " + objective.objectiveID + " twice");
        }
    }
    for (const Text& entry : cutsceneID)
        CheckCutscene(entry, subQuestArray.size());
}
