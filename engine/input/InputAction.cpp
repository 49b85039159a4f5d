/*
 * Control changes are turned into a value and a sequence of started, performed and cancelled
 * events. `Input` calls in through `OnControlChanged` and once a frame through `OnFrame`;
 * `Evaluate` then picks the binding pushed furthest and hands over to `DriveValue` or
 * `DriveButton`. Events leave through `Report`, which updates the phase before raising. A
 * subscriber may disable the action in the middle of a sequence, so a caller with more to report
 * must stop when `Report` returns false.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <utility>

#include "engine/base/Application.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

/// A pressed control counts as released below this share of its press point, so a trembling trigger holds.
constexpr float ReleaseShare = 0.75f;

// A composite subtracts left from right and down from up: up with right gives (1, 1), scaled to
// about (0.71, 0.71). Opposite keys cancel to zero, which must not reach `normalize`, as that
// would divide by zero.
Vec2 Read(const InputBinding& binding) {
    const Input& input = Service<Input>();
    if (binding.controls.size() == 1)
        return input.ValueForActions(binding.controls[0]);

    const auto part = [&](std::size_t i) { return input.ValueForActions(binding.controls[i]).x; };
    const Vec2 direction{part(3) - part(2), part(0) - part(1)};
    return direction == Vec2(0) ? direction : glm::normalize(direction);
}

}  // namespace

void InputAction::Enable() {
    if (std::exchange(enabled, true))
        return;

    checkPending = initialStateCheck;
    // Registers once in the action's life; after `Disable` it stays listed and `Input` passes over
    // it. The action must be owned by a `shared_ptr`, or the weak pointer is empty.
    if (!std::exchange(listening, true))
        Service<Input>().Listen(weak_from_this());
}

void InputAction::Disable() {
    if (!std::exchange(enabled, false))
        return;

    // A count rather than a flag, so `Report` notices the disabling even if the subscriber enables
    // the action again before returning.
    ++timesDisabled;
    value = Vec2(0);
    pastPressPoint = false;
    if (phase != InputPhase::Waiting)
        Report(InputPhase::Cancelled, value);
}

bool InputAction::IsLive(const InputBinding& binding) const {
    return bindingMask.empty() || std::ranges::count(binding.groups, bindingMask) > 0;
}

void InputAction::OnControlChanged(Control control) {
    const auto uses = [&](const InputBinding& binding) {
        return IsLive(binding) && std::ranges::count(binding.controls, control) > 0;
    };
    if (std::ranges::any_of(bindings, uses))
        Evaluate(IsMovement(control));
}

void InputAction::OnFrame() {
    if (std::exchange(checkPending, false))
        Evaluate();

    const bool holding = phase == InputPhase::Started && interaction == InputInteraction::Hold;
    // Reporting moves the phase on from `Started`, so a hold is performed once, in the first frame
    // at or after `holdSeconds`.
    if (holding && static_cast<float>(Time().now - startTime) >= bindings[driver].holdSeconds)
        Report(InputPhase::Performed, value);
}

void InputAction::Evaluate(bool repeats) {
    // The binding that is pushed furthest drives; the one that drives now wins a tie.
    Vec2 strongest = driver < bindings.size() && IsLive(bindings[driver]) ? Read(bindings[driver]) : Vec2(0);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Vec2 candidate = IsLive(bindings[i]) ? Read(bindings[i]) : Vec2(0);
        if (glm::length(candidate) > glm::length(strongest)) {
            strongest = candidate;
            driver = i;
        }
    }

    const Vec2 before = std::exchange(value, strongest);
    // An action that never had bindings stays at zero and leaves here, before `bindings[driver]`
    // is read.
    if (before == value && (!repeats || value == Vec2(0)))
        return;

    const InputBinding& binding = bindings[driver];
    if (type == Type::Button || binding.press || binding.hold)
        DriveButton(binding, before);
    else
        DriveValue();
}

void InputAction::DriveValue() {
    interaction = InputInteraction::None;
    if (type == Type::PassThrough) {
        startTime = Time().now;
        // A pass-through action performs on zero too, then goes back to waiting without a
        // `Cancelled`.
        if (Report(InputPhase::Performed, value) && value == Vec2(0))
            phase = InputPhase::Waiting;
    } else if (value == Vec2(0)) {
        Report(InputPhase::Cancelled, value);
    } else if (phase != InputPhase::Waiting || Report(InputPhase::Started, value)) {
        Report(InputPhase::Performed, value);
    }
}

void InputAction::DriveButton(const InputBinding& binding, Vec2 before) {
    const float push = glm::length(value);
    if (phase == InputPhase::Waiting) {
        // A control on its way back to rest starts nothing.
        if (push <= glm::length(before) || (binding.hold && push < binding.pressPoint))
            return;
        interaction = binding.hold    ? InputInteraction::Hold
                      : binding.press ? InputInteraction::Press
                                      : InputInteraction::None;
        if (!Report(InputPhase::Started, value))
            return;
    }

    // With a press point of 0.5, a trigger performs at 0.5, stays pressed at 0.4 and releases
    // below 0.375. One that never reached 0.5 is cancelled only at zero.
    if (!pastPressPoint && push >= binding.pressPoint) {
        pastPressPoint = true;
        if (!binding.hold && binding.trigger != InputBinding::Trigger::OnRelease)
            Report(InputPhase::Performed, value);
    } else if (pastPressPoint ? push < binding.pressPoint * ReleaseShare : push == 0) {
        Release(binding, before);
    }
}

void InputAction::Release(const InputBinding& binding, Vec2 before) {
    const bool wasPressed = std::exchange(pastPressPoint, false);
    // Let go before the hold was performed, it is a click: the hold is cancelled, then the press
    // is reported with `before`, because `value` has already fallen.
    const bool wasClick = binding.hold && binding.press && phase == InputPhase::Started;
    if (wasClick) {
        if (!Report(InputPhase::Cancelled, Vec2(0)))
            return;
        interaction = InputInteraction::Press;
        if (!Report(InputPhase::Started, before) || !Report(InputPhase::Performed, before))
            return;
    } else if (wasPressed && binding.trigger != InputBinding::Trigger::OnPress) {
        if (!Report(InputPhase::Performed, value))
            return;
    }
    Report(InputPhase::Cancelled, Vec2(0));
}

bool InputAction::Report(InputPhase next, Vec2 reported) {
    // A subscriber may drop the last owner, yet `timesDisabled` is still read after the event.
    const auto keepAlive = shared_from_this();
    const unsigned before = timesDisabled;
    if (next == InputPhase::Started)
        startTime = Time().now;
    // Cancelling is told but not kept as a phase. As the phase is already `Waiting` when the event
    // is raised, a subscriber that calls `Disable` from `Cancelled` causes no second one.
    phase = next == InputPhase::Cancelled ? InputPhase::Waiting : next;

    auto& event = next == InputPhase::Started ? Started : next == InputPhase::Performed ? Performed : Cancelled;
    event.Raise(InputContext{next, interaction, reported, static_cast<float>(Time().now - startTime)});
    return timesDisabled == before;
}

}  // namespace engine
