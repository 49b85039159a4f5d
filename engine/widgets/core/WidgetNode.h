#pragma once

#include <memory_resource>
#include <vector>

#include "engine/widgets/core/WidgetPart.h"

namespace engine {

/// A passing view of one shown object and those under it, on which layout works. It holds pointers, so
/// no game code may run while it lives.
struct WidgetNode {
    /// Views the tree under `root` and forgets the layout of whatever changed since it was last viewed.
    /// `alsoShown` and its ancestors count as shown. The lists of the whole tree come from `memory`.
    explicit WidgetNode(Object& root, const Object* alsoShown = nullptr,
                        std::pmr::memory_resource* memory = std::pmr::get_default_resource());

    Object* object;
    Widget* widget;
    std::pmr::vector<WidgetPart*> parts;
    std::pmr::vector<WidgetNode> children;

    /// Whether a child is in its parent's tree; `alsoShown` and its ancestors are.
    static bool IsShownOnParent(Object& child, const Object* alsoShown);

    /// The children without an anchor.
    std::vector<WidgetNode*> Flow();

    /// The room it asks for, margins included.
    float Width();
    float Height(float outerWidth);
    bool HasFixedSize(int axis) const { return widget->size[axis] > 0; }

    /// Gives it a rectangle, margins included, about its parent's centre, and lays out its children.
    void Place(Vec2 center, Vec2 outerSize, bool byLayout = true);
    /// The size that the last layout gave it, margins left out.
    Vec2 PlacedSize() const;
    /// How it appears, given how its parent does.
    Appearance AppearIn(Appearance parent) const;
    /// How it appears in a frame that is already its own.
    Appearance AppearAt(Appearance own) const;

    /// Adds all that its layout, its look and those of its shown children read, as it stands now, through the
    /// children that it was made with: for a tree kept while nothing was added, removed or destroyed under it, which
    /// its root's `Object::Structure` tells. A child shown or hidden since, or put in another place, changes the
    /// digest.
    void DescribeShown(Fingerprint& fingerprint) const;

private:
    void PlaceByAnchor(Vec2 parentSize);

    WidgetPart* layout = nullptr;
    bool changed = false;
};

}  // namespace engine
