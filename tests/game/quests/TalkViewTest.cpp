#include "engine/base/Preferences.h"
#include "engine/behaviour/BehaviourTree.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/creatures/behaviour/Monster_Sight.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/ui/client/ClearPlace.h"
#include "tests/game/quests/QuestTest.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/game/support/Enter.h"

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

    /// Puts on the sword that the chest by the tent gives, as from the bag.
    void WearTheSword() {
        AddToBag("WB0101", 1);
        for (const auto& [guid, item] : OnServer(*client)->CharacterData->ItemInServerbBag)
            if (item->itemModelID == "WB0101")
                client->Run([&] { client->Player()->RPC->ClientEquipEquipments(item->itemGUID, 0); });
        Wait(0.5f);
    }

    /// The tutorial past its fight and its herbs, the sword worn, and the player beside Wren.
    void BesideWrenWithTheSwordWorn() {
        ASSERT_NO_FATAL_FAILURE(TakeTheSwordFromTheChest());
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV1");
        Ash().SayFarewell();
        WearTheSword();
        Count("MS001", 2);
        Ash().SayFarewell();
        Count("M0001", 2);
        AddToBag("M0001", 2);
        Ash().SayFarewell();
        Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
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

// Every click that a newcomer gives a talk is the talk's: on its text or its name while a line types, on the last
// line, on the text, the name, the box's empty corner or beside the choices while they show, and on the button that
// ends it. None of them swings the sword, which a click in play does; the sword drawn in a talk is the stance that a
// monster coming near brings, not a swing.
TEST_P(TalkView, NoClickOnATalkSwingsTheSword) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "IH_Stone");
    Ash().SayFarewell();
    WearTheSword();
    const auto swings = [&](const std::function<ClearPlace::Box(UI_Dialogue_PopUp&)>& where) {
        const ClearPlace::Box box = client->Run([&] { return where(*DialogueManager::Instance()->UI()); });
        const Vec2 pixel = (box.min + box.max) / 2.0f;
        client->Run([&] { Service<Input>().MoveMouse(pixel, {0, 0}); });
        client->Key("mouse-left", 0.06f);
        return client->WaitUntil(
            [&] {
                const PlayerTavrinStateMachine& machine = *client->Player()->TavrinStateMachine;
                return machine.onAttackState || machine.onFireInput;
            },
            0.6f);
    };
    const auto of = [](Ref<Object> widget) { return ClearPlace::PixelsOf(*widget); };
    const auto text = [&](UI_Dialogue_PopUp& ui) { return of(ui.dialogueText->GetObject()); };
    const auto name = [&](UI_Dialogue_PopUp& ui) { return of(ui.dialogueNameText->GetObject()); };
    const auto speech = [&](UI_Dialogue_PopUp& ui) { return of(ui.dialogue_UI->FindDescendant("Speech")); };
    const auto corner = [&](UI_Dialogue_PopUp& ui) {
        const ClearPlace::Box box = speech(ui);
        return ClearPlace::Box{box.min + Vec2(20), box.min + Vec2(30)};
    };
    const auto besideTheChoices = [&](UI_Dialogue_PopUp& ui) {
        const ClearPlace::Box choices = of(ui.choiceContent);
        const float x = choices.min.x - 12;
        return ClearPlace::Box{{x, choices.min.y + 10}, {x, choices.min.y + 10}};
    };
    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    ASSERT_TRUE(swings([&](UI_Dialogue_PopUp&) {
        const Vec2 size(Service<Screen>().Size());
        return ClearPlace::Box{size * 0.5f, size * 0.5f};
    })) << "a click in play swings the sword";
    Wait(1.5f);
    std::vector<std::string> faults;
    int clicks = 0;
    const auto click = [&](const char* what, const std::function<ClearPlace::Box(UI_Dialogue_PopUp&)>& where) {
        ++clicks;
        if (swings(where)) {
            faults.push_back(what);
            client->Picture(fmt::format("talkview-clicks-swung-{}-{}", GetParam(), clicks));
        }
        Wait(1.5f);
    };
    const auto typing = [] { return !DialogueManager::Instance()->UI()->nextSentenceImage->GetObject().IsActive(); };
    const auto choosing = [] { return DialogueManager::Instance()->UI()->choiceContent->IsActive(); };
    TapWhenReady(*client, "Talk");
    ASSERT_TRUE(client->WaitUntil([&] { return DialogueManager::Instance()->IsOpen() && client->Run(typing); }, 2));
    click("on the text while a line types", text);
    ASSERT_TRUE(client->WaitUntil([&] { return client->Run(typing); }, 2)) << "the talk has a second line";
    click("on the name while a line types", name);
    for (int line = 0; line < 20 && !client->Run(choosing); ++line)
        click("on a line read whole, the last too", text);
    ASSERT_TRUE(client->Run(choosing)) << "the choices show";
    client->Picture(fmt::format("talkview-clicks-choices-{}", GetParam()));
    click("on the text among the choices", text);
    click("on the name among the choices", name);
    click("on the box's empty corner among the choices", corner);
    click("beside the choices", besideTheChoices);
    click("on the button that ends the talk",
          [&](UI_Dialogue_PopUp& ui) { return of(ui.closeDialogueButton->GetObject()); });
    EXPECT_FALSE(client->Run([] { return DialogueManager::Instance()->IsOpen(); })) << "the talk has ended";
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << clicks << " clicks swung";
    EXPECT_GE(clicks, 9);
}

