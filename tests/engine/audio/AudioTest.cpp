/*
 * Plays short generated tones and event definitions through the engine's sound system and measures
 * the level of what is mixed, left and right. The silent fixture writes the content and leaves
 * audio without an output; the one built on it renders to memory, so a test can hear its sounds. A
 * test starts an event by name, changes the handle, group or scene, then lets frames pass and
 * compares levels. Times in the tests are chosen against the tone's 0.2 s and the 0.4 s fade of
 * Music.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/Registry.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

/// A fifth of a second of a square wave.
std::string Wave() {
    // Gives the low byte first, as WAV files store numbers. A 32-bit field is written as two such
    // words, so the rate 8000 is word(8000) followed by word(0).
    const auto word = [](int value) { return std::string{char(value), char(value >> 8)}; };
    std::string samples;
    for (int i = 0; i < 1600; ++i)
        samples += word(i % 20 < 10 ? 8000 : -8000);
    // The sizes follow from the samples: 1600 of two bytes give 3200 bytes of data, and the 36
    // bytes of header after the first size field make 3236. Changing the sample count means
    // changing both.
    return "RIFF" + word(3236) + word(0) + "WAVEfmt " + word(16) + word(0) + word(1) + word(1) + word(8000) + word(0) +
           word(16000) + word(0) + word(2) + word(16) + "data" + word(3200) + word(0) + samples;
}

class SilentAudioTest : public EngineTest {
protected:
    SilentAudioTest() {
        WriteContent("Tones/Square.wav", Wave());
        // Thirty bytes end inside the format block, before any samples, so the file exists but
        // cannot be decoded.
        WriteContent("Tones/Broken.wav", Wave().substr(0, 30));
        WriteContent("Project/Mixer.yaml", "{type: Data, groups: {all: 1, music: 1}}");
        WriteContent("Events.yaml", R"(
defaults: {type: SoundEvent, groups: [all]}
bundle:
  Click: {files: [Tones/Square]}
  Music: {files: [Tones/Square], loop: true, groups: [all, music], fadeOut: 0.4}
  River: {files: [Tones/Stereo], loop: true, range: [2, 20]}
  Broken: {files: [Tones/Broken]}
  Lost: {files: [Tones/Nowhere], groups: [nobody]}
  Boss:
    layers:
      - {files: [Tones/Square], loop: true, when: {Phase: [1, 2]}, gainBy: {Rage: {0: 0.25, 10: 1}}}
)");
    }

    static EventReference Named(const std::string& name) {
        return Service<Resources>().Load<SoundEvent>("Events/" + name);
    }
    static SoundInstance Started(const std::string& name) {
        const SoundInstance instance = SoundInstance::Create(Named(name));
        instance.Start();
        return instance;
    }
};

class AudioTest : public SilentAudioTest {
protected:
    AudioTest() { Service<Audio>().RenderToMemory(); }

    /// Plays on for a while, and gives the level on the left and on the right in its last frame.
    Vec2 Listen(float seconds = 0.06f) {
        // Each frame runs before its sound is rendered, so changes made by the test reach the mix.
        // Only the last frame's samples are kept, which gives earlier changes time to settle. The
        // time must round to at least one frame, or there would be no samples to divide by.
        std::vector<float> samples;
        for (int frame = RoundToInt(seconds / FrameLength); frame > 0; --frame) {
            RunFrames();
            samples = Service<Audio>().Render(FrameLength);
        }
        Vec2 sum(0);
        for (std::size_t i = 0; i < samples.size(); ++i)
            sum[int(i % 2)] += samples[i] * samples[i];
        // The samples alternate left and right, so each side has half of them; the result is the
        // root of their mean square.
        return glm::sqrt(sum / (float(samples.size()) / 2));
    }
};

// The wide gap between the two bounds keeps a faint remainder from passing as either sound or
// silence.
constexpr float audible = 0.005f, silent = 0.0001f;

}  // namespace

TEST_F(AudioTest, APlacedSoundIsHeardFromItsSideAndFadesWithDistance) {
    const auto ears = Object::Create("Ears"), source = Object::Create("Source");
    ears->AddComponent<AudioListener>();
    ears->SetPosition({100, 0, 0});
    source->SetPosition({104, 0, 0});
    // The handle is dropped at once, and the loop plays on: a handle does not own its sound.
    Started("River").AttachTo(*source);

    const Vec2 onTheRight = Listen();
    EXPECT_GT(onTheRight.y, audible);
    EXPECT_GT(onTheRight.y, 3 * onTheRight.x);

    // Half a turn about the vertical axis puts the unmoved source on the listener's left.
    ears->SetRotation(FromEuler(0, 180, 0));
    const Vec2 turned = Listen();
    EXPECT_GT(turned.x, 3 * turned.y);

    source->SetPosition({112, 0, 0});
    EXPECT_LT(Listen().x, turned.x / 2);
    // The source is now 21 away, just beyond the outer range of 20.
    source->SetPosition({121, 0, 0});
    EXPECT_LT(Listen().x, silent);
}

TEST_F(AudioTest, EveryGroupOfAnEventScalesIt) {
    const SoundInstance music = Started("Music");
    const float full = Listen().x;
    ASSERT_GT(full, audible);

    // The factors multiply: half from the group and half from the instance leave a quarter.
    VolumeGroup::Find("all").SetVolume(0.5f);
    music.SetVolume(0.5f);
    EXPECT_NEAR(Listen().x, full / 4, full / 50);
    EXPECT_EQ(VolumeGroup::Find("all").Volume(), 0.5f);

    VolumeGroup::Find("music").SetVolume(0);
    EXPECT_LT(Listen().x, silent);
    // Click belongs to "all" but not to "music", so muting the latter leaves it audible.
    Started("Click");
    EXPECT_GT(Listen().x, audible);

    // A group that the mixer does not define ignores a new volume and reads as 0.
    VolumeGroup::Find("nobody").SetVolume(1);
    EXPECT_EQ(VolumeGroup::Find("nobody").Volume(), 0);
}

TEST_F(AudioTest, StartRestartsAndStopCutsOrFades) {
    const SoundInstance click = Started("Click");
    const float single = Listen(0.14f).x;
    // The level must match a single tone, as two overlapping ones would be louder. The later check
    // falls 0.28 s after the first start, when an unrestarted click of 0.2 s would be over.
    click.Start();
    EXPECT_NEAR(Listen(0.04f).x, single, single / 10);
    EXPECT_GT(Listen(0.1f).x, audible);
    EXPECT_LT(Listen(0.2f).x, silent);
    EXPECT_FALSE(click.IsPlaying());

    const SoundInstance music = Started("Music");
    const float full = Listen().x;
    // After 0.2 s of the 0.4 s fade half the level is left; 0.3 s later the fade is over.
    music.Stop(StopMode::AllowFadeOut);
    EXPECT_NEAR(Listen(0.2f).x, full / 2, full / 10);
    EXPECT_LT(Listen(0.3f).x, silent);

    music.Start();
    EXPECT_NEAR(Listen().x, full, full / 50);
    music.Stop(StopMode::Immediate);
    EXPECT_LT(Listen().x, silent);
}

TEST_F(AudioTest, ParametersChooseLayersAtTheStartAndSteerTheirGain) {
    const SoundInstance boss = Started("Boss");
    EXPECT_LT(Listen().x, silent);

    // The layer needs Phase from 1 to 2 and is chosen when the sound starts, so the parameter is
    // set first and the sound started again.
    boss.SetParameter("Phase", 2);
    boss.Start();
    const float calm = Listen().x;
    ASSERT_GT(calm, audible);
    // Rage 5 lies halfway between 0.25 at 0 and 1 at 10, a gain of 0.625, which is 2.5 times the
    // 0.25 at the start.
    boss.SetParameter("Rage", 5);
    EXPECT_NEAR(Listen().x, calm * 2.5f, calm / 10);
}

TEST_F(AudioTest, AReleasedSoundPlaysOutAndItsHandlesStaySafe) {
    const auto source = Object::Create("Source");
    const SoundInstance click = Started("Click"), copy = click;
    click.AttachTo(*source);
    click.Release();
    source->Destroy();
    EXPECT_FALSE(copy.IsValid());
    // The release has made every copy of the handle invalid, so this stop must not cut the click
    // that is still playing out.
    copy.Stop(StopMode::Immediate);
    EXPECT_GT(Listen(0.1f).x, audible);
    EXPECT_LT(Listen(0.2f).x, silent);

    // This sound is never started, so silence below shows that the old handle does not reach a
    // newer instance.
    const SoundInstance other = SoundInstance::Create(Named("Music"));
    copy.Start();
    copy.Release();
    EXPECT_LT(Listen().x, silent);
    EXPECT_TRUE(other.IsValid());
    EXPECT_FALSE(SoundInstance::Create(nullptr).IsValid());
}

TEST_F(AudioTest, ALoopEndsWithItsOwner) {
    const auto owner = Object::Create("Owner");
    const SoundInstance music = SoundInstance::Create(Named("Music"), owner.Get());
    music.Start();
    EXPECT_GT(Listen().x, audible);
    owner->Destroy();
    // The wait outlasts Music's fade of 0.4 s, so the loop must be gone by then.
    EXPECT_LT(Listen(0.6f).x, silent);
    EXPECT_FALSE(music.IsValid());
}

TEST_F(AudioTest, MissingAndCorruptFilesAreLoggedOnceAndTheRestPlays) {
    for (const char* name : {"Broken", "Lost", "Broken", "Lost", "Click"}) {
        PlayOneShot(Named(name));
        EXPECT_EQ(Listen().x > audible, name == std::string("Click")) << name;
    }
    // Counted before the content check, so that only the two attempts to play each file are
    // included.
    EXPECT_EQ(log.Count("Tones/Broken"), 1);
    EXPECT_EQ(log.Count("Tones/Nowhere"), 1);

    CheckContent("Events");
    EXPECT_EQ(log.Count("no group \"nobody\""), 1);
}

// Without rendering to memory, a one-off sound keeps a valid handle but does not count as playing,
// while a loop does. The unreadable file goes unmentioned in the log because it is never opened.
TEST_F(SilentAudioTest, WithoutADeviceNothingIsReadAndOnlyLoopsLast) {
    const SoundInstance broken = Started("Broken"), music = Started("Music");
    RunFrames(2);
    EXPECT_TRUE(broken.IsValid());
    EXPECT_FALSE(broken.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(log.Count("Tones/Broken"), 0);
}
