#include "game/quests/client/dialogue/DialogueManager.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Strings.h"
#include "engine/content/Registry.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/account/CharacterScriptable.h"
#include "game/account/client/ClientAccountManager.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/townsfolk/NPCEmotionData.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/quests/CharacterQuest.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/QuestIcon.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueData.h"
#include "game/quests/client/dialogue/Sentence.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/quests/client/map/BonefireManager.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "game/ui/client/effects/WorldVisualManager.h"
#include "game/ui/sound/UISound.h"

REGISTER_COMPONENT(DialogueManager);
REGISTER_COMPONENT(UI_Dialogue_PopUp);
REGISTER_ASSET(DialogueData);
REGISTER_ASSET(DialogCutsenceScriptable);
REGISTER_ASSET(InteractObjectScriptable);

namespace {

constexpr const char* Bonfire = "bonfire";
constexpr float FullStopPause = 1;

std::string PlayerName() {
    return ClientAccount()->characterScriptable->character_name;
}

void PlayTypingSound(bool typing) {
    PlayUISound(typing ? UIEnums::Dialogue::UI_Dialouge_Text_Loop : UIEnums::Dialogue::UI_Dialouge_Text_End);
}

/// The length of `text` with one more character than its first `length` bytes hold.
std::size_t OneCharacterMore(const std::string& text, std::size_t length) {
    do
        ++length;
    while (length < text.size() && (text[length] & 0xC0) == 0x80);
    return length;
}

/// Keeps typing on the clock rather than on frames: each character falls due a fixed time after the one before, and a
/// frame shows every character that has fallen due, so a sentence takes as long at any frame rate.
class TypingPace {
public:
    TypingPace() : due(Time().now) {}

    /// How long to wait for what falls due `seconds` after the last; 0 when that has passed already.
    float After(float seconds) {
        due += seconds;
        return static_cast<float>(std::max(0.0, due - Time().now));
    }

private:
    double due;
};

/// The line whose range of levels holds `level`; the last one holds every other.
std::string GreetingAtLevel(const std::vector<RelationGreeting>& greetings, int level) {
    for (std::size_t i = 0; i + 1 < greetings.size(); ++i)
        if (greetings[i].relationLV <= level && level < greetings[i + 1].relationLV)
            return greetings[i].sentance;
    return greetings.empty() ? std::string() : std::string(greetings.back().sentance);
}

}  // namespace

/// Places the choices once the view has moved for the frame, so that they keep clear of the one spoken to and of the
/// player as the picture of that frame shows them: placed in the frame's update, they would keep clear of where the
/// view stood a frame before, and lie over either while the view swings round as a talk opens, and over both in the
/// frame when they come up. The names are spaced after, so that they go under the list where it now stands.
struct DialogueManager::ChoicesPlacing {
    ChoicesPlacing() {
        App().AddSystem(
            Phase::Arrange,
            [] {
                if (const Ref<DialogueManager> talk = Instance(); talk && talk->IsActiveAndEnabled())
                    talk->KeepChoicesClear();
            },
            "talk_choices");
    }
};

void DialogueManager::OnStart() {
    Service<ChoicesPlacing>();
    UI_Dialogue_PopUp& ui = *UI();
    ui.closeDialogueButton->Clicked.Add(this, &DialogueManager::ClostDialogue);
    ui.skipDialogueButton->Clicked.Add(this, &DialogueManager::SkipDialogue);
    ui.nextSentenceButton->Clicked.Add(this, &DialogueManager::OnClickToReadOn);
    ui.choiceScroll->Scrolled.Add(this, &DialogueManager::DialgoueDirection);
    ui.npcEmotionImage->SetEnabled(false);
    presses.Listen();

    for (const auto& dialogue : Service<Resources>().LoadAll<DialogueData>("Dialogue"))
        listDialogueData.TryAdd(dialogue->dialogueID, dialogue);
    for (const auto& moods : Service<Resources>().LoadAll<NPCEmotionData>("NPCEmotion"))
        listNPCEmotionData.TryAdd(moods->npcID, moods);
}

void DialogueManager::Update() {
    StartWaitingNarration();
}

