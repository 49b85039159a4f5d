#pragma once

#include <cstdint>
#include <map>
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
/// messages in the same order as if every sample had been posted as it came.
class MotionFanOut {
public:
    /// Who of the observers is sent a sample: those within a tier's distance of it, or all.
    enum class Reach : uint8_t { Close, Distant, All };

    /// Takes the object's observers as they are now; `position` is where it stands, whence observers are measured.
    void Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position);
    bool Empty() const { return relays.empty(); }
    /// Posts everything gathered. Every observer is among `connections`: the server flushes before it lets one go.
    void Flush(const std::map<int, Connection>& connections, WorkerPool& workers);

private:
    struct Relay {
        int id;
        MotionSample sample;
        Vec3 position;
        Reach reach;
    };
    struct Recipient {
        uint32_t relay;
        ConnectionRecord* connection;
    };

    void Clear();
    /// Encodes each relay's sample, and posts it to those of its recipients that it reaches.
    void Send(WorkerPool& workers);

    std::vector<Relay> relays;
    /// Each relay's observers but its owner, shared out into lanes, each of which one thread posts to at a time.
    /// Every connection has one lane, told by where its record lies, so that no record is read to tell it.
    std::vector<std::vector<Recipient>> lanes;
    std::vector<Outbox::Framed> framed;  ///< By relay; kept, with their room, from one flush to the next.
};

}  // namespace engine
