#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"
#include "game/quests/InteractType.h"

namespace engine {
class Button;
}  // namespace engine

class InteractObject;
class ItemScriptable;
class NPCMain;
class PlayerComponents;
class PlayerInteractSound;
class UIInteractButton;

/// The local player's interaction sensor. It offers buttons for the gatherables, bonfires and town characters
/// that it touches, keeps them under the object's name until the player walks away, and runs the client's side
/// of picking and gathering.
class PlayerInteractedManagers : public Component, public TriggerListener {
public:
    using Buttons = std::vector<Ref<UIInteractButton>>;

    Ref<PlayerComponents> Player;
    Ref<::PlayerInteractSound> PlayerInteractSound;

    /// The sensor under the local player; empty outside the world.
    static Ref<PlayerInteractedManagers> Local();

    /// A button in the interaction panel. One of type `NPC` gets its caption and icon from the caller.
    Ref<UIInteractButton> CreatedInteractedButton(InteractType interactType, const std::string& name);
    /// Takes the buttons over, offered by `by`, whose body the interact key measures the player's distance from; if
    /// the key has some already, those stay, with what offers them, and these are returned.
    void RegisInteractChoiceForNPC(const std::string& key, Buttons choices, Ref<Object> by);
    void RemoveObjectFromList(const std::string& key);
    /// Withdraws every offer, the dialogue's talk or hint too.
    void UnregisInteractedItem();
    /// The fallen reach for nothing. Let go as the player falls, everything within reach is taken in anew as he rises,
    /// as though he had walked up to it where he stands.
    void SetReaching(bool reaching);
    /// Hides the panel if nothing is on offer.
    void CloseInteractedPanel();
    /// Unless a talk is on offer, offers that of the first character within reach.
    void OfferTalkInReach();
    /// The character within reach whose talk is offered: the nearest that is there to talk to, since the name and the
    /// buttons nearest the player are that character's.
    Ref<NPCMain> FirstInReach();
    bool IsInReach(const NPCMain& character) const;

    /// The server has said how long the work takes.
    void NoticeTargetProcessGather(float time);
    /// A node has been taken by someone else, or has left the player's view.
    void NoticeObserverUpdateValidStatus(const std::string& key);
    /// Whether the node's button is on offer, and the node there to be worked.
    bool IsOffered(Ref<InteractObject> inter) const;

private:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    /// Hands the talk on offer to the nearest character within reach: once the player has come clearly nearer to
    /// them while he walks, and at all once he stands.
    void KeepTheTalkWithTheNearest();
    /// Whether the player has kept to one spot for a moment, and notes where he rests.
    bool Stands();
    /// Shows the buttons of the character whose talk is on offer, and hides those of the others within reach.
    void ShowTheTalkersOwnOffers();
    /// The button that the interact key presses: the first shown of whatever offers that stands nearest the player.
    Ref<Button> KeysOffer() const;
    /// Puts the interact key's mark on the button that it presses, and takes it off every other.
    void MarkTheKeysOffer(const Ref<Button>& offer) const;
    /// What a button shown in the panel was offered by; empty for one that this sensor did not put there.
    Ref<Object> OffererOf(const UIInteractButton& button) const;

    void DisplayInteractButton(UIInteractButton& button, InteractType interactType, const std::string& name);
    void EnableInteractChoice(const std::string& key);
    static void DestroyInteractedButton(const Buttons& butts);

    // Bonfires, each offered under its trigger's name by the bonfire that holds the trigger
    void IdentifyRegisteredBonfire(const std::string& name, Ref<Object> bonfire);
    void DisplayUnidentifyBonfireChoice(const std::string& name, Ref<Object> bonfire);
    void DisplayIdentifiedBonfireChoice(const std::string& name, Ref<Object> bonfire);
    void DiscoverBonfire(std::string name, Ref<Object> bonfire);
    void RestoreAtBonfire();

    // Picking and gathering, in Gathering.cpp
    void HandleInteractableItem(Ref<InteractObject> inter);
    void AddPickAction(Ref<UIInteractButton> button, Ref<InteractObject> inter);
    void AddGatherAction(Ref<UIInteractButton> button, Ref<InteractObject> inter);
    void AskForGatheringTime(Ref<InteractObject> inter, std::function<void()> action);
    void StartGethering(Ref<UIInteractButton> button, Ref<InteractObject> inter);
    void HandleGatherDefaultAction(Ref<UIInteractButton> button, Ref<InteractObject> inter);
    void HandlePlayerAnimation(const InteractObject& inter);
    Routine TurnTowards(Vec3 point);
    void DisplayProgressionContents(const std::string& itemName);
    Routine ProcessGethering(float getheringTime);
    void OnGetheringComplete();
    void PlayGetherSound();
    void OnCancelGathering();
    void ForceCancelGathering();
    void HandlePlayerOnCancelGathering();
    void EndGathering();

    OrderedMap<std::string, Buttons> _interactedObjects;
    /// What stands behind each registered offer, under the same key: the node, the bonfire, the townsperson, or the
    /// place that offers its work (a cook's hearth). Set and dropped with the entry, so that it holds through every
    /// registration anew.
    std::unordered_map<std::string, Ref<Object>> offerers;
    /// The town characters within reach.
    std::vector<Ref<NPCMain>> charactersInReach;
    /// The node being worked, and the key of its offer.
    Ref<InteractObject> _currentinteractObject;
    std::string currentKey;
    std::shared_ptr<ItemScriptable> _currentGatheringitemData;
    /// Runs when the server's time arrives.
    std::function<void()> _gatherAction;
    float _gatherTime = 5;
    /// Where the player has kept to, along the ground, and since when.
    struct {
        Vec3 place{0};
        double since = 0;
    } resting;
    Routine gathering;
};
