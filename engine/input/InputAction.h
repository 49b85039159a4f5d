#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/input/Control.h"

namespace engine {

class Resources;

enum class InputPhase { Waiting, Started, Performed, Cancelled };
enum class InputInteraction { None, Press, Hold };

/// What an action tells its subscribers.
struct InputContext {
    InputPhase phase = InputPhase::Waiting;
    InputInteraction interaction = InputInteraction::None;
    /// Zero when cancelled.
    Vec2 value{0};
    /// Seconds since the action started.
    float duration = 0;

    bool IsStarted() const { return phase == InputPhase::Started; }
    bool IsPerformed() const { return phase == InputPhase::Performed; }
    bool IsCancelled() const { return phase == InputPhase::Cancelled; }
    float ReadFloat() const { return value.x; }
};

/// One control, or the four parts of a composite, that drives an action.
struct InputBinding {
    enum class Trigger { OnPress, OnRelease, OnBoth };

    std::string id;
    std::string path;
    /// The binding groups of the control schemes it belongs to.
    std::vector<std::string> groups;
    /// One control, or up, down, left and right.
    std::vector<Control> controls;

    bool hold = false;
    bool press = false;
    Trigger trigger = Trigger::OnPress;
    float pressPoint = 0.5f;
    float holdSeconds = 0.25f;
};

/// Something the player can do, apart from the controls that do it. It starts disabled.
///
/// With a hold and a press on one binding, a click reports the hold as started and cancelled, then the
/// press as started, performed and cancelled; a long press reports the three phases of the hold alone.
class InputAction : public std::enable_shared_from_this<InputAction> {
public:
    enum class Type { Value, Button, PassThrough };

    /// "Asset#Map/Action": that action of the shared copy of an `InputActionAsset`.
    static std::shared_ptr<InputAction> LoadResource(Resources& resources, const std::string& path);

    std::string name;
    std::string id;
    Type type = Type::Button;
    /// Reacts to a control that is already down when the action is enabled.
    bool initialStateCheck = false;
    std::vector<InputBinding> bindings;

    Event<const InputContext&> Started, Performed, Cancelled;

    void Enable();
    /// Cancels the action if it is in progress. A subscriber may call it.
    void Disable();
    void SetEnabled(bool on) { on ? Enable() : Disable(); }
    bool IsEnabled() const { return enabled; }
    /// Zero while disabled.
    Vec2 Value() const { return value; }

    /// Only bindings of this group are live; all of them when it is empty.
    std::string bindingMask;

private:
    friend class Input;
    friend class InputActionAsset;

    void OnControlChanged(Control control);
    void OnFrame();
    void Evaluate(bool repeats = false);
    void DriveValue();
    void DriveButton(const InputBinding& binding, Vec2 before);
    void Release(const InputBinding& binding, Vec2 before);
    bool IsLive(const InputBinding& binding) const;
    /// Returns false when a subscriber disabled the action, which ends whatever was being reported.
    bool Report(InputPhase next, Vec2 reported);

    bool enabled = false, listening = false, checkPending = false;
    unsigned timesDisabled = 0;
    InputPhase phase = InputPhase::Waiting;
    InputInteraction interaction = InputInteraction::None;
    std::size_t driver = 0;
    bool pastPressPoint = false;
    Vec2 value{0};
    double startTime = 0;
};

}  // namespace engine
