#include "game/quests/client/interaction/PlayerInteractedManagers.h"

#include <algorithm>
#include <cctype>

#include "engine/content/Registry.h"
#include "engine/input/InputAction.h"
#include "engine/physics/Collider.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/core/client/PopUP_Manager.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/creatures/client/NPCMain.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/input/Platform.h"
#include "game/player/client/input/PlayerInputManager.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/progression/PlayerStat.h"
#include "game/quests/InteractObject.h"
#include "game/quests/Map_Scriptable.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/dialogue/DialogueData.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/quests/client/map/BonefireManager.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/HUD_Managers.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/sound/PlayerInteractSound.h"

REGISTER_COMPONENT(PlayerInteractedManagers);

namespace {

/// Whether the panel shows the button and it takes a press.
bool Shown(const Object& child, const UIInteractButton& offer) {
    return child.IsActive() && offer.interactedButtonGroup->blocksPointer;
}

/// How far `from` stands along the ground from the nearest solid part of `offerer`, or from its place where it has
/// none. Round bodies are measured round, so a bonfire's stone or a townsperson's body counts from its rim.
float Apart(const Object& offerer, Vec3 from) {
    from = Flattened(from);
    float nearest = Distance(Flattened(offerer.Position()), from);
    bool solid = false;
    for (const Ref<Collider>& part : offerer.GetComponentsInChildren<Collider>()) {
        if (part->IsTrigger() || !part->IsEnabled())
            continue;
        const Collider::Extent box = part->Bounds();
        const Vec3 middle = Flattened(box.center);
        float apart;
        if (part.As<CapsuleCollider>() || part.As<SphereCollider>()) {
            apart = Distance(middle, from) - std::min(box.extents.x, box.extents.z);
        } else {
            const Vec3 outside = glm::max(glm::abs(from - middle) - Vec3(box.extents.x, 0, box.extents.z), Vec3(0));
            apart = glm::length(outside);
        }
        nearest = solid ? std::min(nearest, apart) : apart;
        solid = true;
    }
    return std::max(nearest, 0.0f);
}

/// What the key cap reads for the first key bound to `action`: "F" for "<Keyboard>/f". Empty where no key is bound.
std::string KeyName(const InputAction& action) {
    for (const InputBinding& binding : action.bindings) {
        if (binding.controls.size() != 1 || !IsKey(binding.controls.front()))
            continue;
        std::string name = binding.path.substr(binding.path.rfind('/') + 1);
        if (!name.empty())
            name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    }
    return {};
}

/// The buttons shown, with a margin, as shares of the screen; none while the display is hidden, as by a window.
FreeLookCamera::PicturePart WhereTheButtonsStand() {
    constexpr float Margin = 10;
    const UI_GameHUD_Popup& hud = HudView();
    const Vec2 screen = Service<Screen>().Size();
    if (!hud.interactpanel->GetObject().IsActive() || (hud.HUD && hud.HUD->alpha < 0.05f) || screen.x < 1 ||
        screen.y < 1)
        return {};
    std::optional<ClearPlace::Box> buttons;
    for (const Ref<Object>& child : hud.interactedContents->Children()) {
        const Ref<UIInteractButton> offer = child->GetComponent<UIInteractButton>();
        if (!offer || !Shown(*child, *offer))
            continue;
        const ClearPlace::Box button = ClearPlace::PixelsOf(*child);
        buttons = buttons ? ClearPlace::Around(*buttons, button) : button;
    }
    if (!buttons)
        return {};
    return {(buttons->min - Vec2(Margin)) / screen, (buttons->max + Vec2(Margin)) / screen};
}

}  // namespace

Ref<PlayerInteractedManagers> PlayerInteractedManagers::Local() {
    const auto hud = HUD_Managers::Instance();
    return hud && LocalPlayer() ? hud->InteractedManagers : nullptr;
}

void PlayerInteractedManagers::OnCreate() {
    Player = LocalPlayer();
    if (Player)
        PlayerInteractSound = Player->GetComponentInChildren<::PlayerInteractSound>();
}

// The interact key shares its key with mounting, so it is on only while there is a button for it to press; while it
// is, the key presses that button alone (`PlayerInputManager::BindMovement`).
void PlayerInteractedManagers::Update() {
    KeepTheTalkWithTheNearest();
    ShowTheTalkersOwnOffers();
    // The one whose talk is offered, before it and after it, stays in the picture beside the player, with their face
    // clear of the buttons, which keep their place at the edge.
    if (Player->PlayerCamera && Player->PlayerCamera->currentCamera) {
        const Ref<NPCMain> talker = DialogueManager::Instance()->Offerer().As<NPCMain>();
        FreeLookCamera& view = *Player->PlayerCamera->currentCamera;
        view.spokenTo = talker ? Ref(&talker->GetObject()) : nullptr;
        view.faceKeptOutOf = talker ? WhereTheButtonsStand() : FreeLookCamera::PicturePart();
    }
    const Ref<Button> offer = KeysOffer();
    Player->TavrinStateMachine->InteractButton = offer;
    MarkTheKeysOffer(offer);
    InputAction& key = Player->PlayerInputManager->PlayerInputAction->System.Interaction;
    if (offer)
        key.Enable();
    else
        key.Disable();
}

