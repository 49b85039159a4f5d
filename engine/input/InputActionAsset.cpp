/*
 * JSON text becomes maps of shared actions, their bindings and the control schemes, and those maps
 * are then searched and switched as a whole. Reading a map takes three passes that must keep their
 * order: actions, then the bindings that refer to them, then the interactions that an action gives
 * to its bindings. Parts of a composite have no binding of their own but fill slots in the one
 * read just before them. An error in any entry fails the whole asset. Actions are owned by
 * `shared_ptr` and can outlive the asset, which disables them as it goes.
 */
#include "engine/input/InputActionAsset.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

using Node = nlohmann::json;

/// The pieces between separators, leaving out empty ones.
std::vector<std::string> Words(std::string_view text, char separator) {
    std::vector<std::string> pieces = Split(text, separator);
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

Control ReadControl(const std::string& path) {
    if (const auto control = FindControl(path))
        return *control;
    throw std::runtime_error(fmt::format("unknown control '{}'", path));
}

/// Reads a list such as "Hold,Press(pressPoint=0.1,behavior=2)".
void ReadInteractions(std::string list, InputBinding& binding) {
    // Brackets become commas, so the example above reads as the words Hold, Press, pressPoint=0.1
    // and behavior=2, the last giving `OnBoth`. Parameters therefore belong to the binding, not to
    // the interaction they were written behind.
    std::ranges::replace_if(list, [](char c) { return c == '(' || c == ')' || c == ';'; }, ',');
    for (const std::string& word : Words(list, ',')) {
        const auto number = [&] { return Node::parse(word.substr(word.find('=') + 1)).get<float>(); };
        if (word == "Press")
            binding.press = true;
        else if (word == "Hold")
            binding.hold = true;
        else if (word.starts_with("pressPoint="))
            binding.pressPoint = number();
        else if (word.starts_with("duration="))
            binding.holdSeconds = number();
        else if (word.starts_with("behavior="))
            binding.trigger = static_cast<InputBinding::Trigger>(std::clamp(number(), 0.0f, 2.0f));
        else
            throw std::runtime_error(fmt::format("unknown interaction '{}'", word));
    }
}

InputAction::Type ReadType(const std::string& type) {
    if (type == "Value")
        return InputAction::Type::Value;
    if (type == "Button")
        return InputAction::Type::Button;
    if (type == "PassThrough")
        return InputAction::Type::PassThrough;
    throw std::runtime_error(fmt::format("unknown action type '{}'", type));
}

void ReadBinding(const Node& node, InputAction& action) {
    constexpr std::array<std::string_view, 4> Parts{"up", "down", "left", "right"};
    const std::string path = node.at("path");
    if (node.value("isPartOfComposite", false)) {
        const auto part = std::ranges::find(Parts, node.value("name", "")) - Parts.begin();
        // A name that is not found gives the index 4, one past the last part. The size tells a
        // composite from a single control, so a part must follow its composite in the list.
        if (action.bindings.empty() || action.bindings.back().controls.size() != Parts.size() || part == 4)
            throw std::runtime_error(fmt::format("'{}' is no part of a composite", path));
        InputBinding& head = action.bindings.back();
        head.controls[static_cast<std::size_t>(part)] = ReadControl(path);
        // Each part replaces the groups of the composite, so the last one read decides.
        head.groups = Words(node.value("groups", ""), ';');
        return;
    }

    InputBinding binding{.id = node.value("id", ""), .path = path, .groups = Words(node.value("groups", ""), ';')};
    if (node.value("isComposite", false) && path == "2DVector")
        binding.controls.assign(Parts.size(), Control::IndirectTouch);  // At rest until a part is bound.
    else
        binding.controls = {ReadControl(path)};
    ReadInteractions(node.value("interactions", ""), binding);
    action.bindings.push_back(std::move(binding));
}

InputActionMap ReadMap(const Node& node) {
    InputActionMap map{.name = node.at("name")};
    for (const Node& entry : node.at("actions")) {
        // The pointer is copied, so it does not depend on where the vector keeps its elements as
        // it grows.
        const auto action = map.actions.emplace_back(std::make_shared<InputAction>());
        action->name = entry.at("name");
        action->id = entry.value("id", "");
        action->type = ReadType(entry.at("type"));
        action->initialStateCheck = entry.value("initialStateCheck", false);
    }
    for (const Node& entry : node.at("bindings"))
        ReadBinding(entry, map.Action(entry.at("action").get<std::string>()));
    // The actions were created in the order of the JSON list, so one index serves both. Flags add
    // to those of the binding, while numbers override: a press point of 0.2 on the binding and 0.6
    // on the action ends as 0.6.
    for (std::size_t i = 0; i < map.actions.size(); ++i)
        for (InputBinding& binding : map.actions[i]->bindings)
            ReadInteractions(node.at("actions")[i].value("interactions", ""), binding);
    return map;
}

InputControlScheme ReadScheme(const Node& node) {
    InputControlScheme scheme{.name = node.at("name"), .bindingGroup = node.at("bindingGroup")};
    for (const Node& device : node.at("devices"))
        scheme.devices.push_back({device.at("devicePath"), device.value("isOptional", false)});
    return scheme;
}

}  // namespace

