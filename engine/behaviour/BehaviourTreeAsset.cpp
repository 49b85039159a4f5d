/*
 * Reads a behaviour tree from content into nested `Node` values. `Node::Decode` hands over to
 * `ReadNode`, which tells the kind of a node by the shape of its data and decodes the children as
 * nodes in turn. Malformed nodes are refused through `Fail`.
 */
#include "engine/behaviour/BehaviourTreeAsset.h"

#include "engine/content/Registry.h"

namespace engine {
namespace {

using Node = BehaviourTreeAsset::Node;

std::vector<Node> ReadChildren(const DataNode& node) {
    return node.IsSequence() ? Decode<std::vector<Node>>(node) : std::vector{Decode<Node>(node)};
}

Node ReadGuarded(const DataNode& node, Node::Kind kind, const DataNode& condition) {
    if (node.Entries().size() != 2)
        node.Fail("expected a condition and `do`, and nothing else");
    Node guarded{kind, Decode<Blueprint<BehaviourTask>>(condition), 0, ReadChildren(node["do"])};
    // The blueprint knows only the base class, so one instance is made and dropped to see what it
    // is.
    if (!dynamic_cast<ConditionalTask*>(guarded.task->Create().get()))
        condition.Fail("an action cannot be a condition");
    return guarded;
}

Node ReadNode(const DataNode& node) {
    using enum Node::Kind;
    if (node.IsSequence())
        return {Sequence, {}, 0, ReadChildren(node)};
    for (const auto& [key, kind] : {std::pair{"when", When}, {"while", While}})
        if (const DataNode* condition = node.Find(key))
            return ReadGuarded(node, kind, *condition);

    // A task with fields is a map of one entry too, so a key that names none of these kinds falls
    // through to the task at the end.
    if (node.IsMap() && node.Entries().size() == 1) {
        const auto& [key, value] = node.Entries().front();
        if (key == "Wait")
            return {Wait, {}, Decode<float>(value), {}};
        for (const auto& [name, kind] :
             {std::pair{"Sequence", Sequence}, {"Selector", Selector}, {"Repeater", Repeater}})
            if (key == name)
                return {kind, {}, 0, ReadChildren(value)};
    }
    return {Task, Decode<Blueprint<BehaviourTask>>(node), 0, {}};
}

}  // namespace

REGISTER_ASSET(BehaviourTreeAsset);

void BehaviourTreeAsset::Node::Decode(const DataNode& node) {
    *this = ReadNode(node);
}

}  // namespace engine
