/*
 * Keeps the solids of colliders in 64 box trees, one for each layer and kind, and finds what lies
 * near a box or which colliders touch a trigger. Changes wait in `stale` until `Refresh` places or
 * removes them, and `NoteMoved` lists them for the current round. A trigger step calls `TakeMoved`
 * to close the round, then `Searches` to plan a tree, then `FindTriggerPartners`. Counts of moved
 * parts let a plan leave out searches whose pairs the other side reports.
 */
#include "engine/physics/CollisionSpace.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <tuple>

#include "engine/content/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/RigidBody.h"

namespace engine {

static_assert(sizeof(CollisionSpace::Part) == 256);
// `Keep` copies every field of a solid but its basis.
static_assert(sizeof(geometry::Solid) == 144);

namespace {

using namespace geometry;

// The nearest object from `start` upwards that has a body or a controller. With none it is `start`
// itself, so colliders without a body share one only on the same object.
Ref<Object> BodyOf(Object& start) {
    for (Ref<Object> object = start; object; object = object->Parent())
        if (object->GetComponent<RigidBody>() || object->GetComponent<CharacterController>())
            return object;
    return start;
}

bool IsFinite(const Aabb& box) {
    return engine::IsFinite(box.min) && engine::IsFinite(box.max);
}

// By its bits, so that a basis kept in place of a new one is the same to the last sign of a zero.
bool IsPlain(const glm::dmat3& basis) {
    bool plain = true;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            plain &= std::bit_cast<std::uint64_t>(basis[column][row]) ==
                     std::bit_cast<std::uint64_t>(column == row ? 1.0 : 0.0);
    return plain;
}

}  // namespace

CollisionSpace::CollisionSpace() {
    // Solids of layer 5 go in tree 5 and its triggers in tree 37; both trees carry the same layer
    // bit.
    for (int layer = 0; layer < 32; ++layer) {
        trees[layer].bit = trees[32 + layer].bit = 1u << layer;
        trees[32 + layer].triggers = true;
    }
    matrix.fill(LayerMask::All());
    if (const auto table = Service<Resources>().Find<LayerTable>("Project/Layers"))
        matrix = table->Matrix();
}

void CollisionSpace::Remove(Collider& collider) {
    ReleaseParts(collider);
    // A collider placed again later gets a new serial, and so counts as a new stay.
    collider.serial = 0;
    // Its touches end in the next trigger step.
    if (!collider.touches.empty())
        NoteMoved(collider);
}

void CollisionSpace::NoteMoved(Collider& collider) {
    const Moved entry{collider, TreeNumber(collider.isTrigger, collider.placedLayer), !collider.touches.empty()};
    // Listed once in a round: a second note overwrites the first entry, whose place `movedAt`
    // holds.
    if (std::exchange(collider.movedFor, round) == round) {
        // Placed again in the same round, perhaps in another tree.
        moved[collider.movedAt] = entry;
        return;
    }
    collider.movedAt = static_cast<std::uint32_t>(moved.size());
    moved.push_back(entry);
    // Parts already in a tree are stamped and counted here, those made later in `Place`.
    // `ReleaseParts` takes off only the stamped ones, so the count matches what the tree holds.
    for (const int number : collider.parts) {
        parts[number].movedFor = round;
        CountMoved(TreeOf(parts[number]), round, 1);
    }
}

void CollisionSpace::CountMoved(Tree& tree, std::uint64_t movedFor, int change) {
    if (movedFor != round)
        return;
    // The first change in a round starts the count anew, so ending a round need not visit the
    // trees.
    if (std::exchange(tree.movedFor, round) != round)
        tree.moved = 0;
    tree.moved += change;
}

void CollisionSpace::ReleaseParts(Collider& collider) {
    for (const int number : collider.parts) {
        Tree& tree = TreeOf(parts[number]);
        // The part still names its tree, leaf and round here, so all this comes before it is
        // reset.
        tree.boxes.Remove(parts[number].leaf);
        ++tree.changes;
        CountMoved(tree, parts[number].movedFor, -1);
        if (tree.boxes.Size() == 0)
            FilledOf(tree) &= ~tree.bit;
        parts[number] = {};
        freeParts.push_back(number);
    }
    collider.parts.clear();
}

void CollisionSpace::Refresh() {
    for (const Ref<Collider>& collider : stale) {
        if (!collider)
            continue;
        collider->stale = false;
        if (collider->IsPresent())
            Place(*collider);
        else
            Remove(*collider);
    }
    stale.clear();
}

// The counters only rise, so for the same layers an equal sum means that no solid there was placed
// or removed in between.
std::uint64_t CollisionSpace::SolidChanges(LayerMask layers) {
    Refresh();
    std::uint64_t changes = 0;
    for (std::uint32_t bits = layers.bits; bits != 0; bits &= bits - 1)
        changes += trees[std::countr_zero(bits)].changes;
    return changes;
}

void CollisionSpace::Place(Collider& collider) {
    solids.clear();
    collider.AddSolids(solids);
    // One box of NaNs would blind its whole tree.
    boxes.clear();
    // Closes the gaps that skipped solids leave, so that `boxes[i]` stays the box of `solids[i]`.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const Aabb box = solids[i].Bounds();
        if (!IsFinite(box))
            continue;
        boxes.push_back(box);
        if (kept != i)
            solids[kept] = std::move(solids[i]);
        ++kept;
    }
    if (kept != solids.size())
        solids.resize(kept);
    if (collider.serial == 0)
        collider.serial = ++lastSerial;
    // Set before `NoteMoved`, which works out the entry's tree from it.
    collider.placedLayer = static_cast<std::uint8_t>(collider.Layer());
    NoteMoved(collider);

