/*
 * Answers questions about a widget's rectangle by viewing and laying out the tree that shows it,
 * then reading its appearance there, so fields written just before are taken into account. Moving
 * a widget also writes its object's local position and tells the interface.
 */
#include "engine/widgets/Widget.h"

#include "engine/base/Application.h"
#include "engine/content/Registry.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/core/WidgetTree.h"

namespace engine {

REGISTER_COMPONENT(Widget);

void Edges::Decode(const DataNode& node) {
    // A pair is read twice: `[8, 4]` gives left 8, top 4, right 8, bottom 4.
    const bool isPair = node.IsSequence() && node.Items().size() == 2;
    const Vec4 sides =
        isPair ? Vec4(engine::Decode<Vec2>(node), engine::Decode<Vec2>(node)) : engine::Decode<Vec4>(node);
    *this = {sides[0], sides[1], sides[2], sides[3]};
}

void Widget::SetAnchors(Vec2 min, Vec2 max) {
    anchor = Anchor::Custom;
    anchorMin = min;
    anchorMax = max;
}

void Widget::LayOut() {
    WidgetTree::AppearanceOf(GetObject());
}

Vec2 Widget::Size() {
    return WidgetTree::AppearanceOf(GetObject()).size;
}

Vec2 Widget::ScreenPosition() {
    return WidgetTree::AppearanceOf(GetObject()).ToScreen(Vec2(0));
}

void Widget::SetScreenPosition(Vec2 pixel) {
    if (!GetObject().Parent())
        return;
    WidgetLooks looks;
    const Appearance parent = looks.Of(*GetObject().Parent());
    // The local position counts in the parent's units, so both points are converted before they
    // are subtracted: under a parent scaled by 2, 10 pixels make 5 units.
    const Vec2 move = parent.ToLocal(pixel) - parent.ToLocal(looks.Of(GetObject()).ToScreen(Vec2(0)));
    // Put where it stands again, as a marker is in every frame, it changes nothing that has been painted.
    if (move == Vec2(0))
        return;
    GetObject().SetLocalPosition(GetObject().LocalPosition() + Vec3(move, 0));
    if (!App().IsServer())
        Service<Interface>().DisplayMoved(GetObject());
}

Vec2 Widget::ScreenToLocal(Vec2 pixel) {
    return WidgetTree::AppearanceOf(GetObject()).ToLocal(pixel);
}

Widget& WidgetOf(Object& object) {
    return *object.GetOrAddComponent<Widget>();
}

}  // namespace engine
