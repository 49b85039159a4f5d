#include "engine/content/Registry.h"
#include "engine/physics/TriggerListener.h"
#include "game/quests/client/map/Map_Manager.h"

namespace {

/// The map camera's detection box, which tells the map what icons are in view.
class CameraTrigger : public Component, public TriggerListener {
    void OnTriggerEnter(Collider& other) override {
        if (IsMapIcon(other) && other.GetObject().IsActive())
            Map_Manager::Instance()->IconEnteredView(other.GetObject());
    }

    void OnTriggerExit(Collider& other) override {
        if (IsMapIcon(other))
            Map_Manager::Instance()->IconLeftView(other.GetObject());
    }

    static bool IsMapIcon(const Collider& other) {
        return Map_Manager::Instance() && other.Layer() == Map_Manager::IconLayer;
    }
};

REGISTER_COMPONENT(CameraTrigger);

}  // namespace
