#include <gmock/gmock.h>

#include "engine/base/Preferences.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/FreeLookCamera.h"
#include "game/creatures/CharacterNPC.h"
#include "game/creatures/TestSpawner.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/creatures/client/ambient/InteractChatBubble.h"
#include "game/creatures/client/ambient/NPC_IKManager.h"
#include "game/creatures/companions/NPC_Base.h"
#include "game/creatures/townsfolk/TownNPC.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/client/PlayerCamera.h"
#include "game/player/client/movement/PlayerMovementStateMachine.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/quests/QuestScriptable.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/trade/client/blacksmith/BlackSmith_Manager.h"
#include "game/trade/client/blacksmith/UI_BlackSmith_PopUp.h"
#include "game/trade/client/cooking/Cooking_Manager.h"
#include "game/trade/client/cooking/UI_Cooking.h"
#include "game/trade/client/shop/ShopManager.h"
#include "game/trade/client/shop/UI_Shop_PopUp.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/creatures/CreatureTest.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/DrawnFigure.h"
#include "tests/game/support/PlacedProps.h"

namespace {

using TownTest = CreatureTest;
using Companion = Tavrin::NPC::NPC_Base;

TEST_F(TownTest, CharactersGreetAndOfferTheirServicesAndRememberTopics) {
    Place(ada, {648.8f, 29.6f, 746.7f}, 135);
    for (const char* offer : {"Blacksmith", "Shop", "Talk"})
        EXPECT_TRUE(ada.CanTap(offer)) << offer;
    ada.Picture("creatures-blacksmith");

    Place(ada, {650.8f, 29.6f, 768.8f}, 45);
    EXPECT_FALSE(ada.CanTap("Blacksmith"));
    ada.Tap("Talk");
    ada.Expect("Ah, the one from the glade. Come closer, my eyes are old.");
    ada.Picture("creatures-greeting");

    ada.Run([&] {
        for (const auto& [id, number] :
             {std::pair{"NPCCV4", 1}, {"NPCCV4", 1}, {"NPCCV4", 3}, {"NPCCV4", -1}, {"Nobody", 0}})
            ada.Player()->RPC->CmdUnlockNomalSentence(id, number);
    });
    Wait(0.3f);
    EXPECT_EQ(OnServer(ada)->CharacterNPC->GetTextUnlockNomalSentence("NPCCV4"), "1 / 3");
    EXPECT_EQ(ada.Run([&] { return ada.Player()->CharacterNPC->GetTextUnlockNomalSentence("NPCCV4"); }), "1 / 3");
}

TEST_F(TownTest, TheTalkIsOnOfferWithinReachWhicheverWayThePlayerCame) {
    const Vec3 maud = ada.Run([] { return NPCManager::Instance()->GetNPCMainByID("NPCCV4")->Position(); });
    const Vec3 away = Normalized(Vec3(-1, 0, -1));
    // Three metres off, as the quest box would read it: out of her own trigger, though within the player's reach. The
    // talk is there coming from afar, after stepping back from her, and after stepping in again.
    for (const float metres : {4.5f, 3.2f, 1.2f, 3.2f, 1.2f, 3.2f, 4.0f}) {
        Place(ada, maud + away * metres);
        EXPECT_EQ(ada.CanTap("Talk"), metres < 3.5f) << metres << " m off";
    }
}

TEST_F(TownTest, AKeeperStandsBehindTheCounterOfHerStallAndIsReachedFromBeforeIt) {
    const auto island = ada.Run([] { return Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain"); });
    for (const auto& [name, id] : {std::pair{"Marla", "NPCCV3"}, {"Corin", "NPCCV10"}}) {
        SCOPED_TRACE(name);
        const Vec3 keeper = ada.Run([&] { return Service<World>().FindObject(name)->Position(); });
        const std::optional<TerrainData::Instance> stall = NearestPlaced(*island, "Stall", keeper);
        ASSERT_TRUE(stall);
        ASSERT_LT(Distance(stall->position, keeper), 3) << "keeps a stall";
        // A stall's counter faces the square, and its keeper's room runs from the counter back to the boards behind.
        const Vec3 front(std::sin(stall->yaw * DegreesToRadians), 0, std::cos(stall->yaw * DegreesToRadians));
        const Vec3 along = glm::cross(Axis::Up, front);
        const float out = glm::dot(Flattened(keeper - stall->position), front);
        EXPECT_TRUE(out > -1.1f && out < 0.1f) << "she stands " << out << " m before the middle of her stall";
        EXPECT_LT(std::abs(glm::dot(Flattened(keeper - stall->position), along)), 1.2f) << "within her room";
        EXPECT_FALSE(ada.Run([&] {
            return Physics::CheckSphere(keeper + Axis::Up * 0.4f, 0.34f, LayerMask::Of(0), Triggers::Ignore) ||
                   Physics::CheckSphere(keeper + Axis::Up * 1.4f, 0.34f, LayerMask::Of(0), Triggers::Ignore);
        })) << "nothing stands in her";

        // From the square straight at her, and at either end of the counter.
        for (const float aside : {-1.2f, 0.0f, 1.2f}) {
            SCOPED_TRACE(fmt::format("{} m along the counter", aside));
            const Vec3 counter = stall->position + along * aside;
            Place(ada, counter + front * 4.5f + Axis::Up * 0.1f, Yaw(-front));
            for (int stride = 0; stride < 10; ++stride)
                Adventurer(ada).StrideTowards(counter);
            Wait(0.3f);
            ASSERT_LT(Distance(Flattened(ada.Position()), Flattened(counter)), 2.3f)
                << "the player came up to the counter";
            EXPECT_GT(glm::dot(Flattened(ada.Position() - stall->position), front), 1.1f) << "and stays before it";
            ASSERT_TRUE(ada.CanTap("Talk"));
            if (aside == 0)
                ada.Picture(fmt::format("creatures-counter-{}", name));
            ada.Tap("Talk");
            EXPECT_EQ(ada.Run([] {
                const DialogueManager& dialogue = *DialogueManager::Instance();
                return dialogue.IsOpen() ? std::string(dialogue.npcCurrent->npcData->npcID) : std::string();
            }),
                      id);
            if (aside == 0)
                ada.Picture(fmt::format("creatures-counter-{}-talk", name));
            ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
        }
    }
}

TEST_F(TownTest, TheTalkOnOfferIsThatOfACharacterWithinReach) {
    const auto talkTo = [&](Vec3 spot) {
        Place(ada, spot);
        ada.Tap("Talk");
        const std::string speaker = ada.Run([] {
            const DialogueManager& dialogue = *DialogueManager::Instance();
            return dialogue.IsOpen() ? std::string(dialogue.npcCurrent->npcData->npcID) : std::string();
        });
        ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
        return speaker;
    };
    // Within reach of both Bram the merchant and Tilda, but too far from either to stand in their own triggers.
    const Vec3 between{624, 29.6f, 766.2f};
    talkTo(between);
    EXPECT_EQ(talkTo({620.5f, 29.6f, 766.7f}), "NPCCV7") << "by Tilda alone";
    talkTo(between);
    EXPECT_EQ(talkTo({627.5f, 29.6f, 766.7f}), "NPCCV6") << "by Bram alone";
    Place(ada, {640, 29.6f, 730});
    EXPECT_FALSE(ada.CanTap("Talk")) << "after a teleport";
}

// Bram and Tilda stand a few strides apart, so that walking from one to the other the player is within reach of
// both. Whoever the player has come to, the Talk on offer and the interact key speak to that one, not to the one
// that was reached first.
TEST_F(TownTest, WalkedFromOneCharacterToAnotherBesideHerTheTalkAndTheKeyAreTheNearOnes) {
    const auto at = [&](const char* id) {
        return ada.Run([&] { return NPCManager::Instance()->GetNPCMainByID(id)->Position(); });
    };
    const auto speaker = [&] {
        return ada.Run([] {
            const DialogueManager& dialogue = *DialogueManager::Instance();
            return dialogue.IsOpen() ? std::string(dialogue.npcCurrent->npcData->npcID) : std::string();
        });
    };
    const auto close = [&] { ada.Run([] { DialogueManager::Instance()->ClostDialogue(); }); };
    // Each from a spot within reach of the one alone, up to a metre before the other on the side towards the first.
    struct Case {
        const char *from, *to;
        Vec3 start;
    };
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        for (const auto& [from, to, start] :
             {Case{"NPCCV7", "NPCCV6", {620.5f, 29.6f, 766.7f}}, Case{"NPCCV6", "NPCCV7", {627.5f, 29.6f, 766.7f}}}) {
            SCOPED_TRACE(fmt::format("from {} to {} at {} frames a second", from, to, rate));
            const Vec3 character = at(to);
            const Vec3 goal = character + Normalized(Flattened(start - character));
            Place(ada, start, Yaw(Flattened(goal - start)));
            Wait(0.3f);
            ASSERT_TRUE(ada.CanTap("Talk"));
            Adventurer(ada).WalkTo(goal, 0.3f);
            ASSERT_LT(Distance(Flattened(ada.Position()), Flattened(character)), 1.6f) << "came up to them";
            ada.Tap("Talk");
            EXPECT_EQ(speaker(), to) << "by the Talk button";
            close();
            Wait(0.3f);
            ada.Key("f");
            Wait(0.3f);
            // The key presses the first button on offer, which may be one of the services about them.
            EXPECT_NE(speaker(), from) << "by the interact key";
            if (to == std::string("NPCCV6"))
                ada.Picture("creatures-between-key");
            close();
            Adventurer(ada).ReadOn();
            ada.Run([] {
                if (ShopManager& shop = *ShopManager::Instance(); shop.UI->Shop_UI->IsActive())
                    shop.OnClickCloseShop();
                if (UI_Manager::Instance()->Cooking_PopUp->Cooking_Panel->IsActive())
                    Cooking_Manager::Instance()->LeaveCooking();
            });
            Wait(0.3f);
        }
    }
}

TEST_F(TownTest, AGreetingIsTypedAtTheSamePaceAtAnyFrameRate) {
    const Vec3 maud = ada.Run([] { return NPCManager::Instance()->GetNPCMainByID("NPCCV4")->Position(); });
    Place(ada, maud + Normalized(Vec3(-1, 0, -1)) * 1.2f);
    std::vector<std::size_t> typed;
    for (const float rate : {10.0f, 30.0f, 60.0f}) {
        ada.Tap("Talk");
        RunClientAt(ada, rate, 0.5f);
        typed.push_back(ada.Run([] { return DialogueManager::Instance()->UI()->dialogueText->text.size(); }));
        ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
        Wait(0.5f);
    }
    // A character every 0.02 s, whichever of her greetings it is.
    EXPECT_GE(typed[0], 25);
    EXPECT_NEAR(typed[1], typed[0], 1);
    EXPECT_NEAR(typed[2], typed[0], 1);
}

TEST_F(TownTest, TradersOpenTheirWindowsFromTheirOwnButtons) {
    for (const char* tutorial : {"PTS", "PTC"})
        ada.app.Get<Preferences>().SetInt(tutorial, 1);
    // To the place before the trader where a customer stands.
    const auto walkUpTo = [&](Vec3 start, Vec3 counter, const char* offer) {
        Place(ada, start);
        EXPECT_FALSE(ada.CanTap(offer));
        Adventurer(ada).WalkTo(counter, 0.5f);
        ASSERT_TRUE(ada.CanTap(offer)) << offer;
        ada.Tap(offer);
        Wait(1);
    };
    const auto shop = [&] { return ada.Run([] { return ShopManager::Instance()->UI->Shop_UI->IsActiveSelf(); }); };

    walkUpTo({635, 29.6f, 741}, {632.6f, 29.6f, 747.5f}, "Merchant");
    ASSERT_TRUE(shop());
    EXPECT_TRUE(ada.Sees("Small Health Potion"));
    ada.Picture("creatures-merchant");
    ada.Tap("#shop_Close_BTN");
    Wait(1);
    EXPECT_FALSE(shop());

    walkUpTo({646, 29.6f, 740}, {649, 29.6f, 746.5f}, "Blacksmith");
    ASSERT_TRUE(ada.Run([] { return BlackSmith_Manager::Instance()->UI->BlackSmithPanel->IsActiveSelf(); }));
    EXPECT_TRUE(ada.Sees("Traveller's Sword"));
    ada.Picture("creatures-smithy");
    ada.Tap("#CloseButton");
    Wait(1);
    ada.Tap("Shop");
    Wait(1);
    EXPECT_TRUE(shop());
    EXPECT_TRUE(ada.Sees("Star Whetstone")) << "the smith's own goods";
    ada.Picture("creatures-smithy-shop");
    ada.Tap("#shop_Close_BTN");
    Wait(1);
}

TEST_F(TownTest, QuestsMoveAndSwapCharacters) {
    ada.Run([] {
        NPCManager& town = *NPCManager::Instance();
        const auto hob = town.GetNPCMainByID("NPCCV8");
        const Vec3 home = hob->Position();
        const Ref<Object> spot = Object::Create("Spot");
        spot->SetPosition(Meadow);
        town.npcMovePosition = {{"MQ1", 2, "NPCCV8", spot, true}};
        town.NPCMove("MQ1", 1);
        EXPECT_EQ(hob->Position(), home);
        town.NPCMove("MQ1", 2);
        town.NPCMove("MQ1", 2);
        EXPECT_EQ(hob->Position(), Meadow);
        town.ReturnNPCPositionWhenQuestFinish("MQ1");
        EXPECT_EQ(hob->Position(), home);

        const auto holder = *std::ranges::find_if(town.npcDatas, [](auto& npc) { return !npc->listQuest.empty(); });
        const auto board = town.GetNPCMainByID("QuestBoard");
        board->SetActive(false);
        town.npcDisplays = {{{}, "QuestBoard", holder->npcData->npcID}};
        town.SetNPCActive(holder->listQuest.front()->quest_id);
        EXPECT_TRUE(board->IsActiveSelf());
        EXPECT_FALSE(holder->IsActiveSelf());
    });
}

TEST_F(TownTest, WalkersPatrolSpeakAndLookAtThePlayer) {
    const auto watchman = Service<World>().FindObject("Watchman1");
    const auto lost = Instantiate<TownNPC>("Town/Walkers/Patrol", {.position = Meadow});
    Service<NetworkServer>().Spawn(lost->GetObject());
    Place(ada, {640, 29.6f, 742});
    const Vec3 start = watchman->Position();
    EXPECT_TRUE(WaitUntil([&] { return Distance(watchman->Position(), start) > 8; }));
    EXPECT_LT(Distance(lost->Position(), Meadow), 0.5f);
    EXPECT_LT(
        Distance(ada.Run([] { return Service<World>().FindObject("Watchman1")->Position(); }), watchman->Position()),
        1);
    EXPECT_TRUE(ada.WaitUntil([] { return bool(Service<World>().FindComponent<InteractChatBubble>()); }, 60));

    const auto stroller = ada.Run([] {
        const Ref<Object> walker = Service<World>().FindObject("Stroller");
        walker->GetComponent<BehaviourTree>()->SetEnabled(false);
        walker->GetComponent<NavAgent>()->Teleport({640, 29.5f, 745});
        return walker->GetComponent<NPC_IKManager>();
    });
    Wait(1);
    ada.Run([&] { stroller->GetObject().SetRotation(FromEuler(0, 220, 0)); });
    Wait(4);
    EXPECT_GT(stroller->LookWeight(), 0.9f);
    ada.Run([&] {
        stroller->RandomDialog({"First"});
        stroller->RandomDialog({"I ought to look at the quest board, one of these days, when my knee is better."});
    });
    Wait(0.5f);
    EXPECT_EQ(stroller->GetComponentsInChildren<InteractChatBubble>().size(), 1u);
    ada.Picture("creatures-town");
    Wait(2);
    EXPECT_FALSE(stroller->GetComponentInChildren<InteractChatBubble>());
}

// The watch is walked by the server and the town's strollers by each client: a stroller whose way runs through a
// watchman who stands there steps round his body, as round a player's, and walks on.
TEST_F(TownTest, AStrollerStepsRoundAWatchmanInItsWay) {
    const Vec3 post{640, 29.5f, 745};
    const Ref<Object> watchman = Service<World>().FindObject("Watchman1");
    watchman->GetComponent<BehaviourTree>()->SetEnabled(false);
    watchman->GetComponent<NavAgent>()->SetEnabled(false);
    watchman->SetPosition(post);
    Place(ada, post + Vec3(0, 0.1f, -6));
    const auto [stroller, copy] = ada.Run([&] {
        const Ref<Object> walker = Service<World>().FindObject("Stroller");
        walker->GetComponent<BehaviourTree>()->SetEnabled(false);
        walker->GetComponent<NavAgent>()->Teleport(post - Vec3(4, 0, 0));
        walker->GetComponent<NavAgent>()->SetDestination(post + Vec3(4, 0, 0));
        return std::pair(walker, Service<World>().FindObject("Watchman1"));
    });
    float nearest = Physics::Unlimited;
    for (int frame = 0; frame < 30 * 8; ++frame) {
        Step();
        nearest = std::min(
            nearest, ada.Run([&] { return Distance(Flattened(stroller->Position()), Flattened(copy->Position())); }));
    }
    // The stroller's body is 0.35 m round, the watchman's wider.
    EXPECT_GT(nearest, 0.6f) << "the stroller walked into the watchman";
    EXPECT_GT(ada.Run([&] { return stroller->Position().x; }), post.x + 3) << "and walked on past him";
}

// The server walks the watch with no knowledge of the strollers, which each client walks for itself, so a stroller
// who stands in a watchman's way (waiting at its waypoint, or held still by a turn or a stumble) steps out of it:
// their bodies never stand inside each other.
/// One who stands in a watchman's way, or moves in it (held, or walking up), at a frame rate.
struct InTheWatchsWay {
    const char* how;
    bool moving;
    float framesPerSecond;
};

void PrintTo(const InTheWatchsWay& one, std::ostream* out) {
    *out << one.how << " at " << one.framesPerSecond;
}

std::string NameOf(const testing::TestParamInfo<InTheWatchsWay>& info) {
    return std::string(info.param.how) + "At" + std::to_string(int(info.param.framesPerSecond));
}

class AStandingStroller : public TownTest, public testing::WithParamInterface<InTheWatchsWay> {};

TEST_P(AStandingStroller, StepsOutOfTheWatchsWay) {
    const auto [how, held, framesPerSecond] = GetParam();
    Place(ada, {652, 29.6f, 770});
    RunClientsAt(framesPerSecond);
    const auto [stroller, watch] = ada.Run([&] {
        const Ref<Object> walker = Service<World>().FindObject("Stroller");
        walker->GetComponent<BehaviourTree>()->SetEnabled(false);
        return std::pair(walker->GetComponent<NavAgent>(), std::vector{Service<World>().FindObject("Watchman1"),
                                                                       Service<World>().FindObject("Watchman2")});
    });
    // The stroller's body is 0.35 m round, and a watchman's is wider.
    constexpr float Touching = 0.7f;
    std::vector<Vec3> last(watch.size());
    std::optional<Vec3> post;
    float deepest = -Physics::Unlimited;
    int crossed = 0;
    bool passed = false;
    for (int frame = 0; frame < 30 * 240; ++frame) {
        Step();
        ada.Run([&] {
            const Vec3 at = Flattened(stroller->Position());
            bool clear = true;
            std::optional<std::size_t> walking;
            for (std::size_t i = 0; i < watch.size(); ++i) {
                const Vec3 watchman = Flattened(watch[i]->Position());
                if (Distance(watchman, last[i]) > 1.0f * Time().delta)
                    walking = i;
                last[i] = watchman;
                deepest = std::max(deepest, Touching - Distance(at, watchman));
                passed = passed || (post && Distance(watchman, *post) < 0.35f);
                clear = clear && Distance(at, watchman) > 8;
            }
            // Stood a few strides ahead of a watchman who walks, once the last has gone by and both are away.
            if ((!post || passed) && clear && walking) {
                const Object& watchman = *watch[*walking];
                crossed += passed;
                stroller->Teleport(Flattened(watchman.Position() + watchman.Forward() * 4.0f) + Vec3(0, 29.5f, 0));
                post = Flattened(stroller->Position());
                stroller->SetDestination(stroller->Position());
                stroller->isStopped = held;
                passed = false;
            }
        });
    }
    ASSERT_GE(crossed, 3) << "a watchman's way ran through where the stroller stood";
    EXPECT_LT(deepest, 0.03f) << how << " at " << framesPerSecond << " frames a second: the watchman walked into it";
}

INSTANTIATE_TEST_SUITE_P(WaitingOrHeld, AStandingStroller,
                         testing::Values(InTheWatchsWay{"Waiting", false, 15}, InTheWatchsWay{"Waiting", false, 60},
                                         InTheWatchsWay{"Held", true, 15}, InTheWatchsWay{"Held", true, 60}),
                         NameOf);

// The server walks the watch round the players, who walk as their own machines show them: a player who stands on a
// watchman's way, or walks up it towards him, is never drawn inside him, nor he inside the player.
class TheWatchAndAPlayer : public TownTest, public testing::WithParamInterface<InTheWatchsWay> {};

TEST_P(TheWatchAndAPlayer, AreNeverDrawnInsideEachOther) {
    const auto [how, walks, framesPerSecond] = GetParam();
    Place(ada, {652, 29.6f, 770});
    RunClientsAt(framesPerSecond);
    const std::vector<Ref<Object>> watch{Service<World>().FindObject("Watchman1"),
                                         Service<World>().FindObject("Watchman2")};
    const auto walk = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    std::vector<Vec3> last(watch.size());
    float apart = Physics::Unlimited, walkedFor = 0;
    int crossed = 0;
    bool near = false;
    for (int frame = 0; frame < RoundToInt(framesPerSecond * 200); ++frame) {
        Step();
        const Vec3 player = Flattened(ada.Position());
        std::optional<std::size_t> walking;
        bool clear = true;
        for (std::size_t i = 0; i < watch.size(); ++i) {
            const Vec3 watchman = Flattened(watch[i]->Position());
            if (Distance(watchman, last[i]) > 0.5f * FrameLength)
                walking = i;
            last[i] = watchman;
            clear = clear && Distance(player, watchman) > 8;
        }
        if (walks && walkedFor > 0 && (walkedFor -= 1 / framesPerSecond) <= 0)
            walk(false);
        // Set down some strides ahead of a watchman who walks, facing him, once both are away.
        if (clear && walking && walkedFor <= 0) {
            const Object& watchman = *watch[*walking];
            const Vec3 ahead = Flattened(watchman.Position() + watchman.Forward() * 6.0f) + Vec3(0, 29.6f, 0);
            const float facing = Yaw(Flattened(watchman.Position()) - Flattened(ahead));
            Place(ada, ahead, facing);
            ++crossed;
            if (walks) {
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = facing; });
                walk(true);
                walkedFor = 3;
            }
            continue;
        }
        const float gap = ada.Run([&] {
            float nearest = Physics::Unlimited;
            for (const Ref<Object>& watchman : watch) {
                const Ref<Object> copy = Service<World>().FindObject(watchman->Name());
                if (Distance(Flattened(copy->Position()), Flattened(ada.Player()->Position())) < 2.5f)
                    nearest = std::min(nearest, DrawnApart(OutlineOf(ada.Player()->GetObject()), OutlineOf(*copy)));
            }
            return nearest;
        });
        if (gap < 0.05f && !near)
            ada.Picture(fmt::format("creatures-watch-and-player-{}-{}", how, framesPerSecond));
        near = near || gap < 0.05f;
        apart = std::min(apart, gap);
    }
    walk(false);
    ASSERT_GE(crossed, 3) << "the player stood on a watchman's way";
    EXPECT_GT(apart, -0.03f) << how << " at " << framesPerSecond << " frames a second: drawn inside each other";
}

