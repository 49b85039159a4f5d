#pragma once

#include <memory>
#include <span>

#include "engine/animation/AnimatorName.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimatorGraph;
class Animators;
struct AnimatorNotice;
struct Model;
struct Skeleton;

/// Plays an animator graph on an object. States, transitions, behaviours, events and root motion run
/// every frame between the frame calls and the late ones; bones are worked out only when asked for.
/// One that runs when read lets its time pile up instead, and runs its graph over the time owed before
/// anything reads or writes it.
///
/// A clip event calls the operation of its name (see `OPERATIONS`) on the components of this object.
/// A parameter or state that the graph lacks is ignored and reads as 0. A disabled animator stands
/// still, keeps what is written to it, and later goes on from where it was.
class Animator : public Component {
    struct Player;

    // What every frame reads comes first, next to what the component itself keeps of whether it runs.
    mutable std::unique_ptr<Player> player;
    mutable Animators* clock = nullptr;
    /// Of one that runs when read or is parked: how many frames all animators had been run for when it last caught up.
    std::uint64_t caughtUpFrames = 0;
    bool poseStale = true;
    bool scheduled = false;
    bool runsWhenRead = false;
    bool catchingUpBeforeStop = false;
    /// On the server, one that can raise nothing, move nothing and change no value of its own until it is written
    /// to is not run in each frame: it runs the frames that it owes when it is next read or written, its speed
    /// changes, or the lengths of the frames are about to be forgotten.
    bool parked = false;
    /// The speed that it owes its frames at.
    float parkedSpeed = 1;
    /// Which frame of each period of the round a parked one catches up in, so that the parked ones share the work out
    /// over the frames rather than all catch up in one.
    std::uint32_t catchUpTurn = 0;
    /// Of a parked one: the latest frame whose round of animators has passed it over. What it owes ends there, so that
    /// a read in the round before its turn does not run the frame that its turn will.
    std::uint64_t passedFrames = 0;

public:
    /// 0 stops the clock, and with it the events.
    float speed = 1;
    /// Moves the object as its clips travel, through its character controller while that is enabled.
    bool applyRootMotion = true;

    static constexpr int AnyLayer = -1;

    Animator();
    ~Animator() override;

    void SetFloat(AnimatorName name, float value);
    void SetInteger(AnimatorName name, int value) { SetFloat(name, float(value)); }
    void SetBool(AnimatorName name, bool value) { SetFloat(name, value); }
    /// A trigger stays set until a transition uses it.
    void SetTrigger(AnimatorName name);
    float GetFloat(AnimatorName name) const;
    int GetInteger(AnimatorName name) const { return RoundToInt(GetFloat(name)); }
    bool GetBool(AnimatorName name) const { return GetFloat(name) != 0; }

    // These start a state, also the one that is playing. The queries show it at once; its behaviours
    // hear of it in the next animator update. `AnyLayer` is the first layer that has the state.

    void Play(AnimatorName state, int layer = AnyLayer, float normalizedTime = 0);
    /// `duration` is a share of the length of the state that is being left.
    void CrossFade(AnimatorName state, float duration, int layer = AnyLayer, float normalizedTime = 0);
    void CrossFadeInFixedTime(AnimatorName state, float seconds, int layer = AnyLayer, float offsetSeconds = 0);

    int LayerCount() const;
    /// During a cross-fade, the state that is being left.
    StateInfo CurrentState(int layer = 0) const;
    /// The state that was started last: during a cross-fade, the one that is being entered.
    StateInfo TargetState(int layer = 0) const;
    /// Gives the behaviours of the playing states this frame's update now, ahead of the frame's step rather than
    /// after it, for what came between frames and must be taken up before the frame's time runs on: else it waits
    /// out a whole frame, and a press that comes just before an exit time misses it at a low frame rate and not at a
    /// high one. A state still has one update a frame: those updated now get none after the step, nor on leaving in
    /// it, and a second call in the frame gives them nothing; a state entered in the step has its update after it.
    void UpdateStatesNow();
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// The parameters by index, whatever their kind, for copying them to another animator of the same graph.
    std::span<const AnimatorParameter> Parameters() const;
    float Value(int parameter) const;
    void SetValue(int parameter, float value);

    /// Turns the bones "Neck" and "Head" towards a point of the world, from not at all (0) to fully (1).
    void SetLookAtPosition(Vec3 point);
    void SetLookAtWeight(float weight);

    const Skeleton& Bones() const;
    /// Where a bone is now, in this object's space.
    Mat4 BoneMatrix(int bone);
    /// For each bone of a mesh's skeleton, what takes its vertices to this object's space. Bones are
    /// matched by name. The result holds until the animator next changes.
    std::span<const Mat4> SkinMatrices(const Skeleton& meshSkeleton);
    /// How far from this object the meshes that it bends reach in any pose: the widest of them drawn so far.
    float figureReach = 0;
    /// How many poses have been worked out so far.
    int PoseCount() const { return poseCount; }
    /// Goes up whenever an animator comes onto an active object, so that what keeps the animator above it
    /// knows when to look again.
    static int Arrivals();

    /// For an animator that no code hangs on between its reads: its behaviours and events come all at once when it
    /// is next read or written, which sees it as though it had run in every frame.
    void SetRunsWhenRead(bool value);
    bool RunsWhenRead() const { return runsWhenRead; }
    /// Runs one whose time has piled up over the time owed. Reads and writes do this by themselves; a change of
    /// `speed` must come after it.
    void CatchUp() const;

    void CheckContent() override;

    /// Raised by `SetTrigger` with the trigger's hash.
    Event<int> Triggered;

    /// These two are read at the animator's first use.
    std::shared_ptr<const AnimatorGraph> graph;
    /// Supplies the skeleton and clips, ahead of the graph's own `models`.
    std::shared_ptr<const Model> model;
    /// Clip events that nothing on the template answers, so that the content checker lets them pass; "*" is all.
    std::vector<std::string> optionalEvents;

    FIELDS(graph, model, speed, applyRootMotion, optionalEvents)

private:
    friend class Animators;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Player& Bound() const;
    /// What counts the frames and seconds that every animator of this application has been run for.
    Animators& Clock() const;
    int LayerOf(AnimatorName state, int layer) const;
    /// Whether it may run: enabled, or catching up on the time that it owed when it was stopped.
    bool Runs() const { return IsActiveAndEnabled() || catchingUpBeforeStop; }
    void RunOwedTime();
    /// One frame of the animators' own round.
    void RunFrame();
    /// Whether the frames to come can tell anything until it is read or written.
    bool CanPark() const;
    /// Runs a parked one's frames up to that count, one by one, as they would have run.
    void RunParkedFrames(std::uint64_t until);
    void Advance(double seconds, std::uint64_t frames = 1);
    void AdvanceLayer(int layer, double seconds, std::uint64_t frames);
    void DeliverNotices();
    void Deliver(const AnimatorNotice& notice);
    void ApplyObjectTracks();
    void ApplyRootMotion();
    void RefreshPose();

    Vec3 lookAtPosition{0};
    float lookAtWeight = 0;
    int poseCount = 0;
    /// Of one that runs when read: how many seconds all animators had been run for when it last caught up.
    double caughtUpSeconds = 0;
};

}  // namespace engine
