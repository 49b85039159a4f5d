#include "engine/navigation/Navigation.h"

#include "engine/base/WorkerPool.h"
#include "engine/navigation/AvoidanceObstacle.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/Route.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Simulation.h"

namespace engine {

Navigation::Navigation() : crowd(std::make_unique<Crowd>()) {
    App().AddSystem(Phase::Update, [this] { MoveAgents(); }, "navigation");
}

Navigation::~Navigation() = default;

std::optional<Vec3> Navigation::NearestWalkable(Vec3 point, float within) const {
    const auto route = RouteAt(point, within);
    return route ? std::optional(route->Position()) : std::nullopt;
}

void Navigation::Add(std::shared_ptr<const NavMesh> mesh) {
    meshes.push_back(std::move(mesh));
    for (const Ref<NavAgent>& agent : agents)
        agent->LoseRoute();
}

void Navigation::Remove(const std::shared_ptr<const NavMesh>& mesh) {
    meshes.erase(std::ranges::find(meshes, mesh));
    for (const Ref<NavAgent>& agent : agents)
        agent->LoseRoute();
}

std::unique_ptr<Route> Navigation::RouteAt(Vec3 point, float within) const {
    std::unique_ptr<Route> route;
    for (const auto& mesh : meshes) {
        if (const auto place = mesh->Nearest(point, within)) {
            within = Distance(place->point, point);
            route = std::make_unique<Route>(mesh, *place);
        }
    }
    return route;
}

void Navigation::MoveAgents() {
    // The obstacles are followed in every frame, heeded or not, so that each one's velocity spans its last move.
    const float delta = Time().delta;
    if (agents.empty() || delta <= 0) {
        FollowObstacles(delta, {});
        return;
    }

    std::vector<Crowd::Member>& members = crowd->Everyone();
    members.reserve(agents.size() + obstacles.size());
    goals.clear();
    LayerMask ground;
    intents.resize(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ground.bits |= agents[i]->groundMask.bits;
        intents[i] = {agents[i]->Intend()};
    }
    WishOnThreads(delta);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const Ref<NavAgent>& agent = agents[i];
        Intent& intent = intents[i];
        if (intent.walks && !intent.wished)
            intent.wish = agent->Wish(delta);
        const Vec3 wish = intent.walks ? intent.wish : Vec3(0);
        const bool movable = agent->avoidance && agent->maxSpeed > 0 && !agent->IsCarried();
        members.push_back({.position = agent->Where(),
                           .velocity = agent->velocity,
                           .wish = wish,
                           .radius = agent->radius,
                           .givesWay = movable && !agent->isStopped,
                           .movable = movable,
                           .hemmedIn = agent->hemmedIn,
                           .aside = agent->aside,
                           .topSpeed = agent->maxSpeed,
                           .body = &agent->GetObject(),
                           .meets = agent->followed.Get()});
        // One that is carried takes no advice; no agent's move below changes another's destination or body.
        goals.push_back(agent->IsCarried() ? std::nullopt : std::optional(agent->Destination()));
    }
    members.resize(agents.size() + obstacles.size());
    FollowObstacles(delta, std::span(members).subspan(agents.size()));
    crowd->Gather();
    Advise();
    const std::uint64_t groundAsSeen = Physics::SolidChanges(ground);
    Stride(delta);

    bool groundMoved = false;
    for (int i = 0; i < std::ssize(agents); ++i) {
        if (!goals[i])
            continue;
        NavAgent& agent = *agents[i];
        const Crowd::Advice& advice = advices[i];
        agent.crowdedOut |= advice.goalIsTaken && agent.stopsAtCrowd && !agent.following;
        if (!strode[i]) {
            agent.Advance(advice);
        } else if (std::optional<NavAgent::Move>& move = moves[i]) {
            // Where an agent before it has moved a piece of the ground, the ground is looked for again, as it would
            // have been had every agent moved in turn.
            if (groundMoved)
                move->ground = agent.GroundHeight(move->spot);
            agent.Step(*move, advice.velocity, delta);
        }
        // What the move disturbed is placed while its records are at hand, rather than by the next search.
        groundMoved = groundMoved || Physics::SolidChanges(ground) != groundAsSeen;
    }
}