// The key presses what stands nearest, while the list keeps the order it was offered in, so the two part beside a
// fire that someone stands at: the mark says which it is without moving a button under the pointer. In the saddle the
// key gets the rider down and presses nothing, and a phone has no key, so there no button carries it.
void PlayerInteractedManagers::MarkTheKeysOffer(const Ref<Button>& offer) const {
    const bool pressed = offer && !IsMobilePlatform && !Player->MovementStateMachine->InTheSaddle();
    const std::string key =
        pressed ? KeyName(Player->PlayerInputManager->PlayerInputAction->System.Interaction) : std::string();
    for (const Ref<Object>& child : HudView().interactedContents->Children())
        if (const auto button = child->GetComponent<UIInteractButton>())
            button->MarkTheKey(button->button == offer ? key : std::string());
}

void PlayerInteractedManagers::OnTriggerEnter(Collider& other) {
    const Object& object = other.GetObject();
    if (object.Tag() == "NPC") {
        if (const auto character = object.GetComponent<NPCMain>()) {
            charactersInReach.push_back(character);
            character->OnPlayerEnter();
            ShowTheTalkersOwnOffers();
        }
        return;
    }
    if ((object.Tag() != "Object" && object.Tag() != "bonfire") || _interactedObjects.contains(object.Name()))
        return;

    HUD_Managers::Instance()->EnableInteractedpanel();
    if (object.Tag() == "bonfire")
        IdentifyRegisteredBonfire(object.Name(), object.Parent() ? object.Parent() : Ref(&other.GetObject()));
    else if (const auto node = object.GetComponent<InteractObject>())
        HandleInteractableItem(node);
}

void PlayerInteractedManagers::OnTriggerExit(Collider& other) {
    const Object& object = other.GetObject();
    if (!Local())
        return;
    RemoveObjectFromList(object.Name());
    if (const auto character = object.GetComponent<NPCMain>(); character && object.Tag() == "NPC") {
        std::erase(charactersInReach, character);
        character->OnPlayerExit();
        ShowTheTalkersOwnOffers();
    }
}

// The panel lists what is offered in the order it came, and a newcomer who walked past a townsperson to a bonfire
// finds their Talk above the bonfire's buttons; the key goes by who stands nearest, so that it does what the player
// has come up to rather than open a talk with someone on the far side of the stone. Of one offerer's buttons it
// presses the first, as their own order puts it (the smith's Blacksmith over his Talk).
Ref<Button> PlayerInteractedManagers::KeysOffer() const {
    const Vec3 here = Player->Position();
    Ref<Button> chosen, firstShown;
    float nearest = 0;
    for (const Ref<Object>& child : HudView().interactedContents->Children()) {
        const auto offer = child->GetComponent<UIInteractButton>();
        if (!offer || !Shown(*child, *offer))
            continue;
        if (!firstShown)
            firstShown = offer->button;
        const Ref<Object> offerer = OffererOf(*offer);
        if (!offerer)
            continue;
        if (const float apart = Apart(*offerer, here); !chosen || apart < nearest) {
            chosen = offer->button;
            nearest = apart;
        }
    }
    // A chest's buttons and the like, put there by others, are pressed as they stand.
    return chosen ? chosen : firstShown;
}

Ref<Object> PlayerInteractedManagers::OffererOf(const UIInteractButton& button) const {
    DialogueManager& dialogue = *DialogueManager::Instance();
    if (const Ref<Component> talker = dialogue.Offerer(); talker && dialogue.UI()->interactDialogueButton == &button)
        return Ref(&talker->GetObject());
    for (const auto& [key, buttons] : _interactedObjects) {
        if (std::ranges::none_of(buttons, [&](const Ref<UIInteractButton>& b) { return b == &button; }))
            continue;
        const auto owner = offerers.find(std::string(key));
        return owner != offerers.end() ? owner->second : nullptr;
    }
    return nullptr;
}

void PlayerInteractedManagers::OfferTalkInReach() {
    if (const Ref<NPCMain> first = FirstInReach())
        first->SetCurrentNPCOnDialogue();
}

