#pragma once

#include <span>
#include <vector>

#include "engine/animation/AnimatorName.h"

namespace engine {

/// A way out of a state of an animator graph.
struct Transition {
    struct Condition {
        enum class Test { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

        int parameter = 0;
        Test test = Test::NotEqual;
        float value = 0;
        bool consumes = false;  ///< The parameter is a trigger, which taking the transition clears.

        bool Holds(std::span<const float> values) const;
    };

    int to = 0;
    std::vector<Condition> conditions;
    float exitTime = 0;  ///< It waits until the state has played this far, in normalised time.
    float fadeSeconds = 0.15f;
    bool interrupts = false;  ///< It may cut into a cross-fade, as those from "any" do.
};

/// A line of a layer's `transitions`, which stands for the same way out of several states:
///
///     Idle, Move -> Attack if Attack and Skill == 0 and not Stun over 0.1
///     Skill_* -> Idle at 0.9
///     any but Dead -> Hit if TakeHit
struct TransitionRule {
    std::vector<int> from;
    Transition transition;

    /// Throws `std::runtime_error` saying what it could not understand.
    static TransitionRule Parse(std::string_view line, std::span<const std::string> states,
                                std::span<const AnimatorParameter> parameters);
};

}  // namespace engine
