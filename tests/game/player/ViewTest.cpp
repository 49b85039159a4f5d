#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/content/Layers.h"
#include "engine/content/Mesh.h"
#include "engine/content/Resources.h"
#include "engine/content/TerrainData.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnWhole.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropField.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Terrain.h"
#include "engine/scene/World.h"
#include "engine/widgets/Interface.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/core/TavrinsSceneManager.h"
#include "game/core/TavrinsSystem.h"
#include "game/creatures/client/NPCMain.h"
#include "game/creatures/client/NPCManager.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/quests/InteractObject.h"
#include "game/quests/client/Navigation.h"
#include "game/quests/client/dialogue/DialogueManager.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/quests/client/map/Map_Manager.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"
#include "tests/game/player/PlayerTest.h"
#include "tests/game/support/Adventurer.h"
#include "tests/game/support/Enter.h"

namespace {

/// Whether a sweep ran at least `runs` times (or, `Exactly`, that many) and found no fault; what it found is told with
/// how many runs it made.
enum RunsExpected { AtLeast, Exactly };

/// What the picture shows nearer than the player over more than this share of it fills the picture in place of the
/// place about them.
constexpr float MostOfThePicture = 0.25f;
void ExpectNoFaults(const std::vector<std::string>& faults, int runs, int expected, RunsExpected how = AtLeast) {
    if (how == Exactly)
        EXPECT_EQ(runs, expected);
    else
        EXPECT_GE(runs, expected);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << runs << " runs";
}

class Viewing : public PlayerTest {
protected:
    TestClient& ada = Join("Ada");

    static constexpr bool WithWalls = true;
    /// Whether a body standing at `at` would overlap a keeper, goods or a fire (and, `withWalls`, a wall), so that
    /// nobody can stand there.
    bool NobodyFitsAt(Vec3 at, bool withWalls = false) {
        const LayerMask crowding =
            withWalls ? Layers::Mask({"Default", "NPC", "Wall"}) : Layers::Mask({"Default", "NPC"});
        return ada.Run([&] { return Physics::CheckSphere(at + Axis::Up * 0.9f, 0.45f, crowding, Triggers::Ignore); });
    }

    static constexpr Vec3 GladesBonfire{595.7f, 31, 592};
    static constexpr Vec3 TownBonfire{633, 29.5f, 767};
    struct ByTheBonfire {
        float bearing, apart;
        Vec3 at;
    };
    /// Where a body fits round the bonfire at `bonfire`, every `every` degrees at each of `distances` from its middle,
    /// on its stone.
    std::vector<ByTheBonfire> RoundTheBonfire(std::initializer_list<float> distances, Vec3 bonfire = GladesBonfire,
                                              float every = 30) {
        std::vector<ByTheBonfire> places;
        for (float bearing = 0; bearing < 360; bearing += every)
            for (const float apart : distances) {
                const Vec3 at = bonfire + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart + Axis::Up * 0.2f;
                if (!NobodyFitsAt(at, WithWalls))
                    places.push_back({bearing, apart, at});
            }
        return places;
    }

    /// The drawn triangles of the island's props within `reach` of `centre`, and of what the scene places there.
    std::vector<geometry::Solid> PropsNear(Vec3 centre, float reach) {
        return ada.Run([&] {
            std::vector<geometry::Solid> near;
            const auto place = [&](const std::shared_ptr<const Mesh>& mesh, Vec3 at, Quat turn, float scale) {
                if (mesh && Distance(Flattened(at), Flattened(centre)) < reach)
                    near.push_back(
                        geometry::Solid::Of(SurfaceOfMesh(mesh), at, geometry::BasisOf(turn) * double(scale)));
            };
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            for (const TerrainData::Prop& prop : island->props)
                for (const TerrainData::Instance& instance : prop.instances)
                    place(prop.mesh.Get(), instance.position, AngleAxis(instance.yaw, Axis::Up), instance.scale);
            for (const Ref<MeshRenderer>& drawn : Service<World>().FindComponents<MeshRenderer>())
                if (!drawn->GetComponentInParents<Animator>())  // Not a character or what one holds.
                    place(drawn->GetMesh(), drawn->GetObject().Position(), drawn->GetObject().Rotation(),
                          drawn->GetObject().WorldScale().x);
            return near;
        });
    }

    /// The drawn triangles of the island's props of those kinds within `reach` of `centre`.
    std::vector<geometry::Solid> IslandPropsNear(Vec3 centre, float reach,
                                                 std::initializer_list<std::string_view> kinds) {
        return ada.Run([&] {
            std::vector<geometry::Solid> near;
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            for (const TerrainData::Prop& prop : island->props)
                if (std::ranges::any_of(kinds, [&](std::string_view kind) { return prop.mesh.Name().ends_with(kind); }))
                    for (const TerrainData::Instance& instance : prop.instances)
                        if (Distance(Flattened(instance.position), Flattened(centre)) < reach)
                            near.push_back(geometry::Solid::Of(
                                SurfaceOfMesh(prop.mesh.Get()), instance.position,
                                geometry::BasisOf(AngleAxis(instance.yaw, Axis::Up)) * double(instance.scale)));
            return near;
        });
    }

    /// Where one stands 0.6 m before the front of the house of that kind nearest the square with no fence before it,
    /// `along` metres from its middle, and which way the house faces.
    std::pair<Vec3, float> BeforeHouse(const char* kind, float along) {
        return ada.Run([&] {
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            const auto ofKind = [&](const char* name) {
                return std::ranges::find_if(island->props,
                                            [&](const auto& prop) { return prop.mesh.Name().ends_with(name); });
            };
            const auto fences = ofKind("#Fence");
            std::vector<TerrainData::Instance> houses = ofKind(kind)->instances;
            std::ranges::sort(houses, {}, [&](const TerrainData::Instance& house) {
                return Distance(house.position, Vec3(640, 29.5f, 757));
            });
            for (const TerrainData::Instance& house : houses) {
                const Quat turn = AngleAxis(house.yaw, Axis::Up);
                const Vec3 out = turn * Axis::Forward, beside = house.position + turn * Vec3(along, 1, 0);
                const auto front = Physics::Raycast(beside + out * 15.0f, -out, 15, Layers::Mask({"Default"}));
                // A fence is 3.1 m long: what the ray meets within its half length of one may be the fence.
                const bool fenced = std::ranges::any_of(fences->instances, [&](const TerrainData::Instance& fence) {
                    return front && Distance(Flattened(fence.position), Flattened(front->point)) < 1.6f;
                });
                if (front && !fenced)
                    return std::pair{front->point + out * 0.6f - Axis::Up, house.yaw};
            }
            throw DriverError(fmt::format("nothing stands before the {}", kind));
        });
    }

    /// Degrees below the level at which the picture looks.
    float LookingDown() {
        return ada.Run([] { return std::asin(-Camera::Main()->GetObject().Forward().y) / DegreesToRadians; });
    }

    /// How far from the eye the corners of the view's near plane lie: nothing drawn may come nearer.
    float NearPlaneReach() {
        return ada.Run([] {
            const Ref<Camera> view = Camera::Main();
            const Vec2 screen = Service<Screen>().Size();
            const float high = std::tan(view->fieldOfView * DegreesToRadians / 2), wide = high * screen.x / screen.y;
            return view->nearClip * std::sqrt(1 + high * high + wide * wide);
        });
    }

    /// The nearest of `solids` to the view, in metres, of those that the picture shows: where the view looks through
    /// the props in its way, those across the line from the eye to the player are left out of it.
    float NearestToView(const std::vector<geometry::Solid>& solids) {
        const Vec3 view = ada.Player()->PlayerCamera->Camera->Position();
        const std::vector<Vec3> through = ada.Run([] { return Camera::Main()->seenThroughTo; });
        double nearest = 100;
        for (const geometry::Solid& solid : solids) {
            const auto across = [&](Vec3 to) {
                return geometry::Sweep(geometry::Solid::Sphere(view, 0), geometry::DVec3(to - view), solid).has_value();
            };
            if (std::ranges::any_of(through, across))
                continue;
            if (const auto contact = geometry::FindContact(geometry::Solid::Sphere(view, 0), solid, nearest))
                nearest = std::min(nearest, contact->distance);
        }
        return float(nearest);
    }

    /// The nearest that the view comes to `solids` while the mouse turns it right round, tilted to `tilt`, about
    /// the player standing at `at`; with a picture of each new nearest.
    float NearestWhileTurning(Vec3 at, float facing, float tilt, const std::vector<geometry::Solid>& solids,
                              const std::string& picture) {
        Stand(ada, at, facing);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
        Wait(0.5f);
        float nearest = 100;
        for (int step = 0; step < 26; ++step) {
            ada.Run([] { Service<Input>().MoveMouse({600, 400}, {40, 0}); });
            Wait(0.1f);
            const float here = NearestToView(solids);
            if (here < nearest)
                ada.Picture(fmt::format("{}-{}", picture, int(tilt * 100)));
            nearest = std::min(nearest, here);
        }
        return nearest;
    }

    /// The share of the picture of someone standing at `seen` that someone nearer the view, standing at `before`,
    /// covers: each of them taken as a box on the screen, from the feet to over the head and as wide as their
    /// shoulders.
    float CoveredBy(Vec3 seen, Vec3 before) {
        return ada.Run([&] {
            const Ref<Camera> view = Camera::Main();
            const auto box = [&](Vec3 foot) {
                const Vec3 low = view->WorldToScreen(foot), high = view->WorldToScreen(foot + Axis::Up * 2.0f);
                const float across = 0.45f * Service<Screen>().Size().y /
                                     (2 * std::tan(view->fieldOfView * DegreesToRadians / 2) * (low.z + high.z) / 2);
                return std::pair{Vec2(std::min(low.x, high.x) - across, std::min(low.y, high.y)),
                                 Vec2(std::max(low.x, high.x) + across, std::max(low.y, high.y))};
            };
            if (Distance(view->Position(), before) >= Distance(view->Position(), seen))
                return 0.0f;
            const auto [low, high] = box(seen);
            const auto [nearLow, nearHigh] = box(before);
            const Vec2 overlap = glm::max(Vec2(0), glm::min(high, nearHigh) - glm::max(low, nearLow));
            return overlap.x * overlap.y / ((high.x - low.x) * (high.y - low.y));
        });
    }

    /// Pixels across the screen between the middles of two bodies standing there.
    float ApartOnScreen(Vec3 one, Vec3 other) {
        return ada.Run([&] {
            const Ref<Camera> view = Camera::Main();
            return std::abs(view->WorldToScreen(one + Axis::Up).x - view->WorldToScreen(other + Axis::Up).x);
        });
    }

    /// Walks up to the speaker from each side of a round of sixteen from `firstSide` on, 1.6 and 2.4 m off, with the
    /// view at first 30 degrees to either hand, and taps Talk wherever it is offered; whenever the one who answers
    /// is `npcId`, `talked` looks at the dialogue's view. Gives how many times they answered.
    int TalkRound(Vec3 speaker, int firstSide, const std::string& npcId,
                  const std::function<void(float around, float apart, float hand)>& talked) {
        int talks = 0;
        for (int side = firstSide; side < 16; ++side) {
            const float around = side * 22.5f;
            for (const auto& [apart, hand] : {std::pair{1.6f, -30.0f}, {1.6f, 30.0f}, {2.4f, -30.0f}, {2.4f, 30.0f}}) {
                const Vec3 at = speaker + AngleAxis(around, Axis::Up) * Vec3(0, 0, apart);
                if (NobodyFitsAt(at))
                    continue;
                Stand(ada, at, around + 180);
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = around + 180 + hand; });
                Wait(0.5f);
                if (!ada.CanTap("Talk"))
                    continue;
                ada.Tap("Talk");
                Wait(1);
                if (ada.Run([] { return DialogueManager::Instance()->npcCurrent->npcData->npcID; }) == npcId) {
                    ++talks;
                    talked(around, apart, hand);
                }
                ada.Tap("#closeDialogueButton");
                Wait(0.5f);
            }
        }
        return talks;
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
        // From over the speaker's head, where the view stood looking at the player's face, it swings round gently.
        Wait(1.5f);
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

// Round the cook, whom his fire, a lamp and his goods crowd, from each side, with the view first on either hand.
TEST_F(Viewing, ADialogueLooksFromWhereThePlayerIsWholeAndNothingHidesTheSpeaker) {
    const Vec3 bram{626, 29.5f, 765};
    const Vec3 head = bram + Axis::Up * 1.7f;
    const std::vector<geometry::Solid> props = PropsNear(bram, 12);
    int talks = 0;
    for (int side = 0; side < 8; ++side) {
        const float around = side * 45.0f;
        for (const float hand : {-30.0f, 30.0f}) {
            Stand(ada, bram + AngleAxis(around, Axis::Up) * Vec3(0, 0, 1.6f), around + 180);
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = around + 180 + hand; });
            Wait(0.5f);
            // Beside the fire the first offer is the cook's station.
            if (!ada.CanTap("Talk"))
                continue;
            ++talks;
            ada.Tap("Talk");
            Wait(1);
            const Vec3 view = ada.Player()->PlayerCamera->Camera->Position();
            const std::string from = fmt::format("from {} degrees round, the view first {}", around, hand);
            EXPECT_GT(Distance(view, ada.Position() + Axis::Up * 1.4f), 1.4f) << from << ": the player is left out";
            for (const geometry::Solid& prop : props)
                EXPECT_FALSE(geometry::Sweep(geometry::Solid::Sphere(view, 0), head - view, prop))
                    << from << ": something drawn is in the way";
            ada.Picture(fmt::format("dialogue-round-{}-{}", int(around), int(hand)));
            ada.Tap("#closeDialogueButton");
            Wait(0.5f);
        }
    }
    EXPECT_GE(talks, 10);
}

// Round the innkeeper, whose neighbour the cook stands four metres off by his fire, from each side, with the view first
// on either hand: the one who speaks is shown, not the cook before them.
TEST_F(Viewing, ADialogueShowsItsSpeakerRatherThanANeighbourBeforeThem) {
    const Vec3 tilda{623.4f, 29.5f, 764.2f};
    const int talks = TalkRound(tilda, 0, "NPCCV7", [&](float around, float apart, float hand) {
        const float covered = CoveredBy(tilda, Service<World>().FindObject("Bram")->Position());
        EXPECT_LT(covered, 0.15f) << "from " << around << " degrees round, " << apart << " m off, the view first "
                                  << hand << ": the cook hides the speaker";
        ada.Picture(fmt::format("dialogue-tilda-{}-{}-{}", int(around), int(apart * 10), int(hand)));
    });
    EXPECT_GE(talks, 12);
}

namespace {

/// Whether the view shows the player whole: drawn, on the screen, and with nothing solid between.
class InSight : public Viewing {
protected:
    static constexpr std::string_view LeftOut = "the player is left out of the view";
    /// Degrees below the level: looking down more steeply, the picture would be a map of the ground with no horizon.
    static constexpr float HorizonKeptBelow = 70;
    /// Whose view is looked at: Ada's, or hers after she signs in again.
    TestClient* seer = &ada;

    /// The solids of what the picture draws of the thing in several pieces that `collider` belongs to, such as a
    /// bonfire, if it belongs to one: its body for standing against rounds its stone and horns up to twice the stone's
    /// height, and what stands in the way is what is drawn.
    static std::optional<std::vector<geometry::Solid>> DrawnPiecesOf(const Collider& collider) {
        const Ref<DrawnWhole> whole = collider.GetObject().GetComponentInParents<DrawnWhole>();
        if (!whole)
            return std::nullopt;
        std::vector<geometry::Solid> drawn;
        for (const Ref<MeshRenderer>& piece : whole->GetObject().GetComponentsInChildren<MeshRenderer>())
            if (const auto surface = piece->IsActiveAndEnabled() ? SurfaceOfMesh(piece->GetMesh()) : nullptr) {
                const Object& placed = piece->GetObject();
                drawn.push_back(geometry::Solid::Of(
                    surface, placed.Position(), geometry::BasisOf(placed.Rotation()) * double(placed.WorldScale().x)));
            }
        return drawn;
    }
    /// Whether what `collider` stands for, as drawn, meets the line from `from` to `to`, which meets the collider.
    static bool DrawnAcross(const Collider& collider, Vec3 from, Vec3 to) {
        const auto drawn = DrawnPiecesOf(collider);
        return !drawn || std::ranges::any_of(*drawn, [&](const geometry::Solid& piece) {
            return geometry::Sweep(geometry::Solid::Sphere(from, 0), geometry::DVec3(to - from), piece).has_value();
        });
    }
    /// Whether what `collider` stands for, as drawn, comes within `within` of `place`, which is within that of the
    /// collider.
    static bool DrawnWithin(const Collider& collider, Vec3 place, float within) {
        const auto drawn = DrawnPiecesOf(collider);
        return !drawn || std::ranges::any_of(*drawn, [&](const geometry::Solid& piece) {
            return geometry::FindContact(geometry::Solid::Sphere(place, 0), piece, within).has_value();
        });
    }

