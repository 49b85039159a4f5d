#include "engine/render/FreeLookCamera.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/server/ServerLevel.h"
#include "game/quests/CollectionName.h"
#include "game/quests/client/Cutscene_Manager.h"
#include "game/quests/client/QuestManager.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/ui/client/ClearPlace.h"
#include "tests/game/quests/QuestTest.h"

namespace {

/// Goes through quests by their dialogues and triggers, but is put down at most goals and spared the fights.
class Story : public QuestTest {
protected:
    /// Goals that are reached on foot, from these places nearby: up a cliff, and into a lake's shallows.
    static inline const std::map<std::string, Vec3> OnFoot{{"IA_Crag", {655, 32.1f, 846}},
                                                           {"IA_Shallows", {549, 23.2f, 754}}};

    void Play(const std::string& questID) {
        SCOPED_TRACE(questID);
        const QuestScriptable& definition = *MasterData().questMasterData.at(questID);
        if (StepOnServer(questID) < 0)
            Accept(definition);
        for (int step = StepOnServer(questID); step < std::ssize(definition.subQuestArray); ++step) {
            ASSERT_EQ(Ash().Step(questID), step);
            for (const ObjectiveScriptable& objective : definition.subQuestArray[step].objectiveQuestArray)
                Meet(definition, definition.subQuestArray[step].objectiveType, objective);
            Ash().SayFarewell();
        }
        EXPECT_TRUE(Book().GetQuestComplete(questID));
    }

    void Talk(const std::string& npc) {
        Visit(npc);
        Ash().Choose("Talk");
    }

    void Accept(const QuestScriptable& quest) {
        Talk(quest.object_holder_id);
        if (quest.unlockQuestWithGeneralDialog) {
            for (int topic = 0; topic < 3; ++topic)
                Send([&](PlayerRPCManager& rpc) { rpc.CmdUnlockNomalSentence(quest.object_holder_id, topic); });
            Ash().Choose("General");
            Ash().Choose("Back");
        }
        Ash().Choose(quest.quest_title);
        Ash().Choose("Accept Quest");
        Ash().SayFarewell();
    }

