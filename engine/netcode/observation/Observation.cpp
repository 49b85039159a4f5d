#include "engine/netcode/observation/Observation.h"

#include <algorithm>
#include <ranges>

#include "engine/base/WorkerPool.h"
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
/// There is a moment for each frame of the interval, halfway between two frames, so that every frame takes one
/// share of the objects; with more moments than frames, some frames would take two. Without a set frame rate
/// there are sixteen.
double NextTurn(int id) {
    const int framesPerInterval = static_cast<int>(std::lround(checkInterval * App().targetFrameRate));
    const int turns = framesPerInterval > 0 ? std::min(framesPerInterval, 64) : 16;
    const double offset = checkInterval * ((id % turns) + 0.5) / turns;
    return (std::floor((Time().now - offset) / checkInterval) + 1) * checkInterval + offset;
}

const Object* ObjectOf(const Ref<NetworkObject>& own) {
    return own ? &own->GetObject() : nullptr;
}

bool IsTimed(const std::shared_ptr<ObserverCondition>& condition) {
    return condition->GetConditionType() == ObserverCondition::Type::Timed;
}

}  // namespace

void Observation::Refresh(NetworkObject& object) {
    Refresh(object, nullptr);
}

void Observation::Refresh(NetworkObject& object, const Turn* turn) {
    // What was settled holds while the object has the observers that it had then; a hook that changed them falls
    // back on asking about everyone.
    if (turn && turn->settled && turn->revision == object.observersRevision)
        return Refresh(object, *turn);

    const bool timed = object.conditions && std::ranges::any_of(object.conditions->conditions, IsTimed);
    Schedule(object, timed ? NextTurn(object.Id()) : std::numeric_limits<double>::infinity());

    ++search;
    const Subject subject = SubjectOf(object);
    for (size_t i = object.observers.size(); i-- > 0;) {
        const Connection& observer = object.observers[i];
        observer.Record()->lastSearch = search;
        if (!ShouldObserve(subject, observer, true)) {
            Hide(object, observer);
            object.observers.erase(object.observers.begin() + static_cast<ptrdiff_t>(i));
            object.ObserversChanged();
        }
    }

    // The lists are kept from one object to the next, so that a refresh allocates nothing; one that runs
    // inside another (from a spawn's own hooks) starts lists of its own.
    std::vector<const Connection*> candidates = std::move(candidateList);
    std::vector<Connection> distant = std::move(distantList);
    SpawnMessage message = LendSpawnMessage();
    FindCandidates(object, candidates, distant);
    for (const Connection* candidate : candidates)
        if (candidate->IsActive() && std::exchange(candidate->Record()->lastSearch, search) != search &&
            ShouldObserve(subject, *candidate, false))
            Show(object, *candidate, message);
    candidateList = std::move(candidates);
    distantList = std::move(distant);
    Keep(std::move(message));
}

void Observation::Refresh(NetworkObject& object, const Turn& turn) {
    const bool timed = std::ranges::any_of(object.conditions->conditions, IsTimed);
    Schedule(object, timed ? NextTurn(object.Id()) : std::numeric_limits<double>::infinity());

    // From the last, so that taking one out moves only those already done.
    const Subject subject = SubjectOf(object);
    for (const uint32_t unsure : turn.unsure | std::views::reverse) {
        const auto i = static_cast<ptrdiff_t>(unsure & ~dropped);
        const Connection& observer = object.observers[static_cast<size_t>(i)];
        if ((unsure & dropped) != 0 || !ShouldObserve(subject, observer, true)) {
            Hide(object, observer);
            object.observers.erase(object.observers.begin() + i);
            object.ObserversChanged();
        }
    }

    // In the order in which a search of all candidates meets them: the owner, those near, the distant ones. Each
    // is asked about once, and none who observed the object already; the threads have sorted out those near.
    std::vector<Connection> distant = std::move(distantList);
    distant = std::ranges::min(object.conditions->conditions, {}, &ObserverCondition::Reach)->DistantCandidates();
    SpawnMessage message = LendSpawnMessage();
    const Connection& owner = object.Owner();
    if (!turn.ownerObserves && owner.IsActive())
        Show(object, owner, message);
    for (size_t i = 0; i < turn.fresh.size(); ++i)
        if (turn.freshSure[i] || ShouldObserve(subject, *turn.fresh[i], false))
            Show(object, *turn.fresh[i], message);
    for (auto candidate = distant.begin(); candidate != distant.end(); ++candidate) {
        const ConnectionRecord* record = candidate->Record();
        const auto same = [record](const Connection* near) { return near->Record() == record; };
        if (candidate->IsActive() && record != owner.Record() && !std::ranges::count(turn.observers, record) &&
            std::ranges::none_of(turn.near, same) && std::find(distant.begin(), candidate, *candidate) == candidate &&
            ShouldObserve(subject, *candidate, false))
            Show(object, *candidate, message);
    }
    distantList = std::move(distant);
    Keep(std::move(message));
}

