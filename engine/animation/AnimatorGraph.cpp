/*
 * Turns an animator graph as it is written into the form that is played, where clips, parameters
 * and states are known by index. `Decode` fills a `GraphSource`, then reads the parameters, then
 * the layers, because blends and transitions look their parameters up in the graph. Within a layer
 * all states are read before any transition, so that a transition may name a state written further
 * down. Clip names gather in `clipNames` along the way, shared by all layers.
 */
#include "engine/animation/AnimatorGraph.h"

#include "engine/content/Registry.h"

namespace engine {
namespace {

// The records below are a graph as it is written; `AnimatorGraph` is the same with its names resolved.

struct EventSource {
    float at = 0;
    std::string call;
    std::string argument;

    FIELDS(at, call, argument)
};

struct StateSource {
    std::string clip;
    DataNode blend;
    DataNode clips;
    float speed = 1;
    std::optional<float> length;
    std::optional<bool> loop;
    std::vector<EventSource> events;
    OrderedMap<std::string, ObjectTrack> tracks;
    std::vector<Blueprint<StateBehaviour>> behaviours;

    FIELDS(clip, blend, clips, speed, length, loop, events, tracks, behaviours)

    void Validate() const {
        // A length that is left out counts as 1 here, so only a written one can fail.
        if (speed <= 0 || length.value_or(1) <= 0)
            throw std::runtime_error("speed and length must be above 0");
        // `blend` and `clips` come together or not at all, and `clip` excludes them. A state with
        // none of the three passes: it has no clips of its own.
        if (blend.IsNull() != clips.IsNull() || (!clip.empty() && !clips.IsNull()))
            throw std::runtime_error("a state has either `clip`, or both `blend` and `clips`");
        if (std::ranges::any_of(events, [](const EventSource& event) { return event.at < 0 || event.at > 1; }))
            throw std::runtime_error("an event's `at` runs from 0 to 1");
    }
};

struct LayerSource {
    std::vector<std::string> mask;
    float weight = 1;
    DataNode states;
    DataNode transitions;

    FIELDS(mask, weight, states, transitions)
};

// A graph is also a layer, so one with a single layer can write its states and transitions at the
// top.
struct GraphSource : LayerSource {
    std::vector<std::shared_ptr<const Model>> models;
    DataNode parameters;
    std::vector<DataNode> layers;

