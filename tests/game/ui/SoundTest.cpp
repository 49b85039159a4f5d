#include <numeric>

#include "engine/base/Files.h"
#include "engine/content/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/TavrinsSystem.h"
#include "game/ui/sound/AudioSettings.h"
#include "game/ui/sound/BGMManager.h"
#include "game/ui/sound/CreatureSound.h"
#include "game/ui/sound/CutSceneSound.h"
#include "game/ui/sound/NPCSound.h"
#include "game/ui/sound/PlayerCombatSound.h"
#include "game/ui/sound/TavrinsSoundManager.h"
#include "game/ui/sound/UISound.h"
#include "tests/game/ui/Listening.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class WithSoundSources : public EngineTest {
protected:
    explicit WithSoundSources(Side side) : EngineTest([side](ApplicationOptions& options) { options.side = side; }) {
        WriteContent("Crab.yaml", "CrabSound: {}");
        WriteContent("Witch.yaml", "ForestWitchSound: {}");
        WriteContent("Bolt.yaml",
                     "{ParticleSystem: {burst: 2, duration: 0.1, lifetime: 0.5}, Monster_ParticleSFX: {particleName: "
                     "forestWhitchAtk}}");
        WriteContent(
            "River.yaml",
            "{CameraPath: {waypoints: [[0, 0, 0], [0, 0, 100]]}, children: {Source: {AmbientTrigger: {m_Path: ..}}}}");
    }
};

/// The sound manager under a root that starts nothing else, mixing into memory.
class SoundTest : public WithSoundSources {
protected:
    explicit SoundTest(Side side = Side::Client) : WithSoundSources(side) {
        Service<Audio>().RenderToMemory();
        const auto system = Object::Create("Root")->AddComponent<TavrinsSystem>();
        system->SetEnabled(false);
        sound = system->Sound =
            Instantiate<TavrinsSoundManager>("Manager/SoundManager", {.parent = system->GetObject()});
        const Task<void> ready = sound->Initialize();
        RunFrames(2);
        ready.Result();
        music = sound->soundBGM;
        music->CloseSound();
        ears.Take();
    }

    /// Lets time pass, and returns the level of what the mixer put out meanwhile.
    float Record(float seconds) {
        std::vector<float> output;
        for (int frame = 0; frame < RoundToInt(seconds / FrameLength); ++frame) {
            RunFrames();
            std::ranges::copy(Service<Audio>().Render(FrameLength), std::back_inserter(output));
        }
        return RootMeanSquare(output);
    }

    static void Call(Object& object, std::string_view operation) {
        ASSERT_TRUE(object.Perform(operation, {})) << operation;
    }

    static constexpr float Audible = 0.003f, Silent = 0.0002f;

    Listening ears;
    Ref<TavrinsSoundManager> sound;
    Ref<BGMManager> music;
};

class ServerSoundTest : public SoundTest {
protected:
    ServerSoundTest() : SoundTest(Side::Server) {}
};

TEST_F(SoundTest, NoFileClipsClicksOrStandsOut) {
    Resources& resources = Service<Resources>();
    std::vector<std::string> paths = resources.List("Sounds");
    std::ranges::copy(resources.List("Music"), std::back_inserter(paths));
    ASSERT_THAT(paths, testing::Not(IsEmpty()));

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Samples file = Samples::Decode(ReadFile(resources.Require<SoundFile>(path)->file).value());
        EXPECT_LT(std::max<int>(std::ranges::max(file.values), -std::ranges::min(file.values)), 30000);
        file.MixToMono();
        std::vector<float> wave(file.values.begin(), file.values.end());

        const std::size_t tenth = file.rate / 10;
        const float seam = std::abs(wave.back() - wave.front());
        if (path.ends_with("Loop")) {
            std::vector<float> steps(wave.size());
            std::adjacent_difference(wave.begin(), wave.end(), steps.begin());
            EXPECT_LT(seam, 4 * RootMeanSquare(steps)) << "the seam jumps further than the sound itself does";
        } else {
            EXPECT_LT(std::abs(wave.front()) + std::abs(wave.back()), 10);
        }

        wave.resize(wave.size() + tenth);
        float loudest = 0;
        for (std::size_t at = 0; at + tenth <= wave.size(); at += tenth / 2)
            loudest = std::max(loudest, RootMeanSquare(std::span(wave).subspan(at, tenth)) / 32768);
        EXPECT_THAT(loudest, testing::AllOf(testing::Gt(0.05f), testing::Lt(0.15f)));
    }
}

TEST_F(SoundTest, AnInterfaceLoopPlaysUntilItsEndOrAnotherSound) {
    PlayUISound(UIEnums::Dialogue::UI_Dialouge_Text_Loop);
    Record(3);
    EXPECT_GT(Record(0.5f), Audible);
    PlayUISound(UIEnums::Dialogue::UI_Dialouge_Text_End);
    Record(0.5f);
    EXPECT_LT(Record(0.5f), Silent);

    PlayUISound(UIEnums::Map::Zoom_Loop);
    PlayUISound(UIEnums::UniversalUI::UI_Select);
    EXPECT_GT(Record(0.3f), Audible);
    EXPECT_LT(Record(0.5f), Silent);
    EXPECT_THAT(ears.Take(), ElementsAre("Interface/Writing", "Interface/Writing FromLoopTo_Impact=1", "Interface/Zoom",
                                         "Interface/Click"));
}

TEST_F(SoundTest, StartUpFailsWithoutAComponent) {
    sound->sfxSound = nullptr;
    EXPECT_THROW(sound->Initialize().Result(), std::runtime_error);
    EXPECT_TRUE(log.Has("[System] One or more sound components"));
}

