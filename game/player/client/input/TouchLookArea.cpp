#include "game/player/client/input/TouchLookArea.h"

#include "engine/content/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"

REGISTER_COMPONENT(TouchLookArea);

bool TouchLookArea::IsOverWorld(Vec2 pixel) {
    const std::vector<Ref<Object>> under = Service<Interface>().ObjectsAt(pixel);
    return under.empty() || under.front()->GetComponent<TouchLookArea>();
}

void TouchLookArea::OnDrag(const PointerEvent& event) {
    finger = event.id;
    // The finger's place on the screen, which unlike its travel is never at rest or out of range.
    Service<Input>().SetValue(Control::RightStick, Vec2(0.4f) + event.position / Service<Screen>().Size() * 0.3f);
}

void TouchLookArea::Release() {
    if (std::exchange(finger, std::nullopt))
        Service<Input>().SetValue(Control::RightStick, Vec2(0));
}
