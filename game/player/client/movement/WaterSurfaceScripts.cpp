#include "engine/content/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerListener.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"

/// On a water volume: pushes the local player up for as long as its "WaterDetector" is under water.
class WaterSurfaceScripts : public Component, public TriggerListener {
public:
    /// 0 stands for the strength of gravity.
    float buoyantForce = 0;
    FIELDS(buoyantForce)

    void OnTriggerExit(Collider& other) override {
        if (const auto machine = MachineOf(other))
            machine->gravity = Physics::Gravity.y;
    }

private:
    void OnCreate() override {
        if (buoyantForce == 0)
            buoyantForce = std::abs(Physics::Gravity.y);
    }

    void OnTriggerStay(Collider& other) override {
        const auto machine = MachineOf(other);
        if (!machine)
            return;
        machine->gravity = 0;
        machine->playerVelocity.y += buoyantForce * Clock::PhysicsStep;
        machine->Player()->CharacterController->Move(machine->playerVelocity);
    }

    /// Only the local player has one.
    static Ref<PlayerMovementStateMachine> MachineOf(const Collider& collider) {
        return collider.Tag() == "WaterDetector" ? collider.GetComponentInParents<PlayerMovementStateMachine>()
                                                 : nullptr;
    }
};

REGISTER_COMPONENT(WaterSurfaceScripts);
