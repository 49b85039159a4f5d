#pragma once

#include "engine/animation/Animator.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

/// A chest in the world. It offers "Open Chest" to the local player while they stand beside it.
class InteractChest : public Component, public TriggerListener {
public:
    Ref<Animator> chestAnimator;
    FIELDS(chestAnimator)

    void SetChestAnimation(bool active);
    /// Takes back the offer and closes the chest.
    void TryDestroyInterActedbutton();

protected:
    static bool IsLocalPlayer(const Collider& other);
    void OfferOpening();
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool isInteractedPanelOpened = false;

private:
    virtual void Open();
};

/// The tutorial's chest, which can be opened only at the right steps of that quest.
class TutorialChest : public InteractChest {
public:
    void AddOpenTutorialChestInteract();

private:
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void Open() override;
};
