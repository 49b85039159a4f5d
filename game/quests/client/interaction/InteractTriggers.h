#pragma once

#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

class InteractObjectScriptable;

/// A trigger volume that only the local player sets off. The server has the same objects, which do nothing there.
class LocalPlayerTrigger : public Component, public TriggerListener {
protected:
    virtual void OnPlayerEnter() = 0;
    virtual void OnPlayerExit() {}

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

/// A place that a quest sends the player to. Its object's name is the objective's id.
class InteractArea : public LocalPlayerTrigger {
public:
    /// It only marks where a monster lives, for the waypoint, and reports nothing.
    bool is_InteractAreaMonster = false;
    FIELDS(is_InteractAreaMonster)

private:
    void OnPlayerEnter() override;
};

/// Opens a tutorial pop-up, once on each device.
class InteractPopup : public LocalPlayerTrigger {
public:
    std::string popUpID;
    FIELDS(popUpID)

private:
    void OnPlayerEnter() override;
};

/// Something that can be examined. Its object's name is the objective's id.
class InteractHint : public LocalPlayerTrigger {
public:
    std::shared_ptr<InteractObjectScriptable> interactObject;
    FIELDS(interactObject)

    /// After the quest book has changed: a hint that stands for a goal takes back its button once no held quest's
    /// current step names it, so that its lines, once read, are not offered again as if something were left to find.
    static void ReconsiderOffer();

private:
    void OnPlayerEnter() override;
    void OnPlayerExit() override;
    /// Whether it is offered now: always, or while a held quest's current step names it.
    bool StillNeeded() const;
};
