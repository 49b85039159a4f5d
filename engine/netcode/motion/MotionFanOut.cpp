#include "engine/netcode/motion/MotionFanOut.h"

#include <algorithm>
#include <optional>

#include "engine/base/Application.h"
#include "engine/base/WorkerPool.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/wire/Wire.h"

namespace engine {
namespace {

// Who watches from further away than the first range is sent every second sample, and beyond the second every
// sixth.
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

// A recipient's pair names the relay in its low bits, and the recipient's tier above them.
constexpr int tierShift = 30;
constexpr uint32_t relayMask = (uint32_t{1} << tierShift) - 1;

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
    // Only the observers' handles are read here, and only when the object's observers have changed since its last
    // sample; their records are read in one tight loop at the flush, where what lies between the objects' late
    // updates does not push them out of the cache.
    const ConnectionRecord* const owner = object.Owner().Record();
    const auto id = static_cast<size_t>(object.Id());
    if (id >= lists.size())
        lists.resize(id + 1);
    ObserverList& list = lists[id];
    ConnectionRecord* const* records = list.records.data();
    uint32_t first = 0;
    uint32_t last = static_cast<uint32_t>(list.records.size());
    if (list.life != object.GetLifetime() || list.owner != owner || list.revision != object.ObserversRevision()) {
        // Another spawn under the same id in the same flush keeps the list that the first one's relay reads.
        const bool taken = list.taken == flushes + 1;
        std::vector<ConnectionRecord*>& into = taken ? gathered : list.records;
        if (!taken) {
            list.life = object.GetLifetime();
            list.owner = owner;
            list.revision = object.ObserversRevision();
            into.clear();
        }
        first = static_cast<uint32_t>(into.size());
        for (const Connection& observer : object.Observers())
            if (ConnectionRecord* const record = observer.Record(); record != owner)
                into.push_back(record);
        records = taken ? nullptr : into.data();
        last = static_cast<uint32_t>(into.size());
    }
    if (last == first)
        return;
    if (records)
        list.taken = flushes + 1;
    observed += last - first;
    relays.push_back(
        {position, static_cast<uint8_t>(reach), roughTime, object.Id(), records, first, last, RelayedSample(sample)});
}

void MotionFanOut::Flush(const std::vector<Connection>& connections, WorkerPool& workers) {
    if (relays.empty())
        return;
    ++flushes;
    // The viewpoints are worked out here, where objects may be asked, for the loops to read; and each connection's
    // slot among the recipients is its place among all, written into the line that the viewpoint shares.
    const uint64_t moment = Time().Moment();
    recipients.clear();
    for (const Connection& connection : connections) {
        connection.Viewpoint(moment);
        ConnectionRecord* const record = connection.Record();
        record->relayRun = flushes;
        record->relaySlot = static_cast<uint32_t>(recipients.size());
        recipients.push_back(record);
    }

    try {
        Sort(workers);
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
    observed = 0;
    recipients.clear();
}

size_t MotionFanOut::Lanes(const WorkerPool& workers, size_t work) {
    const auto threads = static_cast<size_t>(workers.Threads());
    return std::min(work, threads == 1 ? 1 : threads * lanesPerThread);
}

void MotionFanOut::Sort(WorkerPool& workers) {
    // The relays are shared out among the lanes in runs of about as many observers each. A lane leaves out those
    // out of reach, which spares the loop over each recipient's samples more than half its work, and counts what
    // it keeps for each recipient; the tier found here goes with the pair. Only the records' viewpoint lines are
    // read, and nothing of them is written, so that lanes on several threads share those lines unchanged.
    const size_t slots = recipients.size();
    const size_t lanes = Lanes(workers, relays.size());
    laneFirstRelay.assign(lanes + 1, static_cast<uint32_t>(relays.size()));
    laneFirstPair.assign(lanes + 1, 0);
    laneKept.assign(lanes, 0);
    {
        size_t lane = 0;
        size_t before = 0;
        for (uint32_t index = 0; index < relays.size(); ++index) {
            if (lane < lanes && before >= lane * observed / lanes) {
                laneFirstRelay[lane] = index;
                laneFirstPair[lane] = before;
                ++lane;
            }
            before += relays[index].last - relays[index].first;
        }
        for (; lane <= lanes; ++lane)
            laneFirstPair[lane] = before;
    }
    // Kept from one flush to the next, as they are only written up to what is kept.
    if (pairs.size() < observed)
        pairs.resize(observed);
    counts.assign(lanes * slots, 0);

    workers.Run(lanes, [&](size_t lane) {
        uint32_t* const laneCounts = counts.data() + lane * slots;
        size_t kept = laneFirstPair[lane];
        for (uint32_t index = laneFirstRelay[lane]; index < laneFirstRelay[lane + 1]; ++index) {
            const Relay& relay = relays[index];
            ConnectionRecord* const* const records = relay.records ? relay.records : gathered.data();
            const Vec3 position = relay.position;
            const bool toAll = relay.furthest == static_cast<uint8_t>(Reach::All);
            const float limit = relay.furthest == 0 ? closeRange * closeRange : farRange * farRange;
            // The records are asked for ahead of the loop, from the relay's own list.
            for (uint32_t i = relay.first; i < std::min(relay.first + 8, relay.last); ++i)
                __builtin_prefetch(&records[i]->viewpoint);
            for (uint32_t i = relay.first; i < relay.last; ++i) {
                if (i + 8 < relay.last)
                    __builtin_prefetch(&records[i + 8]->viewpoint);
                const ConnectionRecord* const record = records[i];
                // Every observer is among the connections; one that was not would have no slot.
                if (record->relayRun != flushes)
                    continue;
                uint8_t tier = 0;
                if (record->viewpoint) {
                    const Vec3 offset = *record->viewpoint - position;
                    const float distanceSquared = glm::dot(offset, offset);
                    // What is not within reach, a distance that is not a number too, is beyond it.
                    if (!toAll && !(distanceSquared <= limit))
                        continue;
                    tier = TierOf(distanceSquared);
                }
                ++laneCounts[record->relaySlot];
                pairs[kept++] = uint64_t{record->relaySlot} << 32 | uint32_t{tier} << tierShift | index;
            }
        }
        laneKept[lane] = kept - laneFirstPair[lane];
    });

    // Each recipient's samples in the order that they came, one recipient after another: the lanes hold the
    // relays in their order, so a recipient's pairs from one lane go after those from the lanes before it. Only
    // the small lists of this relay are touched here, and no record.
    starts.resize(slots + 1);
    uint32_t start = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        starts[slot] = start;
        for (size_t lane = 0; lane < lanes; ++lane)
            start += std::exchange(counts[lane * slots + slot], start);
    }
    starts.back() = start;
    sorted.resize(start);
    workers.Run(lanes, [&](size_t lane) {
        uint32_t* const laneCounts = counts.data() + lane * slots;
        for (size_t i = laneFirstPair[lane], end = i + laneKept[lane]; i < end; ++i)
            sorted[laneCounts[pairs[i] >> 32]++] = static_cast<uint32_t>(pairs[i]);
    });
}

void MotionFanOut::Send(WorkerPool& workers) {
    // The recipients are shared out among the lanes in runs of about as many samples each, so that each outbox is
    // written by one thread alone.
    const size_t lanes = Lanes(workers, sorted.size());
    workers.Run(lanes, [&](size_t lane) {
        const auto firstOf = [&](size_t of) {
            return static_cast<size_t>(
                std::ranges::lower_bound(starts.begin(), starts.end() - 1, of * sorted.size() / lanes) -
                starts.begin());
        };
        for (size_t slot = firstOf(lane), end = lane + 1 == lanes ? recipients.size() : firstOf(lane + 1); slot < end;
             ++slot) {
            if (starts[slot] == starts[slot + 1])
                continue;
            ConnectionRecord* const recipient = recipients[slot];
            // What is read of the observer for every sample is taken once.
            const bool placed = recipient->viewpoint.has_value();
            const Vec3 viewpoint = recipient->viewpoint.value_or(Vec3(0));
            const MotionAnchor anchor = placed ? AnchorOf(viewpoint) : MotionAnchor{};
            Outbox& outbox = recipient->outbox;
            int lastId = 0;
            // What the packet under way can still take: its room is weighed once for each piece that might not
            // fit, rather than for every piece.
            constexpr size_t longestEntry = longestId + MotionSample::longestRelayed;
            size_t left = 0;
            WireWriter* packet = nullptr;
            for (uint32_t i = starts[slot]; i < starts[slot + 1]; ++i) {
                const uint32_t entry = sorted[i];
                const Relay& relay = relays[entry & relayMask];
                const auto tier = static_cast<uint8_t>(entry >> tierShift);
                if (left < longestEntry) {
                    // Each flush begins a packet, whose head says whence its ids are told.
                    std::optional<size_t> begun;
                    packet = &outbox.Extend(flushes, longestEntry, [&](WireWriter& head) {
                        begun = head.Size();
                        head.WriteByte(static_cast<uint8_t>(MessageKind::Motions));
                        WriteAnchor(head, anchor);
                        lastId = 0;
                    });
                    // The first piece of each recipient begins its packet, and so does every one that would not
                    // have fitted; were one to join a packet, its room would be weighed again for the next.
                    left = begun ? Transport::datagramSize - (packet->Size() - *begun) : 0;
                }
                uint8_t* const out = packet->Room(longestEntry);
                const size_t idSize = WriteId(out, relay.id - std::exchange(lastId, relay.id));
                const size_t size =
                    idSize +
                    relay.sample.Encode(out + idSize, anchor, static_cast<MotionSample::Grain>(relay.rough ? tier : 0));
                packet->Keep(size);
                left -= size;
            }
        }
    });
}

}  // namespace engine