Ref<NPCMain> PlayerInteractedManagers::FirstInReach() {
    std::erase_if(charactersInReach, [](const Ref<NPCMain>& character) { return !character; });
    Ref<NPCMain> nearest;
    float nearestDistance = 0;
    for (const Ref<NPCMain>& character : charactersInReach) {
        if (!character->IsActiveAndEnabled())
            continue;
        const float distance = Distance(Flattened(character->Position()), Flattened(Player->Position()));
        if (!nearest || distance < nearestDistance) {
            nearest = character;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool PlayerInteractedManagers::IsInReach(const NPCMain& character) const {
    return std::ranges::any_of(charactersInReach, [&](const Ref<NPCMain>& each) { return each == &character; });
}

// Two characters' reaches overlap where they stand close, as Bram and Tilda do. A Talk among one's own buttons and
// under one's own name that opened the other would be a lie, so the talk goes with the player to whoever is nearer.
void PlayerInteractedManagers::KeepTheTalkWithTheNearest() {
    // While the player walks, only past the point halfway between two, so that one walking along it does not see the
    // button hop between them. Once he stands, to the nearer at all: where a newcomer stops to speak to someone, as
    // one held off by the cook's fire nearer Bram than Tilda by less than that, the talk is the nearer one's. Measured
    // from his resting place, which stands still, it changes hands there once at most.
    constexpr float Margin = 0.3f;
    const bool standing = Stands();
    DialogueManager& dialogue = *DialogueManager::Instance();
    if (dialogue.IsOpen())
        return;
    const Ref<NPCMain> offerer = dialogue.Offerer().As<NPCMain>();
    if (!offerer)
        return;
    const Ref<NPCMain> nearest = FirstInReach();
    if (!nearest || nearest == offerer)
        return;
    const Vec3 here = standing ? resting.place : Flattened(Player->Position());
    if (Distance(Flattened(offerer->Position()), here) - Distance(Flattened(nearest->Position()), here) <=
        (standing ? 0 : Margin))
        return;
    dialogue.WithdrawOffer(*offerer);
    nearest->SetCurrentNPCOnDialogue();
}

// Taken from where the body stands rather than from the keys, so that one held off by something in his way, the keys
// still down, stands as much as one who has let them go; the body's settling on the spot moves it less than a hand.
bool PlayerInteractedManagers::Stands() {
    constexpr float Stir = 0.05f;
    constexpr double Settle = 0.2;
    const Vec3 here = Flattened(Player->Position());
    if (Distance(here, resting.place) > Stir)
        resting = {here, Time().now};
    return Time().now - resting.since >= Settle;
}

// The one Talk reads as belonging to the buttons listed with it, so with two characters within reach the list holds
// only the services of the one whose talk it offers: a Talk under Bram's Merchant opens Bram, and one beside Tilda
// comes alone. The others stay registered, and show again as soon as their own character holds the talk; what is not
// a character's (a fire to cook at, a bush, a bonfire) is listed whoever talks.
void PlayerInteractedManagers::ShowTheTalkersOwnOffers() {
    const Ref<NPCMain> talker = DialogueManager::Instance()->Offerer().As<NPCMain>();
    for (const Ref<NPCMain>& character : charactersInReach) {
        if (!character)
            continue;
        const bool shown = !talker || character == talker;
        if (const Buttons* buttons = _interactedObjects.Find(character->GetObject().Name()))
            for (const Ref<UIInteractButton>& button : *buttons)
                if (button && button->GetObject().IsActiveSelf() != shown)
                    button->SetActive(shown);
    }
}

Ref<UIInteractButton> PlayerInteractedManagers::CreatedInteractedButton(InteractType interactType,
                                                                        const std::string& name) {
    const Ref<UIInteractButton> button = UIInteractButton::Take();
    button->GetObject().SetName(name);
    DisplayInteractButton(*button, interactType, name);
    return button;
}

void PlayerInteractedManagers::DisplayInteractButton(UIInteractButton& button, InteractType interactType,
                                                     const std::string& name) {
    const TavrinsDataBase& icons = *TavrinsDataBase::Instance();
    const auto show = [&](std::string caption, const TexturePtr& icon, const char* tutorial = nullptr) {
        button.description->text = std::move(caption);
        button.icon->picture = icon;
        if (tutorial)
            QuestManager::Instance()->DisplayPopupByID(tutorial);
    };
    switch (interactType) {
    case InteractType::Talk:
        return show("Talk...", icons.chatIcon);
    case InteractType::Pick:
        return show("Pick " + name, icons.pickUpIcon, "PTR");
    case InteractType::Gathering:
        return show("Gather " + name, icons.boxIcon, "PTR");
    case InteractType::Cutting:
        return show("Cutting " + name, icons.woodCuttingIcon, "PTR");
    case InteractType::Mining:
        return show("Mining " + name, icons.miningIcon, "PTO");
    case InteractType::Bonfire:
        return show(name, icons.mapIcon);
    default:
        return;
    }
}

void PlayerInteractedManagers::RegisInteractChoiceForNPC(const std::string& key, Buttons choices, Ref<Object> by) {
    if (!_interactedObjects.TryAdd(key, choices)) {
        DestroyInteractedButton(choices);
        return;
    }
    offerers[key] = std::move(by);
}

void PlayerInteractedManagers::RemoveObjectFromList(const std::string& key) {
    const Buttons buttons = _interactedObjects.Get(key);
    offerers.erase(key);
    if (!_interactedObjects.erase(key))
        return;
    DestroyInteractedButton(buttons);
    CloseInteractedPanel();
}

void PlayerInteractedManagers::DestroyInteractedButton(const Buttons& butts) {
    for (const Ref<UIInteractButton>& button : butts)
        if (button)
            button->Return();
}

void PlayerInteractedManagers::EnableInteractChoice(const std::string& key) {
    for (const Ref<UIInteractButton>& button : _interactedObjects.Get(key)) {
        button->Restore();
        button->SetActive(true);
    }
}

void PlayerInteractedManagers::UnregisInteractedItem() {
    if (gathering.IsRunning())
        ForceCancelGathering();
    while (!_interactedObjects.empty())
        RemoveObjectFromList(std::string(_interactedObjects.begin()->first));
    // The talk or hint on offer is the dialogue's, not this registry's, but it stands on the same panel.
    if (const auto dialogue = DialogueManager::Instance(); dialogue && dialogue->Is_Interact())
        dialogue->SetIs_Interact(false);
}

// Its triggers' own enter and exit calls do the work: a rise sets the player down where his reach already touched
// what it touched before he fell, and that touch would begin no offer again until he stepped out and back in.
void PlayerInteractedManagers::SetReaching(bool reaching) {
    if (const Ref<Collider> reach = GetComponent<Collider>())
        reach->SetEnabled(reaching);
}

void PlayerInteractedManagers::NoticeObserverUpdateValidStatus(const std::string& key) {
    RemoveObjectFromList(key);
}

void PlayerInteractedManagers::CloseInteractedPanel() {
    // The dialogue and the chests put buttons there that are not registered here.
    if (!_interactedObjects.empty() || std::ranges::any_of(HudView().interactedContents->Children(),
                                                           [](const auto& child) { return child->IsActiveSelf(); }))
        return;
    HUD_Managers::Instance()->DisableInteractedPanel();
    Player->TavrinStateMachine->isInteract = false;
}

void PlayerInteractedManagers::IdentifyRegisteredBonfire(const std::string& name, Ref<Object> bonfire) {
    if (Map_Manager::Instance()->IsUnlocked(LandMarkIdOf(name)))
        DisplayIdentifiedBonfireChoice(name, std::move(bonfire));
    else
        DisplayUnidentifyBonfireChoice(name, std::move(bonfire));
}

void PlayerInteractedManagers::DisplayUnidentifyBonfireChoice(const std::string& name, Ref<Object> bonfire) {
    const Ref<UIInteractButton> unknown = CreatedInteractedButton(InteractType::Bonfire, "???");
    unknown->button->Clicked.Add(this, [this, name, bonfire] { DiscoverBonfire(name, bonfire); });
    RegisInteractChoiceForNPC(name, {unknown}, bonfire);
}

void PlayerInteractedManagers::DiscoverBonfire(std::string name, Ref<Object> bonfire) {
    const Ref<DialogueManager> dialogue = DialogueManager::Instance();
    BonefireManager::Instance()->currentBonfireId = LandMarkIdOf(name);
    if (const auto lines = dialogue->GetDialogue("bonfire"))
        dialogue->OnDialogHint(lines->dialog, "bonfire");
    RemoveObjectFromList(name);
    HUD_Managers::Instance()->EnableInteractedpanel();
    DisplayIdentifiedBonfireChoice(name, std::move(bonfire));
}

void PlayerInteractedManagers::DisplayIdentifiedBonfireChoice(const std::string& name, Ref<Object> bonfire) {
    const Ref<UIInteractButton> teleport = CreatedInteractedButton(InteractType::Bonfire, "Teleport");
    const Ref<UIInteractButton> restore = CreatedInteractedButton(InteractType::Bonfire, "Restore");
    teleport->button->Clicked.Add(this, [] { Map_Manager::Instance()->OpenMap(); });
    restore->button->Clicked.Add(this, &PlayerInteractedManagers::RestoreAtBonfire);
    RegisInteractChoiceForNPC(name, {teleport, restore}, std::move(bonfire));
}

void PlayerInteractedManagers::RestoreAtBonfire() {
    if (Player->CharacterData->PlayerStat->IsHealthy())
        PopUP_Manager::Instance()->OpenWarning("Your HP and MP are already full");
    else
        Player->RPC->CmdRestoreOnBonfire();
}