INSTANTIATE_TEST_SUITE_P(StandingOrWalking, TheWatchAndAPlayer,
                         testing::Values(InTheWatchsWay{"Standing", false, 15}, InTheWatchsWay{"Standing", false, 60},
                                         InTheWatchsWay{"WalkingUp", true, 15}, InTheWatchsWay{"WalkingUp", true, 60}),
                         NameOf);

// The same for the town's walkers as they go about their errands, over some minutes of both watchmen's rounds: none
// presses on into a watchman coming its way.
class TheWatchAndTheWalkers : public TownTest, public testing::WithParamInterface<float> {};

TEST_P(TheWatchAndTheWalkers, NeverStandInsideEachOther) {
    Place(ada, {652, 29.6f, 770});
    RunClientsAt(GetParam());
    const auto [walkers, watch] = ada.Run([&] {
        std::vector<Ref<Object>> ambient;
        for (const char* name : {"Stroller", "Lad", "Porter"})
            ambient.push_back(Service<World>().FindObject(name));
        return std::pair(
            ambient, std::vector{Service<World>().FindObject("Watchman1"), Service<World>().FindObject("Watchman2")});
    });
    float deepest = -Physics::Unlimited;
    for (int frame = 0; frame < 30 * 600; ++frame) {
        Step();
        ada.Run([&] {
            for (const Ref<Object>& walker : walkers)
                for (const Ref<Object>& watchman : watch)
                    deepest = std::max(deepest,
                                       0.7f - Distance(Flattened(walker->Position()), Flattened(watchman->Position())));
        });
    }
    EXPECT_LT(deepest, 0.03f) << "at " << GetParam() << " frames a second";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, TheWatchAndTheWalkers, testing::Values(15.0f, 60.0f));

