#pragma once

#include <memory>

#include "engine/netcode/transport/Transport.h"

namespace engine {

/// A network inside the process, for running a server and its clients side by side on a virtual
/// clock. It delays and loses packets reproducibly. Transports find each other by port alone.
class MemoryNetwork {
public:
    struct Conditions {
        double latency = 0;  ///< One way, in seconds.
        double jitter = 0;   ///< Up to this much more, drawn for each packet.
        double loss = 0;     ///< The share of packets lost. A lost reliable one comes a round trip later.
    };

    MemoryNetwork();

    std::unique_ptr<Transport> MakeTransport();

    void SetConditions(const Conditions& conditions);
    /// Lets time pass for the packets under way. Without latency there is no need to.
    void Advance(double seconds);

private:
    struct State;
    class Endpoint;

    std::shared_ptr<State> state;  // Shared, so that transports may outlive the network.
};

}  // namespace engine
