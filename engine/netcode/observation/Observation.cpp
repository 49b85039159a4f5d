#include "engine/netcode/observation/Observation.h"

#include <algorithm>

#include "engine/netcode/NetworkManager.h"
#include "engine/netcode/NetworkObject.h"
#include "engine/netcode/NetworkObserver.h"
#include "engine/netcode/protocol/ConnectionRecord.h"
#include "engine/netcode/protocol/SpawnHeader.h"
#include "engine/netcode/wire/Wire.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr double checkInterval = 0.5;

/// Each object has its own moment in the interval, so that a crowd spawned together is not checked together.
double NextTurn(int id) {
    constexpr int turns = 16;
    const double offset = checkInterval * (id % turns) / turns;
    return (std::floor((Time().now - offset) / checkInterval) + 1) * checkInterval + offset;
}

bool IsTimed(const std::shared_ptr<ObserverCondition>& condition) {
    return condition->GetConditionType() == ObserverCondition::Type::Timed;
}

}  // namespace

void Observation::Refresh(NetworkObject& object) {
    const bool timed = object.conditions && std::ranges::any_of(object.conditions->conditions, IsTimed);
    object.nextObserverCheck = timed ? NextTurn(object.Id()) : std::numeric_limits<double>::infinity();

    ++search;
    const Subject subject = SubjectOf(object);
    for (size_t i = object.observers.size(); i-- > 0;) {
        const Connection& observer = object.observers[i];
        observer.Record()->lastSearch = search;
        if (!ShouldObserve(subject, observer, true)) {
            Hide(object, observer);
            object.observers.erase(object.observers.begin() + static_cast<ptrdiff_t>(i));
        }
    }

    // The lists are kept from one object to the next, so that a refresh allocates nothing; one that runs
    // inside another (from a spawn's own hooks) starts lists of its own.
    std::vector<const Connection*> candidates = std::move(candidateList);
    std::vector<Connection> distant = std::move(distantList);
    FindCandidates(object, candidates, distant);
    WireWriter message;
    for (const Connection* candidate : candidates)
        if (candidate->IsActive() && std::exchange(candidate->Record()->lastSearch, search) != search &&
            ShouldObserve(subject, *candidate, false))
            Show(object, *candidate, message);
    candidateList = std::move(candidates);
    distantList = std::move(distant);
}

void Observation::Refresh(const Connection& connection) {
    for (const Ref<NetworkObject>& object : manager.SpawnedObjects()) {
        const bool observes = object->IsObservedBy(connection);
        if (ShouldObserve(SubjectOf(*object), connection, observes) == observes)
            continue;
        if (observes) {
            Hide(*object, connection);
            std::erase(object->observers, connection);
        } else if (WireWriter message; connection.IsActive()) {
            Show(*object, connection, message);
        }
    }
}

void Observation::RefreshDue() {
    const double now = Time().now;
    for (const auto& [id, object] : manager.spawned)
        if (object && object->nextObserverCheck <= now)
            Refresh(*object);
}

void Observation::Forget(const Connection& connection) {
    for (const auto& [id, object] : manager.spawned)
        if (object)
            std::erase(object->observers, connection);
}

int Observation::SceneId(const std::string& name) {
    if (name.empty())
        return 0;
    return sceneIds.try_emplace(name, static_cast<int>(sceneIds.size()) + 1).first->second;
}

Observation::Subject Observation::SubjectOf(const NetworkObject& object) {
    const Scene& scene = object.GetObject().GetScene();
    return {object, SceneId(scene.Name()), &scene == &Service<World>().PersistentScene()};
}

bool Observation::ShouldObserve(const Subject& subject, const Connection& connection, bool observesNow) {
    const NetworkObject& object = subject.object;
    if (connection == object.Owner())
        return true;
    const int loaded = connection.Record()->sceneId;
    if (loaded == 0 || (subject.sceneId != loaded && !subject.everywhere))
        return false;
    if (!object.conditions)
        return true;

    // A condition that fails changes nothing, and must not keep other objects from their turn.
    bool met = observesNow;
    Guarded("An observer condition", [&] {
        met = std::ranges::all_of(object.conditions->conditions, [&](const auto& condition) {
            return condition->ConditionMet(connection, observesNow);
        });
    });
    return met;
}

void Observation::Hide(const NetworkObject& object, const Connection& connection) {
    connection.Record()->outbox.Post(MessageKind::Despawn, object.BeginMessage());
}

void Observation::Show(NetworkObject& networked, const Connection& connection, WireWriter& message) const {
    if (message.Empty()) {
        // Only objects with an origin are spawned; one whose scene has gone since cannot be told to a newcomer.
        const std::optional<ObjectOrigin> origin = manager.OriginOf(networked);
        if (!origin)
            return;
        const Object& object = networked.GetObject();
        message.Write(SpawnHeader{networked.Id(), *origin, networked.Owner(), object.Position(), object.Rotation(),
                                  object.LocalScale()});
        networked.WriteState(message);
    }
    connection.Record()->outbox.Post(MessageKind::Spawn, message);
    networked.observers.push_back(connection);
}

void Observation::FindCandidates(const NetworkObject& object, std::vector<const Connection*>& candidates,
                                 std::vector<Connection>& distant) {
    candidates.assign(1, &object.Owner());
    distant.clear();

    // All conditions must be met, so the one with the shortest reach bounds the search.
    const ObserverCondition* narrowest = nullptr;
    if (object.conditions && !object.conditions->conditions.empty())
        narrowest = std::ranges::min(object.conditions->conditions, {}, &ObserverCondition::Reach).get();
    if (!narrowest || std::isinf(narrowest->Reach())) {
        for (const auto& [id, connection] : connections)
            candidates.push_back(&connection);
        return;
    }

    Grid().FindNear(object.Position(), narrowest->Reach(), candidates);
    distant = narrowest->DistantCandidates();
    for (const Connection& connection : distant)
        candidates.push_back(&connection);
}

const ConnectionGrid& Observation::Grid() {
    if (std::exchange(gridFrame, Time().frame) == Time().frame)
        return grid;
    gridPlacings.clear();
    for (const auto& [id, connection] : connections)
        for (const Ref<NetworkObject>& owned : connection.Objects())
            if (owned)
                gridPlacings.push_back({owned->Position(), &connection});
    grid.Rebuild(gridPlacings);
    return grid;
}

}  // namespace engine
