/*
 * Runs one animation layer as a list of playbacks, oldest first, where only the newest can take a
 * transition and each is blended over those before it. A playback's clock counts in normalised
 * time, so 2.5 in a looping state is halfway through its third lap, and seconds are converted with
 * the length that Measure works out. Start, Step and Leave put what happens into the shared
 * context's notices in the order it happened, and call no game code themselves. TakeTransition
 * remembers why nothing held, and both TimeToNextChange and IsQuiet answer from that memory.
 * Values and root motion are shared through the context, so a value consumed by one layer is seen
 * by the others.
 */
#include "engine/animation/LayerPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

using Kind = AnimatorNotice::Kind;

/// In normalised time. A step that is aimed at a moment counts as reaching it despite rounding.
constexpr double tolerance = 1e-5;
// In seconds. It bounds the division in Step: a step of 0.1 s can pass at most ten laps, however
// fast the state is set to play.
constexpr float shortestLength = 0.01f;
constexpr std::size_t mostPlaybacks = 4;

// Where the root has got to, counting the laps already done. For a looping time of 2.25 it is the
// path's position at a quarter of the clip plus twice the distance from its first key to its last,
// so the difference of two times stays right across a lap's end. The path must have keys.
Vec3 RootAt(const Clip& clip, double time, bool loop) {
    const Curve<Vec3>& path = clip.rootMotion;
    const double laps = loop ? std::floor(time) : 0;
    return path.At(float(time - laps) * clip.length) + (path.values.back() - path.values.front()) * float(laps);
}

}  // namespace

// The initialisers read `this->graph` because the parameter of the same name has been moved from
// by then. That relies on `graph` being declared before the lists sized from it.
AnimatorContext::AnimatorContext(std::shared_ptr<const AnimatorGraph> graph, Rig rig, std::pmr::memory_resource* memory)
    : graph(std::move(graph)),
      memory(memory),
      values(this->graph->parameters.size(), memory),
      changedAt(this->graph->parameters.size(), memory),
      notices(memory),
      rig(std::move(rig)) {}

LayerPlayer::LayerPlayer(AnimatorContext& context, int layer)
    : weight(context.graph->layers[layer].weight),
      context(context),
      layer(layer),
      mask(context.rig.Mask(context.graph->layers[layer].mask)),
      playbacks(context.memory),
      due(context.memory),
      spareWeights(context.memory) {
    // Never more than that many, so that they stay where they were first put.
    playbacks.reserve(mostPlaybacks);
    // The first state counts as started like any other, so its Enter notice is already queued when
    // the constructor returns.
    Start(0, 0, 0);
}

std::size_t LayerPlayer::MemoryNeeded() {
    // With room to bring the playbacks onto their own cache lines.
    return mostPlaybacks * sizeof(Playback) + alignof(Playback);
}

const AnimatorGraph::State& LayerPlayer::StateOf(const Playback& playback) const {
    return context.graph->layers[layer].states[playback.state];
}

StateInfo LayerPlayer::InfoOf(const Playback& playback) const {
    return {StateOf(playback).hash, float(playback.time), playback.length, playback.loop};
}

StateInfo LayerPlayer::Current() const {
    // There is always a live one to find, because Start and FinishFade never leave the newest.
    // When the older ones have all been left, as after a restart, this is the newest itself.
    return InfoOf(*std::ranges::find(playbacks, true, &Playback::live));
}

// Measured on a throwaway playback, so nothing that is playing is disturbed.
float LayerPlayer::LengthOf(int state) const {
    Playback playback;
    playback.state = state;
    Measure(playback);
    return playback.length;
}

// The clips of a blend run in step, so that feet which are blended land together.
void LayerPlayer::Measure(Playback& playback) const {
    // Works out weights, length and looping from the current values. Clips of 1 s and 0.6 s at
    // half weight each give 0.8 s, or 0.4 s at speed 2. A state with no clip lasts 1 s unless it
    // gives its own length, and that length is divided by the speed too.
    const AnimatorGraph::State& state = StateOf(playback);
    // Kept so that Step can tell when the input has moved and the weights are out of date.
    playback.weighedFor = state.blend.Input(context.values);
    playback.Resize(state.blend.points.size());
    const std::span<float> weights = playback.Weights();
    state.blend.Weigh(context.values, weights);
    float length = 0;
    bool loop = false;
    for (std::size_t i = 0; i < weights.size(); ++i)
        if (const Clip* clip = context.rig.ClipAt(state.blend.points[i].clip)) {
            length += clip->length * weights[i];
            loop = loop || (clip->loop && weights[i] > 0);
        }
    playback.length = std::max(state.length.value_or(length > 0 ? length : 1) / state.speed, shortestLength);
    playback.loop = state.loop.value_or(loop);
}