    /// Nearer to the head than `nearest`, it counts as too near.
    std::string Seen(float nearest = 1.6f) {
        return seer->Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Object& player = seer->Player()->GetObject();
            const Vec3 head = seer->Position() + Axis::Up * 1.4f, eye = view->Position();
            const auto shown = [&](const Ref<Collider>& collider) { return InThePicture(*view, *collider); };
            if (std::ranges::any_of(
                    Physics::OverlapSphere(eye, 0.1f, Layers::Mask({"Default", "Ground", "Wall", "NPC"}),
                                           Triggers::Ignore),
                    [&](const Ref<Collider>& collider) {
                        return shown(collider) && DrawnWithin(*collider, eye, 0.1f);
                    }))
                return "the view is inside something solid";
            if (view->hidden && player.IsWithin(*view->hidden))
                return std::string(LeftOut);
            // In the saddle the point above the player lies in the horse's back, which carries them: not in the way.
            if (std::ranges::any_of(Physics::RaycastAll(eye, head - eye, Distance(eye, head),
                                                        Layers::Mask({"Default", "Wall", "NPC"}), Triggers::Ignore),
                                    [&](const RaycastHit& hit) {
                                        return shown(hit.collider) &&
                                               !player.IsWithin(*hit.collider->GetObject().Root()) &&
                                               DrawnAcross(*hit.collider, eye, head);
                                    }))
                return "something stands between the view and the player";
            if (!OnScreen(seer->Position()))
                return "the player is off the screen";
            if (Distance(eye, head) < nearest)
                return fmt::format("the view is {:.2f} m from the head", Distance(eye, head));
            return "";
        });
    }

    /// Whether what `collider` stands for is drawn in `view`'s picture: someone whom the view looks through is left
    /// out of it, and so are the pieces of scenery that it leaves out and the ground's props between the eye and the
    /// player where it looks through them.
    static bool InThePicture(const Camera& view, const Collider& collider) {
        if (!view.seenThroughTo.empty() && TerrainCollider::IsProp(collider))
            return false;
        const auto leftOut = [&](const Ref<Object>& left) { return left && collider.GetObject().IsWithin(*left); };
        return !leftOut(view.seenPast) && std::ranges::none_of(view.sceneryLeftOut, leftOut);
    }

    /// A copy of one of the island's props, placed as the ground draws it, in a picture that the ground gave.
    struct PropCopy {
        std::string_view kind;
        const Mesh& mesh;
        const TerrainData::Instance& copy;
        RenderQueue::Instance placed;
        const RenderQueue& picture;

        /// Whether the picture draws it; asked last, as it goes through all that the picture draws.
        bool Drawn() const {
            return std::ranges::any_of(picture.instanced, [&](const auto& draw) {
                return std::ranges::any_of(draw.instances, [&](const RenderQueue::Instance& shown) {
                    return Distance(shown.position, copy.position) < 0.01f;
                });
            });
        }
    };

    /// Asks `fault` of each copy of the island's props, in the picture that the ground gives from the eye towards `at`,
    /// with what the view looks through to; the first fault found, if any. Asked in the client.
    static std::string AskOfTheProps(Vec3 at, const std::function<std::string(const PropCopy&)>& fault) {
        const Ref<Camera> view = Camera::Main();
        const Vec3 eye = view->Position();
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        RenderQueue queue{
            .pass = RenderQueue::Pass::Color,
            .frustum = Frustum(glm::perspectiveLH_NO(2.5f, 1.0f, 0.1f, 500.0f) * glm::lookAtLH(eye, at, Axis::Up)),
            .eye = eye,
            .seenThroughTo = view->seenThroughTo};
        Service<World>().FindComponent<Terrain>()->Submit(queue);
        for (const TerrainData::Prop& prop : island->props) {
            const std::shared_ptr<const Mesh> mesh = prop.mesh.Get();
            if (!mesh)
                continue;
            for (const TerrainData::Instance& copy : prop.instances) {
                const float turn = copy.yaw * DegreesToRadians;
                const PropCopy one{prop.mesh.Name(),
                                   *mesh,
                                   copy,
                                   {copy.position, copy.scale, std::cos(turn), std::sin(turn), 1},
                                   queue};
                if (std::string found = fault(one); !found.empty())
                    return found;
            }
        }
        return "";
    }

    /// A copy of the town's walls (a tower, the wall, a gate) across a line that the view looks through to, which the
    /// picture does not draw, if any.
    std::string TownWallsLeftOut() {
        return seer->Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            if (view->seenThroughTo.empty())
                return "";
            const Vec3 eye = view->Position();
            return AskOfTheProps(seer->Position(), [&](const PropCopy& prop) -> std::string {
                const bool walls =
                    prop.kind.ends_with("Tower") || prop.kind.ends_with("TownWall") || prop.kind.ends_with("Gate");
                if (!walls ||
                    std::ranges::none_of(view->seenThroughTo,
                                         [&](Vec3 to) { return PropField::Across(prop.mesh, prop.placed, eye, to); }) ||
                    prop.Drawn())
                    return "";
                return fmt::format("{} at {:.1f} {:.1f} is left out", prop.kind, prop.copy.position.x,
                                   prop.copy.position.z);
            });
        });
    }

    static constexpr bool HeadToo = true;
    /// What the picture shows between the eye and the middle of the player's body or their knees, and, `headToo`, the
    /// head, if anything.
    std::string CoveredBelowTheHead(bool headToo = false) {
        return seer->Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Vec3 eye = view->Position();
            if (view->hidden && seer->Player()->GetObject().IsWithin(*view->hidden))
                return std::string(LeftOut);
            static constexpr std::array<std::pair<const char*, float>, 3> parts{
                {{"head", 1.5f}, {"middle", 1.0f}, {"knees", 0.4f}}};
            for (const auto& [part, up] : std::span(parts).subspan(headToo ? 0 : 1)) {
                const Vec3 at = seer->Position() + Axis::Up * up;
                for (const RaycastHit& hit : Physics::RaycastAll(eye, at - eye, Distance(eye, at),
                                                                 Layers::Mask({"Default", "Wall"}), Triggers::Ignore))
                    if (InThePicture(*view, *hit.collider) && DrawnAcross(*hit.collider, eye, at))
                        return fmt::format("{} stands {:.1f} m before the player's {}",
                                           hit.collider->GetObject().Name(), hit.distance, part);
            }
            return "";
        });
    }

    /// What hides the horse under the rider from the eye, if anything: a copy of a prop drawn across the line to its
    /// head, its rump or its legs, as the ground gives a picture from the eye with what it looks
    /// through to.
    std::string HorseHidden() {
        return ada.Run([&]() -> std::string {
            const Vec3 eye = Camera::Main()->Position();
            const Ref<Object> horse = Service<World>().FindObject("Horse");
            static constexpr std::array<std::pair<const char*, Vec3>, 6> ends{{{"head", {0, 1.1f, 1.45f}},
                                                                               {"rump", {0, 1.1f, -0.85f}},
                                                                               {"left flank", {-0.35f, 0.9f, 0.155f}},
                                                                               {"right flank", {0.35f, 0.9f, 0.155f}},
                                                                               {"forelegs", {0, 0.5f, 1.15f}},
                                                                               {"hind legs", {0, 0.5f, -0.65f}}}};
            for (const auto& [end, at] : ends) {
                const Vec3 to = horse->Position() + horse->Rotation() * at;
                std::string fault = AskOfTheProps(horse->Position(), [&](const PropCopy& prop) {
                    const bool before = Distance(prop.copy.position, eye) < Distance(to, eye) + 20 &&
                                        PropField::Meets(prop.mesh, prop.placed, eye, to) && prop.Drawn();
                    return before ? fmt::format("{} at {:.1f} {:.1f} stands before the horse's {}", prop.kind,
                                                prop.copy.position.x, prop.copy.position.z, end)
                                  : std::string();
                });
                if (!fault.empty())
                    return fault;
            }
            return "";
        });
    }

    /// The top of the player's head, asked in the client: in the saddle the rider sits high over where they stand, on
    /// the horse's back, and the top of the head stands as high over the sword's hanger on their back as it does
    /// standing (1.46 m up).
    Vec3 TopOfTheHead() {
        constexpr float standing = 1.8f, overTheHanger = 0.34f;
        const Object& player = ada.Player()->GetObject();
        if (!Movement(ada).isRiding)
            return player.Position() + Axis::Up * standing;
        const Vec3 back = player.Find("Back_WeaponHolder_Main")->Position();
        return back + Axis::Up * overTheHanger;
    }

    /// What keeps the picture from showing the player whole from a way off, if anything: the view too near the head
    /// (from nearer, the whole figure would not fit between the picture's top and bottom edges), something between,
    /// the head or the feet out of the picture, or the player standing over two thirds of its height (looked up at
    /// from low down and close by, they stand over the buttons along both edges). In the saddle, the horse may
    /// cover the rider below the head.
    std::string NotSeenWholeFromAWayOff() {
        constexpr float nearest = 2.0f, mostOfTheHeight = 2 / 3.0f;
        std::string fault = Seen(nearest);
        if (fault.empty() && !Movement(ada).isRiding)
            fault = CoveredBelowTheHead(HeadToo);
        if (fault.empty())
            fault = ada.Run([&]() -> std::string {
                const Ref<Camera> view = Camera::Main();
                const Vec2 screen = Service<Screen>().Size();
                std::array<float, 2> rows{};
                for (int end = 0; end < 2; ++end) {
                    const Vec3 pixel = view->WorldToScreen(end ? TopOfTheHead() : ada.Position());
                    if (pixel.z <= 0 || pixel.y < 0 || pixel.y > screen.y || pixel.x < 0 || pixel.x > screen.x)
                        return fmt::format("the player's {} is out of the picture", end ? "head" : "feet");
                    rows[end] = pixel.y;
                }
                if (const float tall = std::abs(rows[1] - rows[0]) / screen.y; tall > mostOfTheHeight)
                    return fmt::format("the player stands over {:.0f}% of the picture's height", tall * 100);
                return "";
            });
        return fault;
    }

    /// Stands the player at `at` at a slow rate and a fast one, with the view looking `turns` degrees aside of
    /// `heading`, facing along it and facing the view, and notes each run in which the picture does not show them
    /// whole from a way off, with a picture of the first six (`name`-N).
    /// Counts a pass by that `PassingBy` made, and keeps what it found wrong under `label`, with a picture named after
    /// `picture` of each of the first six faults.
    void KeepPassing(const std::optional<std::string>& fault, std::string_view label, std::string_view picture,
                     std::vector<std::string>& faults, int& runs) {
        runs += fault.has_value();
        if (fault && !fault->empty()) {
            faults.push_back(fmt::format("{}: {}", label, *fault));
            if (faults.size() <= 6)
                ada.Picture(fmt::format("{}-{}", picture, faults.size()));
        }
    }

    void LookWholeFrom(Vec3 at, float heading, std::initializer_list<float> turns, std::string_view what,
                       std::string_view name, std::vector<std::string>& faults, int& runs) {
        for (const float rate : {15.0f, 60.0f})
            for (const float turned : turns)
                for (const bool facingTheView : {false, true}) {
                    RunClientsAt(rate);
                    const float looking = heading + turned;
                    StandLooking(at, facingTheView ? looking + 180 : looking, looking);
                    Wait(0.6f);
                    ++runs;
                    if (const std::string fault = NotSeenWholeFromAWayOff(); !fault.empty()) {
                        faults.push_back(fmt::format("{} fps, {}, the view {} aside{}: {}", rate, what, turned,
                                                     facingTheView ? ", facing it" : "", fault));
                        if (faults.size() <= 6)
                            ada.Picture(fmt::format("{}-{}", name, faults.size()));
                    }
                }
    }

    /// A little over the ground at `at`, where a player may be stood, within some metres of its height.
    Vec3 OnTheGround(Vec3 at) {
        return ada.Run([&] {
            const auto ground =
                Physics::Raycast(at + Axis::Up * 5.0f, -Axis::Up, 10, Layers::Mask({"Ground"}), Triggers::Ignore);
            return Vec3(at.x, (ground ? ground->point.y : at.y) + 0.1f, at.z);
        });
    }

    /// Holds `key` for `seconds` at `rate` frames a second, looking at the picture in every frame, and gives the first
    /// fault that `fault` finds there, with its frame, if any.
    std::string FirstFaultHolding(const char* key, float rate, float seconds,
                                  const std::function<std::string()>& fault) {
        std::string found;
        SetKey(ada, key, true);
        for (int frame = 0; frame < int(rate * seconds) && found.empty(); ++frame) {
            Step();
            if (const std::string seen = fault(); !seen.empty())
                found = fmt::format("frame {}: {}", frame, seen);
        }
        SetKey(ada, key, false);
        return found;
    }

    /// Whether the point a metre over `foot` is in front of the view and within the screen, asked in the client.
    static bool OnScreen(Vec3 foot) {
        const Vec3 pixel = Camera::Main()->WorldToScreen(foot + Axis::Up);
        const Vec2 screen = Service<Screen>().Size();
        return pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x <= screen.x && pixel.y <= screen.y;
    }

    /// The share of the picture in which one of `solids` stands within `within` metres of the eye.
    float ShareWithin(const std::vector<geometry::Solid>& solids, float within) {
        return seer->Run([&] {
            const Ref<Camera> view = Camera::Main();
            const Vec2 screen = Service<Screen>().Size();
            constexpr int across = 32, down = 18;
            int near = 0;
            for (int column = 0; column < across; ++column)
                for (int row = 0; row < down; ++row) {
                    const auto ray = view->ScreenToRay(screen * Vec2((column + 0.5f) / across, (row + 0.5f) / down));
                    const geometry::DVec3 way(Normalized(ray.direction) * within);
                    near += std::ranges::any_of(solids, [&](const geometry::Solid& solid) {
                        return geometry::Sweep(geometry::Solid::Sphere(ray.origin, 0), way, solid).has_value();
                    });
                }
            return float(near) / (across * down);
        });
    }

    /// Walks `client`'s player east into the alley north-east of the square, with the heading that the game wrote, up
    /// to the side of the house there, under its eaves, and lets them come to rest.
    void WalkIntoTheAlley(TestClient& client) {
        Stand(client, {654, 29.5f, 768.5f}, 90);
        SetKey(client, "w", true);
        Wait(1.5f);
        SetKey(client, "w", false);
        Wait(0.5f);
    }

    /// Puts the player at `at`, facing `facing`, with the view turned to `heading`.
    /// Brings the horse to `ground` and mounts it from a side of it where the player fits, facing `facing`; whether
    /// the player rides it then.
    bool RideAt(Vec3 ground, float facing) {
        const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
        ada.Run([&] { horse->SetPosition(ground); });
        for (const float side : {1.5f, -1.5f})
            if (const Vec3 beside = OnTheGround(ground + Vec3(side, 0, 0)); !NobodyFitsAt(beside, WithWalls)) {
                Stand(ada, beside, facing);
                break;
            }
        ada.Key("f");
        Wait(2.5f);
        return Movement(ada).isRiding;
    }

    /// Climbs down from the horse.
    void GetOff() {
        ada.Key("f");
        Wait(2.5f);
    }

    /// What keeps the picture from showing `whole`, a thing drawn in several pieces such as a bonfire, if anything:
    /// left out of it, or none of its pieces' middles within the screen.
    std::string ShownInThePicture(const Ref<Object>& whole) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            if (std::ranges::any_of(view->sceneryLeftOut,
                                    [&](const Ref<Object>& left) { return left && whole->IsWithin(*left); }))
                return fmt::format("{} is left out of the picture", whole->Name());
            const Vec2 screen = Service<Screen>().Size();
            for (const Ref<MeshRenderer>& piece : whole->GetComponentsInChildren<MeshRenderer>())
                if (const std::shared_ptr<const Mesh> mesh = piece->IsActiveAndEnabled() ? piece->GetMesh() : nullptr) {
                    const Object& placed = piece->GetObject();
                    const Vec3 middle = placed.Position() + placed.Rotation() * ((mesh->boundsMin + mesh->boundsMax) *
                                                                                 (placed.WorldScale().x / 2));
                    const Vec3 pixel = view->WorldToScreen(middle);
                    if (pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x <= screen.x && pixel.y <= screen.y)
                        return "";
                }
            return fmt::format("{} is out of the picture", whole->Name());
        });
    }

    /// Turns the view by the mouse to `heading`, as a player does: from 60 degrees short of it, in one sweep.
    void TurnByTheMouseTo(float heading) {
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->HoldHeading(heading - 60); });
        Wait(0.3f);
        ada.Run([] { Service<Input>().MoveMouse({600, 400}, {500.0f / 3, 0}); });
        Wait(0.6f);
    }

    /// What keeps the picture from showing the player whole from a way off, or from looking down no more steeply
    /// than the `inTheOpen` degrees that it does in the open, if anything; in the saddle, the horse off the screen too.
    std::string NotSeenWholeFromAsHighAs(float inTheOpen) {
        std::string fault = NotSeenWholeFromAWayOff();
        if (const float down = LookingDown(); fault.empty() && down > inTheOpen + 5)
            fault = fmt::format("it looks {:.0f} degrees down, against {:.0f} in the open", down, inTheOpen);
        if (fault.empty() && Movement(ada).isRiding &&
            !ada.Run([] { return OnScreen(Service<World>().FindObject("Horse")->Position()); }))
            fault = "the horse is off the screen";
        return fault;
    }

    /// Turns the view by the mouse to `heading`, and says what keeps the picture from showing the player whole from a
    /// way off and no higher than `inTheOpen`, if anything.
    std::string TurnedByTheMouseTo(float heading, float inTheOpen) {
        TurnByTheMouseTo(heading);
        return NotSeenWholeFromAsHighAs(inTheOpen);
    }

    /// How many degrees down the view looks at a player on foot in the open, at the rate the clients run at.
    float LookingDownOnFootInTheOpen() {
        StandLooking(OpenGround, 0, 0);
        Wait(0.5f);
        return LookingDown();
    }

    /// How many degrees down the view looks at a rider in the open, at the rate the clients run at: mounted on open
    /// ground, then off again. None where the player could not mount.
    std::optional<float> LookingDownInTheSaddleInTheOpen() {
        if (!RideAt(OpenGround, 0))
            return std::nullopt;
        Wait(0.5f);
        const float down = LookingDown();
        GetOff();
        return down;
    }

    /// At `rate` frames a second, puts the player at `at` facing `heading` with the view behind, and lets it settle.
    void SettledAt(float rate, Vec3 at, float heading) {
        RunClientsAt(rate);
        StandLooking(at, heading, heading);
        Wait(0.5f);
    }

    void StandLooking(Vec3 at, float facing, float heading) {
        Stand(ada, at, facing);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = heading; });
        Wait(0.3f);
        // The glade's lessons open where a new player first comes.
        if (ada.CanTap("#popupTutorialCloseButton"))
            ada.Tap("#popupTutorialCloseButton");
    }

    /// The heading of the picture shown, in degrees.
    float ShownYaw() {
        return ada.Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    }

    /// Holds `key` for `seconds` and gives the furthest, in degrees either way, that the picture's heading swung
    /// meanwhile from the one shown when it was pressed.
    float SwingHolding(const char* key, float seconds) {
        const float from = ShownYaw();
        float furthest = 0;
        SetKey(ada, key, true);
        for (float held = 0; held < seconds; held += 0.1f) {
            Wait(0.1f);
            if (const float off = DeltaAngle(from, ShownYaw()); std::abs(off) > std::abs(furthest))
                furthest = off;
        }
        SetKey(ada, key, false);
        return furthest;
    }

    /// Notes a run in which the picture swung, with a picture of where the first four ended (`name`-N).
    void NoteSwing(std::vector<std::string>& swung, std::string what, std::string_view name) {
        swung.push_back(std::move(what));
        if (swung.size() <= 4)
            ada.Picture(fmt::format("{}-{}", name, swung.size()));
    }

    /// Enough runs were made for a sweep to mean something, and in none of them did the picture swing.
    static void ExpectNoSwing(const std::vector<std::string>& swung, int runs, int atLeast, std::string_view what) {
        EXPECT_GE(runs, atLeast);
        EXPECT_THAT(swung, testing::IsEmpty()) << swung.size() << " of " << runs << " " << what << " swung";
    }

    /// Stands the player at `at` with the view turned to every eighth of a turn, and notes each heading that leaves the
    /// player out of the picture, with a picture of the first four (`name`-unseen-N); `againstAWall`, also where the
    /// view stands nearer the head than a view risen a little over it, or turns from that heading other than to take
    /// the one that it then looks along and keep it, for the heading was written and never turned by the mouse.
    /// Where a keeper, goods or a fire stand, nobody can, so such a place is passed over.
    void LookRoundFrom(Vec3 at, std::string_view name, std::vector<std::string>& unseen, bool againstAWall = false) {
        if (NobodyFitsAt(at))
            return;
        for (float heading = 0; heading < 360; heading += 45) {
            StandLooking(at, heading, heading);
            Wait(0.2f);
            std::string seen = againstAWall ? Seen(1.0f) : Seen();
            if (const float shown = ShownYaw();
                againstAWall && seen.empty() && std::abs(DeltaAngle(heading, shown)) > 5) {
                const float held = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.value; });
                Wait(0.5f);
                if (std::abs(DeltaAngle(held, shown)) > 5 || std::abs(DeltaAngle(shown, ShownYaw())) > 5)
                    seen = fmt::format(
                        "the picture looks {:.0f} degrees aside of the heading {:.0f} and moves on to {:.0f}",
                        DeltaAngle(held, shown), held, ShownYaw());
            }
            if (!seen.empty()) {
                unseen.push_back(fmt::format("at {:.1f} {:.1f}, the view at {}: {}", at.x, at.z, heading, seen));
                if (unseen.size() <= 4)
                    ada.Picture(fmt::format("{}-unseen-{}", name, unseen.size()));
            }
        }
    }

    /// Walks the player in through the town gate at each frame rate and heading that the strafes along the house front
    /// beside the way are tried at, with the heading as walking in left it or as the mouse last left it, and runs
    /// `strafe` while A is held there.
    void StrafeIntoTheGateHouse(const std::function<void(float rate, bool byMouse, float heading)>& strafe) {
        for (const float rate : {15.0f, 60.0f})
            for (const bool byMouse : {false, true})
                for (const float heading : {-40.0f, -30.0f, -20.0f, -10.0f, 0.0f, 10.0f}) {
                    RunClientsAt(rate);
                    StandLooking({640, 29.5f, 711}, heading, heading);
                    if (byMouse)
                        for (const float pixels : {42.0f, -42.0f}) {
                            ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
                            Wait(0.2f);
                        }
                    SetKey(ada, "w", true);
                    Wait(1.5f);
                    SetKey(ada, "w", false);
                    SetKey(ada, "a", true);
                    strafe(rate, byMouse, heading);
                    SetKey(ada, "a", false);
                }
    }

    /// The feet and the middle of the player's body where the screen shows them, or, `closeOver` (in a picture from
    /// so close that the whole figure cannot show), the middle and either side of the head, if one is under the
    /// display's buttons, the quest box or the hint by the stick, or off the screen.
    std::string UnderTheDisplay(bool closeOver = false) {
        return ada.Run([&]() -> std::string {
            if (!OnScreen(ada.Position()))
                return "the middle of the player is off the screen";
            const Ref<Camera> view = Camera::Main();
            const Vec3 across = view->GetObject().Rotation() * Axis::Right * 0.2f,
                       head = ada.Position() + Axis::Up * 1.6f;
            const std::array<std::pair<const char*, Vec3>, 4> parts{
                {{"the player's feet", ada.Position() + Axis::Up * 0.1f},
                 {"the middle of the player", ada.Position() + Axis::Up},
                 {"the player's head", head - across},
                 {"the player's head", head + across}}};
            // So near that, from the feet to the top of the head, the figure stands taller in the picture than the
            // room between the row of buttons along its bottom edge (0.55 of the half-height below the middle) and
            // those along its top edge (0.75 above), the view keeps the head and the middle clear and lets the feet go
            // under the bottom edge, though never under a button.
            const float halfHigh = Service<Screen>().Size().y / 2,
                        figure = (view->WorldToScreen(ada.Position() + Axis::Up * 1.75f).y -
                                  view->WorldToScreen(ada.Position()).y) /
                                 halfHigh;
            const bool feetMayGo = figure > 0.55f + 0.75f;
            for (const auto& [part, at] : closeOver ? std::span(parts).last(3) : std::span(parts).first(2)) {
                const Vec3 pixel = view->WorldToScreen(at);
                if (pixel.z > 0 && pixel.y < 0 && feetMayGo && at == parts[0].second)
                    continue;
                if (pixel.z <= 0 || pixel.y < 0)
                    return fmt::format("{} is off the screen", part);
                const Ref<Object> target = Service<Interface>().PressTargetAt(Vec2(pixel));
                if (target && target != UI_Manager::Instance()->HUD_Popup->cameraRotate)
                    return fmt::format("{}, at {:.0f} {:.0f}, is under {}", part, pixel.x, pixel.y, target->Name());
            }
            return "";
        });
    }

    /// With the player in the open and the view tilted to `tilt`, puts the town's guard `ahead` metres before the view
    /// and `aside` to its right, and lets the view see him: gives his body and a capsule as large.
    std::pair<Ref<Object>, geometry::Solid> SomeoneBeforeTheView(float ahead, float aside, float tilt) {
        StandLooking(OpenGround, 0, 0);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
        Wait(0.5f);
        const auto guard = ada.Run([&] {
            const Object& view = Camera::Main()->GetObject();
            const Vec3 at = Flattened(view.Position() + Normalized(Flattened(view.Forward())) * ahead +
                                      Normalized(Flattened(view.Right())) * aside) +
                            Axis::Up * ada.Position().y;
            const Ref<Object> guard = Service<World>().FindObject("Osric");
            guard->SetPosition(at);
            return std::pair{guard->Find("Body"),
                             geometry::Solid::Capsule(geometry::DVec3(at) + geometry::DVec3(0, 0.9, 0), 0.35, 1.8)};
        });
        Wait(0.3f);
        return guard;
    }

    /// With the player in the open and the view tilted to `tilt`, puts the town's guard `apart` metres from the player
    /// towards the view and `aside` to its right, and lets the view see him.
    void SomeoneBeforeThePlayer(float apart, float aside, float tilt) {
        StandLooking(OpenGround, 0, 0);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
        Wait(0.5f);
        ada.Run([&] {
            const Object& view = Camera::Main()->GetObject();
            const Vec3 back = Normalized(Flattened(view.Position() - ada.Position()));
            Service<World>().FindObject("Osric")->SetPosition(ada.Position() + back * apart +
                                                              Normalized(Flattened(view.Right())) * aside);
        });
        Wait(0.5f);
    }

    /// Someone whom the picture shows between the eye and the player's head, the middle of their body, their knees or
    /// their feet, if anyone.
    std::string PersonBeforeThePlayer() {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Vec3 eye = view->Position();
            for (const float up : {1.5f, 1.0f, 0.4f, 0.1f}) {
                const Vec3 at = ada.Position() + Axis::Up * up;
                for (const RaycastHit& hit :
                     Physics::RaycastAll(eye, at - eye, Distance(eye, at), Layers::Mask({"NPC"}), Triggers::Ignore))
                    if (InThePicture(*view, *hit.collider))
                        return fmt::format("{} stands {:.1f} m before the player, {} m over their feet",
                                           hit.collider->GetObject().Name(), hit.distance, up);
            }
            return "";
        });
    }

    /// Something drawn in the picture, as the drawing shows it.
    struct Shown {
        std::string what;
        geometry::Solid solid;
        bool someone = false;
    };
    /// What `view` draws within some metres of `centre`: the island's props as drawn, less the copies that stand
    /// across a line to a point that the picture is seen through (`PropField::Across`); the scene's own pieces and its
    /// townspeople, less those left out. The houses along a lane and the paving underfoot, the place about the player
    /// itself, are not among them. Asked in the client.
    static std::vector<Shown> ShownNear(const Camera& view, Vec3 centre) {
        const Vec3 eye = view.Position();
        std::vector<Shown> shown;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        // The houses along a lane and the paving underfoot are the place about the player itself.
        constexpr std::array<std::string_view, 6> place{"House", "Cottage", "Inn", "Smithy", "Chapel", "Square"};
        for (const TerrainData::Prop& prop : island->props) {
            const std::shared_ptr<const Mesh> mesh = prop.mesh.Get();
            if (!mesh ||
                std::ranges::any_of(place, [&](std::string_view kind) { return prop.mesh.Name().ends_with(kind); }))
                continue;
            for (const TerrainData::Instance& copy : prop.instances) {
                if (Distance(Flattened(copy.position), Flattened(centre)) > 8)
                    continue;
                // In the copy's own space, where its mesh's bounds are a box.
                const float turn = copy.yaw * DegreesToRadians;
                const auto local = [&](Vec3 point) {
                    const Vec3 apart = (point - copy.position) / copy.scale;
                    return Vec3{apart.x * std::cos(turn) - apart.z * std::sin(turn), apart.y,
                                apart.x * std::sin(turn) + apart.z * std::cos(turn)};
                };
                const RenderQueue::Instance placed{copy.position, copy.scale, std::cos(turn), std::sin(turn), 1};
                const auto across = [&](Vec3 to) { return PropField::Across(*mesh, placed, eye, to); };
                // Within its `hiddenWithin` of the eye, a copy is drawn by its `closeMesh`, if it has one.
                const Vec3 outside =
                    glm::max(glm::max(mesh->boundsMin - local(eye), local(eye) - mesh->boundsMax), Vec3(0));
                std::shared_ptr<const Mesh> drawn = mesh;
                if (Length(outside) * copy.scale < prop.hiddenWithin)
                    drawn = prop.closeMesh.Get();
                if (drawn && std::ranges::none_of(view.seenThroughTo, across))
                    shown.push_back(
                        {prop.mesh.Name(),
                         geometry::Solid::Of(SurfaceOfMesh(drawn), copy.position,
                                             geometry::BasisOf(AngleAxis(copy.yaw, Axis::Up)) * double(copy.scale))});
            }
        }
        const auto leftOut = [&](const Object& object) {
            const auto within = [&](const Ref<Object>& left) { return left && object.IsWithin(*left); };
            return within(view.seenPast) || std::ranges::any_of(view.sceneryLeftOut, within);
        };
        for (const Ref<MeshRenderer>& drawn : Service<World>().FindComponents<MeshRenderer>())
            if (!drawn->GetComponentInParents<Animator>() && drawn->GetMesh() &&
                Distance(Flattened(drawn->GetObject().Position()), Flattened(centre)) < 8 &&
                !leftOut(drawn->GetObject()))
                shown.push_back({drawn->GetObject().Name(),
                                 geometry::Solid::Of(SurfaceOfMesh(drawn->GetMesh()), drawn->GetObject().Position(),
                                                     geometry::BasisOf(drawn->GetObject().Rotation()) *
                                                         double(drawn->GetObject().WorldScale().x))});
        for (const Ref<Collider>& person : Physics::OverlapSphere(centre, 8, Layers::Mask({"NPC"}), Triggers::Ignore)) {
            std::vector<geometry::Solid> body;
            person->AddSolids(body);
            for (geometry::Solid& solid : body)
                if (!leftOut(person->GetObject()))
                    shown.push_back({person->GetObject().Name(), std::move(solid), true});
        }
        return shown;
    }

    /// What the picture shows nearer than the player (by `besideBy` metres at least), within some metres of `centre`,
    /// over more than `most` of it (someone passing, more than `mostOfSomeone`), if anything: the island's props as
    /// drawn, less the copies that stand across a line to a point that the picture is seen through; the scene's own
    /// pieces and its townspeople, less those left out.
    std::string FillingThePicture(Vec3 centre, float most = MostOfThePicture, float mostOfSomeone = MostOfThePicture,
                                  float besideBy = 0) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Vec3 eye = view->Position();
            const float within = Distance(eye, ada.Position() + Axis::Up) - besideBy;
            const std::vector<Shown> shown = ShownNear(*view, centre);
            const Vec2 screen = Service<Screen>().Size();
            constexpr int across = 32, down = 18;
            for (const Shown& one : shown) {
                int lines = 0;
                for (int column = 0; column < across; ++column)
                    for (int row = 0; row < down; ++row) {
                        const auto ray =
                            view->ScreenToRay(screen * Vec2((column + 0.5f) / across, (row + 0.5f) / down));
                        lines += geometry::Sweep(geometry::Solid::Sphere(ray.origin, 0),
                                                 geometry::DVec3(Normalized(ray.direction) * within), one.solid)
                                     .has_value();
                    }
                if (const float share = float(lines) / (across * down); share > (one.someone ? mostOfSomeone : most))
                    return fmt::format("{} fills {:.0f}% of the picture", one.what, share * 100);
            }
            return "";
        });
    }
    /// The stick and the fight's main button, which the thumbs must find at the bottom corners.
    static constexpr std::array<std::string_view, 2> ThumbControls{"Stick", "AttackButton"};
    /// The display's panels along the bottom of the picture: the stick, the riding, sprinting and chat buttons, the
    /// quick slots and the fight's buttons and slots.
    static constexpr std::array<std::string_view, 15> BottomPanels{"Stick",
                                                                   "RideButton",
                                                                   "SprintButton",
                                                                   "openChatButton",
                                                                   "BlockButton",
                                                                   "consumableSlot1_BTN",
                                                                   "consumableSlot2_BTN",
                                                                   "AttackButton",
                                                                   "JumpButton",
                                                                   "DodgeButton",
                                                                   "swapWeaponButton",
                                                                   "HUD_Combat_Skill_Slot_1_BTN",
                                                                   "HUD_Combat_Skill_Slot_2_BTN",
                                                                   "HUD_Combat_Skill_Slot_3_BTN",
                                                                   "HUD_Combat_Skill_Slot_4_BTN"};
    /// What the picture draws within `within` metres of the eye over more than `most` of one of `controls`, if
    /// anything: a prop or a piece of the scene, as `ShownNear` tells them about `centre` (only those whose name ends
    /// with `only`, if given).
    std::string OverTheControls(Vec3 centre, float within, float most,
                                std::span<const std::string_view> controls = ThumbControls,
                                std::string_view only = "") {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const std::vector<Shown> shown = ShownNear(*view, centre);
            for (const Interface::Visible& control : Service<Interface>().VisibleWidgets()) {
                if (std::ranges::find(controls, control.object->Name()) == controls.end())
                    continue;
                constexpr int across = 8;
                for (const Shown& one : shown) {
                    if (!one.what.ends_with(only))
                        continue;
                    int lines = 0;
                    for (int column = 0; column < across; ++column)
                        for (int row = 0; row < across; ++row) {
                            const auto ray = view->ScreenToRay(glm::mix(
                                control.min, control.max, Vec2((column + 0.5f) / across, (row + 0.5f) / across)));
                            lines += !one.someone &&
                                     geometry::Sweep(geometry::Solid::Sphere(ray.origin, 0),
                                                     geometry::DVec3(Normalized(ray.direction) * within), one.solid)
                                         .has_value();
                        }
                    if (const float share = float(lines) / (across * across); share > most)
                        return fmt::format("{} covers {:.0f}% of the {}", one.what, share * 100,
                                           control.object->Name());
                }
            }
            return "";
        });
    }

    /// What the picture keeps past something beside the way: how much of it a prop, or someone, nearer than the
    /// player by `besideBy` may fill, whether the houses, towers and gates about it must stay drawn, and how much of
    /// the stick or the fight's main button anything drawn within 2.5 m of the eye may cover, if that is asked.
    struct Past {
        float most = MostOfThePicture, mostOfSomeone = MostOfThePicture, besideBy = 0;
        bool lanesStay = false;
        std::optional<float> mostOfAControl;
        /// Whether the view is turned to the heading by the mouse, rather than written there by the game.
        bool byTheMouse = false;
    };
    /// Stands the player `ahead` metres on from `at` along `heading` and `aside` to the right, facing and looked at
    /// along it at `rate` frames a second (tilted to `tilt`, if given), and gives what then covers them or fills the
    /// picture against `past` ("" for nothing), or nothing at all where nobody fits there.
    std::optional<std::string> PassingBy(Vec3 at, float heading, float rate, float ahead, float aside,
                                         std::optional<float> tilt, const Past& past) {
        const Vec3 player = OnTheGround(at + AngleAxis(heading, Axis::Up) * Vec3(aside, 0, ahead)) + Axis::Up * 0.1f;
        if (NobodyFitsAt(player, WithWalls))
            return std::nullopt;
        RunClientsAt(rate);
        StandLooking(player, heading, past.byTheMouse ? heading - 30 : heading);
        if (past.byTheMouse) {
            const float degreesAPixel =
                ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
            ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {30 / degreesAPixel, 0}); });
            Step();
        }
        if (tilt)
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = *tilt; });
        Wait(0.6f);
        std::string fault = CoveredBelowTheHead(HeadToo);
        if (fault.empty())
            fault = PersonBeforeThePlayer();
        if (fault.empty())
            fault = FillingThePicture(at, past.most, past.mostOfSomeone, past.besideBy);
        if (fault.empty() && past.lanesStay)
            fault = PlaceLeftOut(at);
        if (fault.empty() && past.mostOfAControl)
            fault = OverTheControls(at, 2.5f, *past.mostOfAControl);
        return fault;
    }

    /// A house, a tower, the town wall or a gate within some metres of `centre` that the picture leaves out for
    /// standing by the eye, if any: the place about the player, which a lane is made of, stays in the picture.
    std::string PlaceLeftOut(Vec3 centre) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            constexpr std::array<std::string_view, 8> place{"House",  "Cottage",  "Inn",   "Smithy",
                                                            "Chapel", "TownWall", "Tower", "Gate"};
            for (const TerrainData::Prop& prop : island->props) {
                const std::shared_ptr<const Mesh> mesh = prop.mesh.Get();
                if (!mesh || std::ranges::none_of(
                                 place, [&](std::string_view kind) { return prop.mesh.Name().ends_with(kind); }))
                    continue;
                for (const TerrainData::Instance& copy : prop.instances) {
                    if (Distance(Flattened(copy.position), Flattened(centre)) > 12)
                        continue;
                    // A point that the picture is seen through, for what fills it by the eye, lies inside what it
                    // leaves out: inside its bounds, where the line to it meets a face or ends under a roof.
                    const float turn = copy.yaw * DegreesToRadians;
                    const RenderQueue::Instance placed{copy.position, copy.scale, std::cos(turn), std::sin(turn), 1};
                    for (const Vec3& point : view->seenThroughTo) {
                        const Vec3 apart = (point - copy.position) / copy.scale;
                        const Vec3 local{apart.x * std::cos(turn) - apart.z * std::sin(turn), apart.y,
                                         apart.x * std::sin(turn) + apart.z * std::cos(turn)};
                        if (glm::all(glm::greaterThanEqual(local, mesh->boundsMin)) &&
                            glm::all(glm::lessThanEqual(local, mesh->boundsMax)) &&
                            PropField::Across(*mesh, placed, view->Position(), point))
                            return fmt::format("{} at {:.1f} {:.1f} is left out", prop.mesh.Name(), copy.position.x,
                                               copy.position.z);
                    }
                }
            }
            return "";
        });
    }
};

// Backed against a standing stone, the chest or a townsperson, with the view turned round to where it stands.
TEST_F(InSight, WithSomethingSolidBehindThePlayer) {
    const Vec3 stone{599.4f, 31, 583.4f}, chest{580, 31, 572}, wren{591, 31, 586}, bonfire = GladesBonfire;
    const struct {
        const char* what;
        Vec3 behind;
        float apart;
    } cases[] = {{"a standing stone", stone, 1.3f},
                 {"a standing stone, a step away", stone, 1.8f},
                 {"the chest", chest, 1.0f},
                 {"the bonfire", bonfire, 1.4f},
                 {"Wren", wren, 1.2f}};
    for (const auto& [what, behind, apart] : cases) {
        const std::vector<geometry::Solid> props = PropsNear(behind, 4);
        for (const float side : {-20.0f, 0.0f, 20.0f}) {
            // The view looks from the far side of it, over it at the player.
            const Vec3 away = Normalized(Flattened(OpenGround - behind));
            const float heading = Yaw(away) + side;
            StandLooking(behind + away * apart + Axis::Up * 0.1f, Yaw(away), heading);
            EXPECT_EQ(Seen(), "") << what << ", the view " << side << " degrees aside";
            // So near, what it rose over would fill a corner of the view with a slab of one colour.
            EXPECT_GT(NearestToView(props), 0.8f) << what << ", the view " << side << " degrees aside";
        }
        ada.Picture(fmt::format("in-sight-past-{}", what));
    }
}

// Behind a townsperson at their stall or their fire, the view looks from the far side of them at the player: it looks
// over them, comes in before them or looks through them, rather than stand inside them or fill the picture with them.
// The keepers of the stalls stand behind their counters, so a player comes no nearer them than the counter's front.
TEST_F(InSight, WithATownspersonBehindThePlayer) {
    const Vec3 square{640, 29.5f, 757};
    for (const auto& [name, nearest] : {std::pair{"Marla", 2.1f}, {"Corin", 2.1f}, {"Bram", 1.0f}, {"Tilda", 1.0f}}) {
        const auto [person, body] = ada.Run([&] {
            const Ref<Object> person = Service<World>().FindObject(name)->Find("Body");
            const Ref<CapsuleCollider> capsule = person->GetComponent<CapsuleCollider>();
            return std::pair{person, geometry::Solid::Capsule(geometry::DVec3(person->Position()) +
                                                                  geometry::DVec3(0, capsule->Height() / 2, 0),
                                                              capsule->Radius(), capsule->Height())};
        });
        const Vec3 away = Normalized(Flattened(square - person->Position()));
        for (const float apart : {nearest, nearest + 0.6f})
            for (const float side : {-20.0f, 0.0f, 20.0f}) {
                StandLooking(person->Position() + away * apart + Axis::Up * 0.1f, Yaw(away), Yaw(away) + side);
                Wait(0.5f);
                const std::string from =
                    fmt::format("{}, {} m before them, the view {} degrees aside", name, apart, side);
                // A wall behind them may bring it in, though not so near as to leave the player out.
                EXPECT_EQ(Seen(1.45f), "") << from;
                if (ada.Run([&] { return Camera::Main()->seenPast != person; }))
                    EXPECT_LT(ShareWithin({body}, 1.2f), 0.2f) << from << ": they fill the picture";
            }
        ada.Picture(fmt::format("in-sight-past-{}", name));
    }
}

// Round each of the market's stalls, before its counter, under its awning, beside it and behind it, while the view
// turns.
TEST_F(InSight, RoundTheMarketStalls) {
    const auto stalls = ada.Run([] {
        std::vector<std::pair<Vec3, Quat>> found;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with("Stall"))
                for (const TerrainData::Instance& stall : prop.instances)
                    found.emplace_back(stall.position, AngleAxis(stall.yaw, Axis::Up));
        return found;
    });
    ASSERT_EQ(stalls.size(), 3U);
    const Vec3 places[] = {{0, 0, 2.1f}, {1.2f, 0, 2.1f}, {-1.2f, 0, 2.1f}, {0, 0, -0.4f},
                           {2.4f, 0, 0}, {-2.4f, 0, 0},   {0, 0, -2.2f}};
    std::vector<std::string> unseen;
    for (const auto& [stall, turn] : stalls)
        for (const Vec3& place : places)
            LookRoundFrom(stall + turn * place + Axis::Up * 0.1f, "stall", unseen);
    EXPECT_THAT(unseen, testing::IsEmpty());
}

// An eye that passes just before a stall's awning leaves the awning out of the picture, which would fill it with
// stripes, but not the counter, its goods and the boards under it.
TEST_F(InSight, BesideAStallsAwningItsCounterStaysInThePicture) {
    const std::vector<std::string> shown = ada.Run([] {
        std::vector<std::string> missing;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        const Ref<Terrain> ground = Service<World>().FindComponent<Terrain>();
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with("Stall"))
                for (const TerrainData::Instance& stall : prop.instances) {
                    const Quat turn = AngleAxis(stall.yaw, Axis::Up);
                    // A little before the awning's front edge, at the height of the eye.
                    const Vec3 eye = stall.position + turn * Vec3(0.5f, 1.8f, 2.6f);
                    RenderQueue queue{
                        .pass = RenderQueue::Pass::Color,
                        .frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.6f, 0.1f, 500.0f) *
                                           glm::lookAtLH(eye, stall.position + Axis::Up * 0.8f, Axis::Up)),
                        .eye = eye};
                    ground->Submit(queue);
                    const bool counter = std::ranges::any_of(queue.instanced, [&](const auto& draw) {
                        return draw.mesh != prop.mesh.Get() &&
                               std::ranges::any_of(draw.instances, [&](const RenderQueue::Instance& copy) {
                                   return Distance(copy.position, stall.position) < 0.01f;
                               });
                    });
                    if (!counter)
                        missing.push_back(prop.mesh.Name());
                }
        return missing;
    });
    EXPECT_THAT(shown, testing::IsEmpty()) << "a stall's counter left out of the picture";
}

// An eye that passes a metre from a lamp's lantern, as over the shoulder of one who stands by the lamp on the square,
// leaves the lantern out of the picture, which its glow would otherwise light up on that side, but not the post and
// its arm; so too a bunting's flags, which would fill the top of the picture, but not its posts. From a few metres off
// the whole of either is drawn.
TEST_F(InSight, BesideALampsLanternOrABuntingsFlagsThePostsStayInThePictureWithoutThem) {
    struct Kind {
        const char* name;
        /// From the foot of a copy, in its own axes: what hangs at the eye's height, and which way is beside it.
        Vec3 hanging, aside;
    };
    // A lamp's lantern hangs 0.7 m out from the post at 2.7 m; a bunting's flags across the street over the heads of
    // those who pass, from about 3.6 m up, between its two posts.
    const std::vector<std::string> faults = ada.Run([] {
        std::vector<std::string> found;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        const Ref<Terrain> ground = Service<World>().FindComponent<Terrain>();
        for (const auto& [name, hanging, aside] :
             {Kind{"#Lamp", {0, 2.7f, 0.7f}, Axis::Right}, {"#Bunting", {1, 3.9f, 0}, Axis::Forward}}) {
            const auto kind =
                std::ranges::find_if(island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with(name); });
            if (kind == island->props.end() || kind->instances.empty()) {
                found.push_back(fmt::format("no {} on the island", name));
                continue;
            }
            for (const TerrainData::Instance& copy : kind->instances)
                for (const float off : {1.0f, 4.0f}) {
                    const Quat turn = AngleAxis(copy.yaw, Axis::Up);
                    const Vec3 at = copy.position + turn * hanging, eye = at + turn * aside * off;
                    RenderQueue queue{.pass = RenderQueue::Pass::Color,
                                      .frustum = Frustum(glm::perspectiveLH_NO(1.0f, 1.6f, 0.1f, 500.0f) *
                                                         glm::lookAtLH(eye, copy.position + Axis::Up, Axis::Up)),
                                      .eye = eye};
                    ground->Submit(queue);
                    const auto drawn =
                        std::ranges::find_if(queue.instanced, [&](const RenderQueue::InstancedDraw& draw) {
                            return std::ranges::any_of(draw.instances, [&](const RenderQueue::Instance& shown) {
                                return Distance(shown.position, copy.position) < 0.01f;
                            });
                        });
                    const bool whole = drawn != queue.instanced.end() && drawn->mesh == kind->mesh.Get();
                    if (drawn == queue.instanced.end() || whole != (off > 2))
                        found.push_back(fmt::format("{} at {:.1f} {:.1f}, {} m from what hangs there: {}", name,
                                                    copy.position.x, copy.position.z, off,
                                                    drawn == queue.instanced.end() ? "nothing drawn"
                                                    : whole                        ? "drawn whole"
                                                                                   : "left out"));
                }
        }
        return found;
    });
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Backed against each of the glade's standing stones, with the view turned about it low and high, the view rises over
// the stone and its top stays out of the picture's corners.
TEST_F(InSight, RisenOverAStandingStoneItsTopStaysOutOfThePicture) {
    const std::vector<geometry::Solid> stones = IslandPropsNear({590, 31, 580}, 12, {"#Menhir"});
    ASSERT_EQ(stones.size(), 6U);
    float most = 0;
    for (const geometry::Solid& stone : stones) {
        const Vec3 at(stone.position);
        const Vec3 away = Normalized(Flattened(Vec3(590, 31, 580) - at));
        for (const float apart : {1.1f, 1.5f})
            for (const float side : {-30.0f, 0.0f, 30.0f})
                for (const float tilt : {0.3f, 0.5f, 0.8f}) {
                    StandLooking(at + away * apart + Axis::Up * 0.1f, Yaw(away), Yaw(away) + side);
                    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                    Wait(0.4f);
                    const float share = ShareWithin({stone}, 1.5f);
                    if (share > most)
                        ada.Picture("stone-in-the-corner");
                    most = std::max(most, share);
                    EXPECT_LT(share, 0.02f) << "at " << at.x << " " << at.z << ", " << apart << " m off, the view "
                                            << side << " degrees aside, tilted " << tilt;
                }
    }
}

// Outside the town, at the foot of its south-east wall and in the corner where that wall meets the tower by the south
// gate, the mouse turns the view right round, low and high: the view stays out of the stones, and the player in sight
// but where the hand turns it into the wall, which it then looks out from on the hand's heading, leaving the player
// out.
TEST_F(InSight, OutsideTheSouthEastWallAndItsTower) {
    const Vec3 middle{640, 29.5f, 757};
    const auto outside = [&](float bearing) {
        return middle + Vec3(std::sin(bearing * DegreesToRadians), 0, std::cos(bearing * DegreesToRadians)) * 46.9f;
    };
    const struct {
        const char* where;
        Vec3 at;
    } places[] = {{"at the foot of the wall", outside(150)}, {"where the wall meets the tower", outside(168)}};
    const float reach = NearPlaneReach();
    for (const auto& [where, at] : places) {
        const auto masonry = IslandPropsNear(at, 16, {"#TownWall", "#Gate", "#Tower", "#Banner"});
        for (const float tilt : {0.5f, 0.85f}) {
            Stand(ada, at + Axis::Up * 0.1f, Yaw(Normalized(Flattened(at - middle))));
            ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
            Wait(0.5f);
            for (int step = 0; step < 26; ++step) {
                ada.Run([] { Service<Input>().MoveMouse({600, 400}, {40, 0}); });
                Wait(0.1f);
                const std::string trace = fmt::format("{}, tilted {}, turned {} times", where, tilt, step + 1);
                EXPECT_THAT(Seen(0.6f), testing::AnyOf("", LeftOut)) << trace;
                EXPECT_GE(NearestToView(masonry), reach) << trace << ": the view cuts into the stones";
                if (step % 6 == 5)
                    ada.Picture(fmt::format("outside-the-wall-{}-{}-{}", where, int(tilt * 100), step));
            }
        }
    }
}

TEST_F(InSight, WhileWalkingBackTowardsTheView) {
    // The view looks along the glade from the tent's side; the player walks back through the chest and the tent.
    const Vec3 start{586, 31, 578};
    StandLooking(start, 45, 45);
    SetKey(ada, "s", true);
    for (int quarter = 0; quarter < 16; ++quarter) {
        Wait(0.25f);
        EXPECT_EQ(Seen(), "") << "after " << quarter * 0.25f << " s, at " << ada.Position().x << " "
                              << ada.Position().z;
        if (quarter % 4 == 3)
            ada.Picture(fmt::format("walking-back-{}", quarter));
    }
    SetKey(ada, "s", false);
}

// Beside the town wall, under the north gate and beside its tower, the mouse turns the view right round, low and high.
TEST_F(Viewing, TheViewStaysOutOfTheTownWallItsGateAndItsTowersWhileItTurns) {
    const Vec3 wall{663, 29.5f, 796.8f}, gate{640, 29.5f, 803}, tower{646.4f, 29.5f, 802.6f};
    const struct {
        const char* where;
        Vec3 at;
    } places[] = {{"by the wall", wall + Normalized(Flattened(wall - Vec3(640, 0, 757))) * 0.85f},
                  {"under the gate", gate + Vec3(0, 0, -1.5f)},
                  {"beside the tower", tower - Vec3(2.8f, 0, 0)}};
    const float reach = NearPlaneReach();
    for (const auto& [where, at] : places) {
        const auto masonry = IslandPropsNear(at, 16, {"#TownWall", "#Gate", "#Tower", "#Banner"});
        for (const float tilt : {0.5f, 0.85f})
            EXPECT_GE(NearestWhileTurning(at, 0, tilt, masonry, fmt::format("masonry-{}", where)), reach)
                << where << ", tilted " << tilt << ": the view cuts into the stones";
    }
}

// Before one town house of each kind, by a window box under the first window beside the door, the mouse turns the
// view right round, low and at its highest, where it rises over the roof and its chimney.
TEST_F(Viewing, TheViewStaysOutOfTheTownsHousesTheirWindowBoxesAndChimneysWhileItTurns) {
    const float reach = NearPlaneReach();
    for (const char* kind : {"#Cottage", "#House", "#TallHouse", "#TownHouse", "#Inn", "#Chapel"}) {
        const auto [at, faces] = BeforeHouse(kind, -2.3f);
        const auto house = IslandPropsNear(at, 6, {kind});
        for (const float tilt : {0.5f, 1.0f})
            EXPECT_GE(NearestWhileTurning(at, faces + 180, tilt, house, fmt::format("house-{}", kind + 1)), reach)
                << kind + 1 << ", tilted " << tilt << ": the view cuts into the house";
    }
}

