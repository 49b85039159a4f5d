#pragma once

#include <cstdint>
#include <vector>

#include "engine/netcode/Connection.h"
#include "engine/netcode/motion/MotionSample.h"
#include "engine/netcode/protocol/Outbox.h"

namespace engine {

class NetworkObject;
class WorkerPool;

/// The server's relay of the movement samples that go out unreliably. They are gathered as the objects take
/// them and sent off together: encoded, and posted into the observers' outboxes, on the engine's threads, each
/// outbox by one thread alone. Nothing else goes into an outbox's unreliable lane, so each gets the same
/// samples in the same order as if every sample had been posted as it came. Each packet holds one `Motions`
/// message, whose positions are told from where the observer stood when the flush began.
class MotionFanOut {
public:
    /// Who of the observers is sent a sample: those within a tier's distance of it, or all.
    enum class Reach : uint8_t { Close, Distant, All };

    /// Takes the object's observers as they are now; `position` is where it stands, whence observers are measured.
    /// `roughTime` says that every observer beyond the first range has a sample of it that is recent enough for
    /// this one's time to be told roughly.
    void Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position, bool roughTime);
    bool Empty() const { return relays.empty(); }
    /// Posts everything gathered. Every observer is among `connections`: the server flushes before it lets one go.
    void Flush(const std::vector<Connection>& connections, WorkerPool& workers);

private:
    // What the loop over each recipient's samples reads of each.
    struct Relay {
        Vec3 position;
        /// The furthest tier of observers reached: 0 within the first range, 1 within the second, 2 beyond.
        uint8_t furthest;
        /// Observers beyond the first range may be told the sample roughly.
        bool rough;
        int id;
        /// Its observers' records: `first` to `last` of `records`, or of `gathered` where that is null.
        ConnectionRecord* const* records;
        uint32_t first, last;
        RelayedSample sample;
    };
    void Clear();
    /// Leaves out the observers that a sample does not reach, and lays out the rest by recipient.
    void Sort(WorkerPool& workers);
    /// Posts each recipient's samples.
    void Send(WorkerPool& workers);
    /// Lanes enough that a thread held up elsewhere holds up little, and no more than there is work.
    static size_t Lanes(const WorkerPool& workers, size_t work);

    /// An object's observers but its owner, kept by its id while its set of observers stays the one they were
    /// listed from, so that its next samples take them as they are. Observers change only at the refresh, far
    /// less often than samples come.
    struct ObserverList {
        /// The object's life that they were listed for: another object under the same id has another.
        Lifetime life;
        const ConnectionRecord* owner = nullptr;
        uint32_t revision = 0;
        /// The flush that a relay of this flush will be, once taken by one: a list so taken is not listed anew
        /// until it is sent.
        uint64_t taken = 0;
        std::vector<ConnectionRecord*> records;
    };

    std::vector<Relay> relays;
    std::vector<ObserverList> lists;
    /// The observers, but the owner, of each relay whose object's list was taken by a relay of the same flush
    /// while its observers were other than they are.
    std::vector<ConnectionRecord*> gathered;
    /// How many observers all the relays have.
    size_t observed = 0;
    /// Who is sent which relay, in the order that they were gathered: the recipient's slot above, its tier and the
    /// relay below. Its room is kept from one flush to the next; each lane writes its own stretch of it, as long as
    /// its relays have observers, and only as many as it kept there are its.
    std::vector<uint64_t> pairs;
    /// The relays of each lane of the sort, from its first to the next lane's, where its stretch of `pairs` begins,
    /// and how many of that stretch it kept.
    std::vector<uint32_t> laneFirstRelay;
    std::vector<size_t> laneFirstPair;
    std::vector<size_t> laneKept;
    /// Every connection by slot, in the order of all connections: a recipient's slot is its place among them.
    std::vector<ConnectionRecord*> recipients;
    /// How many pairs each lane kept for each slot, lane after lane; then where each lane's pairs of each slot go.
    std::vector<uint32_t> counts;
    /// Where each slot's relays begin in `sorted`, and the end of the last.
    std::vector<uint32_t> starts;
    /// The tiers and relays of `pairs`, recipient by recipient.
    std::vector<uint32_t> sorted;
    uint64_t flushes = 0;  ///< Tells the packets of one flush from those of the last, whose anchors may differ.
};

}  // namespace engine
