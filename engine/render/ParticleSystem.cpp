/*
 * Simulates particle effects and turns them into meshes or textured quads. Each late update moves
 * the live particles and then runs the emitter, whose new ones come from `Spawn`, with `PlaceNew`
 * giving them their start in the effect's own space. They are kept in the world or in that space,
 * as `InWorld` says, so collision and drawing go through `Space` and `Scale` to reach world terms.
 * For a camera `Submit` queues meshes at once or a later call of `Write`; for a canvas `Draw`
 * calls `Write` directly.
 */
#include "engine/render/ParticleSystem.h"

#include <glm/ext/matrix_transform.hpp>

#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderQueue.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem);

namespace {

/// What all the effects of an application share.
struct ParticleCommons {
    // Painted on the first request and then shared. References into the map stay valid while other
    // shapes are added.
    const TexturePtr& TextureOf(ParticleShape shape) {
        TexturePtr& texture = textures[shape];
        if (!texture)
            texture = std::make_shared<Texture>(PaintParticle(shape));
        return texture;
    }

    RandomSource seeds{1};
    std::map<ParticleShape, TexturePtr> textures;
};

// Blends linearly between evenly spread keys: of three, a share of 0.75 gives `at` = 1.5, halfway
// from the second to the third. At share 1 `before` is already the last key, hence the `min`. An
// empty list would make `size() - 1` wrap around, so `Validate` refuses it.
template <class T>
T Sample(const std::vector<T>& keys, float share) {
    const float at = Clamp01(share) * static_cast<float>(keys.size() - 1);
    const auto before = static_cast<std::size_t>(at);
    return Lerp(keys[before], keys[std::min(before + 1, keys.size() - 1)], at - static_cast<float>(before));
}

}  // namespace

// A one-shot that is still emitting starts over, while inactive or disabled effects are left
// alone.
void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& effect : GetComponentsInChildren<ParticleSystem>())
        if (effect->IsActiveAndEnabled() && !(effect->emitting && effect->loop))
            effect->Begin();
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& effect : GetComponentsInChildren<ParticleSystem>())
        effect->emitting = false;
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& effect : GetComponentsInChildren<ParticleSystem>())
        effect->particles.clear();
}

bool ParticleSystem::IsAlive() const {
    return std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(), [](const Ref<ParticleSystem>& effect) {
        return effect->emitting || !effect->particles.empty();
    });
}

// Works whether or not the effect is emitting, and gives up at the first refusal: with 290 of 300
// particles live, `Emit(20)` adds 10.
void ParticleSystem::Emit(int count) {
    while (count-- > 0 && Spawn()) {
    }
}

// Only the place is replaced; the velocity stays the one that the emitter's shape gave.
void ParticleSystem::EmitAt(Vec3 point) {
    if (Particle* particle = Spawn())
        particle->position = InWorld() ? point : GetObject().InverseTransformPoint(point);
}

void ParticleSystem::Validate() const {
    // The clock is taken modulo `duration`, and ages are divided by `lifetime`. Both ends of the
    // range are checked because it may be written in either order.
    if (duration <= 0 || std::min(lifetime.x, lifetime.y) <= 0)
        throw std::invalid_argument("duration and lifetime must be above 0");
    if (colors.empty() || sizes.empty())
        throw std::invalid_argument("colors and sizes need at least one value");
}

void ParticleSystem::OnCreate() {
    // A source of its own keeps the number of particles that one effect draws from changing the
    // look of another.
    random = RandomSource(Service<ParticleCommons>().seeds.Next());
    nextSeed = static_cast<std::uint32_t>(random.Next());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable)
        Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    emitting = false;
    particles.clear();
}

void ParticleSystem::LateUpdate() {
    // In this order every particle is seen for a frame, however short its life.
    if (!particles.empty())
        Move(Time().delta);
    if (emitting)
        RunEmitter(Time().delta);
}

