#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"
#include "game/quests/InteractType.h"

class InteractObject;
class ItemScriptable;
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
    /// Takes the buttons over; if the key has some already, those stay and these are returned.
    void RegisInteractChoiceForNPC(const std::string& key, Buttons choices);
    void RemoveObjectFromList(const std::string& key);
    /// Withdraws every offer.
    void UnregisInteractedItem();
    /// Hides the panel if nothing is on offer.
    void CloseInteractedPanel();

    /// The server has said how long the work takes.
    void NoticeTargetProcessGather(float time);
    /// A node has been taken by someone else, or has left the player's view.
    void NoticeObserverUpdateValidStatus(const std::string& key);

private:
    void OnStart() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};