// Between an oak and the town wall, and under its crown, the mouse turns the view right round, low and high.
TEST_F(Viewing, TheViewStaysOutOfATreesCrownWhileItTurns) {
    const Vec3 square{640, 29.5f, 757};
    const Vec3 oak = ada.Run([&] {
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        const auto prop =
            std::ranges::find_if(island->props, [&](const auto& prop) { return prop.mesh.Name().ends_with("#Oak"); });
        return std::ranges::min(
                   prop->instances, {},
                   [&](const TerrainData::Instance& oak) { return Distance(oak.position, Vec3(661, 29.5f, 790)); })
            .position;
    });
    const Vec3 out = Normalized(Flattened(oak - square));
    const auto leaves = IslandPropsNear(oak, 1, {"#Oak"});
    ASSERT_EQ(leaves.size(), 1U);
    const float reach = NearPlaneReach();
    for (const float apart : {1.5f, 3.5f})
        for (const float tilt : {0.5f, 0.85f, 1.0f})
            EXPECT_GE(NearestWhileTurning(oak + out * apart, 0, tilt, leaves, fmt::format("oak-{}", int(apart * 10))),
                      reach)
                << apart << " m from the trunk, tilted " << tilt << ": the view cuts into the leaves";
}

// A bush at the foot of the view, which looks along the ground at the player from its lowest orbit.
TEST_F(InSight, OverABushBehindThePlayer) {
    const Vec3 bush{649.96f, 29.5f, 772.94f};
    const auto leaves = IslandPropsNear(bush, 0.5f, {"#GardenBush"});
    ASSERT_EQ(leaves.size(), 1U);
    const float reach = NearPlaneReach();
    for (const float heading : {-15.0f, 0.0f, 15.0f}) {
        StandLooking(bush + AngleAxis(heading, Axis::Up) * Vec3(0, 0, 2.6f), heading, heading);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = 0; });
        Wait(0.5f);
        const Vec3 view = ada.Player()->PlayerCamera->Camera->Position();
        // Inside, a line up and a line down both leave through the leaves.
        const bool inside = geometry::Sweep(geometry::Solid::Sphere(view, 0), geometry::DVec3(0, 3, 0), leaves[0]) &&
                            geometry::Sweep(geometry::Solid::Sphere(view, 0), geometry::DVec3(0, -3, 0), leaves[0]);
        EXPECT_FALSE(inside) << heading << " degrees round: the view is inside the bush";
        EXPECT_GE(NearestToView(leaves), reach) << heading << " degrees round: the view cuts into the bush";
        EXPECT_EQ(Seen(), "") << heading << " degrees round";
        ada.Picture(fmt::format("over-a-bush-{}", int(heading)));
    }
}

// Backed against a standing stone, which the view looks through from where it would stand were it not there, the
// player walks away from it, on a slow machine and a fast one: the view goes with them as smoothly as it backs out of
// a wall, rather than jump once the stone no longer stands in the way.
TEST_F(InSight, WalkingOffFromAStoneThatTheViewLooksThroughTheViewMovesAsSmoothlyAsItBacksOut) {
    const Vec3 stone{599.4f, 31, 583.4f};
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(30);
        const Vec3 away = Normalized(Flattened(OpenGround - stone));
        StandLooking(stone + away * 1.3f + Axis::Up * 0.1f, Yaw(away), Yaw(away));
        RunClientsAt(rate);
        Wait(0.5f);
        const auto offset = [&] { return ada.Player()->PlayerCamera->Camera->Position() - ada.Position(); };
        ASSERT_TRUE(ada.Run([] { return !Camera::Main()->seenThroughTo.empty(); }))
            << rate << " frames a second: the view does not look through the stone";
        SetKey(ada, "w", true);
        std::vector<Vec3> offsets{offset()};
        bool through = true;
        for (int frame = 0; frame < int(rate * 2); ++frame) {
            Step();
            offsets.push_back(offset());
            through = ada.Run([] { return !Camera::Main()->seenThroughTo.empty(); });
        }
        SetKey(ada, "w", false);
        ASSERT_FALSE(through) << rate << " frames a second: the view still looks through the stone";
        float fastest = 0;
        for (std::size_t frame = 1; frame < offsets.size(); ++frame)
            fastest = std::max(fastest, Distance(offsets[frame - 1], offsets[frame]) * rate);
        // Easing as it backs out of a wall, over a quarter of a second, it moves at about 10 m a second at most,
        // whatever the rate; jumping, it would cover half a metre or more within a frame.
        EXPECT_LT(fastest, 15) << rate << " frames a second: it moves " << fastest << " m a second about the player";
        ada.Picture(fmt::format("off-from-a-stone-{}", int(rate)));
    }
    RunClientsAt(30);
}

namespace {

/// A place that the view is tried round, each as a test of its own.
struct RoundAbout {
    std::string name, where;
    Vec3 centre;
    float y;
};

void PrintTo(const RoundAbout& place, std::ostream* out) {
    *out << place.where;
}

}  // namespace

// Anywhere round the glade's arch, the tent and the cook's fire, with the view turned every way, low and high, it keeps
// that heading and looks down on the player no more steeply than from over the head, which keeps the horizon.
class InSightAt : public InSight, public testing::WithParamInterface<RoundAbout> {};

TEST_P(InSightAt, RoundTheGladesArchTheTentAndTheCooksFireTheViewLooksAlongTheGround) {
    std::vector<std::string> steep;
    const auto& [name, where, centre, y] = GetParam();
    for (float dx = -3; dx <= 3; dx += 1.5f)
        for (float dz = -3; dz <= 3; dz += 1.5f) {
            const Vec3 at{centre.x + dx, y, centre.z + dz};
            if (NobodyFitsAt(at, WithWalls))
                continue;
            for (const float tilt : {0.3f, 0.6f})
                for (float heading = 0; heading < 360; heading += 45) {
                    StandLooking(at, heading, heading);
                    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                    Wait(0.4f);
                    const float down =
                        ada.Run([] { return std::asin(-Camera::Main()->GetObject().Forward().y) / DegreesToRadians; });
                    const float aside = DeltaAngle(heading, ShownYaw());
                    if (down >= HorizonKeptBelow || std::abs(aside) > 5)
                        steep.push_back(fmt::format(
                            "{} at {:.1f} {:.1f}, tilted {}, the view at {}: {:.0f} degrees down, {:.0f} aside", where,
                            at.x, at.z, tilt, heading, down, aside));
                }
        }
    EXPECT_THAT(steep, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Places, InSightAt,
                         testing::Values(RoundAbout{"TheGladesArch", "the glade's arch", {599.3f, 0, 598}, 31},
                                         RoundAbout{"TheTent", "the tent", {602, 0, 580}, 31},
                                         RoundAbout{"TheCooksFire", "the cook's fire", {627, 0, 763}, 29.6f}),
                         [](const testing::TestParamInfo<RoundAbout>& info) { return info.param.name; });

// Backed against a stone, the inn under its eaves or a house, the view is turned by hand in small moves right round:
// each move turns what is shown by as much as the hand moved, rather than nothing while the view stands aside of the
// wall and then a great jump. (Only where the view would stand in the player's head does it still look aside.)
TEST_F(InSight, TurnedByHandTheViewTurnsAsFarForEachMove) {
    const Vec3 glade{590, 31, 580}, stone{580, 31, 580};
    const struct {
        const char* where;
        Vec3 at;
    } places[] = {{"by the west stone", stone + Normalized(Flattened(glade - stone)) * 1.2f + Axis::Up * 0.1f},
                  {"under the inn's eaves", {627, 29.6f, 763.2f}},
                  {"landed by the town's bonfire", {635, 29.7f, 765}}};
    const auto shownYaw = [&] { return ada.Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); }); };
    constexpr float move = 24;
    for (const auto& [where, at] : places)
        for (const float from : {0.0f, 180.0f}) {
            StandLooking(at, from, from);
            const float each =
                move * ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
            std::vector<std::string> uneven;
            float was = shownYaw();
            for (int step = 0; step < 30; ++step) {
                ada.Run([] { Service<Input>().MoveMouse({600, 400}, {move, 0}); });
                Wait(0.35f);
                const float now = shownYaw(), turned = DeltaAngle(was, now);
                if (turned < each * 0.5f || turned > each * 1.5f)
                    uneven.push_back(fmt::format("move {} turned {:.1f} degrees, to {:.0f}", step + 1, turned, now));
                was = now;
            }
            EXPECT_THAT(uneven, testing::IsEmpty()) << where << ", from " << from << ", " << each << " a move";
        }
}

// Standing on the glade's bonfire's stone with the fire at the player's back, the view is turned by hand a quarter turn
// either way in small moves: at each it stands back from the head, looks down on it from no nearer overhead than a
// look over the fire needs, and neither stands within the horns, nor has them fill the picture, nor sees the player
// through them.
TEST_F(InSight, AtTheGladesBonfireTurnedByHandTheViewStaysOutOfItsHorns) {
    // Its stone and its two horns, each drawn on its own; the cold fire's flame is not shown.
    const std::vector<geometry::Solid> drawn = ada.Run([] {
        std::vector<geometry::Solid> solids;
        const Ref<Object> bonfire = Service<World>().FindObject("H0002_Bonfire");
        for (const Ref<MeshRenderer>& shown : bonfire->GetComponentsInChildren<MeshRenderer>())
            if (shown->IsActiveAndEnabled())
                solids.push_back(geometry::Solid::Of(SurfaceOfMesh(shown->GetMesh()), shown->GetObject().Position(),
                                                     geometry::BasisOf(shown->GetObject().Rotation())));
        return solids;
    });
    ASSERT_EQ(drawn.size(), 3u);
    const float nearPlane = NearPlaneReach();
    // Whether the bonfire, drawn, stands between the eye and the player's head, middle or knees: with a horn straight
    // behind them, the picture leaves it out rather than look down on them from over the horn.
    const auto cutBy = [&] {
        const Vec3 eye = ada.Player()->PlayerCamera->Camera->Position();
        const bool leftOut = ada.Run([] {
            const Ref<Object> bonfire = Service<World>().FindObject("H0002_Bonfire");
            return std::ranges::any_of(Camera::Main()->sceneryLeftOut,
                                       [&](const Ref<Object>& left) { return left && bonfire->IsWithin(*left); });
        });
        return !leftOut && std::ranges::any_of(std::initializer_list<float>{1.4f, 0.9f, 0.4f}, [&](float up) {
            const geometry::DVec3 way(ada.Position() + Axis::Up * up - eye);
            return std::ranges::any_of(drawn, [&](const geometry::Solid& piece) {
                return geometry::Sweep(geometry::Solid::Sphere(eye, 0), way, piece).has_value();
            });
        });
    };
    std::vector<std::string> faults;
    int turns = 0, picturedTurns = 0;
    for (const auto& [bearing, apart, at] : RoundTheBonfire({1.85f, 1.9f}))
        for (const float move : {-25.0f, 25.0f}) {
            StandLooking(at, bearing, bearing);
            Wait(0.3f);
            ++turns;
            bool pictured = false;
            for (int step = 1; step <= 11; ++step) {
                ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {move, 0}); });
                Wait(0.3f);
                const std::string trace =
                    fmt::format("from {} degrees round, {} m off, {} px a move, move {}", bearing, apart, move, step);
                std::string fault = Seen();
                if (const float down = LookingDown(); fault.empty() && down >= 70)
                    fault = fmt::format("{:.0f} degrees down", down);
                else if (const float nearest = NearestToView(drawn); fault.empty() && nearest < nearPlane)
                    fault = fmt::format("the eye within the bonfire, {:.2f} m from it", nearest);
                else if (const float share = ShareWithin(drawn, 1); fault.empty() && share > 0.25f)
                    fault = fmt::format("the bonfire within a metre across {:.0f}% of the picture", share * 100);
                else if (fault.empty() && cutBy())
                    fault = "the bonfire stands across the player";
                if (fault.empty())
                    continue;
                faults.push_back(trace + ": " + fault);
                if (!pictured && ++picturedTurns <= 8)
                    ada.Picture(fmt::format("bonfire-turn-{}-{}-{}", int(bearing), int(apart * 100), int(move)));
                pictured = true;
            }
        }
    EXPECT_GE(turns, 12);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " faults in " << turns << " turns";
}

// Walked up to Elder Maud and to the town's bonfire as a newcomer comes to them, on a slow machine and a fast one: the
// view shows the player while the dialogue is open and after it.
TEST_F(InSight, AtElderMaudAndTheTownBonfire) {
    const Vec3 bonfire{633, 29.5f, 767};
    const struct {
        const char* what;
        std::vector<Vec3> way;
        const char* choice;
    } visits[] = {{"Elder Maud", {{640, 29.5f, 717}, {640, 29.5f, 745}, {648, 29.5f, 757}}, "Talk"},
                  {"the bonfire", {{652, 29.5f, 757}, {642, 29.5f, 768}}, "???"}};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [what, way, choice] : visits) {
            RunClientsAt(30);
            Adventurer walker(ada);
            StandLooking(way[0], 0, 0);
            RunClientsAt(rate);
            // From the gate, where the town's guard greets a newcomer.
            if (std::string_view(what) == "Elder Maud") {
                walker.WalkTo(walker.Goal("NPCCV2"), 1.8f);
                walker.Choose("Talk");
                walker.SayFarewell();
            }
            for (const Vec3& turn : way)
                walker.WalkTo(turn, 1.5f);
            const Vec3 goal = std::string_view(what) == "Elder Maud" ? walker.Goal("NPCCV4") : bonfire;
            const std::vector<geometry::Solid> near = PropsNear(goal, 5);
            walker.WalkTo(goal, 1.8f);
            const auto check = [&](std::string_view when) {
                EXPECT_EQ(Seen(), "") << what << ", at " << rate << " frames a second, " << when;
                EXPECT_GT(NearestToView(near), 0.8f) << what << ", at " << rate << " frames a second, " << when;
                EXPECT_TRUE(ada.Run([&] { return OnScreen(goal); }))
                    << what << ", at " << rate << " frames a second, " << when;
                ada.Picture(fmt::format("at-{}-{}-{}", what, int(rate), when));
            };
            check("walked up");
            // The bonfire is lit on the first visit, and offers its own buttons after.
            if (!ada.CanTap(choice))
                continue;
            walker.Choose(choice);
            check("in the dialogue");
            walker.SayFarewell();
            Wait(1);
            check("after");
        }
    RunClientsAt(30);
}

// By the cook's fire, under the eaves of the inn behind the innkeeper: walked west past the lamp, the view turned back
// towards the fire over the player's shoulder, and then walked on, and standing anywhere round there with the view
// turned every way. The eaves are over the player and the wall at the view's back, so it can neither rise nor back
// out: turned there by hand, it keeps that heading, looking out from before the wall, or a little over the head, and
// so near leaves the player out; set there by code and never turned by the mouse, it turns, once the player stands,
// to a heading from which it shows them, and keeps that one.
TEST_F(InSight, UnderTheInnsEavesByTheCooksFire) {
    StandLooking({627, 29.6f, 763.2f}, 270, 270);
    SetKey(ada, "w", true);
    ASSERT_TRUE(WaitUntil([&] { return ada.Position().x < 621; }, 5)) << "the walk never passed the lamp";
    SetKey(ada, "w", false);
    Wait(0.3f);
    const auto keptToTheHand = [&] {
        return ada.Run([&] {
            return std::abs(DeltaAngle(ada.Player()->PlayerCamera->currentCamera->xAxis.value,
                                       Yaw(Flattened(Camera::Main()->GetObject().Forward())))) < 5;
        });
    };
    for (int step = 0; step < 10; ++step) {
        ada.Run([] { Service<Input>().MoveMouse({600, 400}, {-38, 0}); });
        Wait(0.1f);
        const std::string trace = fmt::format("turned back {} times, to {}", step + 1,
                                              ada.Player()->PlayerCamera->currentCamera->xAxis.value);
        EXPECT_THAT(Seen(), testing::AnyOf("", LeftOut)) << trace;
        EXPECT_TRUE(keptToTheHand()) << trace;
    }
    ada.Picture("eaves-turned-back");
    SetKey(ada, "d", true);
    for (int quarter = 0; quarter < 6; ++quarter) {
        Wait(0.25f);
        const std::string trace =
            fmt::format("walked on for {} s, to {} {}", (quarter + 1) * 0.25f, ada.Position().x, ada.Position().z);
        EXPECT_THAT(Seen(), testing::AnyOf("", LeftOut)) << trace;
        EXPECT_TRUE(keptToTheHand()) << trace;
    }
    SetKey(ada, "d", false);
    ada.Picture("eaves-walked-on");

    std::vector<std::string> unseen;
    for (float x = 619; x <= 625; x += 1)
        for (float z = 761; z <= 768; z += 1)
            LookRoundFrom({x, 29.6f, z}, "eaves", unseen, true);
    EXPECT_THAT(unseen, testing::IsEmpty());
}

// Backed into the cook's fire from every side where a body fits, on a slow machine and a fast one, with the view
// behind them over the fire: what the view meets there is what is drawn, the low ring of stones, the pot and the
// tripod's feet, so it stays out on its orbit, as far from the head and looking down as steeply as in the open,
// rather than climb over the room that holds the player off the fire. Turned well off the fire by the mouse, it is
// back on its orbit within a moment and a half.
TEST_F(InSight, BackedIntoTheCooksFireTheViewKeepsItsOrbit) {
    const Vec3 fire = ada.Run([] { return Service<World>().FindObject("Cooking Fire")->Position(); });
    // Degrees down, and metres from the point looked at over the head.
    const auto orbitNow = [&] {
        return std::pair{LookingDown(), ada.Run([&] {
                             return Distance(Camera::Main()->Position(), ada.Position() + Axis::Up * 1.4f);
                         })};
    };
    std::vector<std::string> faults;
    int checks = 0, pictures = 0;
    // How far out the orbit leaves the view room, as it looks down in the open, past all but the fire: turned off it,
    // the lamp beyond may close it in.
    const auto roomOnTheOrbit = [&](std::pair<float, float> open) {
        return ada.Run([&] {
            const Vec3 head = ada.Position() + Axis::Up * 1.4f;
            const float heading = ada.Player()->PlayerCamera->currentCamera->xAxis.value,
                        tilt = open.first * DegreesToRadians;
            const Vec3 out = AngleAxis(heading, Axis::Up) * -Axis::Forward * std::cos(tilt) + Axis::Up * std::sin(tilt);
            float room = open.second;
            for (const RaycastHit& hit :
                 Physics::SphereCastAll(head, 0.28f, out, open.second,
                                        ada.Player()->PlayerCamera->currentCamera->obstacles, Triggers::Ignore))
                if (!hit.collider->GetObject().IsWithin(*Service<World>().FindObject("Cooking Fire")))
                    room = std::min(room, hit.distance);
            return room;
        });
    };
    const auto check = [&](std::string_view when, std::pair<float, float> open) {
        const auto [down, apart] = orbitNow();
        const float room = roomOnTheOrbit(open);
        const std::size_t before = faults.size();
        checks += 2;
        if (down > open.first + 3)
            faults.push_back(
                fmt::format("{}: {:.0f} degrees down, against {:.0f} in the open", when, down, open.first));
        if (apart < room - 0.5f || apart > open.second + 0.5f)
            faults.push_back(fmt::format("{}: {:.2f} m from the head, against {:.2f} in the open and {:.2f} clear",
                                         when, apart, open.second, room));
        if (faults.size() > before && ++pictures <= 4)
            ada.Picture(fmt::format("backed-into-the-fire-{}", pictures));
    };
    for (const float rate : {15.0f, 60.0f}) {
        SettledAt(rate, OpenGround, 0);
        const std::pair<float, float> open = orbitNow();
        for (float bearing = 0; bearing < 360; bearing += 45) {
            const Vec3 start = OnTheGround(fire + AngleAxis(bearing, Axis::Up) * Axis::Forward * 2.6f);
            if (NobodyFitsAt(start, WithWalls))
                continue;
            const std::string where = fmt::format("{} fps, from {}", rate, bearing);
            // The view beyond the fire looks at the player over it, and S walks them back towards it, into the fire.
            SettledAt(rate, start, bearing);
            SetKey(ada, "s", true);
            Wait(1.5f);
            if (const float off = Distance(Flattened(ada.Position()), Flattened(fire)); off > 1.6f)
                faults.push_back(fmt::format("{}: held {:.2f} m from its middle, not against it", where, off));
            check(where + ", pressed against it", open);
            SetKey(ada, "s", false);
            Wait(0.5f);
            check(where + ", standing against it", open);
            const float degreesAPixel =
                ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
            for (const float turn : {-40.0f, 40.0f}) {
                ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {turn / degreesAPixel, 0}); });
                Wait(1.5f);
                check(fmt::format("{}, turned {} off it", where, turn), open);
                ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {-turn / degreesAPixel, 0}); });
                Wait(0.5f);
            }
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, checks, 40);
}

// A townsperson close before the view, though not between it and the player, as a stroller passing by it: they are
// left out of the picture rather than fill a corner of it.
struct CloseBefore {
    float ahead, aside, tilt;
};
constexpr CloseBefore PlacesCloseBefore[] = {
    {0.6f, 0.5f, 0.3f}, {0.8f, -0.6f, 0.3f}, {0.5f, 0.9f, 0.1f}, {1.0f, -0.4f, 0}, {0.9f, 0.7f, 0.5f}};

TEST_F(InSight, WithSomeoneCloseBeforeTheView) {
    for (const auto& [ahead, aside, tilt] : PlacesCloseBefore) {
        const auto [person, body] = SomeoneBeforeTheView(ahead, aside, tilt);
        const std::string where = fmt::format("{} m ahead of the view, {} m aside, tilted {}", ahead, aside, tilt);
        EXPECT_EQ(Seen(), "") << where;
        if (ada.Run([&] { return Camera::Main()->seenPast != person; }))
            EXPECT_LT(ShareWithin({body}, 1.5f), 0.05f) << where << ": they fill a corner of the picture";
        ada.Picture(fmt::format("close-before-{}-{}", int(ahead * 10), int(aside * 10)));
    }
}

// Someone passing a little further before the view and aside of the player, beyond where they would fill a corner of
// it, whose face would still stand large at the picture's edge: the picture shows them small, or leaves them out.
TEST_F(InSight, WithSomeoneBesideTheWayToThePlayerNoFaceFillsThePicture) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float tilt : {0.3f, 0.55f})
        for (const float ahead : {1.6f, 2.0f, 2.5f})
            for (const float aside : {-1.3f, -0.9f, 0.9f, 1.3f}) {
                const auto [person, body] = SomeoneBeforeTheView(ahead, aside, tilt);
                ++runs;
                if (ada.Run([&] { return Camera::Main()->seenPast == person; }))
                    continue;
                if (const float share = ShareWithin({body}, 10); share > 0.12f) {
                    faults.push_back(fmt::format("{} m ahead of the view, {} m aside, tilted {}: they fill {:.0f}%",
                                                 ahead, aside, tilt, share * 100));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("face-beside-{}", faults.size()));
                }
            }
    ExpectNoFaults(faults, runs, 24, Exactly);
}

// A townsperson between the view and the player, a step or two before the player, as one whom the player has just
// walked up to: the view looks over them at the player, rather than have them hide the player's body.
TEST_F(InSight, WithATownspersonBetweenTheViewAndThePlayer) {
    for (const float tilt : {0.2f, 0.45f})
        for (const float apart : {0.9f, 1.4f, 2.2f})
            for (const float aside : {0.0f, 0.3f}) {
                SomeoneBeforeThePlayer(apart, aside, tilt);
                const std::string where =
                    fmt::format("{} m before the player, {} m aside, tilted {}", apart, aside, tilt);
                EXPECT_EQ(Seen(), "") << where;
                EXPECT_FALSE(ada.Run([&] {
                    const Ref<Camera> view = Camera::Main();
                    const Ref<Object> guard = Service<World>().FindObject("Osric");
                    if (view->seenPast && view->seenPast->IsWithin(*guard))
                        return false;
                    const Vec3 middle = ada.Position() + Axis::Up * 0.9f, eye = view->Position();
                    return Physics::Linecast(eye, middle, Layers::Mask({"NPC"}), Triggers::Ignore).has_value();
                })) << where
                    << ": they hide the player's body";
                ada.Picture(fmt::format("between-{}-{}-{}", int(tilt * 100), int(apart * 10), int(aside * 10)));
            }
}

// A townsperson a step or two before the player and a little aside, as one who walks past close behind them: wherever
// the view then stands, they hide neither the player's body nor their legs and feet, but are looked over or left out.
TEST_F(InSight, WithATownspersonBeforeThePlayerTheLegsStayInThePicture) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const float tilt : {0.2f, 0.45f, 0.7f})
            for (const float apart : {0.8f, 1.4f, 2.2f})
                for (const float aside : {-0.3f, 0.3f}) {
                    RunClientsAt(rate);
                    SomeoneBeforeThePlayer(apart, aside, tilt);
                    ++runs;
                    if (const std::string fault = PersonBeforeThePlayer(); !fault.empty()) {
                        faults.push_back(fmt::format("{} fps, {} m before the player, {} m aside, tilted {}: {}", rate,
                                                     apart, aside, tilt, fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("before-the-legs-{}", faults.size()));
                    }
                }
    ExpectNoFaults(faults, runs, 36, Exactly);
}

// Someone whom the view looks through, as one who stands at the player's shoulder or passes close before it, is left
// out of the picture with their name and quest mark, which would otherwise stand over the player with nobody under
// them; so is anyone looked past beside them.
TEST_F(InSight, SomeoneLeftOutOfThePictureTakesTheirNameAndMarkWithThem) {
    StandLooking(OpenGround, 0, 0);
    ada.Run([&] {
        const Object& view = Camera::Main()->GetObject();
        Service<World>().FindObject("Osric")->SetPosition(
            Flattened(view.Position() + Normalized(Flattened(view.Forward())) * 6.0f) + Axis::Up * ada.Position().y);
    });
    Wait(0.5f);
    enum class LeftOut { No, AsTheOne, BesideAnother };
    const auto labels = [&](LeftOut leftOut) {
        return ada.Run([&] {
            const Ref<Object> guard = Service<World>().FindObject("Osric");
            Camera& view = *Camera::Main();
            if (leftOut == LeftOut::AsTheOne)
                view.seenPast = guard->Find("Body");
            if (leftOut == LeftOut::BesideAnother)
                view.alsoSeenPast = {guard->Find("Body")};
            return std::ranges::count_if(Service<Interface>().VisibleWidgets(),
                                         [&](const auto& shown) { return shown.object->IsWithin(*guard); });
        });
    };
    ASSERT_GT(labels(LeftOut::No), 0) << "Osric's name is not shown in the open";
    EXPECT_EQ(labels(LeftOut::AsTheOne), 0);
    Wait(0.1f);
    ASSERT_GT(labels(LeftOut::No), 0) << "Osric's name is not shown again once he is in the picture";
    EXPECT_EQ(labels(LeftOut::BesideAnother), 0);
}

// The one whom the waypoint points at stays in the picture, or the marker would point at no one just as they are
// reached.
TEST_F(InSight, TheOneTheWaypointPointsAtStaysInThePictureCloseBeforeTheView) {
    const auto [marker, guard] = ada.Run([] {
        return std::pair{Service<World>().FindComponent<Tavrin::Quests::Navigation>(),
                         Service<World>().FindObject("Osric")};
    });
    ASSERT_TRUE(marker && guard);
    for (const auto& [ahead, aside, tilt] : PlacesCloseBefore) {
        StandLooking(OpenGround, 0, 0);
        ada.Run([&] {
            ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt;
            marker->target = guard;
        });
        Wait(0.5f);
        ada.Run([&] {
            const Object& view = Camera::Main()->GetObject();
            guard->SetPosition(Flattened(view.Position() + Normalized(Flattened(view.Forward())) * ahead +
                                         Normalized(Flattened(view.Right())) * aside) +
                               Axis::Up * ada.Position().y);
        });
        Wait(0.3f);
        const std::string where = fmt::format("{} m ahead of the view, {} m aside, tilted {}", ahead, aside, tilt);
        EXPECT_EQ(Seen(), "") << where;
        EXPECT_FALSE(ada.Run([&] {
            const Ref<Object> seenPast = Camera::Main()->seenPast;
            return seenPast && seenPast->IsWithin(*guard);
        })) << where;
        ada.Picture(fmt::format("close-before-pointed-at-{}-{}", int(ahead * 10), int(aside * 10)));
    }
}

// Backed against the town wall by the south gate, inside and out, against the glade's western stones and landed by
// the town's bonfire, with the view turned every way, low and high: it keeps that heading, as a hand's turn, shows the
// player, and rises over none of them so high as to lose the horizon.
TEST_F(InSight, BesideTheTownWallTheGladesStonesAndTheTownBonfireTheViewLooksAlongTheGround) {
    const Vec3 middle{640, 29.5f, 757}, glade{590, 31, 580};
    const auto round = [&](float bearing, float apart) {
        return middle + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart + Axis::Up * 0.1f;
    };
    const auto byStone = [&](Vec3 stone) {
        return stone + Normalized(Flattened(glade - stone)) * 1.2f + Axis::Up * 0.1f;
    };
    // Backed against a tower with the orbit inside it, the view comes round the tower rather than look down on the
    // hair: there it may look aside, from a way off.
    const struct {
        const char* where;
        Vec3 at;
        bool byATower = false;
    } places[] = {{"outside the wall west of the south gate", round(195, 46.9f)},
                  {"outside the wall east of the south gate", round(165, 46.9f)},
                  {"inside the wall by the south gate", round(174, 44), true},
                  {"by the west stone", byStone({580, 31, 580})},
                  {"by the stone by the tent", byStone({599.4f, 31, 583.4f})},
                  {"landed by the town's bonfire", {635, 29.7f, 765}}};
    for (const auto& [where, at, byATower] : places)
        for (const float tilt : {0.3f, 0.6f}) {
            float steepest = 0;
            for (float heading = 0; heading < 360; heading += 30) {
                StandLooking(at, heading, heading);
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = tilt; });
                Wait(0.5f);
                const std::string trace = fmt::format("{}, tilted {}, the view at {}", where, tilt, heading);
                EXPECT_EQ(Seen(1.0f), "") << trace;
                const float down = LookingDown();
                if (std::abs(DeltaAngle(heading, ShownYaw())) > 5)
                    EXPECT_TRUE(byATower && Seen(2.0f).empty() && down < 40)
                        << trace << ": the picture looks aside, " << down << " degrees down";
                EXPECT_LT(down, HorizonKeptBelow) << trace << ": the view looks down on the player's head";
                if (down > steepest)
                    ada.Picture(fmt::format("steepest-{}-{}", where, int(tilt * 10)));
                steepest = std::max(steepest, down);
            }
        }
}

// Walked up to Elder Maud among the houses at the square's north-east corner, from the square and the streets on
// either hand of her, with the view at first off to either hand: the dialogue's view shows the two who talk, with no
// roof or wall across the picture. (Squeezed between her and her own house, nowhere 3 m off keeps the walls clear.)
TEST_F(InSight, ADialogueLooksPastNoRoofOrWallAtItsSpeaker) {
    const Vec3 maud{652, 29.5f, 770};
    const std::vector<geometry::Solid> houses = IslandPropsNear(
        maud, 30, {"#Cottage", "#House", "#TallHouse", "#TownHouse", "#Inn", "#Chapel", "#TownWall", "#Tower"});
    ASSERT_FALSE(houses.empty());
    float most = 0;
    const int talks = TalkRound(maud, 6, "NPCCV4", [&](float around, float apart, float hand) {
        const std::string from = fmt::format("from {} degrees round, {} m off, the view first {}", around, apart, hand);
        EXPECT_EQ(Seen(), "") << from;
        const float share = ShareWithin(houses, 4);
        EXPECT_LT(share, 0.03f) << from << ": a roof or a wall stands across the picture";
        if (share > most)
            ada.Picture(fmt::format("dialogue-maud-{}-{}-{}", int(around), int(apart * 10), int(hand)));
        most = std::max(most, share);
    });
    EXPECT_GE(talks, 10);
}

// Turned by hand beside a stall's counter, the forge, a house front inside the south gate and the glade's bonfire, and
// then walked or strafed a short way: the view keeps the heading that the hand turned it to, rather than swing round
// by itself once the player steps off, so that the keys carry the player where the view pointed. (Where it would stand
// in the player's head it may look a little aside.)
TEST_F(InSight, TurnedByHandTheViewKeepsItsHeadingWhileThePlayerWalksOn) {
    const struct {
        const char* where;
        Vec3 centre;
    } places[] = {{"Marla's stall", {631, 29.5f, 746}},
                  {"the blue stall", {627, 29.5f, 751}},
                  {"Gorm's forge", {650, 29.5f, 745.5f}},
                  {"the house inside the south gate", {644, 29.5f, 721}},
                  {"the glade's bonfire", GladesBonfire}};
    const auto shownYaw = [&] { return ada.Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); }); };
    std::vector<std::string> swung;
    std::set<std::string> pictured;
    int walks = 0;
    for (const auto& [where, centre] : places)
        for (const float apart : {1.6f, 2.4f})
            for (float bearing = 0; bearing < 360; bearing += 45) {
                const Vec3 at = centre + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart + Axis::Up * 0.1f;
                if (NobodyFitsAt(at, WithWalls))
                    continue;
                // Along what stands there, either way, with a key for each way of stepping off.
                for (const auto& [side, key] : {std::pair{90.0f, "w"}, std::pair{-90.0f, "a"}, std::pair{90.0f, "d"}}) {
                    StandLooking(at, bearing + side, bearing + side);
                    for (int move = 0; move < 4; ++move) {
                        ada.Run([] { Service<Input>().MoveMouse({600, 400}, {-30, 0}); });
                        Wait(0.05f);
                    }
                    Wait(0.4f);
                    const float turnedTo = shownYaw();
                    const Vec3 from = ada.Position();
                    const bool picture = pictured.insert(where).second;
                    if (picture)
                        ada.Picture(fmt::format("kept-heading-{}-set-off", where));
                    float furthest = 0;
                    SetKey(ada, key, true);
                    for (int tenth = 0; tenth < 12; ++tenth) {
                        if (tenth == 4)
                            SetKey(ada, key, false);
                        Wait(0.1f);
                        const float off = DeltaAngle(turnedTo, shownYaw());
                        if (std::abs(off) > std::abs(furthest))
                            furthest = off;
                    }
                    const float walked = Distance(Flattened(from), Flattened(ada.Position()));
                    if (picture)
                        ada.Picture(fmt::format("kept-heading-{}-stepped-{}", where, key));
                    if (walked < 0.3f)
                        continue;
                    ++walks;
                    // Two small steps aside, as round a post, may be taken; a swing may not.
                    if (std::abs(furthest) > 35)
                        NoteSwing(swung,
                                  fmt::format("{}, at {:.1f} {:.1f}, turned to {:.0f}, {} for {:.1f} m: {:.0f} "
                                              "degrees off",
                                              where, at.x, at.z, turnedTo, key, walked, furthest),
                                  "kept-heading-swung");
                }
            }
    ExpectNoSwing(swung, walks, 100, "walks");
}