// Clip and state events are queued for any state, but the other kinds only where behaviours exist
// to hear them. The notice copies the playback's info as it is now, so time and length must be up
// to date before the call.
void LayerPlayer::Queue(Kind kind, const Playback& playback, const ClipEvent* event) {
    if (kind == Kind::Update && playback.quiet)
        return;
    if (event || !StateOf(playback).behaviours.empty())
        context.notices.push_back({kind, layer, playback.state, playback.run, InfoOf(playback), event});
}

void LayerPlayer::Quieten(int run) {
    for (Playback& playback : playbacks)
        if (playback.run == run && playback.live)
            playback.quiet = true;
}

// Exits a playback once, however often it is called. A step that has not had its update yet gets
// it here, before the exit, so behaviours see every step they lived through.
void LayerPlayer::Leave(Playback& playback) {
    if (!std::exchange(playback.live, false))
        return;
    if (std::exchange(playback.updateDue, false) && !playback.updatedAhead)
        Queue(Kind::Update, playback);
    Queue(Kind::Exit, playback);
}

void LayerPlayer::Start(int state, float fadeSeconds, float normalizedTime) {
    // Only the newest state stays live while the next fades in, and not even that one if it is
    // being restarted: its behaviours must see the old run end before the new one begins.
    for (Playback& playback : playbacks)
        if (&playback != &playbacks.back() || playback.state == state || fadeSeconds <= 0)
            Leave(playback);
    // Makes room without growing past the reserved four. The oldest has been left by the loop
    // above, so its exit is already queued and only its fading pose is lost.
    if (playbacks.size() == mostPlaybacks)
        Drop(1);

    Playback& started = playbacks.emplace_back(context.memory);
    if (!spareWeights.empty()) {
        started.widerWeights = std::move(spareWeights.back());
        spareWeights.pop_back();
    }
    started.state = state;
    // Runs count from 1, so the run 0 that `wanting` begins with matches no playback and the first
    // TakeTransition has to look.
    started.run = ++runs;
    started.time = normalizedTime;
    started.fadeSeconds = fadeSeconds;
    // Before the Enter notice, which carries the length and the looping found here.
    Measure(started);
    Queue(Kind::Enter, started);
    // With no fade the new state has full presence already, and this removes all the others. It
    // comes last because Drop shifts the playbacks, after which `started` no longer refers to the
    // new one.
    FinishFade();
}

void LayerPlayer::FinishFade() {
    // At full presence the newest hides everything beneath it, so the rest can go without a
    // visible jump.
    if (!IsFading() || playbacks.back().Presence() < 1)
        return;
    for (Playback& playback : std::span(playbacks).first(playbacks.size() - 1))
        Leave(playback);
    Drop(playbacks.size() - 1);
}

void LayerPlayer::Drop(std::size_t count) {
    for (Playback& playback : std::span(playbacks).first(count))
        if (playback.widerWeights.capacity() > 0)
            spareWeights.push_back(std::move(playback.widerWeights));
    playbacks.erase(playbacks.begin(), playbacks.begin() + std::ptrdiff_t(count));
}

bool LayerPlayer::IsQuiet() const {
    const Playback& target = playbacks.back();
    const AnimatorGraph::State& state = TargetState();
    if (IsFading() || !state.events.empty() || (!target.quiet && !state.behaviours.empty()))
        return false;
    // The transitions must have been examined for this very run outside a fade, since those that
    // do not interrupt are passed over during one. An exit time still ahead also rules quiet out,
    // as time alone could then bring a change.
    if (wanting.run != target.run || wanting.fading || !std::isinf(wanting.nextExit) || WatchedChanged())
        return false;
    return std::ranges::none_of(state.blend.points, [&](const BlendTree::Point& point) {
        const Clip* clip = context.rig.ClipAt(point.clip);
        return clip && !clip->events.empty();
    });
}

bool LayerPlayer::Travels() const {
    return std::ranges::any_of(playbacks, [&](const Playback& playback) {
        return std::ranges::any_of(StateOf(playback).blend.points, [&](const BlendTree::Point& point) {
            const Clip* clip = context.rig.ClipAt(point.clip);
            return clip && !clip->rootMotion.Empty();
        });
    });
}

