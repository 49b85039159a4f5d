#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/netcode/wire/WireWriter.h"

namespace engine {

enum class Channel : uint8_t {
    Reliable,    ///< Everything arrives, once and in order.
    Unreliable,  ///< A packet may be lost or overtaken.
};

/// Names the other end of a link. It may be given to another once its `Disconnected` was received.
using PeerId = uint32_t;

struct TransportEvent {
    enum class Kind { Connected, Packet, Disconnected };

    Kind kind = Kind::Packet;
    PeerId peer = 0;
    std::vector<uint8_t> packet;
};

/// What has come in on the wire, datagram by datagram, for measuring a link's cost.
struct TransportTraffic {
    uint64_t datagrams = 0;
    /// With the headers of IP, UDP and the transport's own protocol.
    uint64_t bytes = 0;
};

/// Carries packets for one side of one session: it either listens or connects, once.
/// Destroying it tells the peers that remain, as well as can be done without waiting.
class Transport {
public:
    /// An unreliable packet of this size fits in one datagram.
    static constexpr size_t datagramSize = 1200;
    static constexpr size_t maxPacketSize = size_t{4} << 20;

    virtual ~Transport() = default;

    /// An empty address means every address. A connection beyond `peersPerAddress` from one address is
    /// refused before it takes a slot.
    virtual bool Listen(const std::string& address, uint16_t port, int maxPeers, int peersPerAddress) = 0;
    /// An attempt that began ends in a `Connected` or a `Disconnected` event.
    virtual bool Connect(const std::string& address, uint16_t port) = 0;

    virtual std::optional<TransportEvent> Receive() = 0;
    /// Takes back the bytes of a packet that was received and dealt with, so that a later one may use their room.
    virtual void Return(std::vector<uint8_t>&& packet) { packet = {}; }
    virtual void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) = 0;
    /// Sends the packets that lie one after another in `bytes`, each beginning at one of `starts`, in order. The
    /// transport may take the bytes' room and leave other room in its place, empty.
    virtual void SendAll(PeerId peer, Channel channel, WireWriter& bytes, std::span<const size_t> starts) {
        for (size_t i = 0; i < starts.size(); ++i) {
            const size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.Size();
            Send(peer, channel, bytes.Bytes().subspan(starts[i], end - starts[i]));
        }
        bytes.Clear();
    }
    virtual void Flush() = 0;
    /// Ends the link once what was sent reliably has arrived. Both ends then get `Disconnected`.
    virtual void Disconnect(PeerId peer) = 0;

    virtual std::string AddressOf(PeerId peer) const = 0;
    virtual bool HasPeers() const = 0;
    /// Seconds by the clock that the links keep time by, for waiting on them: the wall's for a real wire, the
    /// simulation's for a simulated one. Only differences mean anything.
    virtual double Now() const = 0;
    /// Whether all that was flushed has reached the socket and all that the socket holds has been read, for
    /// a test that keeps time itself. One that works on its caller's thread always has.
    virtual bool IsSettled() const { return true; }
    /// Counted by a connecting transport that works on its caller's thread; zero by others.
    virtual TransportTraffic Received() const { return {}; }
};

}  // namespace engine
