/*
 * Shows part of its content and moves it by an offset between 0 and range. Arrange derives range
 * from the content and window sizes and places the content by the offset. Drags, the wheel, flings
 * and SetValue all move through MoveTo, which keeps the limits and raises Scrolled. Update
 * measures the speed during a drag and, once it ends, carries the movement on.
 */
#include "engine/widgets/ScrollView.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Theme.h"
#include "engine/widgets/core/WidgetNode.h"

namespace engine {

REGISTER_COMPONENT(ScrollView);

namespace {

constexpr float WheelStep = 110;
/// The share of its speed that a flung list has left after a second.
constexpr float Inertia = 0.08f;
constexpr float RestingSpeed = 10;
constexpr float BarWidth = 5, BarInset = 3, ShortestBar = 40;

}  // namespace

Ref<Object> ScrollView::Content() const {
    for (const Ref<Object>& child : GetObject().Children())
        if (WidgetOf(*child).anchor == Anchor::Auto)
            return child;
    return {};
}

float ScrollView::ValueAsLaidOut() const {
    // Content that fits has no range and counts as being at its start: 1 when vertical, 0 when
    // horizontal.
    const float share = range > 0 ? offset / range : 0;
    return horizontal ? share : 1 - share;
}

float ScrollView::Value() {
    GetWidget().LayOut();
    return ValueAsLaidOut();
}

void ScrollView::SetValue(float value) {
    // Laying out first brings range up to date, which the value is then scaled by.
    GetWidget().LayOut();
    speed = 0;
    MoveTo(range * (horizontal ? value : 1 - value));
}

void ScrollView::MoveTo(float wanted) {
    const float allowed = std::max(0.0f, std::min(wanted, range));
    // Reaching either end stops a fling.
    if (allowed != wanted)
        speed = 0;
    // The offset is already the new one when handlers run, and a move that changes nothing raises
    // no event.
    if (std::exchange(offset, allowed) != allowed)
        Scrolled.Raise(ValueAsLaidOut());
}

float ScrollView::ContentWidth(WidgetNode& node) {
    const auto flow = node.Flow();
    return flow.empty() ? 0 : flow.front()->Width();
}

float ScrollView::ContentHeight(WidgetNode& node, float width) {
    const auto flow = node.Flow();
    // Sideways content is not held to the window's width, so its height is measured at its own.
    return flow.empty() ? 0 : flow.front()->Height(horizontal ? flow.front()->Width() : width);
}

void ScrollView::Arrange(WidgetNode& node, Vec2 size) {
    range = std::max(0.0f, horizontal ? ContentWidth(node) - size.x : ContentHeight(node, size.x) - size.y);
    // Content that has shrunk pulls the offset back to its new end.
    offset = std::min(offset, range);

    const Vec2 along = horizontal ? Vec2(1, 0) : Vec2(0, -1);
    for (WidgetNode* content : node.Flow())
        content->Place(along * (range / 2 - offset), size + glm::abs(along) * range);
}

void ScrollView::Style(Appearance& appearance) const {
    // Short of the ends, so that rows slide under the rim of the view's frame.
    const Vec2 half = appearance.size / 2.0f;
    appearance.childClip = half - (horizontal ? Vec2(BarInset, 0) : Vec2(0, BarInset));
}

void ScrollView::Paint(DrawList& list, const Appearance& appearance) {
    // Also keeps the division by range below away from 0.
    if (range < 1)
        return;

    const Vec2 half = appearance.size / 2.0f - BarInset;
    const float track = 2 * (horizontal ? half.x : half.y) - 4 * BarInset;
    // The bar covers the visible share: a track of 200 with a range of 200 gives 100. It stays at
    // least 40 long, or as long as the track if that is shorter.
    const float length = std::max(std::min(ShortestBar, track), track * track / (track + range));
    const float start = 2 * BarInset + (track - length) * offset / range;
    const Vec2 min = horizontal ? Vec2(start - half.x, -half.y) : Vec2(half.x - BarWidth, half.y - start - length);
    const Vec2 size = horizontal ? Vec2(length, BarWidth) : Vec2(BarWidth, length);
    list.AddQuad(nullptr, min, min + size, appearance.Tint(Theme::Current().accent.WithAlpha(0.6f)));
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    dragging = true;
    speed = 0;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    // Subtracting two converted points turns a movement in screen pixels into the widget's own
    // units.
    const Vec2 moved =
        GetWidget().ScreenToLocal(event.position) - GetWidget().ScreenToLocal(event.position - event.delta);
    // The content follows the finger: dragging left or up raises the offset.
    const float step = horizontal ? -moved.x : moved.y;
    draggedThisFrame += step;
    MoveTo(offset + step);
}

bool ScrollView::OnWheel(float notches) {
    speed = 0;
    MoveTo(offset - notches * WheelStep);
    // Takes the wheel even at an end, so a view around this one does not start to move there.
    return range > 0;
}

void ScrollView::Update() {
    const float delta = Time().delta;
    // Emptied each frame, dragging or not, so nothing is left over for the next drag.
    const float dragged = std::exchange(draggedThisFrame, 0);
    if (dragging && delta > 0) {
        // Eases towards the latest speed, by 0.4 of the difference in a frame of 0.02 seconds. A
        // finger that rests before letting go brings it down, so no fling follows.
        speed = Lerp(speed, dragged / delta, delta * 20);
    } else if (std::abs(speed) > RestingSpeed) {
        // The power makes the slowing independent of the frame rate: after half a second about
        // 0.28 of the speed is left.
        speed *= std::pow(Inertia, delta);
        MoveTo(offset + speed * delta);
    }
}

void ScrollView::OnDisable() {
    dragging = false;
    speed = 0;
}

}  // namespace engine