TEST_F(SoundTest, ACutsceneGivesTheGameItsSoundBackWithOrWithoutATrack) {
    music->Initialize();
    Record(2);
    for (const bool hasTrack : {true, false}) {
        sound->soundSetting->PlayCutsceneSound();
        if (hasTrack)
            sound->cutsceneSound->PlayCutSceneSound(CutSceneList::cutIntro);
        Record(0.2f);
        EXPECT_EQ(Record(0.5f) > Silent, hasTrack);
        sound->cutsceneSound->SkipCutSceneSound();
        EXPECT_GT(Record(0.5f), Audible);
        EXPECT_EQ(GroupVolume("CutSceneVCA"), 0);
    }
}

TEST_F(SoundTest, AZoneCrossfadesAndKeepsItsTrackThroughATeleport) {
    const auto town = Service<Resources>().Require<SoundEvent>("Sound/Music/Town");
    music->MenuSceneToGameScene();
    Record(5);
    const float before = Record(2);
    EXPECT_THAT(ears.Take(), ElementsAre("Music/World"));

    music->PlayerInTriggerArea(town);
    Record(2.4f);
    EXPECT_THAT(ears.Take(), IsEmpty());
    const float between = Record(0.6f);
    EXPECT_THAT(ears.Take(), ElementsAre("Music/Town"));
    Record(3.5f);
    EXPECT_THAT(between,
                testing::AllOf(testing::Gt(Audible), testing::Lt(0.6f * before), testing::Lt(0.6f * Record(2))));

    music->MenuSceneToGameScene();
    Record(2);
    EXPECT_THAT(ears.Take(), IsEmpty());

    // Leaving the world in the middle of a change leaves nothing to start in the lobby.
    music->PlayerOutTriggerArea();
    music->CloseSound();
    Record(1);
    EXPECT_LT(Record(4), Silent);
}

TEST_F(SoundTest, BossMusicSwellsWithThePhaseAndEndsEvenAfterAZoneWasLeft) {
    music->PlayerInTriggerArea(music->BGM_Menu);
    music->PlayerOutTriggerArea();
    RunFor(7);
    const auto levelAt = [&](float phase) {
        music->EnterBossFight(0);
        Record(4);
        music->UpdateBossFightSound(phase);
        return Record(2);
    };
    const float calm = levelAt(0);
    EXPECT_GT(levelAt(8), 1.2f * calm);

    ears.Take();
    music->EndBossFight();
    RunFor(1.1f);
    EXPECT_THAT(ears.Take(), ElementsAre("Music/World"));
}

TEST_F(SoundTest, BlowsAndHitsChooseTheirSounds) {
    const auto combat = Object::Create("Player")->AddComponent<PlayerCombatSound>();
    RunFrames();
    for (const int level : {0, 1, 3, 5, 6})
        combat->PlayPlayerGotHit(level);
    Call(combat->GetObject(), "PlayAxeComboHeavy");
    Call(combat->GetObject(), "PlaySword_SpinningSlash");
    combat->PlayPlayerGotHit(4);
    EXPECT_THAT(ears.Take(),
                ElementsAre("Player/GotHit GotHitLevel=0", "Player/GotHit GotHitLevel=1", "Player/GotHit GotHitLevel=3",
                            "Player/Axe Normal_ATK=1", "Player/Spin", "Player/GotHit GotHitLevel=2"));
    EXPECT_GT(Record(0.3f), Audible);
}

TEST_F(SoundTest, CreaturesEffectsAndTownspeopleSpeak) {
    Instantiate<MonsterSoundBase>("Crab")->HitSound();
    const auto witch = Instantiate<MonsterSoundBase>("Witch");
    witch->HitSound();
    EXPECT_THAT(ears.Take(), ElementsAre("Creature/ShellHit"));
    for (int call = 0; call < 400; ++call)
        Call(witch->GetObject(), "IdleSound");
    EXPECT_NEAR(ears.Take().size(), 100, 30);

    Instantiate("Bolt");
    Object::Create("Guard")->AddComponent<NPCSound>();
    RunFor(1);
    NPCSound::Instance()->NPCVoiceOver(NPCEnums::NPCType::OldMan, NPCEnums::NPCAction::EvillLaugh);
    EXPECT_THAT(ears.Take(), ElementsAre("Creature/Cast", "Creature/Cast", "Creature/Blast", "Creature/Blast",
                                         "Voice/oldMan VoiceOverEmotion=7"));
}

TEST_F(SoundTest, ARiversSourceStaysBesideTheCamera) {
    const Ref<Object> camera = Object::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->SetPosition({30, 5, 60});
    const Ref<Object> source = Instantiate("River")->Find("Source");
    RunFrames(2);
    EXPECT_LT(Distance(source->Position(), {0, 0, 60}), 1);
}

TEST_F(ServerSoundTest, NothingSoundsOnAServer) {
    PlayUISound(UIEnums::UniversalUI::UI_Select);
    music->Initialize();
    music->MenuSceneToGameScene();
    sound->cutsceneSound->PlayCutSceneSound(CutSceneList::cutIntro);
    Instantiate<MonsterSoundBase>("Crab")->HitSound();
    Instantiate("Bolt");
    Call(Object::Create("Player")->AddComponent<PlayerCombatSound>()->GetObject(), "PlayFistComboLight");
    RunFor(2);
    EXPECT_THAT(ears.Take(), IsEmpty());
}

}  // namespace