InputAction* InputActionMap::Find(std::string_view nameOrId) const {
    // The first match in order wins. An empty query is kept from matching by id, or it would find
    // an action that has none.
    for (const auto& action : actions)
        if (action->name == nameOrId || (!nameOrId.empty() && action->id == nameOrId))
            return action.get();
    return nullptr;
}

InputAction& InputActionMap::Action(std::string_view nameOrId) const {
    if (InputAction* action = Find(nameOrId))
        return *action;
    throw std::out_of_range(fmt::format("no action '{}' in the map '{}'", nameOrId, name));
}

void InputActionMap::Enable() {
    for (const auto& action : actions)
        action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : actions)
        action->Disable();
}

bool InputActionMap::IsEnabled() const {
    return std::ranges::any_of(actions, &InputAction::IsEnabled);
}

// The handler surrounds the whole constructor and turns failures of parsing, lookup and reading
// alike into one `std::runtime_error`. The members are already destroyed when it runs, so it may
// use only the error.
InputActionAsset::InputActionAsset(std::string_view json) try {
    const Node root = Node::parse(json);
    name = root.at("name");
    for (const Node& map : root.at("maps"))
        maps.push_back(ReadMap(map));
    for (const Node& scheme : root.value("controlSchemes", Node::array()))
        controlSchemes.push_back(ReadScheme(scheme));
} catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("Input actions: {}", error.what()));
}

InputActionAsset::~InputActionAsset() {
    // Silently: the subscribers are being destroyed too.
    for (const InputActionMap& map : maps) {
        for (const auto& action : map.actions) {
            // With the phase already at rest, `Disable` clears the value and stops the action but
            // finds nothing to cancel, so no event is raised.
            action->phase = InputPhase::Waiting;
            action->Disable();
        }
    }
}

std::shared_ptr<InputActionAsset> InputActionAsset::LoadResource(Resources& resources, const std::string& path) {
    const auto file = resources.Locate(path, {".json"});
    // Null means that no file was located; a file with broken content throws from the constructor
    // instead.
    return file ? std::make_shared<InputActionAsset>(ReadFile(*file).value_or("")) : nullptr;
}

std::shared_ptr<InputAction> InputAction::LoadResource(Resources& resources, const std::string& path) {
    // "Controls#Player/Jump" splits into the asset "Controls" and the action "Player/Jump".
    // Without a mark, `npos + 1` wraps to 0, so the whole path serves as both.
    const std::size_t mark = path.find('#');
    const auto asset = resources.Find<InputActionAsset>(path.substr(0, mark));
    InputAction* action = asset ? asset->FindAction(path.substr(mark + 1)) : nullptr;
    // This shares ownership of the action, not of the asset: once the asset is destroyed, the
    // caller holds a disabled action.
    return action ? action->shared_from_this() : nullptr;
}

InputActionMap& InputActionAsset::Map(std::string_view mapName) {
    const auto found = std::ranges::find(maps, mapName, &InputActionMap::name);
    if (found == maps.end())
        throw std::out_of_range(fmt::format("no action map '{}' in '{}'", mapName, name));
    return *found;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
    // Only the first slash separates: "Player/Jump" looks for "Jump" in maps named "Player".
    // Without a slash, maps are tried in order and the first that knows the name or id wins.
    const std::size_t slash = nameOrId.find('/');
    for (const InputActionMap& map : maps) {
        if (slash != std::string_view::npos && map.name != nameOrId.substr(0, slash))
            continue;
        if (InputAction* action = map.Find(slash == std::string_view::npos ? nameOrId : nameOrId.substr(slash + 1)))
            return action;
    }
    return nullptr;
}

void InputActionAsset::Enable() {
    for (InputActionMap& map : maps)
        map.Enable();
}

void InputActionAsset::Disable() {
    for (InputActionMap& map : maps)
        map.Disable();
}

// Only stores the mask and evaluates nothing, so an action in progress keeps its value and phase
// until its next evaluation.
void InputActionAsset::SetBindingMask(const std::string& group) {
    for (const InputActionMap& map : maps)
        for (const auto& action : map.actions)
            action->bindingMask = group;
}

}  // namespace engine
