#include "engine/physics/CollisionSpace.h"

#include <algorithm>
#include <bit>

#include "engine/content/Resources.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

using namespace geometry;

Ref<Object> BodyOf(Object& start) {
    for (Ref<Object> object = start; object; object = object->Parent())
        if (object->GetComponent<RigidBody>() || object->GetComponent<CharacterController>())
            return object;
    return start;
}

bool IsFinite(const Aabb& box) {
    return engine::IsFinite(box.min) && engine::IsFinite(box.max);
}

}  // namespace

CollisionSpace::CollisionSpace() {
    for (int layer = 0; layer < 32; ++layer) {
        solidTrees[layer].bit = triggerTrees[layer].bit = 1u << layer;
        triggerTrees[layer].triggers = true;
    }
    matrix.fill(LayerMask::All());
    if (const auto table = Service<Resources>().Find<LayerTable>("Project/Layers"))
        matrix = table->Matrix();
}

void CollisionSpace::Remove(Collider& collider) {
    ReleaseParts(collider);
    collider.serial = 0;
    // Its touches end in the next trigger step.
    if (!collider.touches.empty())
        NoteMoved(collider);
}

void CollisionSpace::NoteMoved(Collider& collider) {
    if (std::exchange(collider.movedFor, round) == round)
        return;
    moved.emplace_back(collider);
    for (const int number : collider.parts) {
        parts[number].movedFor = round;
        CountMoved(*parts[number].tree, round, 1);
    }
}

void CollisionSpace::CountMoved(Tree& tree, std::uint64_t movedFor, int change) {
    if (movedFor != round)
        return;
    if (std::exchange(tree.movedFor, round) != round)
        tree.moved = 0;
    tree.moved += change;
}

void CollisionSpace::ReleaseParts(Collider& collider) {
    for (const int number : collider.parts) {
        Tree& tree = *parts[number].tree;
        tree.boxes.Remove(parts[number].leaf);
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

void CollisionSpace::Place(Collider& collider) {
    solids.clear();
    collider.AddSolids(solids);
    // One box of NaNs would blind its whole tree.
    boxes.clear();
    std::erase_if(solids, [this](const Solid& solid) {
        const Aabb box = solid.Bounds();
        if (!IsFinite(box))
            return true;
        boxes.push_back(box);
        return false;
    });
    if (collider.serial == 0)
        collider.serial = ++lastSerial;
    NoteMoved(collider);

    collider.placedLayer = collider.Layer();
    Tree& tree = (collider.isTrigger ? triggerTrees : solidTrees)[collider.placedLayer];
    const Ref<Object> root = collider.GetObject().Root();
    if (solids.size() == 1 && collider.parts.size() == 1 && parts[collider.parts[0]].tree == &tree) {
        Part& part = parts[collider.parts[0]];
        part.solid = std::move(solids[0]);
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
        const int number = collider.parts.emplace_back(freeParts.back());
        freeParts.pop_back();
        const Aabb& bounds = boxes[i];
        parts[number] = {bounds,
                         collider.serial,
                         collider.movedFor,
                         solids[i],
                         collider,
                         root,
                         &tree,
                         tree.boxes.Insert(bounds, number)};
        tree.newest = std::max(tree.newest, collider.serial);
        FilledOf(tree) |= tree.bit;
        CountMoved(tree, collider.movedFor, 1);
    }
}

void CollisionSpace::Search(const Aabb& box, DVec3 motion, LayerMask solidLayers, LayerMask triggerLayers) {
    numbers.clear();
    for (std::uint32_t bits = solidLayers.bits & solidsFilled; bits != 0; bits &= bits - 1)
        solidTrees[std::countr_zero(bits)].boxes.Collect(box, motion, numbers);
    for (std::uint32_t bits = triggerLayers.bits & triggersFilled; bits != 0; bits &= bits - 1)
        triggerTrees[std::countr_zero(bits)].boxes.Collect(box, motion, numbers);
}

void CollisionSpace::SearchPartners(const Collider& collider, const Aabb& box, LayerMask solidLayers,
                                    LayerMask triggerLayers) {
    numbers.clear();
    const auto search = [&](const Tree& tree) {
        const int moved = tree.movedFor == lastTaken ? tree.moved : 0;
        if (moved < tree.boxes.Size() || tree.newest > collider.serial)
            tree.boxes.Collect(box, DVec3(0), numbers);
    };
    for (std::uint32_t bits = solidLayers.bits & solidsFilled; bits != 0; bits &= bits - 1)
        search(solidTrees[std::countr_zero(bits)]);
    for (std::uint32_t bits = triggerLayers.bits & triggersFilled; bits != 0; bits &= bits - 1)
        search(triggerTrees[std::countr_zero(bits)]);
}

std::span<const CollisionSpace::Part* const> CollisionSpace::Near(const Aabb& box, DVec3 motion, LayerMask layers,
                                                                  Triggers triggers) {
    Refresh();
    Search(box, motion, layers, triggers == Triggers::Include ? layers : LayerMask{});
    std::ranges::sort(numbers, {}, [this](int number) { return std::pair(parts[number].serial, number); });

    found.clear();
    for (const int number : numbers)
        found.push_back(&parts[number]);
    return found;
}

void CollisionSpace::FindTriggerPartners(const Collider& collider, std::vector<Ref<Collider>>& partners) {
    const LayerMask layers = matrix[collider.placedLayer];
    partners.clear();
    for (const int ownNumber : collider.parts) {
        const Part& own = parts[ownNumber];
        SearchPartners(collider, own.bounds, collider.isTrigger ? layers : LayerMask{}, layers);
        for (const int number : numbers) {
            const Part& other = parts[number];
            if (!own.bounds.Touches(other.bounds) || (other.serial <= collider.serial && other.movedFor == lastTaken) ||
                !Overlap(own.solid, other.solid))
                continue;
            if (other.root != own.root || !ShareBody(collider, *other.collider))
                partners.push_back(other.collider);
        }
    }
}

void CollisionSpace::TakeMoved(std::vector<Ref<Collider>>& taken) {
    Refresh();
    taken.clear();
    std::swap(taken, moved);
    lastTaken = round++;
}

bool CollisionSpace::ShareBody(const Collider& first, const Collider& second) {
    return first.GetObject().Root() == second.GetObject().Root() &&
           BodyOf(first.GetObject()) == BodyOf(second.GetObject());
}

}  // namespace engine
