#pragma once

#include <optional>

#include "engine/animation/BlendTree.h"
#include "engine/animation/ObjectTrack.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/animation/Transition.h"
#include "engine/content/Asset.h"
#include "engine/content/Model.h"

namespace engine {

/// The parameters, layers, states and transitions that animators play. It names its clips, so one
/// graph serves every model that has clips of those names. docs/content.md gives the format.
class AnimatorGraph : public Asset {
public:
    struct State {
        std::string name;
        int hash = 0;
        BlendTree blend;
        float speed = 1;
        std::optional<float> length;    ///< In place of the clips' own.
        std::optional<bool> loop;       ///< In place of the clips' own.
        std::vector<ClipEvent> events;  ///< Besides those of the clips; their times are normalised.
        std::vector<ObjectTrack> tracks;
        std::vector<Blueprint<StateBehaviour>> behaviours;
        std::vector<Transition> transitions;  ///< The first that applies is taken.
        std::vector<int> watched;             ///< The parameters that its transitions read, each once.
    };

    struct Layer {
        std::vector<std::string> mask;  ///< The topmost bones that it moves; empty for all.
        float weight = 1;
        std::vector<State> states;  ///< It starts in the first.

        /// The index of a state, or -1.
        int FindState(int hash) const;
    };

    /// The index of a parameter, or -1.
    int FindParameter(int hash) const;

    void Decode(const DataNode& document);

    std::vector<std::shared_ptr<const Model>> models;
    std::vector<std::string> clipNames;
    std::vector<AnimatorParameter> parameters;
    std::vector<Layer> layers;
};

}  // namespace engine