// A choice held down stays under the pointer while what the list keeps clear of comes under it, so that letting go
// takes the choice, at a slow press as at a quick one.
TEST_P(TalkView, AChoiceHeldDownStaysUnderThePointerTillItIsLetGo) {
    ASSERT_NO_FATAL_FAILURE(ComeToTheWestStone());
    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto ui = [] { return DialogueManager::Instance()->UI(); };
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (const Ref<Object>& choice : ui()->choiceContent->Children())
            if (choice->IsActive())
                shown.push_back(choice->Path());
        return std::pair(ui()->choiceContent->IsActive(), shown);
    };
    for (const float held : {0.2f, 0.6f}) {
        SCOPED_TRACE(fmt::format("held {} s", held));
        TapWhenReady(*client, "Talk");
        Ash().ReadOn();
        ASSERT_TRUE(client->Run([&] { return ui()->choiceContent->IsActive(); })) << "the choices show";
        Wait(0.5f);
        const auto offered = client->Run(texts);
        const auto [before, pixel] = client->Run([&] {
            const ClearPlace::Box box = ClearPlace::PixelsOf(*ui()->choiceContent->Children().front());
            return std::pair(ClearPlace::PixelsOf(ui()->choiceScroll->GetObject()), (box.min + box.max) / 2.0f);
        });
        client->Run([&] {
            Service<Input>().MoveMouse(pixel, {0, 0});
            Service<Input>().SetButton(mouse, true);
        });
        Wait(0.1f);
        // Her name comes to stand on the line from the eye through the choice.
        const auto name = [] { return DialogueManager::Instance()->npcCurrent->GetObject().Find("Caption"); };
        const Vec3 kept = client->Run([&] { return name()->LocalPosition(); });
        client->Run([&] {
            const Camera::Ray ray = Camera::Main()->ScreenToRay(pixel);
            name()->SetPosition(ray.origin + ray.direction * Distance(ray.origin, name()->Position()));
        });
        Wait(held);
        EXPECT_EQ(client->Run([&] { return ClearPlace::PixelsOf(ui()->choiceScroll->GetObject()).min; }), before.min)
            << "the list stays under the press";
        client->Run([&] { Service<Input>().SetButton(mouse, false); });
        Wait(0.3f);
        EXPECT_NE(client->Run(texts), offered) << "the choice is taken";
        client->Picture(fmt::format("talkview-choice-held-{}-{}", GetParam(), held));
        client->Run([&] { name()->SetLocalPosition(kept); });
        client->Run([] { DialogueManager::Instance()->ClostDialogue(); });
        Wait(0.5f);
    }
}

