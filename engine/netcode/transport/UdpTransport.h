#pragma once

#include <memory>

#include "engine/netcode/transport/Transport.h"

namespace engine {

/// The transport of real play: UDP, by way of ENet. Its time-outs run on the wall clock.
std::unique_ptr<Transport> MakeUdpTransport();

}  // namespace engine
