/*
 * Parses a call from content into a target, an operation and an argument, and performs it on
 * demand. `Decode` has to run first, as it alone finds the target; without one `Invoke` does
 * nothing.
 */
#include "engine/content/ConfiguredAction.h"

#include "engine/content/ObjectLinks.h"

namespace engine {

void ConfiguredAction::Decode(const DataNode& node) {
    std::string_view call = node.Scalar();
    if (const auto open = call.find('('); open != call.npos && call.ends_with(')')) {
        // In "Door.Open(3)" the bracket is at 9 of 12 characters, which leaves 12 - 9 - 2 = 1 for
        // the argument.
        argument = OperationArgument::Parse(call.substr(open + 1, call.size() - open - 2));
        call = call.substr(0, open);
    }

    const ObjectLinks& links = Service<ObjectLinks>();
    const auto dot = call.rfind('.');
    // With no dot, `npos + 1` wraps to 0 and the whole call is the operation.
    operation = call.substr(dot + 1);
    const auto canPerform = [&] { return operation == "SetActive" || target->HasOperation(operation); };
    if (dot != call.npos) {
        target = links.Resolve(node, call.substr(0, dot));
    } else {
        target = links.Resolve(node, ".");
        while (!canPerform() && target->Parent())
            target = target->Parent();
    }
    if (!canPerform())
        node.Fail(fmt::format("nothing there has the operation \"{}\"", operation));
}

void ConfiguredAction::Invoke() const {
    if (target && operation == "SetActive")
        target->SetActive(argument.integer != 0);
    else if (target)
        target->Perform(operation, argument);
}

}  // namespace engine