    const std::uint8_t treeNumber = TreeNumber(collider.isTrigger, collider.placedLayer);
    Tree& tree = trees[treeNumber];
    const Lifetime root = collider.GetObject().Root().GetLifetime();
    ++tree.changes;
    // One shape that stays in its tree keeps its part, number and serial; only its leaf moves.
    if (solids.size() == 1 && collider.parts.size() == 1 && parts[collider.parts[0]].tree == treeNumber) {
        Part& part = parts[collider.parts[0]];
        Keep(part, std::move(solids[0]));
        part.bounds = boxes[0];
        part.root = root;
        tree.boxes.Move(part.leaf, part.bounds);
        return;
    }

    ReleaseParts(collider);
    for (std::size_t i = 0; i < solids.size(); ++i) {
        if (freeParts.empty()) {
            freeParts.push_back(static_cast<int>(parts.size()));
            parts.emplace_back();
        }
        const int number = collider.parts.push_back(freeParts.back());
        freeParts.pop_back();
        const Aabb& bounds = boxes[i];
        parts[number] = {.bounds = bounds,
                         .serial = collider.serial,
                         .movedFor = collider.movedFor,
                         .solid = solids[i],
                         .collider = collider,
                         .root = root,
                         .leaf = tree.boxes.Insert(bounds, number),
                         .tree = treeNumber,
                         .plainBasis = IsPlain(solids[i].basis)};
        // Not lowered when parts leave, so it may be too high. `SearchPartners` then searches its
        // own tree for nothing, but misses no pair.
        tree.newest = std::max(tree.newest, collider.serial);
        FilledOf(tree) |= tree.bit;
        CountMoved(tree, collider.movedFor, 1);
    }
}

// Two plain bases are equal bit for bit, so the basis is left alone when both are plain. A field
// added to `Solid` has to be copied below as well.
void CollisionSpace::Keep(Part& part, Solid&& solid) {
    const bool plain = IsPlain(solid.basis);
    if (!plain || !part.plainBasis) {
        part.solid = std::move(solid);
        part.plainBasis = plain;
        return;
    }
    part.solid.position = solid.position;
    part.solid.halfExtents = solid.halfExtents;
    part.solid.radius = solid.radius;
    part.solid.surface = std::move(solid.surface);
}

