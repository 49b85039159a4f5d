#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/physics/Shapes.h"
#include "engine/render/Camera.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "tests/game/player/PlayerTest.h"

namespace {

class Viewing : public PlayerTest {
protected:
    TestClient& ada = Join("Ada");

    /// Pixels across the screen between the middles of two bodies standing there.
    float ApartOnScreen(Vec3 one, Vec3 other) {
        return ada.Run([&] {
            const Ref<Camera> view = Camera::Main();
            return std::abs(view->WorldToScreen(one + Axis::Up).x - view->WorldToScreen(other + Axis::Up).x);
        });
    }
};

TEST_F(Viewing, ADialogueShowsTheSpeakerBesideThePlayer) {
    const Vec3 wren{591, 31, 586};
    // Looking over the player's head at the speaker, and looking at the player's face with the speaker behind the view.
    for (const float yaw : {0.0f, 180.0f}) {
        Stand(ada, wren - Vec3(0, 0, 1.5f), 0);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw; });
        Wait(0.5f);
        ada.Tap("Talk");
        Wait(1);
        const float ahead = ada.Run([&] {
            const Object& view = Camera::Main()->GetObject();
            return glm::dot(Normalized(Flattened(view.Forward())), Normalized(Flattened(wren - ada.Position())));
        });
        EXPECT_GT(ahead, std::cos(glm::radians(61.0f))) << "the view looks towards the speaker, from " << yaw;
        EXPECT_GT(ApartOnScreen(ada.Position(), wren), 80) << "from " << yaw;
        ada.Picture(fmt::format("dialogue-beside-{}", int(yaw)));
        ada.Tap("#closeDialogueButton");
        Wait(0.5f);
    }
}

TEST_F(Viewing, TheTwoWhoTalkFaceEachOtherAndTheSpeakerTurnsBackAfter) {
    const Vec3 wren{591, 31, 586};
    // Behind her and turned away from her, so that neither faces the other to begin with.
    Stand(ada, wren + Vec3(1.2f, 0, 1.2f), 45);
    Wait(0.5f);
    const auto facing = [&] {
        return ada.Run([&] {
            const Object& body = *NPCManager::Instance()->GetNPCMainByID("NPCCV1")->GetObject().Find("Body");
            const Object& player = ada.Player()->GetObject();
            const Vec3 between = Normalized(Flattened(body.Position() - player.Position()));
            return std::pair{glm::dot(Flattened(player.Forward()), between),
                             glm::dot(Flattened(body.Forward()), -between)};
        });
    };
    const float restingBody = facing().second;
    // The window closes by its button, or is put away for a lesson's pop-up.
    const std::function<void()> ends[] = {
        [&] { ada.Tap("#closeDialogueButton"); },
        [&] { ada.Run([] { DialogueManager::Instance()->UI()->dialogue_UI->SetActive(false); }); }};
    for (const auto& end : ends) {
        ada.Tap("Talk");
        Wait(0.5f);
        const auto [player, speaker] = facing();
        EXPECT_GT(player, 0.99f);
        EXPECT_GT(speaker, 0.99f);
        end();
        Wait(0.5f);
        EXPECT_NEAR(facing().second, restingBody, 0.01f);
        Stand(ada, wren + Vec3(1.2f, 0, 1.2f), 45);
        Wait(0.5f);
    }
}

TEST_F(Viewing, ThePlayerTurnsToWhatTheyExamine) {
    const Vec3 signpost{676.5f, 30, 550};
    // Beside it, and turned away from it.
    Stand(ada, signpost + Vec3(1.5f, 0, 0), 90);
    ada.Tap("Interact");
    Wait(0.5f);
    const float facing = ada.Run([&] {
        const Object& player = ada.Player()->GetObject();
        return glm::dot(Flattened(player.Forward()), Normalized(Flattened(signpost - player.Position())));
    });
    EXPECT_GT(facing, 0.98f);
}

TEST_F(Viewing, TheViewStaysOutOfTheEavesAndUpperStoreysOfAHouse) {
    // The one-storey house's eaves, and the two-storey house's jutting floor and eaves, over the view's way.
    const std::pair<const char*, Vec3> houses[] = {{"Cottage", {630, 29.5f, 721}}, {"TownHouse", {618, 29.5f, 726}}};
    for (const auto& [kind, near] : houses) {
        const auto [mesh, front, yaw] = ada.Run([&] {
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            const auto prop = std::ranges::find_if(
                island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with(fmt::format("#{}", kind)); });
            const auto house = std::ranges::min(prop->instances, {}, [&](const TerrainData::Instance& house) {
                return Distance(house.position, near);
            });
            const geometry::Solid triangles = geometry::Solid::Of(SurfaceOfMesh(prop->mesh.Get()), house.position,
                                                                  geometry::BasisOf(AngleAxis(house.yaw, Axis::Up)));
            // Five metres out from the front, beside the door, facing away from the house.
            return std::tuple{triangles, house.position + AngleAxis(house.yaw, Axis::Up) * Vec3(-2.3f, 0, 8),
                              house.yaw};
        });
        Stand(ada, front, yaw);
        Wait(1);
        const Vec3 view = ada.Player()->PlayerCamera->Camera->Position();
        const auto nearest = geometry::FindContact(geometry::Solid::Sphere(view, 0), mesh, 1);
        EXPECT_FALSE(nearest && nearest->distance < 0.2) << kind << ": a beam or a tile is " << nearest->distance
                                                         << " m from the view, at " << view.y - front.y << " m";
        ada.Picture(fmt::format("view-by-{}", kind));
    }
}

}  // namespace
