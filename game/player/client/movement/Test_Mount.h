#pragma once

#include <vector>

#include "engine/netcode/NetworkComponent.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/Engine.h"

namespace engine {
class NavAgent;
}

class PlayerComponents;

/// A mount. It offers itself to the local player who stands in its trigger. Riding happens on that client alone:
/// others see only the rider.
class Test_Mount : public NetworkComponent, public TriggerListener {
public:
    Ref<Object> Mount_Point;
    Ref<Object> Dismount_Point;
    FIELDS(Mount_Point, Dismount_Point)

    /// Whoever rode it last.
    Ref<Object> OwnerGo;
    Ref<NavAgent> Agent;
    bool Mounted = false;

    /// Getting on or off takes two seconds. Only then is `Mounted` changed, so a second press in that time
    /// asks for the same again.
    void Mount(bool mount);
    /// Lets the rider go at once, also in the middle of getting on or off, and stays where it is.
    void Unseat();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void OnStart() override;
    void Update() override;
    void LateUpdate() override;

    Routine GetOn();
    Routine GetOff();
    /// Where the rider climbing down sets foot: see `GetOff`.
    Vec3 Landing();
    bool IsChanging() const;
    static void Stop(std::vector<Routine>& routines);
    enum class Follow { Rider, Nobody };
    void Release(Follow follow);
    void SetRidden(bool ridden, bool followsRider);
    void AnimateOwnPace();
    /// Steps out of the body of a monster or a townsperson that has come into its own: see `LateUpdate`.
    void StandClearOfBodies();

    /// The player in its trigger or on its back.
    Ref<PlayerComponents> Player;
    std::vector<Routine> gettingOn, gettingOff;
};