// The choices rest at the right, above the box, where the one spoken to often stands beside the player; there they
// move to the nearest place clear of that one's figure, name and the mark over their head, and of the player, as long
// as they would cover them. That place is one beside the one spoken to, level with their name or lower, so that the
// list reads as theirs; only where none is clear does it rise over their head.
void DialogueManager::KeepChoicesClear() {
    UI_Dialogue_PopUp& ui = *UI();
    Object& list = ui.choiceScroll->GetObject();
    if (!ui.choiceContent->IsActive() || ui.choiceContent->Children().empty()) {
        // Kept by its top, the first row, as it stood in the last frame that showed it: the list grows up from its
        // bottom, and one that comes back with fewer rows would begin a row or more lower, under empty rows.
        if (std::exchange(choicesShown, false)) {
            const Vec3 placed = list.LocalPosition();
            choicesSide = placed != Vec3(0) ? std::optional(placed + Vec3(0, choicesHeight, 0)) : std::nullopt;
        }
        if (list.LocalPosition() != Vec3(0))
            list.SetLocalPosition(Vec3(0));
        return;
    }
    const bool comingBack = !std::exchange(choicesShown, true);
    choicesHeight = WidgetTree::AppearanceOf(list).size.y;
    // A choice that is held down keeps the list where the press went down: moved from under it, the release would
    // land beside the choice and take nothing.
    if (Service<Interface>().HoldsPressWithin(list))
        return;
    // In pixels, as the cards of the display keep off names.
    constexpr float Gap = 12;
    std::vector<ClearPlace::Box> kept = ClearPlace::WearersOfTheNames();
    // The two who talk and the box of their words, which the list keeps clear of wherever it goes.
    std::vector<ClearPlace::Box> talking;
    if (const auto player = ClearPlace::PlayersFigure())
        talking.push_back(*player);
    // Their figure up to their name, the name and the mark over it, whether or not the name shows: a name that the
    // list lies over is not shown, and would not keep it off.
    std::optional<float> nameTop;
    if (npcCurrent && enterDialogue == EnterDialogueType::npc) {
        const Object& body = npcCurrent->GetObject();
        const Ref<Object> name = body.Find("Caption");
        const Vec3 feet = body.Position();
        if (std::optional<ClearPlace::Box> speaker =
                ClearPlace::Figure(feet, name ? name->Position() : feet + Vec3(0, 1.9f, 0))) {
            nameTop = speaker->max.y;
            if (const auto shown = name ? ClearPlace::InTheWorld(*name) : std::nullopt) {
                nameTop = shown->max.y;
                speaker = ClearPlace::Around(*speaker, *shown);
            }
            if (const Ref<QuestIcon> mark = npcCurrent->questIcon; mark && mark->questIconNPC->IsActive())
                if (const auto over = ClearPlace::InTheWorld(*mark->questIconTranform))
                    speaker = ClearPlace::Around(*speaker, *over);
            talking.push_back(*speaker);
        }
    }
    kept.insert(kept.end(), talking.begin(), talking.end());
    // Level with the name at least, rather than wholly over it.
    const auto besideTheSpeaker = [&](const ClearPlace::Box& box) { return !nameTop || box.min.y + Gap <= *nameTop; };
    // Where it stands or rests, it stays only whole on the screen: a list that comes back with more rows than it left
    // with grows up from its bottom, and would lose its first rows over the top edge.
    const auto staysAt = [&](const ClearPlace::Box& box) {
        return !ClearPlace::Meets(box, kept, Gap) && ClearPlace::WithinTheSafeArea(box);
    };
    // Kept on the side where it stood when it went for a line of the talk, rather than leap across the speaker to
    // its rest as it comes back, and there while that is clear.
    if (choicesSide) {
        if (comingBack)
            list.SetLocalPosition(*choicesSide - Vec3(0, choicesHeight, 0));
        if (const ClearPlace::Box there = ClearPlace::PixelsOf(list); staysAt(there) && besideTheSpeaker(there))
            return;
        choicesSide.reset();
    }
    const Vec3 placed = list.LocalPosition();
    list.SetLocalPosition(Vec3(0));
    if (staysAt(ClearPlace::PixelsOf(list)))
        return;
    list.SetLocalPosition(placed);
    if (const ClearPlace::Box there = ClearPlace::PixelsOf(list);
        placed != Vec3(0) && staysAt(there) && besideTheSpeaker(there))
        return;
    // Where it goes it keeps off the names shown besides. Where it stands, a name that comes up under it or beside it
    // is not drawn over it, as under any panel of the display, and moves nothing: the list would go from it, and the
    // name come back where the list was.
    for (const CanvasSpacing::Area& name : CanvasSpacing::ShownAreas())
        kept.push_back({name.min, name.max});
    talking.push_back(ClearPlace::PixelsOf(*ui.dialogue_UI->FindDescendant("Speech")));
    kept.push_back(talking.back());
    // From where it stands: pushed on by the two as the view swings round, it goes along beside them rather than leap
    // to and fro between two places about as far from where it rests, under the pointer that goes to press it.
    if (ClearPlace::MoveNearest(list, kept, Gap, besideTheSpeaker, true))
        return;
    // Where no place is clear of everyone, as between the cook and the innkeeper with the view close in on the three,
    // it keeps off the two who talk and their words at least, and lies over the others' figures as any panel does.
    if (ClearPlace::MoveNearest(list, talking, Gap, besideTheSpeaker, true))
        return;
    // Where not even that is clear, it lies over them too, but whole on the screen, nearest to where it stood.
    ClearPlace::MoveNearest(list, {}, Gap, {}, true);
}