    FIELDS_WITH_BASE(LayerSource, models, parameters, layers)
};

AnimatorParameter ReadParameter(const std::string& name, const DataNode& kind) {
    using enum AnimatorParameter::Kind;
    for (const auto& [word, value] : {std::pair{"float", Float}, {"int", Int}, {"bool", Bool}, {"trigger", Trigger}})
        if (kind.Scalar() == word)
            return {name, StringToHash(name), value};
    kind.Fail("expected float, int, bool or trigger");
}

// A name that the graph lacks fails here, so a -1 in a finished blend tree can only mean an axis
// that is not used.
int ParameterNamed(const AnimatorGraph& graph, const DataNode& name) {
    const int index = graph.FindParameter(StringToHash(name.Scalar()));
    if (index < 0)
        name.Fail(fmt::format("there is no parameter '{}'", name.Scalar()));
    return index;
}

// Gives a clip name its index, adding it at its first use. The list only grows, so indexes handed
// out earlier stay right, and two states that name the same clip share one entry.
int ClipNamed(AnimatorGraph& graph, const std::string& name) {
    const int index = int(std::ranges::find(graph.clipNames, name) - graph.clipNames.begin());
    if (index == int(graph.clipNames.size()))
        graph.clipNames.push_back(name);
    return index;
}

// One clip gives one point at 0. A blend with one parameter puts its clips on the x axis: `Idle`
// at 0 and `Run` at 5 become the points (0, 0) and (5, 0), and `parameterY` stays -1. A sequence
// of two parameters takes a pair of numbers for each clip.
BlendTree ReadBlend(AnimatorGraph& graph, const StateSource& source) {
    BlendTree tree;
    if (!source.clip.empty())
        tree.points.push_back({ClipNamed(graph, source.clip)});
    if (source.blend.IsNull())
        return tree;

    const bool planar = source.blend.IsSequence();
    const auto axes = planar ? Decode<std::array<DataNode, 2>>(source.blend) : std::array{source.blend, DataNode()};
    tree.parameterX = ParameterNamed(graph, axes[0]);
    tree.parameterY = planar ? ParameterNamed(graph, axes[1]) : -1;
    // A clip that stands at several places is written "Name~2" at the later ones.
    for (const auto& [name, place] : source.clips.Entries())
        tree.points.push_back({ClipNamed(graph, name.substr(0, name.find('~'))),
                               planar ? Decode<Vec2>(place) : Vec2(Decode<float>(place), 0)});
    return tree;
}

// A state written as a plain word is short for one that has just that clip, with the defaults for
// all else.
AnimatorGraph::State ReadState(AnimatorGraph& graph, const std::string& name, const DataNode& node) {
    StateSource source;
    if (node.IsScalar())
        source.clip = node.Scalar();
    else
        Decode(node, source);

    AnimatorGraph::State state;
    state.name = name;
    state.hash = StringToHash(name);
    state.blend = ReadBlend(graph, source);
    state.speed = source.speed;
    state.length = source.length;
    state.loop = source.loop;
    state.behaviours = std::move(source.behaviours);
    for (const EventSource& event : source.events)
        state.events.push_back({event.at, event.call, OperationArgument::Parse(event.argument)});
    // The track's target is the key that it is written under, so it is filled in after the copy.
    for (const auto& [target, track] : source.tracks)
        state.tracks.emplace_back(track).target = target;
    return state;
}

// Needs `graph.parameters` to be complete, and adds to `graph.clipNames`. `where` is the node that
// is blamed when there are no states.
AnimatorGraph::Layer ReadLayer(AnimatorGraph& graph, const LayerSource& source, const DataNode& where) {
    AnimatorGraph::Layer layer{source.mask, Clamp01(source.weight), {}};
    // Runs in step with `layer.states`, so that the state indexes in a parsed rule fit both.
    std::vector<std::string> names;
    for (const auto& [name, state] : source.states.Entries()) {
        layer.states.push_back(ReadState(graph, name, state));
        names.push_back(name);
    }
    if (names.empty())
        where.Fail("a layer needs at least one state");

    for (const DataNode& line : source.transitions.Items()) {
        try {
            const auto rule = TransitionRule::Parse(line.Scalar(), names, graph.parameters);
            // A line that leaves several states gives each its own copy. Copies keep the order of
            // the lines, which decides between transitions that apply at the same time.
            for (const int state : rule.from)
                layer.states[state].transitions.push_back(rule.transition);
        } catch (const std::exception&) {
            detail::RethrowAt(line);
        }
    }
    // Two transitions that both test parameter 2 put it in the list once; a transition without
    // conditions adds nothing.
    for (AnimatorGraph::State& state : layer.states)
        for (const Transition& transition : state.transitions)
            for (const Transition::Condition& condition : transition.conditions)
                if (std::ranges::find(state.watched, condition.parameter) == state.watched.end())
                    state.watched.push_back(condition.parameter);
    return layer;
}

}  // namespace

REGISTER_ASSET(AnimatorGraph);

int AnimatorGraph::Layer::FindState(int hash) const {
    // The search is linear and takes the first match, so of two states with equal hashes only the
    // earlier can be found.
    const auto found = std::ranges::find(states, hash, &State::hash);
    return found == states.end() ? -1 : int(found - states.begin());
}

int AnimatorGraph::FindParameter(int hash) const {
    const auto found = std::ranges::find(parameters, hash, &AnimatorParameter::hash);
    return found == parameters.end() ? -1 : int(found - parameters.begin());
}

// Parameters and layers are appended to what the graph holds, so it expects to start from an empty
// one.
void AnimatorGraph::Decode(const DataNode& document) {
    GraphSource source;
    DecodeFields(document, source, "type");
    models = source.models;
    for (const auto& [name, kind] : source.parameters.Entries())
        parameters.push_back(ReadParameter(name, kind));

    // States at the top become layer 0, ahead of those under `layers`. A document with neither is
    // still read as a layer, so that the check for at least one state meets it.
    if (!source.states.IsNull() || source.layers.empty())
        layers.push_back(ReadLayer(*this, source, document));
    // The namespace has to be spelled out, as the member `Decode` hides the free function of that
    // name.
    for (const DataNode& layer : source.layers)
        layers.push_back(ReadLayer(*this, engine::Decode<LayerSource>(layer), layer));
}

}  // namespace engine
