#include "engine/animation/Animator.h"

#include <array>
#include <bit>

#include "engine/animation/GraphCheck.h"
#include "engine/animation/LayerPlayer.h"
#include "engine/content/Registry.h"
#include "engine/scene/Mover.h"

namespace engine {
namespace {

/// Ends a frame's work on a layer whose transitions chase each other without using up time.
constexpr std::uint64_t mostStepsPerFrame = 32;
/// The same for a catch-up over many frames.
constexpr std::uint64_t mostStepsAtOnce = std::uint64_t(1) << 20;
/// The same for behaviours that keep starting each other's states.
constexpr std::size_t mostNoticesAtOnce = 1000;
constexpr float fastestSpeed = 100;
constexpr float latestStart = 1e6f;

float Bounded(float value, float highest) {
    return value > 0 ? std::min(value, highest) : 0;
}

Rig MakeRig(const AnimatorGraph& graph, const std::shared_ptr<const Model>& model,
            std::pmr::memory_resource* memory = std::pmr::get_default_resource()) {
    std::vector models{model};
    models.insert(models.end(), graph.models.begin(), graph.models.end());
    return Rig(std::move(models), graph.clipNames, memory);
}

/// What an animator's player of this graph takes from its memory when it is made, each list on its own alignment.
std::size_t MemoryFor(const AnimatorGraph& graph) {
    constexpr std::size_t alignment = alignof(std::max_align_t);
    const auto aligned = [&](std::size_t bytes) { return (bytes + alignment - 1) / alignment * alignment; };
    const std::size_t parameters = graph.parameters.size(), layers = graph.layers.size();
    return aligned(parameters * sizeof(float)) + aligned(parameters * sizeof(std::uint64_t)) +
           aligned(Rig::MemoryFor(graph.clipNames.size())) + aligned(layers * sizeof(LayerPlayer)) +
           layers * aligned(LayerPlayer::MemoryNeeded()) + aligned(layers * sizeof(std::pair<int, float>));
}

}  // namespace

REGISTER_COMPONENT(Animator);

/// Advances the enabled animators, so that the others cost nothing. Those that run when read are left out, and
/// work out what they owe from the frames and seconds counted here.
class Animators {
public:
    Animators() : parks(App().IsServer()) {
        App().AddSystem(Phase::Animate, [this] { Run(); }, "animators");
    }

    void Add(Animator& animator) {
        if (!std::exchange(animator.scheduled, true))
            animators.emplace_back(animator);
    }

    /// The length of a frame since that count was reached; beyond those remembered, the mean of the rest.
    double LengthOf(std::uint64_t frame, std::uint64_t since, double owed) const {
        if (frames - frame < lengths.size())
            return lengths[frame % lengths.size()];
        double remembered = 0;
        for (std::uint64_t later = frames - lengths.size() + 1; later <= frames; ++later)
            remembered += lengths[later % lengths.size()];
        return (owed - remembered) / double(frames - lengths.size() - since);
    }

    /// A parked animator catches up at least this often, in its own turn, well within the lengths remembered.
    static constexpr std::uint64_t catchUpPeriod = 32;

    int arrivals = 0;
    std::uint64_t frames = 0;
    double seconds = 0;
    /// Whether its animators may be parked: on the server, where no pose is read in each frame.
    const bool parks;

private:
    void Run() {
        ++frames;
        seconds += Time().delta;
        lengths[frames % lengths.size()] = Time().delta;
        // By index: an event may enable further animators.
        for (std::size_t i = 0; i < animators.size(); ++i)
            if (const Ref<Animator> animator = animators[i];
                animator && animator->IsActiveAndEnabled() && !animator->runsWhenRead)
                Guarded("Animator", [&] { animator->RunFrame(); });
        std::erase_if(animators, [](const Ref<Animator>& animator) {
            return !animator || !(animator->scheduled = animator->IsActiveAndEnabled() && !animator->runsWhenRead);
        });
    }

    std::vector<Ref<Animator>> animators;
    /// Of the latest frames, by their count.
    std::array<float, 2 * catchUpPeriod> lengths{};
};

/// An animator's graph as it plays, in one block of memory with everything that its frames read: the values, the
/// layers, their playbacks and the rig's clips lie right after it, in the order that a frame reads them.
struct Animator::Player {
    static std::unique_ptr<Player> Make(const std::shared_ptr<const AnimatorGraph>& graph,
                                        const std::shared_ptr<const Model>& model) {
        const Room room{MemoryFor(*graph)};
        return std::unique_ptr<Player>(new (room) Player(graph, model, room));
    }

    static void operator delete(void* memory) { ::operator delete(memory); }

    LayerPlayer* Layer(int index) { return index >= 0 && index < int(layers.size()) ? &layers[index] : nullptr; }

private:
    struct Room {
        std::size_t bytes = 0;
    };

