#pragma once

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/geometry/AabbTree.h"
#include "engine/physics/geometry/Solid.h"

namespace engine {

/// Where every enabled collider is. Changes are only noted as they happen and worked in before the next search,
/// so whatever stands still costs nothing. Each layer has trees of its own, so a search pays only for its layers.
class CollisionSpace {
public:
    /// The boxes of one layer's solids or triggers, with what the trigger step needs to know of them as a whole.
    struct Tree {
        geometry::AabbTree boxes;
        /// No part in the tree has a later serial; a part that leaves does not lower it.
        std::uint64_t newest = 0;
        /// How many times a part has been placed in it, moved in it or taken out of it.
        std::uint64_t changes = 0;
        /// How many of its parts bear the mark of having moved for the call of `TakeMoved` named by `movedFor`.
        int moved = 0;
        std::uint64_t movedFor = 0;
        /// Its layer's bit in the mask of layers whose trees hold something.
        std::uint32_t bit = 0;
        bool triggers = false;
        /// What its moved parts make of the other trees in the trigger step named by `plannedFor`, the same for
        /// each of them: the layers whose trees they search, and those whose moved parts they name.
        std::uint64_t plannedFor = 0;
        std::uint32_t solidsSearched = 0;
        std::uint32_t triggersSearched = 0;
        std::uint32_t solidsNamed = 0;
        std::uint32_t triggersNamed = 0;
        /// Whether its parts may pair with each other: triggers of a layer that meets itself.
        bool meetsItself = false;
    };

    /// One solid of a collider. A pointer to it is good until the next search. It fills four whole cache lines,
    /// which a search reads for each candidate and placing writes for each moved collider.
    struct alignas(64) Part {
        // What rules most candidates of a search out comes first, on the line that the search reads anyway.
        geometry::Aabb bounds;
        std::uint64_t serial = 0;
        /// The trigger step that is to look at its collider's last move, kept here so that a search need not visit
        /// the collider.
        std::uint64_t movedFor = 0;
        geometry::Solid solid;
        Ref<Collider> collider;
        /// The life of the root of the collider's object when it was placed, which a change of parents places
        /// again. Only compared, as references compare.
        Lifetime root;
        geometry::AabbTree::Leaf leaf = geometry::AabbTree::NoLeaf;
        /// Its tree: the layer, and 32 more for the triggers' trees; see `TreeOf`.
        std::uint8_t tree = 0;
        /// Whether the solid's basis is the plain one, which a sphere always has. A sphere's tests never read it,
        /// so a sphere that moves leaves the line that holds most of it as it was.
        bool plainBasis = false;
    };

    CollisionSpace();

    void NoteStale(Collider& collider) { stale.emplace_back(collider); }
    void Remove(Collider& collider);

    /// The parts that a box may meet along `motion`, by collider in the order of enabling. The list is good until
    /// the next search.
    std::span<const Part* const> Near(const geometry::Aabb& box, geometry::DVec3 motion, LayerMask layers,
                                      Triggers triggers);
    /// As `Near` among solids, for the engine's threads: it reads the space alone and places nothing that moved, so
    /// it answers as `Near` would while every solid of `layers` that moved has been placed. The parts' numbers go to
    /// `numbers`, in the order of `Near`; `PartAt` gives each.
    void NearPlaced(const geometry::Aabb& box, geometry::DVec3 motion, LayerMask layers,
                    std::vector<int>& numbers) const;
    const Part& PartAt(int number) const { return parts[number]; }
    /// Whether `wanted` answers true of a part that a box may meet along `motion`. Unlike `Near`, it hands the parts
    /// on in no set order, without listing or sorting them, and stops at the first wanted.
    template <class Wanted>
    bool AnyNear(const geometry::Aabb& box, geometry::DVec3 motion, LayerMask layers, Triggers triggers,
                 const Wanted& wanted);
    /// A collider that overlaps a moved one, with its serial as its part holds it, so that the trigger step can
    /// tell a touch that it knows without reading the partner's own record.
    struct Partner {
        Ref<Collider> collider;
        std::uint64_t serial = 0;
        /// Whether it was taken by the last `TakeMoved` too, and so looks at its own touches in this step.
        bool moved = false;
        /// Whether its object has the same root as the moved one's, so that the two make no trigger call where
        /// they also hang under the same body (`ShareBody`), which the caller asks on the main thread.
        bool sameRoot = false;
    };

    /// Appends to `partners` the colliders that overlap a moved one where that may make a trigger call: all but
    /// those of the same root and body, which are marked `sameRoot` to be asked about. Of two that were both taken
    /// by the last `TakeMoved`, only one names the other: in one tree the older, and across two trees the one in
    /// the tree that `NamesPairsWith` the other. It reads the space and the colliders and writes only `numbers` and
    /// `partners`, so the searches of several moved colliders may run on several threads at once, once `Searches`
    /// has been asked for each of them and while nothing changes the space.
    void FindTriggerPartners(const Collider& collider, std::vector<int>& numbers, std::vector<Partner>& partners) const;
    /// A collider that has appeared, changed or gone, with what it was when it last did: its tree, and whether it
    /// had touches. A touch is only ever made by the trigger step, so it cannot have gained one meanwhile.
    struct Moved {
        Ref<Collider> collider;
        std::uint8_t tree = 0;
        bool touches = false;
    };