void Navigation::WishOnThreads(float delta) {
    // What lies ahead is measured over each agent's own corridor, and the mesh is only read.
    WorkerPool& workers = App().Workers();
    const std::size_t count = agents.size();
    const std::size_t runs = workers.ChunksOf(count, 1);
    workers.Run(runs, [&](std::size_t run) {
        for (std::size_t i = run * count / runs, end = (run + 1) * count / runs; i < end; ++i) {
            NavAgent& agent = *agents[i];
            if (intents[i].walks && (intents[i].wished = agent.HasRoute()))
                intents[i].wish = agent.Wish(delta);
        }
    });
}

void Navigation::Stride(float delta) {
    // Every solid stands placed, so the rays to the ground read the collision space alone; and each agent that
    // strides alone reads and writes only itself, its route and its object.
    const CollisionSpace& space = Service<Simulation>().space;
    WorkerPool& workers = App().Workers();
    const std::size_t count = agents.size();
    const std::size_t runs = workers.ChunksOf(count, 1);
    for (const auto& mesh : meshes)
        mesh->KeepLanes(runs);
    rooms.resize(std::max(rooms.size(), runs));
    moves.assign(count, std::nullopt);
    strode.assign(count, false);
    workers.Run(runs, [&](std::size_t run) {
        for (std::size_t i = run * count / runs, end = (run + 1) * count / runs; i < end; ++i) {
            NavAgent& agent = *agents[i];
            if (!goals[i] || !(strode[i] = agent.StridesAlone()))
                continue;
            const Crowd::Advice& advice = advices[i];
            if ((moves[i] = agent.Stride(advice, delta, run)))
                moves[i]->ground = agent.GroundHeight(moves[i]->spot, space, rooms[run]);
        }
    });
}

void Navigation::FollowObstacles(float delta, std::span<Crowd::Member> into) {
    const auto follow = [&](std::size_t i) {
        AvoidanceObstacle& obstacle = *obstacles[i];
        const Vec3 position = obstacle.Follow(delta);
        if (!into.empty())
            into[i] = {.position = position,
                       .velocity = obstacle.velocity,
                       .wish = obstacle.velocity,
                       .radius = obstacle.radius,
                       .heedless = obstacle.heedless,
                       .body = obstacle.body};
    };
    // Each follows its own object, and most read it from far out in memory, so they are followed on the engine's
    // threads; those that share their object or read a parent's wait for the main thread.
    WorkerPool& workers = App().Workers();
    const std::size_t count = obstacles.size();
    const std::size_t runs = workers.ChunksOf(count, 1);
    followed.assign(count, false);
    workers.Run(runs, [&](std::size_t run) {
        for (std::size_t i = run * count / runs, end = (run + 1) * count / runs; i < end; ++i)
            if ((followed[i] = obstacles[i]->FollowsAlone()))
                follow(i);
    });
    for (std::size_t i = 0; i < count; ++i)
        if (!followed[i])
            follow(i);
}

void Navigation::Advise() {
    // The crowd is only read here, so every agent's advice is worked out on the engine's threads before the first
    // of them moves, as each would be just before its own move: what they read was gathered before any moved.
    WorkerPool& workers = App().Workers();
    const std::size_t count = agents.size();
    const std::size_t runs = workers.ChunksOf(count, 1);
    advices.resize(count);
    crowd->KeepLanes(runs);
    workers.Run(runs, [&](std::size_t run) {
        for (std::size_t i = run * count / runs, end = (run + 1) * count / runs; i < end; ++i)
            if (goals[i])
                advices[i] = crowd->Advise(static_cast<int>(i), *goals[i], run);
    });
}

}  // namespace engine
