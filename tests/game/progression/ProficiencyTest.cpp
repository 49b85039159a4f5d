#include "engine/base/Strings.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Widget.h"
#include "game/combat/SkillScriptable.h"
#include "game/core/TavrinsSystem.h"
#include "game/core/client/TavrinsDataBase.h"
#include "game/core/server/TavrinServerDataBase.h"
#include "game/net/TavrinsNetworkManager.h"
#include "game/progression/CombatProficiency.h"
#include "game/progression/ProficiencyCombatScriptable.h"
#include "game/progression/client/ProficiencyNode.h"
#include "game/progression/client/UI_Proficiency.h"
#include "game/progression/server/ServerProficiency.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/progression/HeroTest.h"

namespace {

class Proficiencies : public HeroTest {
protected:
    /// Enough experience for 16 points.
    void TrainSword() {
        Server().Proficiency->GainProficiencyExp(Conn(), Proficiency::Sword, 7600);
        Wait(0.5f);
        ASSERT_EQ(Sword().currentPoint, 16);
    }

    const CombatProficiency& Sword() {
        return dynamic_cast<CombatProficiency&>(*Character()._characterProficiencies.at(Proficiency::Sword));
    }

    /// The tier, its node's level and the unspent points.
    std::tuple<int, int, int> Standing() {
        return {Sword().currentTier, Sword().currentNodelevel, Sword().currentPoint};
    }

    void BuyLevel() {
        Send([](PlayerRPCManager& rpc) { rpc.UpgradeNormalNode(Proficiency::Sword); });
    }
    void BuySpecial(const Text& node) {
        Send([&](PlayerRPCManager& rpc) { rpc.UpgradeSpecialNode(Proficiency::Sword, node); });
    }

    /// The current, next and added values shown beside a stat's name.
    std::vector<std::string> Row(const std::string& statName) {
        const std::vector<std::string> texts = hero->Texts();
        const auto name = std::ranges::find(texts, statName);
        return std::distance(name, texts.end()) < 4 ? std::vector<std::string>{}
                                                    : std::vector<std::string>(name + 1, name + 4);
    }

    void TapUpgrade(const std::string& picture) {
        hero->Tap("#Des_Upgrade_button");
        Wait(1.5f);
        hero->Picture(picture);
        TapWhenReady(*hero, "Confirm");
        ASSERT_TRUE(hero->WaitUntil([&] { return hero->CanTap("#Leave_button"); }));
    }
};

TEST_F(Proficiencies, FillingATierAndBuyingItsSpecialNodeTeachesTheSkill) {
    Wield("WB0101");
    TrainSword();
    Server().Proficiency->GainProficiencyExp(Conn(), Proficiency::Purchase, 130);

    OpenMenu("Proficiency");
    hero->Tap("#Prof_Purchase_button");
    hero->Expect("Current Exp : 8 /127");
    EXPECT_TRUE(hero->Sees("2%"));
    hero->Picture("combat-proficiency-general");

    hero->Tap("Sword");
    hero->Expect("Point : 16");
    hero->Tap("Tier 1");
    hero->Expect("Level 0/2");
    hero->Picture("combat-proficiency-node");
    TapUpgrade("combat-proficiency-bought");
    TapUpgrade("combat-proficiency-bought");
    hero->Expect("Obtained all of Rewards");
    hero->Tap("#SW002");
    hero->Expect("Spinning Slash");
    EXPECT_EQ(Row("Evasion"), (std::vector<std::string>{"0%", "3%", "(3)"}))
        << "a stat that the node is the first to give";
    hero->Picture("combat-proficiency-special");
    TapUpgrade("combat-proficiency-skill");
    hero->Expect("Point : 9");
    hero->Picture("combat-proficiency-done");
    EXPECT_THAT(Mirror().SkillList, testing::ElementsAre("SW002"));
    EXPECT_THAT(Mirror()._titleList, testing::Contains("Bladedancer"));
    EXPECT_EQ(Mirror().PlayerStat->Get(Stat::PATK), 5 + 6 + 2);

    // No level of the second tier is stored yet, and it must be open all the same.
    LogInAgain();
    EXPECT_EQ(Standing(), std::tuple(2, 0, 9));
    EXPECT_EQ(StatOf(Stat::PATK), 13);
    EXPECT_EQ(StatOf(Stat::EVA), 3);
    EXPECT_THAT(Mirror().SkillList, testing::ElementsAre("SW002"));
    BuyLevel();
    EXPECT_EQ(Standing(), std::tuple(2, 1, 8));
}

// A node's detail has a room of its own beside the tree, and the tree stays where it stands: every node is under the
// same pixel before and after a tap on one, so that a tap on the next with a detail open opens the next's. With no
// detail open the room says what will appear there, rather than leaving a bare band beside the tree.
TEST_F(Proficiencies, TheTreeStaysUnderThePointerAsANodesDetailOpensAndCloses) {
    Wield("WB0101");
    TrainSword();
    struct Node {
        std::string heading;
        Vec2 pixel;
    };
    // What each node's detail is headed with, and where the node stands on the screen.
    const auto nodes = [&] {
        return hero->Run([] {
            std::vector<Node> found;
            const std::vector<Ref<ProficiencyCombatTier>>& tiers = UI_Manager::Instance()->Proficiency_popup->Tiers;
            for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
                found.push_back({fmt::format("SwordTier {}", tier + 1),
                                 WidgetOf(tiers[tier]->normalnode->GetObject()).ScreenPosition()});
                for (const Ref<ProficiencyNode>& node : tiers[tier]->specialnode)
                    if (node->IsActiveSelf())
                        found.push_back(
                            {TavrinsDataBase::Instance()->GetSkillDatabySkillID(node->GetObject().Name())->skillName,
                             WidgetOf(node->GetObject()).ScreenPosition()});
            }
            return found;
        });
    };
    const auto detail = [&] {
        return hero->Run([] {
            const UI_Proficiency& view = *UI_Manager::Instance()->Proficiency_popup;
            return view.Description_contents->IsActive() ? std::string(view.Des_HeaderProfName_text->text)
                                                         : std::string();
        });
    };
    const auto tapAt = [&](Vec2 pixel) {
        const Vec2 fromTop{pixel.x, hero->app.Get<Screen>().Size().y - pixel.y};
        hero->Drag(fromTop, fromTop, 0.1f);
        Wait(0.5f);
    };
    const auto viewport = [&] {
        return hero->Run(
            [] { return WidgetOf(*UI_Manager::Instance()->Proficiency_popup->CombatProf_viewport).ScreenPosition(); });
    };
    const auto standStill = [&](const std::vector<Node>& before) {
        const std::vector<Node> after = nodes();
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_LT(glm::length(after[i].pixel - before[i].pixel), 1.0f)
                << after[i].heading << " moved from " << before[i].pixel.x << " to " << after[i].pixel.x;
    };