// Beside the fronts of the town's houses and the inn, under their eaves, on either hand of the door, the mouse turns
// the view right round in short sweeps at a steady pace: each sweep turns the picture as far as the hand turned
// it, at once, rather than hold to a place that the walls leave or trail the hand. Where no place on that heading is
// clear, the view comes in along it, and so near the player leaves them out; it never stands inside the walls.
TEST_F(InSight, BesideAHouseFrontThePictureTurnsWithTheMouse) {
    struct Place {
        std::string where;
        Vec3 at;
        float facing;
    };
    std::vector<Place> places;
    for (const char* kind : {"#Cottage", "#House", "#TallHouse", "#TownHouse", "#Inn"})
        for (const float along : {-2.3f, 2.3f}) {
            // Along the front, under the eaves.
            const auto [at, faces] = BeforeHouse(kind, along);
            places.push_back({fmt::format("{} {}", kind + 1, along), at, faces + 90});
        }
    const auto shownYaw = [&] { return ada.Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); }); };
    constexpr float pixels = 16;
    const float hand = 4 * pixels * ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    std::vector<std::string> faults;
    int sweeps = 0;
    for (const auto& [where, at, facing] : places) {
        StandLooking(at, facing, facing);
        Wait(0.5f);
        bool pictured = false;
        for (int sweep = 0; sweep < 16; ++sweep) {
            const float before = shownYaw();
            // Four moves, 0.08 s apart: some 72 degrees a second.
            for (int move = 0; move < 4; ++move) {
                ada.Run([] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
                Wait(0.08f);
            }
            ++sweeps;
            const float after = shownYaw(), shown = DeltaAngle(before, after);
            std::string fault;
            if (std::abs(shown - hand) > 5)
                fault = fmt::format("the hand turned {:.1f} degrees, the picture {:.1f}", hand, shown);
            else if (const std::string seen = Seen(1.0f); !seen.empty() && seen != LeftOut)
                fault = seen;
            if (!fault.empty()) {
                faults.push_back(fmt::format("{}, sweep {}, to {:.0f}: {}", where, sweep + 1, after, fault));
                if (!pictured)
                    ada.Picture(fmt::format("front-turn-{}", where.substr(0, where.find(' '))));
                pictured = true;
            }
            Wait(0.4f);
        }
    }
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << sweeps << " sweeps";
}

// Turned by hand and then sprinted straight past Sir Aldous by the square's bonfire and its lamps, or strafed past Wren
// among the glade's stones and past Hob beside his mill: once they stand at the player's back, the view looks over,
// before or through them, or past what stands there, on the hand's heading rather than swing round by itself.
TEST_F(InSight, TurnedByHandTheViewKeepsItsHeadingRunningPastSomeone) {
    const struct {
        const char* who;
        Vec3 at;
        const char* key;
        float across;
    } runs[] = {{"Sir Aldous", {636.5f, 29.5f, 772}, "w", 0},
                {"Wren", {591, 31, 586}, "d", 90},
                {"Wren", {591, 31, 586}, "a", -90},
                {"Hob", {738, 29, 737}, "d", 90},
                {"Hob", {738, 29, 737}, "a", -90}};
    std::vector<std::string> swung;
    int tries = 0;
    for (const auto& [who, at, key, across] : runs)
        for (float bearing = 0; bearing < 360; bearing += 45)
            for (const float aside : {-0.8f, 0.8f}) {
                // Heading along `bearing`, with them 4 m ahead of the way the keys carry the player and a little off
                // it.
                const float heading = bearing - across;
                const Vec3 way = AngleAxis(bearing, Axis::Up) * Axis::Forward;
                const Vec3 from = at - way * 4.0f + glm::cross(Axis::Up, way) * aside;
                const Vec3 ground = ada.Run([&] {
                    const auto hit = Physics::Raycast(from + Axis::Up * 10.0f, -Axis::Up, 20, Layers::Mask({"Ground"}));
                    return hit ? hit->point + Axis::Up * 0.1f : from;
                });
                if (NobodyFitsAt(ground, WithWalls))
                    continue;
                StandLooking(ground, heading, heading);
                for (int move = 0; move < 4; ++move) {
                    ada.Run([] { Service<Input>().MoveMouse({600, 400}, {-10, 0}); });
                    Wait(0.05f);
                }
                Wait(0.3f);
                const float turnedTo = ShownYaw();
                SetKey(ada, "shift", true);
                const float furthest = SwingHolding(key, 3);
                SetKey(ada, "shift", false);
                ++tries;
                if (std::abs(furthest) > 20)
                    NoteSwing(swung,
                              fmt::format("past {}, from {:.1f} {:.1f}, turned to {:.0f}, {}: {:.0f} degrees off", who,
                                          ground.x, ground.z, turnedTo, key, furthest),
                              "past-someone-swung");
                Wait(0.3f);
            }
    ExpectNoSwing(swung, tries, 40, "runs");
}

// From each side of Wren among the glade's stones, of Osric in the street and of Elder Maud among the houses, the
// player talks, closes the dialogue and then walks on or strafes away for two seconds: the view keeps the heading that
// the dialogue left it at, as it would one turned by hand, rather than swing round by itself once the player steps off.
TEST_F(InSight, AfterADialogueTheViewKeepsItsHeadingWhileThePlayerWalksOn) {
    const struct {
        const char* who;
        Vec3 at;
        const char* npcId;
    } speakers[] = {{"Wren", {591, 31, 586}, "NPCCV1"},
                    {"Osric", {642.5f, 29.5f, 722}, "NPCCV2"},
                    {"Elder Maud", {652, 29.5f, 770}, "NPCCV4"}};
    // Degrees that the picture may turn by itself while the player walks on: a look a little aside where it would
    // stand in the player's head, not a swing round.
    constexpr float steady = 20;
    std::vector<std::string> swung;
    int tries = 0;
    for (const auto& [who, speaker, npcId] : speakers)
        for (float around = 0; around < 360; around += 45)
            for (const char* key : {"w", "a", "d"}) {
                const Vec3 at = speaker + AngleAxis(around, Axis::Up) * Vec3(0, 0, 1.8f);
                if (NobodyFitsAt(at))
                    continue;
                StandLooking(at, around + 180, around + 150);
                if (!ada.CanTap("Talk"))
                    continue;
                ada.Tap("Talk");
                Wait(1);
                const bool talked =
                    ada.Run([] { return DialogueManager::Instance()->npcCurrent->npcData->npcID; }) == npcId;
                // A first talk may tell its story before the choices, which Skip passes over.
                for (int tap = 0; tap < 5 && ada.Run([] { return DialogueManager::Instance()->IsOpen(); }); ++tap) {
                    for (const char* button : {"#closeDialogueButton", "Skip", "#popupTutorialCloseButton"})
                        if (ada.CanTap(button)) {
                            ada.Tap(button);
                            break;
                        }
                    Wait(0.3f);
                }
                Wait(0.5f);
                if (!talked || ada.Run([] { return DialogueManager::Instance()->IsOpen(); }))
                    continue;
                // The glade's lessons may open as the talk closes.
                if (ada.CanTap("#popupTutorialCloseButton"))
                    ada.Tap("#popupTutorialCloseButton");
                ++tries;
                const float leftAt = ShownYaw();
                if (const float furthest = SwingHolding(key, 2); std::abs(furthest) > steady)
                    NoteSwing(swung,
                              fmt::format("from {} degrees round {}, left at {:.0f}, {}: {:.0f} degrees off", around,
                                          who, leftAt, key, furthest),
                              "after-talk-swung");
                Wait(0.3f);
            }
    ExpectNoSwing(swung, tries, 40, "walks");
}

// Two metres before the backs of the houses in the alley north-east of the square, facing them with the town wall
// behind, the heading set by the game (as on signing in or by a dialogue) and never turned by hand, the player
// strafes either way for three seconds: the picture keeps that heading from the first, as it would one turned by hand,
// rather than look aside while the player stands and swing back once they walk.
TEST_F(InSight, StrafingOffFromAHeadingTheGameSetThePictureHolds) {
    const Vec3 middle{640, 29.5f, 757};
    std::vector<std::string> swung;
    int tries = 0;
    for (float bearing = 10; bearing <= 45; bearing += 5)
        for (const char* key : {"a", "d"}) {
            const Vec3 out = AngleAxis(bearing, Axis::Up) * Axis::Forward;
            const auto back = ada.Run(
                [&] { return Physics::Raycast(middle + out * 44.0f + Axis::Up, -out, 8, Layers::Mask({"Default"})); });
            if (!back)
                continue;
            const Vec3 at = back->point + out * 2.0f - Axis::Up;
            if (NobodyFitsAt(at, WithWalls))
                continue;
            const float heading = bearing + 180;
            StandLooking(at, heading, heading);
            Wait(0.5f);
            ++tries;
            const float aside = DeltaAngle(heading, ShownYaw()), furthest = SwingHolding(key, 3);
            if (std::abs(aside) > 5 || std::abs(furthest) > 20)
                NoteSwing(swung,
                          fmt::format("at {:.1f} {:.1f}, set to {:.0f}, stood {:.0f} degrees aside, {}: {:.0f} degrees "
                                      "off",
                                      at.x, at.z, heading, aside, key, furthest),
                          "set-heading-swung");
        }
    ExpectNoSwing(swung, tries, 6, "strafes");
}

// Walked in through the town gate and strafed left into the house front beside the way, as a newcomer does on first
// coming into the town, with the heading as walking in left it or as the mouse last left it: the picture shows the
// player, from no nearer than over the head and no more steeply than keeps the horizon, however long the key is held,
// at any frame rate.
TEST_F(InSight, StrafedIntoTheHouseFrontInsideTheGateThePlayerStaysInThePicture) {
    std::vector<std::string> unseen;
    StrafeIntoTheGateHouse([&](float rate, bool byMouse, float heading) {
        for (const float held : {1.5f, 3.0f}) {
            Wait(1.5f);
            const std::string seen = Seen(1.0f);
            const float down = LookingDown();
            if (!seen.empty() || down > HorizonKeptBelow) {
                unseen.push_back(
                    fmt::format("at {} frames a second, heading {} {}, A held {} s, at {:.1f} {:.1f}: {}, "
                                "{:.0f} degrees down",
                                rate, heading, byMouse ? "turned by the mouse" : "as walking in left it", held,
                                ada.Position().x, ada.Position().z, seen, down));
                ada.Picture(fmt::format("gate-strafe-{}-{}-{}-{}", int(rate), int(heading), byMouse, int(held * 10)));
            }
        }
    });
    RunClientsAt(30);
    EXPECT_THAT(unseen, testing::IsEmpty());
}

// Walked in through the town gate and strafed left into the house front beside the way, as above, looked at in every
// frame while the key is held: the view, gliding from one place to another past the gate's tower, never passes where
// the tower stands between it and the player, and rounding the house's corner, where the places over either shoulder
// part for a frame, it leaves them out in none.
TEST_F(InSight, StrafedIntoTheHouseFrontInsideTheGateThePlayerIsSeenInEveryFrame) {
    std::vector<std::string> hidden, leftOut;
    StrafeIntoTheGateHouse([&](float rate, bool byMouse, float heading) {
        const std::string run = fmt::format("at {} frames a second, heading {} {}", rate, heading,
                                            byMouse ? "turned by the mouse" : "as walking in left it");
        int framesLeftOut = 0;
        for (int frame = 0; frame < int(rate * 3); ++frame) {
            Step();
            const std::string seen = Seen(1.0f);
            framesLeftOut += seen == LeftOut;
            if ((!seen.empty() && seen != LeftOut) || LookingDown() > HorizonKeptBelow) {
                hidden.push_back(fmt::format("{}, frame {} at {:.1f} {:.1f}: {}, {:.0f} degrees down", run, frame,
                                             ada.Position().x, ada.Position().z, seen, LookingDown()));
                ada.Picture(fmt::format("gate-frame-{}-{}-{}-{}", int(rate), int(heading), byMouse, frame));
            }
        }
        if (framesLeftOut > 0)
            leftOut.push_back(fmt::format("{}: {} frames", run, framesLeftOut));
    });
    RunClientsAt(30);
    EXPECT_THAT(hidden, testing::IsEmpty());
    EXPECT_THAT(leftOut, testing::IsEmpty());
}

// Walked east into the alley between the fence north-east of the square and the house beside it, signed out by the
// menu's Characters and back in, and strafed at once towards the house, as a returning player does: the heading that
// the game wrote on signing in turns by no more than a trace in any frame while the key is held, at any frame rate,
// though the player hardly moves in the first frames and then stands against the fence's end.
TEST_F(InSight, SignedInAgainInTheAlleyAStrafeAtOnceKeepsTheHeading) {
    std::vector<std::string> swung;
    TestClient* client = &ada;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        seer = client;
        WalkIntoTheAlley(*client);
        client = seer = &Rejoin(*client);
        const auto shown = [&] {
            return client->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
        };
        const float first = shown();
        client->Picture(fmt::format("alley-signed-in-{}", int(rate)));
        SetKey(*client, "d", true);
        float furthest = 0;
        for (int frame = 0; frame < int(rate * 1.5f); ++frame) {
            Step();
            if (const float off = DeltaAngle(first, shown()); std::abs(off) > std::abs(furthest))
                furthest = off;
        }
        client->Picture(fmt::format("alley-strafed-{}", int(rate)));
        SetKey(*client, "d", false);
        if (std::abs(furthest) > 5)
            swung.push_back(fmt::format("at {} frames a second, from {:.0f} at {:.1f} {:.1f}: {:.0f} degrees", rate,
                                        first, client->Position().x, client->Position().z, furthest));
    }
    RunClientsAt(30);
    EXPECT_THAT(swung, testing::IsEmpty());
}

// Moved by the server, by a teleport of the map to the town bonfire or a revival there, from wherever the view stood,
// closed in against the house front inside the town gate too, the view looks the way that the player faces and stands
// where it settles there within a quarter of a second, rather than glide out from the place that it left or keep a
// heading that looks over the bonfire.
TEST_F(InSight, MovedByTheServerTheViewComesToItsPlaceBehindThePlayer) {
    using Arrival = PlayerCombatManagers::Arrival;
    const Vec3 arrival{635, 29.6f, 765};
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f})
        for (const Arrival by : {Arrival::Teleport, Arrival::Revival})
            for (const auto& [at, heading] : {std::pair{Vec3(640, 29.5f, 711), -40.0f}, {OpenGround, 135.0f}}) {
                RunClientsAt(rate);
                StandLooking(at, heading, heading);
                SetKey(ada, "a", true);
                Wait(1.5f);
                SetKey(ada, "a", false);
                server.Run([&, to = by] { OnServer(ada)->PlayerCombat()->MovePlayer(arrival, to); });
                std::vector<std::pair<Vec3, float>> views;
                for (int frame = 0; frame < int(rate); ++frame) {
                    Step();
                    if (frame >= int(rate / 4))
                        views.emplace_back(ada.Run([] { return Camera::Main()->Position(); }), ShownYaw());
                }
                ada.Picture(fmt::format("moved-{}-{}-{}", int(by), int(heading), int(rate)));
                const float facing = ada.Run([&] { return Yaw(ada.Player()->GetObject().Forward()); });
                const auto [settled, lastYaw] = views.back();
                for (const auto& [eye, yaw] : views)
                    if (Distance(eye, settled) > 0.3f || std::abs(DeltaAngle(facing, yaw)) > 5) {
                        faults.push_back(fmt::format(
                            "at {} frames a second, {} from {:.1f} {:.1f} looking {:.0f}: {:.2f} m from where it "
                            "settles, looking {:.0f} with the player facing {:.0f}",
                            rate, by == Arrival::Teleport ? "teleported" : "revived", at.x, at.z, heading,
                            Distance(eye, settled), yaw, facing));
                        break;
                    }
            }
    RunClientsAt(30);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// However the player comes into the world (signing in, coming back from the character list, risen or set down by a
// teleport), the view begins behind them, looking the way that they face, and keeps nothing of where the last one
// stood: turned half round by the mouse and tilted to its lowest orbit first, looking up at the face, at the glade's
// bonfire's rim and in the open. Signed in or back from the list it also has its starting tilt; moved by the server
// it keeps the tilt that the player gave it.
TEST_F(InSight, EveryEntryIntoTheWorldBeginsWithTheViewBehindThePlayer) {
    using Arrival = PlayerCombatManagers::Arrival;
    enum class Entry { SignedIn, BackFromTheList, Risen, Teleported };
    static constexpr std::array<std::string_view, 4> named{"signed in", "back from the character list", "risen",
                                                           "teleported"};
    const Vec3 townBonfire{635, 29.6f, 765};
    std::vector<std::string> faults;
    TestClient* client = &ada;
    const auto rig = [&] { return client->Player()->PlayerCamera->currentCamera; };
    const float startingTilt = client->Run([&] { return rig()->yAxis.value; });
    for (const float rate : {15.0f, 60.0f})
        for (const Entry entry : {Entry::SignedIn, Entry::BackFromTheList, Entry::Risen, Entry::Teleported})
            for (const auto& [at, facing] :
                 {std::pair{GladesBonfire + Vec3(2.6f, 0.2f, -0.5f), 28.0f}, {OpenGround, 135.0f}}) {
                RunClientsAt(rate);
                Stand(*client, at, facing);
                Wait(0.3f);
                if (client->CanTap("#popupTutorialCloseButton"))
                    client->Tap("#popupTutorialCloseButton");
                client->Run([] { Service<Input>().MoveMouse({600, 400}, {900, 400}); });
                Wait(0.3f);
                const std::string trace =
                    fmt::format("at {} frames a second, {} at {:.1f} {:.1f}", rate, named[int(entry)], at.x, at.z);
                if (client->Run([&] { return rig()->yAxis.value; }) > 0.05f) {
                    faults.push_back(trace + ": the mouse did not tilt the view before");
                    continue;
                }
                switch (entry) {
                case Entry::SignedIn:
                    client = seer = &Rejoin(*client);
                    break;
                case Entry::BackFromTheList:
                    client->Run([] { TavrinsSystem::Instance()->Scene->ClientLoadCharacterSelectScene(); });
                    Wait(3);
                    client->Run([&] {
                        ChooseCharacter(*client, client->name);
                        EnterWorld(*client);
                    });
                    break;
                case Entry::Risen:
                case Entry::Teleported:
                    server.Run([&, by = entry == Entry::Risen ? Arrival::Revival : Arrival::Teleport] {
                        OnServer(*client)->PlayerCombat()->MovePlayer(townBonfire, by);
                    });
                    break;
                }
                const bool moved = entry == Entry::Risen || entry == Entry::Teleported;
                for (int frame = 0; frame < int(rate); ++frame) {
                    Step();
                    if (frame < int(rate / 4))
                        continue;
                    const auto [shown, faced, behind, tilt] = client->Run([&] {
                        const Object& eye = Camera::Main()->GetObject();
                        const Vec3 forward = client->Player()->GetObject().Forward();
                        return std::tuple{Yaw(Flattened(eye.Forward())), Yaw(forward),
                                          glm::dot(Flattened(client->Position() - eye.Position()), Flattened(forward)),
                                          rig()->yAxis.value};
                    });
                    if (std::abs(DeltaAngle(faced, shown)) > 5 || behind <= 0 ||
                        (!moved && std::abs(tilt - startingTilt) > 0.01f)) {
                        faults.push_back(
                            fmt::format("{}: {} frames in, looking {:.0f} with the player facing {:.0f}, "
                                        "{:.1f} m behind them, tilted {:.2f}",
                                        trace, frame, shown, faced, behind, tilt));
                        client->Picture(fmt::format("entry-{}-{}-{}", int(entry), int(at.x), int(rate)));
                        break;
                    }
                }
            }
    RunClientsAt(30);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Teleported or revived into the square, facing each eighth of a turn, with someone then walking across between the
// view and the player a step or a few before them, at a slow rate and a fast one: in every frame the picture either
// looks over them, keeping them drawn, or leaves them out from where it stands on its own, never both (risen over
// someone who is left out anyway, it would look down steeply at nothing); and they never hide the player.
TEST_F(InSight, MovedByTheServerIntoTheSquareTheViewLooksOverSomeonePassingOrLeavesThemOutNotBoth) {
    using Arrival = PlayerCombatManagers::Arrival;
    const Vec3 arrival{635, 29.6f, 765};
    constexpr float pace = 1.4f, across = 2.4f;
    const Vec3 post = ada.Run([] { return Service<World>().FindObject("Osric")->Position(); });
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const float inTheOpen = LookingDownOnFootInTheOpen();
        for (const Arrival by : {Arrival::Teleport, Arrival::Revival})
            for (float facing = 0; facing < 360; facing += 45)
                for (const float apart : {1.5f, 2.5f, 3.5f}) {
                    ada.Run([&] { Service<World>().FindObject("Osric")->SetPosition(post); });
                    StandLooking(OpenGround, facing, facing);
                    server.Run([&, to = by] { OnServer(ada)->PlayerCombat()->MovePlayer(arrival, to); });
                    Wait(0.5f);
                    // Across the line from the player towards the eye, as one who walks through the square.
                    const auto [from, way] = ada.Run([&] {
                        const Vec3 back = Normalized(Flattened(Camera::Main()->Position() - ada.Position()));
                        const Vec3 side = glm::cross(Axis::Up, back);
                        return std::pair{ada.Position() + back * apart - side * across, side};
                    });
                    if (NobodyFitsAt(from + way * across))
                        continue;
                    ++runs;
                    std::string fault;
                    for (int frame = 0; frame < int(rate * 2 * across / pace) && fault.empty(); ++frame) {
                        ada.Run([&] {
                            Service<World>().FindObject("Osric")->SetPosition(from + way * (pace * frame / rate));
                        });
                        Step();
                        const bool leftOut = ada.Run([] {
                            const Ref<Camera> view = Camera::Main();
                            const Ref<Object> guard = Service<World>().FindObject("Osric");
                            const auto within = [&](const Ref<Object>& left) { return left && left->IsWithin(*guard); };
                            return within(view->seenPast) || std::ranges::any_of(view->sceneryLeftOut, within);
                        });
                        if (const float down = LookingDown(); leftOut && down > inTheOpen + 5)
                            fault = fmt::format(
                                "it looks {:.0f} degrees down, against {:.0f} in the open, over the "
                                "guard that it leaves out",
                                down, inTheOpen);
                        if (fault.empty())
                            fault = PersonBeforeThePlayer();
                        if (!fault.empty())
                            fault = fmt::format("frame {}: {}", frame, fault);
                    }
                    if (!fault.empty()) {
                        faults.push_back(fmt::format("{} fps, {} facing {}, the guard {} m before the player: {}", rate,
                                                     by == Arrival::Teleport ? "teleported" : "revived", facing, apart,
                                                     fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("moved-passer-by-{}", faults.size()));
                    }
                }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 60);
}

// The bag opened and closed by its buttons, and the display's menu, as a player does in play: each move of the mouse
// from the frame after it closes turns the picture as far as the same move did before it opened, at any frame rate.
TEST_F(InSight, AfterAWindowClosesEachMoveTurnsThePictureAsFarAsBefore) {
    const auto turns = [&] {
        std::vector<int> tenths;
        for (int frame = 0; frame < 20; ++frame) {
            const float before = ShownYaw();
            ada.Run([] { Service<Input>().MoveMouse({600, 400}, {10, 0}); });
            Step();
            tenths.push_back(int(std::round(DeltaAngle(before, ShownYaw()) * 10)));
        }
        return tenths;
    };
    const struct {
        const char* window;
        const char* opens;
        const char* closes;
    } windows[] = {{"the bag", "#TRH_inventoryButton", "#inventoryCloseButton"},
                   {"the menu", "#TRH_menuButton", "#TRH_menuButton"}};
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [window, opens, closes] : windows) {
            RunClientsAt(rate);
            StandLooking(OpenGround, 0, 0);
            const std::vector<int> inPlay = turns();
            ASSERT_GT(inPlay.front(), 0);
            ada.Tap(opens);
            Wait(1);
            ada.Tap(closes);
            EXPECT_EQ(turns(), inPlay) << window << " at " << rate
                                       << " frames a second: tenths of a degree that each frame's move turned";
        }
    RunClientsAt(30);
}

// Strafed into the corners of the house fronts by Elder Maud, by the smithy, by the gate where Osric stands and just
// inside it, and along the backs of the houses in the alley north-east of the square, and against the gate's towers,
// and stood round a lamp post and the quest board, the view is swept right round by hand:
// where the walls leave it no room but at the head, and so leave the player out, it steps over the shoulder away from
// a wall beside it rather than let that wall fill half the picture; round a lamp post it looks past the post over
// a shoulder rather than leave the player out; against the walls it never looks down on the head as on a map; wherever
// it shows the player, over a shoulder too, the middle of their body is on the screen, and clear of the display's
// buttons but where no place keeps it so.
TEST_F(InSight, SweptByHandInCornersAndRoundPostsNoWallFillsThePicture) {
    struct Place {
        std::string where;
        Vec3 at;
        float heading;
        const char* strafe;
    };
    std::vector<Place> places;
    for (const char* kind : {"#TownHouse", "#TallHouse", "#House", "#Cottage"})
        for (const char* key : {"a", "d"}) {
            const auto [at, faces] = BeforeHouse(kind, 0);
            places.push_back({fmt::format("{}-{}", kind + 1, key), at, faces + 180, key});
        }
    for (const char* key : {"a", "d"}) {
        places.push_back({fmt::format("gate-{}", key), {640, 29.5f, 711}, 0, key});
        places.push_back({fmt::format("inside-gate-{}", key), {640, 29.5f, 716}, 0, key});
    }
    // Between the houses of the outer ring and the town wall, facing the backs of the houses.
    const Vec3 middle{640, 29.5f, 757};
    for (const float bearing : {10.0f, 20.0f, 30.0f})
        for (const char* key : {"a", "d"}) {
            const Vec3 out = AngleAxis(bearing, Axis::Up) * Axis::Forward;
            const auto back = ada.Run(
                [&] { return Physics::Raycast(middle + out * 44.0f + Axis::Up, -out, 8, Layers::Mask({"Default"})); });
            if (back)
                places.push_back({fmt::format("alley-{}-{}", bearing, key), back->point + out * 0.6f - Axis::Up,
                                  bearing + 180, key});
        }
    const Vec3 lamp{643.6384f, 29.5f, 774.11755f}, board{646, 29.5f, 771};
    for (const auto& [what, centre, apart] : {std::tuple{"lamp", lamp, 0.7f}, {"board", board, 1.1f}})
        for (float around = 0; around < 360; around += 45)
            if (const Vec3 at = centre + AngleAxis(around, Axis::Up) * Vec3(0, 0, apart); !NobodyFitsAt(at, WithWalls))
                places.push_back({what, at, around, nullptr});
    std::vector<std::string> walled, unseenAtLamps, steepLooks, underButtons, headUnder, feetUnder;
    int leftOut = 0, moves = 0;
    for (const auto& [where, at, heading, strafe] : places) {
        StandLooking(at, heading, heading);
        if (strafe) {
            SetKey(ada, strafe, true);
            Wait(4);
            SetKey(ada, strafe, false);
            Wait(0.3f);
        }
        const std::vector<geometry::Solid> near = PropsNear(ada.Position(), 10);
        const std::string trace = fmt::format("{} at {:.1f} {:.1f}", where, ada.Position().x, ada.Position().z);
        for (int move = 0; move < 24; ++move) {
            ada.Run([] { Service<Input>().MoveMouse({600, 400}, {42, 0}); });
            Wait(0.15f);
            ++moves;
            const std::string seen = Seen(1.0f);
            const float down = LookingDown();
            leftOut += seen == LeftOut;
            // Round the lamp post the view may still look down over the post from beyond it.
            if (down > HorizonKeptBelow && where != "lamp") {
                steepLooks.push_back(fmt::format("{}, move {}: {:.0f} degrees down", trace, move + 1, down));
                ada.Picture(fmt::format("steep-{}-{}", where, move + 1));
            }
            if (where == "lamp" && !seen.empty()) {
                unseenAtLamps.push_back(fmt::format("{}, move {}: {}", trace, move + 1, seen));
                ada.Picture(fmt::format("unseen-lamp-{}-{}", unseenAtLamps.size(), move + 1));
            }
            if (seen.empty())
                if (const std::string under = UnderTheDisplay(!Seen().empty()); !under.empty()) {
                    (under.starts_with("the player's head")   ? headUnder
                     : under.starts_with("the player's feet") ? feetUnder
                                                              : underButtons)
                        .push_back(fmt::format("{}, move {}: {}", trace, move + 1, under));
                    ada.Picture(fmt::format("under-{}-{}", where, move + 1));
                }
            if (seen != LeftOut)
                continue;
            if (const float share = ShareWithin(near, 1.5f); share > 0.4f) {
                walled.push_back(fmt::format("{}, move {}: left out, with {:.0f}% of the picture within 1.5 m", trace,
                                             move + 1, share * 100));
                ada.Picture(fmt::format("walled-{}-{}", where, move + 1));
            }
        }
        ada.Picture(fmt::format("swept-{}-{}", where, int(at.x * 10 + at.z)));
    }
    const std::string counts =
        fmt::format("{} moves in {} places: {} left the player out", moves, places.size(), leftOut);
    EXPECT_THAT(walled, testing::IsEmpty()) << counts;
    // Backed flat against a house front under its eaves or upper storey and turned to face away from it, no place on
    // the hand's heading both clears the walls and shows the player, short of looking down more steeply than keeps
    // the horizon or from beside the hair: there the view looks through the house from its orbit, and leaves the
    // player out on none of these moves. Elsewhere in the corners, where no place keeps the whole figure clear of the
    // display, the framing gives way rather than the player be left out, the feet first: from a little way off over a
    // shoulder, some 30 degrees aside of a wall right beside the head, the player stands beyond the middle of the
    // picture, with the feet under the stick or the skill buttons on 5 moves and the middle of the body by the quest
    // box or the quick slots on 3; from close over the head by the smithy, the hair reaches the stick once; and from a
    // little over the head the middle of the body is low in the picture, by the stick or the buttons along the bottom
    // edge, on 3 more.
    EXPECT_EQ(leftOut, 0) << counts;
    EXPECT_LE(unseenAtLamps.size(), 1u) << counts << "\n" << fmt::format("{}", fmt::join(unseenAtLamps, "\n"));
    EXPECT_THAT(steepLooks, testing::IsEmpty()) << steepLooks.size() << " of " << counts;
    EXPECT_LE(feetUnder.size(), 5u) << counts << "\n" << fmt::format("{}", fmt::join(feetUnder, "\n"));
    EXPECT_LE(underButtons.size(), 6u) << counts << "\n" << fmt::format("{}", fmt::join(underButtons, "\n"));
    EXPECT_LE(headUnder.size(), 1u) << counts << "\n" << fmt::format("{}", fmt::join(headUnder, "\n"));
}

// By the smithy's lamp posts, with the post at the player's back, the view is turned by hand a little way to either
// side, as far as a newcomer's flick of the mouse turns it at the desktop's starting sensitivity: the post then stands
// a little aside of where the view would back out to, and rather than climb over it and look down on the head from
// just above, the view looks past it over a shoulder, no more steeply than it looks over anything that crowds it.
TEST_F(InSight, TurnedALittleWithALampPostAtThePlayersBackTheViewLooksPastIt) {
    constexpr float steepestOverWhatCrowds = 50, nudge = 14;
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    std::vector<std::string> faults;
    int turns = 0;
    for (const Vec3& lamp : {Vec3(643.64f, 29.5f, 739.88f), Vec3(657.12f, 29.5f, 753.36f)})
        for (float around = 0; around < 360; around += 45) {
            const Vec3 at = lamp + AngleAxis(around, Axis::Up) * Vec3(0, 0, 0.7f);
            if (NobodyFitsAt(at, WithWalls))
                continue;
            for (const float pixels : {90.0f, 120.0f, 150.0f, -90.0f, -120.0f, -150.0f}) {
                // Turned there by the mouse, as by a player who has looked about.
                StandLooking(at, around, around - nudge * degreesAPixel);
                ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {nudge, 0}); });
                Wait(0.3f);
                ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
                Wait(0.5f);
                ++turns;
                std::string fault = Seen(1.0f);
                if (const float down = LookingDown(); fault.empty() && down > steepestOverWhatCrowds)
                    fault = fmt::format("{:.0f} degrees down", down);
                if (!fault.empty()) {
                    faults.push_back(fmt::format("at {:.1f} {:.1f}, turned {:.0f} px: {}", at.x, at.z, pixels, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("lamp-turned-{}", faults.size()));
                }
            }
        }
    EXPECT_GE(turns, 60);
    EXPECT_THAT(faults, testing::IsEmpty()) << faults.size() << " of " << turns << " turns";
}

// Walked into the corner where the town wall meets the tower beside the south gate, the player signs out and in
// again: from the first frame in the world the view stands where it settles, as in play, rather than come in from
// elsewhere; it shows the player, from outside the walls, and does not look into the wall from so near that it fills
// the picture.
TEST_F(InSight, SignedInAgainInACornerTheFirstFramesShowThePlayer) {
    const Vec3 corner{649.1f, 29.5f, 714}, from{650.4f, 29.5f, 716.2f};
    StandLooking(from, Yaw(corner - from), Yaw(corner - from));
    SetKey(ada, "w", true);
    Wait(3);
    SetKey(ada, "w", false);
    Wait(0.5f);
    const Vec3 at = ada.Position();
    ada.Picture("corner-before");
    const std::vector<geometry::Solid> near = PropsNear(at, 10);
    seer = &Rejoin(ada);
    ASSERT_LT(Distance(Flattened(seer->Position()), Flattened(at)), 0.5f) << "signed in where the player left";
    const auto eye = [&] { return seer->Run([] { return Camera::Main()->Position(); }); };
    const Vec3 first = eye();
    for (int frame = 0; frame < 30; ++frame) {
        const std::string trace = fmt::format("frame {} in the world, at {:.1f} {:.1f}", frame, at.x, at.z);
        EXPECT_EQ(Seen(1.0f), "") << trace;
        EXPECT_LT(ShareWithin(near, 1.5f), 0.4f) << trace;
        if (frame == 0 || frame == 29)
            seer->Picture(fmt::format("corner-signed-in-{}", frame));
        Step();
    }
    EXPECT_LT(Distance(eye(), first), 0.1f) << "the view came in from elsewhere";
}

