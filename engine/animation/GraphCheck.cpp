/*
 * Checks a graph against the model and the object that are to play it, and throws one error that
 * lists all the faults found. `CheckGraph` walks layers, states, clips and events, and the checker
 * goes on after a fault rather than stopping at the first.
 */
#include "engine/animation/GraphCheck.h"

#include <set>

#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/Rig.h"
#include "engine/base/Strings.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {

struct GraphChecker {
    void CheckLayer(const AnimatorGraph::Layer& layer) {
        for (const std::string& bone : layer.mask)
            if (rig.Bones().Find(bone) < 0)
                faults.insert(fmt::format("the model has no bone \"{}\"", bone));
        for (const AnimatorGraph::State& state : layer.states)
            CheckState(state);
    }

    void CheckState(const AnimatorGraph::State& state) {
        // The longest clip found stands in for the length of the state when its own events are
        // checked; without any it is 1 second.
        float longest = 0;
        for (const BlendTree::Point& point : state.blend.points) {
            const Clip* clip = rig.ClipAt(point.clip);
            if (!clip) {
                faults.insert(fmt::format("the model has no clip \"{}\"", graph.clipNames[point.clip]));
                continue;
            }
            longest = std::max(longest, clip->length);
            for (const ClipEvent& event : clip->events)
                CheckEvent(state, event.name, clip->length > 0 ? event.time / clip->length : 0, clip->length);
        }
        for (const ClipEvent& event : state.events)
            CheckEvent(state, event.name, event.time, longest > 0 ? longest : 1);
        for (const ObjectTrack& track : state.tracks)
            if (!track.FindTarget(object))
                faults.insert(fmt::format("there is no object \"{}\" to move", track.target));
    }

    // `at` is a share of the run, from 0 to 1, and `clipLength` is in seconds. An optional event
    // skips both the search for an operation and the check of its time.
    void CheckEvent(const AnimatorGraph::State& state, const std::string& name, float at, float clipLength) {
        if (std::ranges::any_of(optionalEvents,
                                [&](const std::string& optional) { return optional == name || optional == "*"; }))
            return;
        if (!object.HasOperation(name))
            faults.insert(fmt::format("no component answers the clip event \"{}\"", name));

        // Only a transition without conditions is sure to leave. With a run of 2 seconds, an exit
        // at 0.5 and a fade of 0.25 seconds, an event at 0.9 comes 0.8 seconds after the exit,
        // past the fade, and is reported. The small margin absorbs rounding.
        const float length = state.length.value_or(clipLength) / state.speed;
        for (const Transition& transition : state.transitions)
            if (transition.conditions.empty() && (at - transition.exitTime) * length > transition.fadeSeconds + 1e-5f)
                faults.insert(fmt::format("state \"{}\" is left before its event \"{}\"", state.name, name));
    }

    const AnimatorGraph& graph;
    const Rig& rig;
    Object& object;
    std::span<const std::string> optionalEvents;
    // A set, so that a fault met in several states is told once, and in a steady order.
    std::set<std::string> faults;
};

}  // namespace

void CheckGraph(const AnimatorGraph& graph, const Rig& rig, Object& object,
                std::span<const std::string> optionalEvents) {
    // The values follow the order in which the checker declares its fields.
    GraphChecker checker{graph, rig, object, optionalEvents, {}};
    for (const AnimatorGraph::Layer& layer : graph.layers)
        checker.CheckLayer(layer);
    if (!checker.faults.empty())
        throw std::runtime_error(fmt::format("graph \"{}\" on \"{}\": {}", graph.AssetPath(), object.Path(),
                                             Join({checker.faults.begin(), checker.faults.end()}, "; ")));
}

}  // namespace engine
