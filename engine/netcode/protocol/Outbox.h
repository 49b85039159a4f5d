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
        Framed() = default;
        Framed(MessageKind kind, const WireWriter& body);
        /// Holds another message, in the room of the last.
        void Reframe(MessageKind kind, const WireWriter& body);

    private:
        friend class Outbox;
        WireWriter bytes;
    };

    void Post(MessageKind kind, const WireWriter& body, Channel channel = Channel::Reliable);
    void Post(const Framed& message, Channel channel = Channel::Reliable) {
        // Most such messages join the packet under way, and only its room needs weighing.
        Lane& lane = lanes[static_cast<size_t>(channel)];
        const size_t size = message.bytes.Size();
        if (!lane.packetStarts.empty() && !lane.openRun &&
            lane.messages.Size() - lane.openStart + size <= LimitOf(channel))
            return lane.messages.WriteBytes(message.bytes.Bytes());
        if (Lane* begun = Make(size, channel))
            begun->messages.WriteBytes(message.bytes.Bytes());
    }
    /// Where to write a piece, of at most `size` bytes, of a message that runs to the end of its unreliable packet
    /// and that opens with what `writeHead` writes. Pieces of one `run` (never 0) join the packet under way while
    /// they fit, and the head is written once for each packet.
    template <class WriteHead>
    WireWriter& Extend(uint64_t run, size_t size, WriteHead&& writeHead) {
        Lane& lane = lanes[static_cast<size_t>(Channel::Unreliable)];
        if (lane.packetStarts.empty() || lane.openRun != run ||
            lane.messages.Size() - lane.openStart + size > LimitOf(Channel::Unreliable)) {
            lane.Begin();
            lane.openRun = run;
            writeHead(lane.messages);
        }
        return lane.messages;
    }
    void SendTo(Transport& transport, PeerId peer);

private:
    struct Lane {
        WireWriter messages;
        std::vector<size_t> packetStarts;
        uint64_t openRun = 0;  ///< The run that the packet under way ends with, which nothing may follow.
        /// The last of `packetStarts`, kept here as well: an object's message is weighed against the packet
        /// under way in the outbox of each of its observers, and the list's room would be one more cache line each.
        size_t openStart = 0;

        void Begin() {
            openStart = messages.Size();
            packetStarts.push_back(openStart);
        }
    };

    /// The lane that a message of this size goes into, with a packet begun where it would not fit; none if it
    /// is too large to send.
    Lane* Make(size_t size, Channel channel);

    // Only a single larger message makes a larger packet.
    static constexpr size_t reliablePacketSize = 32 << 10;
    static constexpr size_t LimitOf(Channel channel) {
        return channel == Channel::Reliable ? reliablePacketSize : Transport::datagramSize;
    }

    std::array<Lane, 2> lanes;
};

}  // namespace engine