// Closed in before a wall at the starting orbit, where it still looked as from the orbit, the view showed the head in
// the middle of the picture and the legs under the chat button and the quick slots: walked into the corner of the
// town wall and the tower by the south gate and turned 120 px left, and 3 and 4 m before a house front facing away
// from it, then strafed either way, the feet and the middle of the body stay clear of the display, and the picture
// keeps its heading.
TEST_F(InSight, ClosedInBeforeAWallTheWholeFigureStandsClearOfTheDisplay) {
    const Vec3 corner{649.1f, 29.5f, 714}, from{650.4f, 29.5f, 716.2f};
    const auto [house, faces] = BeforeHouse("#House", 2);
    const struct {
        const char* where;
        Vec3 at;
        float heading, pixels;
        bool walkedIn;
    } places[] = {
        {"the corner by the south gate", from, Yaw(corner - from), -120, true},
        {"2 m before a house front", house + AngleAxis(faces, Axis::Up) * Axis::Forward * 1.4f, faces, 0, false},
        {"2.5 m before a house front", house + AngleAxis(faces, Axis::Up) * Axis::Forward * 1.9f, faces, 0, false},
        {"3 m before a house front", house + AngleAxis(faces, Axis::Up) * Axis::Forward * 2.4f, faces, 0, false},
        {"4 m before a house front", house + AngleAxis(faces, Axis::Up) * Axis::Forward * 3.4f, faces, 0, false}};
    std::vector<std::string> faults;
    for (const auto& [where, at, heading, pixels, walkedIn] : places)
        for (const char* strafe : {"a", "d"}) {
            StandLooking(at, heading, heading);
            if (walkedIn) {
                SetKey(ada, "w", true);
                Wait(3);
                SetKey(ada, "w", false);
            }
            ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels, 0}); });
            Wait(0.5f);
            const auto note = [&](const std::string& moment) {
                std::string fault = Seen(1.0f);
                if (fault.empty())
                    fault = UnderTheDisplay();
                if (!fault.empty()) {
                    faults.push_back(fmt::format("{}, {}: {}", where, moment, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("figure-under-{}", faults.size()));
                }
            };
            note("standing");
            if (*strafe == 'a')
                ada.Picture(fmt::format("closed-in-{}", int(at.x * 10 + at.z)));
            if (const float swung = SwingHolding(strafe, 1.5f); std::abs(swung) > 5)
                faults.push_back(fmt::format("{}, strafed {}: the picture swung {:.0f} degrees", where, strafe, swung));
            Wait(0.3f);
            note(fmt::format("strafed {}", strafe));
        }
    EXPECT_THAT(faults, testing::IsEmpty());
}

// The quest board's colliders hold all that is drawn of it, its posts and roof too: the view keeps out of what they
// hold and looks through nothing else, so a roof beyond them would let it stand where the roof hides the player.
TEST_F(Viewing, TheQuestBoardsCollidersHoldItsPostsAndRoof) {
    const std::vector<std::string> outside = ada.Run([&] {
        const Object& planks = *Service<World>().FindObject("Planks");
        const geometry::Solid drawn =
            geometry::Solid::Of(SurfaceOfMesh(planks.GetComponent<MeshRenderer>()->GetMesh()), planks.Position(),
                                geometry::BasisOf(planks.Rotation()) * double(planks.WorldScale().x));
        std::vector<std::string> corners;
        drawn.VisitTriangles(drawn.Bounds(), [&](const geometry::Triangle& triangle) {
            for (const geometry::DVec3& corner : triangle) {
                const Vec3 at(corner);
                if (!Physics::CheckSphere(at, 0.05f, Layers::Mask({"NPC"}), Triggers::Ignore))
                    corners.push_back(fmt::format("{:.2f} {:.2f} {:.2f}", at.x, at.y - planks.Position().y, at.z));
            }
        });
        return corners;
    });
    EXPECT_THAT(outside, testing::IsEmpty());
}

// In the alley north-east of the square, walked into the side of the house there, under its eaves, with the heading
// that the game wrote, then A, S and A, or, after signing in again, S and D held for four seconds: in every frame, at
// either frame rate, the view shows the player, looking through the house where nothing else on the heading does,
// and keeps the heading.
TEST_F(InSight, PressedAgainstAHouseWallUnderItsEavesWithAKeyHeldThePlayerIsSeenInEveryFrame) {
    std::vector<std::string> faults;
    TestClient* client = &ada;
    const auto shown = [&] {
        return client->Run([] { return Yaw(Flattened(Camera::Main()->GetObject().Forward())); });
    };
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [keys, again] :
             {std::pair{std::vector<const char*>{"a"}, false}, {{"s", "a"}, false}, {{"s", "d"}, true}}) {
            RunClientsAt(rate);
            seer = client;
            WalkIntoTheAlley(*client);
            if (again)
                client = seer = &Rejoin(*client);
            const std::string run = fmt::format("at {} frames a second, {}{}", rate, fmt::join(keys, "+"),
                                                again ? " after signing in again" : "");
            const float first = shown();
            float furthest = 0;
            bool pictured = false;
            for (const char* key : keys)
                SetKey(*client, key, true);
            for (int frame = 0; frame < int(rate * 4); ++frame) {
                Step();
                if (const std::string seen = Seen(1.0f); !seen.empty())
                    faults.push_back(fmt::format("{}, frame {} at {:.1f} {:.1f}: {}", run, frame, client->Position().x,
                                                 client->Position().z, seen));
                if (const float off = DeltaAngle(first, shown()); std::abs(off) > std::abs(furthest))
                    furthest = off;
                if (!pictured && client->Run([] { return !Camera::Main()->seenThroughTo.empty(); })) {
                    pictured = true;
                    client->Picture(fmt::format("alley-through-{}-{}-{}", int(rate), keys.size(), again));
                }
            }
            for (const char* key : keys)
                SetKey(*client, key, false);
            if (std::abs(furthest) > 5)
                faults.push_back(fmt::format("{}: the picture turned {:.0f} degrees", run, furthest));
        }
    RunClientsAt(30);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Beside each of the glade's standing stones, turned by the mouse so that the stone stands at the player's back, or
// strafed left against it, at either frame rate: the view keeps looking along the ground at the player, through the
// stone where it must, rather than climb over it and look down on the head, and it shows the player in every frame.
TEST_F(InSight, TurnedOrStrafedWithAStandingStoneAtThePlayersBackTheViewLooksAlongTheGround) {
    constexpr float steepestOverWhatCrowds = 50;
    const std::vector<geometry::Solid> stones = IslandPropsNear({590, 31, 580}, 12, {"#Menhir"});
    ASSERT_EQ(stones.size(), 6U);
    std::vector<std::string> faults;
    int runs = 0;
    const auto look = [&](const std::string& run) {
        std::string fault = Seen(1.0f);
        if (const float down = LookingDown(); fault.empty() && down > steepestOverWhatCrowds + 0.5f)
            fault = fmt::format("{:.0f} degrees down", down);
        if (!fault.empty()) {
            faults.push_back(fmt::format("{}: {}", run, fault));
            if (faults.size() <= 4)
                ada.Picture(fmt::format("stone-at-the-back-{}", faults.size()));
        }
        return fault.empty();
    };
    for (const geometry::Solid& stone : stones)
        for (float heading = 0; heading < 360; heading += 45) {
            // Stood 1.4 m right of the stone and turned half a screen's width, so that the stone stands behind.
            for (const float pixels : {350.0f, -350.0f}) {
                const Vec3 at = Vec3(stone.position) + AngleAxis(heading, Axis::Up) * Axis::Right * 1.4f;
                if (NobodyFitsAt(at + Axis::Up * 0.1f, WithWalls))
                    continue;
                RunClientsAt(30);
                StandLooking(at + Axis::Up * 0.1f, heading, heading);
                for (int move = 0; move < 10; ++move) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {pixels / 10, 0}); });
                    Step();
                }
                Wait(1);
                ++runs;
                look(fmt::format("at {:.1f} {:.1f}, heading {:.0f}, turned {:.0f} px", at.x, at.z, heading, pixels));
                if (heading == 0)
                    ada.Picture(fmt::format("stone-turned-{}-{}", int(stone.position.x), int(pixels)));
            }
            // Stood 2.2 m right of it and strafed left for 0.8 s, into it and round it.
            for (const float rate : {15.0f, 60.0f}) {
                const Vec3 at = Vec3(stone.position) + AngleAxis(heading, Axis::Up) * Axis::Right * 2.2f;
                if (NobodyFitsAt(at + Axis::Up * 0.1f, WithWalls))
                    continue;
                RunClientsAt(rate);
                StandLooking(at + Axis::Up * 0.1f, heading, heading);
                ++runs;
                SetKey(ada, "a", true);
                for (int frame = 0; frame < int(rate * 1.5f); ++frame) {
                    if (frame == int(rate * 0.8f))
                        SetKey(ada, "a", false);
                    Step();
                    if (!look(fmt::format("at {} frames a second from {:.1f} {:.1f}, heading {:.0f}, frame {}", rate,
                                          at.x, at.z, heading, frame)))
                        break;
                }
                SetKey(ada, "a", false);
            }
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 100);
}

// Strafing or backing from a boulder at the player's back, where the head shows over it and the view stands where it
// would on open ground, the picture leaves the boulder out rather than show the player only from the waist up: in every
// frame, at a slow rate and a fast one.
TEST_F(InSight, WithABoulderAtThePlayersBackTheWholeFigureIsSeenInEveryFrame) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const Vec3& boulder : {Vec3(605, 31, 567), Vec3(717.7f, 29.5f, 713.4f)})
        for (const float rate : {15.0f, 60.0f})
            for (float bearing = 0; bearing < 360; bearing += 45)
                for (const char* key : {"a", "s"}) {
                    const Vec3 at = boulder + AngleAxis(bearing, Axis::Up) * Axis::Forward * 2.2f;
                    const Vec3 foot = OnTheGround(at);
                    if (NobodyFitsAt(foot, WithWalls))
                        continue;
                    RunClientsAt(30);
                    StandLooking(foot, bearing, bearing);
                    RunClientsAt(rate);
                    Wait(0.3f);
                    ++runs;
                    if (const std::string fault =
                            FirstFaultHolding(key, rate, 1.5f, [&] { return CoveredBelowTheHead(); });
                        !fault.empty()) {
                        faults.push_back(
                            fmt::format("by {:.0f} {:.0f} at {} frames a second, from {} degrees round, {} "
                                        "held, {}",
                                        boulder.x, boulder.z, rate, bearing, key, fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("boulder-at-the-back-{}", faults.size()));
                    }
                }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

// Walked into from every side, on a slow machine and a fast one, with the view behind him, what stops the player is
// drawn in every frame in which he stands against it: the heaps of crates and barrels in the town, whose bounds reach
// round one pressed against them, a fence of the run along the east street, the cart outside the south gate and a
// log in the glade. So too walked along the tall house west of the square into the heap of goods before it, where the
// view, looking through the house, steps aside from its wall in the picture's corner.
TEST_F(InSight, WhatHoldsThePlayerIsDrawnFromEverySide) {
    constexpr float everyWay = -1;
    const struct {
        const char* kind;
        Vec3 near;
        // How far west of the line to the copy the walk starts, and its one heading, if it has one.
        float west = 0;
        float heading = everyWay;
    } props[] = {{"Goods", {656.9f, 29.5f, 760.6f}},
                 {"Goods", {626.6f, 29.5f, 746.1f}},
                 {"Goods", {626.6f, 29.5f, 746.1f}, 1.6f, 135},
                 {"Goods", {626.6f, 29.5f, 746.1f}, 1.8f, 135},
                 {"Fence", {666.5f, 29.5f, 760.8f}},
                 {"Cart", {632, 29.5f, 704}},
                 {"Log", {576, 31, 589}}};
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [kind, near, west, heading] : props) {
        // The copy nearest to `near`, and the shapes that it stops a body with.
        const auto [copy, shapes] = ada.Run([&] {
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            const auto prop = std::ranges::find_if(
                island->props, [&](const TerrainData::Prop& each) { return each.mesh.Name().ends_with(kind); });
            TerrainData::Prop one = *prop;
            one.instances = {std::ranges::min(prop->instances, {}, [&](const TerrainData::Instance& each) {
                return Distance(Flattened(each.position), Flattened(near));
            })};
            std::vector<geometry::Solid> solids;
            for (const int layer : LayersOfProp(one))
                AddPropSolids(one, layer, solids);
            return std::pair{one.instances.front(), solids};
        });
        const auto against = [&] {
            return ada.Run([&] {
                std::vector<geometry::Solid> body;
                ada.Player()->CharacterController->AddSolids(body);
                return std::ranges::any_of(shapes, [&](const geometry::Solid& shape) {
                    return geometry::FindContact(body.front(), shape, 0.05).has_value();
                });
            });
        };
        const auto leftOut = [&] {
            return ada.Run([&] {
                return AskOfTheProps(ada.Position(), [&](const PropCopy& prop) {
                    return Distance(prop.copy.position, copy.position) < 0.01f && !prop.Drawn() ? "left out"
                                                                                                : std::string();
                });
            });
        };
        for (const float rate : {15.0f, 60.0f})
            for (float yaw = 0; yaw < 360; yaw += 45) {
                if (heading != everyWay && yaw != heading)
                    continue;
                const Vec3 towards = AngleAxis(yaw, Axis::Up) * Axis::Forward;
                const Vec3 foot = OnTheGround(Flattened(copy.position) - towards * 3.2f - Axis::Right * west +
                                              Axis::Up * copy.position.y);
                if (NobodyFitsAt(foot, WithWalls))
                    continue;
                RunClientsAt(30);
                StandLooking(foot, yaw, yaw);
                RunClientsAt(rate);
                int frames = 0;
                const std::string fault = FirstFaultHolding("w", rate, 2.5f, [&]() -> std::string {
                    if (!against())
                        return "";
                    ++frames;
                    return leftOut();
                });
                if (frames == 0)
                    continue;
                ++runs;
                if (!fault.empty()) {
                    faults.push_back(
                        fmt::format("the {} by {:.0f} {:.0f}, walked into heading {} from {} m west at {} frames a "
                                    "second, {}",
                                    kind, copy.position.x, copy.position.z, yaw, west, rate, fault));
                    if (faults.size() <= 6)
                        ada.Picture(fmt::format("what-holds-the-player-{}", faults.size()));
                }
            }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

// With the glade's bonfire at the player's back, where the view rises over its horns, the player walks off for two
// seconds, past the oaks round the glade: the view comes down from the rise and back out to its orbit in a glide, and
// closes in before a tree's crown that comes across its way in a glide too, sampled in every frame at a slow rate and
// a fast one, rather than cutting from over the fire to behind the player or in before the tree.
TEST_F(InSight, WalkingOffFromTheGladesBonfireTheViewComesDownInAGlide) {
    // It glides about the player at 14 m a second, and faster only for a lift past a horn's tip on its way, at some
    // 30 m a second at most; a cut covers metres in a frame.
    constexpr float fastest = 32;
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [bearing, apart, at] : RoundTheBonfire({1.85f, 1.9f, 2.6f})) {
            RunClientsAt(30);
            StandLooking(at, bearing, bearing);
            RunClientsAt(rate);
            Wait(0.5f);
            ++runs;
            const auto offset = [&] { return ada.Player()->PlayerCamera->Camera->Position() - ada.Position(); };
            Vec3 was = offset();
            SetKey(ada, "w", true);
            for (int frame = 0; frame < int(rate * 2); ++frame) {
                Step();
                if (const float speed = Distance(offset(), was) * rate; speed > fastest) {
                    faults.push_back(
                        fmt::format("at {} frames a second, from {} degrees round, {} m off, frame {}: "
                                    "{:.0f} m a second about the player",
                                    rate, bearing, apart, frame, speed));
                    break;
                }
                was = offset();
            }
            SetKey(ada, "w", false);
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

class ByABonfire : public InSight {
protected:
    /// The bonfire called `name`, asked in the client.
    static Ref<Object> Called(const char* name) {
        const Ref<Object> bonfire = Service<World>().FindObject(name);
        if (!bonfire)
            throw DriverError(fmt::format("no {} in the world", name));
        return bonfire;
    }

    /// That nothing of the bonfire called `name` is drawn on the screen, if so: every piece of it left out of the
    /// picture or beyond the screen's edges.
    std::string NothingDrawnOf(const char* name) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Ref<Object> bonfire = Called(name);
            const Vec2 screen = Service<Screen>().Size();
            const auto onScreen = [&](const Ref<MeshRenderer>& drawn) {
                const auto leftOut = [&](const Ref<Object>& left) {
                    return left && drawn->GetObject().IsWithin(*left);
                };
                if (!drawn->IsActiveAndEnabled() || leftOut(view->seenPast) ||
                    std::ranges::any_of(view->sceneryLeftOut, leftOut))
                    return false;
                const Mat4& world = drawn->GetObject().WorldMatrix();
                return std::ranges::any_of(drawn->GetMesh()->vertices, [&](const MeshVertex& vertex) {
                    const Vec3 pixel = view->WorldToScreen(Vec3(world * Vec4(vertex.position, 1)));
                    return pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x <= screen.x && pixel.y <= screen.y;
                });
            };
            return std::ranges::any_of(bonfire->GetComponentsInChildren<MeshRenderer>(), onScreen)
                       ? ""
                       : "nothing of the bonfire is drawn on the screen";
        });
    }

    /// That what the picture draws of the bonfire called `name` lies under more than a third of the stick or the
    /// fight's main button, however far off, if so: there the thumbs look for them.
    std::string UnderTheThumbs(const char* name) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            std::vector<geometry::Solid> drawn;
            for (const Ref<MeshRenderer>& piece : Called(name)->GetComponentsInChildren<MeshRenderer>()) {
                const auto leftOut = [&](const Ref<Object>& out) { return out && piece->GetObject().IsWithin(*out); };
                const auto surface = piece->IsActiveAndEnabled() ? SurfaceOfMesh(piece->GetMesh()) : nullptr;
                if (!surface || leftOut(view->seenPast) || std::ranges::any_of(view->sceneryLeftOut, leftOut))
                    continue;
                const Object& placed = piece->GetObject();
                drawn.push_back(geometry::Solid::Of(
                    surface, placed.Position(), geometry::BasisOf(placed.Rotation()) * double(placed.WorldScale().x)));
            }
            for (const Interface::Visible& control : Service<Interface>().VisibleWidgets()) {
                if (std::ranges::find(ThumbControls, control.object->Name()) == ThumbControls.end())
                    continue;
                constexpr int across = 8;
                int under = 0;
                for (int column = 0; column < across; ++column)
                    for (int row = 0; row < across; ++row) {
                        const auto ray = view->ScreenToRay(
                            glm::mix(control.min, control.max, Vec2((column + 0.5f) / across, (row + 0.5f) / across)));
                        // Up to the ground that it meets, beyond which nothing shows.
                        const Vec3 along = Normalized(ray.direction);
                        const auto ground =
                            Physics::Raycast(ray.origin, along, 30, Layers::Mask({"Ground"}), Triggers::Ignore);
                        const geometry::DVec3 way(along * (ground ? ground->distance : 30.0f));
                        under += std::ranges::any_of(drawn, [&](const geometry::Solid& piece) {
                            return geometry::Sweep(geometry::Solid::Sphere(ray.origin, 0), way, piece).has_value();
                        });
                    }
                if (const float share = float(under) / (across * across); share > 1 / 3.0f)
                    return fmt::format("the bonfire lies under {:.0f}% of the {}", share * 100, control.object->Name());
            }
            return "";
        });
    }

    /// That some of the pieces of `whole` that are drawn are left out of the picture and the rest not, if so: a horn
    /// and the flame standing on nothing, or a chest's lid without its box.
    std::string PartlyLeftOut(const char* name) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            std::vector<std::string> left, drawn;
            for (const Ref<MeshRenderer>& piece : Called(name)->GetComponentsInChildren<MeshRenderer>()) {
                if (!piece->IsActiveAndEnabled())
                    continue;
                const auto leftOut = [&](const Ref<Object>& out) { return out && piece->GetObject().IsWithin(*out); };
                const bool out = leftOut(view->hidden) || leftOut(view->seenPast) ||
                                 std::ranges::any_of(view->sceneryLeftOut, leftOut);
                (out ? left : drawn).push_back(piece->GetObject().Name());
            }
            if (left.empty() || drawn.empty())
                return "";
            return fmt::format("{} left out, {} drawn", fmt::join(left, " and "), fmt::join(drawn, " and "));
        });
    }

    /// Teleports the player to the lit bonfire at `bonfire` through the map, by input alone, and waits until they are
    /// there.
    void TeleportTo(Vec3 bonfire) {
        TapWhenReady(ada, "#minimapButton");
        Wait(0.5f);
        const Vec3 icon = ada.Run([&] { return Map_Manager::MapCam()->WorldToScreen(bonfire); });
        const Vec2 pixel{icon.x, ada.app.Get<Screen>().Size().y - icon.y};
        ada.Drag(pixel, pixel, 0.1f);
        Wait(0.3f);
        TapWhenReady(ada, "Teleport");
        Wait(0.3f);
        TapWhenReady(ada, "#Confirm_On_Pop_Up");
        const std::string lesson = "#popupTutorialCloseButton";
        ASSERT_TRUE(WaitUntil([&] { return ada.CanTap("#minimapButton") || ada.CanTap(lesson); }, 10));
        // The glade's lessons open where a new player first comes.
        if (ada.CanTap(lesson))
            ada.Tap(lesson);
        ASSERT_TRUE(WaitUntil([&] { return ada.CanTap("#minimapButton"); }, 1));
        ASSERT_LT(Distance(ada.Position(), bonfire), 4);
    }
    void TeleportHome() { TeleportTo(TownBonfire); }

    /// That the bonfire called `name` is left out of the picture though all of it stands well clear of the way from
    /// the eye to the player's head, middle and knees and of the eye itself, if so.
    std::string LeftOutThoughClear(const char* name) {
        return LeftOutThoughClear(ada.Run([&] { return Called(name); }));
    }
    /// The same of `bonfire`, or of any other thing drawn in several pieces.
    std::string LeftOutThoughClear(const Ref<Object>& bonfire) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            if (std::ranges::none_of(view->sceneryLeftOut,
                                     [&](const Ref<Object>& left) { return left && bonfire->IsWithin(*left); }))
                return "";
            // Wide of the lines by more than the body's breadth, and short of their ends by more than a stride.
            constexpr float wideBy = 0.4f, shortBy = 0.5f;
            const Vec3 eye = view->Position();
            for (const float up : {1.5f, 1.0f, 0.4f}) {
                const Vec3 part = ada.Position() + Axis::Up * up;
                if (const auto hit = Physics::SphereCast(eye, wideBy, part - eye, Distance(eye, part) - shortBy,
                                                         Layers::Mask({"Default"}), Triggers::Ignore);
                    hit && hit->collider->GetObject().IsWithin(*bonfire))
                    return "";
            }
            for (const Ref<Collider>& near :
                 Physics::OverlapSphere(eye, 1.5f, Layers::Mask({"Default"}), Triggers::Ignore))
                if (near->GetObject().IsWithin(*bonfire))
                    return "";
            return "left out, clear of the way to the player";
        });
    }

    /// What of the bonfire called `name` the picture shows so near before the eye that it fills a corner, if anything.
    std::string BesideTheEye(const char* name) {
        return ada.Run([&]() -> std::string {
            const Ref<Camera> view = Camera::Main();
            const Ref<Object> bonfire = Called(name);
            constexpr float fillsACorner = 1.2f;
            const Vec3 eye = view->Position(), forward = view->GetObject().Forward();
            for (const Ref<Collider>& part :
                 Physics::OverlapSphere(eye, fillsACorner, Layers::Mask({"Default"}), Triggers::Ignore))
                if (part->GetObject().IsWithin(*bonfire) && InThePicture(*view, *part) &&
                    glm::dot(Flattened(part->GetObject().Position() - eye), Flattened(forward)) > 0)
                    return fmt::format("{} stands within {} m before the eye", part->GetObject().Name(), fillsACorner);
            return "";
        });
    }
};

// With a bonfire at the player's back, the glade's or the town's, strafing or backing into it: a bonfire is none of
// the ground's props, which the view looks through copy by copy, so wherever its horns, its basin or its flame come
// between the eye and the player's head, middle or knees, or stand so near before the eye as to fill a corner, the
// picture leaves it out; sampled in every frame at a slow rate and a fast one.
TEST_F(ByABonfire, AtThePlayersBackNothingOfItStandsBeforeThePlayerOrBesideTheEye) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [name, bonfire] : {std::pair{"H0002_Bonfire", GladesBonfire}, {"H0001_Bonfire", TownBonfire}})
        for (const float rate : {15.0f, 60.0f})
            for (const auto& [bearing, apart, at] : RoundTheBonfire({1.9f}, bonfire, 45))
                for (const char* key : {"a", "s"}) {
                    RunClientsAt(30);
                    StandLooking(at, bearing, bearing);
                    RunClientsAt(rate);
                    Wait(0.3f);
                    ++runs;
                    const std::string fault = FirstFaultHolding(key, rate, 1.5f, [&] {
                        const std::string covered = CoveredBelowTheHead(HeadToo);
                        return covered.empty() ? BesideTheEye(name) : covered;
                    });
                    if (!fault.empty()) {
                        faults.push_back(fmt::format("by {} at {} frames a second, from {} degrees round, {} held, {}",
                                                     name, rate, bearing, key, fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("bonfire-at-the-back-{}", faults.size()));
                    }
                }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

// Backed up to the town's cold bonfire to light it and standing there, at a slow rate and a fast one: in every frame
// from half a second after they stop, some of the bonfire that they came to light is drawn on the screen beside them,
// and nothing of it that is drawn stands before them or beside the eye. It is left out whole wherever any piece of it
// is in the way, so the view climbs over it to where it shows, or else turns to show it beside them, rather than stand
// over the stone between the horns' tips.
TEST_F(ByABonfire, BackedUpToItToLightItThePlayerSeesItOnceTheyStand) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [bearing, apart, at] : RoundTheBonfire({1.9f}, TownBonfire, 45)) {
            RunClientsAt(30);
            StandLooking(at + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.5f, bearing, bearing);
            RunClientsAt(rate);
            Wait(0.3f);
            ++runs;
            FirstFaultHolding("s", rate, 2, [&] {
                return Length(Flattened(ada.Position() - TownBonfire)) < 2 ? "within reach" : "";
            });
            Wait(0.5f);
            std::string fault;
            for (int frame = 0; frame < int(rate * 1.5f) && fault.empty(); ++frame) {
                Step();
                fault = NothingDrawnOf("H0001_Bonfire");
                if (fault.empty())
                    fault = Seen();
                if (fault.empty())
                    fault = CoveredBelowTheHead(HeadToo);
                if (fault.empty())
                    fault = BesideTheEye("H0001_Bonfire");
                if (!fault.empty())
                    fault = fmt::format("frame {}: {}", frame, fault);
            }
            if (!fault.empty()) {
                faults.push_back(fmt::format("at {} frames a second, from {} degrees round: {}", rate, bearing, fault));
                if (faults.size() <= 4)
                    ada.Picture(fmt::format("bonfire-to-light-{}", faults.size()));
            }
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 10);
}

// Teleported home to the town's bonfire through the map, by input alone, facing each eighth of a turn as they left, at
// a slow rate and a fast one: the landing puts the bonfire a few steps off, at the back of one who faced away from it,
// so the view stands there as on signing in, looking along the ground with some of the bonfire in the picture, none of
// it under the stick or the fight's main button at the bottom corners (with its stone abreast of the player, it lay
// under half of either); and each move of the mouse, right, down and up, turns and tilts the picture within a few
// frames as far as the same move does on open ground, rather than leave it held over the bonfire whatever the mouse
// does.
TEST_F(ByABonfire, TeleportedHomeTheViewLooksAlongTheGroundAndFollowsTheMouse) {
    constexpr std::array<Vec2, 4> moves{{{60, 0}, {0, -60}, {0, 120}, {0, -60}}};
    const auto follows = [&] {
        std::vector<Vec2> turned;
        for (const Vec2& pixels : moves) {
            const Vec2 before{ShownYaw(), LookingDown()};
            ada.Run([&] { Service<Input>().MoveMouse({600, 400}, pixels); });
            for (int frame = 0; frame < 3; ++frame)
                Step();
            turned.push_back({DeltaAngle(before.x, ShownYaw()), LookingDown() - before.y});
        }
        return turned;
    };
    server.Run([&] { OnServer(ada)->RPC->ServerUnlockLandMark({"H0001"}); });
    std::vector<std::string> faults;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        StandLooking(OpenGround, 0, 0);
        const std::vector<Vec2> inTheOpen = follows();
        for (float facing = 0; facing < 360; facing += 45) {
            StandLooking(OpenGround, facing, facing);
            ASSERT_NO_FATAL_FAILURE(TeleportHome());
            Wait(0.5f);
            std::string fault = Seen();
            if (fault.empty())
                fault = NothingDrawnOf("H0001_Bonfire");
            if (fault.empty())
                fault = UnderTheThumbs("H0001_Bonfire");
            if (const float down = LookingDown(); fault.empty() && down > 25)
                fault = fmt::format("it looks down {:.0f} degrees", down);
            const std::vector<Vec2> turned = follows();
            for (std::size_t move = 0; move < moves.size() && fault.empty(); ++move)
                if (Length(turned[move] - inTheOpen[move]) > 0.3f * Length(inTheOpen[move]))
                    fault = fmt::format(
                        "the move by {:.0f} {:.0f} pixels turned it {:.1f} and tilted it {:.1f} "
                        "degrees, against {:.1f} and {:.1f} in the open",
                        moves[move].x, moves[move].y, turned[move].x, turned[move].y, inTheOpen[move].x,
                        inTheOpen[move].y);
            if (!fault.empty()) {
                faults.push_back(fmt::format("at {} frames a second, facing {}: {}", rate, facing, fault));
                if (faults.size() <= 4)
                    ada.Picture(fmt::format("teleported-home-{}", faults.size()));
            }
        }
    }
    RunClientsAt(30);
    ada.Picture("teleported-home");
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Teleported from the saddle through the map to each lit bonfire, the town's and the glade's, having ridden off from
// where the horse waits by the south gate facing each quarter turn, at a slow rate and a fast one: from the frame in
// which the map closes the rider stands on foot, the horse left behind, and the view looks along the ground at them
// whole from a way off, as after a teleport on foot.
TEST_F(ByABonfire, TeleportedFromTheSaddleTheViewLooksAlongTheGroundAtTheWholeRider) {
    constexpr Vec3 byTheSouthGate{647, 29.5f, 701};
    server.Run([&] { OnServer(ada)->RPC->ServerUnlockLandMark({"H0001", "H0002"}); });
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [name, bonfire] : {std::pair{"the town's", TownBonfire}, {"the glade's", GladesBonfire}})
            for (float facing = 0; facing < 360; facing += 90) {
                RunClientsAt(30);
                const std::string where = fmt::format("{} fps, to {} bonfire, riding off to {}", rate, name, facing);
                // The horse stays where the last teleport took its rider off: the rider comes back to it there.
                ada.Run([&] { horse->GetComponent<Test_Mount>()->Agent->Teleport(OnTheGround(byTheSouthGate)); });
                Stand(ada, byTheSouthGate + Vec3(1.5f, 0, 0), facing);
                if (!RideAt(OnTheGround(byTheSouthGate), facing)) {
                    faults.push_back(where + ": the player could not mount the horse");
                    continue;
                }
                ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = facing; });
                SetKey(ada, "w", true);
                Wait(1);
                SetKey(ada, "w", false);
                RunClientsAt(rate);
                ASSERT_NO_FATAL_FAILURE(TeleportTo(bonfire));
                ++runs;
                std::string fault;
                // From the frame that the map closes in, for a second and a half.
                for (int frame = 0; frame < int(rate * 1.5f) && fault.empty(); ++frame) {
                    if (frame > 0)
                        Step();
                    fault = Movement(ada).isRiding ? "still in the saddle" : NotSeenWholeFromAWayOff();
                    if (const float down = LookingDown(); fault.empty() && down > 25)
                        fault = fmt::format("it looks down {:.0f} degrees", down);
                    if (!fault.empty())
                        fault = fmt::format("frame {}: {}", frame, fault);
                }
                if (!fault.empty()) {
                    faults.push_back(fmt::format("{}: {}", where, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("teleported-from-the-saddle-{}", faults.size()));
                }
            }
    RunClientsAt(30);
    ada.Picture("teleported-from-the-saddle");
    ExpectNoFaults(faults, runs, 16, Exactly);
}

