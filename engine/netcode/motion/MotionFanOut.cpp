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

}  // namespace

void MotionFanOut::Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position,
                       bool roughTime) {
    // Only the observers' handles are read here, in the order that they lie; their records are read in one tight
    // loop at the flush, where what lies between the objects' late updates does not push them out of the cache.
    const ConnectionRecord* const owner = object.Owner().Record();
    const auto first = static_cast<uint32_t>(gathered.size());
    for (const Connection& observer : object.Observers())
        if (ConnectionRecord* const record = observer.Record(); record != owner)
            gathered.push_back(record);
    if (gathered.size() > first)
        relays.push_back({position, static_cast<uint8_t>(reach), roughTime, object.Id(), first,
                          static_cast<uint32_t>(gathered.size()), RelayedSample(sample)});
}

void MotionFanOut::Flush(const std::map<int, Connection>& connections, WorkerPool& workers) {
    if (relays.empty())
        return;
    // The viewpoints are worked out here, where objects may be asked, for the loops to read.
    const uint64_t moment = Time().Moment();
    for (const auto& [id, connection] : connections)
        connection.Viewpoint(moment);

    ++flushes;
    try {
        Sort();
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
    gathered.clear();
    pairs.clear();
    recipients.clear();
    counts.clear();
}

void MotionFanOut::Sort() {
    // Those out of reach are left out, which spares the loop over each recipient's samples more than half its
    // work, and each recipient that is left is given a slot.
    for (uint32_t index = 0; index < relays.size(); ++index) {
        const Relay& relay = relays[index];
        for (uint32_t i = relay.first; i < relay.last; ++i) {
            if (i + 8 < gathered.size())
                __builtin_prefetch(&gathered[i + 8]->viewpoint);
            ConnectionRecord* const record = gathered[i];
            if (record->viewpoint && relay.furthest < static_cast<uint8_t>(Reach::All)) {
                const Vec3 offset = *record->viewpoint - relay.position;
                if (TierOf(glm::dot(offset, offset)) > relay.furthest)
                    continue;
            }
            if (record->relayRun != flushes) {
                record->relayRun = flushes;
                record->relaySlot = static_cast<uint32_t>(recipients.size());
                recipients.push_back(record);
                counts.push_back(0);
            }
            ++counts[record->relaySlot];
            pairs.push_back(uint64_t{record->relaySlot} << 32 | index);
        }
    }

    // Each recipient's samples in the order that they came, one recipient after another. Only the small lists
    // of this relay are touched here, and no record.
    starts.resize(recipients.size() + 1);
    uint32_t start = 0;
    for (size_t slot = 0; slot < recipients.size(); ++slot) {
        starts[slot] = start;
        start += std::exchange(counts[slot], start);
    }
    starts.back() = start;
    sorted.resize(pairs.size());
    for (const uint64_t pair : pairs)
        sorted[counts[pair >> 32]++] = static_cast<uint32_t>(pair);
}

void MotionFanOut::Send(WorkerPool& workers) {
    // The recipients are shared out among the lanes in runs, so that each outbox is written by one thread alone.
    const size_t lanes = std::min(
        recipients.size(), static_cast<size_t>(std::max(1, App().GetSettings().worker_threads)) * lanesPerThread);
    workers.Run(lanes, [&](size_t lane) {
        for (size_t slot = lane * recipients.size() / lanes, end = (lane + 1) * recipients.size() / lanes; slot < end;
             ++slot) {
            ConnectionRecord* const recipient = recipients[slot];
            // What is read of the observer for every sample is taken once.
            const bool placed = recipient->viewpoint.has_value();
            const Vec3 viewpoint = recipient->viewpoint.value_or(Vec3(0));
            const MotionAnchor anchor = placed ? AnchorOf(viewpoint) : MotionAnchor{};
            Outbox& outbox = recipient->outbox;
            int lastId = 0;
            for (uint32_t i = starts[slot]; i < starts[slot + 1]; ++i) {
                const Relay& relay = relays[sorted[i]];
                const Vec3 offset = viewpoint - relay.position;
                const uint8_t tier = placed ? TierOf(glm::dot(offset, offset)) : 0;
                // Each flush begins a packet, whose head says whence its ids are told.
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
        }
    });
}

}  // namespace engine