    OpenMenu("Proficiency");
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        hero->Tap("Sword");
        hero->Expect("Point : 16");
        const std::vector<Node> before = nodes();
        ASSERT_EQ(before.size(), 8u) << "three tiers, two special nodes to each of the first two and one to the last";
        // Each in turn, the one before's detail still open.
        for (const Node& node : before) {
            SCOPED_TRACE(fmt::format("{} at {} frames a second", node.heading, rate));
            tapAt(node.pixel);
            EXPECT_EQ(detail(), node.heading);
            standStill(before);
        }
        // The bare viewport under the first tier closes the detail, and the tree and its frame stay.
        const Vec2 framed = viewport();
        tapAt(before.front().pixel - Vec2(0, 150));
        EXPECT_EQ(detail(), "");
        standStill(before);
        EXPECT_LT(glm::length(viewport() - framed), 1.0f) << "the tree's frame widened over the detail's room";
        EXPECT_TRUE(hero->Sees("Choose a node to see what it gives."));
        if (rate == 60)
            hero->Picture("combat-proficiency-tree-closed");
        tapAt(before.back().pixel);
        if (rate == 60)
            hero->Picture("combat-proficiency-tree-open");
        hero->Tap("General");
        Wait(0.5f);
    }
}

// A tier's reward list and what the earlier tiers gave need not name the same stats, so the detail lists both, and
// counts on from what the player has.
TEST_F(Proficiencies, ANodesDetailShowsEveryStatGainedOrOfferedAndCountsOnFromTheCurrentValue) {
    Wield("WB0101");
    TrainSword();
    BuyLevel();
    BuyLevel();
    BuySpecial("SW002");
    BuyLevel();
    ASSERT_EQ(Standing(), std::tuple(2, 1, 8));

    // One node of the second tier has no title, and shows its title box all the same.
    MasterData()
        .GetCombatProficiencyReward(Proficiency::Sword)
        ->CombatProfRewardDatas.at(1)
        .specialRewards.at(0)
        .title = "";
    const auto showsTitle = [&] {
        return hero->Run([] { return UI_Manager::Instance()->Proficiency_popup->Des_Title_contents->IsActiveSelf(); });
    };

    OpenMenu("Proficiency");
    hero->Tap("Sword");
    hero->Expect("Point : 8");
    hero->Tap("#SW003");
    hero->Expect("Status Reward");
    EXPECT_TRUE(showsTitle());
    hero->Tap("#SW004");
    hero->Expect("Tidecutter");
    EXPECT_TRUE(showsTitle());
    hero->Tap("Tier 2");
    hero->Expect("Level 1/3");
    EXPECT_FALSE(showsTitle());
    EXPECT_EQ(Row("Physical Attack"), (std::vector<std::string>{"4", "6", "(2)"}));
    EXPECT_EQ(Row("Crit Rate"), (std::vector<std::string>{"1%", "2%", "(1)"}));
    EXPECT_EQ(Row("Evasion"), (std::vector<std::string>{"3%", "3%", "(0)"}));
    TapUpgrade("combat-proficiency-tier-two");
    hero->Tap("Tier 2");
    hero->Expect("Level 2/3");
    EXPECT_EQ(Row("Physical Attack"), (std::vector<std::string>{"6", "8", "(2)"}));
    EXPECT_EQ(Row("Crit Rate"), (std::vector<std::string>{"2%", "3%", "(1)"}));
}