// Teleported through the map to each lit bonfire, the town's and the glade's, facing each quarter turn as they left, at
// a slow rate and a fast one, and there turned round by the mouse in sweeps as a hand makes them, with pauses, a few
// steps and a strafe between: in every frame from half a second after the landing the view looks down on the player
// no more steeply, and stands no nearer their head, than a view that the mouse turns the same way in the open square,
// with a little to spare, rather than climb over the bonfire to show the hair and the cobbles.
TEST_F(ByABonfire, TurnedRoundAfterATeleportTheViewNeverLooksDownOnTheHairFromClose) {
    server.Run([&] { OnServer(ada)->RPC->ServerUnlockLandMark({"H0001", "H0002"}); });
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    struct Worst {
        float down = 0, nearest = 1e9f;
        std::string steepestAt, nearestAt;
        /// The first frame in which the player was not seen, or seen behind something drawn.
        std::string unseen;
        /// Frames in which the player stood at the bonfire's rim.
        int atTheRim = 0;
    };
    // Sweeps of the mouse (degrees, over seconds) and keys held (for seconds), each followed by a second's pause.
    struct Move {
        float degrees;
        const char* key;
        float seconds;
    };
    const std::array<Move, 8> moves{{{90, nullptr, 0.5f},
                                     {90, nullptr, 0.4f},
                                     {0, "w", 0.6f},
                                     {-135, nullptr, 0.6f},
                                     {0, "a", 0.5f},
                                     {180, nullptr, 0.8f},
                                     {0, "s", 0.4f},
                                     {-45, nullptr, 0.3f}}};
    // At its rim, a stride off its stone, the view climbs over the bonfire at the player's back, as the tests of its
    // rim hold: there the tilt and the distance are not measured.
    constexpr float itsRim = 2.6f;
    // The radius of its trigger, whose meeting with the player's own reach offers it.
    constexpr float itsReach = 2.6f;
    // `picture`, if any, names a picture taken a second after the player backs off.
    const auto lookRound = [&](float rate, Vec3 bonfire, const std::string& picture = "") {
        Worst worst;
        const auto measure = [&](std::string_view during) {
            if (worst.unseen.empty())
                if (std::string fault = Seen(); !fault.empty() || !(fault = CoveredBelowTheHead(HeadToo)).empty())
                    worst.unseen = fmt::format("{}: {}", during, fault);
            if (Length(Flattened(ada.Position() - bonfire)) < itsRim) {
                ++worst.atTheRim;
                return;
            }
            const float down = LookingDown();
            const float apart =
                ada.Run([&] { return Distance(Camera::Main()->Position(), ada.Position() + Axis::Up * 1.5f); });
            if (down > worst.down) {
                worst.down = down;
                worst.steepestAt = fmt::format("{} ({:.1f} m off)", during, apart);
            }
            if (apart < worst.nearest) {
                worst.nearest = apart;
                worst.nearestAt = fmt::format("{} ({:.0f} degrees down)", during, down);
            }
        };
        for (std::size_t index = 0; index < moves.size(); ++index) {
            const Move& move = moves[index];
            const std::string during = fmt::format("move {}", index + 1);
            const int frames = std::max(1, int(move.seconds * rate));
            if (move.key)
                SetKey(ada, move.key, true);
            for (int frame = 0; frame < frames; ++frame) {
                if (!move.key)
                    ada.Run(
                        [&] { Service<Input>().MoveMouse({600, 400}, {move.degrees / frames / degreesAPixel, 0}); });
                Step();
                measure(during);
            }
            if (move.key)
                SetKey(ada, move.key, false);
            for (int frame = 0; frame < int(rate); ++frame) {
                Step();
                measure(during + ", after");
            }
            if (!picture.empty() && move.key && std::string_view(move.key) == "s")
                ada.Picture(picture);
        }
        return worst;
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        StandLooking(OpenGround, 0, 0);
        const Worst open = lookRound(rate, TownBonfire);
        // A bonfire's reach for its offer may run further than its rim, over the place that a teleport lands on: the
        // player set down there stands clear of its rim all the same.
        const struct {
            const char* name;
            Vec3 bonfire;
            float reachesFurther;
        } bonfires[] = {{"the town's bonfire", TownBonfire, 0},
                        {"the glade's bonfire", GladesBonfire, 0},
                        {"the town's bonfire, reaching a metre further", TownBonfire, 1}};
        for (const auto& [name, bonfire, reachesFurther] : bonfires)
            for (float facing = 0; facing < 360; facing += 90) {
                ada.Run([&] {
                    Service<World>()
                        .FindObject("H0001_Trigger")
                        ->GetComponent<SphereCollider>()
                        ->SetRadius(itsReach + reachesFurther);
                });
                RunClientsAt(30);
                StandLooking(OpenGround, facing, facing);
                RunClientsAt(rate);
                ASSERT_NO_FATAL_FAILURE(TeleportTo(bonfire));
                Wait(0.5f);
                ++runs;
                const Worst by = lookRound(
                    rate, bonfire,
                    rate == 60 && bonfire == TownBonfire && facing == 270 ? "turned-round-by-the-town-bonfire" : "");
                fmt::print(
                    "{} fps, {}, facing {}: at most {:.0f} degrees down at {}, nearest {:.2f} m at "
                    "{}, {} frames at its rim; in the open {:.0f} degrees and {:.2f} m\n",
                    rate, name, facing, by.down, by.steepestAt, by.nearest, by.nearestAt, by.atTheRim, open.down,
                    open.nearest);
                std::string fault = by.unseen;
                if (fault.empty() && by.down > open.down + 10)
                    fault = fmt::format("it looked down {:.0f} degrees at {}, against {:.0f} in the open", by.down,
                                        by.steepestAt, open.down);
                else if (fault.empty() && by.nearest < 0.7f * open.nearest)
                    fault = fmt::format("it stood {:.2f} m from the head at {}, against {:.2f} in the open", by.nearest,
                                        by.nearestAt, open.nearest);
                if (!fault.empty()) {
                    faults.push_back(fmt::format("{} fps, to {} facing {}: {}", rate, name, facing, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("turned-round-after-a-teleport-{}", faults.size()));
                }
            }
    }
    ada.Run([&] { Service<World>().FindObject("H0001_Trigger")->GetComponent<SphereCollider>()->SetRadius(itsReach); });
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 24, Exactly);
}

// Standing at the rim of the glade's or the town's lit bonfire, where one lights it or restores, and turned by the
// mouse through a full circle a twelfth at a time: on every heading the player is seen whole from a way off and from
// no steeper than a look over the bonfire's stone and past its horns needs, never from over the head, nor through the
// bonfire, and the bonfire that offers its Restore stays in the picture. Where one of its horns stands straight behind
// the player, at arm's length, the view looks past it over a shoulder from higher than elsewhere (the horns' own test
// bounds it).
TEST_F(ByABonfire, AtItsRimTurnedRoundByTheMouseTheViewNeverLooksDownOnTheHair) {
    server.Run([&] { OnServer(ada)->RPC->ServerUnlockLandMark({"H0001", "H0002"}); });
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    // From the nearest that one stands to its stone, the least tilt from which the stone and the flame leave the knees
    // clear, with the bonfire drawn, is 41 degrees.
    constexpr float steepest = 42, nearest = 2.5f;
    // Whether a horn of the bonfire called `name` stands between the player and the view's orbit, within a horn's and
    // the view's breadth of the line out to it.
    const auto hornBehind = [&](const char* name) {
        return ada.Run([&] {
            const Vec3 out =
                -(AngleAxis(ada.Player()->PlayerCamera->currentCamera->xAxis.value, Axis::Up) * Axis::Forward);
            return std::ranges::any_of(Called(name)->GetComponentsInChildren<MeshRenderer>(), [&](const auto& drawn) {
                const Vec3 to = Flattened(drawn->GetObject().Position() - ada.Position());
                const float along = glm::dot(to, out);
                return drawn->GetObject().Name().ends_with("Horn") && along > 0 && along < 1.5f &&
                       Length(to - out * along) < 0.5f;
            });
        });
    };
    std::vector<std::string> faults;
    int headings = 0, behindAHorn = 0, offers = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [name, called, bonfire] :
             {std::tuple{"glade", "H0002_Bonfire", GladesBonfire}, {"town", "H0001_Bonfire", TownBonfire}})
            for (const auto& [bearing, apart, at] : RoundTheBonfire({1.9f, 2.3f}, bonfire, 60)) {
                RunClientsAt(30);
                StandLooking(at, bearing + 180, bearing + 180);
                RunClientsAt(rate);
                Wait(0.5f);
                bool pictured = false;
                for (int turn = 1; turn <= 12; ++turn) {
                    const int frames = std::max(1, int(0.2f * rate));
                    for (int frame = 0; frame < frames; ++frame) {
                        ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {30 / degreesAPixel / frames, 0}); });
                        Step();
                    }
                    Wait(0.5f);
                    ++headings;
                    // The bonfire straight behind the player.
                    if (rate == 60 && turn == 6)
                        ada.Picture(fmt::format("rim-{}-{}-{}-across", name, int(bearing), int(apart * 10)));
                    const float down = LookingDown(), away = ada.Run([&] {
                        return Distance(Camera::Main()->Position(), ada.Position() + Axis::Up * 1.5f);
                    });
                    std::string fault = Seen();
                    if (fault.empty())
                        fault = CoveredBelowTheHead(HeadToo);
                    const bool overAHorn = hornBehind(called);
                    behindAHorn += overAHorn;
                    if (fault.empty() && !overAHorn && (down > steepest || away < nearest))
                        fault = fmt::format("{:.0f} degrees down, {:.2f} m from the head", down, away);
                    // What it offers stays in the picture.
                    const bool offered = ada.Sees("Restore");
                    offers += offered;
                    if (fault.empty() && offered)
                        fault = NothingDrawnOf(called);
                    if (fault.empty())
                        continue;
                    faults.push_back(fmt::format("{} fps, the {}'s, {} degrees round, {} m off, turned {} degrees: {}",
                                                 rate, name, bearing, apart, turn * 30, fault));
                    if (!pictured && rate == 60)
                        ada.Picture(fmt::format("rim-{}-{}-{}-{}", name, int(bearing), int(apart * 10), turn * 30));
                    pictured = true;
                }
            }
    RunClientsAt(30);
    EXPECT_LT(behindAHorn, headings / 10);
    EXPECT_EQ(offers, headings);
    ExpectNoFaults(faults, headings, 576, Exactly);
}

// Walking from the town's lit bonfire towards Bram, from round its rim on the headings towards him and a little to
// either side, and again after the map's teleport home to it; and strafing and backing from round the glade's chest:
// at a slow rate and a fast one, in every frame the picture draws every piece of the bonfire or of the chest, or
// none, never the horns and the flame without the stone, nor the lid without its box.
TEST_F(ByABonfire, PassingItOrTheChestThePictureDrawsItWholeOrNone) {
    constexpr Vec3 bram{626, 29.5f, 765}, chest{580, 31, 572};
    server.Run([&] { OnServer(ada)->RPC->ServerUnlockLandMark({"H0001"}); });
    std::vector<std::string> faults;
    int runs = 0;
    const auto keep = [&](const std::string& fault, const std::string& where) {
        ++runs;
        if (fault.empty())
            return;
        faults.push_back(fmt::format("{}: {}", where, fault));
        if (faults.size() <= 4)
            ada.Picture(fmt::format("drawn-whole-{}", faults.size()));
    };
    const auto walkingToBram = [&](float rate, float seconds) {
        return FirstFaultHolding("w", rate, seconds, [&] { return PartlyLeftOut("H0001_Bonfire"); });
    };
    for (const float rate : {15.0f, 60.0f}) {
        for (const auto& [bearing, apart, at] : RoundTheBonfire({1.9f}, TownBonfire, 45))
            for (const float aside : {-25.0f, 0.0f, 25.0f}) {
                const float heading = Yaw(Flattened(bram - at)) + aside;
                RunClientsAt(30);
                StandLooking(at, heading, heading);
                RunClientsAt(rate);
                keep(walkingToBram(rate, 2.5f),
                     fmt::format("at {} frames a second, from {} degrees round towards Bram{:+.0f}", rate, bearing,
                                 aside));
                if (bearing == 0 && aside == 0)
                    ada.Picture(fmt::format("from-the-bonfire-towards-bram-{}", rate));
            }
        for (float facing = 0; facing < 360; facing += 90) {
            RunClientsAt(rate);
            StandLooking(OpenGround, facing, facing);
            ASSERT_NO_FATAL_FAILURE(TeleportHome());
            std::string fault;
            for (int frame = 0; frame < int(rate) && fault.empty(); ++frame) {
                Step();
                fault = PartlyLeftOut("H0001_Bonfire");
            }
            for (const float aside : {-25.0f, 0.0f, 25.0f})
                if (fault.empty()) {
                    const float heading = Yaw(Flattened(bram - ada.Position())) + aside;
                    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->HoldHeading(heading); });
                    fault = walkingToBram(rate, 1.0f);
                }
            keep(fault, fmt::format("at {} frames a second, teleported home facing {}", rate, facing));
            ada.Picture(fmt::format("teleported-home-facing-{}-{}", facing, rate));
        }
        for (float bearing = 0; bearing < 360; bearing += 45)
            for (const float apart : {1.3f, 2.0f}) {
                const Vec3 at = OnTheGround(chest + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart);
                if (NobodyFitsAt(at, WithWalls))
                    continue;
                for (const char* key : {"a", "d", "s"}) {
                    RunClientsAt(30);
                    StandLooking(at, bearing, bearing);
                    RunClientsAt(rate);
                    keep(FirstFaultHolding(key, rate, 1.5f, [&] { return PartlyLeftOut("ChestMQT"); }),
                         fmt::format("at {} frames a second, {} m from the chest {} degrees round, {} held", rate,
                                     apart, bearing, key));
                }
            }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 60);
}

// With a signpost behind the player, right at their back or a few metres off, from every side, the view stands where
// its arrows, which stand out at the height of the head, hang across neither the line to the head nor the line to the
// middle of the body, unless the picture leaves the signpost out.
TEST_F(InSight, WithASignpostBehindThePlayerItsArrowsHideNeitherTheHeadNorTheBody) {
    const std::vector<geometry::Solid> signposts = IslandPropsNear({640, 30, 700}, 1000, {"#Signpost"});
    ASSERT_FALSE(signposts.empty());
    std::vector<std::string> faults;
    int runs = 0;
    for (const geometry::Solid& signpost : signposts)
        for (float heading = 0; heading < 360; heading += 30)
            for (const float apart : {1.2f, 2.5f, 3.5f, 4.5f})
                for (const float aside : {-0.6f, 0.6f}) {
                    // Beside the line from the post, which the view closes in before, where an arrow may reach across
                    // it.
                    const Vec3 post = Vec3(signpost.position),
                               at = post + AngleAxis(heading, Axis::Up) * Vec3(aside, 0, apart);
                    const Vec3 foot = OnTheGround(at);
                    if (NobodyFitsAt(foot, WithWalls))
                        continue;
                    StandLooking(foot, heading, heading);
                    Wait(0.5f);
                    ++runs;
                    const Vec3 eye = ada.Player()->PlayerCamera->Camera->Position();
                    // Where the view looks through the ground's props, it leaves out the copies across the lines
                    // to the player, by their bounds.
                    if (ada.Run([] { return !Camera::Main()->seenThroughTo.empty(); }))
                        continue;
                    const auto across = [&](Vec3 to) {
                        return geometry::Sweep(geometry::Solid::Sphere(eye, 0), geometry::DVec3(to - eye), signpost)
                            .has_value();
                    };
                    for (const auto& [part, up] : {std::pair{"head", 1.5f}, {"middle", 1.0f}})
                        if (across(ada.Position() + Axis::Up * up)) {
                            faults.push_back(
                                fmt::format("by the signpost at {:.1f} {:.1f}, from {:.0f} degrees round, {} m "
                                            "off: it stands before the player's {}",
                                            post.x, post.z, heading, apart, part));
                            if (faults.size() <= 4)
                                ada.Picture(fmt::format("signpost-at-the-back-{}", faults.size()));
                            break;
                        }
                }
    ExpectNoFaults(faults, runs, 40);
}

// Turned by the mouse at a slow rate and a fast one, in open ground, by the glade's bonfire and pressed into the alley
// by a house wall: the picture turns by the whole of a move in the frame that brings it, a burst of moves in one frame
// as one, and no further while the mouse rests, however the view glides meanwhile.
TEST_F(InSight, AMoveOfTheMouseTurnsThePictureInItsOwnFrameAndNoFurther) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const char* where : {"open ground", "the glade's bonfire", "the alley"})
            for (const std::vector<float>& moves : {std::vector<float>{150}, {-150}, std::vector<float>(10, 30)}) {
                RunClientsAt(rate);
                if (where == std::string_view("the alley"))
                    WalkIntoTheAlley(ada);
                else
                    StandLooking(
                        where == std::string_view("open ground") ? OpenGround : GladesBonfire + Vec3(0, 0.2f, -1.9f), 0,
                        0);
                Wait(0.5f);
                ++runs;
                const float from = ShownYaw();
                const float perPixel =
                    ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
                ada.Run([&] {
                    for (const float pixels : moves)
                        Service<Input>().MoveMouse({600, 400}, {pixels, 0});
                });
                Step();
                const float turned = DeltaAngle(from, ShownYaw()),
                            wanted = std::reduce(moves.begin(), moves.end()) * perPixel;
                const std::string run = fmt::format("at {} frames a second in {}, {} moves of {:.0f} px", rate, where,
                                                    moves.size(), moves.front());
                if (std::abs(turned - wanted) > 0.5f)
                    faults.push_back(fmt::format("{}: the picture turned {:.1f} degrees in the frame, not {:.1f}", run,
                                                 turned, wanted));
                const float shown = ShownYaw();
                for (int frame = 0; frame < int(rate); ++frame) {
                    Step();
                    if (const float after = DeltaAngle(shown, ShownYaw()); std::abs(after) > 0.5f) {
                        faults.push_back(fmt::format("{}: the picture went on turning {:.1f} degrees by frame {}", run,
                                                     after, frame));
                        break;
                    }
                }
            }
    RunClientsAt(30);
    EXPECT_EQ(runs, 18);
    EXPECT_THAT(faults, testing::IsEmpty());
}

// Before the fronts of the town's houses and the inn, under their eaves, facing each way and turned by the mouse 200
// pixels at a time right round, at a slow rate and a fast one, in every frame: where the walls stop the view so near
// that what is left would show the player large at the picture's edge, under the quest box or the stick, it looks
// through the house instead, so that the player stands whole and clear of the display, or else is left out.
TEST_F(InSight, BeforeAHouseFrontTurnedByTheMouseThePlayerStandsClearOfTheDisplay) {
    std::vector<std::pair<std::string, std::pair<Vec3, float>>> places;
    for (const char* kind : {"#Cottage", "#House", "#TallHouse", "#TownHouse", "#Inn"})
        for (const float along : {-2.3f, 2.3f}) {
            const auto [at, faces] = BeforeHouse(kind, along);
            places.push_back({fmt::format("{} {}", kind + 1, along), {at, faces}});
        }
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const auto& [where, place] : places)
            for (const float facing : {0.0f, 90.0f, 180.0f, 270.0f}) {
                const auto [at, faces] = place;
                RunClientsAt(30);
                StandLooking(at, faces + facing, faces + facing);
                RunClientsAt(rate);
                Wait(0.3f);
                ++runs;
                for (int move = 0; move < 4; ++move) {
                    ada.Run([] { Service<Input>().MoveMouse({600, 400}, {200, 0}); });
                    std::string fault;
                    for (int frame = 0; frame < int(rate * 0.6f) && fault.empty(); ++frame) {
                        Step();
                        if (const std::string seen = Seen(1.0f); seen != LeftOut)
                            fault = seen.empty() ? UnderTheDisplay() : seen;
                        if (!fault.empty())
                            fault = fmt::format("frame {}: {}", frame, fault);
                    }
                    if (!fault.empty()) {
                        faults.push_back(
                            fmt::format("at {} frames a second before the {}, facing {} from the front, "
                                        "turned {} times: {}",
                                        rate, where, facing, move + 1, fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("front-pressed-{}", faults.size()));
                        break;
                    }
                }
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 80, Exactly);
}

}  // namespace

namespace {

/// Something that a newcomer met in their first hour, a place by it and a heading along which the player meets it.
struct Met {
    const char* what;
    Vec3 at;
    float heading;
};
/// Beside the way from the view to the player, before the eye: the player stands `ahead` metres on from it and
/// `aside` to the right, facing and looked at along `heading`, so that it stands some metres before the eye and beside
/// the lines to the body, as where a newcomer ran past it. The glade's last: coming there, a new player's first step
/// holds them in it.
constexpr Met ThingsBesideTheWay[] = {
    {"the notice board", {646, 29.5f, 771}, 180},
    {"the lamp post by the notice board", {643.64f, 29.5f, 774.12f}, 90},
    {"the cooking pot", {627, 29.5f, 763}, 60},
    {"the fountain's rim", {640, 29.5f, 753.8f}, 90},
    {"the anvil", {652, 29.5f, 747}, 330},
    {"Elder Maud", {652, 29.5f, 770}, 300},
    {"Bram", {626, 29.5f, 765}, 150},
    {"Gorm", {650, 29.5f, 745.5f}, 20},
    {"the glade's rune stone on the way to Wren", {599.4f, 31, 583.4f}, -10},
    {"Wren", {591, 31, 586}, 0},
};

}  // namespace

// Past a prop or someone close before the eye and beside the lines to the body, the picture shows the place about the
// player rather than a wall of stone, a post or a face: nothing nearer than the player fills a quarter of it, nor
// stands between the eye and the player's head, middle, knees or feet.
TEST_F(InSight, NothingBesideTheWayToThePlayerFillsThePicture) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : ThingsBesideTheWay)
        for (const float rate : {15.0f, 60.0f})
            for (const float ahead : {3.0f, 4.0f})
                for (const float aside : {-1.5f, -0.8f, 0.8f, 1.5f}) {
                    KeepPassing(PassingBy(at, heading, rate, ahead, aside, std::nullopt, {}),
                                fmt::format("{} fps, {} {} m behind, {} m aside", rate, what, ahead, aside),
                                "beside-the-way", faults, runs);
                }
    ExpectNoFaults(faults, runs, 100);
}

namespace {

/// Where a newcomer in their first hour met something low close by the eye, beside the way from the view to the
/// player: the tent and the crates by the glade's chest, a pier of the glade's arch, the cooking pot from either side,
/// the town's bonfire lit, a stall's awning, barrels and a bush by Elder Maud, and Bram, Tilda, Maud and Sir Aldous;
/// and what a lane is made of (a house's corner, a tower and the east gate), which stays drawn so near.
constexpr Met ByTheEye[] = {
    {"the tent by the chest", {575, 31, 571}, 330},
    {"the crates by the tent", {579, 31, 567}, 330},
    {"beside the glade arch's east pier", {601.8f, 31, 596.7f}, 120},
    {"the cooking pot from the bonfire", {627, 29.5f, 763}, 250},
    {"the cooking pot from the square", {627, 29.5f, 763}, 90},
    {"the town's bonfire", {633, 29.5f, 767}, 180},
    {"the town's bonfire from the pot", {633, 29.5f, 767}, 80},
    {"the stall by Elder Maud", {652.4f, 29.5f, 763.6f}, 0},
    {"the barrels by the stall", {654.3f, 29.5f, 763.3f}, 330},
    {"a bush by Elder Maud", {649.96f, 29.5f, 772.94f}, 200},
    {"Bram from the pot", {626, 29.5f, 765}, 60},
    {"Tilda", {623.4f, 29.5f, 764.2f}, 60},
    {"Elder Maud from the fountain", {652, 29.5f, 770}, 20},
    {"Sir Aldous", {636.5f, 29.5f, 772}, 0},
    {"a house south-east of the square", {662.2f, 29.5f, 749.3f}, 20},
    {"a tower beside the east gate", {685.5f, 29.5f, 763.4f}, 170},
    {"the east gate", {686, 29.5f, 757}, 90},
};
/// Where two stood by the eye at once, one on either side of the way to the player: Sir Aldous, and the town's guard
/// brought to stand `apart` metres to his left, as the horse stood there.
constexpr Met TwoByTheEye[] = {
    {"Sir Aldous with the guard at his left", {636.5f, 29.5f, 772}, 0},
    {"Tilda with the guard at her left", {623.4f, 29.5f, 764.2f}, 60},
};
constexpr float apart = 2.6f;
/// Where a newcomer stood, and the heading they turned to there, with something a few metres before the eye or a
/// step nearer than themselves: beside the glade's chest, between its rune stone and the tent; beside Bram at his
/// pot with Tilda; by Elder Maud; by Sir Aldous.
constexpr Met WhereTheyStood[] = {
    {"by the chest, the rune stone at the left", {580, 31, 570.6f}, 225},
    {"by the chest, the rune stone behind", {580, 31, 570.6f}, 270},
    {"by the chest, the rune stone by the eye", {581.4f, 31, 572}, 225},
    {"by the chest, the rune stone by the eye from the north", {580, 31, 573.4f}, 225},
    {"by the chest, towards the tent", {580, 31, 573.4f}, 315},
    {"beside Bram at his pot", {625.2f, 29.5f, 763}, 135},
    {"by Elder Maud, from her stall", {652, 29.5f, 768.8f}, 225},
    {"by Elder Maud, from the fountain", {650.8f, 29.5f, 770}, 225},
    {"by Sir Aldous", {637.9f, 29.5f, 772}, 135},
};

}  // namespace

// Past a prop, a piece of the scene or someone a few metres before the eye and beside the lines to the body, the
// picture shows the place about the player: no prop nearer than the player fills an eighth of it, nobody a sixteenth,
// and nothing stands between the eye and the player; and the houses, towers and gates stay in it.
TEST_F(InSight, NothingByTheEyeFillsThePictureAndTheLanesHousesStay) {
    // What stands level with the player, such as someone at their side, is the place about them.
    const Past past{.most = 0.125f, .mostOfSomeone = 0.0625f, .besideBy = 0.5f, .lanesStay = true};
    std::vector<std::string> faults;
    int runs = 0;
    const auto passBy = [&](const Met& met, bool withTheGuard) {
        const auto& [what, at, heading] = met;
        for (const float rate : {15.0f, 60.0f})
            for (const float tilt : {0.25f, 0.5f})
                for (const float ahead : {2.5f, 3.2f})
                    for (const float aside : {-1.2f, 1.2f}) {
                        if (withTheGuard)
                            ada.Run([&] {
                                Service<World>().FindObject("Osric")->SetPosition(at + AngleAxis(heading, Axis::Up) *
                                                                                           Vec3(-apart, 0, 0));
                            });
                        KeepPassing(PassingBy(at, heading, rate, ahead, aside, tilt, past),
                                    fmt::format("{} fps, tilted {}, {} {} m behind, {} m aside", rate, tilt, what,
                                                ahead, aside),
                                    "by-the-eye", faults, runs);
                    }
    };
    for (const Met& met : ByTheEye)
        passBy(met, false);
    for (const Met& met : TwoByTheEye)
        passBy(met, true);
    for (const auto& [what, at, heading] : WhereTheyStood)
        for (const float rate : {15.0f, 60.0f})
            for (const float turned : {-10.0f, 0.0f, 10.0f})
                KeepPassing(PassingBy(at, heading + turned, rate, 0, 0, std::nullopt, past),
                            fmt::format("{} fps, {}, turned {}", rate, what, turned), "by-the-eye", faults, runs);
    ExpectNoFaults(faults, runs, 260);
}

namespace {

/// Where a newcomer in their first hour stood with a post, a board, a door, the town wall or a fence at their back: the
/// player walks from `at` in the open along `heading` until it meets them, and stands there with their back to it, the
/// view looking the other way, so that its orbit lies in what they backed up to.
constexpr Met PlacesBackedUpTo[] = {
    {"the bunting's post in the south entry", {644.2f, 29.5f, 729.5f}, 180},
    {"the notice board's post", {646, 29.5f, 767}, 0},
    {"the notice board from its back", {646, 29.5f, 779}, 180},
    {"a house door south of the smith", {647.6f, 29.5f, 728.5f}, 165},
    {"the cottage south-east of the smith", {657.1f, 29.5f, 731.7f}, 146},
    {"the town wall outside the postern", {669.8f, 29.5f, 718.1f}, 322.5f},
    {"the town wall outside the east gate", {686.2f, 29.5f, 737.9f}, 292.5f},
    {"the fence in the gap between the houses on the east street", {667, 29.5f, 751}, 0},
};

}  // namespace

// Backed up to a post, a board, a house door, the town wall or a fence, with the view turned to look away from it, the
// picture shows the player whole, from far enough that they do not fill it, and nothing stands between.
TEST_F(InSight, BackedUpToAPostADoorAWallOrAFenceThePlayerIsSeenWholeFromAWayOff) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, from, towards] : PlacesBackedUpTo) {
        const Vec3 way = AngleAxis(towards, Axis::Up) * Axis::Forward;
        const Vec3 start = OnTheGround(from);
        const float met = ada.Run([&] {
            const auto hit = Physics::SphereCast(start + Axis::Up, 0.3f, way, 10,
                                                 Layers::Mask({"Default", "Wall", "NPC"}), Triggers::Ignore);
            return hit ? hit->distance : -1.0f;
        });
        ASSERT_GT(met, 0) << what << ": nothing met from " << start.x << " " << start.z;
        const Vec3 at = OnTheGround(start + way * std::max(0.0f, met - 0.15f));
        LookWholeFrom(at, towards + 180, {0.0f, -30.0f, 30.0f}, what, "backed-up", faults, runs);
    }
    ExpectNoFaults(faults, runs, 96, Exactly);
}

namespace {

/// Where a newcomer in their first hour stood a step or two from a lamp post and the goods beside it, a house front,
/// the back of a house in the lane by the town wall, the chapel's front beside Elder Maud, the inn's front beside
/// Tilda, north of her under the blossom tree or by the bush west of Bram, the tall house's front up the first street
/// from the south gate, or a town house's front north-west of the square, and the heading of the view there, whose
/// orbit lies in what is at their back (in the far wall of the inn and the town houses, or within a metre of the
/// blossom tree beside the inn, under whose crown they stand north of Tilda).
constexpr Met PlacesAStepFrom[] = {
    {"the lamp post and the goods on the way into the square", {643.5f, 29.5f, 742}, 0},
    {"the inn's front behind the cook", {624, 29.5f, 768}, 55},
    {"the back of the house nearest the east gate, in the lane by the wall", {678, 29.5f, 741}, 115},
    {"the chapel's front beside Elder Maud, looking at the fountain", {652.7f, 29.5f, 770.7f}, 225},
    {"the inn's front beside Tilda, looking past Bram", {624.1f, 29.5f, 765.2f}, 135},
    {"the tall house's front up the first street", {643.6f, 29.5f, 730.6f}, 225},
    {"the inn's front by the bush west of the cook", {617.3f, 29.5f, 761.4f}, 225},
    {"the town house's front north-west of the square", {635.2f, 29.5f, 775.2f}, 156},
    {"the inn's front north of Tilda, under the blossom tree", {624.1f, 29.5f, 774.2f}, 0},
    {"the inn's north end under the blossom tree, looking along its front", {624, 29.5f, 774}, 270},
};

}  // namespace

// A step or two from a post, a house front or the back of a house, with the view looking away from it, the picture
// shows the player whole from far enough that they do not fill it, rather than stay as near as what is at their back
// closed it in.
TEST_F(InSight, AStepFromAPostOrAHouseThePlayerIsSeenWholeFromAWayOff) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : PlacesAStepFrom)
        LookWholeFrom(OnTheGround(at), heading, {-10.0f, 0.0f, 10.0f}, what, "a-step-from", faults, runs);
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 120, Exactly);
}

// A step from the lamp post by the notice board, with the post at the player's back, the view that comes in and down
// past the post beside it looks at the player from where it then stands: looking on as from where it stood before the
// step, higher up, it showed the legs and left the head over the picture's top edge.
TEST_F(InSight, ComeInPastTheLampPostByTheNoticeBoardTheViewKeepsTheHeadInThePicture) {
    const Vec3 lamp{643.6384f, 29.5f, 774.11755f};
    std::vector<std::string> faults;
    int runs = 0;
    for (const float around : {125.0f, 135.0f, 145.0f})
        for (const float apart : {0.65f, 0.7f, 0.75f})
            LookWholeFrom(OnTheGround(lamp + AngleAxis(around, Axis::Up) * Vec3(0, 0, apart)), around, {0.0f},
                          fmt::format("{} m from the lamp, {} degrees round", apart, around), "past-the-lamp", faults,
                          runs);
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 36, Exactly);
}

namespace {

/// Narrow places of the town where a step from a house's front or corner something low stands beside the player, and
/// the heading of the view there, whose orbit lies in the house: between the inn's bush and the cook's barrels, and
/// between the smithy's corner, the lamp and the goods on the way into the square.
constexpr Met PlacesInTheNarrows[] = {
    {"between the inn's bush and the cook's barrels", {624, 29.5f, 768}, 180},
    {"by the inn's front under the blossom tree", {625, 29.5f, 770}, 180},
    {"between the smithy's corner, the lamp and the goods", {648, 29.5f, 739}, 45},
};

}  // namespace

// In the town's narrow places, with the view set there by the game or turned there by the mouse, the picture shows the
// player whole from far enough that they do not fill it: where the places that keep them in the middle of the picture
// would only show them large, it looks through the house from the open before it lets that do.
TEST_F(InSight, InTheTownsNarrowPlacesThePlayerIsSeenWholeFromAWayOff) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : PlacesInTheNarrows) {
        const Vec3 ground = OnTheGround(at);
        LookWholeFrom(ground, heading, {-10.0f, 0.0f, 10.0f}, what, "narrows", faults, runs);
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            StandLooking(ground, heading, heading);
            TurnByTheMouseTo(heading);
            KeepPassing(NotSeenWholeFromAWayOff(), fmt::format("{} fps, {}, turned there by the mouse", rate, what),
                        "narrows-mouse", faults, runs);
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 42, Exactly);
}

namespace {

/// Where a newcomer, a step from a house front, turned the view a little by the mouse, and the heading that they turned
/// it from, whose orbit lies in the house: north of Tilda by the inn's front, beside her, and behind the cook.
constexpr Met PlacesTurnedALittleFrom[] = {
    {"the inn's front north of Tilda", {625.2f, 29.5f, 769.8f}, 135},
    {"the inn's front beside Tilda", {624.1f, 29.5f, 765.2f}, 135},
    {"the inn's front behind the cook", {624, 29.5f, 768}, 55},
};

}  // namespace

// A step from a house front, with the view turned a few degrees by the mouse off a heading from which it looks through
// the house, the picture still shows the player whole from a way off: north of Tilda, risen a little over the head
// instead, it looked down 54 degrees on the hair and the shoulders from 1.7 m, the figure large at the picture's right.
TEST_F(InSight, TurnedALittleByTheMouseAStepFromAHouseFrontThePlayerIsSeenWholeFromAWayOff) {
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : PlacesTurnedALittleFrom)
        for (const float rate : {15.0f, 60.0f})
            for (const float way : {1.0f, -1.0f}) {
                RunClientsAt(rate);
                StandLooking(OnTheGround(at), heading, heading);
                Wait(0.6f);
                // Five degrees a move, as a hand nudges the mouse.
                for (int moves = 1; moves <= 3; ++moves) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {way * 5 / degreesAPixel, 0}); });
                    Wait(0.25f);
                    KeepPassing(NotSeenWholeFromAWayOff(),
                                fmt::format("{} fps, {}, turned {} degrees by the mouse", rate, what, way * 5 * moves),
                                "turned-a-little", faults, runs);
                }
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 36, Exactly);
}

// A step from the inn's front north of Tilda, turned by the mouse to the headings that look along the front towards
// the south, the picture shows the player whole from a way off: at one of them it came in close, with the figure over
// four fifths of the picture's height and the feet under its bottom edge.
TEST_F(InSight, TurnedByTheMouseAlongTheInnsFrontNorthOfTildaThePlayerIsSeenWholeFromAWayOff) {
    const Vec3 ground = OnTheGround({625.2f, 29.5f, 769.8f});
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const float heading : {165.0f, 170.0f, 175.0f, 180.0f, 185.0f, 190.0f}) {
            RunClientsAt(rate);
            StandLooking(ground, heading, heading);
            TurnByTheMouseTo(heading);
            KeepPassing(NotSeenWholeFromAWayOff(), fmt::format("{} fps, turned to {} degrees", rate, heading),
                        "along-the-inn", faults, runs);
            if (rate == 60 && heading == 185)
                ada.Picture("along-the-inn-turned-185");
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 12, Exactly);
}

