/*
 * Steps the engine's clock over tweens on one panel, then reads back its alpha, position and
 * rotation. Callbacks append words to a string in the fixture, so one comparison shows which of
 * them ran, how often and in what order. Each test gets a fresh panel and an empty string.
 */
#include "tests/engine/widgets/WidgetTest.h"

using namespace engine;

namespace {

class TweenTest : public EngineTest {
protected:
    Ref<Object> object = Object::Create("Panel");
    Ref<CanvasGroup> group = object->AddComponent<CanvasGroup>();
    std::string heard;

    std::function<void()> Say(const char* word) {
        return [this, word] { heard += word; };
    }
};

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndCanBeRewoundOnCompletion) {
    // The delay ends at 0.5 s, after alpha became 0.8, so at 1.0 s the fade is halfway, at 0.4. It
    // ends at 1.5 s, and the rewind brings back 0.8.
    Tween fade = FadeTo(group, 0, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    fade.OnComplete(group.Get(), [&] {
        EXPECT_EQ(group->alpha, 0);
        fade.Rewind();
    });
    RunFor(0.2f);
    group->alpha = 0.8f;
    object->SetActive(false);
    RunFor(0.8f);
    EXPECT_NEAR(group->alpha, 0.4f, 0.02f);
    RunFor(0.6f);
    EXPECT_EQ(group->alpha, 0.8f);
}

TEST_F(TweenTest, CompletesOnceAndNeverWhenKilledOrOrphaned) {
    FadeTo(group, 0.5f, 0).OnComplete(nullptr, Say("instant "));
    EXPECT_EQ(heard, "");
    RunFrames(2);
    MoveXTo(object, 7, 5).OnComplete(nullptr, Say("hurried"));
    CompleteTweens(*object);
    EXPECT_EQ(object->LocalPosition().x, 7);

    ScaleTo(object, 2, 0.1f).OnComplete(nullptr, Say("killed")).Kill();
    FadeTo(group, 0, 0.5f).OnComplete(nullptr, Say("orphaned"));
    object->Destroy(0.3f);
    RunFor(6);
    EXPECT_EQ(heard, "instant hurried");
}

TEST_F(TweenTest, LoopsTurnOnOrGoBack) {
    FadeTo(group, 0, 1).SetEase(Ease::Linear).SetLoops(Tween::Forever, true);
    RotateBy(object, {0, 0, -360}, 1).SetEase(Ease::Linear).SetLoops(Tween::Forever);
    // This is 0.2 into the fourth pass: the fade is on its way back up from 0, and the turn has
    // started over at -72 degrees, which is 288.
    RunFor(3.2f);
    EXPECT_NEAR(group->alpha, 0.2f, 0.03f);
    EXPECT_NEAR(ToEuler(object->LocalRotation()).z, 288, 8);
}

TEST_F(TweenTest, ASequenceKeepsItsOrderThroughLongFramesAndLoops) {
    Sequence(group)
        .Append(MoveXTo(object, 10, 1).OnComplete(nullptr, Say("a")))
        .Join(FadeTo(group, 0, 0.5f))
        .AppendInterval(1)
        .AppendCallback(Say("b"))
        .Append(MoveXTo(object, 20, 1).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete(nullptr, Say("c"));
    // One frame of 2.5 s passes the first move at 1 s and the callback at 2 s, then lands halfway
    // from 10 to 20.
    RunFrames(1, 2.5f);
    EXPECT_EQ(heard, "ab");
    EXPECT_EQ(group->alpha, 0);
    EXPECT_NEAR(object->LocalPosition().x, 15, 0.01f);
    RunFrames(1, 10);
    EXPECT_EQ(heard, "ababc");
    EXPECT_EQ(object->LocalPosition().x, 20);
}

}  // namespace
