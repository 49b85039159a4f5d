#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <memory_resource>

#include "engine/widgets/core/WidgetNode.h"

namespace engine {

class Camera;

/// The widgets of some canvases, laid out and listed from back to front. Like its nodes it is passing:
/// no game code may run while it lives.
class WidgetTree {
public:
    WidgetTree() = default;
    WidgetTree(WidgetTree&&) = default;
    /// The nodes that it held go before the memory that they came from.
    WidgetTree& operator=(WidgetTree&& other) noexcept;

    struct Entry {
        const WidgetNode* node;
        Appearance appearance;
    };

    /// Adds the tree under a canvas that is inside no other. A world canvas that faces the camera turns towards
    /// `viewer`, grows for it beyond the canvas's `growBeyond` and shrinks within its `shrinkWithin`.
    void Add(Object& root, const Object* alsoShown = nullptr, const Camera* viewer = nullptr);
    /// Adds the tree under a world canvas laid out for `viewer` as `Add` would, but lists nothing until `Refit`, and
    /// gives the canvas's size: for a canvas that is moved after its size is known and before it is drawn.
    Vec2 AddUnlisted(Object& root, const Camera* viewer);
    bool Empty() const { return roots.empty(); }
    /// The size of the first canvas added, as laid out.
    Vec2 FirstSize() const;
    /// Lays the trees out again for `viewer` where their canvases now stand, as `Add` would: for trees under which
    /// nothing has changed since they were added but where their canvases are.
    void Refit(const Camera* viewer);
    /// Places again, as `Refit` would, the widget listed at `at` and those under it, given how its parent appears: for
    /// a tree in which only that widget has been moved, turned or scaled. `where` tells where an object is listed.
    void Refit(std::size_t at, const Appearance& parent, const std::function<std::size_t(const Object&)>& where);
    void SortByOrder();
    const std::vector<Entry>& Entries() const { return entries; }

    /// What `WidgetNode::DescribeShown` adds for each of its trees.
    void DescribeShown(Fingerprint& fingerprint) const;

    /// The widgets that a pointer at the pixel would stop at, the foremost first.
    std::vector<const Entry*> At(Vec2 pixel) const;
    void Paint(DrawList& list) const;

    /// How one object appears, or would if it were shown.
    static Appearance AppearanceOf(Object& object);

private:
    void List(const WidgetNode& node, const Appearance& appearance);
    /// Room in the entries for those of `root` and all under it, before they are listed.
    void MakeRoomFor(const WidgetNode& root);

    /// A tree is made and dropped whole, several times a frame, so its nodes' lists take their memory from one
    /// pool, made with the first root and given back at once. It is declared first, to outlast them.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> memory;
    std::deque<WidgetNode> roots;
    std::vector<Entry> entries;
};

/// How several objects appear at one moment, for the price of laying out the tree under each of their canvases
/// once. It holds the trees, so no game code may run and no widget change while it lives.
class WidgetLooks {
public:
    /// What `WidgetTree::AppearanceOf` gives.
    Appearance Of(Object& object);

private:
    std::deque<std::pair<const Object*, WidgetTree>> trees;
};

}  // namespace engine
