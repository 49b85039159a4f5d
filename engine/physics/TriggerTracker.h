#pragma once

#include <memory>
#include <vector>

#include "engine/physics/CollisionSpace.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

/// One overlap of two colliders that makes trigger calls. Both colliders list it while it lasts.
struct TriggerTouch {
    /// The two colliders' serials, the lower first.
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    struct Audience {
        Ref<TriggerListener> listener;
        Ref<Component> component;
        Ref<Collider> other;
    };

    Key key;
    Ref<Collider> first;
    Ref<Collider> second;
    /// The last trigger step that found it where both of its colliders had moved, or from the longer lists; a
    /// collider that found it while its partner stood still notes that in its own entry alone.
    std::uint64_t lastSeen = 0;
    bool begun = false;
    bool leaving = false;
    bool ended = false;
    /// Whether a listener of its audience may still want stay calls.
    bool lingers = true;
    /// Those that were told of its beginning.
    std::vector<Audience> audience;
};

/// Remembers which colliders are inside which triggers and tells the listeners. Only the touches of colliders
/// that have moved, appeared or gone are looked at again, and only those whose listeners want stay calls are
/// visited in every step, so a crowd that stands still costs nothing. A listener may change or destroy anything
/// during its call. The moved colliders' searches, which only read the space, are shared out over the engine's
/// threads; everything else, and every call, happens on the main thread in the same order whatever their number.
class TriggerTracker {
public:
    void Step(CollisionSpace& space);
    /// Makes the exit calls of a collider that is about to go.
    void EndTouchesOf(Collider& collider);

private:
    using Key = TriggerTouch::Key;
    using Touch = TriggerTouch;
    using Touches = std::vector<std::shared_ptr<Touch>>;

    /// A stretch of the moved colliders that search, by their places in `moved`, searched by one thread.
    struct Run {
        std::size_t first = 0;
        std::size_t count = 0;
        /// What each found, one after the other: the partners of the `i`th end at `ends[i]`.
        std::vector<CollisionSpace::Partner> partners;
        std::vector<std::uint32_t> ends;
        /// Kept only for its memory.
        std::vector<int> numbers;
    };

    void Search(const CollisionSpace& space, Run& run) const;
    /// Sees what a run's colliders found, in their order, and notes their touches that may end.
    void TakeFound(const Run& run);
    void See(Collider& one, const CollisionSpace::Partner& other);
    /// Those of its touches that have not been seen in this step so far.
    void CollectUnseen(const Collider& collider, std::vector<Touch*>& found) const;
    /// The shared hold on a touch that has not ended.
    static std::shared_ptr<Touch> Held(Touch& touch);
    static bool BothRemain(const Touch& touch);
    static bool Lingers(Touch& touch);
    static void Begin(Touch& touch);
    static void Stay(Touch& touch);
    static void End(Touch& touch);

    /// Called on in the order of their keys, whatever the order in which they were found.
    static void SortByKey(Touches& list);

    /// Touches that began in this step.
    Touches fresh;
    /// Kept only for their memory.
    std::vector<CollisionSpace::Moved> moved;
    /// The places in `moved` of the colliders that search in this step.
    std::vector<std::uint32_t> searching;
    /// As many as the step needs; those beyond are kept only for their memory.
    std::vector<Run> runs;
    std::vector<Ref<Collider>> lookers;
    /// Begun touches that may still want stay calls.
    Touches lingering;
    /// Touches that may end in this step, held by their colliders meanwhile. Kept only for its memory between steps.
    std::vector<Touch*> unseen;
    /// Kept only for their memory.
    Touches spareEnding;
    Touches spareFresh;
    std::uint64_t step = 0;
};

}  // namespace engine