void ParticleSystem::Begin() {
    // Nothing is emitted before the frame's end: a pooled effect is shown first and put in its place after.
    emitting = true;
    burstDue = true;
    clock = -delay;
    owed = 0;
    // Otherwise `rateOverDistance` would also count the way from where the last run ended.
    lastPosition.reset();
}

void ParticleSystem::RunEmitter(float seconds) {
    // Place and clock advance before the return below, so that what is moved during the delay is
    // not owed later. The first call after `Begin` counts as no movement.
    const Vec3 from = std::exchange(lastPosition, Position()).value_or(Position());
    const float before = std::exchange(clock, clock + seconds);
    if (clock < 0)
        return;
    if (std::exchange(burstDue, false))
        Emit(burst);

    // Only time within the round counts: from -0.1 to 0.2 at a rate of 10, 2 particles are owed. A
    // one-shot stops at `duration`; a loop counts on, as its surplus belongs to the next round.
    owed += rate * ((loop ? clock : std::min(clock, duration)) - std::max(before, 0.0f));
    owed += rateOverDistance * Distance(from, Position());
    const int count = FloorToInt(owed);
    // Keeps slow rates exact: 15 a second at 60 frames a second owes 0.25 a frame, which makes one
    // particle every fourth frame.
    owed = glm::fract(owed);
    for (int index = 0; index < count; ++index) {
        // When the effect is full, the rest of this frame's particles are dropped, not owed.
        Particle* particle = Spawn();
        if (!particle)
            break;
        // Spread over the way it came, so that a fast effect leaves a line rather than clumps.
        if (InWorld())
            particle->position += (from - Position()) * (static_cast<float>(index) / static_cast<float>(count));
    }

    if (clock >= duration) {
        // A loop carries the surplus over, so a clock of 1.05 in a round of 1 goes on from 0.05,
        // and its next burst comes with the next call. For a one-shot both flags become false.
        clock = std::fmod(clock, duration);
        emitting = burstDue = loop;
    }
}

// The result points into `particles`, so it holds only until the next particle is added or any are
// erased.
Particle* ParticleSystem::Spawn() {
    if (std::ssize(particles) >= maxParticles)
        return nullptr;
    const auto within = [this](Vec2 range) { return Lerp(range.x, range.y, random.Value()); };
    // Braced values are evaluated in the order written, so changing that order changes what each
    // seed produces.
    Particle& particle = particles.emplace_back(Particle{.lifetime = within(lifetime),
                                                         .size = within(size),
                                                         .rotation = within(rotation),
                                                         .spin = within(spin),
                                                         .seed = nextSeed++});
    PlaceNew(particle);
    // `PlaceNew` leaves a direction of length 1, which becomes the speed here.
    particle.velocity *= within(speed);
    if (InWorld()) {
        particle.position = GetObject().TransformPoint(particle.position);
        // The 0 leaves out the object's position, but its rotation and scale do act on the
        // velocity.
        particle.velocity = GetObject().WorldMatrix() * Vec4(particle.velocity, 0);
    }
    return &particle;
}

void ParticleSystem::PlaceNew(Particle& particle) {
    // The round shapes are built around +Z and then turned to `direction`.
    const Quat aim = LookRotation(direction);
    switch (emitter) {
    case Emitter::Cone: {
        const Vec2 spot = random.InsideUnitCircle();
        // The lean grows from the middle outwards: with an `angle` of 30, a particle starting
        // halfway to the rim leans 15 degrees.
        const float lean = Length(spot) * angle * DegreesToRadians;
        particle.position = aim * Vec3(spot * radius, 0);
        particle.velocity = aim * Vec3(Normalized(spot) * std::sin(lean), std::cos(lean));
        break;
    }
    case Emitter::Sphere:
    case Emitter::Hemisphere:
    case Emitter::Circle: {
        Vec3 spot =
            emitter == Emitter::Circle ? Vec3(Normalized(random.InsideUnitCircle()), 0) : random.InsideUnitSphere();
        if (emitter == Emitter::Hemisphere)
            spot.z = std::abs(spot.z);
        particle.position = aim * spot * radius;
        particle.velocity = aim * Normalized(spot);
        break;
    }
    case Emitter::Box:
        // The box is centred on the effect and keeps to its axes, whatever `direction` is.
        particle.position = (Vec3{random.Value(), random.Value(), random.Value()} - 0.5f) * box;
        particle.velocity = Normalized(direction);
        break;
    }
}

