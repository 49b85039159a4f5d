#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/TriggerListener.h"

namespace engine {

class CollisionSpace;

/// Remembers which colliders are inside which triggers and tells the listeners. Only pairs of which
/// one side has moved are tested again. A listener may change or destroy anything during its call.
class TriggerTracker {
public:
    void Step(CollisionSpace& space);
    /// Makes the exit calls of a collider that is about to go.
    void EndTouchesOf(Collider& collider);

private:
    /// The two colliders' serials, the lower first.
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    struct Audience {
        Ref<TriggerListener> listener;
        Ref<Component> component;
        Ref<Collider> other;
    };

    struct Touch {
        Key key;
        Ref<Collider> first;
        Ref<Collider> second;
        std::uint64_t lastSeen = 0;
        bool begun = false;
        bool ended = false;
        /// Whether a listener of its audience may still want stay calls.
        bool lingers = true;
        /// Those that were told of its beginning.
        std::vector<Audience> audience;
    };
    using Touches = std::vector<std::shared_ptr<Touch>>;

    void See(Collider& one, Collider& other);
    static bool BothRemain(const Touch& touch);
    static bool Lingers(Touch& touch);
    static void Begin(Touch& touch);
    static void Stay(Touch& touch);
    void End(Touch& touch);

    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<std::uint64_t>()(key.first * 0x9E3779B97F4A7C15u ^ key.second);
        }
    };

    /// Called on in the order of their keys, whatever the order of the table.
    static void SortByKey(Touches& list);

    std::unordered_map<Key, std::shared_ptr<Touch>, KeyHash> touches;
    std::uint64_t step = 0;
};

}  // namespace engine
