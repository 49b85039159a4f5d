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
    void Post(MessageKind kind, const WireWriter& body, Channel channel = Channel::Reliable);
    void SendTo(Transport& transport, PeerId peer);

private:
    struct Lane {
        WireWriter messages;
        std::vector<size_t> packetStarts;
    };

    std::array<Lane, 2> lanes;
};

}  // namespace engine