void ParticleSystem::Move(float seconds) {
    const Object& object = GetObject();
    // In the effect's own space the world's down is turned back by the object's rotation, so that
    // particles fall downwards however the effect is tilted. A canvas uses its own down.
    const Vec3 down = InWorld() || canvas ? -Axis::Up : glm::inverse(object.Rotation()) * -Axis::Up;
    const Vec3 center = InWorld() ? Position() : Vec3(0);
    const Quat swirl = AngleAxis(orbit * seconds, InWorld() ? object.Rotation() * direction : direction);
    // An exponential makes the slowing independent of the frame rate: two steps of 0.01 s keep as
    // much as one of 0.02 s.
    const float kept = std::exp(-drag * seconds);

    std::vector<Ref<Object>> hit;
    for (Particle& particle : particles) {
        const Vec3 from = particle.position;
        particle.velocity = (particle.velocity + down * gravity * seconds) * kept;
        particle.position += particle.velocity * seconds;
        if (orbit != 0)
            particle.position = center + swirl * (particle.position - center);
        particle.rotation += particle.spin * seconds;
        particle.age += seconds;
        if (const Ref<Object> obstacle = collidesWith.bits != 0 ? HitBy(particle, from) : nullptr) {
            // Lets the erasing below remove it together with those that died of age.
            particle.age = particle.lifetime;
            if (std::ranges::count(hit, obstacle) == 0)
                hit.push_back(obstacle);
        }
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });

    // Raised only after the particles are settled, since a handler may emit into this effect or
    // clear it. An earlier handler may also have ended an object, hence the check.
    for (const Ref<Object>& obstacle : hit)
        if (obstacle)
            Collided.Raise(obstacle);
}

// Sweeps a sphere of the particle's current size along its way, so that a fast one cannot skip a
// thin wall between two frames.
Ref<Object> ParticleSystem::HitBy(const Particle& particle, Vec3 from) const {
    const Mat4 space = Space();
    const Vec3 start = space * Vec4(from, 1);
    const Vec3 end = space * Vec4(particle.position, 1);
    const float reach = SizeOf(particle) * Scale() / 2;
    if (const auto hit =
            Physics::SphereCast(start, reach, end - start, Distance(start, end), collidesWith, Triggers::Ignore))
        return hit->collider->GetObject();
    // A particle that stands still, or grows, can be run into.
    const auto touched = Physics::OverlapSphere(end, reach, collidesWith, Triggers::Ignore);
    return touched.empty() ? nullptr : Ref(touched.front()->GetObject());
}

Mat4 ParticleSystem::Space() const {
    return InWorld() ? Mat4(1) : GetObject().WorldMatrix();
}

float ParticleSystem::Scale() const {
    const Vec3 scale = glm::abs(GetObject().WorldScale());
    return std::max({scale.x, scale.y, scale.z});
}

// The age may already be past the lifetime when `Move` tests for collisions; `Sample` clamps the
// share.
float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.size * Sample(sizes, particle.age / particle.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return Sample(colors, particle.age / particle.lifetime);
}

void ParticleSystem::Draw(DrawList& list) const {
    const DrawList::Blend before = list.blend;
    // The list's `transform` does the placing and scaling, so the particles are written in their
    // own units.
    Write(list, Mat4(1), 1, {Axis::Right, Axis::Up, Axis::Forward});
    list.blend = before;
}

