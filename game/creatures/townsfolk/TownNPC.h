#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "game/core/Engine.h"

namespace engine {
class Animator;
class DestinationFollower;
class NavAgent;
}  // namespace engine

/// A townsperson whom the server walks round a loop of waypoints, starting at any of them.
class TownNPC : public NetworkComponent {
public:
    /// The scene object whose children are the waypoints. Without one the walker stands still.
    std::string RootPointName;
    FIELDS(RootPointName)

    Ref<NavAgent> Agent;

    /// Heads for the next waypoint.
    void GetNextPoint();

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    Ref<Object> RootOfPoint;
    Ref<Animator> Anim;
    Ref<DestinationFollower> DestinationSetter;
    int currDest = 0;
    float tick_delay = 0;
};
