#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/http/HttpListener.h"

namespace engine {

/// A connection whose request has wholly arrived, lent to a worker.
class HttpGateConnection {
public:
    virtual ~HttpGateConnection() = default;

    /// What has arrived and is not yet taken: the request at least.
    virtual std::string& Unread() = 0;
    /// Sends all of it, or false once it cannot.
    virtual bool Write(const char* bytes, std::size_t count) = 0;
    /// Why a Write failed, such as "Connection reset by peer"; empty while none has.
    virtual const std::string& WriteFailure() const = 0;
    virtual const std::string& RemoteAddress() const = 0;
    virtual int RemotePort() const = 0;
    /// How many requests were served on it before this one.
    virtual std::size_t Served() const = 0;
};

/// Accepts connections and holds them, without a thread each, while they wait for or send a request, so
/// that a slow or silent client costs a socket and not a worker. A request goes to a worker only once it
/// has wholly arrived, and a connection that has already been served is given at most three workers in
/// four, so that new connections always find one. A request must arrive within `requestSeconds` of the
/// connection's start, or of its first byte on a kept connection, or it is answered 408 and its connection
/// closed; a kept connection may wait five seconds for its next request. Of the open connections, served
/// or not, at most 1,024 are held: a new one beyond takes the place of the longest idle one, or is refused
/// when none is idle.
class HttpGate {
public:
    /// Returns whether the connection stays open for another request.
    using Serve = std::function<bool(HttpGateConnection&)>;

    /// Throws std::runtime_error when the address cannot be listened on or the certificate cannot be used.
    HttpGate(const HttpListenerOptions& options, Serve serve);
    /// Waits for the requests being served.
    ~HttpGate();

    int Port() const;

private:
    class Held;
    class Doors;
    std::unique_ptr<Doors> doors;
};

/// The length of the first request in `bytes`, once all of it is there: its head, and its body by its
/// length or its chunks. A head beyond 64 kB, a body beyond `largestBody` or a broken chunk is taken as it
/// stands, to be refused by whoever reads it.
std::optional<std::size_t> WholeRequestLength(std::string_view bytes, std::size_t largestBody);

}  // namespace engine