void ParticleSystem::Submit(RenderQueue& queue) {
    if (particles.empty() || canvas || queue.pass == RenderQueue::Pass::FarShadow)
        return;
    // Comes before the test for the colour pass, because mesh particles cast shadows and quads do
    // not.
    if (mesh.Get())
        return SubmitMeshes(queue);
    if (queue.pass != RenderQueue::Pass::Color)
        return;

    Bounds bounds;
    // Outside the world space, `Transformed(Space())` applies the object's scale, which would
    // otherwise count twice.
    const float reach = (InWorld() ? Scale() : 1) * (facing == Facing::Velocity ? stretch : 1);
    for (const Particle& particle : particles)
        bounds.Add(particle.position, SizeOf(particle) * reach);
    if (!queue.frustum.Touches(bounds.Transformed(Space())))
        return;
    const Axes view{queue.right, queue.up, queue.forward};
    // The triangles are written when the queue is drawn, from the particles as they are then, so
    // the effect must live until that is done.
    queue.blended.push_back(
        {sortingOrder, Position(), [this, view](DrawList& list) { Write(list, Space(), Scale(), view); }});
}

void ParticleSystem::SubmitMeshes(RenderQueue& queue) {
    const Mat4 space = Space();
    const Bounds modelled{mesh.Get()->boundsMin, mesh.Get()->boundsMax};
    for (const Particle& particle : particles) {
        const Quat turn = facing == Facing::Velocity ? LookRotation(space * Vec4(particle.velocity, 0))
                                                     : GetObject().Rotation() * AngleAxis(particle.rotation, Axis::Up);
        const Mat4 place = glm::translate(Mat4(1), Vec3(space * Vec4(particle.position, 1))) * glm::mat4_cast(turn);
        // Built from position, turn and one scale rather than from the object's matrix, so an
        // uneven scale does not skew the meshes.
        const Mat4 world = glm::scale(place, Vec3(SizeOf(particle) * Scale()));
        if (queue.frustum.Touches(modelled.Transformed(world)))
            queue.meshes.push_back({.mesh = mesh.Get(), .world = world, .tint = ColorOf(particle)});
    }
}

void ParticleSystem::Write(DrawList& list, const Mat4& space, float scale, const Axes& view) const {
    // The small addition gives a direction even where the effect points straight up or down and
    // nothing is left after flattening.
    const Vec3 ahead = Normalized(Flattened(GetObject().Forward()) + Axis::Forward * 1e-3f);
    const Axes plane = facing == Facing::Ground ? Axes{glm::cross(Axis::Up, ahead), ahead, -Axis::Up} : view;

    std::vector<DrawVertex> triangles;
    triangles.reserve(particles.size() * 6);
    for (const Particle& particle : particles) {
        const float turn = particle.rotation * DegreesToRadians;
        Vec3 up = plane.up * std::cos(turn) + plane.right * std::sin(turn);
        float length = 1;
        // A particle that stands still, or flies straight along the view, has no heading in the
        // picture and stays an unstretched quad.
        if (const Vec3 heading = Normalized(ProjectOnPlane(space * Vec4(particle.velocity, 0), view.forward));
            facing == Facing::Velocity && heading != Vec3(0)) {
            up = heading;
            length = stretch;
        }
        const float half = SizeOf(particle) * scale / 2;
        const Vec3 across = glm::cross(up, plane.forward) * half;
        const Vec3 center = space * Vec4(particle.position, 1);
        const Color color = ColorOf(particle);
        // Two triangles that share a diagonal. The texture's (0, 0) lands at the top left: -1
        // across and +1 up.
        for (const Vec2& uv : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)})
            triangles.push_back({center + across * (uv.x * 2 - 1) + up * (half * length * (1 - uv.y * 2)), uv, color});
    }
    list.blend = additive ? DrawList::Blend::Additive : DrawList::Blend::Alpha;
    list.AddTriangles(texture ? texture : Service<ParticleCommons>().TextureOf(shape), triangles);
}

}  // namespace engine
