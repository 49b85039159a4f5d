// World entry, and the look-ups that the other windows share.

#include "game/quests/client/QuestManager.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "game/core/World_Scene_Manager.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/UILoading.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/items/CharacterChest.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/CollectionName.h"
#include "game/quests/InteractManagerScriptable.h"
#include "game/quests/InteractMap.h"
#include "game/quests/Tutorial.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/PopupTutorialScriptable.h"
#include "game/ui/client/UI_Game_PlayerHUD.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(QuestManager);
REGISTER_COMPONENT(UI_Quest_PopUp);
REGISTER_ASSET(PopupTutorialScriptable);

namespace {

constexpr const char* Grey = "<color=#808080ff>";

// The name is empty when the book has no `collectionName` to ask.
std::string NameOfTarget(const CharacterQuest& book, const std::string& id) {
    return book.collectionName ? book.collectionName->GetCollectionNameByID(id, true) : Text();
}

std::string NameOfCharacter(const std::string& id) {
    const Ref<NPCMain> character = NPCManager::Instance()->GetNPCMainByID(id);
    return character ? std::string(character->npcData->npcName) : std::string();
}

// The closing tag is added only where `Grey` has opened one, so a line that is not done keeps the
// colour of the text around it.
std::string LineGreyIf(bool done, const std::string& line) {
    return done ? Grey + line + "</color>\n" : line + "\n";
}

// The id's prefix picks the verb, and an id with none of the three prefixes gets no verb. `start`
// opens a colour tag that both returns close. An "MS" objective at 2 of 5 gives a white "Defeat",
// the target's name and "( 2 / 5 )"; once reached, the line turns grey.
std::string CollectionLine(const CharacterQuest& book, const Objective& objective) {
    const Text& id = objective.objectiveID;
    const char* verb = id.starts_with("MS")   ? "Defeat"
                       : id.starts_with("WM") ? "Buy Item"
                       : id.starts_with("M0") ? "Find Item"
                                              : "";
    const bool done = objective.IsReached();
    const std::string start = fmt::format("{}{} {}", done ? Grey : "<color=#FFFFFF>", verb, NameOfTarget(book, id));
    if (objective.is_collectionZone)
        return fmt::format("{} Zone {} ({}/{})</color>\n", start, EnumName(objective.collectionZone),
                           objective.progress, objective.required);
    return fmt::format("{} ( {} / {} ){}</color>\n", start, objective.progress, objective.required, done ? "" : " ");
}

// The id's prefix decides the wording, and an id with none of the known prefixes adds no text.
std::string InvestigationLine(const QuestManager& quests, const SubQuest& step, const Objective& objective) {
    const Text& id = objective.objectiveID;
    if (id.starts_with("IA"))
        return "Interact Area\n";
    if (id.starts_with("IH"))
        return "Interact Object\n";
    if (id.starts_with("UI"))
        return fmt::format("Use Item {} ( {}/{} ) \n", id, objective.progress, objective.required);
    if (!id.starts_with("NPC"))
        return {};

    // An unmet level hides what the character wants: a step that needs level 10 shows only that
    // requirement at level 9, and the relationship or the talk from level 10 on. A `requiredLevel`
    // of 0 sets no condition.
    if (step.requiredLevel > 0 && !quests.GetPlayerLevelRequired(step.requiredLevel))
        return fmt::format(" Required Level {}", step.requiredLevel);
    // Here `required` is the relationship level to reach, not a count, so `progress` plays no part
    // in whether the line is grey.
    if (objective.is_requiredRelationship)
        return LineGreyIf(LocalPlayer()->CharacterNPC->GetNPCRelationship(id, objective.required),
                          fmt::format("Required Relationship {} Level {}", NameOfCharacter(id), objective.required));
    return LineGreyIf(objective.progress != 0, "Talk with " + NameOfCharacter(id));
}

// The objective's id carries two ids: the item in front and the character who receives it at the
// back. The count comes from the bag at the time of the call, not from `progress`, so it falls
// again if items leave the bag.
std::string FetchLine(const CharacterQuest& book, const SubQuest& step, const Objective& objective) {
    const std::string item = CharacterQuest::GetFrontID(objective.objectiveID);
    const int held = CharacterQuest::CountInBag(item);
    if (held < objective.required)
        return fmt::format("Find Item {} ( {}/{} ) \n", NameOfTarget(book, item), held, objective.required);
    // With 3 required, holding 2 shows "( 2/3 )". Holding 3 names the receiver if this is the
    // step's only objective; among several, a satisfied one adds no line.
    if (step.objectiveList.size() != 1)
        return {};
    return fmt::format("Talk With {} For Send Item {}\n",
                       NameOfCharacter(CharacterQuest::GetBackID(objective.objectiveID)), NameOfTarget(book, item));
}

}  // namespace