// However a talk is gone through by the mouse and the keys, with the sword on the back or in hand, no click on it, nor
// the release of one that closes it, swings the sword, during the talk or after it: its choices, whether they go on
// or bring the list back, its Skip, the click on its last line, the interact key, and the button that ends it,
// clicked quickly or slowly.
TEST_P(TalkView, NoWayThroughATalkSwingsTheSword) {
    ASSERT_NO_FATAL_FAILURE(BesideWrenWithTheSwordWorn());
    const auto open = [&] { return client->Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    const auto choosing = [] { return DialogueManager::Instance()->UI()->choiceContent->IsActive(); };
    std::vector<std::string> faults;
    int ways = 0;
    // The first fault that a frame shows from the first press of a way on, till a while after the talk has closed.
    std::string seen;
    CombatState stance = CombatState::IDLE;
    const auto look = [&](float seconds) {
        client->WaitUntil(
            [&] {
                const PlayerTavrinStateMachine& machine = *client->Player()->TavrinStateMachine;
                if (seen.empty() && (machine.onAttackState || machine.onFireInput))
                    seen = open() ? "swung in the talk" : "swung in play";
                else if (seen.empty() && stance == CombatState::IDLE && machine.combatState != stance)
                    seen = "drew the sword";
                return false;
            },
            seconds);
    };
    const auto click = [&](const std::string& what, float held = 0.1f, int times = 1) {
        const auto pixel = client->Run([&]() -> std::optional<Vec2> {
            for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                if (widget.text == what || "#" + widget.object->Name() == what)
                    return (widget.min + widget.max) / 2.0f;
            return std::nullopt;
        });
        if (!pixel) {
            ADD_FAILURE() << "\"" << what << "\" is not on the screen";
            return;
        }
        client->Run([&] { Service<Input>().MoveMouse(*pixel, {0, 0}); });
        for (int time = 0; time < times; ++time)
            client->Key("mouse-left", held);
        look(0.3f);
    };
    const auto readByClicks = [&] {
        for (int line = 0; line < 12 && open() && !client->Run(choosing); ++line) {
            client->WaitUntil([&] { return !open() || client->Run(choosing) || client->CanTap("#nextSentenceButton"); },
                              3);
            if (open() && !client->Run(choosing))
                click("#Speech");
        }
    };
    struct Way {
        const char* name;
        std::function<void()> through;
        /// Lines that come up by themselves, as a step's hint, which close after the last.
        bool hint = false;
    };
    const auto doubleClicks = [&] {
        for (int line = 0; line < 6 && open(); ++line) {
            client->WaitUntil([&] { return !open() || client->CanTap("#nextSentenceButton"); }, 3);
            if (open())
                click("#Speech", 0.1f, 2);
        }
    };
    client->Run([&] { Service<Input>().MoveMouse(Vec2(Service<Screen>().Size()) / 2.0f, {0, 0}); });
    client->Key("mouse-left", 0.1f);
    look(0.3f);
    ASSERT_EQ(seen, "swung in play") << "a click in play swings the sword";
    Wait(1.5f);
    const std::vector<Way> table = {
        {"a quest's choice that goes on, its lines clicked", [&] { click("The Shining Stones"), readByClicks(); }},
        {"a choice that goes on, and one that brings the list back",
         [&] { click("General"), click("Back"), click("General"); }},
        {"a choice of talk, its lines clicked", [&] { click("General"), click("This glade"), readByClicks(); }},
        {"Skip", [&] { click("General"), click("Fighting"), look(0.5f), click("Skip"); }},
        {"the interact key in the lines",
         [&] {
             click("General"), click("Running away");
             for (int line = 0; line < 8 && open() && !client->Run(choosing); ++line)
                 client->Key("f"), look(0.4f);
         }},
        {"the button that ends the talk", [] {}},
        {"a slow click on the button that ends the talk", [&] { click("#closeDialogueButton", 0.5f); }},
        {"each line of a hint clicked twice at once, the last too", doubleClicks, true},
        {"a hint's Skip clicked twice at once", [&] { click("#skipDialogueButton", 0.1f, 2); }, true},
        {"a hint's last line clicked slowly", [&] { click("#Speech"), click("#Speech", 0.5f); }, true},
    };
    for (const CombatState inHand : {CombatState::IDLE, CombatState::PREPARE})
        for (const Way& way : table) {
            if (std::string_view(way.name).starts_with("a quest's") && (inHand != CombatState::IDLE || ways > 0))
                continue;
            stance = inHand;
            client->Run([&] { client->Player()->TavrinStateMachine->SwitchCombatState(inHand); });
            Wait(1);
            if (way.hint) {
                client->Run([] {
                    DialogueManager::Instance()->DialogueHint({"Red herbs grow by the blossom tree.", "Two will do."},
                                                              {});
                });
                ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("#nextSentenceButton"); }, 3)) << way.name;
            } else {
                client->Key("f");
                ASSERT_TRUE(client->WaitUntil(open, 2)) << way.name;
                Ash().ReadOn();
                ASSERT_TRUE(client->Run(choosing)) << way.name;
            }
            // Held in hand right up to the first click: with no foe near, the stance is put away a while later.
            client->Run([&] { client->Player()->TavrinStateMachine->SwitchCombatState(inHand); });
            Wait(0.3f);
            seen.clear();
            ++ways;
            way.through();
            client->Picture(fmt::format("talkview-ways-{}-{}", GetParam(), ways));
            readByClicks();
            if (open() && !way.hint)
                click("#closeDialogueButton");
            EXPECT_FALSE(open()) << way.name;
            look(1.5f);
            const std::string what =
                fmt::format("{}, the sword {}", way.name, inHand == CombatState::IDLE ? "on the back" : "in hand");
            if (!seen.empty())
                faults.push_back(fmt::format("{}: {}", what, seen));
        }
    ASSERT_EQ(Ash().Step("MQT"), 8) << "the herbs handed over";
    // A rabbit that comes near while the talk is read draws the sword, as any living creature within the sensor does,
    // and the clicks that go on are still the talk's.
    client->Run([&] { client->Player()->TavrinStateMachine->SwitchCombatState(CombatState::IDLE); });
    Wait(1);
    client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2)) << "Wren's talk";
    Ash().ReadOn();
    const Vec3 behind =
        client->Position() - client->Run([&] { return client->Player()->GetObject().Forward(); }) * 5.0f;
    const auto rabbit = Instantiate<Monster_Base>("Monster/Kinds/Rabbit", {.position = behind});
    Service<NetworkServer>().Spawn(rabbit->GetObject());
    Wait(0.2f);
    rabbit->GetComponent<BehaviourTree>()->SetEnabled(false);
    rabbit->Agent().SetEnabled(false);
    ASSERT_TRUE(
        client->WaitUntil([&] { return client->Player()->TavrinStateMachine->combatState == CombatState::PREPARE; }, 3))
        << "the rabbit draws the sword";
    stance = CombatState::PREPARE;
    seen.clear();
    ++ways;
    click("General"), click("This glade");
    client->Picture(fmt::format("talkview-ways-{}-{}", GetParam(), ways));
    readByClicks();
    click("#closeDialogueButton");
    look(1.5f);
    if (!seen.empty())
        faults.push_back(fmt::format("a rabbit come near in the talk: {}", seen));
    Service<NetworkServer>().Despawn(rabbit->GetObject());
    Wait(4);
    // The stone's lines, read to the last by slow clicks, and the tale that follows them, skipped.
    Ash().WalkTo(WestStone, 2.2f);
    stance = CombatState::IDLE;
    seen.clear();
    ++ways;
    client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2)) << "the stone's lines";
    const auto tale = [] { return DialogueManager::Instance()->enterDialogue == EnterDialogueType::cutscene; };
    for (int line = 0; line < 12 && open() && !client->Run(tale); ++line) {
        client->WaitUntil([&] { return client->Run(tale) || client->CanTap("#nextSentenceButton"); }, 3);
        if (!client->Run(tale))
            click("#Speech", 0.5f);
    }
    ASSERT_TRUE(client->WaitUntil([&] { return client->Run(tale) && client->CanTap("#skipDialogueButton"); }, 3))
        << "the tale follows the lines";
    client->Picture(fmt::format("talkview-ways-{}-{}", GetParam(), ways));
    click("#skipDialogueButton");
    look(1.5f);
    EXPECT_FALSE(open()) << "the tale has ended";
    if (!seen.empty())
        faults.push_back(fmt::format("the stone's lines and its tale, skipped: {}", seen));
    EXPECT_EQ(Ash().Step("MQT"), 9) << "the stone touched";
    EXPECT_EQ(ways, 21);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << ways;
}

