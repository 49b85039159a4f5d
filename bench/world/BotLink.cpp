/*
 * Keeps a bot's connection to the server as a few plain values instead of a scene. Receive takes
 * each packet apart into messages, adds their sizes to a tally and then lets Hear update the ids,
 * monsters and handlers. Outgoing messages gather in the outbox until Flush. A welcome must be
 * heard before the spawn of the bot's own object, and that spawn before anything is sent about the
 * player.
 */
#include "bench/world/BotLink.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/base/Random.h"
#include "engine/netcode/motion/MotionPlayback.h"
#include "engine/netcode/protocol/SpawnHeader.h"
#include "engine/netcode/transport/UdpTransport.h"
#include "game/creatures/monsters/MonsterComponents.h"

namespace bench {

void BotLink::Connect(const std::string& address, std::uint16_t port) {
    // Clients keep their own clocks, so their samples do not all reach the server in the same frame.
    beatOffset = Random().Value() * MotionPlayback::interval;
    transport = MakeUdpTransport();
    lost = !transport->Connect(address, port);
}

// Drains all waiting events before it returns. The transport's totals only grow, so the result is
// the difference from the previous call: totals of 100 and then 120 datagrams give 20.
TransportTraffic BotLink::Receive(Tally& tally) {
    while (const std::optional<TransportEvent> event = transport ? transport->Receive() : std::nullopt) {
        // Once set, a loss stays set through later events, until the next Connect.
        lost |= event->kind == TransportEvent::Kind::Disconnected;
        for (WireReader messages(event->packet); !messages.AtEnd();) {
            // What is left before the message minus what is left after it is its full size, with
            // the kind byte and framing.
            const std::span<const std::uint8_t> before = messages.Rest();
            const auto kind = static_cast<MessageKind>(messages.ReadByte());
            WireReader body(ReadBody(messages, kind));
            // Count gets its own copy of the reader, so Hear still starts at the beginning of the
            // body.
            Count(tally, kind, before.first(before.size() - messages.Rest().size()), body);
            Hear(kind, body);
            if (body.Failed())
                LogError("A message of kind {} was unreadable: {}.", static_cast<int>(kind), body.Error());
        }
    }
    if (!transport)
        return {};
    const TransportTraffic total = transport->Received();
    const TransportTraffic before = std::exchange(counted, total);
    return {.datagrams = total.datagrams - before.datagrams, .bytes = total.bytes - before.bytes};
}

void BotLink::Count(Tally& tally, MessageKind kind, std::span<const std::uint8_t> message, WireReader body) const {
    if (kind == MessageKind::Motions)
        return CountMotions(tally, message.size(), body);
    const auto index = static_cast<std::size_t>(kind);
    // A kind is a byte off the wire and may lie beyond the table, so it is checked before it
    // serves as an index.
    if (index >= messageKinds)
        return;
    tally.kinds[index] += message.size();
    if (kind == MessageKind::Call) {
        // The object's id comes first and must be read past to reach the call's key.
        body.ReadUInt16();
        auto& [bytes, count] = tally.calls[body.ReadUInt32()];
        bytes += message.size();
        ++count;
        return;
    }
    if (kind != MessageKind::Motion)
        return;
    body.ReadUInt16();
    tally.motionByRange[RangeOf(body.Read<MotionSample>())] += message.size();
}

// Splits one batch among the ranges by where each sample ends. In a message of 40 bytes whose
// samples end at 16, 28 and 40, they count as 16, 12 and 12. An unreadable sample ends the split,
// though the kind's total already holds the whole size.
void BotLink::CountMotions(Tally& tally, std::size_t size, WireReader body) const {
    tally.kinds[static_cast<std::size_t>(MessageKind::Motion)] += size;
    // The head goes with the first sample.
    std::size_t counted = 0;
    const MotionAnchor anchor = ReadAnchor(body);
    while (!body.AtEnd()) {
        body.ReadPacked();
        MotionSample sample;
        sample.ReadRelayed(body, anchor);
        if (body.Failed())
            return;
        const std::size_t upTo = size - body.Rest().size();
        tally.motionByRange[RangeOf(sample)] += upTo - counted;
        counted = upTo;
    }
}

// The number of edges passed is the index of the range. With edges at 10 and 20, a distance of 15
// gives 1, and exactly 10 still gives 0.
std::size_t BotLink::RangeOf(const MotionSample& sample) const {
    const float distance = glm::distance(sample.pose.Position(), position);
    return static_cast<std::size_t>(
        std::ranges::count_if(motionRangeEdges, [&](float edge) { return distance > edge; }));
}

void BotLink::Flush() {
    if (!transport)
        return;
    outbox.SendTo(*transport, 0);
    transport->Flush();
}

void BotLink::Move(Vec3 position, Quat rotation) {
    // Kept on every call, even when no sample is due, because RangeOf measures from here.
    this->position = position;
    if (Time().now < nextSample)
        return;
    // The offset is taken off to find the beat and put back after, so this bot keeps its own
    // phase.
    nextSample = MotionPlayback::NextBeat(Time().now - beatOffset) + beatOffset;
    const PackedPose pose = PackedPose::Of(position, rotation);
    // Packed poses are compared, so a movement too small to change the packed form counts as
    // standing still.
    const bool still = pose == latest.pose;
    if (still && latest.resting)
        return;

    latest = {.time = clock.Stamp(Time().now), .pose = pose, .resting = still, .movesHeard = movesHeard};
    WireWriter body = AboutPlayer();
    body.Write(latest);
    // The sample that says the player rests is the last until it moves again, so it must arrive. A
    // lost moving sample is soon replaced by the next.
    outbox.Post(MessageKind::Motion, body, still ? Channel::Reliable : Channel::Unreliable);
}

void BotLink::Animate(const std::vector<AnimatorCommand>& commands) {
    WireWriter body = AboutPlayer();
    body.Write(commands);
    outbox.Post(MessageKind::Animation, body);
}

WireWriter BotLink::AboutPlayer() const {
    if (!playerId)
        throw std::logic_error("the bot's player has not been spawned yet");
    WireWriter body;
    body.WriteUInt16(static_cast<std::uint16_t>(*playerId));
    return body;
}

void BotLink::Hear(MessageKind kind, WireReader& body) {
    switch (kind) {
    case MessageKind::Welcome:
        clientId = body.Read<Connection>().Id();
        return;
    case MessageKind::Broadcast:
        if (const BroadcastTable::Entry* entry = broadcasts.Find(body.ReadUInt32()))
            entry->deliver(*entry->handlers, body, nullptr);
        return;
    case MessageKind::LoadScene: {
        WireWriter ticket;
        // The server's number is sent back unchanged, and at once, as there is no scene to load.
        ticket.WriteUInt32(body.ReadUInt32());
        outbox.Post(MessageKind::SceneReady, ticket);
        hasScene = true;
        return;
    }
    case MessageKind::Spawn:
        return HearSpawn(body);
    case MessageKind::Despawn:
        monsters.erase(body.ReadUInt16());
        return;
    case MessageKind::Call:
        body.ReadUInt16();
        if (const auto handler = callHandlers.find(body.ReadUInt32()); handler != callHandlers.end())
            handler->second(body);
        return;
    case MessageKind::Motion:
        if (const auto monster = monsters.find(body.ReadUInt16()); monster != monsters.end())
            monster->second.position = body.Read<MotionSample>().pose.Position();
        return;
    case MessageKind::Motions: {
        const MotionAnchor anchor = ReadAnchor(body);
        // Each id is sent as a step from the one before: steps of 5 and 3 mean objects 5 and 8.
        // Samples of unknown objects must be read too, or the next would start in the wrong place.
        for (std::int64_t id = 0; !body.AtEnd();) {
            // A bot keeps no times, and so takes only where a sample is.
            const auto monster = monsters.find(static_cast<int>(id += body.ReadPacked()));
            MotionSample sample;
            sample.ReadRelayed(body, anchor);
            if (monster != monsters.end() && !body.Failed())
                monster->second.position = sample.pose.Position();
        }
        return;
    }
    default:
        return;
    }
}

void BotLink::HearSpawn(WireReader& body) {
    const auto header = body.Read<SpawnHeader>();
    // Before the welcome, clientId is empty and matches no owner. Only the first object found to
    // be the bot's own becomes its player.
    if (header.owner.Id() == clientId && !playerId)
        playerId = header.id;
    while (!header.owner && !body.AtEnd()) {
        const std::uint32_t part = body.ReadUInt32();
        // Each part is a block of its own, so those that are not wanted are passed over without
        // knowing their layout.
        WireReader state(body.ReadBlock());
        // The hub's one synchronised value is the monster's name, after whether it has been written.
        if (part == NameKey(typeid(MonsterComponents).name()) && state.Read<bool>())
            monsters[header.id] = {state.Read<std::string>(), header.position};
    }
}

}  // namespace bench