// Backed against the town's bonfire with one of its horns straight behind them, or nearly, or with the mouse's heading
// passing a horn beside them, the player is seen whole from a way off, clear of the display's buttons, from about as
// high as in the open, with the bonfire that they stand at in the picture: over a shoulder it looked down 50 degrees on
// the player at the picture's right edge, over the skill buttons, with nothing of the bonfire but a sliver of a horn's
// foot; past a horn, 45 to 49 degrees on the hair, a horn's tip at the picture's edge. With the horn straight behind,
// nothing on the mouse's heading shows the bonfire but from over the horn, so there it may be left out of the picture
// while it stands in the way.
TEST_F(InSight, BackedAgainstABonfiresHornOnTheMousesHeadingThePlayerIsNotLookedDownOn) {
    const Ref<Object> bonfire = ada.Run([] { return Service<World>().FindObject("H0001_Bonfire"); });
    // The horns stand either side of the stone, east and west of its middle.
    const struct {
        float bearing, apart, aside;
    } places[] = {{90, 1.9f, -10}, {90, 1.9f, 0},    {90, 1.9f, 10},  {270, 1.9f, -10}, {270, 1.9f, 0},
                  {270, 1.9f, 10}, {45, 2.3f, -20},  {60, 1.9f, -40}, {60, 2.3f, -20},  {120, 1.9f, 40},
                  {135, 2.3f, 20}, {240, 2.3f, -20}, {300, 2.3f, 20}};
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const float inTheOpen = LookingDownOnFootInTheOpen();
        for (const auto& [bearing, apart, aside] : places) {
            const float heading = bearing + aside;
            RunClientsAt(30);
            StandLooking(TownBonfire + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart + Axis::Up * 0.2f, heading,
                         heading);
            RunClientsAt(rate);
            TurnByTheMouseTo(heading);
            // No steeper than a turn of the mouse's climbs over anything else.
            std::string fault = NotSeenWholeFromAsHighAs(inTheOpen + 5);
            if (fault.empty())
                fault = UnderTheDisplay();
            if (fault.empty() && aside != 0)
                fault = ShownInThePicture(bonfire);
            KeepPassing(fault,
                        fmt::format("{} fps, {} m off at {} degrees round, looking {}", rate, apart, bearing, heading),
                        "against-a-horn", faults, runs);
            if (rate == 60 && (aside == 0 || apart == 2.3f))
                ada.Picture(fmt::format("against-the-horn-{}-{}", int(bearing), int(heading)));
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 26, Exactly);
}

// Backed against either horn of the town bonfire, turning the view by the mouse a little at a time one way round, at a
// slow rate and a fast one: the picture follows the mouse all the way round and never swings back against it.
TEST_F(InSight, BackedAgainstABonfiresHornTheMouseTurnsTheViewAllTheWayRound) {
    constexpr float degreesAStep = 7.2f, pixelsAStep = degreesAStep * 500 / 3 / 60;
    constexpr int steps = 50;
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (const float bearing : {90.0f, 270.0f})
            for (const float way : {-1.0f, 1.0f}) {
                RunClientsAt(30);
                StandLooking(TownBonfire + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.9f + Axis::Up * 0.2f,
                             bearing - 90 * way, bearing - 90 * way);
                RunClientsAt(rate);
                float turned = 0, before = ShownYaw(), backwards = 0;
                for (int step = 0; step < steps; ++step) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {way * pixelsAStep, 0}); });
                    Wait(0.1f);
                    const float now = ShownYaw(), moved = way * DeltaAngle(before, now);
                    turned += moved;
                    backwards = std::max(backwards, -moved);
                    before = now;
                }
                Wait(0.5f);
                turned += way * DeltaAngle(before, ShownYaw());
                ++runs;
                const std::string where = fmt::format("at {} frames a second by the horn {} degrees round, turned {}",
                                                      rate, bearing, way > 0 ? "right" : "left");
                if (turned < steps * degreesAStep - 30)
                    faults.push_back(fmt::format("{}: the picture turned {:.0f} of {:.0f} degrees", where, turned,
                                                 steps * degreesAStep));
                else if (backwards > 5)
                    faults.push_back(
                        fmt::format("{}: it swung {:.0f} degrees back against the mouse", where, backwards));
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 8, Exactly);
}

// Backed against either horn of the glade's bonfire or the town's, turned by the mouse so that the horn stands at the
// player's back and, after a wait, turned again the other way, at a slow rate and a fast one: while the mouse is still
// the view keeps the heading that the mouse gave it, never turning by itself to one that shows the bonfire, and it
// shows the player whole, from no higher than a turn of the mouse climbs over anything else.
TEST_F(InSight, BackedAgainstABonfiresHornTheViewKeepsTheMousesHeading) {
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    const auto held = [&] { return ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.value; }); };
    // Waits two seconds and says how the view failed the heading `chosen` meanwhile, or the player, if it did.
    const auto keeps = [&](float chosen, float inTheOpen) -> std::string {
        float furthest = 0;
        for (int tenth = 0; tenth < 20; ++tenth) {
            Wait(0.1f);
            if (const float off = DeltaAngle(chosen, held()); std::abs(off) > std::abs(furthest))
                furthest = off;
        }
        if (std::abs(furthest) > 2)
            return fmt::format("the view turned {:.0f} degrees off the mouse's heading by itself", furthest);
        if (const float shown = DeltaAngle(chosen, ShownYaw()); std::abs(shown) > 5)
            return fmt::format("the picture looks {:.0f} degrees aside of the mouse's heading", shown);
        std::string fault = NotSeenWholeFromAsHighAs(inTheOpen + 5);
        return fault.empty() ? UnderTheDisplay() : fault;
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const float inTheOpen = LookingDownOnFootInTheOpen();
        for (const char* bonfire : {"H0002_Bonfire", "H0001_Bonfire"})
            for (const char* horn : {"LeftHorn", "RightHorn"}) {
                const auto [middle, out] = ada.Run([&] {
                    const Ref<Object> whole = Service<World>().FindObject(bonfire);
                    return std::pair{whole->Position(),
                                     Normalized(Flattened(whole->Find(horn)->Position() - whole->Position()))};
                });
                const float bearing = Yaw(out);
                for (const float way : {1.0f, -1.0f}) {
                    RunClientsAt(30);
                    StandLooking(middle + out * 1.9f + Axis::Up * 0.2f, bearing + 180, bearing + 180);
                    RunClientsAt(rate);
                    // The horn at the player's back, then a quarter turn the other way, the horn beside them.
                    TurnByTheMouseTo(bearing);
                    const std::string where = fmt::format("{} fps, by {}'s {}", rate, bonfire, horn);
                    KeepPassing(keeps(bearing, inTheOpen), fmt::format("{}, turned to {:.0f}", where, bearing),
                                "kept-by-a-horn", faults, runs);
                    if (rate == 60 && way > 0)
                        ada.Picture(fmt::format("kept-by-{}-{}-behind", bonfire, horn));
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {-way * 90 / degreesAPixel, 0}); });
                    KeepPassing(keeps(bearing - way * 90, inTheOpen),
                                fmt::format("{}, turned on to {:.0f}", where, bearing - way * 90), "kept-by-a-horn",
                                faults, runs);
                    if (rate == 60)
                        ada.Picture(fmt::format("kept-by-{}-{}-beside-{}", bonfire, horn, int(way)));
                }
            }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 32, Exactly);
}

// Backing away from the market stall east of the square on each side of it, looking at it past the player, and then
// turning the view round by the mouse beside it, at a slow rate and a fast one: the player is seen whole, with no
// fence's rails across them, and the view neither inside a rail nor pressed just behind one, where the rails filled
// the lower half of the picture.
TEST_F(InSight, BackingFromAStallEastOfTheSquareThePlayerIsSeenWholePastTheFences) {
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    // The stalls east of the square, where they stand and which way they face.
    const std::vector<std::pair<Vec3, float>> stalls = ada.Run([&] {
        std::vector<std::pair<Vec3, float>> found;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with("Stall"))
                for (const TerrainData::Instance& stall : prop.instances)
                    if (stall.position.x > 645)
                        found.push_back({stall.position, stall.yaw});
        return found;
    });
    ASSERT_FALSE(stalls.empty());
    // A fence that the picture draws across the player's shins, knees or waist, or within a metre of the eye, where
    // its rails would fill the picture's lower half.
    const auto fenceAcross = [&] {
        return ada.Run([&]() -> std::string {
            const Vec3 eye = Camera::Main()->Position();
            return AskOfTheProps(ada.Position(), [&](const PropCopy& prop) -> std::string {
                if (!prop.kind.ends_with("Fence"))
                    return "";
                for (const auto& [part, up] : {std::pair{"shins", 0.25f}, {"knees", 0.5f}, {"waist", 0.9f}})
                    if (PropField::Meets(prop.mesh, prop.placed, eye, ada.Position() + Axis::Up * up) && prop.Drawn())
                        return fmt::format("the fence at {:.1f} {:.1f} stands across the player's {}",
                                           prop.copy.position.x, prop.copy.position.z, part);
                if (PropField::BesideTheEye(prop.mesh, prop.placed, eye, 1.0f) && prop.Drawn())
                    return fmt::format("the view stands within a metre of the fence at {:.1f} {:.1f}",
                                       prop.copy.position.x, prop.copy.position.z);
                return "";
            });
        });
    };
    const auto fault = [&]() -> std::string {
        std::string found = Seen();
        if (found.empty())
            found = CoveredBelowTheHead(HeadToo);
        return found.empty() ? fenceAcross() : found;
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [stall, yaw] : stalls)
        for (const float rate : {15.0f, 60.0f})
            for (float bearing = 0; bearing < 360; bearing += 30) {
                // Beside the stall on that side, looking at it past the player, who backs away from it.
                const Vec3 at = OnTheGround(stall + AngleAxis(bearing, Axis::Up) * Axis::Forward * 2.6f);
                if (NobodyFitsAt(at, WithWalls))
                    continue;
                const float looking = bearing + 180;
                RunClientsAt(30);
                StandLooking(at, looking, looking);
                RunClientsAt(rate);
                const std::string where = fmt::format("{} fps, {:.0f} degrees round the stall at {:.0f} {:.0f}", rate,
                                                      bearing, stall.x, stall.z);
                SetKey(ada, "s", true);
                Wait(1.5f);
                SetKey(ada, "s", false);
                Wait(0.5f);
                const Vec3 stood = ada.Position();
                KeepPassing(fault(), fmt::format("{}, backed to {:.1f} {:.1f}", where, stood.x, stood.z),
                            "backed-from-a-stall", faults, runs);
                if (rate == 60)
                    ada.Picture(fmt::format("backed-from-the-stall-{}", int(bearing)));
                // Then turned round beside it by the mouse, a sixth of a turn at a time.
                for (int move = 1; move <= 6; ++move) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {60 / degreesAPixel, 0}); });
                    Wait(0.4f);
                    KeepPassing(fault(), fmt::format("{}, backed, turned on {}", where, move * 60),
                                "backed-from-a-stall", faults, runs);
                }
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 140);
}

// In the lane between houses north-east of the town's square, and beside the glade's chest or Bram's cooking fire
// with the thing coming round to the player's back, the mouse turns the view by 300 pixels, in steps of 100 or in one
// sweep, either way in the lane, at a slow rate and a fast one: the view takes the heading that the mouse gave, and
// once it settles it looks down no more than 10 degrees more steeply than in the open.
TEST_F(InSight, TurnedByTheMouseInALaneOrBesideAChestOrAFireTheViewFollowsAndStaysLow) {
    constexpr float degreesAPixel = 60 / (500.0f / 3), turn = 300 * degreesAPixel;
    const Vec3 chest{580, 31, 572};
    const Vec3 fire = ada.Run([] { return Service<World>().FindObject("Cooking Fire")->Position(); });
    const auto onTheGround = [&](float x, float z) {
        return ada.Run([&] {
            const auto ground =
                Physics::Raycast(Vec3(x, 50, z), -Axis::Up, 40, Layers::Mask({"Ground"}), Triggers::Ignore);
            return ground ? ground->point + Axis::Up * 0.2f : Vec3(x, 29.7f, z);
        });
    };
    struct Stop {
        std::string where;
        Vec3 at;
        float from, by;
    };
    std::vector<Stop> stops;
    for (const Vec3& lane : {onTheGround(652, 776), onTheGround(658, 782)})
        for (float heading = 0; heading < 360; heading += 90)
            for (const float way : {-1.0f, 1.0f})
                stops.push_back({fmt::format("in the lane at ({}, {}) from {} degrees", lane.x, lane.z, heading), lane,
                                 heading, way * turn});
    for (const auto& [name, middle, apart] : {std::tuple{"chest", chest, 1.1f}, {"fire", fire, 1.6f}})
        for (float bearing = 0; bearing < 360; bearing += 45)
            stops.push_back({fmt::format("the {} behind, {} degrees round", name, bearing),
                             middle + AngleAxis(bearing, Axis::Up) * Axis::Forward * apart + Axis::Up * 0.2f,
                             bearing - turn, turn});
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const float inTheOpen = LookingDownOnFootInTheOpen();
        for (const auto& [where, at, from, by] : stops) {
            if (NobodyFitsAt(at, WithWalls))
                continue;
            for (const int jumps : {3, 1}) {
                RunClientsAt(30);
                StandLooking(at, from + by, from);
                RunClientsAt(rate);
                for (int jump = 0; jump < jumps; ++jump) {
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {by / degreesAPixel / jumps, 0}); });
                    Wait(0.1f);
                }
                Wait(0.6f);
                ++runs;
                if (rate == 60 && jumps == 1 && by > 0)
                    ada.Picture(fmt::format("turned-{}-{}-{}", int(at.x), int(at.z), int(from)));
                const float heading = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.value; });
                const float down = LookingDown();
                std::string fault;
                if (const float off = DeltaAngle(from + by, heading); std::abs(off) > 2)
                    fault = fmt::format("the heading is {:.0f} degrees off the mouse's", off);
                else if (down > inTheOpen + 10)
                    fault = fmt::format("{:.0f} degrees down against {:.0f} in the open", down, inTheOpen);
                if (!fault.empty())
                    faults.push_back(
                        fmt::format("{} fps, {}, {}: {}", rate, where, jumps == 1 ? "one sweep" : "in steps", fault));
            }
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 60);
}

// Standing at the rim of the town bonfire's stone, with the stone to one side or ahead, looking along the horns either
// way, at a slow rate and a fast one: the bonfire stays drawn wherever all of it stands clear of the way from the eye
// to the player.
TEST_F(ByABonfire, AtItsRimTheStoneBesideOrAheadStaysDrawn) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (float bearing = 0; bearing < 360; bearing += 15)
            for (const float facing : {-20.0f, 0.0f, 20.0f, 160.0f, 180.0f, 200.0f}) {
                // With the stone at their back the view climbs over it, which the tests above hold.
                if (std::abs(DeltaAngle(facing, bearing)) < 60)
                    continue;
                RunClientsAt(30);
                // Pushed out of the stone to its rim, beside the horn.
                StandLooking(TownBonfire + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.3f + Axis::Up * 0.2f,
                             facing, facing);
                RunClientsAt(rate);
                Wait(1);
                ++runs;
                if (const std::string fault = LeftOutThoughClear("H0001_Bonfire"); !fault.empty()) {
                    faults.push_back(fmt::format("at {} frames a second, {} degrees round, facing {}: {}", rate,
                                                 bearing, facing, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("bonfire-rim-{}", faults.size()));
                }
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 196, Exactly);
}

// Standing still within reach of the town's bonfire, the glade's or a berry bush outside the east gate, from a couple
// of steps off to as far as its button is offered, with the view turned by the mouse so that the thing stands at the
// player's back or to either side, at a slow rate and a fast one: while its button is on offer the picture draws it
// wherever all of it stands clear of the way from the eye to the player, and the view keeps the heading that the
// mouse chose rather than swing round to show it.
TEST_F(ByABonfire, WhatOffersItselfStaysDrawnOnTheHeadingTheMouseChose) {
    struct Offering {
        const char* what;
        /// The bonfire's name, or none for the bush nearest `at`.
        const char* name;
        Vec3 at;
        std::vector<const char*> buttons;
        std::initializer_list<float> distances;
    };
    const Offering offerings[] = {
        {"the town's bonfire", "H0001_Bonfire", TownBonfire, {"???", "Restore"}, {1.9f, 2.7f, 3.5f}},
        {"the glade's bonfire", "H0002_Bonfire", GladesBonfire, {"???", "Restore"}, {1.9f, 2.7f, 3.5f}},
        // The middle one of those just out of the east gate.
        {"a berry bush", nullptr, {704, 29.5f, 745}, {"Pick Berries"}, {1.9f, 2.4f, 2.9f}},
    };
    const float degreesAPixel = ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.maxSpeed; });
    const auto heading = [&] {
        return ada.Run([&] { return ada.Player()->PlayerCamera->currentCamera->xAxis.value; });
    };
    std::vector<std::string> faults;
    int offered = 0;
    std::set<std::pair<std::string, float>> pictured;
    for (Offering offering : offerings) {
        // The bushes come to the player's world as they come near.
        StandLooking(OnTheGround(offering.at + Vec3(6, 0, 0)), 0, 0);
        const Ref<Object> drawn = ada.Run([&] {
            if (offering.name)
                return Called(offering.name);
            Ref<Object> nearest;
            for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>())
                if (node->ItemID() == "M0005" &&
                    (!nearest || Distance(node->Position(), offering.at) < Distance(nearest->Position(), offering.at)))
                    nearest = node->GetObject();
            return nearest;
        });
        ASSERT_TRUE(drawn) << offering.what;
        offering.at = ada.Run([&] { return drawn->Position(); });
        for (const float rate : {15.0f, 60.0f})
            for (const auto& [bearing, apart, at] : RoundTheBonfire(offering.distances, offering.at, 60))
                // At the player's back, and at either side of the way from the eye to them.
                for (const float aside : {0.0f, 50.0f, -50.0f}) {
                    RunClientsAt(30);
                    const float looking = bearing + aside;
                    StandLooking(at, looking, looking - 30);
                    RunClientsAt(rate);
                    ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {30 / degreesAPixel, 0}); });
                    Step();
                    const float chosen = heading();
                    Wait(1);
                    const bool offers =
                        std::ranges::any_of(offering.buttons, [&](const char* button) { return ada.Sees(button); });
                    offered += offers;
                    std::string fault;
                    for (int frame = 0; frame < int(rate / 2) && fault.empty(); ++frame) {
                        Step();
                        if (const float turned = DeltaAngle(chosen, heading()); std::abs(turned) > 1)
                            fault = fmt::format("the view swung {:.0f} degrees from the mouse's heading", turned);
                        else if (offers)
                            fault = LeftOutThoughClear(drawn);
                    }
                    // Each at the offer's edge, at the player's back and beside them, as a newcomer finds it.
                    if (rate == 60 && apart == *std::prev(offering.distances.end()) &&
                        pictured.insert({offering.what, aside}).second)
                        ada.Picture(
                            fmt::format("on-offer-{}-turned-{}", offering.name ? offering.name : "bush", aside));
                    if (!fault.empty()) {
                        faults.push_back(
                            fmt::format("{} at {} frames a second, {} m off at {} degrees round, the "
                                        "view {} aside: {}",
                                        offering.what, rate, apart, bearing, aside, fault));
                        if (faults.size() <= 4)
                            ada.Picture(fmt::format("on-offer-left-out-{}", faults.size()));
                    }
                }
    }
    RunClientsAt(30);
    EXPECT_GT(offered, 150);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << offered << " offers:\n"
                                << fmt::format("{}", fmt::join(faults, "\n"));
}

namespace {

/// Where a newcomer in their first hour turned the view, standing still, so that its orbit lay in a tree's crown over
/// the glade: the player stands at `at`, and the view is turned to `heading` by the mouse.
constexpr Met UnderTheCrowns[] = {
    {"the glade west of Wren", {587, 31, 594}, 135},
    {"the glade north of Wren", {593, 31, 596}, 135},
    {"the glade south-east of its arch", {601, 31, 594}, 225},
};
/// The same on foot, with its orbit in the tent south-west of the glade's ring or the goods beside it, along their
/// sides and at their corners: a horse finds no room at some of them.
constexpr Met BesideTheTent[] = {
    {"the tent's south side", {576.5f, 31, 567}, 270},
    {"the tent's south side, looking along it", {575, 31, 567}, 150},
    {"the tent's south-east corner", {578, 31, 565.5f}, 210},
    {"the tent's east side", {578, 31, 570}, 120},
    {"the tent's north-east corner", {579.5f, 31, 568.5f}, 30},
    {"the tent's north side", {572, 31, 573}, 300},
    {"the tent's north-west corner", {573.5f, 31, 573}, 270},
    {"the goods beside the tent", {581, 31, 567}, 90},
};

}  // namespace

// Turned by the mouse so that its orbit lies in a tree's crown or a tent, on foot and in the saddle, the view looks at
// the player as from its orbit, down no more steeply than it looks in the open, rather than rise over the crown or the
// cloth and look down on them as from a tower, with no horizon; and it shows them whole from a way off.
TEST_F(InSight, WithATreesCrownOrATentWhereTheViewWouldStandItKeepsItsOwnTilt) {
    // In the saddle, the horse brought there first and mounted from its side.
    const auto standAt = [&](Vec3 ground, float facing, bool riding) {
        if (!riding) {
            Stand(ada, ground, facing);
            return true;
        }
        return RideAt(ground, facing);
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const bool riding : {false, true})
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            // How steeply it looks down in the open, at the same tilt.
            standAt(OpenGround, 0, riding);
            Wait(0.5f);
            const float inTheOpen = LookingDown();
            for (const auto& [what, at, heading] : UnderTheCrowns) {
                if (riding)
                    GetOff();
                if (!standAt(OnTheGround(at), heading - 60, riding)) {
                    faults.push_back(fmt::format("{} fps, {}: the player could not mount the horse", rate, what));
                    continue;
                }
                KeepPassing(TurnedByTheMouseTo(heading, inTheOpen),
                            fmt::format("{} fps{}, {}", rate, riding ? ", riding" : "", what), "under-the-crowns",
                            faults, runs);
            }
            if (!riding)
                for (const auto& [what, at, heading] : BesideTheTent) {
                    Stand(ada, OnTheGround(at), heading - 60);
                    KeepPassing(TurnedByTheMouseTo(heading, inTheOpen), fmt::format("{} fps, {}", rate, what),
                                "beside-the-tent", faults, runs);
                }
            if (riding)
                GetOff();
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 28, Exactly);
}

namespace {

/// Where a newcomer cut timber north of the town with the next banded tree a step or two at their back, so that the
/// view's orbit lay in its crown: the tree cut, and the bearing from it at which the player stands facing it.
constexpr struct {
    const char* what;
    Vec3 tree;
    float bearing;
} BetweenTheTimberTrees[] = {
    {"west of the north-east tree", {632, 31.94f, 845}, 270},
    {"east of the north-west tree", {628, 31.82f, 845}, 90},
};

}  // namespace

// Cutting a banded tree with the next one at their back, the heading set by the game or turned there by the mouse, at
// a slow rate and a fast one: before the cut and after it the view looks at the player from a way off, no more steeply
// than in the open, rather than rise over the trunk behind into its crown or come down close over a shoulder.
TEST_F(InSight, CuttingTimberWithTheNextTreeAtTheirBackTheViewKeepsOutOfItsCrown) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const float inTheOpen = LookingDownOnFootInTheOpen();
        for (const auto& [what, tree, bearing] : BetweenTheTimberTrees)
            for (const bool byTheMouse : {false, true}) {
                const float facing = bearing + 180;
                StandLooking(OnTheGround(tree + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.3f), facing, facing);
                if (byTheMouse)
                    TurnByTheMouseTo(facing);
                Wait(0.5f);
                const std::string label = fmt::format("{} fps, {}, {}", rate, what,
                                                      byTheMouse ? "turned by the mouse" : "as the game set it");
                KeepPassing(NotSeenWholeFromAsHighAs(inTheOpen), label + ", before the cut", "by-the-timber", faults,
                            runs);
                ada.Key("f");
                Wait(6);
                const bool felled = ada.Run([&] {
                    return std::ranges::any_of(
                        Service<World>().FindComponents<InteractObject>(),
                        [&](const auto& node) { return Distance(node->Position(), tree) < 0.5f && node->IsInValid; });
                });
                KeepPassing(felled ? NotSeenWholeFromAsHighAs(inTheOpen) : "the tree was not felled",
                            label + ", after it", "by-the-timber", faults, runs);
                if (rate == 60)
                    ada.Picture(fmt::format("by-the-timber-felled-{}-{}", bearing, byTheMouse ? "turned" : "set"));
                // Till it grows again.
                Wait(30);
            }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 16, Exactly);
}

// In the saddle on the meadow, on the road inside the south gate and beside the town wall by it, the view turned by
// the mouse every way looks down no more steeply than it does in the open and shows the rider whole from a way off,
// the horse under them not taken for someone in its way.
TEST_F(InSight, InTheSaddleInTheOpenAndByTheTownWallTheViewKeepsItsTiltAndTheRiderWhole) {
    const struct {
        const char* where;
        Vec3 at;
        float facing;
    } places[] = {
        {"the meadow", {695, 29.1f, 660}, 0},
        {"the road inside the south gate", {640, 29.5f, 795}, 180},
        // As far off the wall as lets the rider climb down beside the horse, on the town's side.
        {"by the town wall",
         Vec3(663, 29.5f, 796.8f) + Normalized(Flattened(Vec3(640, 0, 757) - Vec3(663, 0, 796.8f))) * 2.5f, -60}};
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f}) {
        RunClientsAt(rate);
        const std::optional<float> inTheOpen = LookingDownInTheSaddleInTheOpen();
        if (!inTheOpen) {
            faults.push_back(fmt::format("{} fps, in the open: the player could not mount the horse", rate));
            continue;
        }
        for (const auto& [where, at, facing] : places) {
            if (!RideAt(OnTheGround(at), facing)) {
                faults.push_back(fmt::format("{} fps, {}: the player could not mount the horse", rate, where));
                continue;
            }
            for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
                std::string fault = TurnedByTheMouseTo(heading, *inTheOpen);
                if (fault.empty())
                    fault = HorseHidden();
                KeepPassing(fault, fmt::format("{} fps, {}, turned to {}", rate, where, heading), "in-the-saddle",
                            faults, runs);
            }
            GetOff();
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 24, Exactly);
}

// Mounting the horse at the south gate from either side, its head or its rump, with the view turned by the mouse
// every way: from a moment after the key, in every frame of the climb and after it, at a slow rate and a fast one,
// the rider and the horse are both in the picture, neither left out of it as someone the view looks past.
TEST_F(InSight, MountingTheHorseTheRiderAndTheHorseStayInThePicture) {
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    const Vec3 stands = ada.Run([&] { return horse->Position(); });
    std::vector<std::string> faults;
    int runs = 0;
    for (const float rate : {15.0f, 60.0f})
        for (float bearing = 0; bearing < 360; bearing += 45)
            for (const float heading : {0.0f, 90.0f, 180.0f, 270.0f}) {
                RunClientsAt(rate);
                ada.Run([&] { horse->SetPosition(stands); });
                const Vec3 at = OnTheGround(stands + AngleAxis(bearing, Axis::Up) * Axis::Forward * 1.5f);
                if (NobodyFitsAt(at, WithWalls))
                    continue;
                StandLooking(at, heading, heading - 40);
                ada.Run([] { Service<Input>().MoveMouse({600, 400}, {110, 0}); });
                Wait(0.5f);
                if (!Movement(ada).isMountable)
                    continue;
                ++runs;
                ada.Key("f");
                std::string fault;
                // Every frame of the climb and a second after it, so that each run ends in the saddle.
                for (int frame = 0; frame < int(rate * 3); ++frame) {
                    Step();
                    if (frame < int(rate / 4) || !fault.empty())
                        continue;
                    fault = ada.Run([&]() -> std::string {
                        const Ref<Camera> view = Camera::Main();
                        for (const auto& [who, body] :
                             {std::pair{"the rider", Ref(ada.Player()->GetObject())}, std::pair{"the horse", horse}}) {
                            const auto holds = [&](const Ref<Object>& left) { return left && body->IsWithin(*left); };
                            if (holds(view->hidden) || holds(view->seenPast) ||
                                std::ranges::any_of(view->sceneryLeftOut, holds))
                                return fmt::format("frame {}: {} is left out of the picture", frame, who);
                            if (!OnScreen(body->Position()))
                                return fmt::format("frame {}: {} is off the screen", frame, who);
                        }
                        return "";
                    });
                }
                if (!fault.empty()) {
                    faults.push_back(fmt::format("{} fps, {} degrees round the horse, the view turned to {}: {}", rate,
                                                 bearing, heading, fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("mounting-{}", faults.size()));
                }
                ada.Key("f");
                Wait(2.6f);
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

namespace {

/// Where a newcomer walked past a prop that then stood beside the eye, low at a bottom corner of the picture, where the
/// stick and the fight's buttons are: the signpost inside the south gate, its arrows at the height of the eye, from
/// each side; a lamp post and a barrel by the goods on the way into the square, the bench by the fountain, the barrels
/// by Elder Maud's stall, the cooking pot, and the glade's tent and the crates beside it.
constexpr Met OverTheControlsFrom[] = {
    {"the signpost inside the south gate, going north", {645, 29.5f, 703}, 0},
    {"the signpost inside the south gate, going east", {645, 29.5f, 703}, 90},
    {"the signpost inside the south gate, going south-west", {645, 29.5f, 703}, 225},
    {"the signpost inside the south gate, going north-west", {645, 29.5f, 703}, 315},
    {"the lamp post on the way into the square", {643.6f, 29.5f, 739.9f}, 270},
    {"the barrel by the goods west of the square", {626.5f, 29.5f, 749.2f}, 180},
    {"the bench by the fountain", {644, 29.5f, 761}, 45},
    {"the barrels by Elder Maud's stall", {654.3f, 29.5f, 763.3f}, 330},
    {"the cooking pot", {627, 29.5f, 763}, 90},
    {"the glade's tent", {575, 31, 571}, 330},
    {"the crates by the tent", {579, 31, 567}, 0},
};

}  // namespace

// Walking on past a prop that then stands beside the eye, at a slow rate and a fast one, the picture lays no wall of
// wood or stone under the stick or the fight's main button: nothing drawn within 2.5 m of the eye covers more than a
// third of either; nor does leaving it out leave out the player or the houses, towers and gates about them.
TEST_F(InSight, PastAPropBesideTheEyeNothingNearCoversTheStickOrTheFightButtons) {
    const Past past{.lanesStay = true, .mostOfAControl = 1 / 3.0f};
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : OverTheControlsFrom)
        for (const float rate : {15.0f, 60.0f})
            for (const float ahead : {3.5f, 4.5f})
                for (const float aside : {-1.2f, 1.2f})
                    KeepPassing(PassingBy(at, heading, rate, ahead, aside, std::nullopt, past),
                                fmt::format("{} fps, {} {} m behind, {} m aside", rate, what, ahead, aside),
                                "over-the-controls", faults, runs);
    RunClientsAt(30);
    // The place 3.5 m on from the barrel by the goods west of the square and 1.2 m to the left takes a body, at both
    // rates, since a heap stops bodies at its barrels and crates: the one box that held the whole heap stood over
    // ground there with nothing drawn on it. Every place by Elder Maud's barrels takes a body at both rates, the porter
    // on his round through the square being clear of them as each is tried.
    ExpectNoFaults(faults, runs, 82, Exactly);
}

namespace {

/// Where a newcomer stood with a bush or a lamp post a step behind them and turned the view round by the mouse, so
/// that the view came in close over it: the bush in the alley north-east of the square and the one by Elder Maud, and
/// the lamp posts by the notice board and by the smithy.
constexpr Met AtTheBackOf[] = {
    {"the bush in the alley north-east of the square", {657.4f, 29.5f, 767.9f}, 0},
    {"the bush by Elder Maud", {649.96f, 29.5f, 772.94f}, 0},
    {"the lamp post by the notice board", {643.6f, 29.5f, 774.1f}, 0},
    {"the lamp post by the smithy", {657.1f, 29.5f, 753.4f}, 0},
};

}  // namespace

// A step from a bush or a lamp post at their back, with the view turned by the mouse round to where it stands, from
// every side, at a slow rate and a fast one: the leaves or the post drawn within 2.5 m of the eye cover no more than a
// third of the stick or the fight's main button, and the player is seen whole.
TEST_F(InSight, TurnedByTheMouseOverABushOrALampPostAtTheirBackNothingNearCoversTheStickOrTheFightButtons) {
    const Past past{.byTheMouse = true};
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, unused] : AtTheBackOf)
        for (const float rate : {15.0f, 60.0f})
            for (float heading = 0; heading < 360; heading += 60)
                for (const float ahead : {1.0f, 1.5f})
                    for (const float aside : {-1.2f, 0.0f, 1.2f}) {
                        std::optional<std::string> fault =
                            PassingBy(at, heading, rate, ahead, aside, std::nullopt, past);
                        for (const std::string_view kind : {"Bush", "Lamp"})
                            if (fault && fault->empty())
                                fault = OverTheControls(at, 2.5f, 1 / 3.0f, ThumbControls, kind);
                        KeepPassing(fault,
                                    fmt::format("{} fps, {} {} m behind, {} m aside, turned to {}", rate, what, ahead,
                                                aside, heading),
                                    "over-the-controls-by-the-mouse", faults, runs);
                    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 200);
}

namespace {

/// Undergrowth as tall as the knees that a newcomer turned the view by the mouse past, so that it stood beside the eye:
/// the kind, a point near where it grows (the copy nearest it is taken) and the headings of the view.
struct Undergrowth {
    const char* what;
    const char* kind;
    Vec3 near;
    std::array<float, 2> headings;
};
constexpr Undergrowth TurnedPastUndergrowth[] = {
    {"a fern in the glade", "#Fern", {583, 31, 575}, {0, 180}},
    {"the wheat east of the town", "#Wheat", {772, 29, 722}, {90, 300}},
};
/// Points of the 1280 by 720 picture, from its top left, over the display's bottom panels: the stick, the sprinting
/// button, the chat button, the quick slots, the block button and the fight's main button.
constexpr Vec2 OverTheBottomPanels[] = {{167, 553}, {427, 643}, {640, 617}, {777, 643}, {897, 643}, {1106, 566}};

}  // namespace

// Turned by the mouse so that a fern or the wheat stands beside the eye, where the line through one of the display's
// bottom panels comes down to it, at a slow rate and a fast one, the picture spreads no fronds within 2.5 m of the eye
// over more than a third of any of those panels, and the player stays whole in it.
TEST_F(InSight, TurnedPastTallUndergrowthItsFrondsStayOffTheBottomPanels) {
    std::vector<std::string> faults;
    int runs = 0;
    // The view looks along the ground, as it does after the player turned it up to see ahead.
    const auto turnTo = [&](Vec3 player, float heading) {
        StandLooking(player, heading, heading);
        ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = 0.1f; });
        TurnByTheMouseTo(heading);
    };
    for (const auto& [what, kind, near, headings] : TurnedPastUndergrowth) {
        const Vec3 at = ada.Run([&] {
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            Vec3 nearest = near + Vec3(1000);
            for (const TerrainData::Prop& prop : island->props)
                if (prop.mesh.Name().ends_with(kind))
                    for (const TerrainData::Instance& copy : prop.instances)
                        if (Distance(copy.position, near) < Distance(nearest, near))
                            nearest = copy.position;
            return nearest;
        });
        for (const float rate : {15.0f, 60.0f})
            for (const float heading : headings)
                for (const Vec2& panel : OverTheBottomPanels) {
                    RunClientsAt(rate);
                    // Where the line through the panel comes down to the plant's middle, from a view turned so some
                    // metres past it; the player is moved on by as much as that misses it.
                    const Vec3 first = OnTheGround(at + AngleAxis(heading, Axis::Up) * Vec3(0, 0, 4)) + Axis::Up * 0.1f;
                    turnTo(first, heading);
                    const Vec3 met = ada.Run([&] {
                        const auto ray = Camera::Main()->ScreenToRay(Vec2(panel.x, 720 - panel.y) *
                                                                     Service<Screen>().Size() / Vec2(1280, 720));
                        const Vec3 way = Normalized(ray.direction);
                        return ray.origin + way * ((at.y + 0.4f - ray.origin.y) / std::min(way.y, -0.05f));
                    });
                    const Vec3 player = OnTheGround(first + Flattened(at - met)) + Axis::Up * 0.1f;
                    if (Distance(met, ada.Run([] { return Camera::Main()->Position(); })) > 3 ||
                        NobodyFitsAt(player, WithWalls))
                        continue;
                    turnTo(player, heading);
                    if (panel.x == OverTheBottomPanels[0].x)
                        ada.Picture(fmt::format("undergrowth-{}-{}-{}", kind + 1, rate, heading));
                    std::string fault = CoveredBelowTheHead(HeadToo);
                    if (fault.empty())
                        fault = OverTheControls(at, 2.5f, 1 / 3.0f, BottomPanels, kind);
                    KeepPassing(
                        fault,
                        fmt::format("{} fps, {}, turned to {}, over {} {}", rate, what, heading, panel.x, panel.y),
                        "undergrowth", faults, runs);
                }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 48, Exactly);
}

