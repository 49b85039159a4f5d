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

private:
    /// The local player, once their chests are known.
    static bool IsReadyLocalPlayer(const Collider& other);
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void OfferOpening();
    virtual bool CanBeOpened() const { return true; }
    virtual void Open();

    bool isInteractedPanelOpened = false;
};

/// The tutorial's chest, which can be opened only at two steps of that quest.
class TutorialChest : public InteractChest {
private:
    bool CanBeOpened() const override;
    void Open() override;
};
