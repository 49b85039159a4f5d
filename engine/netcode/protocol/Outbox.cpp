#include "engine/netcode/protocol/Outbox.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr size_t longestHeader = 5;

}  // namespace

Outbox::Framed::Framed(MessageKind kind, const WireWriter& body) : bytes(longestHeader + body.Size()) {
    Reframe(kind, body);
}

void Outbox::Framed::Reframe(MessageKind kind, const WireWriter& body) {
    bytes.Clear();
    bytes.WriteByte(static_cast<uint8_t>(kind));
    bytes.WriteBlock(body.Bytes());
}

void Outbox::Post(MessageKind kind, const WireWriter& body, Channel channel) {
    if (Lane* lane = Make(longestHeader + body.Size(), channel)) {
        lane->messages.WriteByte(static_cast<uint8_t>(kind));
        lane->messages.WriteBlock(body.Bytes());
    }
}

Outbox::Lane* Outbox::Make(size_t size, Channel channel) {
    if (size > Transport::maxPacketSize) {
        LogError("[Network] A message of {} bytes is too large to send.", size);
        return nullptr;
    }
    Lane& lane = lanes[static_cast<size_t>(channel)];
    if (lane.packetStarts.empty() || lane.openRun || lane.messages.Size() - lane.openStart + size > LimitOf(channel))
        lane.Begin();
    lane.openRun = 0;
    return &lane;
}

void Outbox::SendTo(Transport& transport, PeerId peer) {
    for (const Channel channel : {Channel::Reliable, Channel::Unreliable}) {
        auto& [messages, packetStarts, openRun, openStart] = lanes[static_cast<size_t>(channel)];
        // Most lanes hold one packet, which begins at the start: its start is read from the lane's own line rather
        // than from the list, whose room the frame has long since pushed out of the cache.
        if (openStart == 0 && packetStarts.size() == 1)
            transport.SendAll(peer, channel, messages, std::span(&openStart, 1));
        else if (!packetStarts.empty())
            transport.SendAll(peer, channel, messages, packetStarts);
        messages.Clear();
        packetStarts.clear();
        openRun = 0;
        openStart = 0;
    }
}

}  // namespace engine
