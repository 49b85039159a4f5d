/*
 * Plays clips through a video player, moves time on by hand, and judges the picture by the colour
 * of one pixel and the course of play by a count of `Ended` calls. A clip is fetched or loaded
 * first, then played for spans that land between its changes of colour. One fixture draws to
 * offscreen devices; the other has none and checks timing and the size of the output.
 */
#include "engine/content/Resources.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class VideoTest : public EngineTest {
protected:
    explicit VideoTest(Devices devices = Devices::Offscreen)
        : EngineTest([=](auto& options) { options.devices = devices; }) {
        WriteContent("Video/Broken.mp4", "no film in here");
        player->Ended.Add([this] { ++ends; });
    }

    // The task writes its result through a reference to the local `fetched`, so it has to finish
    // within the two frames run here. The name is passed by value because the coroutine needs its
    // own copy after it suspends. The result must still be empty before the first frame.
    std::shared_ptr<VideoClip> Fetch(const std::string& key) {
        std::shared_ptr<VideoClip> fetched;
        [](std::string name,
           auto& result) -> Task<void> { result = co_await VideoClip::Fetch(name); }(key, fetched).Forget();
        EXPECT_FALSE(fetched);
        RunFrames(2);
        return fetched;
    }

    char Hue() const {
        const Color pixel = player->Output()->GetPixel(31, 17);
        return pixel.r > 0.9f ? 'r' : pixel.g > 0.9f ? 'g' : pixel.b > 0.9f ? 'b' : '?';
    }

    Ref<VideoPlayer> player = Object::Create("Screen")->AddComponent<VideoPlayer>();
    int ends = 0;
};

struct UnseenVideoTest : VideoTest {
    UnseenVideoTest() : VideoTest(Devices::None) {}
};

}  // namespace

// The clip is red for half a second, then green; only its last picture, at 0.9 s, is blue.
TEST_F(VideoTest, PlaysToItsLastPictureAndEndsOnce) {
    player->clip = Fetch("RedGreenBlue");
    player->Play();
    EXPECT_EQ(Hue(), 'r');
    RunFor(0.6f);
    EXPECT_EQ(Hue(), 'g');
    // This makes 0.94 s in all: past the last picture's start at 0.9 s, but before the end.
    RunFor(0.34f);
    EXPECT_EQ(Hue(), 'b');
    EXPECT_EQ(ends, 0);
    RunFor(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(VideoTest, LoopsUntilStoppedAndStoppingIsNoEnd) {
    player->clip = Fetch("RedGreenBlue");
    player->loop = true;
    player->Play();
    // The clip is over by 1.1 s at the latest, so 1.2 s lies in the red start of the second round,
    // with one end counted.
    RunFor(1.2f);
    EXPECT_EQ(Hue(), 'r');
    player->Stop();
    RunFor(2);
    EXPECT_EQ(Hue(), 'r');
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, MissingAndCorruptClipsAreLoggedOnceAndHoldNothingUp) {
    for (const char* key : {"Broken", "Nowhere", "Broken", "Nowhere"})
        EXPECT_FALSE(Fetch(key));
    player->clip = Service<Resources>().Load<VideoClip>("Video/Broken");
    // Playing a clip that could not be read still raises `Ended`, so whoever waits for the end
    // goes on.
    player->Play();
    RunFrames(3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(log.Count("Video/Broken"), 1);
    EXPECT_EQ(log.Count("Video/Nowhere"), 1);
}

TEST_F(UnseenVideoTest, WithoutDevicesItKeepsTimeAndDrawsNothing) {
    player->clip = Fetch("RedGreenBlue");
    player->Play();
    RunFor(0.9f);
    EXPECT_EQ(ends, 0);
    RunFor(0.2f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->Output()->Width(), 1);
}
