#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

struct ConnectionRecord;
class NetworkObject;
class WireReader;
class WireWriter;

enum class ConnectionState { Stopped, Starting, Started, Stopping };

/// A handle to one client's connection. Copies name the same connection and stay readable after it
/// has ended. An empty one tests false, and every operation on it is harmless.
class Connection {
public:
    Connection() = default;
    Connection(std::nullptr_t) {}
    explicit Connection(std::shared_ptr<ConnectionRecord> shared) : record(std::move(shared)) {}

    explicit operator bool() const { return record != nullptr; }
    bool operator==(const Connection&) const = default;

    /// The client id; -1 if empty. The server goes through all other ids before it uses one again.
    int Id() const;
    std::string Address() const;
    /// Connected, and not being disconnected.
    bool IsActive() const;

    /// The spawned objects that it owns, oldest first.
    const std::vector<Ref<NetworkObject>>& Objects() const;
    Ref<NetworkObject> FirstObject() const;
    /// Where the first object stood when this stage of the frame first asked; none without one. Distances
    /// from many objects to their observers are measured from here.
    std::optional<Vec3> Viewpoint() const;
    /// The same, for one who asks about many connections at the `Time().Moment()` given.
    std::optional<Vec3> Viewpoint(uint64_t moment) const;

    /// On the server: nothing more is heard from the client, and what has been sent to it still
    /// arrives. The stop event follows at the end of the frame.
    void Disconnect() const;
    /// The same, with a line for the log.
    void Kick(std::string_view logLine) const;

    void WriteWire(WireWriter& writer) const;
    void ReadWire(WireReader& reader);

    /// For the networking framework.
    ConnectionRecord* Record() const { return record.get(); }

private:
    std::shared_ptr<ConnectionRecord> record;
};

}  // namespace engine

template <>
struct std::hash<engine::Connection> {
    std::size_t operator()(const engine::Connection& connection) const {
        return std::hash<const void*>{}(connection.Record());
    }
};