// Appends from the trees that hold anything, then sorts by serial and number, so that the order
// does not depend on how the trees are built.
void CollisionSpace::Search(const Aabb& box, DVec3 motion, LayerMask solidLayers, LayerMask triggerLayers,
                            std::vector<int>& numbers) const {
    numbers.clear();
    for (std::uint32_t bits = solidLayers.bits & solidsFilled; bits != 0; bits &= bits - 1)
        trees[std::countr_zero(bits)].boxes.Collect(box, motion, numbers);
    for (std::uint32_t bits = triggerLayers.bits & triggersFilled; bits != 0; bits &= bits - 1)
        trees[32 + std::countr_zero(bits)].boxes.Collect(box, motion, numbers);
    std::ranges::sort(numbers, {}, [this](int number) { return std::pair(parts[number].serial, number); });
}

// A count from an older round is 0 for this one. It is also gone once a change after `TakeMoved`
// starts the tree's next count.
int CollisionSpace::MovedIn(const Tree& tree) const {
    return tree.movedFor == lastTaken ? tree.moved : 0;
}

// A tree that moved whole comes first, since the other side may then leave it unsearched; of two such, the one with
// fewer parts, which makes fewer searches. Two different trees always differ in their kind or their layer.
bool CollisionSpace::NamesPairsWith(const Tree& own, const Tree& other) const {
    const auto rank = [this](const Tree& tree) {
        const int moved = MovedIn(tree);
        // `false` sorts first: 3 moved of 3 come before 1 of 50, and of two partly moved trees, 5
        // of 100 come before 40 of 60.
        return std::tuple(moved < tree.boxes.Size(), moved, tree.triggers, tree.bit);
    };
    return rank(own) < rank(other);
}

// What a moved part searches and names depends only on its tree and on what the last `TakeMoved` took, so it is
// worked out for the first of a tree's parts and kept for the others.
void CollisionSpace::PlanSearches(Tree& own) {
    own.plannedFor = lastTaken;
    const LayerMask layers = matrix[std::countr_zero(own.bit)];
    own.solidsSearched = own.triggersSearched = own.solidsNamed = own.triggersNamed = 0;
    // A solid looks only for triggers, and so never in its own tree.
    own.meetsItself = own.triggers && (layers.bits & own.bit) != 0;
    const auto plan = [&](const Tree& tree, std::uint32_t& searched, std::uint32_t& named) {
        if (&tree == &own)
            return;
        const bool names = NamesPairsWith(own, tree);
        if (names)
            named |= tree.bit;
        // Unmoved parts make no searches, so a moved part has to look for them whoever names the
        // moved ones. If 2 of 2 solids and 3 of 3 triggers moved, the solids name the pairs and
        // the triggers skip that tree.
        if (MovedIn(tree) < tree.boxes.Size() || names)
            searched |= tree.bit;
    };
    for (std::uint32_t bits = (own.triggers ? layers.bits : 0) & solidsFilled; bits != 0; bits &= bits - 1)
        plan(trees[std::countr_zero(bits)], own.solidsSearched, own.solidsNamed);
    for (std::uint32_t bits = layers.bits & triggersFilled; bits != 0; bits &= bits - 1)
        plan(trees[32 + std::countr_zero(bits)], own.triggersSearched, own.triggersNamed);
}

// Whether `collider` reports the pair, so that two that both moved are reported from one side. An
// unmoved part reports nothing itself. Within a tree the older serial names the newer, and equal
// serials, its own parts, give false.
bool CollisionSpace::Names(const Tree& ownTree, const Collider& collider, const Part& other) const {
    if (other.movedFor != lastTaken)
        return true;
    const Tree& otherTree = TreeOf(other);
    if (&otherTree == &ownTree)
        return other.serial > collider.serial;
    return ((otherTree.triggers ? ownTree.triggersNamed : ownTree.solidsNamed) & otherTree.bit) != 0;
}