// A window's mouse does as a window's: a press that began on a talk is the talk's to its release, even when the talk
// ends with the button still down and play has the cursor back. As a window system tells of a click, the pointer
// comes to its place and then the button goes down, and up again in the same round of events for a quick click: a
// hint's last line clicked and pressed again at once, closing under that second press, or a talk that the game puts
// away under a press (as walking out of reach or a lesson's pop-up does), swings neither at the release nor by a
// press held past a hold's time. A click that begins in play swings.
TEST_P(TalkView, APressBegunOnATalkThatEndsUnderItSwingsNothing) {
    ASSERT_NO_FATAL_FAILURE(BesideWrenWithTheSwordWorn());
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto open = [&] { return client->Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    const auto swung = [&] {
        const PlayerTavrinStateMachine& machine = *client->Player()->TavrinStateMachine;
        return machine.onAttackState || machine.onFireInput;
    };
    const auto pixelOf = [&](const std::string& what) {
        return client->Run([&] {
            for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
                if (widget.text == what || "#" + widget.object->Name() == what)
                    return (widget.min + widget.max) / 2.0f;
            return Vec2(Service<Screen>().Size()) / 2.0f;
        });
    };
    const auto button = [&](Vec2 at, bool down) {
        client->Run([&] {
            Service<Input>().MoveMouse(at, {0, 0});
            Service<Input>().SetButton(mouse, down);
        });
    };
    const auto click = [&](Vec2 at, bool oneFrame) {
        button(at, true);
        if (!oneFrame)
            Step();
        button(at, false);
        Step();
    };
    // Watches from the press to a while after the release.
    const auto pressAndWatch = [&](Vec2 at, float held, const std::function<void()>& meanwhile) {
        bool struck = false;
        button(at, true);
        const auto watch = [&](float seconds) {
            client->WaitUntil([&] { return (struck = struck || swung()) && false; }, seconds);
        };
        watch(0.05f);
        meanwhile();
        watch(held);
        button(at, false);
        watch(1.5f);
        return struck;
    };
    button(Vec2(client->Run([] { return Service<Screen>().Size(); })) / 2.0f, true);
    Step();
    button(Vec2(client->Run([] { return Service<Screen>().Size(); })) / 2.0f, false);
    ASSERT_TRUE(client->WaitUntil(swung, 0.5f)) << "a click in play swings the sword";
    Wait(2);

    const auto hintPressedAgain = [&](bool oneFrame, float held) {
        client->Run([] { DialogueManager::Instance()->DialogueHint({"Two will do."}, {}); });
        const auto typed = [] { return DialogueManager::Instance()->UI()->nextSentenceImage->GetObject().IsActive(); };
        if (!client->WaitUntil([&] { return client->Run(typed); }, 3))
            return std::string("the hint's line was never read whole");
        const Vec2 line = pixelOf("#Speech");
        click(line, oneFrame);
        return pressAndWatch(line, held, [] {}) ? std::string("swung") : std::string();
    };
    const auto talkPutAway = [&](bool oneFrame, float held) {
        client->Key("f");
        if (!client->WaitUntil(open, 2))
            return std::string("Wren's talk did not open");
        Ash().ReadOn();
        const Vec2 choice = pixelOf("General");
        click(choice, oneFrame);
        Wait(0.5f);
        const bool struck = pressAndWatch(pixelOf("#Speech"), held,
                                          [&] { client->Run([] { DialogueManager::Instance()->ClostDialogue(); }); });
        return struck ? std::string("swung") : std::string();
    };
    const std::pair<const char*, std::function<std::string(bool, float)>> ways[] = {
        {"a hint's last line clicked and pressed again at once", hintPressedAgain},
        {"a talk put away under a press on its line", talkPutAway},
    };
    std::vector<std::string> faults;
    int cases = 0;
    for (const auto& [way, run] : ways)
        for (const bool oneFrame : {true, false})
            for (const float held : {0.15f, 0.6f}) {
                ++cases;
                const std::string fault = run(oneFrame, held);
                client->Picture(fmt::format("talkview-ended-under-a-press-{}-{}", GetParam(), cases));
                if (open())
                    faults.push_back(fmt::format("{}: the talk is still open", way));
                if (!fault.empty())
                    faults.push_back(fmt::format("{}, the click before it {}, held {} s: {}", way,
                                                 oneFrame ? "within a frame" : "across two", held, fault));
                client->Run([] { DialogueManager::Instance()->ClostDialogue(); });
                Wait(2);
            }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << cases;
}

// While Wren speaks, a young boar that roams behind her puts no plate across her face or chest: one wholly behind her
// shows none, and one beside her shows its plate clear of her. Measured in pixels against her figure as the talk's
// view frames it, the boar set straight behind her and off to either side, near and far.
TEST_P(TalkView, NoMonstersPlateIsDrawnAcrossTheFaceOfTheOneSpokenTo) {
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    TapWhenReady(*client, "Talk");
    ASSERT_TRUE(client->WaitUntil([] { return DialogueManager::Instance()->IsOpen(); }, 2)) << "Wren's talk";
    Wait(1.5f);
    const Ref<Object> wren = client->Run([] { return Service<World>().FindObject("Wren"); });
    const auto [feet, away, across] = client->Run([&] {
        const Object& eye = Camera::Main()->GetObject();
        const Vec3 from = wren->Position() - eye.Position();
        return std::tuple{wren->Position(), Normalized(Vec3(from.x, 0, from.z)), eye.Right()};
    });
    const auto boar = Instantiate<Monster_Base>("Monster/Kinds/YoungBoar", {.position = feet + away * 3.0f});
    Service<NetworkServer>().Spawn(boar->GetObject());
    Wait(0.2f);
    boar->GetComponent<BehaviourTree>()->SetEnabled(false);
    boar->Agent().SetEnabled(false);
    boar->Sight().GetObject().SetActive(false);
    std::vector<std::string> faults;
    int shownBeside = 0;
    for (const float behind : {1.5f, 3.0f, 5.0f})
        for (const float aside : {-2.0f, -0.6f, -0.3f, 0.0f, 0.3f, 0.6f, 2.0f}) {
            boar->GetObject().SetPose(feet + away * behind + across * aside, FromEuler(0, Yaw(-away), 0));
            Wait(0.6f);
            ASSERT_TRUE(client->Run([] { return DialogueManager::Instance()->IsOpen(); })) << "the talk goes on";
            const auto [plate, face] = client->Run([&] {
                const Camera& camera = *Camera::Main();
                const Vec3 side = camera.GetObject().Right() * 0.35f;
                const Vec2 low(camera.WorldToScreen(wren->Position() + Axis::Up * 0.9f - side)),
                    high(camera.WorldToScreen(wren->Position() + Axis::Up * 1.8f + side));
                std::optional<ClearPlace::Box> shown;
                for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas())
                    if (area.object->Parent() && area.object->Parent()->GetComponent<Monster_Base>())
                        shown = ClearPlace::Box{area.min, area.max};
                return std::pair{shown, ClearPlace::Box{glm::min(low, high), glm::max(low, high)}};
            });
            if (!plate)
                continue;
            if (plate->min.x < face.max.x && plate->max.x > face.min.x && plate->min.y < face.max.y &&
                plate->max.y > face.min.y) {
                faults.push_back(
                    fmt::format("{} m behind, {} m aside: the plate at {:.0f}, {:.0f} to {:.0f}, {:.0f} "
                                "across her face and chest at {:.0f}, {:.0f} to {:.0f}, {:.0f}",
                                behind, aside, plate->min.x, plate->min.y, plate->max.x, plate->max.y, face.min.x,
                                face.min.y, face.max.x, face.max.y));
                client->Picture(fmt::format("talkview-plate-across-the-face-{}-{}-{}", GetParam(), behind, aside));
            } else {
                ++shownBeside;
            }
            if (GetParam() == 15 && (aside == 0 || aside == 0.6f))
                client->Picture(fmt::format("talkview-boar-behind-{}-{}", behind, aside));
        }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of 21 placements";
    EXPECT_GE(shownBeside, 3) << "placements with the boar's plate shown clear of her";
    Service<NetworkServer>().Despawn(boar->GetObject());
}

