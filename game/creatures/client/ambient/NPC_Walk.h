#pragma once

#include "engine/physics/CollisionListener.h"
#include "game/core/Engine.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

/// Makes a townsperson stumble whenever the local player runs into it.
class NPC_Base : public Component, public CollisionListener {
public:
    FIELDS()

    void OnCollisionEnter(const Collision& collision) override;
};

/// A townsperson on a round of waypoints. It turns on the spot at a sharp corner, and stumbles when the local
/// player runs into it hard.
class NPC_Walk : public Component, public CollisionListener {
public:
    std::vector<Ref<Object>> _waypoints;
    int _targetWaypoint = 0;
    FIELDS(_waypoints, _targetWaypoint)

    /// Sets out for the waypoint after the present one.
    void NextWaypoint();
    /// Starts a turn if the waypoint lies behind it.
    void CheckRotation();

    void OnCollisionEnter(const Collision& collision) override;

private:
    void OnCreate() override;

    Routine BumpStage(std::string animation);
    Routine RotateStage(Quat targetRotation, std::string animation);
    /// Gives the animation's length.
    float StopAndPlay(const std::string& animation);

    Ref<NavAgent> _agent;
    Ref<Animator> _npcAnimator;
    /// A turn is running, or a bump has cut one short.
    bool _isRotate = false;
    Routine currentRoutine;
};
