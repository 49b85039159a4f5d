#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/Label.h"
#include "game/quests/client/interaction/UIInteractButton.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/quests/QuestTest.h"

namespace {

class InteractionPanel : public QuestTest {
protected:
    /// The captions of the buttons for what is near, top to bottom, as the player sees them.
    std::vector<std::string> Panel() {
        return client->Run([] {
            std::vector<std::string> captions;
            for (const Ref<Object>& child : HudView().interactedContents->Children())
                if (const auto offer = child->GetComponent<UIInteractButton>(); offer && child->IsActive())
                    captions.emplace_back(offer->description->text);
            return captions;
        });
    }

    /// Fails where two buttons that were both on offer before and after stand the other way round.
    static void ExpectKeptInPlace(const std::vector<std::string>& before, const std::vector<std::string>& after) {
        std::vector<std::string> kept, still;
        std::ranges::copy_if(before, std::back_inserter(kept),
                             [&](const auto& c) { return std::ranges::count(after, c); });
        std::ranges::copy_if(after, std::back_inserter(still),
                             [&](const auto& c) { return std::ranges::count(before, c); });
        EXPECT_EQ(kept, still) << fmt::format("[{}] became [{}]", fmt::join(before, ", "), fmt::join(after, ", "));
    }
};

// Walking round the cook and his fire, in and out of his own trigger while he stays within reach, each of his buttons
// and the fire's stays where it was first offered: nothing is taken back and offered again at the bottom, where a hand
// that reached for it would press another.
TEST_F(InteractionPanel, ButtonsKeepTheirPlaceWhileThePlayerStaysWithinReachOfWhatOffersThem) {
    // Bram stands at (626, 765) and his fire at (627, 763). The walk keeps east of them both, clear of Tilda on his
    // west: close to him and a stride off, past the fire and back.
    const std::vector<Vec3> round{{627.4f, 0, 766.6f}, {628.2f, 0, 765.6f}, {627.4f, 0, 765.6f},
                                  {628.6f, 0, 764.4f}, {629.0f, 0, 763.0f}, {628.1f, 0, 761.6f},
                                  {628.9f, 0, 763.4f}, {627.6f, 0, 766.1f}, {626.9f, 0, 767.2f}};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        SCOPED_TRACE(fmt::format("{} frames a second", rate));
        Place(*client, {627.4f, 29.6f, 767.6f}, 180);
        Wait(0.5f);
        std::vector<std::string> before = Panel();
        bool allThree = false;
        for (int lap = 0; lap < 2; ++lap)
            for (const Vec3& corner : round)
                for (int stride = 0; stride < 12 && Distance(Flattened(client->Position()), Flattened(corner)) > 0.4f;
                     ++stride) {
                    Ash().StrideTowards(corner);
                    const std::vector<std::string> now = Panel();
                    ExpectKeptInPlace(before, now);
                    allThree = allThree || now.size() == 3;
                    before = now;
                }
        EXPECT_TRUE(allThree) << "the walk came within reach of both";
    }
}

// The bushes out of the east gate, picked one after the other by the interact key, as the cook's errand sends a player
// to them: each shows its button before the key picks it.
TEST_F(InteractionPanel, EachBushInARowShowsItsButtonBeforeTheKeyPicksIt) {
    const std::vector<Vec3> bushes{
        {705, 29.5f, 752}, {704, 29.6f, 745}, {702, 29.6f, 740}, {707, 29.9f, 736}, {710, 29.4f, 743}};
    Give("SQ1");
    Server().Quest->InvestigationProgressServer(Conn(), "SQ1", "NPCCV6");
    Wait(0.5f);
    ASSERT_EQ(StepOnServer("SQ1"), 1);
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        Place(*client, {696, 29.6f, 756}, 135);
        Wait(0.5f);
        for (const Vec3& bush : bushes) {
            SCOPED_TRACE(fmt::format("the bush at ({}, {}) at {} frames a second", bush.x, bush.z, rate));
            bool shown = false;
            for (int stride = 0; stride < 60 && !shown; ++stride) {
                Ash().StrideTowards(bush);
                shown = client->Sees("Pick Berries");
            }
            Wait(0.3f);
            EXPECT_TRUE(client->Sees("Pick Berries"))
                << "on offer: [" << fmt::format("{}", fmt::join(Panel(), ", ")) << "]";
            const int before = InBag("M0005");
            client->Key("f");
            Wait(0.8f);
            EXPECT_EQ(InBag("M0005"), before + 1) << "picked by the key";
            EXPECT_FALSE(client->Sees("Pick Berries")) << "the picked bush's button is gone";
        }
    }
}

}  // namespace
