#include "game/quests/client/dialogue/PressesOfPlay.h"

#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/OnScreenControls.h"

namespace {

/// A press that goes to nothing on the display, or to the on-screen controls that play the game.
bool IsForPlay(Vec2 position) {
    const Ref<Object> target = Service<Interface>().PressTargetAt(position);
    return !target || target->GetComponent<OnScreenButton>() || target->GetComponent<OnScreenStick>();
}

}  // namespace

void PressesOfPlay::Listen() {
    if (mouseButton)
        return;
    mouseButton = std::make_shared<InputAction>();
    // The mouse held for the view points at nothing, so its presses come only as its button's.
    mouseButton->name = "press of the held mouse";
    mouseButton->bindings.push_back({.path = "<Mouse>/leftButton", .controls = {Control::MouseLeft}});
    mouseButton->Started.Add(this, [this](const InputContext&) {
        if (Service<Input>().mouseCaptured)
            Pressed(true);
    });
    mouseButton->Enable();
    Service<Input>().PointerChanged.Add(this, [this](const Touch& touch) {
        if (touch.phase == TouchPhase::Began)
            Pressed(IsForPlay(touch.position));
    });
}

PressesOfPlay::~PressesOfPlay() {
    if (mouseButton)
        mouseButton->Disable();
}

void PressesOfPlay::WindowOpened() {
    openedAt = Time().now;
    run = lastForPlay && openedAt - lastPress < Pace;
}

void PressesOfPlay::Pressed(bool forPlay) {
    const double now = Time().now;
    if (run && (now - lastPress >= Pace || now - openedAt >= Longest))
        run = false;
    carriedOver = run;
    lastPress = now;
    lastForPlay = forPlay;
}
