#include "engine/animation/Animator.h"

#include <bit>

#include "engine/animation/GraphCheck.h"
#include "engine/animation/LayerPlayer.h"
#include "engine/content/Registry.h"
#include "engine/scene/Mover.h"

namespace engine {
namespace {

/// Ends a frame's work on a layer whose transitions chase each other without using up time.
constexpr int mostStepsPerFrame = 32;
/// The same for behaviours that keep starting each other's states.
constexpr std::size_t mostNoticesAtOnce = 1000;
constexpr float fastestSpeed = 100;
constexpr float latestStart = 1e6f;

float Bounded(float value, float highest) {
    return value > 0 ? std::min(value, highest) : 0;
}

Rig MakeRig(const AnimatorGraph& graph, const std::shared_ptr<const Model>& model) {
    std::vector models{model};
    models.insert(models.end(), graph.models.begin(), graph.models.end());
    return Rig(std::move(models), graph.clipNames);
}

}  // namespace

REGISTER_COMPONENT(Animator);

/// Advances the enabled animators, so that the others cost nothing.
class Animators {
public:
    Animators() {
        App().AddSystem(Phase::Animate, [this] { Run(); });
    }

    void Add(Animator& animator) {
        if (!std::exchange(animator.scheduled, true))
            animators.emplace_back(animator);
    }

    int arrivals = 0;

private:
    void Run() {
        // By index: an event may enable further animators.
        for (std::size_t i = 0; i < animators.size(); ++i)
            if (const Ref<Animator> animator = animators[i]; animator && animator->IsActiveAndEnabled())
                Guarded("Animator", [&] { animator->Advance(Time().delta); });
        std::erase_if(animators, [](const Ref<Animator>& animator) {
            return !animator || !(animator->scheduled = animator->IsActiveAndEnabled());
        });
    }

    std::vector<Ref<Animator>> animators;
};

struct Animator::Player {
    Player(const std::shared_ptr<const AnimatorGraph>& graph, const std::shared_ptr<const Model>& model)
        : context{graph,
                  MakeRig(*graph, model),
                  std::vector<float>(graph->parameters.size()),
                  {},
                  0,
                  std::vector<std::uint64_t>(graph->parameters.size())},
          tracked(graph->layers.size()),
          behaviours(graph->layers.size()) {
        for (int layer = 0; layer < int(graph->layers.size()); ++layer) {
            layers.emplace_back(context, layer);
            behaviours[layer].resize(graph->layers[layer].states.size());
        }
    }

    LayerPlayer* Layer(int index) { return index >= 0 && index < int(layers.size()) ? &layers[index] : nullptr; }

