#pragma once

#include <optional>

#include "engine/behaviour/BehaviourTask.h"
#include "engine/content/Asset.h"

namespace engine {

/// The shape of a behaviour tree and the values of its tasks' fields. docs/content.md gives the format.
class BehaviourTreeAsset : public Asset {
public:
    struct Node {
        enum class Kind {
            Task,
            Sequence,  ///< Runs its children in turn until one fails.
            Selector,  ///< Runs its children in turn until one succeeds.
            Repeater,  ///< Runs its children as a sequence for ever, starting at most once a tick.
            Wait,
            When,   ///< A sequence behind a condition. As the condition comes true, it takes over from a later branch.
            While,  ///< The same, and it fails as soon as the condition stops holding.
        };

        void Decode(const DataNode& node);

        Kind kind = Kind::Sequence;
        std::optional<Blueprint<BehaviourTask>> task;  ///< The leaf, or the condition.
        float seconds = 0;
        std::vector<Node> children;
    };

    Node root;

    FIELDS(root)
};

}  // namespace engine
