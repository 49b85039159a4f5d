#pragma once

#include <span>
#include <string>

namespace engine {

class AnimatorGraph;
class Object;
class Rig;

/// Throws, listing every fault, unless the graph can play on this rig and object: its clips, masked
/// bones and tracked objects exist, a component answers each event that is not optional, and no
/// state is always left before one of its events comes.
void CheckGraph(const AnimatorGraph& graph, const Rig& rig, Object& object,
                std::span<const std::string> optionalEvents);

}  // namespace engine
