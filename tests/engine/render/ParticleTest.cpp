/*
 * Checks when particles are emitted, how long they live and what ends them, by building effects
 * from YAML settings, running engine frames and reading back the particles left alive.
 */
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTest.h"

using namespace engine;

class ParticleTest : public EngineTest {
protected:
    static Ref<ParticleSystem> Effect(const std::string& settings) {
        return Build("ParticleSystem: {" + settings + "}")->GetComponent<ParticleSystem>();
    }
};

// A burst comes again with each loop, so 2.5 seconds hold three bursts of 5, which is 15; without
// a loop, emission ends after the first second, so a rate of 10.5 leaves 10 after three.
TEST_F(ParticleTest, EmitsWhatItsSettingsSay) {
    const struct {
        const char* settings;
        float seconds;
        int alive;
    } cases[] = {
        {"burst: 5", 0.5f, 5},
        {"burst: 5", 1.1f, 0},
        {"burst: 5, delay: 1", 0.9f, 0},
        {"burst: 5, playOnEnable: false", 0.5f, 0},
        {"burst: 5, lifetime: 0.001", FrameLength, 5},
        {"burst: 5, lifetime: 9, loop: true", 2.5f, 15},
        {"rate: 10.5, lifetime: 9", 3, 10},
        {"rate: 1e9, maxParticles: 7", 0.5f, 7},
    };
    for (const auto& [settings, seconds, alive] : cases) {
        const auto effect = Effect(settings);
        RunFor(seconds);
        EXPECT_EQ(std::ssize(effect->Particles()), alive) << settings;
    }
}

TEST_F(ParticleTest, APooledEffectStartsAfreshWhereItIsPut) {
    const auto effect = Effect("burst: 2");
    RunFrames();
    const std::uint32_t earlierSeed = effect->Particles()[0].seed;

    effect->SetActive(false);
    effect->SetActive(true);
    // Moved only after being enabled, so the burst has to wait for the next frame to start from
    // here.
    effect->GetObject().SetPosition({7, 0, 0});
    RunFrames();
    ASSERT_EQ(effect->Particles().size(), 2);
    EXPECT_THAT(effect->Particles()[0].position, IsAt(Vec3(7, 0, 0)));
    // Three different seeds show that neither new particle repeats the earlier one.
    EXPECT_EQ((std::set{earlierSeed, effect->Particles()[0].seed, effect->Particles()[1].seed}.size()), 3);

    effect->EmitAt({1, 2, 3});
    EXPECT_THAT(effect->Particles().back().position, IsAt(Vec3(1, 2, 3)));
}

TEST_F(ParticleTest, PlayAndStopTakeInTheChildren) {
    const auto root = Build(R"(
ParticleSystem: {playOnEnable: false}
children:
  Sparks: {ParticleSystem: {playOnEnable: false, loop: true, rate: 50}}
)")
                          ->GetComponent<ParticleSystem>();
    root->Play();
    RunFor(2);
    root->Stop();
    RunFor(0.5f);
    // The root emits nothing itself, so it counts as alive only through the child's remaining
    // particles.
    EXPECT_TRUE(root->IsAlive());
    RunFor(0.6f);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, FastParticlesEndOnWhatTheyHit) {
    const Ref<Object> target = Build("{position: [0, 0, 5], BoxCollider: {size: [4, 4, 0.1]}}");
    Build("{position: [0, 0, 2], BoxCollider: {isTrigger: true}}");
    const auto effect = Effect("burst: 3, speed: 100, direction: [0, 0, 1]");
    effect->collidesWith = LayerMask::Of(0);
    std::vector<Ref<Object>> hit;
    effect->Collided.Add([&](Ref<Object> object) { hit.push_back(object); });

    RunFor(0.2f);
    // Three particles strike in the same burst, yet the target is told of once, and the trigger in
    // their path not at all.
    EXPECT_EQ(hit, std::vector{target});
    EXPECT_TRUE(effect->Particles().empty());
}
