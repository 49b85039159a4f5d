#include "engine/netcode/transport/UdpTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

constexpr size_t channelCount = 2;
constexpr enet_uint32 connectTimeoutMs = 6'000;
// Long enough for a slow device to load a scene without answering.
constexpr enet_uint32 clientSilenceMs = 30'000;
// A server never pauses for so long, and a player should not be left guessing.
constexpr enet_uint32 serverSilenceMs = 15'000;
// A frame's input from every client waits in the socket until the next frame reads it.
constexpr int serverSocketBuffer = 4 << 20;

class UdpTransport final : public Transport {
public:
    UdpTransport() { enet_initialize(); }

    ~UdpTransport() override {
        if (host) {
            enet_host_flush(host);
            for (ENetPeer& peer : Peers())
                enet_peer_disconnect_now(&peer, 0);
            enet_host_destroy(host);
        }
        enet_deinitialize();
    }

    bool Listen(const std::string& address, uint16_t port, int maxPeers) override {
        ENetAddress local{ENET_HOST_ANY, port};
        if (!address.empty() && enet_address_set_host(&local, address.c_str()) != 0)
            return false;
        if (!Open(&local, std::clamp<int>(maxPeers, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID)))
            return false;
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, serverSocketBuffer);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, serverSocketBuffer);
        return true;
    }

    bool Connect(const std::string& address, uint16_t port) override {
        ENetAddress remote{ENET_HOST_ANY, port};
        if (enet_address_set_host(&remote, address.c_str()) != 0)
            return false;
        if (!Open(nullptr, 1))
            return false;
        ENetPeer* peer = enet_host_connect(host, &remote, channelCount, 0);
        if (peer)
            enet_peer_timeout(peer, 0, connectTimeoutMs, connectTimeoutMs);
        return peer != nullptr;
    }

    std::optional<TransportEvent> Receive() override {
        if (!host)
            return std::nullopt;
        // A service call walks every peer, so everything it read is handed out before the next one.
        ENetEvent event;
        while (enet_host_check_events(host, &event) <= 0) {
            if (!ReadSocket())
                return std::nullopt;
        }
        return Translate(event);
    }

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> bytes) override {
        const enet_uint32 flags =
            channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
        if (packet && enet_peer_send(&Peers()[peer], static_cast<enet_uint8>(channel), packet) != 0)
            enet_packet_destroy(packet);
    }

    void Flush() override {
        if (host)
            enet_host_flush(host);
    }

    void Disconnect(PeerId peer) override { enet_peer_disconnect_later(&Peers()[peer], 0); }

    std::string AddressOf(PeerId peer) const override {
        std::array<char, 64> text{};
        enet_address_get_host_ip(&Peers()[peer].address, text.data(), text.size());
        return text.data();
    }

    bool HasPeers() const override {
        return std::ranges::any_of(Peers(),
                                   [](const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED; });
    }

private:
    bool Open(const ENetAddress* local, int maxPeers) {
        host = enet_host_create(local, static_cast<size_t>(maxPeers), channelCount, 0, 0);
        if (!host)
            return false;
        host->maximumPacketSize = maxPacketSize;
        host->maximumWaitingData = maxPacketSize;
        return true;
    }

    /// Reads one batch of datagrams. False, once, when the socket is dry or when so many batches
    /// were read that going on would let a flood hold the frame.
    bool ReadSocket() {
        constexpr enet_uint32 fullBatch = 256;
        if (std::exchange(drained, false)) {
            batches = 0;
            return false;
        }
        const enet_uint32 before = host->totalReceivedPackets;
        enet_host_service(host, nullptr, 0);
        drained = host->totalReceivedPackets - before < fullBatch || ++batches > host->peerCount / 32;
        return true;
    }

    TransportEvent Translate(const ENetEvent& event) const {
        TransportEvent result{.peer = static_cast<PeerId>(event.peer - host->peers)};
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            result.kind = TransportEvent::Kind::Connected;
            // A client's host has room for one peer, the server.
            const enet_uint32 silence = host->peerCount == 1 ? serverSilenceMs : clientSilenceMs;
            enet_peer_timeout(event.peer, 0, silence, silence);
            // Frame-paced answers look like congestion to the throttle, which would drop movement.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                         ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            result.kind = TransportEvent::Kind::Disconnected;
        } else {
            result.packet.assign(event.packet->data, event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
        }
        return result;
    }

    std::span<ENetPeer> Peers() const { return host ? std::span(host->peers, host->peerCount) : std::span<ENetPeer>(); }

    ENetHost* host = nullptr;
    size_t batches = 0;
    bool drained = false;
};

}  // namespace

std::unique_ptr<Transport> MakeUdpTransport() {
    return std::make_unique<UdpTransport>();
}

}  // namespace engine
