#pragma once

#include <span>

#include "engine/base/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Patterns.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawList;

struct Particle {
    /// In the world, or in the effect's own space, as `worldSpace` says.
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    /// In degrees, and degrees a second.
    float rotation = 0;
    float spin = 0;
    /// Differs between the particles of one effect.
    std::uint32_t seed = 0;
};

/// What an effect emits and how it looks. A `Vec2` is a range, drawn anew for each particle,
/// and is written as one number or [least, most]. A list is spread evenly over a particle's life.
struct ParticleSettings {
    enum class Emitter {
        Cone,        ///< From a disc of `radius`, within `angle` of `direction`.
        Sphere,      ///< From inside it, outwards.
        Hemisphere,  ///< The half of that towards `direction`.
        Circle,      ///< From the rim of a circle around `direction`, outwards.
        Box,         ///< From inside `box`, along `direction`.
    };
    enum class Facing {
        Camera,
        Ground,    ///< Level, with its top to the effect's +Z.
        Velocity,  ///< Its top leads, `stretch` times as long as it is wide. A mesh points its +Z that way.
    };

    bool playOnEnable = true;
    bool loop = false;
    /// Seconds before the first round of emitting, and the length of each.
    float delay = 0;
    float duration = 1;
    /// Particles at the start of a round, for each second of it, and for each metre moved in it.
    int burst = 0;
    float rate = 0;
    float rateOverDistance = 0;
    int maxParticles = 300;

    Emitter emitter = Emitter::Cone;
    Vec3 direction = Axis::Up;
    float angle = 0;
    float radius = 0;
    Vec3 box{1};

    Vec2 lifetime{1};
    Vec2 speed{0};
    Vec2 size{0.3f};
    Vec2 rotation{0};
    Vec2 spin{0};
    /// Metres a second squared, downwards; negative rises.
    float gravity = 0;
    /// How quickly a particle slows: after 1 / drag seconds, about a third of its speed is left.
    float drag = 0;
    /// Degrees a second around the effect's `direction`.
    float orbit = 0;
    /// Leaves particles behind when the effect moves.
    bool worldSpace = true;

    std::vector<Color> colors{Color::White, Color::White.WithAlpha(0)};
    /// Multiplies `size`.
    std::vector<float> sizes{1};
    /// A particle shows `mesh` if there is one, else `texture`, else `shape`.
    ParticleShape shape = ParticleShape::Glow;
    TexturePtr texture;
    LazyMesh mesh;
    Facing facing = Facing::Camera;
    float stretch = 3;
    bool additive = false;
    int sortingOrder = 0;
    /// Makes it part of the interface: its canvas draws it, in the canvas's units, and no camera does.
    bool canvas = false;

    /// A particle that meets a solid collider on one of these layers ends, and reports it.
    LayerMask collidesWith;

    FIELDS(playOnEnable, loop, delay, duration, burst, rate, rateOverDistance, maxParticles, emitter, direction, angle,
           radius, box, lifetime, speed, size, rotation, spin, gravity, drag, orbit, worldSpace, colors, sizes, shape,
           texture, mesh, facing, stretch, additive, sortingOrder, canvas, collidesWith)
};

/// A particle effect. It runs whether or not anything draws it, takes nothing from the game's random
/// source, and loses its particles when it is disabled. `Play`, `Stop`, `Clear` and `IsAlive` take in
/// the effects on its active children too.
class ParticleSystem : public Renderer, public ParticleSettings {
public:
    using ParticleSettings::lifetime;

    /// Starts from the beginning, keeping live particles; a loop that is running just goes on.
    void Play();
    /// Ends the emitting. Live particles finish their lives.
    void Stop();
    void Clear();
    /// Whether it is emitting or has particles.
    bool IsAlive() const;

    void Emit(int count);
    /// One particle at a point of the world.
    void EmitAt(Vec3 point);
    /// The live particles of this effect alone.
    std::span<const Particle> Particles() const { return particles; }

    /// Writes the particles into the XY plane of the list's `transform`; see `canvas`.
    void Draw(DrawList& list) const;

    void Submit(RenderQueue& queue) override;
    void CheckContent() override { mesh.Get(); }
    void Validate() const;

    /// Raised at most once a frame for each object that particles ran into.
    Event<Ref<Object>> Collided;

private:
    struct Axes {
        Vec3 right;
        Vec3 up;
        Vec3 forward;
    };

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Begin();
    void RunEmitter(float seconds);
    Particle* Spawn();
    void PlaceNew(Particle& particle);
    void Move(float seconds);
    /// What a particle ran into on its way from a point.
    Ref<Object> HitBy(const Particle& particle, Vec3 from) const;

    bool InWorld() const { return worldSpace && !canvas; }
    /// From where the particles are kept to the world.
    Mat4 Space() const;
    float Scale() const;
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    void Write(DrawList& list, const Mat4& space, float scale, const Axes& view) const;
    void SubmitMeshes(RenderQueue& queue);

    std::vector<Particle> particles;
    RandomSource random{0};
    std::uint32_t nextSeed = 0;
    bool emitting = false;
    bool burstDue = false;
    /// Seconds into the round; negative during the delay.
    float clock = 0;
    /// The fraction of a particle that is owed.
    float owed = 0;
    std::optional<Vec3> lastPosition;
};

}  // namespace engine
