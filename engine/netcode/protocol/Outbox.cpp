#include "engine/netcode/protocol/Outbox.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr size_t longestHeader = 5;
// Only a single larger message makes a larger packet.
constexpr size_t reliablePacketSize = 32 << 10;

}  // namespace

void Outbox::Post(MessageKind kind, const WireWriter& body, Channel channel) {
    const size_t size = longestHeader + body.Size();
    if (size > Transport::maxPacketSize)
        return LogError("[Network] A message of {} bytes is too large to send.", body.Size());

    auto& [messages, packetStarts] = lanes[static_cast<size_t>(channel)];
    const size_t limit = channel == Channel::Reliable ? reliablePacketSize : Transport::datagramSize;
    if (packetStarts.empty() || messages.Size() - packetStarts.back() + size > limit)
        packetStarts.push_back(messages.Size());
    messages.WriteByte(static_cast<uint8_t>(kind));
    messages.WriteBlock(body.Bytes());
}

void Outbox::SendTo(Transport& transport, PeerId peer) {
    for (const Channel channel : {Channel::Reliable, Channel::Unreliable}) {
        auto& [messages, packetStarts] = lanes[static_cast<size_t>(channel)];
        for (size_t i = 0; i < packetStarts.size(); ++i) {
            const size_t end = i + 1 < packetStarts.size() ? packetStarts[i + 1] : messages.Size();
            transport.Send(peer, channel, messages.Bytes().subspan(packetStarts[i], end - packetStarts[i]));
        }
        messages.Clear();
        packetStarts.clear();
    }
}

}  // namespace engine
