/*
 * Plays one client against the server and checks that the server's quest book decides what counts.
 * Calls go out through the client's RPCs, while the helpers that give quests, kills and items act
 * on the server directly, and the results are mostly read from the server's book. The later tests
 * make chosen web requests fail or answer them with a made-up success, then leave and join again
 * to see what was really stored. Whoever rejoins must reassign `client`, since the fixture's
 * helpers work through it.
 */
#include "engine/base/Strings.h"
#include "game/creatures/CharacterNPC.h"
#include "game/progression/server/ServerLevel.h"
#include "tests/game/quests/QuestTest.h"

namespace {

using Calls = PlayerRPCManager;

class QuestRules : public QuestTest {
protected:
    /// As the client says that the player has been at a place, or talked to someone, of the first main quest.
    void Report(const char* target) {
        Send([&](Calls& rpc) { rpc.CmdInvestigationProgress("MQ1", target); });
    }
};

TEST_F(QuestRules, RefuseWhatAnAlteredClientAsksFor) {
    Send([](Calls& rpc) { rpc.CmdLoadQuest("MQ1"); });
    EXPECT_EQ(StepOnServer("MQ1"), -1) << "its prerequisite is open";
    // Written straight into the server's book, so that the refusal of MQ11 below comes from the
    // unheard topics.
    Book().completedQuest.push_back("MQ1");
    Send([](Calls& rpc) { rpc.CmdLoadQuest("MQ11"); });
    EXPECT_EQ(StepOnServer("MQ11"), -1) << "the holder's topics are unheard";
    for (int topic = 0; topic < 3; ++topic)
        Send([&](Calls& rpc) { rpc.CmdUnlockNomalSentence("NPCCV4", topic); });
    Send([](Calls& rpc) { rpc.CmdLoadQuest("MQ11"); });
    EXPECT_EQ(StepOnServer("MQ11"), 0);

    Give("DQ1");
    Send([](Calls& rpc) { rpc.CMDQlockCollectionProgress("M0001"); });
    EXPECT_EQ(Book().GetQuestPlayer("DQ1")->currentSubQuest().Progress().front(), 0) << "a gathering was claimed";
    // Counted on the server, the gathering does move the quest to step 1. The bag then gets only
    // three, so the hand-in is refused and must not take those three.
    Count("M0001", 4);
    AddToBag("M0001", 3);
    Send([](Calls& rpc) { rpc.CmdFetchComplete("DQ1"); });
    EXPECT_EQ(StepOnServer("DQ1"), 1) << "one herb is missing";
    EXPECT_EQ(InBag("M0001"), 3);

    Give("MQ5");
    // Three ways to report the same talk, the last without naming a quest. Below the level none
    // may advance MQ5; once it is reached, all three together may advance it by one step only.
    const auto talkToTheKnight = [](Calls& rpc) {
        rpc.CmdChoiceInvestigation("MQ5", 7);
        rpc.CmdInvestigationProgress("MQ5", "NPCCV5");
        rpc.CmdInvestigationProgress(nullptr, "NPCCV5");
    };
    Send(talkToTheKnight);
    EXPECT_EQ(StepOnServer("MQ5"), 0) << "the level is too low";
    Server().Level->GainXpFlat(Conn(), 3000);
    Send(talkToTheKnight);
    EXPECT_EQ(StepOnServer("MQ5"), 1);
}

TEST_F(QuestRules, ARelationshipObjectiveTakesOneTalkOnceTheLevelIsReached) {
    // For a relationship objective `required` is the level to reach, not a number of talks: two
    // talks at the start leave the quest at step 0, and one talk after the increase finishes it.
    Invent("RQ1", {.objectiveType = ObjectiveType::investigation,
                   .objectiveQuestArray = {{.is_requiredRelationship = true, .objectiveID = "NPCCV1", .required = 2}}});
    server.web.fate = [](const HttpRequest&) { return HttpFate::Answer(200, R"({"status":true})"); };
    Give("RQ1");
    client->Tap("RQ1");
    client->Expect("Required Relationship Wren Level 2");
    const auto talk = [](Calls& rpc) { rpc.CmdInvestigationProgress("RQ1", "NPCCV1"); };
    Send(talk);
    Send(talk);
    EXPECT_EQ(StepOnServer("RQ1"), 0);

    OnServer(*client)->CharacterNPC->IncreasedRelationship("NPCCV1");
    Send(talk);
    EXPECT_TRUE(Book().GetQuestComplete("RQ1"));
    client->Expect("Quest Complete");
}

TEST_F(QuestRules, NothingIsLostOrPaidTwiceByLeaving) {
    Give("MQ1");
    Report("IA_Meadow");
    Count("MS002", 2);
    client = &Rejoin(*client);
    client->Expect("Trouble in the Meadow");
    ASSERT_EQ(Ash().Step("MQ1"), 1);
    // Two kills before leaving and one after make the three that the step needs; had the first two
    // been lost, the quest would still be at step 1.
    Count("MS002");
    ASSERT_EQ(StepOnServer("MQ1"), 2) << "the two kills before leaving still count";

    const int before = Coins();
    Report("NPCCV8");
    Report("NPCCV4");
    ASSERT_EQ(Coins(), before + 90);
    // Not even the save on leaving is needed.
    Wait(0.5f);
    // The made-up success keeps the requests sent on leaving from storing anything, so what the
    // next join loads must have been written during the wait before.
    server.web.fate = [](const HttpRequest&) { return HttpFate::Answer(200, R"({"status":true})"); };
    Leave(*client);
    server.web.fate = nullptr;
    client = &Join("Ash");

    EXPECT_TRUE(Ash().HasCompleted("MQ1"));
    EXPECT_EQ(Ash().Step("SQ1"), 0);
    // Giving a finished quest again must neither reopen it nor pay its 90 coins a second time.
    Give("MQ1");
    EXPECT_EQ(StepOnServer("MQ1"), -1);
    EXPECT_EQ(Coins(), before + 90);
}

TEST_F(QuestRules, ACompletionWhileTheBackendIsDownIsStoredOnceItIsBack) {
    const auto countsLost = [](const HttpRequest& request) {
        return Contains(request.url, "quest/progress") ? HttpFate::Unreachable() : HttpFate{};
    };
    Give("MQ1");
    Report("IA_Meadow");
    Count("MS002", 3);
    ASSERT_EQ(StepOnServer("MQ1"), 2);

    server.web.fate = countsLost;
    Report("NPCCV8");
    Report("NPCCV4");
    ASSERT_TRUE(Book().GetQuestComplete("MQ1"));
    Wait(4);
    server.web.fate = nullptr;
    // Time for the failed write to be tried again while the backend answers, before the requests
    // are cut once more for the leaving.
    Wait(8);
    // Nothing that the save on leaving writes holds the finished quest.
    server.web.fate = countsLost;
    Leave(*client);
    server.web.fate = nullptr;
    client = &Join("Ash");
    EXPECT_TRUE(Ash().HasCompleted("MQ1"));
}

TEST_F(QuestRules, AQuestTakenAndPinnedWhileTheBackendIsDownIsStoredWithItsNewestFlags) {
    const auto flags = [&] {
        const QuestPtr quest = Book().GetQuestPlayer("MQ1");
        // A missing quest yields a pair that neither check below expects, so a lost quest cannot
        // pass for a stored one.
        return quest ? std::pair(quest->is_pin, quest->is_track) : std::pair(true, true);
    };
    const auto pinAndTrack = [&](bool pin, bool track) {
        Send([&](Calls& rpc) { rpc.CmdPinAndTrackQuest("MQ1", pin, track); });
    };
    // The write of the taken quest fails, and that of the change after it is stored before the first is tried again.
    CutBackend("quest/current");
    Give("MQ1");
    CutBackend();
    pinAndTrack(false, false);
    Wait(3);
    Leave(*client);
    client = &Join("Ash");
    ASSERT_NE(StepOnServer("MQ1"), -1);
    EXPECT_EQ(flags(), std::pair(false, false)) << "an older write came last";

    // Down from the change until the player leaves.
    CutBackend("quest/current");
    // Differs from the stored false and false, so flags left over from the first half would show.
    pinAndTrack(true, false);
    Wait(20);
    CutBackend();
    Leave(*client);
    client = &Join("Ash");
    EXPECT_EQ(flags(), std::pair(true, false));
}

TEST_F(QuestRules, ABookThatCannotBeLoadedKeepsThePlayerOut) {
    // The fixture has already joined as Ash, so he must be gone before the failing join, and the
    // empty dictionary at the end then shows that it left no player behind.
    Leave(*client);
    server.web.fate = [](const HttpRequest& request) {
        return request.url.find("/quest/player/") != std::string::npos ? HttpFate::Unreachable() : HttpFate{};
    };
    EXPECT_THROW(Join("Ash"), DriverError);
    EXPECT_TRUE(server.log.Has("the character's quests could not be loaded"));
    EXPECT_TRUE(server.log.Has("Could not connect"));
    EXPECT_TRUE(Server().PlayersDictionary.empty());
}

}  // namespace