    AnimatorContext context;
    std::vector<LayerPlayer> layers;
    /// For each layer, the state and time that its object tracks were last applied for.
    std::vector<std::pair<int, float>> tracked;
    /// By layer and state, made when the state is first entered.
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours;
};

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::Arrivals() {
    return Service<Animators>().arrivals;
}

void Animator::OnCreate() {
    ++Service<Animators>().arrivals;
}

void Animator::OnEnable() {
    Service<Animators>().Add(*this);
}

Animator::Player& Animator::Bound() const {
    if (!player)
        player = std::make_unique<Player>(graph ? graph : std::make_shared<AnimatorGraph>(), model);
    return *player;
}

void Animator::CheckContent() {
    if (graph)
        CheckGraph(*graph, MakeRig(*graph, model), GetObject(), optionalEvents);
}

void Animator::SetFloat(AnimatorName name, float value) {
    SetValue(Bound().context.graph->FindParameter(name.hash), value);
}

void Animator::SetTrigger(AnimatorName name) {
    SetFloat(name, 1);
    Triggered.Raise(name.hash);
}

float Animator::GetFloat(AnimatorName name) const {
    return Value(Bound().context.graph->FindParameter(name.hash));
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    return Bound().context.graph->parameters;
}

float Animator::Value(int parameter) const {
    const std::vector<float>& values = Bound().context.values;
    return parameter >= 0 && parameter < int(values.size()) ? values[parameter] : 0;
}

void Animator::SetValue(int parameter, float value) {
    AnimatorContext& context = Bound().context;
    std::vector<float>& values = context.values;
    if (parameter < 0 || parameter >= int(values.size()) || !std::isfinite(value))
        return;
    // Rules write the same values frame after frame; only a change, to the bit, sends the transitions looking.
    if (std::bit_cast<std::uint32_t>(std::exchange(values[parameter], value)) != std::bit_cast<std::uint32_t>(value))
        context.changedAt[parameter] = ++context.valuesChanged;
}

int Animator::LayerOf(AnimatorName state, int layer) const {
    const auto& layers = Bound().context.graph->layers;
    for (int index = 0; index < int(layers.size()); ++index)
        if ((layer == AnyLayer || layer == index) && layers[index].FindState(state.hash) >= 0)
            return index;
    return -1;
}

void Animator::Play(AnimatorName state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void Animator::CrossFade(AnimatorName state, float duration, int layer, float normalizedTime) {
    layer = LayerOf(state, layer);
    if (layer < 0)
        return;
    player->layers[layer].Start(player->context.graph->layers[layer].FindState(state.hash),
                                Bounded(duration * TargetState(layer).length, latestStart),
                                Bounded(normalizedTime, latestStart));
    poseStale = true;
}

void Animator::CrossFadeInFixedTime(AnimatorName state, float seconds, int layer, float offsetSeconds) {
    layer = LayerOf(state, layer);
    if (layer < 0)
        return;
    const float length = player->layers[layer].LengthOf(player->context.graph->layers[layer].FindState(state.hash));
    CrossFade(state, seconds / TargetState(layer).length, layer, offsetSeconds / length);
}

int Animator::LayerCount() const {
    return int(Bound().layers.size());
}

StateInfo Animator::CurrentState(int layer) const {
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->Current() : StateInfo();
}

StateInfo Animator::TargetState(int layer) const {
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->Target() : StateInfo();
}

float Animator::LayerWeight(int layer) const {
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerPlayer* found = Bound().Layer(layer))
        found->weight = Clamp01(weight);
    poseStale = true;
}

void Animator::SetLookAtPosition(Vec3 point) {
    lookAtPosition = point;
    poseStale = true;
}

void Animator::SetLookAtWeight(float weight) {
    lookAtWeight = Clamp01(weight);
    poseStale = true;
}

void Animator::Advance(float seconds) {
    // Root motion is not applied on a side that only follows the animator, so it need not be worked out there.
    Bound().context.travels = applyRootMotion;
    for (int layer = 0; layer < LayerCount() && IsActiveAndEnabled(); ++layer)
        AdvanceLayer(layer, seconds);
    poseStale = true;
    if (!IsActiveAndEnabled())
        return;
    ApplyRootMotion();
    ApplyObjectTracks();
}

// The frame is cut at every exit time and every end of a cross-fade, so what happens and in which
// order does not depend on the frame rate.
void Animator::AdvanceLayer(int index, float seconds) {
    LayerPlayer& layer = player->layers[index];
    for (int step = 0; step < mostStepsPerFrame && seconds > 0 && IsActiveAndEnabled(); ++step) {
        // A state's behaviours may clear a parameter on entry, before its transitions look at it.
        DeliverNotices();
        layer.TakeTransition();
        DeliverNotices();

        const float rate = Bounded(speed, fastestSpeed);
        if (rate == 0)
            break;
        const float wanted = seconds * rate, length = std::min(wanted, layer.TimeToNextChange());
        layer.Step(length);
        seconds = (wanted - length) / rate;
    }
    DeliverNotices();
    layer.QueueUpdates();
    DeliverNotices();
}

// What is left when a handler disables the animator waits until it is enabled again.
void Animator::DeliverNotices() {
    std::vector<AnimatorNotice>& notices = player->context.notices;
    if (notices.empty())
        return;
    std::size_t delivered = 0;
    while (delivered < notices.size() && delivered < mostNoticesAtOnce && IsActiveAndEnabled())
        Deliver(AnimatorNotice(notices[delivered++]));
    notices.erase(notices.begin(), notices.begin() + std::ptrdiff_t(delivered));
}

void Animator::Deliver(const AnimatorNotice& notice) {
    using Kind = AnimatorNotice::Kind;
    poseStale = true;
    if (notice.kind == Kind::Event) {
        Guarded(notice.event->name, [&] { GetObject().Perform(notice.event->name, notice.event->argument); });
        return;
    }

    const AnimatorGraph::State& state = player->context.graph->layers[notice.layer].states[notice.state];
    auto& behaviours = player->behaviours[notice.layer][notice.state];
    while (behaviours.size() < state.behaviours.size())
        behaviours.push_back(state.behaviours[behaviours.size()].Create());
    const auto hook = notice.kind == Kind::Enter    ? &StateBehaviour::OnStateEnter
                      : notice.kind == Kind::Update ? &StateBehaviour::OnStateUpdate
                                                    : &StateBehaviour::OnStateExit;
    for (const auto& behaviour : behaviours) {
        if (notice.kind == Kind::Enter)
            behaviour->skipsUpdates = false;
        else if (notice.kind == Kind::Update && behaviour->skipsUpdates)
            continue;
        Guarded(state.name, [&] { ((*behaviour).*hook)(*this, notice.info, notice.layer); });
    }
    if (notice.kind == Kind::Update &&
        std::ranges::all_of(behaviours, [](const auto& behaviour) { return behaviour->skipsUpdates; }))
        player->layers[notice.layer].Quieten(notice.run);
}

void Animator::ApplyObjectTracks() {
    for (std::size_t layer = 0; layer < player->layers.size(); ++layer) {
        const std::vector<ObjectTrack>& tracks = player->layers[layer].TargetState().tracks;
        if (tracks.empty())
            continue;
        const StateInfo state = player->layers[layer].Target();
        const std::pair moment(state.hash,
                               state.loop ? Repeat(state.normalizedTime, 1) : Clamp01(state.normalizedTime));
        if (std::exchange(player->tracked[layer], moment) != moment)
            for (const ObjectTrack& track : tracks)
                track.Apply(GetObject(), moment.second);
    }
}

void Animator::ApplyRootMotion() {
    const Vec3 travel = std::exchange(player->context.rootMotion, Vec3(0));
    if (!applyRootMotion || travel == Vec3(0))
        return;
    const Vec3 motion = GetObject().Rotation() * (travel * GetObject().WorldScale());
    if (const auto mover = GetComponent<Mover>(); !mover || !mover->TryMove(motion))
        GetObject().SetPosition(Position() + motion);
}

const Skeleton& Animator::Bones() const {
    return Bound().context.rig.Bones();
}

Mat4 Animator::BoneMatrix(int bone) {
    if (bone < 0 || bone >= int(Bones().bones.size()))
        return Mat4(1);
    RefreshPose();
    return player->context.rig.BoneMatrix(bone);
}

std::span<const Mat4> Animator::SkinMatrices(const Skeleton& meshSkeleton) {
    RefreshPose();
    return player->context.rig.SkinMatrices(meshSkeleton);
}

void Animator::RefreshPose() {
    if (!std::exchange(poseStale, false))
        return;
    Rig& rig = Bound().context.rig;
    Pose pose;
    rig.Rest(pose);
    for (const LayerPlayer& layer : player->layers)
        layer.Apply(pose);
    rig.Place(pose, {lookAtWeight > 0 ? GetObject().InverseTransformPoint(lookAtPosition) : Vec3(0), lookAtWeight});
    ++poseCount;
}

}  // namespace engine
