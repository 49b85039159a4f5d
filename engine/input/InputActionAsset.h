#pragma once

#include <string_view>

#include "engine/input/InputAction.h"

namespace engine {

/// A named set of actions that are switched together.
class InputActionMap {
public:
    std::string name;
    std::vector<std::shared_ptr<InputAction>> actions;

    /// By name or id; null when there is none.
    InputAction* Find(std::string_view nameOrId) const;
    /// Throws `std::out_of_range` when there is none.
    InputAction& Action(std::string_view nameOrId) const;

    void Enable();
    void Disable();
    /// True when any of its actions is enabled.
    bool IsEnabled() const;
};

/// The devices that a way of playing needs, and the group that marks its bindings.
struct InputControlScheme {
    struct Device {
        std::string path;
        bool optional = false;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;
};

/// Maps of actions and control schemes, read from JSON. Its actions fall silent when it is destroyed.
class InputActionAsset {
public:
    /// Throws `std::runtime_error` for broken JSON and for an unknown control, interaction or action.
    explicit InputActionAsset(std::string_view json);
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;
    ~InputActionAsset();

    /// From a .json file.
    static std::shared_ptr<InputActionAsset> LoadResource(Resources& resources, const std::string& path);

    std::string name;
    std::vector<InputActionMap> maps;
    std::vector<InputControlScheme> controlSchemes;

    /// Throws `std::out_of_range` when there is none.
    InputActionMap& Map(std::string_view mapName);
    /// By "Map/Action", by name alone or by id; null when there is none.
    InputAction* FindAction(std::string_view nameOrId) const;

    void Enable();
    void Disable();
    /// Leaves only the bindings of one group live; an empty group lifts the mask.
    void SetBindingMask(const std::string& group);
};

}  // namespace engine
