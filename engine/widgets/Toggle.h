#pragma once

#include "engine/content/ConfiguredAction.h"
#include "engine/widgets/PointerEvents.h"

namespace engine {

/// On or off.
class Toggle : public Pressable {
public:
    /// Shown while it is on.
    std::vector<Ref<Object>> marks;
    /// Like a tab: turning it on turns its exclusive siblings off, and a click cannot turn it off.
    bool exclusive = false;
    /// Run on every change, before `Changed`.
    std::vector<ConfiguredAction> actions;

    FIELDS_WITH_BASE(Pressable, isOn, marks, exclusive, actions)

    /// Raised for a click and for `SetOn` alike, if the state changed.
    Event<bool> Changed;

    bool IsOn() const { return isOn; }
    void SetOn(bool on);
    void SetOnSilently(bool on);

    void OnClick(const PointerEvent&) override;

private:
    void OnCreate() override { SetOnSilently(isOn); }
    float PressDepth() const override { return 4; }

    bool isOn = false;
};

}  // namespace engine
