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

/// The tier of an observer so far away, as `Reach` counts them. What is not within a range, a distance that is
/// not a number too, is beyond it.
uint8_t TierOf(float distanceSquared) {
    return static_cast<uint8_t>(!(distanceSquared <= closeRange * closeRange)) +
           static_cast<uint8_t>(!(distanceSquared <= farRange * farRange));
}
static_assert(static_cast<int>(MotionFanOut::Reach::Close) == 0 &&
              static_cast<int>(MotionFanOut::Reach::Distant) == 1 && static_cast<int>(MotionFanOut::Reach::All) == 2);
// Within the first range every sample is told exactly, as it is whenever the time cannot be told roughly; beyond
// it, the grain follows the tier.
static_assert(static_cast<int>(MotionSample::Grain::Exact) == 0 && static_cast<int>(MotionSample::Grain::Fine) == 1 &&
              static_cast<int>(MotionSample::Grain::Coarse) == 2);

// Each sample's id is told from the one before it in the packet, in a packed integer.
constexpr size_t longestId = 3;

size_t WriteId(uint8_t* out, int difference) {
    auto bits = static_cast<uint32_t>(difference) << 1 ^ static_cast<uint32_t>(difference >> 31);
    size_t size = 0;
    for (; bits >= 0x80; bits >>= 7)
        out[size++] = static_cast<uint8_t>(bits | 0x80);
    out[size++] = static_cast<uint8_t>(bits);
    return size;
}

/// Lanes enough that a thread held up elsewhere holds up few outboxes.
constexpr size_t lanesPerThread = 4;

/// Shares the connections out among the lanes by where their records lie.
size_t LaneOf(const ConnectionRecord* record, size_t lanes) {
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(record) >> 4) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>((mixed >> 32) % lanes);
}

}  // namespace

void MotionFanOut::Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position,
                       bool roughTime) {
    if (lanes.empty())
        lanes.resize(static_cast<size_t>(std::max(1, App().GetSettings().worker_threads)) * lanesPerThread);
    const ConnectionRecord* const owner = object.Owner().Record();
    const auto relay = static_cast<uint32_t>(relays.size());
    bool any = false;
    for (const Connection& observer : object.Observers())
        if (ConnectionRecord* const record = observer.Record(); record != owner) {
            if (record->relayed.empty())
                lanes[LaneOf(record, lanes.size())].push_back(record);
            record->relayed.push_back(relay);
            any = true;
        }
    if (any)
        relays.push_back({position, static_cast<uint8_t>(reach), roughTime, object.Id(), RelayedSample(sample)});
}

void MotionFanOut::Flush(const std::map<int, Connection>& connections, WorkerPool& workers) {
    if (relays.empty())
        return;
    // The viewpoints are worked out here, where objects may be asked, for the threads to read.
    const uint64_t moment = Time().Moment();
    for (const auto& [id, connection] : connections) {
        const std::optional<Vec3> viewpoint = connection.Viewpoint(moment);
        connection.Record()->motionAnchor = viewpoint ? AnchorOf(*viewpoint) : MotionAnchor{};
    }

    ++flushes;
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
    for (std::vector<ConnectionRecord*>& lane : lanes) {
        for (ConnectionRecord* const record : lane)
            record->relayed.clear();
        lane.clear();
    }
}

void MotionFanOut::Send(WorkerPool& workers) {
    workers.Run(lanes.size(), [&](size_t lane) {
        for (ConnectionRecord* const recipient : lanes[lane]) {
            // What is read of the observer for every sample is taken once.
            const bool placed = recipient->viewpoint.has_value();
            const Vec3 viewpoint = recipient->viewpoint.value_or(Vec3(0));
            const MotionAnchor anchor = recipient->motionAnchor;
            Outbox& outbox = recipient->outbox;
            int lastId = recipient->lastRelayedId;
            for (const uint32_t index : recipient->relayed) {
                const Relay& relay = relays[index];
                const Vec3 offset = viewpoint - relay.position;
                const uint8_t tier = placed ? TierOf(glm::dot(offset, offset)) : 0;
                if (tier > relay.furthest)
                    continue;
                WireWriter& packet =
                    outbox.Extend(flushes, longestId + MotionSample::longestRelayed, [&](WireWriter& head) {
                        head.WriteByte(static_cast<uint8_t>(MessageKind::Motions));
                        WriteAnchor(head, anchor);
                        lastId = 0;
                    });
                uint8_t* const entry = packet.Room(longestId + MotionSample::longestRelayed);
                const size_t idSize = WriteId(entry, relay.id - std::exchange(lastId, relay.id));
                packet.Keep(idSize + relay.sample.Encode(entry + idSize, anchor,
                                                         static_cast<MotionSample::Grain>(relay.rough ? tier : 0)));
            }
            recipient->lastRelayedId = lastId;
        }
    });
}

}  // namespace engine