void Observation::Refresh(const Connection& connection) {
    SpawnMessage message = LendSpawnMessage();
    for (const Ref<NetworkObject>& object : manager.SpawnedObjects()) {
        const bool observes = object->IsObservedBy(connection);
        if (ShouldObserve(SubjectOf(*object), connection, observes) == observes)
            continue;
        if (observes) {
            Hide(*object, connection);
            std::erase(object->observers, connection);
            object->ObserversChanged();
        } else if (connection.IsActive()) {
            message.bytes.Clear();
            Show(*object, connection, message);
        }
    }
    Keep(std::move(message));
}

void Observation::RefreshDue() {
    const double now = Time().now;
    size_t due = 0;
    sureWithin.clear();
    const auto take = [&](NetworkObject& object) {
        if (turns.size() == due)
            turns.emplace_back();
        Turn& turn = turns[due++];
        turn.object = &object;
        turn.owner = object.Owner().Record();
        turn.position = object.Position();
        turn.reach = std::numeric_limits<float>::infinity();
        turn.firstSure = sureWithin.size();
        turn.sureCount = 0;
        turn.stamp = ++stamps;
        turn.settled = false;
        const auto* conditions = object.conditions ? &object.conditions->conditions : nullptr;
        if (!conditions || conditions->empty())
            return;
        const Subject subject = SubjectOf(object);
        turn.sceneId = subject.sceneId;
        turn.everywhere = subject.everywhere;
        turn.reach = std::ranges::min(*conditions, {}, &ObserverCondition::Reach)->Reach();
        for (const auto& condition : *conditions)
            if (const auto within = condition->MetWithin())
                sureWithin.push_back(*within);
        if (sureWithin.size() - turn.firstSure == conditions->size())
            turn.sureCount = conditions->size();
        else
            sureWithin.resize(turn.firstSure);
    };
    // In the order of their ids; nearly all have one that indexes them flat.
    const auto& spawned = manager.spawned;
    const auto below = spawned.lower_bound(0);
    for (auto entry = spawned.begin(); entry != below; ++entry)
        if (entry->second && entry->second->nextObserverCheck <= now)
            take(*entry->second);
    const std::vector<double>& checks = manager.observerCheckById;
    for (size_t id = 0; id < checks.size(); ++id)
        if (checks[id] <= now)
            if (const Ref<NetworkObject>& object = manager.byId[id])
                take(*object);
    for (auto entry = spawned.lower_bound(static_cast<int>(checks.size())); entry != spawned.end(); ++entry)
        if (entry->second && entry->second->nextObserverCheck <= now)
            take(*entry->second);
    if (due == 0)
        return;

    // The threads read only what is taken down here: the grid, the places, the turns.
    const bool searches = std::ranges::any_of(turns.begin(), turns.begin() + static_cast<ptrdiff_t>(due),
                                              [](const Turn& turn) { return !std::isinf(turn.reach); });
    PlaceConnections(searches && gridFrame != Time().frame);
    WorkerPool& workers = App().Workers();
    const size_t chunks = std::min(due, static_cast<size_t>(workers.Threads()) * 4);
    if (seenByChunk.size() < chunks)
        seenByChunk.resize(chunks);
    for (std::vector<uint64_t>& seen : seenByChunk)
        seen.resize(std::max(seen.size(), connections.size()));
    workers.Run(chunks, [&](size_t chunk) {
        for (size_t i = chunk * due / chunks, end = (chunk + 1) * due / chunks; i < end; ++i)
            Settle(turns[i], seenByChunk[chunk]);
    });

    for (size_t i = 0; i < due; ++i)
        Refresh(*turns[i].object, &turns[i]);
}

void Observation::Schedule(NetworkObject& object, double next) {
    object.nextObserverCheck = next;
    if (object.Id() >= 0 && object.Id() < std::ssize(manager.observerCheckById))
        manager.observerCheckById[static_cast<size_t>(object.Id())] = next;
}