void CollisionSpace::SearchPartners(const Collider& collider, const Tree& ownTree, const Aabb& box,
                                    std::vector<int>& numbers) const {
    numbers.clear();
    // Its own tree, unless every part in it has moved and none is newer, so that all of them name it.
    const bool searchesOwn =
        ownTree.meetsItself && (MovedIn(ownTree) < ownTree.boxes.Size() || ownTree.newest > collider.serial);
    const std::uint32_t own = searchesOwn ? ownTree.bit : 0;
    const std::uint32_t solidBits = ownTree.solidsSearched | (ownTree.triggers ? 0 : own);
    const std::uint32_t triggerBits = ownTree.triggersSearched | (ownTree.triggers ? own : 0);
    for (std::uint32_t bits = solidBits; bits != 0; bits &= bits - 1)
        trees[std::countr_zero(bits)].boxes.Collect(box, DVec3(0), numbers);
    for (std::uint32_t bits = triggerBits; bits != 0; bits &= bits - 1)
        trees[32 + std::countr_zero(bits)].boxes.Collect(box, DVec3(0), numbers);
}

// The parts come in order of serial. The span views `found`, which the next call overwrites.
std::span<const CollisionSpace::Part* const> CollisionSpace::Near(const Aabb& box, DVec3 motion, LayerMask layers,
                                                                  Triggers triggers) {
    Refresh();
    Search(box, motion, layers, triggers == Triggers::Include ? layers : LayerMask{}, numbers);
    found.clear();
    for (const int number : numbers)
        found.push_back(&parts[number]);
    return found;
}

// Does not refresh, so a stale collider is found where it last stood. It writes only to the
// caller's list.
void CollisionSpace::NearPlaced(const Aabb& box, DVec3 motion, LayerMask layers, std::vector<int>& numbers) const {
    Search(box, motion, layers, {}, numbers);
}

void CollisionSpace::FindTriggerPartners(const Collider& collider, std::vector<int>& numbers,
                                         std::vector<Partner>& partners) const {
    // Every part of a collider lies in the tree of its kind and layer, which `Searches` has planned. Where that
    // tree's plan searches nothing, as for roaming monsters' sensors whose pairs the players name, neither the parts
    // nor their list need be read.
    const Tree& ownTree = trees[TreeNumber(collider.isTrigger, collider.placedLayer)];
    if (ownTree.plannedFor != lastTaken)
        throw std::logic_error("a trigger search in a tree whose searches were not planned for the step");
    if (!PlansAny(ownTree))
        return;
    for (const int ownNumber : collider.parts) {
        const Part& own = parts[ownNumber];
        const Tree& partTree = TreeOf(own);
        SearchPartners(collider, partTree, own.bounds, numbers);
        for (const int number : numbers) {
            const Part& other = parts[number];
            // The exact test comes last, after the two cheap ones. A partner with several parts
            // can be added more than once.
            if (!own.bounds.Touches(other.bounds) || !Names(partTree, collider, other) ||
                !Overlap(own.solid, other.solid))
                continue;
            partners.push_back({other.collider, other.serial, other.movedFor == lastTaken, other.root == own.root});
        }
    }
}

bool CollisionSpace::Searches(const Moved& entry) {
    return SearchesAny(trees[entry.tree]);
}

// The first entry of a tree in a round plans it. `FindTriggerPartners` is const and cannot, so it
// throws when the plan is not there.
bool CollisionSpace::SearchesAny(Tree& tree) {
    if (tree.plannedFor != lastTaken)
        PlanSearches(tree);
    return PlansAny(tree);
}

bool CollisionSpace::PlansAny(const Tree& tree) {
    return tree.solidsSearched != 0 || tree.triggersSearched != 0 || tree.meetsItself;
}

void CollisionSpace::TakeMoved(std::vector<Moved>& taken) {
    // Pending changes must be placed first to count in the round that ends here.
    Refresh();
    taken.clear();
    std::swap(taken, moved);
    lastTaken = round++;
}

bool CollisionSpace::ShareBody(const Collider& first, const Collider& second) {
    // A body lies at or above its collider, so different roots rule out a shared one and spare the
    // search for components.
    return first.GetObject().Root() == second.GetObject().Root() &&
           BodyOf(first.GetObject()) == BodyOf(second.GetObject());
}

}  // namespace engine