// Empty while there is no local player. The methods below use the book without checking for that,
// so they may be called only once the player exists.
Ref<CharacterQuest> QuestManager::PlayerQuest() const {
    const Ref<PlayerComponents> player = LocalPlayer();
    return player ? player->CharacterQuest : nullptr;
}

Ref<UI_Quest_PopUp> QuestManager::UI() const {
    return UI_Manager::Instance()->Quest_PopUp;
}

// A player who does not hold the tutorial quest counts as no newcomer, and neither does one whose
// step is past `Walk`.
bool QuestManager::IsRequireIntroCutscene() const {
    const QuestPtr tutorial = PlayerQuest()->GetQuestPlayer(Tutorial::QuestId);
    return tutorial && tutorial->currentSubQuestNumber <= Tutorial::Walk;
}

// The pop-up asset is loaded first because `SetPopupTutorials` and `DisplayPopupByID` return
// without doing anything until it is there.
void QuestManager::Initialized() {
    popupTutorialScriptable =
        Service<Resources>().Load<PopupTutorialScriptable>("QuestScriptable/PopupTutorialScriptable");
    SubscribeUIButton();
    const bool isNewcomer = IsRequireIntroCutscene();
    UI()->tutorialMovement->SetActive(isNewcomer);
    // The loading screen is lifted here only if no intro is to play; a newcomer goes to the
    // "Intro" clip instead.
    if (isNewcomer)
        Cutscene_Manager::Instance()->SwapCutsceneClip("Intro");
    else
        SystemLoading()->OnCloseLoadingScene();

    HandleCompletedQuest();
    NPCManager::Instance()->LoadNPCPosition();
    NPCManager::Instance()->LoadQusetIcon();
    LocalPlayer()->CharacterChest->Init();
    // The boxes were made while the character was loading, before its level was shown and the town was arranged.
    for (const std::string& questID : PinnedQuests())
        RefreshQuestBox(questID);
}

void QuestManager::SubscribeUIButton() {
    UI_Quest_PopUp& ui = *UI();
    ui.questOpenButton->Clicked.Add(this, &QuestManager::OpenQuestWindow);
    ui.questCloseButton->Clicked.Add(this, &QuestManager::CloseQuestWindow);
    // The type is captured by value, since the handler runs long after the loop's `tab` has gone
    // out of scope.
    for (const UI_Quest_PopUp::Tab& tab : ui.Tabs())
        tab.button->Clicked.Add(this, [this, type = tab.type] { QuestWindowTypeButton(type); });
    ui.pinQuestButton->Clicked.Add(this, &QuestManager::PinQuestButton);
    ui.trackQuestButton->Clicked.Add(this, &QuestManager::TrackQuestButton);

    // Both of these buttons turn the page, and turning past the last page closes the pop-up. The
    // close button does so from any page.
    ui.popupTutorialNextButton->Clicked.Add(this, &QuestManager::PopupTutorialNext);
    ui.popupTutorialScreenButton->Clicked.Add(this, &QuestManager::PopupTutorialNext);
    ui.popupTutorialCloseButton->Clicked.Add(this, [this] { DisplayPopupTutorial(false); });

    ui.questBoxDisplayButton->Clicked.Add(this, [this] {
        QuestBoxSetActive(!UI()->questBoxScrollView->IsActiveSelf());
        PlayUISound(UIEnums::UniversalUI::UI_Select);
    });
    ui.questBoxScrollView->Scrolled.Add(this, [this](float) { QuestBoxDirection(); });
}

// Passes the quests finished earlier to the character manager on world entry. The ids handed over
// are those of quests, not of characters.
void QuestManager::HandleCompletedQuest() {
    for (const Text& questID : PlayerQuest()->completedQuest)
        NPCManager::Instance()->SetNPCActive(questID);
}

// Builds one piece of text for each objective, in list order, with the step's type choosing the
// wording for them all. A quest that is not held gives an empty string, and a step of another type
// adds nothing.
std::string QuestManager::GetQuestDetail(const std::string& questID) const {
    const CharacterQuest& book = *PlayerQuest();
    const QuestPtr quest = book.GetQuestPlayer(questID);
    if (!quest)
        return {};

    const SubQuest& step = quest->currentSubQuest();
    std::string lines;
    for (const Objective& objective : step.objectiveList) {
        if (step.objectiveType == ObjectiveType::collection)
            lines += CollectionLine(book, objective);
        else if (step.objectiveType == ObjectiveType::investigation)
            lines += InvestigationLine(*this, step, objective);
        else if (step.objectiveType == ObjectiveType::fetch)
            lines += FetchLine(book, step, objective);
    }
    return lines;
}