void Observation::PlaceConnections(bool rebuildGrid) {
    ++placing;
    const uint64_t moment = Time().Moment();
    WorkerPool& workers = App().Workers();
    const size_t count = connections.size();
    const size_t shares = workers.ChunksOf(count, 4);
    if (placedShares.size() < shares)
        placedShares.resize(shares);
    workers.RunOrLeave(shares, [&](size_t share, bool alone) {
        return Place(share, share * count / shares, (share + 1) * count / shares, moment, rebuildGrid, alone);
    });
    if (rebuildGrid) {
        // In the order of the connections, as one walk over them would lay it out.
        gridPlacings.clear();
        for (size_t share = 0; share < shares; ++share)
            gridPlacings.insert(gridPlacings.end(), placedShares[share].grid.begin(), placedShares[share].grid.end());
        grid.Rebuild(gridPlacings);
        gridFrame = Time().frame;
    }
}

bool Observation::Place(size_t share, size_t first, size_t end, uint64_t moment, bool rebuildGrid, bool alone) {
    std::vector<Vec3>& places = placedShares[share].places;
    std::vector<ConnectionGrid::Placing>& gridPart = placedShares[share].grid;
    places.clear();
    gridPart.clear();
    for (size_t index = first; index < end; ++index) {
        const Connection& connection = connections[index];
        ConnectionRecord& record = *connection.Record();
        if (!record.TakeViewpoint(moment, alone))
            return false;
        record.placing = placing;
        record.placeIndex = static_cast<uint32_t>(index);
        record.placeShare = static_cast<uint32_t>(share);
        record.firstPlace = static_cast<uint32_t>(places.size());
        // As a distance condition measures: from the viewpoint, and from every other object as it stands now. The
        // grid takes every object that is there, each read once for both; the places stop at one that is not.
        if (record.viewpoint)
            places.push_back(*record.viewpoint);
        bool told = true;
        for (size_t i = 0; i < record.objects.size() && (told || rebuildGrid); ++i) {
            // The first is read where the viewpoint was, without the list's room or the component.
            const Object* const own = i == 0 ? record.ViewpointNode() : ObjectOf(record.objects[i]);
            if (!own) {
                told = told && i == 0;
                continue;
            }
            if (alone && own->Parent())
                return false;
            const Vec3 position = own->Position();
            if (rebuildGrid)
                gridPart.push_back({position, &connection});
            if (i > 0 && told)
                places.push_back(position);
        }
        record.placeCount =
            told ? static_cast<uint32_t>(places.size() - record.firstPlace) : ConnectionRecord::unplaced;
    }
    return true;
}

void Observation::Settle(Turn& turn, std::vector<uint64_t>& seen) const {
    turn.observers.clear();
    turn.unsure.clear();
    turn.near.clear();
    turn.fresh.clear();
    turn.freshSure.clear();
    turn.ownerObserves = false;
    if (std::isinf(turn.reach))
        return;
    // Only connections placed now have a place in `seen`; every connection is, unless it has gone.
    const auto placed = [&](const ConnectionRecord& record) { return record.placing == placing; };
    const auto inScene = [&](const ConnectionRecord& record) {
        return record.sceneId != 0 && (record.sceneId == turn.sceneId || turn.everywhere);
    };
    if (turn.owner) {
        if (!placed(*turn.owner))
            return;
        seen[turn.owner->placeIndex] = turn.stamp;
    }
    turn.revision = turn.object->observersRevision;
    const std::vector<Connection>& observers = turn.object->observers;
    // Each record lies apart from the others, and what is read of it first would miss the cache for every pair: it is
    // asked for a few pairs ahead, as the relay of movement does.
    constexpr size_t ahead = 8;
    for (uint32_t i = 0; i < observers.size(); ++i) {
        if (i + ahead < observers.size())
            __builtin_prefetch(&observers[i + ahead].Record()->placing);
        const ConnectionRecord& record = *observers[i].Record();
        if (!placed(record))
            return;
        seen[record.placeIndex] = turn.stamp;
        turn.observers.push_back(&record);
        const bool owns = &record == turn.owner;
        turn.ownerObserves |= owns;
        if (!owns && !inScene(record))
            turn.unsure.push_back(i | dropped);
        else if (!owns && !Sure(turn, record, true))
            turn.unsure.push_back(i);
    }
    grid.FindNear(turn.position, turn.reach, turn.near);
    for (size_t i = 0; i < turn.near.size(); ++i) {
        if (i + ahead < turn.near.size()) {
            const ConnectionRecord* const later = turn.near[i + ahead]->Record();
            __builtin_prefetch(&later->active);
            __builtin_prefetch(&later->placing);
        }
        const Connection* const candidate = turn.near[i];
        const ConnectionRecord& record = *candidate->Record();
        // One that is not active is not marked, as a search would not mark it; it is never shown either.
        if (!record.active)
            continue;
        if (!placed(record))
            return;
        if (std::exchange(seen[record.placeIndex], turn.stamp) == turn.stamp || !inScene(record))
            continue;
        turn.fresh.push_back(candidate);
        turn.freshSure.push_back(Sure(turn, record, false));
    }
    turn.settled = true;
}

