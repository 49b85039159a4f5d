#include "engine/netcode/NetworkTransform.h"

#include "engine/content/Registry.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {
namespace {

// Who watches from further away than the first range is sent every second sample, and beyond the second every
// sixth: a multiple of the second, so that those further off are sent samples evenly spaced. The intervals allow for
// the jitter of frames.
constexpr int distantIntervalMs = 80;
constexpr int farIntervalMs = 280;

}  // namespace

REGISTER_COMPONENT(NetworkTransform);

void NetworkTransform::SetJudge(Ref<MotionJudge> given) {
    judge = given.Get();
    judgeLife = given.GetLifetime();
    const auto* component = dynamic_cast<const Component*>(judge);
    judgeAlongside = component && &component->GetObject() == &GetObject();
    judgeStructure = GetObject().Structure();
}

MotionJudge* NetworkTransform::LivingJudge() {
    if (!judge || (judgeAlongside && GetObject().Structure() == judgeStructure))
        return judge;
    if (!judgeLife.IsAlive())
        return judge = nullptr;
    judgeStructure = GetObject().Structure();
    return judge;
}

void NetworkTransform::OnStartServer() {
    Begin({.pose = PackedPose::Of(Position(), GetObject().Rotation()), .resting = true});
}

void NetworkTransform::WriteState(WireWriter& writer) {
    writer.Write(latest);
}

void NetworkTransform::ReadState(WireReader& reader) {
    Begin(reader.Read<MotionSample>());
    playback.Reset(latest);
}

void NetworkTransform::Begin(const MotionSample& first) {
    latest = first;
    latestToAll = first;
    latestToDistant = first;
    drives = GetNetworkObject()->IsDrivenHere();
    teleported = false;
    unrelayed = false;
    clock.Start(Time().now, first.time);
    nextSampleTime = 0;
}

void NetworkTransform::Update() {
    // The server takes every pose as it comes and plays nothing back.
    if (IsServer())
        return StopUpdateCalls();
    if (drives || playback.IsFinished() || !IsSpawned())
        return;
    playback.Advance(Time().delta);
    GetObject().SetPose(playback.Position(), playback.Rotation());
}

void NetworkTransform::LateUpdate() {
    const bool news = drives ? TakeSample() : std::exchange(unrelayed, false);
    if (!news || !IsSpawned())
        return;

    const NetworkObject& object = *GetNetworkObject();
    const bool toAll = IsClient() || latest.resting || latest.MillisecondsAfter(latestToAll) >= farIntervalMs;
    // No later sample would make up for the loss of the one at which the object comes to rest.
    if (IsClient() || latest.resting) {
        latestToAll = latestToDistant = latest;
        WireWriter body = object.BeginMessage();
        body.Write(latest);
        return object.PostStream(MessageKind::Motion, body, latest.resting ? Channel::Reliable : Channel::Unreliable);
    }

    // What all observers were sent last is what the furthest have, unless they lost it.
    const int sinceToAll = latest.MillisecondsAfter(latestToAll);
    const bool roughTime = sinceToAll > 0 && sinceToAll <= MotionSample::roughTimeReach;
    MotionFanOut::Reach reach = MotionFanOut::Reach::All;
    if (toAll) {
        latestToAll = latestToDistant = latest;
    } else {
        const bool toDistant = latest.MillisecondsAfter(latestToDistant) >= distantIntervalMs;
        if (toDistant)
            latestToDistant = latest;
        reach = toDistant ? MotionFanOut::Reach::Distant : MotionFanOut::Reach::Close;
    }
    if (!object.Observers().empty())
        Service<NetworkServer>().MotionRelay().Add(object, latest, reach, Position(), roughTime);
}

bool NetworkTransform::TakeSample() {
    const double now = Time().now;
    if (now < nextSampleTime)
        return false;
    nextSampleTime = MotionPlayback::NextBeat(now);

    const Vec3 position = Position();
    const PackedPose pose = PackedPose::Of(position, GetObject().Rotation());
    const bool still = pose == latest.pose;
    const bool jumped =
        std::exchange(teleported, false) || glm::distance(position, latest.pose.Position()) > teleportDistance;
    if ((still && latest.resting) || !std::isfinite(position.x + position.y + position.z))
        return false;

    // Frames and steps seldom meet, so a stepped pose stamped with the frame's time would make observers judder.
    const double posed = movesBySteps ? now - Time().stepFraction * Clock::PhysicsStep : now;
    // Receivers drop a sample that is not later than the one before.
    latest.time = clock.Stamp(posed);
    latest.pose = pose;
    latest.resting = still;
    if (jumped)
        latest.teleports = (latest.teleports + 1) % MotionSample::teleportCycle;
    return true;
}

void NetworkTransform::Receive(WireReader& reader) {
    const auto sample = reader.Read<MotionSample>();
    if (reader.Finish())
        Take(sample);
}

void NetworkTransform::Take(const MotionSample& sample) {
    if (drives || sample.MillisecondsAfter(latest) <= 0)
        return;
    const bool server = IsServer();
    if (MotionJudge* const weigher = server ? LivingJudge() : nullptr; weigher && !weigher->Admits(sample))
        return;
    // An object that stood still and was put elsewhere, as a monster is brought home to come back to life while
    // hidden, has no way between to be played along: it stands where it was put at once, rather than a playback's
    // delay later, so that it is never shown where it was.
    const bool putFromRest = latest.resting && sample.teleports != latest.teleports;
    latest = sample;
    if (!server && putFromRest) {
        playback.Reset(sample);
        return GetObject().SetPose(sample.pose.Position(), sample.pose.Rotation());
    }
    if (!server)
        return playback.Add(sample);
    GetObject().SetPose(sample.pose.Position(), sample.pose.Rotation());
    unrelayed = true;
}

}  // namespace engine
