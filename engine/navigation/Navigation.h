#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavAgent.h"

namespace engine {

class AvoidanceObstacle;
class NavAgent;
class NavMesh;
class Route;

/// An application's navigation meshes and local avoidance. It moves every agent once a frame,
/// after the components' frame calls.
class Navigation {
public:
    Navigation();
    ~Navigation();

    /// Nothing when no loaded mesh comes that near.
    std::optional<Vec3> NearestWalkable(Vec3 point, float within = 100) const;

private:
    friend class AvoidanceObstacle;
    friend class NavAgent;
    friend class NavSurface;

    void Add(std::shared_ptr<const NavMesh> mesh);
    void Remove(const std::shared_ptr<const NavMesh>& mesh);
    /// A route that starts at the nearest walkable point; null if there is none.
    std::unique_ptr<Route> RouteAt(Vec3 point, float within) const;
    void MoveAgents();
    /// Brings every obstacle's velocity up to date, and puts each into `into`, if given, by its place in the list.
    void FollowObstacles(float delta, std::span<Crowd::Member> into);
    /// The velocity that each agent that means to walk would take with nobody about, into `intents`, on the engine's
    /// threads for those with a route.
    void WishOnThreads(float delta);
    /// The crowd's advice for each agent, into `advices`.
    void Advise();
    /// The first half of each agent's move, into `moves`, on the engine's threads for those that stride alone.
    void Stride(float delta);

    std::vector<std::shared_ptr<const NavMesh>> meshes;
    std::vector<Ref<NavAgent>> agents;
    std::vector<Ref<AvoidanceObstacle>> obstacles;
    std::unique_ptr<Crowd> crowd;
    /// For each agent in this frame, whether it means to walk, and if so whether its wish was worked out on the
    /// engine's threads, and the wish.
    struct Intent {
        bool walks = false;
        bool wished = false;
        Vec3 wish{0};
    };
    std::vector<Intent> intents;
    /// For each agent in this frame, where it is headed, or nothing if it takes no advice; and the advice.
    std::vector<std::optional<Vec3>> goals;
    std::vector<Crowd::Advice> advices;
    /// By agent, whether it strode on the engine's threads in this frame, one byte each, and where to.
    std::vector<char> strode;
    std::vector<std::optional<NavAgent::Move>> moves;
    /// Where each run of strides lists what its rays may meet.
    std::vector<std::vector<int>> rooms;
    /// By obstacle, whether it was followed on the engine's threads in this frame; one byte each, so that each thread
    /// writes only its own.
    std::vector<char> followed;
};

}  // namespace engine
