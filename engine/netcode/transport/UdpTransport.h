#pragma once

#include <memory>

#include "engine/netcode/transport/Transport.h"

namespace engine {

/// The transport of real play: UDP, by way of ENet. Its time-outs run on the wall clock.
std::unique_ptr<Transport> MakeUdpTransport();

/// The processor time, in seconds, that a listening transport's own thread has taken, the system's work on its
/// behalf included, for measuring a link's cost; zero for any other transport.
double ThreadSecondsOf(const Transport& transport);

}  // namespace engine
