#pragma once

#include <array>
#include <vector>

#include "engine/netcode/protocol/Protocol.h"
#include "engine/netcode/transport/Transport.h"
#include "engine/netcode/wire/WireWriter.h"

namespace engine {

/// Gathers a frame's messages for one peer and sends them in as few packets as it can.
class Outbox {
public:
    /// A message framed once, for the outboxes of all who observe its object.
    class Framed {
    public:
        Framed(MessageKind kind, const WireWriter& body);

    private:
        friend class Outbox;
        WireWriter bytes;
    };

    void Post(MessageKind kind, const WireWriter& body, Channel channel = Channel::Reliable);
    void Post(const Framed& message, Channel channel = Channel::Reliable);
    void SendTo(Transport& transport, PeerId peer);

private:
    struct Lane {
        WireWriter messages;
        std::vector<size_t> packetStarts;
    };

    /// The lane that a message of this size goes into, with a packet begun where it would not fit; none if it
    /// is too large to send.
    Lane* Make(size_t size, Channel channel);

    std::array<Lane, 2> lanes;
};

}  // namespace engine