    static void* operator new(std::size_t size, Room room) { return ::operator new(size + room.bytes); }
    static void operator delete(void* memory, Room) { ::operator delete(memory); }

    Player(const std::shared_ptr<const AnimatorGraph>& graph, const std::shared_ptr<const Model>& model, Room room)
        : memory(reinterpret_cast<std::byte*>(this) + sizeof(Player), room.bytes),
          layers(&memory),
          context(graph, MakeRig(*graph, model, &memory), &memory),
          tracked(graph->layers.size(), &memory),
          behaviours(graph->layers.size()) {
        layers.reserve(graph->layers.size());
        for (int layer = 0; layer < int(graph->layers.size()); ++layer) {
            layers.emplace_back(context, layer);
            behaviours[layer].resize(graph->layers[layer].states.size());
        }
    }

    /// Beyond the room after the player, further blocks of the heap. It gives nothing back before the player goes,
    /// and what it gives out stays where it is: the lists that grow later (events, notices, wider blends) keep
    /// their memory.
    std::pmr::monotonic_buffer_resource memory;

public:
    std::pmr::vector<LayerPlayer> layers;
    AnimatorContext context;
    /// For each layer, the state and time that its object tracks were last applied for.
    std::pmr::vector<std::pair<int, float>> tracked;
    /// By layer and state, made when the state is first entered.
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours;
};

Animator::Animator() = default;
Animator::~Animator() = default;

int Animator::Arrivals() {
    return Service<Animators>().arrivals;
}

Animators& Animator::Clock() const {
    if (!clock)
        clock = &Service<Animators>();
    return *clock;
}

void Animator::OnCreate() {
    catchUpTurn = std::uint32_t(Clock().arrivals++ % Animators::catchUpPeriod);
}

void Animator::OnEnable() {
    if (!runsWhenRead)
        return Clock().Add(*this);
    caughtUpFrames = Clock().frames;
    caughtUpSeconds = Clock().seconds;
}

// A stopped animator stands still, so one that runs when read first runs over what it owed while it was going.
void Animator::OnDisable() {
    if (!(runsWhenRead || parked) || IsBeingDestroyed())
        return;
    catchingUpBeforeStop = true;
    if (parked)
        RunParkedFrames(passedFrames);
    else
        RunOwedTime();
    catchingUpBeforeStop = false;
}

void Animator::SetRunsWhenRead(bool value) {
    if (runsWhenRead == value)
        return;
    CatchUp();
    runsWhenRead = value;
    if (value) {
        caughtUpFrames = Clock().frames;
        caughtUpSeconds = Clock().seconds;
    } else if (IsActiveAndEnabled()) {
        Clock().Add(*this);
    }
}

void Animator::CatchUp() const {
    // Reads are const, but the animator that they read has only put off work that was due. Most reads come after
    // another in the same frame, which has left nothing owed.
    if (parked && IsActiveAndEnabled())
        const_cast<Animator*>(this)->RunParkedFrames(passedFrames);
    else if (runsWhenRead && IsActiveAndEnabled() && Clock().frames != caughtUpFrames)
        const_cast<Animator*>(this)->RunOwedTime();
}

void Animator::RunFrame() {
    if (parked) {
        const Animators& animators = Clock();
        if (speed == parkedSpeed && (animators.frames + catchUpTurn) % Animators::catchUpPeriod != 0) {
            passedFrames = animators.frames;
            return;
        }
        // This frame runs at the speed that it has now; those before, at the speed that they had.
        RunParkedFrames(animators.frames - 1);
    }
    Advance(Time().delta);
    if (Clock().parks && CanPark()) {
        parked = true;
        parkedSpeed = speed;
        caughtUpFrames = passedFrames = Clock().frames;
    }
}

// Nothing that a quiet layer does until a value changes reaches game code or the world: no event, no notice, no
// travel, no track, and no value of its own.
bool Animator::CanPark() const {
    if (!Runs() || !player->context.notices.empty())
        return false;
    return std::ranges::all_of(player->layers, [&](const LayerPlayer& layer) {
        return layer.IsQuiet() && layer.TargetState().tracks.empty() && !layer.Travels();
    });
}

// The same steps of the same lengths as in the frames themselves, so that the times come out to the bit as though it
// had run in each.
void Animator::RunParkedFrames(std::uint64_t until) {
    const Animators& animators = Clock();
    const std::uint64_t since = std::exchange(caughtUpFrames, until);
    parked = false;
    const float wanted = std::exchange(speed, parkedSpeed);
    for (std::uint64_t frame = since + 1; frame <= until && Runs(); ++frame)
        Advance(animators.LengthOf(frame, since, 0));
    speed = wanted;
}

// One long step raises the same as the frames that it stands for, but layer by layer; where more than one layer
// may raise something, the frames are run one by one, so that what they raise comes in the same order.
void Animator::RunOwedTime() {
    const Animators& animators = Clock();
    const std::uint64_t since = std::exchange(caughtUpFrames, animators.frames), frames = animators.frames - since;
    const double seconds = animators.seconds - std::exchange(caughtUpSeconds, animators.seconds);
    if (frames == 0)
        return;
    Guarded("Animator", [&] {
        if (frames == 1 || std::ranges::count_if(Bound().layers, &LayerPlayer::IsQuiet) + 1 >= LayerCount())
            return Advance(seconds, frames);
        for (std::uint64_t frame = since + 1; frame <= since + frames && Runs(); ++frame)
            Advance(animators.LengthOf(frame, since, seconds));
    });
}

Animator::Player& Animator::Bound() const {
    if (!player)
        player = Player::Make(graph ? graph : std::make_shared<AnimatorGraph>(), model);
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
    // What a parked one owes changes none of its values.
    if (!parked)
        CatchUp();
    const auto& values = Bound().context.values;
    return parameter >= 0 && parameter < int(values.size()) ? values[parameter] : 0;
}

void Animator::SetValue(int parameter, float value) {
    AnimatorContext& context = Bound().context;
    auto& values = context.values;
    // Rules write the same values frame after frame, which leaves a parked one parked.
    if (!parked || parameter < 0 || parameter >= int(values.size()) ||
        std::bit_cast<std::uint32_t>(values[parameter]) != std::bit_cast<std::uint32_t>(value))
        CatchUp();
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
    CatchUp();
    player->layers[layer].Start(player->context.graph->layers[layer].FindState(state.hash),
                                Bounded(duration * TargetState(layer).length, latestStart),
                                Bounded(normalizedTime, latestStart));
    poseStale = true;
}

void Animator::CrossFadeInFixedTime(AnimatorName state, float seconds, int layer, float offsetSeconds) {
    layer = LayerOf(state, layer);
    if (layer < 0)
        return;
    CatchUp();
    const float length = player->layers[layer].LengthOf(player->context.graph->layers[layer].FindState(state.hash));
    CrossFade(state, seconds / TargetState(layer).length, layer, offsetSeconds / length);
}

int Animator::LayerCount() const {
    return int(Bound().layers.size());
}

StateInfo Animator::CurrentState(int layer) const {
    CatchUp();
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->Current() : StateInfo();
}

StateInfo Animator::TargetState(int layer) const {
    CatchUp();
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->Target() : StateInfo();
}

void Animator::UpdateStatesNow() {
    CatchUp();
    if (!Runs())
        return;
    DeliverNotices();
    for (LayerPlayer& layer : player->layers)
        layer.QueueUpdatesAhead();
    DeliverNotices();
}

float Animator::LayerWeight(int layer) const {
    CatchUp();
    const LayerPlayer* found = Bound().Layer(layer);
    return found ? found->weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    CatchUp();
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

void Animator::Advance(double seconds, std::uint64_t frames) {
    // Root motion is not applied on a side that only follows the animator, so it need not be worked out there.
    Bound().context.travels = applyRootMotion;
    for (int layer = 0; layer < LayerCount() && Runs(); ++layer)
        AdvanceLayer(layer, seconds, frames);
    poseStale = true;
    if (!Runs())
        return;
    ApplyRootMotion();
    ApplyObjectTracks();
}

// The frame is cut at every exit time and every end of a cross-fade, so what happens and in which
// order does not depend on the frame rate, nor on how many frames are run at once.
void Animator::AdvanceLayer(int index, double seconds, std::uint64_t frames) {
    LayerPlayer& layer = player->layers[index];
    const std::uint64_t steps = std::min(mostStepsPerFrame * frames, mostStepsAtOnce);
    for (std::uint64_t step = 0; step < steps && seconds > 0 && Runs(); ++step) {
        // A state's behaviours may clear a parameter on entry, before its transitions look at it.
        DeliverNotices();
        layer.TakeTransition();
        DeliverNotices();

        const float rate = Bounded(speed, fastestSpeed);
        if (rate == 0)
            break;
        // In double, so that time owed over many frames adds up as closely as the frames themselves would.
        const double wanted = seconds * rate, length = std::min(wanted, double(layer.TimeToNextChange()));
        layer.Step(length);
        seconds = (wanted - length) / rate;
    }
    DeliverNotices();
    layer.QueueUpdates();
    DeliverNotices();
}

// What is left when a handler disables the animator waits until it is enabled again.
void Animator::DeliverNotices() {
    auto& notices = player->context.notices;
    if (notices.empty())
        return;
    std::size_t delivered = 0;
    while (delivered < notices.size() && delivered < mostNoticesAtOnce && Runs())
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
    CatchUp();
    RefreshPose();
    return player->context.rig.BoneMatrix(bone);
}

std::span<const Mat4> Animator::SkinMatrices(const Skeleton& meshSkeleton) {
    CatchUp();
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
