#pragma once

#include "game/core/Engine.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

/// Lines that townsfolk say in passing.
class NpcWordiingList : public Asset {
public:
    std::vector<std::string> positiveWording, negativeWording, neutralWording, imprecationWording;
    FIELDS(positiveWording, negativeWording, neutralWording, imprecationWording)
};

/// The host of an ambient walker's behaviour tree: it animates the walking and resting, and holds the errand
/// that the tree works at.
class NpcBehaviorTree : public Component {
public:
    /// It carries things from `objective_obj` to `goal_obj` this many times, and then rests at `rest_obj`.
    int objective_action_count = 0;
    Ref<Object> goal_obj, objective_obj, rest_obj;
    FIELDS(objective_action_count, goal_obj, objective_obj, rest_obj)

    Ref<NavAgent> Agent;
    Ref<Animator> Anim;
    int curr_objective_action_count = 0;
    bool exhausted = false;

    /// Clears `exhausted` three seconds later.
    Routine StartResting();

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
};