Ref<UI_Dialogue_PopUp> DialogueManager::UI() const {
    return UI_Manager::Instance()->Dialogue_PopUp;
}

bool DialogueManager::IsOpen() const {
    return UI()->dialogue_UI->IsActive();
}

bool DialogueManager::IsWithCharacter() const {
    return enterDialogue == EnterDialogueType::npc || enterDialogue == EnterDialogueType::questBoard;
}

void DialogueManager::SetIs_Interact(bool value) {
    is_Interact = value;
    if (value)
        return HUD_Managers::Instance()->EnableInteractedpanel();

    offeredBy = nullptr;
    if (const auto button = std::exchange(UI()->interactDialogueButton, nullptr))
        button->Return();
    if (const auto sensor = PlayerInteractedManagers::Local())
        sensor->CloseInteractedPanel();
}

bool DialogueManager::WithdrawOffer(const Component& offerer) {
    if (!is_Interact || offeredBy != &offerer)
        return false;
    SetIs_Interact(false);
    return true;
}

void DialogueManager::InstanceInteractButton(EnterDialogueType type, Component& offerer, std::function<void()> action) {
    SetIs_Interact(false);
    offeredBy = Ref(&offerer);
    const Ref<UIInteractButton> button = UI()->interactDialogueButton = UIInteractButton::Take();
    button->icon->picture = UI()->talkSprite;
    button->description->text = type == EnterDialogueType::npc          ? "Talk"
                                : type == EnterDialogueType::questBoard ? "Quest Board"
                                                                        : "Interact";
    button->button->Clicked.Add(this, std::move(action));
    if (!IsOpen())
        enterDialogue = type;
    SetIs_Interact(true);
}

void DialogueManager::SetupDialogue() {
    // A hint may have had the window since the character offered its button.
    enterDialogue = npcCurrent->enterDialogueType;
    investigationID = npcCurrent->npcData->npcID;
    reading = false;
    // A new talk's choices begin at their rest.
    choicesSide.reset();
    choicesShown = false;
    ReturnChoiceDialogue();
    OpenWindow();
    UI()->dialogueNameText->text = npcCurrent->npcData->npcName;
    DisplayChoice(true);
}

void DialogueManager::OpenWindow() {
    if (!IsOpen())
        presses.WindowOpened();
    LocalPlayer()->RPC->RequestActiveInvisibleMode();
    QuestManager::Instance()->DisplayQuestNavigation(false);
    HudView().HUD->SetActive(false);
    UI()->dialogue_UI->SetActive(true);
    UI()->dialogueCutsceneBG->SetActive(false);
    UI()->dialgoueDirection->SetActive(false);
}

void DialogueManager::DisplayChoice(bool choosing) {
    UI_Dialogue_PopUp& ui = *UI();
    ui.skipDialogueButton->SetActive(!choosing);
    ui.nextSentenceButton->SetActive(!choosing);
    ui.nextSentenceImage->SetActive(false);
    ui.closeDialogueButton->SetActive(choosing);
    ui.choiceContent->SetActive(choosing);
    ui.relationshipGO->SetActive(choosing && npcCurrent && npcCurrent->npcData->is_relationship);
}

void DialogueManager::ClostDialogue() {
    typing.Stop();
    choicesSide.reset();
    choicesShown = false;
    offering.Stop();
    reading = false;
    currentObjectInteract.clear();
    ReturnChoiceDialogue();
    // Leaving a character's area comes here too, and must not end the blur of some other window.
    const Ref<PlayerComponents> player = LocalPlayer();
    if (!player || !IsOpen())
        return;

    WorldVisualManager::Instance()->SetBlur(false);
    HudView().HUD->SetActive(true);
    player->PlayerInputManager->SetPlayerInputEnable();
    UI()->dialogue_UI->SetActive(false);
    QuestManager::Instance()->DisplayQuestNavigation(true);
    PlayTypingSound(false);
    player->RPC->RequestInactiveInvisibleMode();
}