namespace {

/// Where a newcomer walked along the town wall inside it, a few metres from a tower beside a gate, a metre or two off
/// the wall, and the heading along it, with the view on its orbit and the wall's next stretch beside the eye.
constexpr Met AlongTheTownWall[] = {
    {"west of the south gate's east tower, going west", {649.9f, 29.5f, 799.9f}, -78},
    {"west of the south gate's east tower, further on", {651.7f, 29.5f, 799.4f}, -76},
    {"further from the south gate's east tower, going west", {653.6f, 29.5f, 798.9f}, -73},
    {"further from the south gate's east tower, going east", {653.6f, 29.5f, 798.9f}, 107},
    {"north of the east gate's north tower, going south", {682.9f, 29.5f, 766.9f}, 168},
    {"north of the east gate's north tower, further on", {681.9f, 29.5f, 770.6f}, 163},
    {"north of the east gate's north tower, going north", {682.8f, 29.5f, 770.9f}, -17},
    {"south of the east gate's south tower, going north", {681.9f, 29.5f, 743.4f}, 17},
};

}  // namespace

// Walking along the town wall inside it by a tower, at a slow rate and a fast one, the wall's next stretch beside the
// eye stays drawn, as the lane's own side, but covers no more than a third of the stick or the fight's main button.
TEST_F(InSight, AlongTheTownWallByATowerItsStoneStaysOffTheStickAndTheFightButtons) {
    const Past past{.most = 1, .mostOfSomeone = 1, .lanesStay = true, .mostOfAControl = 1 / 3.0f};
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading] : AlongTheTownWall)
        for (const float rate : {15.0f, 60.0f})
            KeepPassing(PassingBy(at, heading, rate, 0, 0, std::nullopt, past), fmt::format("{} fps, {}", rate, what),
                        "along-the-wall", faults, runs);
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 16, Exactly);
}

namespace {

/// Where a newcomer stepped from beside a tower by the town wall to a few metres further along it, by a gap where a
/// road passes through, and looked into the town from there: the view's orbit lies out through the gap, with the end of
/// the wall beside the eye. Each place is its bearing from the middle of the town, metres from it and the view's
/// heading from looking straight into the town.
struct AlongAGap {
    const char* what;
    float bearing, out, turned;
};
constexpr std::pair<AlongAGap, AlongAGap> StepsToAGap[] = {
    {{"by the south gate's east tower", 15, 44.3f, -45}, {"into the town by the gap east of it", 18, 42.3f, 0}},
    {{"by the east gate's north tower", 68, 44.3f, -45}, {"into the town by the gap north of it", 72, 42.3f, 0}},
    {{"by the north gate's west tower", 195, 44.3f, -45}, {"into the town by the gap west of it", 198, 42.3f, 0}},
    {{"by the west gate's south tower", 248, 44.3f, -45}, {"into the town by the gap south of it", 252, 42.3f, 0}},
};

}  // namespace

// Stepping along the town wall to a gap in it and looking into the town, at a slow rate and a fast one, the end of the
// wall beside the eye stays drawn but covers no more than a third of the stick or the fight's main button: the eye
// comes in past it rather than stand out through the gap.
TEST_F(InSight, LookingInByAGapInTheTownWallItsEndStaysOffTheStickAndTheFightButtons) {
    constexpr Vec3 town{640, 29.5f, 757};
    const Past past{.most = 1, .mostOfSomeone = 1, .lanesStay = true, .mostOfAControl = 1 / 3.0f};
    const auto passing = [&](const AlongAGap& at, float rate) {
        return PassingBy(town + AngleAxis(at.bearing, Axis::Up) * Axis::Forward * at.out, at.bearing + 180 + at.turned,
                         rate, 0, 0, std::nullopt, past);
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [from, to] : StepsToAGap)
        for (const float rate : {15.0f, 60.0f}) {
            passing(from, rate);
            KeepPassing(passing(to, rate), fmt::format("{} fps, from {} {}", rate, from.what, to.what), "by-a-gap",
                        faults, runs);
        }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 8, Exactly);
}

namespace {

/// Where a newcomer stood a step or two from a tower beside a gate, with the tower at their back or to one side, the
/// heading of the view there, whose orbit lies inside the tower, and its tilt where it was turned up high, over the
/// gate beside the tower or level with the spire's eaves.
struct ByTheWalls {
    const char* what;
    Vec3 at;
    float heading;
    std::optional<float> tilt;
};
const ByTheWalls ByATower[] = {
    {"north of the south gate's east tower, looking north", {646.4f, 29.5f, 807.1f}, 0, {}},
    {"east of the east gate's north tower, looking east", {690.1f, 29.5f, 763.4f}, 90, {}},
    {"south of the east gate's south tower, looking south", {685.6f, 29.5f, 746.1f}, 180, {}},
    {"south-west of the north gate's east tower, looking north-west", {643.2f, 29.5f, 708.3f}, 315, {}},
    {"north of the west gate's north tower, looking north", {594.4f, 29.5f, 755.1f}, 0, {}},
    {"east of the north gate's east tower, the view along the wall", {649.7f, 29.5f, 712.0f}, 120, {}},
    {"south-east of the west gate's south tower, the view along the wall", {595.6f, 29.5f, 760.3f}, 200, {}},
    {"east of the east gate's south tower, the view turned up high", {689.8f, 29.5f, 762.7f}, 60, 1},
    {"east of the east gate's north tower, the view turned up high", {689.8f, 29.5f, 751.3f}, 120, 1},
    {"west of the west gate's north tower, the view turned up high", {590.2f, 29.5f, 751.3f}, -120, 1},
    {"west of the west gate's south tower, the view turned up high", {590.2f, 29.5f, 762.7f}, -60, 1},
    {"inside the south gate by its east tower, the view turned up high", {643.5f, 29.5f, 804.2f}, -20, 1},
    {"inside the east gate by its north tower, the view turned up high", {685.6f, 29.5f, 760.1f}, 220, 1},
    {"outside the east gate by its north tower, the view turned up high", {685.6f, 29.5f, 754.9f}, 0, 1},
};

}  // namespace

// A step or two from a tower of the town wall, with the view's orbit inside it or turned up high beside it, at a slow
// rate and a fast one: the tower and the gate beside it stay in the picture, which never looks through them, and the
// player is still seen.
TEST_F(InSight, ByATowerTheTowerStaysInThePicture) {
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, at, heading, tilt] : ByATower)
        for (const float rate : {15.0f, 60.0f})
            for (const bool facingTheView : {false, true}) {
                RunClientsAt(rate);
                StandLooking(OnTheGround(at), facingTheView ? heading + 180 : heading, heading);
                if (tilt)
                    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->yAxis.value = *tilt; });
                Wait(0.6f);
                ++runs;
                std::string fault = TownWallsLeftOut();
                if (fault.empty())
                    fault = Seen();
                if (!fault.empty()) {
                    faults.push_back(
                        fmt::format("{} fps, {}{}: {}", rate, what, facingTheView ? ", facing it" : "", fault));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("by-a-tower-{}", faults.size()));
                }
            }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 56, Exactly);
}

namespace {

/// The middle of the west gate and of the south gate, beside each of which a tower stands either side, and the heading
/// that looks out of the town there.
constexpr Met Gates[] = {
    {"the west gate", {597, 29.5f, 756}, 270},
    {"the south gate", {639, 29.5f, 714}, 180},
};

}  // namespace

// Backed against a tower of the west or the south gate outside the town, straight out from it, round its face away
// from the gate or towards it, between it and the gate, with the view looking away from it and its orbit inside it,
// held still or turned there by the mouse, at a slow rate and a fast one: the player is seen whole from a way off and
// from a sane height, and the tower stays in the picture, never looked through.
TEST_F(InSight, BackedAgainstAGateTowerOutsideThePlayerIsSeenWholeFromASaneHeight) {
    constexpr float steepest = 40;
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [gate, middle, outwards] : Gates) {
        const std::vector<Vec3> towers = ada.Run([&] {
            std::vector<Vec3> near;
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            for (const TerrainData::Prop& prop : island->props)
                if (prop.mesh.Name().ends_with("Tower"))
                    for (const TerrainData::Instance& instance : prop.instances)
                        if (Distance(Flattened(instance.position), Flattened(middle)) < 12)
                            near.push_back(instance.position);
            return near;
        });
        ASSERT_EQ(towers.size(), 2u) << gate;
        for (const Vec3& tower : towers) {
            // Where one stands backed up to the tower, looking along `heading`.
            const auto backedUp = [&](float heading) {
                const Vec3 out = AngleAxis(heading, Axis::Up) * Axis::Forward;
                const Vec3 start = OnTheGround(tower + out * 6.5f);
                const auto [met, within] = ada.Run([&] {
                    const auto hit = Physics::SphereCast(start + Axis::Up, 0.3f, -out, 6.5f,
                                                         Layers::Mask({"Default", "Wall"}), Triggers::Ignore);
                    return hit ? std::pair{hit->distance, Distance(Flattened(hit->point), Flattened(tower))}
                               : std::pair{-1.0f, 0.0f};
                });
                EXPECT_GT(met, 0) << gate << ": nothing met from " << start.x << " " << start.z;
                EXPECT_LT(within, 5) << gate << ": something else met from " << start.x << " " << start.z;
                return OnTheGround(start - out * std::max(0.0f, met - 0.15f));
            };
            const float awayFromTheGate =
                Distance(backedUp(outwards + 25), middle) > Distance(backedUp(outwards - 25), middle) ? 1.0f : -1.0f;
            for (const float round : {-25.0f, 0.0f, 25.0f, 50.0f}) {
                const float heading = outwards + round * awayFromTheGate;
                const Vec3 at = backedUp(heading);
                const std::string what = fmt::format(
                    "{}, the tower at {:.0f} {:.0f}, backed up to it at {:.1f} {:.1f}, "
                    "looking {}",
                    gate, tower.x, tower.z, at.x, at.z, heading);
                for (const float rate : {15.0f, 60.0f})
                    for (const bool byTheMouse : {false, true}) {
                        RunClientsAt(rate);
                        StandLooking(at, heading, heading);
                        if (byTheMouse)
                            TurnByTheMouseTo(heading);
                        else
                            Wait(0.6f);
                        std::string fault = NotSeenWholeFromAWayOff();
                        if (const float down = LookingDown(); fault.empty() && down > steepest)
                            fault = fmt::format("it looks {:.0f} degrees down", down);
                        if (fault.empty())
                            fault = TownWallsLeftOut();
                        if (!fault.empty())
                            fault += fmt::format(
                                " ({:.0f} degrees down, the eye {:.2f} m over the head)", LookingDown(),
                                ada.Run([] { return Camera::Main()->Position().y; }) - (ada.Position().y + 1.8f));
                        KeepPassing(fault, fmt::format("{} fps, {}{}", rate, what, byTheMouse ? ", by the mouse" : ""),
                                    "gate-tower", faults, runs);
                    }
            }
        }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 64, Exactly);
}

namespace {

/// Where a newcomer found the horse standing with its head against something: the signpost outside the south gate,
/// met from six sides, a fence between the houses on the east street, the front of the tall house up the first street,
/// the blossom tree by the inn's north end, and open ground in the meadow. The horse walks from `at` along `heading`
/// until its head meets it, and stands there.
constexpr Met HorseStandsAgainst[] = {
    {"the signpost outside the south gate, from the south", {645, 29.5f, 695}, 0},
    {"the signpost outside the south gate, from the west", {637, 29.5f, 703}, 90},
    {"the signpost outside the south gate, from the north", {645, 29.5f, 711}, 180},
    {"the signpost outside the south gate, from the east", {653, 29.5f, 703}, 270},
    {"the signpost outside the south gate, from the north-east", {650.7f, 29.5f, 708.7f}, 225},
    {"the signpost outside the south gate, from the north-west", {639.3f, 29.5f, 708.7f}, 135},
    {"the fence in the gap between the houses on the east street", {667, 29.5f, 745}, 0},
    {"the tall house's front up the first street", {639.6f, 29.5f, 726.6f}, 45},
    {"the blossom tree by the inn's north end", {630, 29.5f, 776}, 270},
    {"open ground in the meadow", {695, 29.1f, 660}, 0},
};

}  // namespace

// With the horse standing, its head against a signpost, a fence, a house front or a tree, or in the open, a player
// who walks up to it from any side where they fit, with the view behind them, and mounts it by the key: once in the
// saddle, at a slow rate and a fast one, the rider and the horse are seen whole from a way off, and from no higher than
// the view rides in the open, rather than from close over the rider looking down, or with the rider's head over the
// picture's top.
TEST_F(InSight, MountedByTheKeyBesideAPostAFenceAWallOrATreeTheRiderIsSeenWholeFromASaneHeight) {
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    RunClientsAt(30);
    const std::optional<float> inTheOpen = LookingDownInTheSaddleInTheOpen();
    if (!inTheOpen)
        FAIL() << "the player could not mount the horse in the open";
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, from, towards] : HorseStandsAgainst) {
        const Vec3 way = AngleAxis(towards, Axis::Up) * Axis::Forward, start = OnTheGround(from);
        // The horse's head reaches some 1.3 m ahead of its middle, over a post's, a trunk's or a wall's foot.
        constexpr float headReach = 1.5f;
        const float met = ada.Run([&] {
            const auto hit =
                Physics::Raycast(start + Axis::Up * 0.5f, way, 12, Layers::Mask({"Default", "Wall"}), Triggers::Ignore);
            return hit ? hit->distance : 12.0f;
        });
        const Vec3 stands = OnTheGround(start + way * std::max(0.0f, met - headReach));
        const Vec3 neck = stands + way * 0.8f;
        for (float side = 0; side < 360; side += 30)
            for (const float rate : {15.0f, 60.0f}) {
                RunClientsAt(rate);
                ada.Run([&] {
                    horse->SetPosition(stands);
                    horse->SetRotation(AngleAxis(towards, Axis::Up));
                });
                const Vec3 at = OnTheGround(neck + AngleAxis(towards + side, Axis::Up) * Axis::Forward * 1.9f);
                if (NobodyFitsAt(at, WithWalls))
                    continue;
                const float facing = Yaw(Flattened(neck - at));
                StandLooking(at, facing, facing);
                Wait(0.5f);
                if (!Movement(ada).isMountable)
                    continue;
                ada.Key("f");
                Wait(3);
                const std::string fault =
                    Movement(ada).isRiding ? NotSeenWholeFromAsHighAs(*inTheOpen) : "not in the saddle";
                KeepPassing(fault, fmt::format("{} fps, {}, walked up from {} degrees round", rate, what, side),
                            "mounted-by", faults, runs);
                GetOff();
            }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 120);
}

// Ridden by the keys into a tower of the west or the south gate from outside, head on and from either side, and held
// there with the key down and then let go, at a slow rate and a fast one: the rider and the horse are seen whole from a
// way off, and from no higher than the view rides in the open.
TEST_F(InSight, RiddenIntoAGateTowerTheRiderIsSeenWholeFromASaneHeight) {
    const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
    RunClientsAt(30);
    const std::optional<float> inTheOpen = LookingDownInTheSaddleInTheOpen();
    if (!inTheOpen)
        FAIL() << "the player could not mount the horse in the open";
    std::vector<std::string> faults;
    int runs = 0;
    const auto fault = [&] { return NotSeenWholeFromAsHighAs(*inTheOpen); };
    for (const auto& [gate, middle, outwards] : Gates) {
        const std::vector<Vec3> towers = ada.Run([&] {
            std::vector<Vec3> near;
            const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
            for (const TerrainData::Prop& prop : island->props)
                if (prop.mesh.Name().ends_with("Tower"))
                    for (const TerrainData::Instance& instance : prop.instances)
                        if (Distance(Flattened(instance.position), Flattened(middle)) < 12)
                            near.push_back(instance.position);
            return near;
        });
        ASSERT_EQ(towers.size(), 2u) << gate;
        for (const Vec3& tower : towers)
            for (const float round : {-25.0f, 0.0f, 25.0f})
                for (const float rate : {15.0f, 60.0f}) {
                    RunClientsAt(rate);
                    const float from = outwards + round;
                    const Vec3 start = OnTheGround(tower + AngleAxis(from, Axis::Up) * Axis::Forward * 9.0f);
                    const std::string what =
                        fmt::format("{} fps, {}, the tower at {:.0f} {:.0f}, ridden in from {:.0f} degrees", rate, gate,
                                    tower.x, tower.z, from);
                    if (!RideAt(start, from + 180)) {
                        faults.push_back(what + ": the player could not mount the horse");
                        continue;
                    }
                    ada.Run([&] { ada.Player()->PlayerCamera->currentCamera->xAxis.value = from + 180; });
                    Wait(0.5f);
                    SetKey(ada, "w", true);
                    Wait(5);
                    const float reached =
                        Distance(Flattened(ada.Run([&] { return horse->Position(); })), Flattened(tower));
                    // A round tower met a little off its middle may turn the horse aside along it and on through
                    // the gate: that ride says nothing of the view against it.
                    if (reached < 6) {
                        KeepPassing(fault(), what + ", pressed against it", "ridden-into-a-tower", faults, runs);
                        SetKey(ada, "w", false);
                        Wait(1);
                        KeepPassing(fault(), what + ", stopped there", "ridden-into-a-tower", faults, runs);
                    }
                    SetKey(ada, "w", false);
                    GetOff();
                }
    }
    RunClientsAt(30);
    ExpectNoFaults(faults, runs, 40);
}

namespace {

/// Places where the view behind a newcomer was seen pressed in close or looking steeply down: a spot to walk past on
/// every heading, and how far out the walks begin.
struct CrowdedPlace {
    std::string_view name;
    Vec3 at;
    float from;
};
constexpr std::array<CrowdedPlace, 4> CrowdedPlaces{{
    {"the fences by the forge", {658, 29.5f, 749.5f}, 4.5f},
    {"Marla's stall and the heap of goods by it", {631, 29.5f, 746}, 4.5f},
    {"the glade's chest and the heap of goods by it", {580, 31, 572}, 4.5f},
    {"Wren's tent in the glade", {575, 31, 571}, 4.5f},
}};

/// Watches the view frame by frame for standing nearer the head than what is drawn asks, other than while it backs
/// out, or looking down steeply with nothing drawn on the line along which it would look from its orbit.
class CrowdedByNothingDrawn {
public:
    /// `drawn` is what is drawn about the player, `inTheOpen` how many degrees down the view looks in the open.
    CrowdedByNothingDrawn(std::vector<geometry::Solid> drawn, float inTheOpen)
        : drawn(std::move(drawn)), inTheOpen(inTheOpen) {}

    /// What is wrong in this frame, if anything; asked in the client.
    std::string operator()(TestClient& client);

private:
    std::vector<geometry::Solid> drawn;
    float inTheOpen;
    float wasApart = 0;
};

std::string CrowdedByNothingDrawn::operator()(TestClient& client) {
    // The head as the picture shows it: at 60 frames a second one frame in six takes no step of the walk, and the
    // body's own position, a step ahead of what is drawn, would stand still while the view glides on.
    const Vec3 eye = Camera::Main()->Position(),
               head = client.Player()->CharacterController->DrawnPosition() + Axis::Up * 1.4f;
    // The orbit's reach from the head, the room that the view keeps about itself, a collider's few centimetres round
    // what it holds, and how near it stands where the player fills much of the picture (from 3 m the figure stands
    // over half its height).
    constexpr float orbit = 6.2f, room = 0.28f, round = 0.05f, closest = 3.5f;
    const auto clearAlong = [&](Vec3 way) {
        float clear = orbit;
        for (const geometry::Solid& solid : drawn)
            if (const auto met =
                    geometry::Sweep(geometry::Solid::Sphere(head, room + round), geometry::DVec3(way * orbit), solid))
                clear = std::min(clear, float(met->fraction) * orbit);
        return clear;
    };
    const auto stoppedBy = [&](Vec3 way) -> std::string {
        const auto met = Physics::SphereCast(
            head, room, way, orbit, Layers::Mask({"Default", "Ground", "Wall", "IgnoreRaycast"}), Triggers::Ignore);
        if (!met)
            return "nothing";
        const TerrainData::Prop* prop = TerrainCollider::PropOf(*met->collider);
        return fmt::format("{} at {:.2f} m ({:.2f} {:.2f} {:.2f})",
                           prop ? prop->mesh.Name() : met->collider->GetObject().Name(), met->distance, met->point.x,
                           met->point.y, met->point.z);
    };
    // The line along which it would look from its orbit, on the heading that it keeps.
    const float heading = client.Player()->PlayerCamera->currentCamera->xAxis.value;
    const float tilt = inTheOpen * DegreesToRadians;
    const Vec3 orbiting = AngleAxis(heading, Axis::Up) * -Axis::Forward * std::cos(tilt) + Axis::Up * std::sin(tilt);
    const float apart = Distance(eye, head), clear = clearAlong(Normalized(eye - head)),
                clearOfTheOrbit = clearAlong(orbiting);
    const bool backingOut = apart > std::exchange(wasApart, apart) + 0.01f;
    if (!backingOut && apart < std::min(std::min(clear, clearOfTheOrbit) - 1.5f, closest))
        return fmt::format(
            "{:.2f} m from the head at {:.1f} {:.1f}, nothing drawn nearer than {:.2f} m on its "
            "line nor {:.2f} m on its orbit's; stopped by {} on its line, {} on its orbit's",
            apart, head.x, head.z, clear, clearOfTheOrbit, stoppedBy(Normalized(eye - head)), stoppedBy(orbiting));
    const float down = std::asin(-Camera::Main()->GetObject().Forward().y) / DegreesToRadians;
    if (down > inTheOpen + 15 && clearOfTheOrbit >= orbit - 0.1f)
        return fmt::format(
            "{:.0f} degrees down ({:.0f} in the open) {:.2f} m from the head at {:.1f} {:.1f}, "
            "nothing drawn on its orbit's line; stopped by {}",
            down, inTheOpen, apart, head.x, head.z, stoppedBy(orbiting));
    return "";
}

}  // namespace

// Walking past the fences by the forge or the glade's chest, on every heading, with the view behind: it comes in only
// before what is drawn, and looks down steeply only where what is drawn stands on the line along which it would look
// from its orbit. The lamp by the fences once stopped it 3.3 m off by a box round its lantern that stood 0.2 m wide of
// the glass, and it climbed over it to look 32 degrees down; with the player's back to the heap of goods by the chest,
// one box over the whole heap, as tall as its top crate, had it look 48 degrees down from 3.3 m. Walking off from the
// heap by Marla's stall, over which it had risen to 2.8 m from the head, it held that place with nothing left on its
// line while it eased out from how far in the heap would have closed it, and then came down to its orbit straight
// across, nearer the head on the way.
TEST_F(InSight, WalkingByCrowdedPlacesTheViewComesInAndLooksDownOnlyForWhatIsDrawn) {
    const float inTheOpen = LookingDownOnFootInTheOpen();
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [name, centre, from] : CrowdedPlaces) {
        const std::vector<geometry::Solid> drawn = PropsNear(centre, 20);
        for (float heading = 0; heading < 360; heading += 30)
            for (const float aside : {-1.0f, 0.0f, 1.0f}) {
                const Quat turn = AngleAxis(heading, Axis::Up);
                const Vec3 start = OnTheGround(centre - turn * Axis::Forward * from + turn * Axis::Right * aside);
                // Where a body fits, and in the town inside its wall.
                const auto fromTheTown = [](Vec3 at) { return Distance(Flattened(at), Flattened(Vec3(640, 0, 757))); };
                if (NobodyFitsAt(start, WithWalls) || (fromTheTown(centre) < 44 && fromTheTown(start) > 44))
                    continue;
                for (const float rate : {15.0f, 60.0f}) {
                    SettledAt(rate, start, heading);
                    ++runs;
                    CrowdedByNothingDrawn crowded(drawn, inTheOpen);
                    const std::string fault = FirstFaultHolding("w", rate, 2 * from / 4.5f,
                                                                [&] { return ada.Run([&] { return crowded(ada); }); });
                    if (!fault.empty()) {
                        faults.push_back(fmt::format("{} fps, {} heading {:.0f} aside {:.0f}: {}", rate, name, heading,
                                                     aside, fault));
                        ada.Picture(fmt::format("crowded-{}", faults.size()));
                    }
                }
            }
    }
    ExpectNoFaults(faults, runs, 80);
}

// Walking off from a wild bush at their back, on each heading round it, on a slow machine and a quick one: the view
// stays out on its orbit and looks over the bush from there, no more steeply than it ever climbs, and back along its
// orbit's own tilt once the bush is past, rather than come in before the leaves and climb to look down on the head from
// 2.5 m (as steeply as 36 degrees at 15 frames a second and 26 at 60, where it looks 16 down in the open), though a
// couple of degrees more from its orbit clear a bush a step behind.
TEST_F(InSight, WalkingOffFromABushAtTheirBackTheViewStaysOutOnItsOrbit) {
    const float inTheOpen = LookingDownOnFootInTheOpen();
    const std::vector<Vec3> bushes = ada.Run([] {
        std::vector<Vec3> found;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        for (const TerrainData::Prop& prop : island->props)
            if (prop.mesh.Name().ends_with("#Bush"))
                for (const TerrainData::Instance& bush : prop.instances)
                    if (Distance(Flattened(bush.position), Flattened(Vec3(585, 0, 575))) < 45)
                        found.push_back(bush.position);
        return found;
    });
    ASSERT_GE(bushes.size(), 8u) << "the glade's wild bushes";
    // Only while nothing but a bush stands on the line along which it would look from its orbit, and a line as
    // steep as it ever climbs gets over it: a tree's crown or a stone there has rules of its own, and a bush that
    // stands over the head it climbs over from close. It comes in only before what else stands on the line along
    // which it looks.
    constexpr float orbit = 6.2f, pulledIn = 4.5f, steepest = 50, crowdedWithin = 4, backWithin = 0.5f;
    const LayerMask obstacles = Layers::Mask({"Default", "Ground", "Wall", "IgnoreRaycast"});
    const auto notABush = [](const RaycastHit& hit) {
        const TerrainData::Prop* prop = TerrainCollider::PropOf(*hit.collider);
        return !prop || !prop->mesh.Name().ends_with("#Bush");
    };
    const auto along = [&](Vec3 head, float heading, float down) {
        const float tilt = down * DegreesToRadians;
        return Physics::SphereCastAll(
            head, 0.28f, AngleAxis(heading, Axis::Up) * -Axis::Forward * std::cos(tilt) + Axis::Up * std::sin(tilt),
            orbit, obstacles, Triggers::Ignore);
    };
    float clearFor = 0;
    const auto fault = [&](float rate) -> std::string {
        const Vec3 eye = Camera::Main()->Position(), head = ada.Position() + Axis::Up * 1.4f;
        const float heading = ada.Player()->PlayerCamera->currentCamera->xAxis.value;
        const auto onTheLine = along(head, heading, inTheOpen);
        clearFor = onTheLine.empty() ? clearFor + 1 / rate : 0;
        if (std::ranges::any_of(onTheLine, notABush) ||
            std::ranges::any_of(along(head, heading, steepest),
                                [&](const RaycastHit& hit) { return hit.distance < crowdedWithin; }))
            return "";
        float clear = orbit;
        for (const RaycastHit& hit :
             Physics::SphereCastAll(head, 0.28f, eye - head, orbit, obstacles, Triggers::Ignore))
            if (notABush(hit))
                clear = std::min(clear, hit.distance);
        const float apart = Distance(eye, head),
                    down = std::asin(-Camera::Main()->GetObject().Forward().y) / DegreesToRadians;
        if (apart < std::min(pulledIn, clear - 0.5f) || down > steepest)
            return fmt::format(
                "{:.2f} m from the head, {:.1f} degrees down ({:.1f} in the open), {} on the line, "
                "nothing else within {:.2f} m on its own",
                apart, down, inTheOpen, onTheLine.empty() ? "nothing" : "a bush", clear);
        if (clearFor > backWithin && down > inTheOpen + 2)
            return fmt::format("{:.1f} degrees down ({:.1f} in the open) {:.1f} s after the bush is past", down,
                               inTheOpen, clearFor);
        return "";
    };
    std::vector<std::string> faults;
    int runs = 0;
    for (const Vec3& bush : bushes)
        for (float heading = 0; heading < 360; heading += 45) {
            const Vec3 start = OnTheGround(bush + AngleAxis(heading, Axis::Up) * Axis::Forward * 1.2f);
            if (NobodyFitsAt(start, WithWalls))
                continue;
            for (const float rate : {15.0f, 60.0f}) {
                SettledAt(rate, start, heading);
                ++runs;
                clearFor = 0;
                if (const std::string found =
                        FirstFaultHolding("w", rate, 2.0f, [&] { return ada.Run([&] { return fault(rate); }); });
                    !found.empty()) {
                    faults.push_back(fmt::format("{} fps, the bush at {:.1f} {:.1f}, heading {:.0f}: {}", rate, bush.x,
                                                 bush.z, heading, found));
                    if (faults.size() <= 4)
                        ada.Picture(fmt::format("off-a-bush-{}", faults.size()));
                }
            }
        }
    ExpectNoFaults(faults, runs, 100);
}

namespace {

/// The town's houses of two storeys, whose upper floor juts out over the lane and whose eaves stand out further.
constexpr std::array<std::string_view, 3> TallHouses{"#TallHouse", "#TownHouse", "#Inn"};

}  // namespace

// Walking along each wall of a tall house round the south-west of the town and up the street from the south gate, the
// lane between such a house and the town wall too, with the view behind, the view keeps its orbit unless something
// drawn stands in its way: it never stops in the air under the eaves, a metre off the wall, some 3 m from the head.
TEST_F(InSight, WalkingAlongATallHouseTheViewComesInOnlyBeforeWhatIsDrawn) {
    struct Side {
        std::string what;
        Vec3 from, to;
    };
    const std::vector<Side> sides = ada.Run([&] {
        std::vector<Side> found;
        const auto island = Service<Resources>().Require<TerrainData>("World/MMO_Tavrel/Terrain");
        for (const TerrainData::Prop& prop : island->props) {
            if (std::ranges::none_of(TallHouses,
                                     [&](std::string_view kind) { return prop.mesh.Name().ends_with(kind); }))
                continue;
            const std::shared_ptr<const Mesh> mesh = prop.mesh.Get();
            for (const TerrainData::Instance& copy : prop.instances) {
                // Round the south-west of the town and up the street from the south gate.
                if (copy.position.x > 652 || copy.position.z > 757)
                    continue;
                for (int side = 0; side < 4; ++side) {
                    const Quat turn = AngleAxis(copy.yaw + side * 90.0f, Axis::Up);
                    const Vec3 out = turn * Axis::Forward, along = turn * Axis::Right;
                    const float reach = (side % 2 ? mesh->boundsMax.z : mesh->boundsMax.x) * copy.scale;
                    // The wall's face, at the height of the hips, from just beyond the eaves: a lane by the town
                    // wall is narrow.
                    const Vec3 middle = copy.position + Axis::Up * 1.0f;
                    const float beyond = (side % 2 ? mesh->boundsMax.x : mesh->boundsMax.z) * copy.scale + 0.5f;
                    const auto face = Physics::Raycast(middle + out * beyond, -out, beyond, Layers::Mask({"Default"}),
                                                       Triggers::Ignore);
                    if (!face || TerrainCollider::PropOf(*face->collider) != &prop)
                        continue;
                    const Vec3 beside = face->point + out * 0.9f;
                    for (const float way : {-1.0f, 1.0f})
                        found.push_back({fmt::format("{} at {:.0f} {:.0f}, side {}, {}", prop.mesh.Name(),
                                                     copy.position.x, copy.position.z, side, way > 0 ? "on" : "back"),
                                         beside - along * way * (reach + 1.5f), beside + along * way * (reach + 1.5f)});
                }
            }
        }
        return found;
    });
    ASSERT_GT(sides.size(), 10u);
    std::vector<std::string> faults;
    int runs = 0;
    for (const auto& [what, from, to] : sides) {
        const Vec3 start = OnTheGround(from);
        if (NobodyFitsAt(start, WithWalls))
            continue;
        const std::vector<geometry::Solid> drawn = PropsNear(start, 20);
        for (const float rate : {15.0f, 60.0f}) {
            RunClientsAt(rate);
            const float heading = Yaw(Flattened(to - from));
            StandLooking(start, heading, heading);
            Wait(0.5f);
            ++runs;
            const std::string fault = FirstFaultHolding("w", rate, Distance(from, to) / 4.5f, [&]() -> std::string {
                if (Distance(Flattened(ada.Position()), Flattened(to)) < 1.0f)
                    return "";
                return ada.Run([&]() -> std::string {
                    const Vec3 eye = Camera::Main()->Position(), head = ada.Position() + Axis::Up * 1.4f;
                    const float apart = Distance(eye, head);
                    // What is drawn on the line from the head out through the eye, as far as its orbit, with the
                    // room that the view keeps about itself. Nearer than `closest` the player stands tall in the
                    // picture; further off it may ease in from a wall beside it, by a corner.
                    constexpr float orbit = 6.2f, room = 0.28f, closest = 4;
                    float clear = orbit;
                    for (const geometry::Solid& solid : drawn)
                        if (const auto met = geometry::Sweep(geometry::Solid::Sphere(head, room),
                                                             geometry::DVec3(Normalized(eye - head) * orbit), solid))
                            clear = std::min(clear, float(met->fraction) * orbit);
                    if (apart < std::min(clear - 1.5f, closest))
                        return fmt::format(
                            "the view stands {:.2f} m from the head at {:.1f} {:.1f}, nothing drawn "
                            "nearer than {:.2f} m on its line",
                            apart, head.x, head.z, clear);
                    return "";
                });
            });
            if (!fault.empty()) {
                faults.push_back(fmt::format("{} fps, {}: {}", rate, what, fault));
                if (faults.size() <= 6)
                    ada.Picture(fmt::format("along-a-tall-house-{}", faults.size()));
            }
        }
    }
    ExpectNoFaults(faults, runs, 50);
}