    void Meet(const QuestScriptable& quest, ObjectiveType type, const ObjectiveScriptable& objective) {
        const Text& id = objective.objectiveID;
        if (type == ObjectiveType::collection) {
            EXPECT_NE(Book().collectionName->GetCollectionNameByID(id, false), "") << id;
            return Count(id, objective.required);
        }
        if (type == ObjectiveType::fetch)
            AddToBag(CharacterQuest::GetFrontID(id), objective.required);
        if (type == ObjectiveType::fetch || id.starts_with("NPC")) {
            Talk(CharacterQuest::GetBackID(id));
            if (!objective.is_triggerEnterDialogue)
                Ash().Choose(quest.quest_title);
            return;
        }
        if (const auto way = OnFoot.find(id); way != OnFoot.end()) {
            Place(*client, way->second);
            // Looking up the way, whichever way the last dialogue left the view.
            const Vec3 goal = Ash().Goal(id);
            client->Run([&] { client->Player()->PlayerCamera->currentCamera->xAxis.value = Yaw(goal - way->second); });
            Ash().WalkTo(goal);
            client->Picture("quests-on-foot-" + id);
        } else {
            Visit(id);
        }
        if (id.starts_with("IH"))
            Ash().Choose("Interact");
        // Out of the monsters' reach, and of the next goal.
        Place(*client, {640, 29.6f, 735});
    }
};

TEST_F(Story, CanBeFinishedAndItsDailyQuestComesBack) {
    Server().Level->GainXpFlat(Conn(), 80000);
    // The tutorial has a journey of its own.
    Book().ReturnQuestServer("MQT");
    Book().completedQuest.push_back("MQT");
    OnServer(*client)->RPC->TargetLoadQuestComplete(Conn(), Book().completedQuest);

    for (const char* quest :
         {"MQ1", "SQ1", "MQ2", "DQ1", "MQ3", "MQ4", "MQ5", "MQ6", "MQ7", "MQ8", "MQ9", "MQ10", "MQ11"})
        ASSERT_NO_FATAL_FAILURE(Play(quest));
    for (const auto& [id, definition] : MasterData().questMasterData)
        EXPECT_TRUE(Book().GetQuestComplete(id)) << id << " is not part of this test";

    client = &Rejoin(*client);
    EXPECT_EQ(StepOnServer("DQ1"), -1);
    backend.now += 24 * 60 * 60;
    client = &Rejoin(*client);
    EXPECT_EQ(Ash().Step("DQ1"), 0);
    EXPECT_TRUE(Ash().HasCompleted("MQ10"));
}

// One who has walked on from the first step has seen the opening story, and is not shown it again on coming back
// from the lobby by a switch.
TEST_F(Story, IsNotToldAgainToOneWhoWalkedOnPastItsFirstStep) {
    Visit("IA_FirstSteps");
    Ash().ReadOn();
    ASSERT_GT(Ash().Step("MQT"), 0);
    const auto toldAgain = [&] {
        bool told = false;
        for (int frame = 0; frame < 60; ++frame) {
            told = told || client->Run([] { return Cutscene_Manager::Instance()->IsShowing(); });
            client->Wait(0.1f);
        }
        return told;
    };

    TapWhenReady(*client, "#TRH_menuButton");
    TapWhenReady(*client, "#HUD_Menu_Switch");
    TapWhenReady(*client, "#ConfirmButton");
    client->Run([&] {
        Await(*client, "the lobby", [&] { return client->CanTap("#pinButton"); });
        ChooseCharacter(*client, "Ash");
        TapWhenReady(*client, "#startButton");
        TypePin(*client, "Enter Game");
        Await(*client, "the world", [] { return LocalPlayer() != nullptr; });
    });
    EXPECT_FALSE(toldAgain()) << "after a switch";
    EXPECT_GT(Ash().Step("MQT"), 0);
}

// By Tilda's stall, after the chapter before hers, the buttons stand clear of her name and of Bram's by his fire, a
// name's height and a gap off the nearer one. Everything there holds still while nothing moves; and a press, which
// draws the button a little smaller, must not take the panel from under the finger before it lifts.
TEST_F(Story, ByTildaTheButtonsAndNamesHoldStillAndATapOnTalkOpensHerTalk) {
    Server().Level->GainXpFlat(Conn(), 80000);
    Book().ReturnQuestServer("MQT");
    Book().completedQuest.push_back("MQT");
    OnServer(*client)->RPC->TargetLoadQuestComplete(Conn(), Book().completedQuest);
    for (const char* quest : {"MQ1", "SQ1", "MQ2", "DQ1", "MQ3", "MQ4", "MQ5"})
        ASSERT_NO_FATAL_FAILURE(Play(quest));

    struct Frame {
        Vec3 panel;
        std::map<std::string, ClearPlace::Box> names;
    };
    auto frames = std::make_shared<std::vector<Frame>>();
    client->Run([&] {
        App().AddSystem(
            Phase::Present,
            [frames] {
                // Once the talk opens, the panel goes until it closes.
                if (!LocalPlayer() || !HudView().interactpanel->GetObject().IsActive())
                    return;
                Frame frame{HudView().interactpanel->GetObject().LocalPosition(), {}};
                for (const CanvasSpacing::Area& name : CanvasSpacing::ShownAreas())
                    if (const Ref<Object> owner = name.object ? name.object->Parent() : nullptr;
                        owner && (owner->Name() == "Tilda" || owner->Name() == "Bram"))
                        frame.names[owner->Name()] = {name.min, name.max};
                frames->push_back(std::move(frame));
            },
            "the panel and the names by Tilda");
    });
    const auto movesIn = [&](const std::string& when) {
        int moves = 0;
        for (size_t at = 1; at < frames->size(); ++at) {
            const Frame &before = (*frames)[at - 1], &now = (*frames)[at];
            bool moved = before.panel != now.panel || before.names.size() != now.names.size();
            for (const auto& [who, box] : now.names)
                if (const auto was = before.names.find(who); was != before.names.end())
                    moved = moved || glm::any(glm::greaterThan(glm::abs(was->second.min - box.min), Vec2(0.5f))) ||
                            glm::any(glm::greaterThan(glm::abs(was->second.max - box.max), Vec2(0.5f)));
            if (moved) {
                ++moves;
                ADD_FAILURE() << when << ", frame " << at << ": the panel from " << before.panel.x << ", "
                              << before.panel.y << " to " << now.panel.x << ", " << now.panel.y;
            }
        }
        return moves;
    };
    for (const float rate : {15.0f, 60.0f}) {
        SCOPED_TRACE(rate);
        RunClientsAt(rate);
        Visit("NPCCV7");
        Ash().ReadOn();
        Wait(2);
        frames->clear();
        Wait(3);
        EXPECT_EQ(movesIn("standing by her"), 0);
        client->Picture(fmt::format("buttons-by-tilda-at-{}", rate));
        ASSERT_TRUE(client->CanTap("Talk"));
        frames->erase(frames->begin(), frames->end() - 1);
        client->Hold("Talk", 0.3f);
        EXPECT_EQ(movesIn("with Talk held"), 0);
        EXPECT_TRUE(client->WaitUntil([&] { return client->CanTap("Silk and Shadow"); })) << "no talk opened";
        Ash().SayFarewell();
    }
}

}  // namespace
