#pragma once

#include <string>

#include "engine/base/DataNode.h"
#include "engine/scene/Component.h"

namespace engine {

/// A call that content wires up, written "Operation", "Operation(argument)" or "Target.Operation(argument)".
/// Without a target it goes to the nearest object, from this one upwards, that has the operation.
/// Every object also has `SetActive`.
class ConfiguredAction {
public:
    void Decode(const DataNode& node);
    /// Does nothing once the target has gone.
    void Invoke() const;

private:
    Ref<Object> target;
    std::string operation;
    OperationArgument argument;
};

}  // namespace engine
