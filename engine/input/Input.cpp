/*
 * Input is queued by the feeding methods and replayed in order once a frame by `Update`, after the
 * attached source has been polled and last frame's edges and movements cleared. Button and axis
 * changes go through `Apply`, which stores the value, marks the edge and then tells the enabled
 * actions. Presses and drags also pass through `ApplyPointer`, which keeps the list of pointers
 * that are down. Movement is summed and applied after the queue, and the actions' timers run last.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

#include "engine/base/Application.h"
#include "engine/input/InputAction.h"

namespace engine {

Input::Input() {
    App().AddSystem(Phase::Input, [this] { Update(); }, "input");
}

bool Input::IsHeld(Control control) const {
    return glm::length(Value(control)) >= 0.5f;
}

void Input::SetButton(Control control, bool down) {
    queue.emplace_back([=, this] { ApplyButton(control, down); });
}

void Input::SetValue(Control control, Vec2 value) {
    queue.emplace_back([=, this] { Apply(control, value); });
}

void Input::MoveMouse(Vec2 position, Vec2 delta) {
    queue.emplace_back([=, this] {
        mousePosition = position;
        mouseMotion += delta;
        const bool dragging = std::ranges::count(pointers, MousePointer, &Touch::id) > 0;
        if (dragging)
            ApplyPointer(MousePointer, position, true);
        else if (pointers.empty())
            pointerPosition = position;
    });
}

void Input::Scroll(float notches) {
    queue.emplace_back([=, this] { wheel += notches; });
}

void Input::SetTouch(int id, Vec2 position, bool down) {
    queue.emplace_back([=, this] { ApplyPointer(id, position, down); });
}

void Input::TypeText(std::string text) {
    queue.emplace_back([text = std::move(text), this] { TextTyped.Raise(text); });
}

void Input::SetTyping(bool isTyping) {
    // The source hears of a change at once, but actions go on seeing keys until `Update` copies
    // `typing` into `keysWithheld`.
    if (std::exchange(typing, isTyping) != isTyping && source)
        source->SetTyping(isTyping);
}

std::string Input::Clipboard() const {
    return source ? source->Clipboard() : clipboard;
}

void Input::SetClipboard(std::string text) {
    if (source)
        source->SetClipboard(text);
    clipboard = std::move(text);
}

Vec2 Input::ValueForActions(Control control) const {
    const bool withheld = keysWithheld && control < Control::Escape;
    return withheld ? Vec2(0) : Value(control);
}

void Input::Update() {
    if (source)
        source->Poll(*this);

    pressed.reset();
    released.reset();
    mouseMotion = pointerMotion = Vec2(0);
    wheel = 0;
    std::erase_if(touches, [](const Touch& touch) { return touch.phase == TouchPhase::Ended; });
    for (Touch& touch : touches)
        touch = {touch.id, TouchPhase::Stationary, touch.position};

    // When typing begins, enabled actions are evaluated anew, so one held by a key reads zero and
    // ends. When it ends, nothing is evaluated here: a key still down does not restart its action
    // by itself.
    if (std::exchange(keysWithheld, typing) != typing && typing)
        ForEachAction([](InputAction& action) { action.Evaluate(); });
    // The queue is swapped out first, so input that a subscriber feeds during the replay lands in
    // the new queue and waits for the next frame.
    for (const auto& change : std::exchange(queue, {}))
        Guarded("input", change);

    Apply(Control::MouseDelta, mouseMotion);
    // `pointerMotion` gathers finger movement alone, so the mouse is counted once.
    Apply(Control::PointerDelta, pointerMotion + mouseMotion);
    Apply(Control::MouseScroll, {wheel, 0});
    ForEachAction([](InputAction& action) { action.OnFrame(); });
    std::erase_if(actions, [](const auto& action) { return action.expired(); });
}

void Input::Apply(Control control, Vec2 value) {
    // Movements report an equal value again: a mouse that moves by 5 in two successive frames has
    // moved twice.
    if (Value(control) == value && (!IsMovement(control) || value == Vec2(0)))
        return;

    const bool wasHeld = IsHeld(control);
    values[Index(control)] = value;
    if (IsHeld(control) != wasHeld)
        (wasHeld ? released : pressed).set(Index(control));
    ForEachAction([control](InputAction& action) { action.OnControlChanged(control); });
}

// Pressing a held key again changes no value, so only `KeyTyped` tells of the repeat. A release of
// the left button reaches `ApplyPointer` even with the mouse captured, to end a drag begun before.
void Input::ApplyButton(Control control, bool down) {
    Apply(control, {down ? 1 : 0, 0});
    if (IsKey(control) && down)
        KeyTyped.Raise(KeyStroke{control, IsHeld(Control::Shift), IsHeld(Control::Ctrl)});
    if (control == Control::MouseLeft && !(down && mouseCaptured))
        ApplyPointer(MousePointer, mousePosition, down);
}

void Input::ApplyPointer(int id, Vec2 position, bool down) {
    auto known = std::ranges::find(pointers, id, &Touch::id);
    const bool isNew = known == pointers.end();
    // Drops a lift of a pointer that is not down, and a report of one that has not moved.
    if (isNew ? !down : down && known->position == position)
        return;

    Touch change{id, TouchPhase::Began, position};
    if (isNew)
        known = pointers.insert(known, change);
    else
        change = {id, down ? TouchPhase::Moved : TouchPhase::Ended, position, position - known->position};
    *known = change;

    // Only the oldest pointer leads: a second finger moves nothing here until the first has
    // lifted.
    if (known == pointers.begin()) {
        pointerPosition = position;
        if (id != MousePointer)
            pointerMotion += change.delta;
    }
    if (!down)
        pointers.erase(known);

    const bool touched = std::ranges::any_of(pointers, [](const Touch& touch) { return touch.id != MousePointer; });
    Apply(Control::TouchPress, {touched ? 1 : 0, 0});
    Apply(Control::PointerPress, {pointers.empty() ? 0 : 1, 0});
    if (id != MousePointer || mouseActsAsFinger || !down)
        RecordTouch(change);
    PointerChanged.Raise(change);
}

void Input::RecordTouch(const Touch& change) {
    if (change.phase == TouchPhase::Began) {
        touches.push_back(change);
        FingerDown.Raise(change);
        return;
    }

    // A finger that lifts and lands again within one frame has two entries, so the ended one is
    // passed over.
    const auto touch = std::ranges::find_if(
        touches, [&](const Touch& each) { return each.id == change.id && each.phase != TouchPhase::Ended; });
    if (touch == touches.end())
        return;

    touch->position = change.position;
    touch->delta += change.delta;
    // `Began` outlasts moves in its own frame: a finger that lands, then moves by 3 and by 4,
    // polls as `Began` with a delta of 7. A lift replaces it with `Ended`.
    if (touch->phase != TouchPhase::Began || change.phase == TouchPhase::Ended)
        touch->phase = change.phase;
    (change.phase == TouchPhase::Ended ? FingerUp : FingerMove).Raise(change);
}

void Input::ForEachAction(const std::function<void(InputAction&)>& visit) {
    // By index, and holding the action: a subscriber may enable other actions or destroy this one's asset.
    for (std::size_t i = 0, count = actions.size(); i < count; ++i)
        if (const auto action = actions[i].lock(); action && action->IsEnabled())
            Guarded("input", [&] { visit(*action); });
}

}  // namespace engine
