/*
 * Carries one object through its spawned life on either side. `Register` gives it an id, an owner
 * and its cached components, the start hooks follow, and `Stop` runs the stop hooks before
 * `Unregister` tells the observers and clears the tables. The id also marks which life this is:
 * code that calls hooks or handlers compares it with the id it began with, and gives up once they
 * differ. State travels as a key and a block for each component, so both sides match components by
 * key and not by position.
 */
#include "engine/netcode/NetworkObject.h"

#include <algorithm>

#include "engine/base/TypeName.h"
#include "engine/content/Registry.h"
#include "engine/netcode/NetworkAnimator.h"
#include "engine/netcode/NetworkClient.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/NetworkTransform.h"
#include "engine/netcode/SyncValue.h"
#include "engine/netcode/protocol/ConnectionRecord.h"

namespace engine {

REGISTER_COMPONENT(NetworkObject);

NetworkObject::~NetworkObject() {
    // Under a parent that was never active, it has had no hooks.
    Unregister();
}

void NetworkObject::OnCreate() {
    // `Register` calls this too, and whichever call comes first fixes the list. A filled list is
    // left alone, or indices already handed out would point at other components.
    if (indexedParts.empty())
        indexedParts = GetObject().GetComponents<NetworkComponent>();
}

void NetworkObject::OnDestroy() {
    Stop();
}

bool NetworkObject::IsObservedBy(const Connection& connection) const {
    return std::ranges::find(observers, connection) != observers.end();
}

bool NetworkObject::IsDrivenHere() const {
    return IsSpawned() && (App().IsServer() ? !owner : ownedHere);
}

uint8_t NetworkObject::IndexOf(const NetworkComponent& part) const {
    const auto found = std::ranges::find(indexedParts, &part, &Ref<NetworkComponent>::Get);
    return found == indexedParts.end() ? noIndex : static_cast<uint8_t>(found - indexedParts.begin());
}

Ref<NetworkComponent> NetworkObject::PartAt(uint8_t index) const {
    return index < indexedParts.size() ? indexedParts[index] : nullptr;
}

Ref<NetworkComponent> NetworkObject::FindPart(const std::function<bool(NetworkComponent*)>& fits) const {
    const auto matches = [&](const Ref<NetworkComponent>& part) {
        return part && !part->IsBeingDestroyed() && fits(part.Get());
    };
    // The object's own indexed components are tried first, then the rest of the hierarchy, so an
    // indexed one wins when several fit.
    if (const auto found = std::ranges::find_if(indexedParts, matches); found != indexedParts.end())
        return *found;
    const auto& all = Parts();
    const auto found = std::ranges::find_if(all, matches);
    return found == all.end() ? nullptr : *found;
}

Ref<NetworkComponent> NetworkObject::PartWithKey(uint32_t key) const {
    return FindPart([key](NetworkComponent* part) { return part->Key() == key; });
}

const std::vector<Ref<NetworkComponent>>& NetworkObject::Parts() const {
    const std::uint32_t structure = GetObject().Structure();
    // The new structure number is stored even when the list is rebuilt just below. An empty list
    // is rebuilt each time, because the initial `partsStructure` of 0 could equal the hierarchy's
    // number.
    if (std::exchange(partsStructure, structure) == structure && !parts.empty())
        return parts;
    parts = GetComponentsInChildren<NetworkComponent>(Inactive::Include);
    // The search also reaches networked objects nested below this one; their components belong to
    // them and are left out.
    std::erase_if(parts, [this](const Ref<NetworkComponent>& part) { return part->GetNetworkObject() != this; });
    return parts;
}

WireWriter NetworkObject::BeginMessage() const {
    // Enough for a movement sample or an animator's command with its id.
    constexpr size_t usualMessage = 48;
    WireWriter body(usualMessage);
    StartMessage(body, id);
    return body;
}

void NetworkObject::PostToObservers(MessageKind kind, const WireWriter& body) const {
    // The message is framed once and the same frame is posted to each observer.
    const Outbox::Framed message(kind, body);
    for (const Connection& observer : observers)
        observer.Record()->outbox.Post(message);
}

void NetworkObject::PostStream(MessageKind kind, const WireWriter& body, Channel channel) const {
    if (ownedHere)
        return Service<NetworkClient>().Post(kind, body, channel);
    const Outbox::Framed message(kind, body);
    for (const Connection& observer : observers)
        if (observer != owner)
            observer.Record()->outbox.Post(message, channel);
}

void NetworkObject::RunHooks(const std::vector<Ref<NetworkComponent>>& parts, void (NetworkComponent::*hook)(),
                             int spawnId) const {
    // A hook may despawn the object, or end the connection.
    for (const Ref<NetworkComponent>& part : parts) {
        // A despawn sets the id to -1 and a respawn gives another, so the remaining hooks of the
        // old life are skipped in both cases. Components being destroyed miss their hooks, except
        // while stopping, when they are still owed the stop hook.
        if (id != spawnId || !part || (part->IsBeingDestroyed() && !stopping))
            continue;
        NetworkComponent& component = *part;
        try {
            (component.*hook)();
        } catch (...) {
            // An exception ends only this component's hook; the next one still gets its turn.
            LogCurrentException(TypeName(typeid(component)));
        }
    }
}

void NetworkObject::Register(int spawnId, const Connection& spawnOwner, bool isOwnedHere) {
    // The object may be registered before its own creation hook has run, and the indices must
    // exist by then.
    OnCreate();
    id = spawnId;
    owner = spawnOwner;
    ownedHere = isOwnedHere;
    transform = GetComponent<NetworkTransform>();
    animator = GetComponent<NetworkAnimator>();
    conditions = GetComponent<NetworkObserver>();
    if (conditions)
        conditions->Bind(*this);
    Service<NetworkManager>().Index(id, *this);
    if (owner) {
        owner.Record()->objects.emplace_back(this);
        owner.Record()->ObjectsChanged();
    }
}

void NetworkObject::StartOnServer() {
    RunHooks(std::vector(Parts()), &NetworkComponent::OnStartServer, id);
}

void NetworkObject::StartOnClient(WireReader& state) {
    const int spawnId = id;
    // `auto` makes a copy here, which the hooks cannot change by altering the hierarchy.
    const auto parts = Parts();
    RunHooks(parts, &NetworkComponent::OnStartClient, spawnId);
    if (ownedHere)
        RunHooks(parts, &NetworkComponent::OnStartOwner, spawnId);
    if (id != spawnId)
        return;

    // Values are announced only after every component's state has been read, so a handler can look
    // at the other components and find them up to date. A handler may also despawn the object,
    // hence the check of the id before each value.
    for (const Ref<NetworkComponent>& part : ReadState(state))
        for (size_t i = 0; id == spawnId && part && i < part->syncValues.size(); ++i)
            part->syncValues[i]->handler(*part->syncValues[i], SyncValue::Request::AnnounceAll, nullptr, nullptr);
}

void NetworkObject::Stop() {
    // `stopping` keeps a stop hook that despawns or destroys the object from starting a second
    // stop inside the first.
    if (!IsSpawned() || std::exchange(stopping, true))
        return;
    RunHooks(std::vector(Parts()), App().IsServer() ? &NetworkComponent::OnStopServer : &NetworkComponent::OnStopClient,
             id);
    stopping = false;
    Unregister();
}

void NetworkObject::Unregister() {
    if (!IsSpawned())
        return;
    // This must come while the id and the observers are still in place: the message carries the
    // one and is addressed by the other.
    PostToObservers(MessageKind::Despawn, BeginMessage());
    observers.clear();
    ObserversChanged();
    if (owner) {
        // Only the owner's list lets go of the object, and entries that have become null are swept
        // out with it; `owner` itself is kept.
        std::erase_if(owner.Record()->objects, [this](const auto& owned) { return !owned || owned == this; });
        owner.Record()->ObjectsChanged();
    }
    // The id is -1 before `Unindex` runs, so a later call, such as the destructor's, returns at
    // once.
    Service<NetworkManager>().Unindex(std::exchange(id, -1));
}

void NetworkObject::WriteState(WireWriter& writer, WireWriter& state) const {
    for (const Ref<NetworkComponent>& part : Parts()) {
        state.Clear();
        for (SyncValue* value : part->syncValues)
            value->handler(*value, SyncValue::Request::WriteAll, &state, nullptr);
        part->WriteState(state);
        // A component with nothing to say takes no space, and the reader leaves it as it is.
        if (state.Empty())
            continue;
        writer.WriteUInt32(part->Key());
        writer.WriteBlock(state.Bytes());
    }
}

std::vector<Ref<NetworkComponent>> NetworkObject::ReadState(WireReader& reader) const {
    std::vector<Ref<NetworkComponent>> read;
    while (!reader.AtEnd()) {
        const Ref<NetworkComponent> part = PartWithKey(reader.ReadUInt32());
        // The block is read even if no component has the key, which moves the reader on to the
        // next one.
        WireReader state(reader.ReadBlock());
        if (!part)
            continue;
        for (SyncValue* value : part->syncValues)
            value->handler(*value, SyncValue::Request::ReadAll, nullptr, &state);
        part->ReadState(state);
        // A component whose state does not finish cleanly is not among those returned, so
        // `StartOnClient` announces none of its values.
        if (state.Finish())
            read.push_back(part);
        else
            reader.Fail(state.Error());
    }
    return read;
}

void NetworkObject::ReceiveValue(WireReader& reader) const {
    const Ref<NetworkComponent> part = PartWithKey(reader.ReadUInt32());
    const uint8_t index = reader.ReadByte();
    if (!part)
        return;
    // With three values, 0 to 2 are accepted and 3 fails. An unknown component, by contrast, is
    // passed over without an error.
    if (index >= part->syncValues.size())
        return reader.Fail("there is no such synchronised value");
    SyncValue& value = *part->syncValues[index];
    value.handler(value, SyncValue::Request::ReadChange, nullptr, &reader);
}

void NetworkObject::ReceiveStream(MessageKind kind, WireReader& reader) const {
    if (kind == MessageKind::Motion && transform)
        transform->Receive(reader);
    else if (kind == MessageKind::Animation && animator)
        animator->Receive(reader);
}

void NetworkObject::ReceiveSample(const MotionSample& sample) const {
    if (transform)
        transform->Take(sample);
}

uint16_t NetworkObject::LatestSampleTime() const {
    return transform ? transform->latest.time : 0;
}

}  // namespace engine