// Walked round the stall before Elder Maud to stand beside her, the view turned by the mouse to look past her, her
// talk opened and closed by its button: once it has closed, the view comes to rest by itself, looking down on the head
// no more steeply than where it stands when put there afresh, rather than hover pressed in over the head until a key
// is pressed.
TEST_P(TalkView, AfterATalkBesideMaudsStallTheViewComesToRestOnItsOrbit) {
    const Vec3 maud{652, 29.5f, 770};
    const auto eye = [&] { return client->Run([] { return Camera::Main()->Position(); }); };
    std::vector<std::string> faults;
    int runs = 0;
    for (const Vec3& beside : {Vec3(0.5f, 0, -1.5f), Vec3(0.8f, 0, -1.5f), Vec3(1, 0, -1.5f), Vec3(-0.5f, 0, -1.4f),
                               Vec3(-1.5f, 0, -1.6f)}) {
        Place(*client, {648, 29.6f, 757}, 0);
        Wait(1);
        Ash().WalkTo({648.5f, 29.5f, 766.5f}, 0.5f);
        Ash().WalkTo(maud + beside, 0.3f);
        TurnByMouse(DeltaAngle(Shown(), 0));
        Wait(1.5f);
        ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("Talk"); }, 3));
        client->Key("f");
        ASSERT_TRUE(client->WaitUntil([] { return DialogueManager::Instance()->IsOpen(); }, 2));
        Wait(0.8f);
        client->Tap("#closeDialogueButton");
        Wait(2);
        const Vec3 rested = eye();
        Wait(1);
        const Vec3 later = eye();
        client->Picture(fmt::format("talkview-maud-after-{}-{}-{}", GetParam(), beside.x, beside.z));
        ++runs;
        client->Run([&] { client->Player()->PlayerCamera->currentCamera->StandAfresh(Shown()); });
        Wait(2);
        const Vec3 afresh = eye();
        const std::string where = fmt::format("{:.1f} {:.1f} from her", beside.x, beside.z);
        // How steeply it looks down on the head.
        const Vec3 head = client->Position() + Axis::Up * 1.4f;
        const auto down = [&](Vec3 from) {
            return glm::degrees(std::atan2(from.y - head.y, Length(Flattened(head - from))));
        };
        if (Distance(rested, later) > 0.05f)
            faults.push_back(
                fmt::format("{}: the view still moved {:.2f} m 2 to 3 s after", where, Distance(rested, later)));
        else if (down(later) > down(afresh) + 4)
            faults.push_back(
                fmt::format("{}: the view rests {:.0f} degrees down on the head from {:.2f} m, where it "
                            "stands afresh {:.0f} from {:.2f} m",
                            where, down(later), Distance(later, head), down(afresh), Distance(afresh, head)));
        if (!faults.empty() && faults.back().starts_with(where))
            client->Picture(fmt::format("talkview-maud-afresh-{}-{}-{}", GetParam(), beside.x, beside.z));
    }
    EXPECT_EQ(runs, 5);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs;
}

