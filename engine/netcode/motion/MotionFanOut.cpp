#include "engine/netcode/motion/MotionFanOut.h"

#include <algorithm>

#include "engine/base/Application.h"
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

}  // namespace

void MotionFanOut::Add(const NetworkObject& object, const MotionSample& sample, Reach reach, Vec3 position) {
    const ConnectionRecord* const owner = object.Owner().Record();
    const size_t first = recipients.size();
    for (const Connection& observer : object.Observers())
        if (observer.Record() != owner)
            recipients.push_back(observer.Record());
    if (recipients.size() > first)
        relays.push_back({object.Id(), sample, position, reach, first, recipients.size() - first});
}

void MotionFanOut::Flush(const std::map<int, Connection>& connections, WorkerPool& workers) {
    if (relays.empty())
        return;
    ++flushes;
    const size_t lanes = std::min<size_t>(static_cast<size_t>(workers.Threads()), connections.size() + 1);

    // Each thread has a run of connections, and works out their viewpoints here, where objects may be asked.
    const uint64_t moment = Time().Moment();
    size_t index = 0;
    for (const auto& [id, connection] : connections) {
        ConnectionRecord& record = *connection.Record();
        record.fanOutLane = static_cast<uint32_t>(index++ * lanes / connections.size());
        record.fanOutFlush = flushes;
        connection.Viewpoint(moment);
    }

    if (framed.size() < relays.size())
        framed.resize(relays.size());
    try {
        Send(lanes, workers);
    } catch (...) {
        // What failed is not tried again with the next frame's.
        relays.clear();
        recipients.clear();
        throw;
    }
    relays.clear();
    recipients.clear();
}

void MotionFanOut::Send(size_t lanes, WorkerPool& workers) {
    workers.Run(lanes, [&](size_t lane) {
        WireWriter body;
        for (size_t i = lane * relays.size() / lanes, end = (lane + 1) * relays.size() / lanes; i < end; ++i) {
            body.Clear();
            NetworkObject::StartMessage(body, relays[i].id);
            body.Write(relays[i].sample);
            framed[i].Reframe(MessageKind::Motion, body);
        }
    });
    workers.Run(lanes, [&](size_t lane) {
        for (size_t i = 0; i < relays.size(); ++i) {
            const Relay& relay = relays[i];
            for (size_t r = relay.firstRecipient, end = r + relay.recipients; r < end; ++r)
                if (ConnectionRecord& recipient = *recipients[r];
                    recipient.fanOutLane == lane && recipient.fanOutFlush == flushes)
                    Post(i, recipient);
        }
    });
}

void MotionFanOut::Post(size_t relay, ConnectionRecord& recipient) const {
    if (Reaches(relays[relay].reach, recipient.viewpoint, relays[relay].position))
        recipient.outbox.Post(framed[relay], Channel::Unreliable);
}

}  // namespace engine
