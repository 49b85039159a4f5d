/*
 * Turns a pointer position into a saturation and a value, places the marker and passes both to the
 * picker above it.
 */
#include "game/account/client/creator/SVImageControl.h"

#include "engine/content/Registry.h"
#include "game/account/client/creator/ColorPickerControl.h"

REGISTER_COMPONENT(SVImageControl);

void SVImageControl::OnDrag(const PointerEvent& event) {
    Widget& square = WidgetOf(GetObject());
    const Vec2 share = square.ScreenToLocal(event.position) / square.Size() + 0.5f;
    UpdateColor(share.x, share.y);
}

void SVImageControl::UpdateColor(float saturation, float value) {
    const Vec2 share{Clamp01(saturation), Clamp01(value)};
    pickerImage->GetObject().SetLocalPosition(Vec3((share - 0.5f) * WidgetOf(GetObject()).Size(), 0));
    // The marker's grey is the opposite of the value, black at 1 and white at 0, to stand out.
    pickerImage->color = Color::FromHsv(0, 0, 1 - share.y);
    GetComponentInParents<ColorPickerControl>()->SetSV(share.x, share.y);
}
