#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Interface.h"
#include "game/creatures/client/NPCManager.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// The view of a talk, on a machine that draws that many frames a second, played with the keys and the mouse.
class TalkView : public QuestTest, public testing::WithParamInterface<int> {
protected:
    TalkView() { RunClientsAt(static_cast<float>(GetParam())); }

    static constexpr Vec3 WestStone{580, 31, 580};

    /// Puts the player there, facing `yaw`, with the view behind them.
    void Stand(Vec3 at, float yaw) {
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
        Place(*client, at + Axis::Up * 0.1f, yaw);
        Wait(0.5f);
    }

    /// The heading of the picture, in degrees.
    float Shown() {
        return client->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    }

    /// Turns the view by the mouse, by about that many degrees, as a player looking round before they speak.
    void TurnByMouse(float degrees) {
        const float pixels =
            degrees / client->Run([&] { return client->Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
        client->Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
        Wait(0.5f);
    }
};

// Laying a hand on the stone, from whichever side the player stands and whichever way they face when they press the
// key, the picture shows the stone beside them while its lines are read: drawn, with nothing in front of it, and clear
// of the talk's box.
TEST_P(TalkView, TheStoneThatThePlayerExaminesIsInThePictureBesideThemWhileItsLinesAreRead) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    const Vec3 middle = WestStone + Axis::Up * 1.5f;
    std::vector<std::string> faults;
    int runs = 0;
    // Inside the ring, towards the tent, outside it and towards the arch; with the stone ahead, behind and at a side.
    for (const float bearing : {90.0f, 180.0f, 270.0f, 0.0f})
        for (const float facing : {180.0f, 0.0f, 90.0f, -90.0f}) {
            const Vec3 at = WestStone + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.8f;
            Place(*client, WestStone + Vec3(10, 0, 0));
            Stand(at, bearing + facing);
            ASSERT_TRUE(client->CanTap("Interact")) << "at " << bearing;
            client->Key("f");
            ASSERT_TRUE(client->WaitUntil([] { return DialogueManager::Instance()->IsOpen(); }, 2));
            Wait(0.5f);
            ++runs;
            const auto [screen, drawn, boxTop, size] = client->Run([&] {
                const Camera& camera = *Camera::Main();
                const Vec3 eye = camera.Position();
                // The first thing drawn on the line from the eye to the stone's middle is the stone's own side.
                const auto met = Physics::Linecast(eye, middle, LayerMask::All(), Triggers::Ignore);
                const bool seen = met && Distance(met->point, middle) < 0.9f &&
                                  !LeftOutAt(camera, *met->collider, met->point, middle);
                float top = 0;
                for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                    if (widget.object->Name() == "Speech")
                        top = widget.max.y;
                return std::tuple{camera.WorldToScreen(middle), seen, top, Vec2(Service<Screen>().Size())};
            });
            const std::string where = fmt::format("from {}, facing {}", bearing, facing);
            if (screen.z <= 0 || screen.x < 0 || screen.x > size.x || screen.y > size.y)
                faults.push_back(
                    fmt::format("{}: the stone is out of the picture, at {:.0f} {:.0f}", where, screen.x, screen.y));
            else if (screen.y < boxTop)
                faults.push_back(fmt::format("{}: the stone is under the talk's box, at {:.0f}", where, screen.y));
            else if (!drawn)
                faults.push_back(fmt::format("{}: the stone is hidden or left out", where));
            if (bearing == 270 || !faults.empty())
                client->Picture(fmt::format("talkview-stone-{}-{}-{}", GetParam(), bearing, facing));
            // Put away unread, as walking off does, so that the stone stays to be touched.
            client->Run([] { DialogueManager::Instance()->ClostDialogue(); });
            Wait(0.3f);
        }
    EXPECT_EQ(runs, 16);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs;
}

// Walked up to someone, or to the stone, turned a little by the mouse or not and facing them or turned from them, a
// talk turns the view to show the two; once it has ended, the view looks the way that the player had it before, rather
// than from their side, from which the mouse would turn them the wrong way round.
TEST_P(TalkView, OnceATalkHasEndedTheViewLooksTheWayThatThePlayerHadItBefore) {
    struct Talk {
        const char* who;
        std::string goal;
        /// Where a player comes up from.
        Vec3 from;
        /// What they choose in the talk before it ends.
        std::vector<std::string> choices = {};
        /// How far the player has turned from them when they press the key.
        float away = 0;
        /// The button that opens the talk, where the key opens another of their services first.
        const char* button = nullptr;
    };
    std::vector<std::string> faults;
    int runs = 0;
    const auto talk = [&](const Talk& to, float turned) {
        const Vec3 goal = Ash().Goal(to.goal);
        Stand(to.from, Yaw(goal - to.from));
        Ash().WalkTo(goal, 1.8f);
        if (to.away != 0)
            Stand(client->Position(), Yaw(goal - client->Position()) + to.away);
        TurnByMouse(turned);
        const float before = Shown();
        if (to.button)
            client->Tap(to.button);
        else
            client->Key("f");
        ASSERT_TRUE(client->WaitUntil([] { return DialogueManager::Instance()->IsOpen(); }, 2)) << to.who;
        Wait(0.5f);
        const float during = Shown();
        for (const std::string& choice : to.choices)
            Ash().Choose(choice);
        Ash().SayFarewell();
        ASSERT_FALSE(client->Run([] { return DialogueManager::Instance()->IsOpen(); })) << to.who;
        Wait(1);
        ++runs;
        const float after = Shown();
        if (std::abs(DeltaAngle(before, after)) > 5)
            faults.push_back(
                fmt::format("{}, turned {}: the view looked at {:.0f} before, {:.0f} in the talk and "
                            "{:.0f} a second after",
                            to.who, turned, before, during, after));
        client->Picture(fmt::format("talkview-after-{}-{}-{}-{}", GetParam(), to.who, turned, to.away));
    };
    // In the town first, for the tutorial's later steps keep the player in the glade.
    for (const Talk& in : {Talk{"Osric", "NPCCV2", {640, 29.5f, 717}}, Talk{"Maud", "NPCCV4", {648, 29.5f, 757}}})
        for (const float turned : {0.0f, 20.0f})
            ASSERT_NO_FATAL_FAILURE(talk(in, turned));
    // The smith, come to from where the map's teleport sets a player down, with his quest to give, and talked to
    // facing him or turned from him by his Talk, under his forge and his shop; the quest is taken in the talk.
    Book().completedQuest.push_back("MQ1");
    client->Run([&] {
        client->Player()->CharacterQuest->completedQuest.push_back("MQ1");
        NPCManager::Instance()->UpdateQuestIconWithHolder();
    });
    for (const float away : {0.0f, 100.0f, 180.0f}) {
        ASSERT_NO_FATAL_FAILURE(
            talk({"Gorm", "NPCBlacksmith", {648, 29.6f, 747.5f}, {"Copper and Kindling", "Accept Quest"}, away, "Talk"},
                 20));
        Book().ReturnQuestServer("MQ2");
        Wait(0.5f);
    }
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    const Vec3 ring{590, 31, 580};
    for (const float turned : {0.0f, 20.0f})
        ASSERT_NO_FATAL_FAILURE(talk({"Wren", "NPCCV1", ring}, turned));
    // Its lines move the tutorial on, and the tale of the stones follows them.
    ASSERT_NO_FATAL_FAILURE(talk({"the west stone", "IH_Stone", ring}, 20));
    EXPECT_EQ(runs, 10);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs;
    EXPECT_GT(Ash().Step("MQT"), 8) << "the stone was touched";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, TalkView, testing::Values(15, 60));

}  // namespace