// The horse's body and a townsperson's share a layer that does not touch itself, and the server walks the watch without
// heed of the horse: a stroller or a watchman whose way runs through where the horse stands, and Bram, standing where
// the horse is ridden into him by W, are never drawn inside the horse, nor the horse inside them.
class TheHorseAndTheTownsfolk : public TownTest, public testing::WithParamInterface<float> {};

TEST_P(TheHorseAndTheTownsfolk, AreNeverDrawnInsideEachOther) {
    const float rate = GetParam();
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    ASSERT_TRUE(horse);
    const auto riding = [&] { return ada.Run([&] { return ada.Player()->MovementStateMachine->isRiding; }); };
    // The deepest that a point of either, as drawn, lies inside the other's body: below 0 where one does.
    const auto overlap = [&](const Object& person) {
        return ada.Run([&] {
            const auto deepestInto = [](const geometry::Solid& body, const Object& figure) {
                double deepest = 1;
                VisitDrawnVertices(figure, [&](Vec3 drawn) {
                    // What stands in the grass by the soles is left out, as the ground's bumps hide it.
                    if (drawn.y - figure.Position().y <= 0.15f)
                        return;
                    if (const auto contact =
                            geometry::FindContact(geometry::Solid::Sphere(glm::dvec3(drawn), 0), body, 1))
                        deepest = std::min(deepest, contact->distance);
                });
                return deepest;
            };
            std::vector<geometry::Solid> personBody, horseBody;
            person.GetComponent<CapsuleCollider>()->AddSolids(personBody);
            for (const Ref<Collider>& part : horse->GetComponentsInChildren<Collider>())
                if (part->IsActiveAndEnabled() && !part->IsTrigger() &&
                    !part->GetObject().IsWithin(ada.Player()->GetObject()))
                    part->AddSolids(horseBody);
            double deepest = deepestInto(personBody.front(), *horse);
            for (const geometry::Solid& solid : horseBody)
                deepest = std::min(deepest, deepestInto(solid, person));
            return float(deepest);
        });
    };
    enum class Comes { Stroller, Watchman, RiddenIntoBram };
    const struct {
        const char* what;
        Comes comes;
        float yaw;
    } cases[] = {{"a stroller walking across its flank", Comes::Stroller, 0},
                 {"a stroller walking along it from behind", Comes::Stroller, 90},
                 {"a watchman walking across its flank", Comes::Watchman, 0},
                 {"a watchman walking along it from behind", Comes::Watchman, 90},
                 {"ridden into Bram from the east", Comes::RiddenIntoBram, 270},
                 {"ridden into Bram from the north-east", Comes::RiddenIntoBram, 235}};
    const Vec3 post{640, 29.5f, 745}, bram{626, 29.5f, 765};
    std::vector<std::string> faults;
    int run = 0;
    for (const auto& [what, comes, yaw] : cases) {
        ++run;
        const std::string where = fmt::format("{} fps, {}", rate, what);
        RunClientsAt(30);
        const Vec3 ahead = AngleAxis(yaw, Axis::Up) * Axis::Forward, right = AngleAxis(90, Axis::Up) * ahead;
        const bool ridden = comes == Comes::RiddenIntoBram;
        const Vec3 stand = ridden ? bram - ahead * 5.0f : post;
        Place(ada, stand - right * 1.4f + Vec3(0, 0.1f, 0), yaw);
        ada.Run([&] {
            // Standing, it follows nobody.
            horse->GetComponent<BehaviourTree>()->SetEnabled(ridden);
            horse->GetComponent<Test_Mount>()->Agent->Teleport(stand);
            horse->SetRotation(AngleAxis(yaw, Axis::Up));
        });
        Wait(0.5f);
        Ref<Object> person, watchman;
        if (ridden) {
            // By the display's button, as F by the town's bonfire would light it.
            ada.Tap("#RideButton");
            Wait(2.5f);
            if (!riding()) {
                faults.push_back(where + ": not ridden");
                continue;
            }
            person = ada.Run([] { return Service<World>().FindObject("Bram")->Find("Body"); });
            ada.Run([&] {
                ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw;
                Service<Input>().SetButton(*FindControl("<Keyboard>/w"), true);
            });
        } else {
            // The player a few strides off.
            Place(ada, post + Vec3(0, 0.1f, -8));
            // From the west to the east: across the flank of a horse that faces north, along one that faces east
            // from its rump to its head.
            const Vec3 from = post + Vec3(-5, 0, 0.3f), to = post + Vec3(5, 0, 0.3f);
            if (comes == Comes::Stroller)
                person = ada.Run([&] {
                    const Ref<Object> walker = Service<World>().FindObject("Stroller");
                    walker->GetComponent<BehaviourTree>()->SetEnabled(false);
                    walker->GetComponent<NavAgent>()->Teleport(from);
                    walker->GetComponent<NavAgent>()->SetDestination(to);
                    return walker;
                });
            else {
                // Walked by the server at the watch's pace, heedless of the horse, which it never knows.
                watchman = Service<World>().FindObject("Watchman1");
                watchman->GetComponent<BehaviourTree>()->SetEnabled(false);
                watchman->GetComponent<NavAgent>()->SetEnabled(false);
                watchman->SetPose(from, AngleAxis(90, Axis::Up));
                Wait(0.5f);
                person = ada.Run([] { return Service<World>().FindObject("Watchman1"); });
            }
        }
        RunClientsAt(rate);
        const Vec3 stood = ada.Run([&] { return Flattened(horse->Position()); });
        float deepest = 1, shoved = 0;
        for (int frame = 0; frame < int(rate * 10); ++frame) {
            if (watchman)
                watchman->SetPosition(watchman->Position() + Axis::Right * (1.5f / rate));
            Step();
            const float now = overlap(*person);
            if (now < -0.05f && deepest >= -0.05f && faults.size() < 6)
                ada.Picture(fmt::format("creatures-townsperson-inside-the-horse-{}", faults.size() + 1));
            deepest = std::min(deepest, now);
            if (comes == Comes::Stroller)
                shoved = std::max(shoved, ada.Run([&] { return Distance(Flattened(horse->Position()), stood); }));
        }
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), false); });
        if (rate == 60)
            ada.Picture(fmt::format("creatures-horse-and-townsperson-{}", run));
        if (deepest < -0.05f)
            faults.push_back(fmt::format("{}: {:.2f} m inside", where, -deepest));
        else if (deepest > 0.4f)
            faults.push_back(fmt::format("{}: they came no nearer than {:.2f} m", where, deepest));
        // A stroller walks round a horse that stands, as round anyone, rather than walk into it and have it step aside
        // or be held against it.
        if (shoved > 0.05f)
            faults.push_back(fmt::format("{}: the horse was shoved {:.2f} m aside", where, shoved));
        if (comes == Comes::Stroller) {
            const float shortOfIt =
                ada.Run([&] { return Distance(Flattened(person->Position()), Flattened(post) + Vec3(5, 0, 0.3f)); });
            if (shortOfIt > 1)
                faults.push_back(
                    fmt::format("{}: the stroller stopped {:.1f} m short of its way's end", where, shortOfIt));
        }
        if (riding()) {
            ada.Tap("#RideButton");
            Wait(2.5f);
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << std::size(cases) << " cases";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, TheHorseAndTheTownsfolk, testing::Values(15.0f, 60.0f));

