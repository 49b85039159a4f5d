/*
 * Lays out interface objects through passing views of them. Making a view digests what each shown
 * object's layout depends on, and forgets the cached results of whatever differs and of its
 * ancestors in the view. `Width` and `Height` then measure from the content upwards, and `Place`
 * hands out rectangles downwards, stopping where a size is unchanged. The results are kept in the
 * widgets, so they outlast the view. Appearances are worked out last, from the placed rectangles,
 * each starting from its parent's.
 */
#include "engine/widgets/core/WidgetNode.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Interface.h"

namespace engine {
namespace {

/// The part of the parent that a widget is anchored to; a point on an axis where it does not stretch.
std::pair<Vec2, Vec2> AnchorBox(const Widget& widget) {
    const auto point = [](float x, float y) { return std::pair(Vec2(x, y), Vec2(x, y)); };
    switch (widget.anchor) {
    case Anchor::Center:
        return point(0.5f, 0.5f);
    case Anchor::Left:
        return point(0, 0.5f);
    case Anchor::Right:
        return point(1, 0.5f);
    case Anchor::Top:
        return point(0.5f, 1);
    case Anchor::Bottom:
        return point(0.5f, 0);
    case Anchor::TopLeft:
        return point(0, 1);
    case Anchor::TopRight:
        return point(1, 1);
    case Anchor::BottomLeft:
        return point(0, 0);
    case Anchor::BottomRight:
        return point(1, 0);
    case Anchor::LeftEdge:
        return {{0, 0}, {0, 1}};
    case Anchor::RightEdge:
        return {{1, 0}, {1, 1}};
    case Anchor::TopEdge:
        return {{0, 1}, {1, 1}};
    case Anchor::BottomEdge:
        return {{0, 0}, {1, 0}};
    case Anchor::Custom:
        return {widget.anchorMin, widget.anchorMax};
    case Anchor::Auto:
    case Anchor::Fill:
        break;
    }
    // Both span the whole parent, so an axis without a size stretches, while one with a size is
    // centred.
    return {Vec2(0), Vec2(1)};
}

// The upper bound is applied last and wins over a larger lower one: content 50 with a minimum of
// 80 and a maximum of 60 gives 60.
float Bounded(const Widget& widget, int axis, float content) {
    const float atLeast = std::max(content, widget.minSize[axis]);
    return widget.maxSize[axis] > 0 ? std::min(atLeast, widget.maxSize[axis]) : atLeast;
}

}  // namespace

bool WidgetNode::IsShownOnParent(Object& child, const Object* alsoShown) {
    const Ref<Canvas> canvas = child.GetComponent<Canvas>();
    // A canvas in the world is the root of its own tree, so not even `alsoShown` brings it into
    // its parent's.
    if (canvas && canvas->inWorld)
        return false;
    if (child.IsActiveSelf() && (!canvas || canvas->IsEnabled()))
        return true;
    return alsoShown && alsoShown->IsWithin(child);
}

WidgetNode::WidgetNode(Object& root, const Object* alsoShown, std::pmr::memory_resource* memory)
    : object(&root), widget(&WidgetOf(root)), parts(memory), children(memory) {
    Fingerprint fingerprint;
    // The parent and the children count by their identity: a widget moved elsewhere lays out anew.
    fingerprint.Add(reinterpret_cast<std::uintptr_t>(root.Parent().Get()), widget->anchor, widget->anchorMin,
                    widget->anchorMax, widget->size, widget->minSize, widget->maxSize, widget->margin, widget->grow,
                    widget->pivot.value_or(Vec2(-1)));

    // Made for every widget shown in every frame, from memory that is given back only with the whole tree: grown one
    // by one, each widget of several parts would leave all its shorter lists behind there.
    std::size_t enabled = 0;
    root.ForEachComponent<WidgetPart>([&](const WidgetPart& part) { enabled += part.IsEnabled(); });
    parts.reserve(enabled);
    root.ForEachComponent<WidgetPart>([&](WidgetPart& part) {
        if (!part.IsEnabled())
            return;
        parts.push_back(&part);
        part.Describe(fingerprint);
        // This tells `Width`, `Height` and `Place` to leave the unanchored children to the parts.
        if (part.IsLayout())
            layout = &part;
    });

    // Room for hidden children too, so that adding a child does not move the nodes already made.
    children.reserve(static_cast<std::size_t>(root.ChildCount()));
    for (int index = 0; index < root.ChildCount(); ++index) {
        Object& child = *root.Child(index);
        if (!IsShownOnParent(child, alsoShown))
            continue;
        const WidgetNode& node = children.emplace_back(child, alsoShown, memory);
        // Identities in order reveal a child added, removed or moved among its siblings. A change
        // inside a child is not in this digest; it comes up through `changed`.
        fingerprint.Add(reinterpret_cast<std::uintptr_t>(node.widget));
        changed |= node.changed;
    }

    // The reset puts the content sizes back to -1 and `arranged` to false, so the next measuring
    // and placing do their work again. It must come after the children, since a change in one can
    // alter the size of every ancestor.
    changed |= fingerprint.value != widget->cache.fingerprint;
    if (changed)
        widget->cache = {.fingerprint = fingerprint.value};
}

std::vector<WidgetNode*> WidgetNode::Flow() {
    std::vector<WidgetNode*> flow;
    for (WidgetNode& child : children)
        if (child.widget->anchor == Anchor::Auto)
            flow.push_back(&child);
    return flow;
}

// A negative cached width means not yet measured. The content is as wide as its widest part or,
// without a layout, its widest unanchored child, as these lie over one another. With neither,
// `Bounded` raises the -1 to `minSize`. A fixed size skips the bounds.
float WidgetNode::Width() {
    float& width = widget->cache.contentWidth;
    if (HasFixedSize(0)) {
        width = widget->size.x;
    } else if (width < 0) {
        for (WidgetPart* part : parts)
            width = std::max(width, part->ContentWidth(*this));
        if (!layout)
            for (WidgetNode* child : Flow())
                width = std::max(width, child->Width());
        width = Bounded(*widget, 0, width);
    }
    return width + widget->margin.Sum().x;
}

// Text may wrap, so a height holds for one width, and just the last one is remembered. With an
// outer width of 200 and side margins of 10 each, the content is measured at 180.
float WidgetNode::Height(float outerWidth) {
    const float width = std::max(0.0f, outerWidth - widget->margin.Sum().x);
    float& height = widget->cache.contentHeight;
    if (HasFixedSize(1)) {
        // The exchange records the new width while comparing it with the old, so asking again at
        // the same width returns the cached height.
        height = widget->size.y;
    } else if (std::exchange(widget->cache.heightAtWidth, width) != width) {
        height = 0;
        for (WidgetPart* part : parts)
            height = std::max(height, part->ContentHeight(*this, width));
        // Each child is measured at the width that `PlaceByAnchor` will give it: its own if that
        // is fixed, otherwise all of this one's.
        if (!layout)
            for (WidgetNode* child : Flow())
                height = std::max(height, child->Height(child->HasFixedSize(0) ? child->Width() : width));
        height = Bounded(*widget, 1, height);
    }
    return height + widget->margin.Sum().y;
}

void WidgetNode::Place(Vec2 center, Vec2 outerSize, bool byLayout) {
    const Vec2 size = glm::max(outerSize - widget->margin.Sum(), Vec2(0));
    widget->placedCenter = center + widget->margin.Shift();
    widget->placedByLayout = byLayout;
    // Children are placed about this widget's centre, so a mere move leaves their rectangles
    // valid. A change further down has already cleared `arranged` here when the view was made.
    if (widget->cache.arranged && widget->placedSize == size)
        return;

    widget->cache.arranged = true;
    widget->placedSize = size;
    ++Service<Interface>().work.widgetsLaidOut;
    // Under a layout the unanchored children are skipped, since `Arrange` below places them.
    for (WidgetNode& child : children)
        if (!layout || child.widget->anchor != Anchor::Auto)
            child.PlaceByAnchor(size);
    for (WidgetPart* part : parts)
        part->Arrange(*this, size);
}

// For `TopRight` in a parent of 400 by 300, a widget of 100 by 50 starts at the corner (200, 150)
// from the parent's centre. The pivot defaults to the anchor point (1, 1), which moves the centre
// by (-50, -25) to (150, 125), just inside the corner.
void WidgetNode::PlaceByAnchor(Vec2 parentSize) {
    const auto [min, max] = AnchorBox(*widget);
    const Vec2 room = (max - min) * parentSize;
    const auto stretches = [&](int axis) { return min[axis] != max[axis] && !HasFixedSize(axis); };

    Vec2 outer;
    // The width is settled first because the height is measured at it.
    outer.x = stretches(0) ? room.x : Width();
    outer.y = stretches(1) ? room.y : Height(outer.x);

    const Vec2 point = (min + max) / 2.0f;
    Vec2 center = (point - 0.5f) * parentSize;
    // On an axis where the anchor spans a range the widget is centred in that range, and the pivot
    // has no say in its place.
    for (int axis : {0, 1})
        if (min[axis] == max[axis])
            center[axis] += (0.5f - widget->pivot.value_or(point)[axis]) * outer[axis];
    Place(center, outer, false);
}

Vec2 WidgetNode::PlacedSize() const {
    return widget->placedSize;
}

Appearance WidgetNode::AppearIn(Appearance parent) const {
    // The clip is in the parent's units, so it is applied before the frame becomes the child's. It
    // is taken out so that grandchildren do not apply it again in a frame it was not meant for;
    // the narrowed `clip` still reaches them.
    if (const auto half = std::exchange(parent.childClip, std::nullopt))
        parent.ClipTo(-*half, *half);

    const Vec2 offset = widget->placedByLayout ? Vec2(0) : Vec2(object->LocalPosition());
    const Vec2 pivot = (widget->pivot.value_or(Vec2(0.5f)) - 0.5f) * widget->placedSize;
    Mat4& frame = parent.frame;
    // The origin goes to the pivot, is turned and scaled there, and then steps back to the centre.
    // With a width of 100 and a pivot at x 0, the left edge stays put when the scale grows.
    frame = glm::translate(frame, Vec3(widget->placedCenter + offset + pivot, 0));
    frame = glm::scale(frame * glm::mat4_cast(object->LocalRotation()), object->LocalScale());
    frame = glm::translate(frame, Vec3(-pivot, 0));
    return AppearAt(parent);
}

void WidgetNode::DescribeShown(Fingerprint& fingerprint) const {
    // A widget's layout is shared by every tree that shows it: once another has laid it out otherwise, as one that
    // counts a hidden panel as shown does, where this tree placed it must be worked out again.
    fingerprint.Add(widget->cache.fingerprint, object->LocalPosition(), object->LocalRotation(), object->LocalScale(),
                    widget->anchor, widget->anchorMin, widget->anchorMax, widget->size, widget->minSize,
                    widget->maxSize, widget->margin, widget->grow, widget->pivot.value_or(Vec2(-1)), widget->reach);
    // Asks the object rather than `parts`, which lists those enabled when the view was made, so a
    // part switched on or off since then changes the digest.
    object->ForEachComponent<WidgetPart>([&](const WidgetPart& part) {
        fingerprint.Add(&part, part.IsEnabled());
        if (part.IsEnabled()) {
            part.Describe(fingerprint);
            part.DescribeLook(fingerprint);
        }
    });
    // Particles drawn among the widgets move in every frame.
    if (const Ref<ParticleSystem> particles = object->GetComponent<ParticleSystem>(); particles && particles->canvas)
        fingerprint.Add(Time().frame);

    for (int index = 0; index < object->ChildCount(); ++index) {
        Object& child = *object->Child(index);
        fingerprint.Add(&child, IsShownOnParent(child, nullptr));
    }
    for (const WidgetNode& child : children)
        child.DescribeShown(fingerprint);
}

Appearance WidgetNode::AppearAt(Appearance own) const {
    own.size = widget->placedSize;
    // The size is set before the parts style the appearance, and later parts see what earlier ones
    // changed. `AppearIn` hands the result to the children as their starting point.
    for (const WidgetPart* part : parts)
        part->Style(own);
    return own;
}

}  // namespace engine
