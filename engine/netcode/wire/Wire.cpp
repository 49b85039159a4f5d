/*
 * Gives the basic value types, and references to networked objects and their components, their
 * form on the wire. Each `Write` has a `Read` that must take the same parts in the same order,
 * since nothing in the stream marks where a value begins. References travel as numbers, which the
 * reader looks up among the objects it knows, so one can come back null although the sender's was
 * not.
 */
#include "engine/netcode/wire/Wire.h"

#include <algorithm>

#include "engine/netcode/NetworkComponent.h"
#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/protocol/Protocol.h"

namespace engine {

void Wire<bool>::Write(WireWriter& writer, const bool& value) {
    writer.WriteByte(value ? 1 : 0);
}

void Wire<bool>::Read(WireReader& reader, bool& value) {
    // Any byte but 1 reads as false.
    value = reader.ReadByte() == 1;
}

void Wire<float>::Write(WireWriter& writer, const float& value) {
    writer.WriteFloat(value);
}

void Wire<float>::Read(WireReader& reader, float& value) {
    value = reader.ReadFloat();
}

void Wire<std::string>::Write(WireWriter& writer, const std::string& value) {
    writer.WriteString(value);
}

void Wire<std::string>::Read(WireReader& reader, std::string& value) {
    // A null string becomes empty here, while `Text` below keeps the two apart.
    value = reader.ReadString().value_or("");
}

void Wire<Text>::Write(WireWriter& writer, const Text& value) {
    if (value.IsNull())
        writer.WritePacked(-1);
    else
        writer.WriteString(value);
}

void Wire<Text>::Read(WireReader& reader, Text& value) {
    std::optional<std::string> text = reader.ReadString();
    value = text ? Text(std::move(*text)) : Text();
}

void Wire<Vec3>::Write(WireWriter& writer, const Vec3& value) {
    for (const float part : {value.x, value.y, value.z})
        writer.WriteFloat(part);
}

void Wire<Vec3>::Read(WireReader& reader, Vec3& value) {
    for (float* part : {&value.x, &value.y, &value.z})
        *part = reader.ReadFloat();
}

void Wire<Quat>::Write(WireWriter& writer, const Quat& value) {
    for (const float part : {value.x, value.y, value.z, value.w})
        writer.WriteFloat(part);
}

void Wire<Quat>::Read(WireReader& reader, Quat& value) {
    for (float* part : {&value.x, &value.y, &value.z, &value.w})
        *part = reader.ReadFloat();
}

void Wire<Color>::Write(WireWriter& writer, const Color& value) {
    // Cut to whole hundredths and capped at 2.55: 0.5 goes as 50, 3.0 as 255. Negative channels
    // and NaN fail the comparison and go as 0.
    for (const float channel : {value.r, value.g, value.b, value.a})
        writer.WriteByte(channel > 0 ? static_cast<uint8_t>(std::min(channel * 100, 255.0f)) : 0);
}

void Wire<Color>::Read(WireReader& reader, Color& value) {
    for (float* channel : {&value.r, &value.g, &value.b, &value.a})
        *channel = static_cast<float>(reader.ReadByte()) / 100;
}

void Wire<Ref<NetworkObject>>::Write(WireWriter& writer, const Ref<NetworkObject>& value) {
    if (!value)
        return writer.WriteUInt16(noObjectId);
    // The remainder is always below `noObjectId`, so an unspawned object can't be mistaken for
    // null.
    const uint32_t id = value->IsSpawned() ? value->Id() : NameKey(value->GetObject().templatePath) % noObjectId;
    writer.WriteUInt16(static_cast<uint16_t>(id));
    writer.Write(value->IsSpawned());
}

void Wire<Ref<NetworkObject>>::Read(WireReader& reader, Ref<NetworkObject>& value) {
    const uint16_t id = reader.ReadUInt16();
    // Null is written without the flag, so the flag is read only after a real id; otherwise the
    // next value would lose its first byte.
    const bool spawned = id != noObjectId && reader.Read<bool>();
    value = spawned ? Service<NetworkManager>().FindObject(id) : nullptr;
}

void Wire<Ref<Object>>::Write(WireWriter& writer, const Ref<Object>& value) {
    // An object below its `NetworkObject` reads back as the object holding that component, not as
    // itself.
    writer.Write(value ? value->GetComponentInParents<NetworkObject>() : nullptr);
}

void Wire<Ref<Object>>::Read(WireReader& reader, Ref<Object>& value) {
    const auto networked = reader.Read<Ref<NetworkObject>>();
    value = networked ? &networked->GetObject() : nullptr;
}

namespace detail {

void WriteComponentReference(WireWriter& writer, const NetworkComponent* component) {
    const Ref<NetworkObject> object = component ? component->GetNetworkObject() : nullptr;
    writer.Write(object);
    // Written even for null, because the reader takes this byte before it checks the object.
    writer.WriteByte(object ? object->IndexOf(*component) : 0);
}

Ref<NetworkComponent> ReadComponentReference(WireReader& reader, bool (*fits)(NetworkComponent*)) {
    const auto object = reader.Read<Ref<NetworkObject>>();
    const uint8_t index = reader.ReadByte();
    if (!object)
        return nullptr;
    if (index == NetworkObject::noIndex)
        return object->FindPart(fits);

    const Ref<NetworkComponent> component = object->PartAt(index);
    // An empty slot gives null without failing the message; only a part of the wrong type fails
    // it.
    if (component && !fits(component.Get()))
        reader.Fail("a reference names a component of another type");
    return component;
}

}  // namespace detail
}  // namespace engine
