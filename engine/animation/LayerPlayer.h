#pragma once

#include <array>
#include <limits>
#include <memory_resource>

#include "engine/animation/AnimatorGraph.h"
#include "engine/animation/Rig.h"

namespace engine {

/// Something that a layer has to tell game code. Notices are queued and handed out between steps,
/// so a handler may start another state without upsetting the step that caused it.
struct AnimatorNotice {
    enum class Kind { Enter, Update, Exit, Event };

    Kind kind = Kind::Enter;
    int layer = 0;
    int state = 0;
    /// Counts the starts of states on its layer.
    int run = 0;
    StateInfo info;
    const ClipEvent* event = nullptr;
};

/// What the layers of one animator share. What a frame reads comes first, and its lists come from the animator's own
/// memory, beside the layers.
struct AnimatorContext {
    AnimatorContext(std::shared_ptr<const AnimatorGraph> graph, Rig rig, std::pmr::memory_resource* memory);

    std::shared_ptr<const AnimatorGraph> graph;
    std::pmr::memory_resource* memory;
    /// Counts the changes of the values, so that a layer knows when its transitions may hold.
    std::uint64_t valuesChanged = 0;
    Vec3 rootMotion{0};  ///< Travel in the model's space that has not been applied yet.
    /// Whether anything will use the travel; when not, it is not worked out.
    bool travels = true;
    std::pmr::vector<float> values;  ///< Of the graph's parameters.
    /// For each value, the count at its last change.
    std::pmr::vector<std::uint64_t> changedAt;
    std::pmr::vector<AnimatorNotice> notices;
    Rig rig;
};

/// Plays one layer of a graph: its clock, its cross-fades, its transitions and its events. None of
/// that touches a bone; a pose is worked out only by `Apply`.
class LayerPlayer {
public:
    LayerPlayer(AnimatorContext& context, int layer);

    /// Starts a state, at once for `fadeSeconds` 0. A cross-fade under way is cut short.
    void Start(int state, float fadeSeconds, float normalizedTime);
    void TakeTransition();
    /// The longest step that passes neither the end of a cross-fade nor an exit time.
    float TimeToNextChange() const;
    void Step(double seconds);
    /// The update of each playing state for this frame, after its step; one that has had it ahead of the step is
    /// not given another.
    void QueueUpdates();
    /// The update of each playing state for this frame, ahead of its step.
    void QueueUpdatesAhead();
    /// Makes no more updates for that run of a state, whose behaviours have all said that they would do nothing.
    void Quieten(int run);

    bool IsFading() const { return playbacks.size() > 1; }
    /// Whether stepping on can tell game code nothing: no fade, no event, no behaviour that wants updates, and no
    /// transition that may hold while the values stay as they are.
    bool IsQuiet() const;
    /// Whether a step may move the object: whether some clip that it plays travels.
    bool Travels() const;
    /// While fading, the state that is being left.
    StateInfo Current() const;
    /// The state that was started last.
    StateInfo Target() const { return InfoOf(playbacks.back()); }
    const AnimatorGraph::State& TargetState() const { return StateOf(playbacks.back()); }
    /// Seconds for one run of a state with the parameters as they are.
    float LengthOf(int state) const;

    /// Lays this layer over the pose of those below.
    void Apply(Pose& pose) const;

    /// What a layer takes from its animator's memory when it is made, beyond itself.
    static std::size_t MemoryNeeded();

    float weight = 1;

private:
    /// What a step reads of one fills one cache line.
    struct alignas(64) Playback {
        /// The weights of most blends are kept in the playback itself; those of wider ones come from `memory`.
        static constexpr std::size_t nearWeights = 4;

        explicit Playback(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
            : widerWeights(memory) {}

        int state = 0;
        int run = 0;
        double time = 0;  ///< Normalised.
        float fadeSeconds = 0;
        float faded = 0;
        float length = 1;
        bool loop = false;
        bool begun = false;         ///< It has been stepped, so events at its starting time have been raised.
        bool live = true;           ///< It has not been exited; afterwards only its pose lingers.
        bool updateDue = false;     ///< It has been stepped since its behaviours' last update.
        bool updatedAhead = false;  ///< Its behaviours have had this frame's update before the frame's step.
        bool quiet = false;         ///< Its behaviours want no updates.
        std::uint32_t points = 0;   ///< How many weights it has: one for each point of its state's blend.
        /// The blend's input that the weights are for.
        Vec2 weighedFor{std::numeric_limits<float>::quiet_NaN()};
        std::array<float, nearWeights> weights{};
        std::pmr::vector<float> widerWeights;

        float Presence() const { return faded >= fadeSeconds ? 1 : faded / fadeSeconds; }
        std::span<float> Weights() {
            return points <= nearWeights ? std::span(weights).first(points) : std::span(widerWeights);
        }
        std::span<const float> Weights() const { return const_cast<Playback&>(*this).Weights(); }
        void Resize(std::size_t count) {
            points = std::uint32_t(count);
            if (count > nearWeights)
                widerWeights.resize(count);
        }
    };

    const AnimatorGraph::State& StateOf(const Playback& playback) const;
    StateInfo InfoOf(const Playback& playback) const;
    void Measure(Playback& playback) const;
    /// Whether a value that the target state's transitions read has changed since they were last found wanting.
    bool WatchedChanged() const;
    void Change(int parameter, float value);
    void Queue(AnimatorNotice::Kind kind, const Playback& playback, const ClipEvent* event = nullptr);
    void Leave(Playback& playback);
    /// Takes out the oldest playbacks, keeping the memory of their weights for those to come.
    void Drop(std::size_t count);
    void FinishFade();
    void QueueEvents(const Playback& playback, double from);
    Vec3 Travel(const Playback& playback, double from) const;
    void Sample(const Playback& playback, Pose& pose) const;

    // What a frame reads comes first.
    AnimatorContext& context;
    int layer;
    BoneMask mask;
    /// What the target state's transitions were last found wanting with. While the values that they read, the run
    /// and the fading are the same and the state has not reached `nextExit`, none of them can hold.
    struct Wanting {
        int run = 0;
        std::uint64_t values = 0;
        bool fading = false;
        /// The earliest exit time that the state had not reached then.
        double nextExit = 0;
    } wanting;
    std::pmr::vector<Playback> playbacks;  ///< Oldest first; each fades in over all before it.
    int runs = 0;
    struct DueEvent {
        std::pair<double, double> moment;  ///< The lap and the time in it.
        std::size_t order = 0;
        const ClipEvent* event = nullptr;
    };
    /// The events that a step passes. Kept only for its memory.
    std::pmr::vector<DueEvent> due;
    /// The weights of wide blends' playbacks that are over, kept only for their memory.
    std::pmr::vector<std::pmr::vector<float>> spareWeights;
};

}  // namespace engine