// An "NPC" id is looked up among the characters alone and does not fall back to the map when the
// character is missing. Every other id goes to the interact map.
Ref<Object> QuestManager::FindGoal(const std::string& objectiveID) {
    if (objectiveID.starts_with("NPC")) {
        const Ref<NPCMain> character = NPCManager::Instance()->GetNPCMainByID(objectiveID);
        return character ? Ref(character->GetObject()) : nullptr;
    }
    const auto& places = World_Scene_Manager::Instance()->interactManagerScriptable;
    const Ref<InteractMap> map = places ? places->GetInteractAreaMap() : nullptr;
    return map ? map->GetInteractAreaCose(objectiveID) : nullptr;
}

// An empty string means that the quest is not held or its step has no objectives. "0 M" is also
// the result for a step that is not an investigation, or whose goals cannot be found.
std::string QuestManager::GetDistance(const std::string& questID) const {
    const QuestPtr quest = PlayerQuest()->GetQuestPlayer(questID);
    if (!quest || quest->currentSubQuest().objectiveList.empty())
        return {};

    const SubQuest& step = quest->currentSubQuest();
    int metres = 0;
    // Each goal found replaces the distance of the one before, so the last one found in the list
    // counts. Fractions are cut: 12.9 becomes "12 M".
    if (step.objectiveType == ObjectiveType::investigation)
        for (const Objective& objective : step.objectiveList)
            if (const Ref<Object> goal = FindGoal(objective.objectiveID))
                metres = FloorToInt(Distance(LocalPlayer()->Position(), goal->Position()));
    return GetDistanceMete(metres);
}

std::string QuestManager::GetDistanceMete(int metres) {
    return fmt::format("{} M", metres);
}

// The level is read from the display's label, so the answer follows what is shown there. Text that
// is not a number counts as 0 and fails any requirement above that.
bool QuestManager::GetPlayerLevelRequired(int level) const {
    return ParseNumber<int>(UI_Manager::Instance()->PlayerHUD->Level_Text->text).value_or(0) >= level;
}

// The result points into the interface's own list, so it must not be kept beyond a change to that
// list. It is null for a type without an entry, which callers have to check.
const QuestUIData* QuestManager::GetQuestUI(StoryType type) const {
    const auto& entries = UI()->questUI;
    const auto found = std::ranges::find(entries, type, &QuestUIData::storyType);
    return found == entries.end() ? nullptr : &*found;
}

// The type is told from the id's first two letters, so the quest need not be held; "CQ" and "BQ"
// share one icon. An unknown prefix, or a type without an entry, gives null.
TexturePtr QuestManager::GetQuestIconByQuestID(std::string_view questID) const {
    static constexpr std::pair<const char*, StoryType> Prefixes[] = {
        {"MQ", StoryType::mainQuest},      {"SQ", StoryType::sideQuest},      {"FQ", StoryType::fameQuest},
        {"DQ", StoryType::dailyQuest},     {"EQ", StoryType::eventQuest},     {"GQ", StoryType::guildQuest},
        {"CQ", StoryType::communityQuest}, {"BQ", StoryType::communityQuest}, {"RQ", StoryType::relationshipQuest}};
    for (const auto& [prefix, type] : Prefixes)
        if (const QuestUIData* entry = GetQuestUI(type); entry && questID.starts_with(prefix))
            return entry->minimap;
    return nullptr;
}

std::string QuestManager::GetStoryTypeToString(StoryType type) {
    if (type == StoryType::relationshipQuest)
        return "Relationship Quest";
    const Text name = GetStoryName(type);
    // A type without a name is written as the word "NULL", so the caller gets visible text rather
    // than an empty string.
    return name.IsNull() ? Text("NULL") : name;
}

// The type's numeric value is the index, so the names must stay in the order of `StoryType`, and a
// type added in the middle there needs its name at the same place here. A value past the ninth
// name, or a negative one, which the cast makes huge, gives a null text.
Text QuestManager::GetStoryName(StoryType type) {
    static constexpr const char* Names[] = {"Main Quest",  "Sub Quest",       "Fame Quest",
                                            "Daily Quest", "Event Quest",     "Guild Quest",
                                            "Gobal Quest", "Community Quest", "RelationShip Quest"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(Names) ? Text(Names[index]) : Text();
}
