/*
 * A pointer position becomes a share of the track and then a clamped number, which is shown by the
 * bar's fill and the knob's anchors and announced only if it differs from the one before.
 */
#include "engine/widgets/Slider.h"

#include "engine/content/Registry.h"
#include "engine/widgets/Image.h"

namespace engine {

REGISTER_COMPONENT(Slider);

void Slider::SetValue(float wanted) {
    const float before = value;
    SetValueSilently(wanted);
    if (value == before)
        return;

    for (const ConfiguredAction& action : actions)
        Guarded("a slider's action", [&] { action.Invoke(); });
    Changed.Raise(value);
}

void Slider::SetValueSilently(float wanted) {
    value = std::max(min, std::min(wholeNumbers ? std::nearbyint(wanted) : wanted, max));
    const float share = AlongTheTrack(InverseLerp(min, max, value));
    if (bar)
        bar->fill = share;
    if (knob) {
        const Vec2 at = vertical ? Vec2(0.5f, share) : Vec2(share, 0.5f);
        WidgetOf(*knob).SetAnchors(at, at);
        WidgetOf(*knob).pivot = Vec2(0.5f);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Pressable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!CanBeUsed())
        return;
    Widget& track = knob ? WidgetOf(*knob->Parent()) : GetWidget();
    // Local coordinates start at the track's centre, hence the 0.5: on a track 200 wide, x = 50
    // gives 0.75. The floor of 1 avoids dividing by zero.
    const Vec2 share = track.ScreenToLocal(event.position) / glm::max(track.Size(), Vec2(1)) + 0.5f;
    SetValue(Lerp(min, max, AlongTheTrack(vertical ? share.y : share.x)));
}

}  // namespace engine
