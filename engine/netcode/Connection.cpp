/*
 * Answers questions about a client through a shared record, falling back to a plain value where
 * the handle is empty. The record caches where the client's first object stands: the first
 * question in a moment reads the position, later ones in that moment get the same answer, and
 * `ObjectsChanged` discards it.
 */
#include "engine/netcode/Connection.h"

#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/scene/Object.h"

namespace engine {

int Connection::Id() const {
    return record ? record->id : -1;
}

std::string Connection::Address() const {
    return record ? record->address : "";
}

bool Connection::IsActive() const {
    return record && record->active;
}

const std::vector<Ref<NetworkObject>>& Connection::Objects() const {
    static const std::vector<Ref<NetworkObject>> none;
    return record ? record->objects : none;
}

Ref<NetworkObject> Connection::FirstObject() const {
    return Objects().empty() ? nullptr : Objects().front();
}

std::optional<Vec3> Connection::Viewpoint() const {
    return Viewpoint(Time().Moment());
}

std::optional<Vec3> Connection::Viewpoint(uint64_t moment) const {
    if (!record)
        return std::nullopt;
    record->TakeViewpoint(moment, false);
    return record->viewpoint;
}

bool ConnectionRecord::TakeViewpoint(uint64_t moment, bool alone) {
    if (viewpointMoment == moment)
        return true;
    const Object* const node = ViewpointNode();
    // With `alone` set, an object under a parent is refused before the cache is touched, so the
    // caller must ask again without it.
    if (alone && node && node->Parent())
        return false;
    viewpointMoment = moment;
    viewpoint = node ? std::optional(node->Position()) : std::nullopt;
    return true;
}

void ConnectionRecord::ObjectsChanged() {
    // Makes the next question read the position again, even within the same moment, since the
    // first object may now be another one.
    viewpointMoment = never;
    const NetworkObject* const first = objects.empty() ? nullptr : objects.front().Get();
    viewpointNode = first ? &first->GetObject() : nullptr;
    viewpointLife = first ? objects.front().GetLifetime() : Lifetime{};
}

void Connection::Disconnect() const {
    if (IsActive() && RequireServer("Disconnect"))
        Service<NetworkServer>().Deactivate(*record);
}

void Connection::Kick(std::string_view logLine) const {
    if (IsActive())
        WriteLog(LogLevel::Info, logLine);
    Disconnect();
}

void Connection::WriteWire(WireWriter& writer) const {
    writer.WriteUInt16(static_cast<uint16_t>(Id()));
}

void Connection::ReadWire(WireReader& reader) {
    // The id travels as 16 bits, so the -1 of an empty handle arrives as 65535; the signed cast
    // turns it back into -1.
    const int id = static_cast<int16_t>(reader.ReadUInt16());
    if (id == -1 || reader.Failed()) {
        *this = nullptr;
        return;
    }
    *this = App().IsServer() ? Service<NetworkServer>().FindConnection(id) : Service<NetworkClient>().ConnectionOf(id);
    if (!record)
        reader.Warn("names an unknown connection");
}

}  // namespace engine
