#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/netcode/transport/Transport.h"

namespace engine {

/// The transport of real play: UDP, by way of ENet. Its time-outs run on the wall clock.
std::unique_ptr<Transport> MakeUdpTransport();

/// The processor time, in seconds, that a listening transport's own thread has taken, the system's work on its
/// behalf included, for measuring a link's cost; zero for any other transport.
double ThreadSecondsOf(const Transport& transport);

/// How a listening transport's thread has handed what it read over to the frame, counted since it began, for
/// measuring; all zero for any other transport.
struct HandOvers {
    /// Hand-overs by the events each carried: 1, 2 to 3, 4 to 7, and so on; the last holds all the larger.
    std::array<uint64_t, 12> bySize{};
    /// Events, packets among them, of all the hand-overs.
    uint64_t events = 0;
    /// Of those, what the frame has taken, and the hand-overs that brought it.
    uint64_t eventsTaken = 0;
    uint64_t handOversTaken = 0;
};
HandOvers HandOversOf(const Transport& transport);

}  // namespace engine