std::shared_ptr<NPCEmotionData> DialogueManager::GetNPCEmotion(const std::string& npcID) const {
    return listNPCEmotionData.Get(npcID, std::make_shared<NPCEmotionData>());
}

void DialogueManager::SetupEmotionCurrent(std::shared_ptr<NPCEmotionData> emotion) {
    emotionCurrent = std::move(emotion);
    const bool shows = emotionCurrent && enterDialogue == EnterDialogueType::npc;
    UI()->npcEmotionImage->picture = shows ? emotionCurrent->nomalSprite : nullptr;
}

void DialogueManager::PlayNPCEmotion(TexturePtr sprite) {
    if (sprite)
        UI()->npcEmotionImage->picture = std::move(sprite);
}

void DialogueManager::Greeting() {
    const NPCScriptableData& character = *npcCurrent->npcData;
    const bool greetedBefore = std::exchange(npcCurrent->enterGreeting, true);
    typing.Stop();
    typing = DisplayDialogueWithoutQuest(greetedBefore ? std::string(character.defaultGreeting)
                                                       : GreetingAtLevel(character.relationGreeting, Relationship()));
}

int DialogueManager::Relationship() const {
    const NPCData* record = LocalPlayer()->CharacterNPC->GetNPCData(npcCurrent->npcData->npcID);
    return record ? record->relationship : 0;
}

Routine DialogueManager::DisplayDialogueWithoutQuest(std::string sentence) {
    SentanceScanText(sentence);
    PlayTypingSound(true);
    TypingPace pace;
    for (std::size_t shown = 0; shown < currentSentance.size();) {
        shown = OneCharacterMore(currentSentance, shown);
        UI()->dialogueText->text = currentSentance.substr(0, shown);
        if (const float wait = pace.After(dialogDelay); wait > 0)
            co_await Delay(wait);
    }
    PlayTypingSound(false);
}

std::shared_ptr<DialogueData> DialogueManager::GetDialogue(const std::string& dialogueID) const {
    return listDialogueData.Get(dialogueID);
}

void DialogueManager::DialogueHint(const List<Text>& sentences, const Text& id) {
    Narrate({.sentences = sentences, .reportID = id});
}

void DialogueManager::OnDialogHint(const List<Text>& sentences, const std::string& objectName) {
    Narrate({.sentences = sentences, .objectName = objectName});
}

void DialogueManager::InteractObject(const InteractObjectScriptable& object) {
    DialogueHint(object.info, object.AssetName());
}

void DialogueManager::SetDiaplyCutscence(const List<Text>& cutsceneIDs, int stage) {
    for (const Text& entry : cutsceneIDs) {
        if (CharacterQuest::GetBackID(entry) != std::to_string(stage))
            continue;
        const std::string name = CharacterQuest::GetFrontID(entry);
        if (name.starts_with("CSVQ"))
            Cutscene_Manager::Instance()->SwapCutsceneClip(name);
        if (!name.starts_with("CSDQ"))
            continue;
        // The server's quests may be newer than this client's content.
        if (const auto story = Service<Resources>().Find<DialogCutsenceScriptable>("Cutscene/Dialog/" + name))
            Narrate({.sentences = story->dialogue, .story = story});
    }
}

void DialogueManager::Narrate(Narration narration) {
    if (!narration.sentences.empty())
        waiting.push_back(std::move(narration));
    StartWaitingNarration();
}

void DialogueManager::StartWaitingNarration() {
    if (waiting.empty() || !LocalPlayer() || (reading && IsOpen()) || Cutscene_Manager::Instance()->IsShowing() ||
        QuestManager::Instance()->UI()->popupTutorial->IsActive())
        return;

    Narration next = std::move(waiting.front());
    waiting.pop_front();
    enterDialogue = next.story ? EnterDialogueType::cutscene : EnterDialogueType::hint;
    dialogCutsenceScriptable = next.story;
    currentObjectInteract = next.objectName;
    investigationID = next.reportID;
    choiceQuestID = nullptr;
    choieceType = ObjectiveType::investigation;
    SetupEmotionCurrent(nullptr);

    LocalPlayer()->PlayerInputManager->SetPlayerInputDisable();
    OpenWindow();
    if (next.story)
        WorldVisualManager::Instance()->SetBlur(true);
    UI()->dialogueNameText->text = currentObjectInteract == Bonfire ? "???" : PlayerName();
    SetupDialogue(false, std::move(next.sentences));
}