// Clicks as a mouse's repeat gives them through the lines of the glade's bonfire and of Elder Maud's welcome, each
// click's press and release in one frame. The click that ends the lines is theirs, and so is one pressed while the
// window still stands; only a press that comes once it has gone swings the sword, as any click in play does.
TEST_P(TalkView, OnlyAPressAfterTheLinesHaveClosedSwingsTheSword) {
    ASSERT_NO_FATAL_FAILURE(HearWrensLastWord());
    WearTheSword();
    const Control mouse = *FindControl("<Mouse>/leftButton");
    const auto open = [&] { return client->Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    std::vector<std::string> faults;
    // Clicks that many times, `gap` apart, and tells for each whether the window stood at its press and whether a
    // swing began before the next.
    const auto clicks = [&](int times, float gap) {
        std::vector<std::pair<bool, bool>> seen;
        for (int time = 0; time < times; ++time) {
            const bool before = open();
            client->Run([&] {
                Service<Input>().MoveMouse(Vec2(Service<Screen>().Size()) * Vec2(0.5f, 0.78f), {0, 0});
                Service<Input>().SetButton(mouse, true);
                Service<Input>().SetButton(mouse, false);
            });
            bool struck = false;
            client->WaitUntil(
                [&] {
                    const PlayerTavrinStateMachine& machine = *client->Player()->TavrinStateMachine;
                    struck = struck || machine.onAttackState || machine.onFireInput;
                    return false;
                },
                time + 1 < times ? gap : 1.0f);
            seen.emplace_back(before, struck);
        }
        return seen;
    };
    const Vec3 bonfire = client->Run([] { return Service<World>().FindObject("H0002_Bonfire")->Position(); });
    client->Run([] { Service<Preferences>().SetInt("PTB", 1); });
    Stand(bonfire + Vec3(0, 0.2f, -2.2f), 0);
    int pressedAfter = 0;
    for (const float gap : {0.05f, 0.1f, 0.2f, 0.3f}) {
        // The cold bonfire's own lines first; once it burns, the same two lines as a hint, which ends alike.
        if (gap == 0.05f) {
            ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("???"); }, 3));
            client->Key("f");
        } else {
            client->Run([] {
                DialogueManager::Instance()->DialogueHint(
                    {"The ashes are cold, yet something under them stirs at your touch.",
                     "I know that warmth. Light me, Ada, and wherever you wander I will bring you back."},
                    {});
            });
        }
        ASSERT_TRUE(client->WaitUntil(open, 2));
        Wait(3);
        const auto toTheLast = clicks(1, gap);
        Wait(8);
        // The last line read whole: the first of these ends the lines, the second is one more.
        const auto ending = clicks(2, gap);
        EXPECT_FALSE(open()) << gap;
        const std::string where = fmt::format("{} s apart", gap);
        if (toTheLast[0].second || ending[0].second)
            faults.push_back(where + ": a click on the lines swung");
        if (ending[1].first && ending[1].second)
            faults.push_back(where + ": a press while the window stood swung");
        if (!ending[1].first && !ending[1].second)
            faults.push_back(where + ": a press in play after the lines swung nothing");
        pressedAfter += ending[1].first ? 0 : 1;
        client->Run([&] { client->Player()->TavrinStateMachine->SwitchCombatState(CombatState::IDLE); });
        Wait(2);
    }
    EXPECT_GE(pressedAfter, 2) << "presses that came after the window had gone";
    // Elder Maud's welcome, its three lines clicked through as the window shows them and three clicks more; the
    // purse brings the player his second level.
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "IA_Arch");
    Wait(3);
    Server().Quest->InvestigationProgressServer(Conn(), "MQT", "NPCCV2");
    Wait(1);
    Ash().SayFarewell();
    ASSERT_EQ(Ash().Step("MQT"), 12) << "Maud to be spoken to";
    Server().Level->GainXpFlat(Conn(), 20);
    Place(*client, {648, 29.6f, 757}, 0);
    Wait(1);
    Ash().WalkTo({648.5f, 29.5f, 766.5f}, 0.5f);
    Ash().WalkTo(Ash().Goal("NPCCV4"), 1.6f);
    Wait(1);
    if (!open())
        client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2));
    Wait(1.5f);
    auto all = clicks(5, 0.1f);
    Wait(8);
    for (const auto& click : clicks(3, 0.1f))
        all.push_back(click);
    client->Picture(fmt::format("talkview-maud-clicked-{}", GetParam()));
    EXPECT_EQ(std::ranges::count_if(all, [](const auto& click) { return click.second; }), 0) << "swings at Maud";
    EXPECT_EQ(Ash().Step("MQT"), -1) << "the welcome heard";
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Walked round the stall before Elder Maud to stand at her side, a newcomer hands the stones' news in by clicking
// through her lines and the new level's lesson that puts the talk away, and then hears her second talk and closes it
// by its button; and walked up again to a few spots about the first, once no marker points at her, opens her talk and
// closes it: in each talk her name stands just over her head; from 1 to 4 s after, with no input, she is drawn where
// she stood, not left out as a face that fills the picture, and from 2 s the view stands where it stood before,
// looking the same way.
TEST_P(TalkView, AfterATalkTheOneSpokenToStandsWhereSheWasInThePicture) {
    ASSERT_NO_FATAL_FAILURE(HearWrensLastWord());
    for (const char* goal : {"IA_Arch", "NPCCV2"}) {
        Server().Quest->InvestigationProgressServer(Conn(), "MQT", goal);
        Ash().SayFarewell();
    }
    ASSERT_EQ(Ash().Step("MQT"), 12) << "Elder Maud to be spoken to";
    // Near enough a new level that the hand-in brings it, and its lesson, as to a newcomer.
    client->Run([] { Service<Preferences>().Remove("PTL"); });
    Server().Level->GainXpFlat(Conn(), 20);
    Wait(0.5f);
    struct Seen {
        Vec3 eye;
        float heading;
        Vec2 her;
        bool leftOut;
    };
    const auto seen = [&] {
        return client->Run([&] {
            const Camera& camera = *Camera::Main();
            const Ref<Object> body = NPCManager::Instance()->GetNPCMainByID("NPCCV4")->GetObject().Find("Body");
            const auto out = [&](const Ref<Object>& left) { return left && body->IsWithin(*left); };
            return Seen{camera.Position(), Yaw(Flattened(camera.GetObject().Forward())),
                        Vec2(camera.WorldToScreen(body->Position() + Axis::Up)),
                        out(camera.hidden) || out(camera.seenPast) || std::ranges::any_of(camera.alsoSeenPast, out) ||
                            std::ranges::any_of(camera.sceneryLeftOut, out)};
        });
    };
    // Round the stall to her side, a last step of `nudge` seconds, and the view turned north-east by the mouse.
    const Vec3 maud{652, 29.5f, 770};
    const auto walkUp = [&](float nudge) {
        Place(*client, {648, 29.6f, 757}, 0);
        Wait(1);
        Ash().WalkTo({648.5f, 29.5f, 766.5f}, 0.5f);
        Ash().WalkTo(maud + Vec3(-0.65f, 0, 0.95f), 0.3f);
        client->Key("w", nudge);
        TurnByMouse(DeltaAngle(Shown(), 45));
        Wait(2.5f);
        return seen();
    };
    std::vector<std::string> faults;
    int looks = 0;
    const auto afterwards = [&](const std::string& talk, const Seen& before) {
        for (int second = 1; second <= 4; ++second) {
            Wait(1);
            ++looks;
            const Seen now = seen();
            const std::string when = fmt::format("{} s after {}", second, talk);
            // Given a second to glide back from the talk's view.
            if (second > 1 &&
                (Distance(now.eye, before.eye) > 0.05f || std::abs(DeltaAngle(now.heading, before.heading)) > 1))
                faults.push_back(fmt::format("{}: the view stands {:.3f} m off and {:.1f} degrees round", when,
                                             Distance(now.eye, before.eye), DeltaAngle(now.heading, before.heading)));
            if (now.leftOut || glm::distance(now.her, before.her) > 2)
                faults.push_back(fmt::format("{}: she is {} at {:.0f} {:.0f}, {:.0f} {:.0f} before", when,
                                             now.leftOut ? "left out" : "drawn", now.her.x, now.her.y, before.her.x,
                                             before.her.y));
        }
        client->Picture(fmt::format("talkview-maud-spoken-to-{}-{}", GetParam(), talk));
    };
    // In the talk's view, framed close, her name reads as hers just over her hood, not a hand above it.
    const auto nameOverHerHead = [&](const std::string& talk) {
        Wait(1.5f);
        const auto [shown, over, most] = client->Run([&] {
            Object& maudsOwn = *Service<World>().FindObject("Maud");
            Object& caption = *maudsOwn.Find("Caption");
            float crown = std::numeric_limits<float>::lowest();
            for (const Vec2& point : HeadDrawnOnScreen(maudsOwn))
                crown = std::max(crown, point.y);
            return std::tuple{WidgetTree::AppearanceOf(caption).alpha > 0, InWorldOnScreen(caption).first.y - crown,
                              Vec2(Service<Screen>().Size()).y / 24};
        });
        ++looks;
        if (shown && (over < 0 || over > most))
            faults.push_back(fmt::format("in {}: her name stands {:.0f} px over her head", talk, over));
        client->Picture(fmt::format("talkview-maud-named-{}-{}", GetParam(), talk));
    };
    const Seen first = walkUp(0.1f);
    ASSERT_FALSE(first.leftOut) << "she is drawn before the talk, with the marker on her";
    const auto open = [&] { return client->Run([] { return DialogueManager::Instance()->IsOpen(); }); };
    client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2)) << "her talk";
    nameOverHerHead("the hand-in");
    for (int click = 0; click < 30 && open(); ++click) {
        client->Run([&] { Service<Input>().MoveMouse({640, 560}, {0, 0}); });
        client->Key("mouse-left", 0.06f);
        Wait(0.8f);
    }
    ASSERT_FALSE(open()) << "the new level's lesson puts the talk away";
    for (int page = 0; page < 6 && client->CanTap("#popupTutorialNextButton"); ++page)
        client->Tap("#popupTutorialNextButton");
    ASSERT_TRUE(Ash().HasCompleted("MQT")) << "the stones' news handed in";
    afterwards("the hand-in", first);
    client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2)) << "her second talk";
    nameOverHerHead("her second talk");
    Ash().Choose("Trouble in the Meadow");
    Ash().Choose("Accept Quest");
    Ash().ReadOn();
    client->Tap("#closeDialogueButton");
    ASSERT_FALSE(open());
    afterwards("her second talk", first);
    for (const float nudge : {0.05f, 0.15f, 0.2f}) {
        const Seen before = walkUp(nudge);
        const std::string spot = fmt::format("a talk after a step of {} s", nudge);
        ++looks;
        if (before.leftOut)
            faults.push_back(spot + ": she is left out before it");
        client->Key("f");
        ASSERT_TRUE(client->WaitUntil(open, 2)) << spot;
        nameOverHerHead(spot);
        client->Tap("#closeDialogueButton");
        ASSERT_FALSE(open());
        afterwards(spot, before);
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " faults in " << looks << " looks";
}

