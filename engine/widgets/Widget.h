#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace engine {

/// Where a widget sits in its parent. At a point it has its own size; along an edge it stretches.
enum class Anchor {
    /// Placed by the parent's row, column or grid. Without one: centred, filling each axis that has no size.
    Auto,
    Center,
    Left,
    Right,
    Top,
    Bottom,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    LeftEdge,
    RightEdge,
    TopEdge,
    BottomEdge,
    Fill,
    /// By `anchorMin` and `anchorMax`.
    Custom,
};

/// Distances from the four sides. In content: `8`, `[horizontal, vertical]` or `[left, top, right, bottom]`.
struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;

    void Decode(const DataNode& node);
    Vec2 Sum() const { return {left + right, top + bottom}; }
    /// How far the centre of a rectangle moves when these are taken off it.
    Vec2 Shift() const { return Vec2(left - right, bottom - top) / 2.0f; }
};

/// The rectangle of an interface object, in canvas units with Y up. Every object under a canvas has one;
/// content names it only to change a default. Any field may be written at any time.
///
/// The object's local position is an offset from where the anchor puts it (a row, column or grid ignores
/// it), and its rotation and scale turn about the pivot.
class Widget : public Component {
public:
    /// Any anchor but `Auto` takes the widget out of its parent's row, column or grid.
    Anchor anchor = Anchor::Auto;
    /// Shares of the parent, from its bottom left.
    Vec2 anchorMin{0}, anchorMax{1};
    /// 0 on an axis: stretched, or as large as the content.
    Vec2 size{0};
    /// Bounds on the size that the content asks for; 0 on an axis for none.
    Vec2 minSize{0}, maxSize{0};
    Edges margin;
    /// Its share of the room left over in a row or column.
    float grow = 0;
    /// A point of the widget, as shares of it, that is put on the anchor. Without one the widget lies
    /// inside the corner or side it is anchored to, and turns about its centre.
    std::optional<Vec2> pivot;
    /// How far outside its rectangle it can still be pressed.
    float reach = 0;

    FIELDS(anchor, anchorMin, anchorMax, size, minSize, maxSize, margin, grow, pivot, reach)

    void SetAnchors(Vec2 min, Vec2 max);

    /// Lays out at once whatever has changed, shown or not. Drawing, pointers and the calls below all do
    /// so by themselves.
    void LayOut();
    Vec2 Size();
    /// The centre, in screen pixels.
    Vec2 ScreenPosition();
    /// Moves the object so that the widget's centre is at that pixel.
    void SetScreenPosition(Vec2 pixel);
    /// In canvas units from the widget's centre.
    Vec2 ScreenToLocal(Vec2 pixel);

private:
    friend struct WidgetNode;

    /// What the last layout found. It stands until the fingerprint of what it was made from changes.
    struct Cache {
        std::uint64_t fingerprint = 0;
        float contentWidth = -1, contentHeight = -1, heightAtWidth = -1;
        bool arranged = false;
    } cache;
    Vec2 placedCenter{0}, placedSize{0};
    bool placedByLayout = false;
};

/// The object's widget, which is added if need be.
Widget& WidgetOf(Object& object);

}  // namespace engine