// Another player walks as their own machine shows them, where this one's strollers are not: watched from one player's
// machine, a stroller standing in the other's way steps out of it, as out of a watchman's, and one that walks where
// the other stands goes round them. Their bodies never stand inside each other.
struct AnotherPlayerInTheWay {
    const char* how;
    bool walks;
    bool held;
    float framesPerSecond;
};

void PrintTo(const AnotherPlayerInTheWay& way, std::ostream* out) {
    *out << way.how << " at " << way.framesPerSecond;
}

class AStrollerAndAnotherPlayer : public TownTest, public testing::WithParamInterface<AnotherPlayerInTheWay> {};

TEST_P(AStrollerAndAnotherPlayer, NeverStandInsideEachOther) {
    const auto [how, walks, held, framesPerSecond] = GetParam();
    const Vec3 post{640, 29.5f, 745};
    TestClient& bob = Join("Bob");
    // Bob's own stroller keeps out of his way, so that nothing on his machine holds him up.
    bob.Run([&] {
        const Ref<Object> walker = Service<World>().FindObject("Stroller");
        walker->GetComponent<BehaviourTree>()->SetEnabled(false);
        walker->GetComponent<NavAgent>()->Teleport(post + Vec3(0, 0, -12));
    });
    Place(ada, post + Vec3(0, 0.1f, -6));
    Place(bob, walks ? post + Vec3(-5, 0.1f, 0) : post + Vec3(0, 0.1f, 0), 90);
    RunClientsAt(framesPerSecond);
    const auto [stroller, copy] = ada.Run([&] {
        const Ref<Object> walker = Service<World>().FindObject("Stroller");
        walker->GetComponent<BehaviourTree>()->SetEnabled(false);
        const auto agent = walker->GetComponent<NavAgent>();
        if (walks) {
            agent->Teleport(post);
            agent->SetDestination(post);
            agent->isStopped = held;
        } else {
            agent->Teleport(post - Vec3(4, 0, 0));
            agent->SetDestination(post + Vec3(4, 0, 0));
        }
        Ref<Object> other;
        for (const Ref<PlayerComponents>& player : Service<World>().FindComponents<PlayerComponents>())
            if (!player->IsOwner())
                other = player->GetObject();
        return std::pair(agent, other);
    });
    ASSERT_TRUE(copy);
    bob.Run([&] { bob.Player()->PlayerCamera->currentCamera->xAxis.value = 90; });
    const auto walk = [&](bool down) {
        bob.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    walk(walks);
    // The stroller's body is 0.35 m round, the player's 0.3 m.
    constexpr float Touching = 0.65f;
    float deepest = -Physics::Unlimited;
    for (int frame = 0; frame < RoundToInt(framesPerSecond * 10); ++frame) {
        if (frame == RoundToInt(framesPerSecond * 5))
            walk(false);
        Step();
        const float apart =
            ada.Run([&] { return Distance(Flattened(stroller->Position()), Flattened(copy->Position())); });
        if (apart < Touching + 0.3f && deepest < 0.3f - Touching)
            ada.Picture(fmt::format("creatures-stroller-and-bob-{}-{}", how, framesPerSecond));
        deepest = std::max(deepest, Touching - apart);
    }
    if (walks)
        EXPECT_GT(bob.Position().x, post.x + 3) << "Bob walked on through where the stroller stood";
    else
        EXPECT_GT(ada.Run([&] { return stroller->Position().x; }), post.x + 3) << "the stroller walked on past Bob";
    EXPECT_LT(deepest, 0.03f) << how << " at " << framesPerSecond << " frames a second";
}

INSTANTIATE_TEST_SUITE_P(StandingOrWalking, AStrollerAndAnotherPlayer,
                         testing::Values(AnotherPlayerInTheWay{"WaitingInHisWay", true, false, 15},
                                         AnotherPlayerInTheWay{"WaitingInHisWay", true, false, 60},
                                         AnotherPlayerInTheWay{"HeldInHisWay", true, true, 15},
                                         AnotherPlayerInTheWay{"HeldInHisWay", true, true, 60},
                                         AnotherPlayerInTheWay{"WalkingWhereHeStands", false, false, 15},
                                         AnotherPlayerInTheWay{"WalkingWhereHeStands", false, false, 60}),
                         [](const auto& info) {
                             return std::string(info.param.how) + "At" +
                                    std::to_string(int(info.param.framesPerSecond));
                         });

// After a talk with Tilda, begun by the key from a couple of strides off, in which she turns to face the player and
// back, one who walks off past her at a slant stays out of her dress, and she out of him: at a slow frame rate as at a
// quick one, from any side of her. Her body's capsule holds her dress.
TEST_F(TownTest, WalkingOffPastTildaAfterHerTalkThePlayerStaysOutOfHerDress) {
    const auto [tilda, body] = ada.Run([] {
        const Ref<NPCMain> npc = NPCManager::Instance()->GetNPCMainByID("NPCCV7");
        return std::pair(npc->Position(), npc->GetObject().Find("Body"));
    });
    const auto press = [&](bool down) {
        ada.Run([&] { Service<Input>().SetButton(*FindControl("<Keyboard>/w"), down); });
    };
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        // Bram stands to her east, nearer to one on that side.
        for (const float side : {0.0f, 180.0f, 225.0f, 270.0f, 315.0f})
            for (const float turn : {-25.0f, 25.0f}) {
                RunClientsAt(rate);
                const Vec3 start = tilda + AngleAxis(side, Axis::Up) * Axis::Forward * 2.0f + Vec3(0, 0.1f, 0);
                Place(ada, start, side + 180);
                Wait(0.3f);
                ada.Key("f");
                Wait(1);
                const bool talked = ada.Run([] {
                    const DialogueManager& dialogue = *DialogueManager::Instance();
                    return dialogue.IsOpen() && dialogue.npcCurrent->npcData->npcID == std::string("NPCCV7");
                });
                ada.Run([] { DialogueManager::Instance()->ClostDialogue(); });
                Wait(0.3f);
                ada.Run([&] {
                    ada.Player()->PlayerCamera->currentCamera->xAxis.value = Yaw(tilda - ada.Position()) + turn;
                });
                float deepest = 1;
                press(true);
                for (float time = 0; time < 1.5f; time += 1 / rate) {
                    if (time >= 0.9f)
                        press(false);
                    Step();
                    deepest = std::min(deepest, ada.Run([&] {
                        std::vector<geometry::Solid> player, dress;
                        ada.Player()->CharacterController->AddSolids(player);
                        body->GetComponent<CapsuleCollider>()->AddSolids(dress);
                        return std::min(DeepestInto(dress.front(), ada.Player()->GetObject(), ada.Position()),
                                        DeepestInto(player.front(), *body, body->Position()));
                    }));
                }
                press(false);
                if (!talked)
                    faults.push_back(fmt::format("from {} at {} frames a second: no talk with her", side, rate));
                if (deepest < -0.03f)
                    faults.push_back(fmt::format("from {} turned {} at {} frames a second: {:.2f} m inside her", side,
                                                 turn, rate, -deepest));
            }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// The navigation meshes know only the island's own props: a walker of the town that passes Bram's fire goes round its
// stones and the tripod's feet rather than through them, and still walks on along its round.
TEST_F(TownTest, TheWatchWalksRoundBramsCookingFire) {
    const Vec3 fire = Flattened(Service<World>().FindObject("Cooking Fire")->Position());
    const Ref<Object> watchman = Service<World>().FindObject("Watchman2");
    Place(ada, fire + Vec3(4, 29.6f, -3), -53);
    float nearest = 100;
    bool pictured = false, roundDone = false;
    for (int frame = 0; frame < 30 * 100; ++frame) {
        Step();
        const float off = Distance(Flattened(watchman->Position()), fire);
        nearest = std::min(nearest, off);
        roundDone = roundDone || Distance(Flattened(watchman->Position()), Vec3(605, 0, 757)) < 1.5f;
        if (off < 2 && !pictured) {
            ada.Picture("creatures-watch-by-the-fire");
            pictured = true;
        }
    }
    // The tripod's feet stand 1.15 m out, and the watchman's body is 0.5 m round.
    EXPECT_GE(nearest, 1.5f);
    EXPECT_LT(nearest, 3) << "he passes by the fire";
    EXPECT_TRUE(roundDone) << "he comes to the west end of his round";
}

TEST(ChatBubbleTest, WrapsBetweenWords) {
    EXPECT_EQ(InteractChatBubble::WrapText("one two three four", 7), "one two \nthree \nfour");
    EXPECT_EQ(InteractChatBubble::WrapText("enormous", 7), "\nenormous");
}

// The developers' spawners belong to their own land, and the town is no place for their plates and rings.
TEST_F(TownTest, OrdinaryPlayShowsNoDevelopersSpawner) {
    Place(ada, {630, 29.6f, 707}, 180);
    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = 180; });
    Wait(0.5f);
    ada.Picture("creatures-south-gate");
    EXPECT_FALSE(ada.Sees("Spawner"));
    EXPECT_TRUE(ada.Run([] { return Service<World>().FindComponents<TestSpawner>(Inactive::Include).empty(); }));
}