TEST_F(Proficiencies, RefusedAndFailedPurchasesCostAndGiveNothing) {
    BuyLevel();
    TrainSword();
    BuySpecial("SW001");
    BuySpecial("AX001");
    Send([](PlayerRPCManager& rpc) { rpc.UpgradeNormalNode(Proficiency::Crafting); });
    EXPECT_EQ(Standing(), std::tuple(1, 0, 16));

    // The request that opens the node arrives, and the one that buys its level does not.
    server.web.fate = [sent = 0](const HttpRequest&) mutable { return sent++ ? HttpFate::Unreachable() : HttpFate{}; };
    BuyLevel();
    EXPECT_TRUE(server.log.Has("UpdateProficiencyNode"));
    EXPECT_EQ(Standing(), std::tuple(1, 0, 16));

    server.web.fate = [](const HttpRequest&) { return HttpFate{.replySeconds = 1}; };
    BuyLevel();
    BuyLevel();
    EXPECT_TRUE(server.log.Has("upgrade is on progress"));
    Wait(1);
    server.web.fate = nullptr;
    EXPECT_EQ(Standing(), std::tuple(1, 1, 15));
    BuyLevel();
    BuyLevel();
    EXPECT_EQ(Standing(), std::tuple(1, 2, 14));

    server.web.fate = [](const HttpRequest& request) {
        return Contains(request.url, "/skill/") ? HttpFate::Unreachable() : HttpFate{};
    };
    BuySpecial("SW001");
    BuySpecial("SW001");
    BuySpecial("SW003");
    EXPECT_TRUE(server.log.Has("UnlockSkill"));
    server.web.fate = nullptr;
    LogInAgain();
    EXPECT_EQ(Standing(), std::tuple(2, 0, 9));
    EXPECT_THAT(Mirror().SkillList, testing::ElementsAre("SW001")) << "a skill whose write was lost comes back";
}

TEST_F(Proficiencies, LevelsGainedWhileTheBackendIsDownAreStoredByTheSave) {
    const auto levelOf = [&](Proficiency name) { return Character()._characterProficiencies.at(name)->level; };
    const auto fillLevelOne = [&](Proficiency name) {
        Server().Proficiency->GainProficiencyExp(Conn(), name, 40);
        Wait(0.5f);
        ASSERT_EQ(levelOf(name), 2);
    };
    const auto backendDown = [&](bool down) {
        server.web.fate = down ? [](const HttpRequest&) { return HttpFate::Unreachable(); }
                               : std::function<HttpFate(const HttpRequest&)>();
    };
    // The first save stores every proficiency at level 1, with no experience: as after a level-up that used it up.
    LogInAgain();

    // Down while the level is gained, back before the player leaves.
    backendDown(true);
    fillLevelOne(Proficiency::Hunting);
    backendDown(false);
    // Down while the level is gained and for some seconds after the player has left.
    backendDown(true);
    fillLevelOne(Proficiency::Mining);
    hero->app.RequestQuit();
    Wait(5);
    Kill(*hero);
    backendDown(false);
    ASSERT_TRUE(WaitUntil([] { return TavrinsSystem::Instance()->Network->IsDisconnectQueueEmpty(); }));

    EXPECT_TRUE(server.log.Has("[Backend] Error"));

    hero = &JoinWithoutTutorials();
    EXPECT_EQ(levelOf(Proficiency::Hunting), 2);
    EXPECT_EQ(levelOf(Proficiency::Mining), 2);
}

}  // namespace