void DialogueManager::SetupDialogue(bool offer, List<Text> sentences) {
    typing.Stop();
    offering.Stop();
    is_AcceptQuest = offer;
    choiceSentence = std::move(sentences);
    sentenceCount = 0;
    reading = true;
    DisplayChoice(false);
    typing = DisplayDialogue();
}

void DialogueManager::OnClickToReadOn() {
    if (!presses.LastWasCarriedOver())
        NextSentence();
}

void DialogueManager::NextSentence() {
    if (sentenceCount >= choiceSentence.size())
        return;
    typing.Stop();
    if (!nextDialogue)
        return ShowWholeSentence();
    ++sentenceCount;
    typing = DisplayDialogue();
}

void DialogueManager::SkipDialogue() {
    if (sentenceCount >= choiceSentence.size())
        return;
    typing.Stop();
    ShowWholeSentence();
    sentenceCount = choiceSentence.size();
    typing = DisplayDialogue();
}

Routine DialogueManager::DisplayDialogue() {
    nextDialogue = false;
    UI()->nextSentenceImage->SetActive(false);
    DisplayCutsceneDialog();
    if (sentenceCount >= choiceSentence.size()) {
        ProgressQuestWithDialogue();
        // The answer to the report may bring the next lines, which then have the window without a flicker.
        reading = false;
        co_await Delay(0.1f);
        co_return EndSentences();
    }

    SentanceScanText(choiceSentence[sentenceCount]);
    PlayTypingSound(true);
    TypingPace pace;
    for (std::size_t shown = 0; shown < currentSentance.size();) {
        shown = OneCharacterMore(currentSentance, shown);
        UI()->dialogueText->text = currentSentance.substr(0, shown);
        if (currentSentance[shown - 1] == '.' && shown + 1 < currentSentance.size()) {
            PlayTypingSound(false);
            co_await Delay(pace.After(FullStopPause));
            PlayTypingSound(true);
        }
        if (const float wait = pace.After(dialogDelay); wait > 0)
            co_await Delay(wait);
    }
    ShowWholeSentence();
}

void DialogueManager::ShowWholeSentence() {
    UI()->dialogueText->text = currentSentance;
    UI()->nextSentenceImage->SetActive(true);
    nextDialogue = true;
    PlayTypingSound(false);
}

void DialogueManager::ProgressQuestWithDialogue() {
    if (currentObjectInteract == Bonfire)
        BonefireManager::Instance()->UnlockTest();
    if (is_AcceptQuest || investigationID.IsNull())
        return;
    if (choieceType == ObjectiveType::fetch)
        LocalPlayer()->RPC->CmdFetchComplete(choiceQuestID);
    else if (choieceType == ObjectiveType::investigation)
        LocalPlayer()->RPC->CmdInvestigationProgress(choiceQuestID, investigationID);
}

void DialogueManager::EndSentences() {
    if (IsWithCharacter())
        return DisplayChoice(true);
    if (enterDialogue == EnterDialogueType::cutscene)
        enterDialogue = EnterDialogueType::npc;
    ClostDialogue();
}

void DialogueManager::DisplayCutsceneDialog() {
    const bool hasPicture =
        enterDialogue == EnterDialogueType::cutscene && sentenceCount < dialogCutsenceScriptable->sprite.size();
    UI()->dialogueCutsceneBG->SetActive(hasPicture);
    if (hasPicture)
        UI()->dialogueCutsceneImage->picture = dialogCutsenceScriptable->sprite[sentenceCount];
}

void DialogueManager::SentanceScanText(std::string_view line) {
    const Sentence sentence = Sentence::Parse(line, PlayerName());
    if (sentence.speaker)
        UI()->dialogueNameText->text = *sentence.speaker;
    if (sentence.mood && emotionCurrent) {
        const NPCEmotionData& faces = *emotionCurrent;
        const TexturePtr byMood[] = {faces.nomalSprite, faces.happySprite, faces.angrySprite, faces.surprisedSprite,
                                     faces.sadSprite};
        PlayNPCEmotion(byMood[static_cast<int>(*sentence.mood)]);
    }
    currentSentance = sentence.text;
    UI()->dialogueText->text.clear();
}