bool Observation::Sure(const Turn& turn, const ConnectionRecord& connection, bool observesNow) const {
    if (turn.sureCount == 0 || connection.placing != placing || connection.placeCount == ConnectionRecord::unplaced)
        return false;
    const std::span<const Vec3> own(placedShares[connection.placeShare].places.data() + connection.firstPlace,
                                    connection.placeCount);
    for (size_t i = turn.firstSure; i < turn.firstSure + turn.sureCount; ++i) {
        const float distance = observesNow ? sureWithin[i].kept : sureWithin[i].shown;
        // As `DistanceSquared` measures, worked out here, since it is asked of every pair.
        const auto within = [&](Vec3 place) {
            const Vec3 apart = place - turn.position;
            return glm::dot(apart, apart) <= distance * distance;
        };
        if (std::ranges::none_of(own, within))
            return false;
    }
    return true;
}

void Observation::Forget(const Connection& connection) {
    ConnectionRecord& record = *connection.Record();
    for (const Ref<NetworkObject>& object : record.shown) {
        ++forgetSteps;
        if (object && std::erase(object->observers, connection) > 0)
            object->ObserversChanged();
    }
    record.shown = {};
    record.shownTidied = 0;
}

int Observation::SceneId(const std::string& name) {
    if (name.empty())
        return 0;
    return sceneIds.try_emplace(name, static_cast<int>(sceneIds.size()) + 1).first->second;
}

Observation::Subject Observation::SubjectOf(const NetworkObject& object) {
    const Scene& scene = object.GetObject().GetScene();
    // Nearly every object is in the same scene as the last, whose name need not be looked up again.
    if (!lastScene || lastScene.Get() != &scene) {
        lastScene = &scene;
        lastSceneId = SceneId(scene.Name());
    }
    return {object, lastSceneId, &scene == &Service<World>().PersistentScene()};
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

Observation::SpawnMessage Observation::LendSpawnMessage() {
    SpawnMessage message = std::move(spawnMessage);
    message.bytes.Clear();
    return message;
}

void Observation::Show(NetworkObject& networked, const Connection& connection, SpawnMessage& spawn) const {
    WireWriter& message = spawn.bytes;
    if (message.Empty()) {
        // Only objects with an origin are spawned; one whose scene has gone since cannot be told to a newcomer.
        const std::optional<ObjectOrigin> origin = manager.OriginOf(networked);
        if (!origin)
            return;
        const Object& object = networked.GetObject();
        message.Write(SpawnHeader{networked.Id(), *origin, networked.Owner(), object.Position(), object.Rotation(),
                                  object.LocalScale()});
        networked.WriteState(message, spawn.part);
    }
    ConnectionRecord& record = *connection.Record();
    record.outbox.Post(MessageKind::Spawn, message);
    networked.observers.push_back(connection);
    networked.ObserversChanged();
    record.shown.emplace_back(&networked);
    if (record.shown.size() >= 2 * record.shownTidied + 64) {
        std::erase_if(record.shown,
                      [&](const Ref<NetworkObject>& object) { return !object || !object->IsObservedBy(connection); });
        std::ranges::sort(record.shown, {}, [](const Ref<NetworkObject>& object) { return object.Get(); });
        const auto repeated =
            std::ranges::unique(record.shown, {}, [](const Ref<NetworkObject>& object) { return object.Get(); });
        record.shown.erase(repeated.begin(), repeated.end());
        record.shownTidied = record.shown.size();
    }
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
        for (const Connection& connection : connections)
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
    for (const Connection& connection : connections)
        Gather(connection);
    grid.Rebuild(gridPlacings);
    return grid;
}

void Observation::Gather(const Connection& connection) {
    for (const Ref<NetworkObject>& owned : connection.Objects())
        if (owned)
            gridPlacings.push_back({owned->Position(), &connection});
}

}  // namespace engine