    /// Leaves in `taken` the colliders that have appeared, changed or gone since the last call. What it held
    /// before is dropped, and its memory serves the next call. What moves from now on is taken by the next call.
    void TakeMoved(std::vector<Moved>& taken);
    /// Whether `FindTriggerPartners` searches anything for a collider that the last `TakeMoved` took: not where its
    /// tree's moved parts search no tree, since those they may pair with name them. Told without reading the
    /// collider, which a roaming crowd's sensors and bodies would otherwise bring back in every step. It plans the
    /// searches of the collider's tree for this step, which `FindTriggerPartners` then reads.
    bool Searches(const Moved& moved);

    LayerMask LayersTouching(int layer) const { return matrix[layer]; }
    /// How many times solids of those layers have appeared, moved or gone. While it stays the same, a line cast
    /// among them meets what it met before.
    std::uint64_t SolidChanges(LayerMask layers);
    /// Whether they hang under the same rigid body or character controller.
    static bool ShareBody(const Collider& first, const Collider& second);

private:
    static std::uint8_t TreeNumber(bool triggers, int layer) {
        return static_cast<std::uint8_t>(layer + (triggers ? 32 : 0));
    }
    Tree& TreeOf(const Part& part) { return trees[part.tree]; }
    const Tree& TreeOf(const Part& part) const { return trees[part.tree]; }
    void Refresh();
    void Place(Collider& collider);
    /// Puts the new place of a moved collider's one solid in its entry, writing the basis only if it changed.
    static void Keep(Part& part, geometry::Solid&& solid);
    void NoteMoved(Collider& collider);
    void ReleaseParts(Collider& collider);
    std::uint32_t& FilledOf(const Tree& tree) { return tree.triggers ? triggersFilled : solidsFilled; }
    /// Counts a part that gains or loses the mark `movedFor` in its tree, if that is the mark of what moves now.
    void CountMoved(Tree& tree, std::uint64_t movedFor, int change);
    /// Leaves the parts that it finds in `numbers`, by serial.
    void Search(const geometry::Aabb& box, geometry::DVec3 motion, LayerMask solidLayers, LayerMask triggerLayers,
                std::vector<int>& numbers) const;
    /// How many of a tree's parts were taken by the last `TakeMoved`.
    int MovedIn(const Tree& tree) const;
    /// Of two trees, whether the moved parts of `own` name those of `other` that moved too: a tree that moved whole
    /// does, so that the other need not search it at all, and of two such the smaller.
    bool NamesPairsWith(const Tree& own, const Tree& other) const;
    /// Works out, for the trigger step, which trees the moved parts of `own` search and whose pairs they name.
    void PlanSearches(Tree& own);
    /// Whether the moved parts of a tree search any tree in this trigger step.
    bool SearchesAny(Tree& tree);
    /// Whether the plan that a tree has searches any tree.
    static bool PlansAny(const Tree& tree);
    /// Whether a collider in `ownTree` is to name the pair that it makes with `other`.
    bool Names(const Tree& ownTree, const Collider& collider, const Part& other) const;
    /// Leaves the parts that may make trigger calls with the collider in `numbers`, by the plan of its tree for this
    /// step. A tree of which every part has moved is not searched when its parts name the collider themselves.
    void SearchPartners(const Collider& collider, const Tree& ownTree, const geometry::Aabb& box,
                        std::vector<int>& numbers) const;

    std::array<LayerMask, 32> matrix;
    /// The solids' trees by layer, then the triggers'.
    std::array<Tree, 64> trees;
    /// The layers whose trees are not empty, so that a search does not visit the others.
    std::uint32_t solidsFilled = 0;
    std::uint32_t triggersFilled = 0;
    std::vector<Part> parts;
    std::vector<int> freeParts;
    std::vector<Ref<Collider>> stale;
    std::vector<Moved> moved;
    /// The call of `TakeMoved` that is to take what moves now, and the last one made.
    std::uint64_t round = 1;
    std::uint64_t lastTaken = 0;
    std::uint64_t lastSerial = 0;

    // Kept only for their memory.
    std::vector<geometry::Solid> solids;
    std::vector<geometry::Aabb> boxes;
    std::vector<int> numbers;
    std::vector<const Part*> found;
};

template <class Wanted>
bool CollisionSpace::AnyNear(const geometry::Aabb& box, geometry::DVec3 motion, LayerMask layers, Triggers triggers,
                             const Wanted& wanted) {
    Refresh();
    const auto any = [&](const Tree& tree) {
        return tree.boxes.Any(box, motion, [&](int number) { return wanted(parts[number]); });
    };
    for (std::uint32_t bits = layers.bits & solidsFilled; bits != 0; bits &= bits - 1)
        if (any(trees[std::countr_zero(bits)]))
            return true;
    if (triggers == Triggers::Include)
        for (std::uint32_t bits = layers.bits & triggersFilled; bits != 0; bits &= bits - 1)
            if (any(trees[32 + std::countr_zero(bits)]))
                return true;
    return false;
}

}  // namespace engine