void LayerPlayer::TakeTransition() {
    const Playback& target = playbacks.back();
    // Skips the search while nothing that decided the last one has changed. A new run, the end of
    // a fade, a reached exit time or a change to a watched value each force another.
    if (wanting.run == target.run && wanting.fading == IsFading() && target.time + tolerance < wanting.nextExit &&
        !WatchedChanged())
        return;
    const auto holds = [&](const Transition::Condition& condition) { return condition.Holds(context.values); };
    double nextExit = std::numeric_limits<double>::infinity();
    for (const Transition& transition : TargetState().transitions) {
        // The clock is not wrapped, so an exit time of 1.5 in a looping state means halfway
        // through the second lap. One still ahead is noted, so that the search is repeated when it
        // comes.
        if (target.time + tolerance < transition.exitTime) {
            nextExit = std::min(nextExit, double(transition.exitTime));
            continue;
        }
        if ((IsFading() && !transition.interrupts) || !std::ranges::all_of(transition.conditions, holds))
            continue;
        // Spent before the new state starts, so that one setting of the value cannot also carry
        // the layer through a later transition. The first transition in the graph's order that
        // holds wins.
        for (const Transition::Condition& condition : transition.conditions)
            if (condition.consumes)
                Change(condition.parameter, 0);
        Start(transition.to, transition.fadeSeconds, 0);
        // `target` may refer to a shifted or dropped playback after Start. `wanting` needs no
        // update, as the new run differs from the one it holds.
        return;
    }
    wanting = {target.run, context.valuesChanged, IsFading(), nextExit};
}

bool LayerPlayer::WatchedChanged() const {
    // Most animators change no value in most frames, and then the values' times of change need not be read.
    if (context.valuesChanged == wanting.values)
        return false;
    // If the transitions were found wanting at count 7, a watched value last changed at 9 calls
    // for a new look, while one changed at 5 was already taken into account.
    return std::ranges::any_of(TargetState().watched,
                               [&](int parameter) { return context.changedAt[parameter] > wanting.values; });
}

void LayerPlayer::Change(int parameter, float value) {
    context.values[parameter] = value;
    context.changedAt[parameter] = ++context.valuesChanged;
}

// Exit times are turned into seconds with the present length: at time 0.5 of a 2 s state, an exit
// at 0.75 is 0.5 s away. With nothing ahead the answer is infinity.
float LayerPlayer::TimeToNextChange() const {
    const Playback& target = playbacks.back();
    if (IsFading())
        return target.fadeSeconds - target.faded;
    // The soonest exit time is the one that the transitions were last found wanting with, until it is reached.
    if (wanting.run == target.run && target.time + tolerance < wanting.nextExit)
        return std::isinf(wanting.nextExit) ? std::numeric_limits<float>::infinity()
                                            : float(wanting.nextExit - target.time) * target.length;
    // `wanting` is of no use for a run not examined yet or an exit time already reached, so the
    // transitions are read afresh.
    float soonest = std::numeric_limits<float>::infinity();
    for (const Transition& transition : TargetState().transitions)
        if (target.time + tolerance < transition.exitTime)
            soonest = std::min(soonest, float(transition.exitTime - target.time) * target.length);
    return soonest;
}

void LayerPlayer::Step(double seconds) {
    // Only a layer that covers every bone moves the object; a masked one animates its bones in
    // place.
    const bool travels = context.travels && mask.all();
    Vec3 travel(0);
    for (Playback& playback : playbacks) {
        // Measured before the clock moves, so the step uses the new length. The normalised time is
        // kept, so the blend goes on at the same phase when its length changes.
        if (const BlendTree& blend = StateOf(playback).blend;
            blend.points.size() > 1 && blend.Input(context.values) != playback.weighedFor)
            Measure(playback);
        const double from = playback.time;
        const float presenceBefore = playback.Presence();
        playback.time += seconds / playback.length;
        // Set to the exact end rather than added up, since rounding could leave the fade a sliver
        // short of full presence.
        playback.faded =
            seconds >= playback.fadeSeconds - playback.faded ? playback.fadeSeconds : playback.faded + float(seconds);
        // Mixed oldest first, as Apply mixes poses, by the mean presence over the step. The first
        // 0.1 s of a 0.4 s fade goes from 0 to 0.25, so the new state's travel counts for 0.125.
        if (travels)
            travel = glm::mix(travel, Travel(playback, from), (presenceBefore + playback.Presence()) / 2);
        if (!playback.live)
            continue;
        // Must come before `begun` is set, which decides whether events at the starting moment are
        // still to be raised.
        QueueEvents(playback, from);
        playback.begun = playback.updateDue = true;
    }
    if (travels)
        context.rootMotion += travel * weight;
    // After the loop, because it erases playbacks; the step's events are thus queued before the
    // exits.
    if (IsFading())
        FinishFade();
}

