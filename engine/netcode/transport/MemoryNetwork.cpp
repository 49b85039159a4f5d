/*
 * Simulates a network inside the process by putting each packet that is not lost straight into the
 * receiver's inbox, under the virtual time at which it arrives. All endpoints of a network share
 * one State, with the clock, the conditions, the random numbers and the listeners. Connect looks
 * up a port there, so Listen must come first, and links both ends under one id. Receive hands out
 * an event once Advance has brought the clock to its time. The fixed seed makes the same order of
 * calls give the same losses and delays.
 */
#include "engine/netcode/transport/MemoryNetwork.h"

#include <algorithm>
#include <map>
#include <random>

namespace engine {

struct MemoryNetwork::State {
    Conditions conditions;
    double now = 0;
    std::mt19937 random{1};
    PeerId nextLink = 0;
    std::map<uint16_t, Endpoint*> listeners;

    // The result runs from 0 up to but not including 1, so a loss of 0 loses nothing and a loss of
    // 1 loses every unreliable packet.
    double Draw() { return static_cast<double>(random()) / 4294967296.0; }
    bool Loses() { return Draw() < conditions.loss; }
    double Arrival() { return now + conditions.latency + conditions.jitter * Draw(); }
};

class MemoryNetwork::Endpoint final : public Transport {
public:
    explicit Endpoint(std::shared_ptr<State> network) : network(std::move(network)) {}

    ~Endpoint() override {
        std::erase_if(network->listeners, [this](const auto& listener) { return listener.second == this; });
        // Disconnect erases the link at both ends, so no peer keeps a pointer to this endpoint.
        while (!links.empty())
            Disconnect(links.begin()->first);
    }

    // A simulated wire has one address, so only the slots bound it.
    bool Listen(const std::string&, uint16_t port, int maxPeers, int /*peersPerAddress*/) override {
        capacity = static_cast<size_t>(maxPeers);
        return network->listeners.emplace(port, this).second;
    }

    bool Connect(const std::string&, uint16_t port) override {
        const PeerId id = network->nextLink++;
        const auto listener = network->listeners.find(port);
        if (listener == network->listeners.end() || listener->second->links.size() >= listener->second->capacity) {
            // A refusal also comes as an event, under an id that has no link, so anything sent to
            // it is dropped.
            inbox.emplace(network->Arrival(), TransportEvent{TransportEvent::Kind::Disconnected, id, {}});
            return true;
        }
        Endpoint& server = *listener->second;
        links[id].other = &server;
        server.links[id].other = this;
        SendInOrder({TransportEvent::Kind::Connected, id, {}});
        server.SendInOrder({TransportEvent::Kind::Connected, id, {}});
        return true;
    }

    std::optional<TransportEvent> Receive() override {
        if (inbox.empty() || inbox.begin()->first > network->now)
            return std::nullopt;
        TransportEvent event = std::move(inbox.extract(inbox.begin()).mapped());
        if (event.kind == TransportEvent::Kind::Packet) {
            ++received.datagrams;
            received.bytes += event.packet.size();
        }
        return event;
    }

    // A simulated wire has no headers, so this is the packets' own bytes.
    TransportTraffic Received() const override { return received; }

    void Send(PeerId peer, Channel channel, std::span<const uint8_t> packet) override {
        const auto link = links.find(peer);
        if (link == links.end() || packet.size() > maxPacketSize)
            return;
        TransportEvent event{TransportEvent::Kind::Packet, peer, {packet.begin(), packet.end()}};
        if (channel == Channel::Reliable)
            SendInOrder(std::move(event));
        else if (!network->Loses())
            link->second.other->inbox.emplace(network->Arrival(), std::move(event));
    }

    void Flush() override {}

    void Disconnect(PeerId peer) override {
        const auto link = links.find(peer);
        if (link == links.end())
            return;
        Endpoint& other = *link->second.other;
        // Both events go out before either link is erased, since SendInOrder looks the link up.
        SendInOrder({TransportEvent::Kind::Disconnected, peer, {}});
        other.SendInOrder({TransportEvent::Kind::Disconnected, peer, {}});
        other.links.erase(peer);
        links.erase(link);
    }

    std::string AddressOf(PeerId) const override { return "127.0.0.1"; }
    bool HasPeers() const override { return !links.empty(); }
    double Now() const override { return network->now; }

private:
    struct Link {
        Endpoint* other = nullptr;
        double lastArrival = 0;
    };

    // Each loss costs a round trip, and nothing sent through here overtakes what went before it on
    // the link. With a latency of 0.05 and no jitter, an event sent at 1.0 and lost twice arrives
    // at 1.25; one sent at 1.1 without loss would come at 1.15, but is held until 1.25 and stays
    // behind the first.
    void SendInOrder(TransportEvent event) {
        Link& link = links.at(event.peer);
        constexpr int maxResends = 8;
        double arrival = network->Arrival();
        for (int resends = 0; resends < maxResends && network->Loses(); ++resends)
            arrival += 2 * network->conditions.latency;
        link.lastArrival = std::max(link.lastArrival, arrival);
        link.other->inbox.emplace(link.lastArrival, std::move(event));
    }

    std::shared_ptr<State> network;
    std::map<PeerId, Link> links;
    std::multimap<double, TransportEvent> inbox;  // By time of arrival; equal times keep their order.
    size_t capacity = 0;
    TransportTraffic received;
};

MemoryNetwork::MemoryNetwork() : state(std::make_shared<State>()) {}

std::unique_ptr<Transport> MemoryNetwork::MakeTransport() {
    return std::make_unique<Endpoint>(state);
}

void MemoryNetwork::SetConditions(const Conditions& conditions) {
    // Packets already in an inbox keep the arrival time they were given.
    state->conditions = conditions;
}

void MemoryNetwork::Advance(double seconds) {
    state->now += seconds;
}

}  // namespace engine
