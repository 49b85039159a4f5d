#pragma once

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/motion/MotionJudge.h"
#include "engine/netcode/motion/MotionPlayback.h"

namespace engine {

/// Carries its object's position and rotation from the side that moves it to all others: from the owner
/// if it has one, else from the server. The server takes an owner's pose as it comes, unless a judge refuses it;
/// observers glide after it.
/// An object that stands still costs nothing.
class NetworkTransform final : public NetworkComponent {
public:
    /// A step longer than this, in a twentieth of a second, counts as a teleport.
    float teleportDistance = 8;
    /// The object moves in physics steps, such as by a character controller, so that its pose is as old as the
    /// last step, not as the frame.
    bool movesBySteps = false;
    FIELDS(teleportDistance, movesBySteps)

    /// Makes observers jump to the present pose, however near it is. The jump is sent in this frame, with whatever
    /// else the object tells them in it, such as that it is shown again.
    void Teleport() {
        teleported = true;
        nextSampleTime = 0;
    }
    /// On the owner: it has heard of a move that the server made of the object and stands where it was put, so its
    /// samples from now on are told from those that it sent before.
    void HeardMove() { ++latest.movesHeard; }
    /// On the server: from now on each of the owner's samples must pass `judge` to be taken.
    void SetJudge(Ref<MotionJudge> judge);

private:
    friend class NetworkObject;

    void OnStartServer() override;
    void WriteState(WireWriter& writer) override;
    void ReadState(WireReader& reader) override;
    void Update() override;
    void LateUpdate() override;

    void Begin(const MotionSample& first);
    /// Whether there is news in `latest`.
    bool TakeSample();
    void Receive(WireReader& reader);
    void Take(const MotionSample& sample);
    /// The judge if it lives, else none.
    MotionJudge* LivingJudge();

    // What taking an owner's sample reads and writes, in one cache line: on the server every sample from every
    // player comes through it, and each further line would be a wait of its own.
    /// The judge, held as a `Ref` holds it. A judge that is a component of this object lives for as long as the
    /// object's structure stands where it stood when the judge was last found alive, since a component cannot
    /// leave its object without changing it; so its life, a cache line of its own, is read only after a change.
    alignas(64) MotionJudge* judge = nullptr;
    Lifetime judgeLife;
    uint32_t judgeStructure = 0;
    bool judgeAlongside = false;
    bool drives = false;
    bool teleported = false;
    bool unrelayed = false;
    MotionSample latest;
    /// The latest that all observers were sent too, and the latest that those at a middle distance were.
    MotionSample latestToAll;
    MotionSample latestToDistant;
    MotionPlayback playback;
    MotionClock clock;
    double nextSampleTime = 0;
};

}  // namespace engine
