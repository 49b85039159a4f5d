#include "engine/netcode/motion/MotionFanOut.h"

#include <algorithm>

#include "engine/base/Application.h"
#include "engine/base/Settings.h"
#include "engine/base/WorkerPool.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {
namespace {

// Who watches from further away than the first range is sent every second sample, and beyond the second every
// fourth.
constexpr float closeRange = 15;
constexpr float farRange = 30;

bool Reaches(MotionFanOut::Reach reach, const std::optional<Vec3>& viewpoint, Vec3 position) {
    if (reach == MotionFanOut::Reach::All)
        return true;
    const Vec3 offset = viewpoint ? *viewpoint - position : Vec3(0);
    const float distanceSquared = glm::dot(offset, offset);
    const float range = reach == MotionFanOut::Reach::Close ? closeRange : farRange;
    return distanceSquared <= range * range;
}

/// Lanes enough that a thread held up elsewhere holds up few outboxes.
constexpr size_t lanesPerThread = 4;

/// Shares the connections out among the lanes by where their records lie.
size_t LaneOf(const ConnectionRecord* record, size_t lanes) {
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(record) >> 4) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>((mixed >> 32) % lanes);
}

}  // namespace

void MotionFanOut::Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position) {
    if (lanes.empty())
        lanes.resize(static_cast<size_t>(std::max(1, App().GetSettings().worker_threads)) * lanesPerThread);
    const ConnectionRecord* const owner = object.Owner().Record();
    const auto relay = static_cast<uint32_t>(relays.size());
    bool any = false;
    for (const Connection& observer : object.Observers())
        if (ConnectionRecord* const record = observer.Record(); record != owner) {
            lanes[LaneOf(record, lanes.size())].push_back({relay, record});
            any = true;
        }
    if (any)
        relays.push_back({object.Id(), sample, position, reach});
}

void MotionFanOut::Flush(const std::map<int, Connection>& connections, WorkerPool& workers) {
    if (relays.empty())
        return;
    // The viewpoints are worked out here, where objects may be asked, for the threads to read.
    const uint64_t moment = Time().Moment();
    for (const auto& [id, connection] : connections)
        connection.Viewpoint(moment);

    if (framed.size() < relays.size())
        framed.resize(relays.size());
    try {
        Send(workers);
    } catch (...) {
        // What failed is not tried again with the next frame's.
        Clear();
        throw;
    }
    Clear();
}

void MotionFanOut::Clear() {
    relays.clear();
    for (std::vector<Recipient>& lane : lanes)
        lane.clear();
}

void MotionFanOut::Send(WorkerPool& workers) {
    const size_t chunks = lanes.size();
    workers.Run(chunks, [&](size_t chunk) {
        WireWriter body;
        for (size_t i = chunk * relays.size() / chunks, end = (chunk + 1) * relays.size() / chunks; i < end; ++i) {
            body.Clear();
            NetworkObject::StartMessage(body, relays[i].id);
            body.Write(relays[i].sample);
            framed[i].Reframe(MessageKind::Motion, body);
        }
    });
    workers.Run(lanes.size(), [&](size_t lane) {
        for (const auto& [index, recipient] : lanes[lane])
            if (const Relay& relay = relays[index]; Reaches(relay.reach, recipient->viewpoint, relay.position))
                recipient->outbox.Post(framed[index], Channel::Unreliable);
    });
}

}  // namespace engine