void LayerPlayer::QueueUpdates() {
    for (Playback& playback : playbacks)
        if (playback.live) {
            playback.updateDue = false;
            // Clears the mark for the next frame while skipping the update it stands for.
            if (!std::exchange(playback.updatedAhead, false))
                Queue(Kind::Update, playback);
        }
}

void LayerPlayer::QueueUpdatesAhead() {
    for (Playback& playback : playbacks)
        if (playback.live && !std::exchange(playback.updatedAhead, true)) {
            playback.updateDue = false;
            Queue(Kind::Update, playback);
        }
}

// Of a blend only the strongest clip speaks, or every footstep would sound twice.
void LayerPlayer::QueueEvents(const Playback& playback, double from) {
    const AnimatorGraph::State& state = StateOf(playback);
    const std::span<const float> weights = playback.Weights();
    const auto strongest = std::ranges::max_element(weights) - weights.begin();
    const Clip* clip = weights.empty() ? nullptr : context.rig.ClipAt(state.blend.points[strongest].clip);
    if (state.events.empty() && (!clip || clip->events.empty()))
        return;

    // An event at 0.3 belongs to the step that ends there, not to the one that begins there. Only
    // the first step of a playback reaches back to include its own starting moment.
    const double after = playback.begun ? from + tolerance : from - tolerance, until = playback.time + tolerance;
    due.clear();
    const auto collect = [&](const ClipEvent& event, double at) {
        // A loop's closing events lie at the start of the next lap, but not of the one it was started in.
        const double firstLap = playback.loop ? std::floor(playback.begun ? after - 1 : from) : 0;
        const double lastLap = playback.loop ? until : 0;
        for (double lap = std::max(firstLap, 0.0); lap <= lastLap; ++lap)
            if (lap + at > after && lap + at <= until)
                due.push_back({{lap, at}, due.size(), &event});
    };
    // Clip events are timed in seconds and state events in normalised time, so the clip's are
    // converted to share one scale.
    if (clip)
        for (const ClipEvent& event : clip->events)
            collect(event, clip->length > 0 ? double(event.time) / clip->length : 0);
    for (const ClipEvent& event : state.events)
        collect(event, event.time);

    // By lap, then by time; those at the same moment in the order of their clip and state.
    std::ranges::sort(due, {}, [](const DueEvent& event) { return std::pair(event.moment, event.order); });
    for (const DueEvent& event : due)
        Queue(Kind::Event, playback, event.event);
}

Vec3 LayerPlayer::Travel(const Playback& playback, double from) const {
    Vec3 travel(0);
    const std::span<const float> weights = playback.Weights();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const Clip* clip = context.rig.ClipAt(StateOf(playback).blend.points[i].clip);
        if (clip && !clip->rootMotion.Empty())
            travel += (RootAt(*clip, playback.time, playback.loop) - RootAt(*clip, from, playback.loop)) * weights[i];
    }
    return travel;
}

void LayerPlayer::Sample(const Playback& playback, Pose& pose) const {
    // Unlooped time is left to run past 1.
    const float phase = float(playback.loop ? playback.time - std::floor(playback.time) : playback.time);
    float total = 0;
    const std::span<const float> weights = playback.Weights();
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int index = StateOf(playback).blend.points[i].clip;
        const Clip* clip = context.rig.ClipAt(index);
        const float share = weights[i];
        if (!clip || share < 0.001f)
            continue;
        if (total == 0) {
            context.rig.Sample(index, phase * clip->length, pose);
        } else {
            Pose sampled;
            context.rig.Sample(index, phase * clip->length, sampled);
            // A running average that comes out at the given weights. For 0.5, 0.3 and 0.2 the
            // second is mixed in by 0.3 / 0.8 = 0.375 and the third by 0.2, which leaves the first
            // at 0.625 × 0.8 = 0.5.
            context.rig.Blend(pose, sampled, share / (total + share));
        }
        total += share;
    }
}

void LayerPlayer::Apply(Pose& pose) const {
    if (weight <= 0 || (!IsFading() && TargetState().blend.points.empty()))
        return;
    // Every sample starts as the pose from below, which is what an empty state leaves it.
    Pose mixed = pose;
    // The oldest counts in full whatever its presence, as no playback lies beneath it.
    Sample(playbacks.front(), mixed);
    for (const Playback& playback : std::span(playbacks).subspan(1)) {
        Pose sampled = pose;
        Sample(playback, sampled);
        context.rig.Blend(mixed, sampled, playback.Presence());
    }
    context.rig.Blend(pose, mixed, weight, mask);
}

}  // namespace engine
