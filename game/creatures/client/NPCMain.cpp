#include "game/creatures/client/NPCMain.h"

#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/widgets/Image.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/creatures/CharacterNPC.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/quests/client/QuestIcon.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/interaction/PlayerInteractedManagers.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/sound/UISound.h"

/// The board in the square. Its dialogue lists the quests that the server has for the player.
class QuestBoard : public NPCMain {
public:
    void OpenDialogue() override {
        LocalPlayer()->PlayerInputManager->SetPlayerInputDisable();
        LocalPlayer()->PlayerCamera->ShowBeside(GetObject());
        DialogueManager::Instance()->Greeting();
        DialogueManager::Instance()->SetupDialogue();
        LocalPlayer()->RPC->CMDGetChoiceQuestBoardServer();
    }
};

REGISTER_COMPONENT(NPCMain);
REGISTER_COMPONENT(QuestBoard);

void NPCMain::OnStart() {
    InitNPCItem();
    if (const Ref<Object> body = GetObject().Find("Body"))
        restingTurn = body->LocalRotation();
}

void NPCMain::InitNPCItem() {
    NPCItems = NPC_Items::Of(npcData->npcID);
}

void NPCMain::OnPlayerEnter() {
    HUD_Managers::Instance()->EnableInteractedpanel();
    SetCurrentNPCOnDialogue();
}

void NPCMain::SetCurrentNPCOnDialogue() {
    DialogueManager& dialogue = *DialogueManager::Instance();
    if (dialogue.Is_Interact())
        return;
    dialogue.npcCurrent = this;
    dialogue.InstanceInteractButton(enterDialogueType, *this, [npc = Ref(this)] { npc->OpenDialogue(); });
    dialogue.investigationID = npcData->npcID;
}

void NPCMain::FaceEachOther() {
    const Ref<PlayerComponents> player = LocalPlayer();
    const Vec3 between = Flattened(Position() - player->Position());
    if (Length(between) < 0.01f)
        return;
    player->Face(Position());
    const Ref<Object> body = GetObject().Find("Body");
    if (!body)
        return;
    body->SetRotation(LookRotation(-between));
    listening.Stop();
    listening = TurnBackAfterTalk();
}

Routine NPCMain::TurnBackAfterTalk() {
    // The window opens after the turn; it may close by its button, by walking away or for a lesson's pop-up.
    do
        co_await NextFrame();
    while (DialogueManager::Instance()->IsOpen());
    if (const Ref<Object> body = GetObject().Find("Body"))
        body->SetLocalRotation(restingTurn);
}

void NPCMain::OpenDialogue() {
    LocalPlayer()->PlayerInputManager->SetPlayerInputDisable();
    FaceEachOther();
    LocalPlayer()->PlayerCamera->ShowBeside(GetObject());
    DialogueManager& dialogue = *DialogueManager::Instance();
    dialogue.SetupDialogue();
    dialogue.SetupEmotionCurrent(dialogue.GetNPCEmotion(npcData->npcID));
    dialogue.Greeting();
    dialogue.ResetChoice();
    PlayUISound(UIEnums::UniversalUI::UI_Select);
}

void NPCMain::OnPlayerExit() {
    // Walking away from one character leaves another's talk alone, and hands the button to one still within reach.
    DialogueManager& dialogue = *DialogueManager::Instance();
    if (dialogue.npcCurrent == this)
        dialogue.ClostDialogue();
    if (const auto sensor = PlayerInteractedManagers::Local(); dialogue.WithdrawOffer(*this) && sensor)
        sensor->OfferTalkInReach();
}

void NPCMain::OnTriggerEnter(Collider& other) {
    // The player's reach touches the character before its body does, and stays on it after the body has left, so
    // stepping back out of this trigger and in again would otherwise leave no talk on offer. Set down here in one
    // move, by a rise or a teleport, the body may come in before the reach does, which then offers everything the
    // character has in its own order.
    const auto sensor = PlayerInteractedManagers::Local();
    if (IsLocalPlayer(other) && sensor && sensor->IsInReach(*this))
        NPCMain::OnPlayerEnter();
}

void NPCMain::OnTriggerExit(Collider& other) {
    const auto dialogue = DialogueManager::Instance();
    if (!dialogue || !IsLocalPlayer(other) || dialogue->Offerer() != this)
        return;
    // The body leaves this trigger a stride before the player's reach lets go of the character, so the talk goes to
    // whoever that reach still holds, this character too: what is offered follows the distance alone, not the way the
    // player came, and a step back from her keeps her talk where the quest box reads two metres. Where her talk is the
    // one the reach would offer anyway, its button stays where it stands among the others, rather than go to the
    // bottom under what was offered since.
    const auto sensor = PlayerInteractedManagers::Local();
    if (sensor && sensor->FirstInReach() == this)
        return;
    dialogue->WithdrawOffer(*this);
    if (sensor)
        sensor->OfferTalkInReach();
}

void NPCMain::UpdateQuestIcon() {
    if (!questIcon)
        return;
    questIcon->questIconNPC->SetActive(false);
    const auto offered = std::ranges::find_if(listQuest, [](const auto& quest) {
        return quest->story_type == StoryType::mainQuest &&
               LocalPlayer()->CharacterNPC->GetQuestUnlock(quest->quest_id, quest->unlockQuestWithGeneralDialog);
    });
    if (offered == listQuest.end())
        return;
    const QuestUIData* look = QuestManager::Instance()->GetQuestUI(StoryType::mainQuest);
    const TexturePtr sprite = look ? look->minimap : nullptr;
    QuestManager::Instance()->AddQuestIconOnMap("IC" + (*offered)->quest_id, Position(), sprite);
    questIcon->npcTransform = GetObject();
    questIcon->questIconNPCImage->picture = sprite;
    questIcon->questIconNPC->SetActive(true);
}