TEST_F(TownTest, TheKnightComesForAnAdministratorFollowsTauntsFallsAndReturnsHealed) {
    const auto knights = [] { return Service<World>().FindComponents<Companion>(Inactive::Include); };
    // Set down on both sides, as a developer's scene has them.
    for (const auto& [kind, x] : {std::pair{"Knight", 633.0f}, {"Wolf", 627.0f}}) {
        const Placement at{.position = Vec3(x, 29.5f, 699)};
        Instantiate(std::string("Monster/Spawners/") + kind, at);
        ada.Run([&] { Instantiate(std::string("Monster/Spawners/") + kind, at); });
    }
    Wait(0.2f);
    Place(ada, {633, 29.6f, 699.5f});
    ada.Tap("Spawn");
    Wait(0.3f);
    EXPECT_TRUE(knights().empty());
    MakeAdmin(ada);
    // One request reaches every spawner, the wolf's beside the knight's too, and only the knight's runs out.
    const std::size_t wolves = Placed("MS003").size();
    for (int tap = 0; tap < 2; ++tap)
        ada.Tap("Spawn");
    Wait(0.5f);
    EXPECT_EQ(Placed("MS003").size(), wolves + 2);
    Place(ada, {627, 29.6f, 699.5f});
    ada.Tap("Spawn");
    Wait(0.5f);
    EXPECT_EQ(Placed("MS003").size(), wolves + 3);
    ASSERT_EQ(knights().size(), 1u);
    const Ref<Companion> knight = knights().front();

    Place(ada, Meadow + Vec3(0, 0, -6));
    Place(ada, Meadow);
    Wait(3);
    EXPECT_LT(Distance(knight->Position(), Meadow), 3);

    const auto goblin = Spawn("Monster/Kinds/Goblin", Meadow + Vec3(0, 0, 16));
    Hit(*goblin, 1);
    EXPECT_TRUE(WaitUntil([&] { return goblin->targetNPC == knight; }, 12));
    EXPECT_TRUE(WaitUntil([&] { return knight->HP < knight->MaxHP; }, 15));
    ada.Picture("creatures-knight");

    // Called back after one fight, he still joins the next. His taunt is what turns a monster on him, and it waits
    // out its cooldown: the next goblin comes once it is ready, or whether he reached it in time would be luck.
    Hit(*goblin, 1e6f);
    ASSERT_TRUE(WaitUntil([&] { return knight->GetSkill(0).CanUseSkill(); }, 11));
    const auto next = Spawn("Monster/Kinds/Goblin", Meadow + Vec3(0, 0, 16));
    Hit(*next, 1);
    EXPECT_TRUE(WaitUntil([&] { return next->targetNPC == knight; }, 20));

    while (knight->HP > 0)
        knight->TakeDamage(1000, next);
    EXPECT_TRUE(WaitUntil([&] { return !knight->IsSpawned(); }, 5.2f));
    EXPECT_NE(next->targetNPC, knight);
    Hit(*next, 1e6f);
    ASSERT_TRUE(WaitUntil([&] { return knight->IsSpawned(); }, 5.2f));
    EXPECT_EQ(knight->HP, knight->MaxHP);
    // Set down behind her, he walks up to where she stands, which the goblin's blows may have shifted.
    EXPECT_TRUE(WaitUntil([&] { return Distance(knight->Position(), ada.Position()) < 3; }, 5));

    Leave(ada);
    Wait(1);
}

}  // namespace