// The tutorial's fight, from Wren's word that sends the player to the young boars to the player's own line that the
// second one's fall brings: the view stands on a heading that the mouse chose, well off the figure's, and the strikes
// turn the figure to the boar. Once Wren's talk and then the line are read on by clicks, the view looks the way that
// the mouse last had it.
TEST_P(TalkView, AfterTheTutorialsFightTheViewKeepsTheHeadingThatTheMouseChose) {
    ASSERT_NO_FATAL_FAILURE(TakeTheSwordFromTheChest());
    WearTheSword();
    const auto open = [] { return DialogueManager::Instance()->IsOpen(); };
    std::vector<std::string> faults;
    const auto kept = [&](const std::string& what, float before) {
        ASSERT_TRUE(client->WaitUntil([&] { return !open(); }, 5)) << what;
        Wait(1);
        const float after = Shown();
        client->Picture(fmt::format("talkview-fight-{}-{}", GetParam(), what));
        if (std::abs(DeltaAngle(before, after)) > 5)
            faults.push_back(fmt::format("{}: the view looked at {:.0f} before and {:.0f} after", what, before, after));
    };

    // Wren, shown the sword, sends the player to the boars.
    Ash().WalkTo(Ash().Goal("NPCCV1"), 1.8f);
    TurnByMouse(60);
    float before = Shown();
    client->Key("f");
    ASSERT_TRUE(client->WaitUntil(open, 2)) << "Wren's talk";
    Ash().SayFarewell();
    ASSERT_NO_FATAL_FAILURE(kept("Wren's talk", before));
    ASSERT_EQ(Ash().Step("MQT"), 5) << "on to the boars";

    Count("MS001");
    ASSERT_TRUE(client->WaitUntil([&] { return client->CanTap("#AttackButton"); }, 5));
    client->Tap("#AttackButton");
    ASSERT_TRUE(client->WaitUntil([&] { return !client->app.Get<Screen>().cursorVisible; }, 1));
    const auto livingBoar = [&] {
        const Vec3 here = client->Position();
        return client->Run([&]() -> std::optional<Vec3> {
            for (const Ref<Monster_Base>& monster : Service<World>().FindComponents<Monster_Base>())
                if (monster->base_data->ID == "MS001" && monster->HPHolder()->Health() > 0 &&
                    Distance(here, monster->Position()) < 60)
                    return monster->Position();
            return std::nullopt;
        });
    };
    // Beside the boar, facing it, with the view turned 100 degrees from it by the mouse.
    for (int strike = 0; strike < 80 && !client->Run(open); ++strike) {
        const auto boar = livingBoar();
        ASSERT_TRUE(boar) << "a young boar in the glade";
        if (Distance(*boar, client->Position()) > 2.2f) {
            const float yaw = 30;
            Stand(*boar - AngleAxis(yaw, Axis::Up) * Axis::Forward * 1.3f, yaw);
            TurnByMouse(100);
            before = Shown();
        }
        client->Key("mouse-left", 0.06f);
        client->Wait(0.3f);
    }
    ASSERT_TRUE(client->Run(open)) << "the line that the second boar's fall brings";
    ASSERT_EQ(Ash().Step("MQT"), 6);
    const float figure = client->Run([&] { return Yaw(Flattened(client->Player()->GetObject().Forward())); });
    EXPECT_GT(std::abs(DeltaAngle(figure, before)), 30) << "the figure faced away from the view's heading";
    client->Wait(PressesOfPlay::Longest);
    EXPECT_LE(std::abs(DeltaAngle(before, Shown())), 5) << "the line never frames the player";
    client->Picture(fmt::format("talkview-fight-{}-the-line", GetParam()));
    for (int click = 0; click < 6 && client->Run(open); ++click) {
        client->Key("mouse-left", 0.06f);
        client->Wait(0.3f);
    }
    ASSERT_NO_FATAL_FAILURE(kept("the player's own line", before));
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of 2";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, TalkView, testing::Values(15, 60));

}  // namespace
