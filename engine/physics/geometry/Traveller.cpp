#include "engine/physics/geometry/Traveller.h"

#include <glm/geometric.hpp>

namespace engine::geometry {
namespace {

/// Nothing comes closer than this, so that a ray down from the feet starts above the ground.
constexpr double Gap = 0.009;
/// A stop leaves this much more, so that the seams of a flat floor or wall are passed without a bump.
constexpr double Slack = 0.001;
constexpr int MaxSlides = 5;
constexpr DVec3 Up{0, 1, 0};

DVec3 Flat(DVec3 v) {
    return {v.x, 0, v.z};
}

bool IsNothing(DVec3 motion) {
    return glm::dot(motion, motion) < 1e-18;
}

/// A shade more than the part that goes into the plane is taken away, so rounding cannot meet it again.
DVec3 Along(DVec3 motion, DVec3 normal) {
    return motion - normal * (std::min(glm::dot(motion, normal), 0.0) * 1.0001);
}

}  // namespace

Traveller::Traveller(Solid convex, std::span<const Solid* const> obstacles)
    : shape(std::move(convex)), obstacles(obstacles) {}

/// Moves up to the first obstacle, and leaves in `motion` what remains.
std::optional<Traveller::Touch> Traveller::Advance(DVec3& motion) {
    std::optional<Touch> touch;
    double fraction = 1;
    for (int i = 0; i < std::ssize(obstacles); ++i) {
        const auto impact = Sweep(shape, motion, *obstacles[i], Gap);
        if (impact && (!touch || impact->fraction < fraction)) {
            fraction = impact->fraction;
            touch = Touch{i, impact->point, impact->normal};
        }
    }
    if (touch) {
        fraction = std::max(fraction + Slack / glm::dot(motion, touch->normal), 0.0);
        touches.push_back(*touch);
    }
    shape.position += motion * fraction;
    motion *= 1 - fraction;
    return touch;
}

void Traveller::RiseOutOfTerrain() {
    const Aabb box = shape.Bounds();
    const DVec3 top{shape.position.x, box.max.y, shape.position.z};
    for (const Solid* obstacle : obstacles) {
        if (!obstacle->surface || !obstacle->surface->IsTerrain())
            continue;
        if (const auto ground = Sweep(Solid::Sphere(top, 0), {0, box.min.y - box.max.y, 0}, *obstacle))
            shape.position.y += ground->point.y - box.min.y + Gap + Slack;
    }
}

void Traveller::Escape() {
    RiseOutOfTerrain();
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool clear = true;
        for (int i = 0; i < std::ssize(obstacles); ++i) {
            const auto contact = FindContact(shape, *obstacles[i], Gap / 2);
            if (!contact)
                continue;
            clear = false;
            touches.push_back({i, contact->point, contact->normal});
            Slide(contact->normal * (Gap + Slack - contact->distance));
        }
        if (clear)
            return;
    }
}

void Traveller::Slide(DVec3 motion) {
    std::optional<DVec3> earlierNormal;
    for (int i = 0; i < MaxSlides && !IsNothing(motion); ++i) {
        const auto touch = Advance(motion);
        if (!touch)
            return;
        motion = Along(motion, touch->normal);
        if (earlierNormal && glm::dot(motion, *earlierNormal) < 0) {
            const DVec3 crease = glm::cross(*earlierNormal, touch->normal);
            motion = IsNothing(crease) ? DVec3(0) : crease * (glm::dot(motion, crease) / glm::dot(crease, crease));
        }
        earlierNormal = touch->normal;
    }
}

bool Traveller::Walk(DVec3 motion, const Gait& gait) {
    if (motion.y > 0)
        Slide(Up * motion.y);

    const Traveller start = *this;
    if (const bool blocked = !WalkSideways(Flat(motion), gait); blocked && motion.y <= 0) {
        Traveller stepping = start;
        if (stepping.StepUp(Flat(motion), gait, Position()))
            *this = std::move(stepping);
    }
    return motion.y < 0 && Descend(-motion.y, gait);
}

/// Returns false when something too steep was in the way.
bool Traveller::WalkSideways(DVec3 motion, const Gait& gait) {
    const DVec3 wanted = motion;
    bool free = true;
    for (int i = 0; i < MaxSlides && !IsNothing(motion) && glm::dot(motion, wanted) > 0; ++i) {
        const auto touch = Advance(motion);
        if (!touch)
            break;
        const DVec3 normal = touch->normal;
        motion = Flat(motion);
        if (normal.y >= gait.footingNormalY) {
            // Going uphill keeps the heading and costs no speed over the ground.
            motion.y = std::max(-glm::dot(motion, normal) / normal.y, 0.0) * 1.0001;
        } else {
            free = false;
            motion = IsNothing(Flat(normal)) ? DVec3(0) : Along(motion, glm::normalize(Flat(normal)));
        }
    }
    return free;
}

/// Goes up, over and down. Succeeds when that lands on a step and gets further than `rival`.
bool Traveller::StepUp(DVec3 motion, const Gait& gait, DVec3 rival) {
    const DVec3 start = Position();
    const double feet = shape.Bounds().min.y;
    DVec3 rise = Up * gait.stepHeight;
    Advance(rise);
    WalkSideways(motion, gait);
    if (glm::dot(Position() - rival, motion) <= 0.01 * glm::dot(motion, motion))
        return false;
    DVec3 drop = Up * (start.y - Position().y - Gap);
    const auto landing = Advance(drop);
    // With no landing it has cleared something low and thin.
    return !landing || (landing->point.y <= feet + gait.stepHeight && IsFooting(*landing, gait));
}

bool Traveller::Descend(double drop, const Gait& gait) {
    DVec3 motion = -Up * drop;
    const auto touch = Advance(motion);
    if (!touch)
        return false;
    if (!IsFooting(*touch, gait))
        Slide(Along(motion, touch->normal));
    return touch->normal.y > 0.1;
}

/// A round foot on the edge of a step meets it at a steep angle, so the face just beyond the edge decides.
bool Traveller::IsFooting(const Touch& touch, const Gait& gait) const {
    if (touch.normal.y >= gait.footingNormalY)
        return true;
    if (touch.normal.y <= 0 || IsNothing(Flat(touch.normal)))
        return false;
    const DVec3 beyond = touch.point - glm::normalize(Flat(touch.normal)) * 0.01 + Up * 0.02;
    const auto face = Sweep(Solid::Sphere(beyond, 0), -Up * 0.04, *obstacles[touch.obstacle]);
    return face && face->normal.y >= gait.footingNormalY;
}

}  // namespace engine::geometry
