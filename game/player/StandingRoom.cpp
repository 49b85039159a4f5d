#include "game/player/StandingRoom.h"

#include "engine/content/Layers.h"
#include "engine/physics/Physics.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/player/PlayerComponents.h"

namespace {

// The body of "Player/Player": its controller's radius and height.
constexpr float BodyRadius = 0.3f;
constexpr float BodyHeight = 1.8f;
// Two bodies nearer than this side by side would be drawn one in the other.
constexpr float Apart = 2 * BodyRadius + 0.1f;

// Scenery and the bodies of townspeople are in the way; the ground and walls are stood on.
LayerMask Solid() {
    return Layers::Mask({"Default", "NPC"});
}

LayerMask Floor() {
    return Layers::Mask({"Ground", "Wall"});
}

// Rings of places round a taken one, nearest first.
constexpr float RingStep = 1;
constexpr int Rings = 5;
constexpr int PlacesPerRing = 8;
// How far a place on a ring may lie above or below the wanted one and still count as the same ground.
constexpr float Climb = 1.5f;

bool OverlapsAPlayer(Vec3 feet, const PlayerComponents* self) {
    for (const auto& [conn, player] : Server().PlayersDictionary) {
        if (!player || &*player == self)
            continue;
        const Vec3 other = player->Position();
        const float across = Length(Vec2(other.x - feet.x, other.z - feet.z));
        if (across < Apart && std::abs(other.y - feet.y) < BodyHeight)
            return true;
    }
    return false;
}

bool OverlapsSomethingSolid(Vec3 feet) {
    // Spheres stacked up the body, the lowest lifted clear of the ground that it stands on.
    for (const float height : {BodyRadius + 0.05f, BodyHeight / 2, BodyHeight - BodyRadius})
        if (Physics::CheckSphere(feet + Axis::Up * height, BodyRadius, Solid(), Triggers::Ignore))
            return true;
    return false;
}

/// The ground under a place on a ring, or nothing when it is far above or below the wanted place.
std::optional<Vec3> GroundAt(Vec3 place, float wantedHeight) {
    const Vec3 top = place + Axis::Up * Climb;
    const auto hit = Physics::Raycast(top, -Axis::Up, 2 * Climb, Floor(), Triggers::Ignore);
    if (!hit || std::abs(hit->point.y - wantedHeight) > Climb)
        return std::nullopt;
    return hit->point;
}

}  // namespace

namespace StandingRoom {

bool IsFree(Vec3 feet, const PlayerComponents* self) {
    return !OverlapsAPlayer(feet, self) && !OverlapsSomethingSolid(feet);
}

Vec3 Near(Vec3 wanted, const PlayerComponents* self) {
    if (IsFree(wanted, self))
        return wanted;
    for (int ring = 1; ring <= Rings; ++ring) {
        for (int i = 0; i < PlacesPerRing; ++i) {
            const float angle = 2 * Pi * float(i) / PlacesPerRing;
            const Vec3 place = wanted + Vec3(std::sin(angle), 0, std::cos(angle)) * (RingStep * float(ring));
            const std::optional<Vec3> ground = GroundAt(place, wanted.y);
            if (ground && IsFree(*ground, self))
                return *ground;
        }
    }
    return wanted;
}

}  // namespace StandingRoom
