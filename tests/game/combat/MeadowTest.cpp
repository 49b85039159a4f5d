#include "engine/behaviour/BehaviourTree.h"
#include "engine/content/Mesh.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavAgent.h"
#include "engine/netcode/NetworkServer.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/combat/PlayerCombatManagers.h"
#include "game/combat/client/PlayerTavrinStateMachine.h"
#include "game/combat/server/ServerSkill.h"
#include "game/creatures/monsters/MonsterScriptable.h"
#include "game/creatures/monsters/Monster_Base.h"
#include "game/net/PlayerRPCManager.h"
#include "game/player/AttachPoint.h"
#include "game/player/animation/PlayerAnimationEventsHelper.h"
#include "game/player/client/PlayerCamera.h"
#include "game/progression/BaseLevel.h"
#include "game/progression/server/ServerLevel.h"
#include "game/progression/server/ServerStatus.h"
#include "game/ui/client/effects/DamagePopUp.h"
#include "game/ui/client/effects/DamagePopupManager.h"
#include "tests/game/progression/HeroTest.h"
#include "tests/game/support/DrawnFigure.h"

namespace {

/// A newcomer as Elder Maud sends them to the meadow: the first sword, level 2, no skill yet and no food.
class Meadow : public HeroTest, public testing::WithParamInterface<float> {
protected:
    /// Grass beside the meadow, away from its own animals.
    static inline const Vec3 Field{695, 29.1f, 630};

    Meadow() {
        RunClientsAt(GetParam());
        Wield("WB0101");
        Server().Level->GainXpFlat(Conn(), Server().Level->GetExp(1));
        Wait(0.5f);
        EXPECT_EQ(Character().PlayerBaseLevel->level, 2);
    }

    /// One of the meadow's boars, grown as far as they grow there, or at the first of its levels.
    Ref<Monster_Base> GrownBoar(Vec3 position, float yaw = 0, bool firstLevel = false) {
        const auto boar =
            Instantiate<Monster_Base>("Monster/Kinds/Boar", {.position = position, .rotation = FromEuler(0, yaw, 0)});
        auto grown = std::make_shared<MonsterScriptable>(*boar->base_data);
        if (firstLevel)
            grown->max_level = grown->min_level;
        else
            grown->min_level = grown->max_level;
        boar->base_data = grown;
        Service<NetworkServer>().Spawn(boar->GetObject());
        return boar;
    }
};

// The meadow quest asks for three boars. Struck once each, they come at the newcomer together, wherever they grazed,
// each to a place of its own round them rather than into another's body; one who stands their ground and keeps
// clicking, the turn finding the nearest, beats all three and is still on their feet, with health enough to walk back
// to town, with a fifth of their health or more. Three that come from three sides bite at once, and a swing seldom
// finds two, so the widest round takes the most clicks.
TEST_P(Meadow, ANewcomerAtLevelTwoBeatsThreeGrownBoarsThatComeAtOnce) {
    Place(*hero, Field);
    for (const float spread : {1.0f, 3.0f, 6.0f}) {
        SCOPED_TRACE(fmt::format("{} m apart", spread));
        std::vector<Ref<Monster_Base>> boars;
        for (const Vec3& offset : {Vec3(-spread, 0, 6), Vec3(0, 0, 4 + spread), Vec3(spread, 0, 6)})
            boars.push_back(GrownBoar(Field + offset));
        Wait(0.5f);
        for (const Ref<Monster_Base>& boar : boars) {
            ASSERT_EQ(boar->level.Get(), 2);
            boar->TakeDamage(1, Conn(), 0, false, false);
        }
        const auto standing = [&] {
            return std::ranges::count_if(boars, [](const auto& boar) { return !boar->IsDead; });
        };
        PlayerCombatManagers& combat = *Player()->PlayerCombat();
        const float start = combat.PlayerHP();
        int clicks = 0;
        // A click every 0.96 s by the clock, so that frames of any length give the same pace.
        const Control mouse = *FindControl("<Mouse>/leftButton");
        const double begun = hero->Run([&] { return Time().now; });
        // Every frame, how near the bodies come as the client draws them, below 0 where one is inside another: a
        // boar's drawn figure and the player's body, the player's drawn figure and a living boar's body, and two boars'
        // bodies, the dead among them while they still lie there.
        float boarInPlayer = 1, playerInBoar = 1, boarInBoar = 1;
        const auto measure = [&] {
            hero->Run([&] {
                struct Drawn {
                    geometry::Solid body;
                    Ref<Monster_Base> copy;
                    // Fallen: a player walks through where it lies.
                    bool fallen;
                };
                std::vector<Drawn> drawn;
                for (const Ref<Monster_Base>& boar : boars) {
                    const Ref<Object> copy = Service<World>().FindObject(boar->GetObject().Name());
                    if (!copy || copy->GetComponent<Monster_Base>()->isInvisible.Get())
                        continue;
                    const Ref<CapsuleCollider> collider = copy->GetComponent<CapsuleCollider>();
                    std::vector<geometry::Solid> solids;
                    collider->AddSolids(solids);
                    drawn.push_back({solids.front(), copy->GetComponent<Monster_Base>(), collider->IsTrigger()});
                }
                std::vector<geometry::Solid> player;
                hero->Player()->CharacterController->AddSolids(player);
                const Object& figure = hero->Player()->GetObject();
                const auto note = [&](float& nearest, float gap, float allowed, const char* picture) {
                    if (gap < allowed && nearest >= allowed)
                        hero->Picture(fmt::format("meadow-{}-{}-{}", picture, GetParam(), spread));
                    nearest = std::min(nearest, gap);
                };
                for (std::size_t i = 0; i < drawn.size(); ++i) {
                    const Monster_Base& boar = *drawn[i].copy;
                    // A figure's hands and feet reach half a metre past its body at most.
                    const auto apart = geometry::FindContact(drawn[i].body, player.front(), 0.6);
                    if (!drawn[i].fallen && apart) {
                        note(boarInPlayer, DeepestInto(player.front(), boar.GetObject(), boar.Position()), -0.05f,
                             "boar-in-the-player");
                        note(playerInBoar, DeepestInto(drawn[i].body, figure, figure.Position()), -0.05f,
                             "player-in-a-boar");
                    }
                    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                        const auto contact = geometry::FindContact(drawn[i].body, drawn[j].body, 1);
                        note(boarInBoar, contact ? static_cast<float>(contact->distance) : 1.0f, -0.05f,
                             "boar-in-a-boar");
                    }
                }
            });
        };
        const auto until = [&](double moment) {
            while (hero->Run([&] { return Time().now; }) < moment - 1e-4) {
                Step();
                measure();
            }
        };
        for (; standing() > 0 && !combat.IsDie && clicks < 40; ++clicks) {
            const double click = begun + clicks * 0.96;
            until(click);
            hero->Run([&] { Service<Input>().SetButton(mouse, true); });
            until(click + 0.06);
            hero->Run([&] { Service<Input>().SetButton(mouse, false); });
            until(click + 0.51);
            if (clicks == 1)
                hero->Picture(fmt::format("meadow-swing-{}-{}", GetParam(), spread));
            until(click + 0.96);
        }
        EXPECT_EQ(standing(), 0) << "after " << clicks << " clicks";
        EXPECT_FALSE(combat.IsDie);
        EXPECT_GT(combat.PlayerHP(), start / 5);
        EXPECT_GT(boarInPlayer, -0.05f) << "a boar was drawn inside the player";
        EXPECT_GT(playerInBoar, -0.05f) << "the player was drawn inside a boar";
        EXPECT_GT(boarInBoar, -0.05f) << "a boar was drawn inside another";
        // As the bonfire's Restore or a meal would leave them for the next three.
        combat.SetPlayerHP(start);
        for (const Ref<Monster_Base>& boar : boars)
            boar->GetObject().Destroy();
        Wait(4);
    }
}

// Fighting a boar, the newcomer reads its plate between blows: the number of each wound it takes rises clear of its
// name and health bar, and of those of the boars beyond, in every frame, wherever the boar stood when it was struck.
TEST_P(Meadow, TheNumbersOfABoarsWoundsLeaveItsPlateToBeRead) {
    struct Counts {
        std::string boar;
        int numbers = 0, over = 0;
        std::string first;
    };
    const auto counts = std::make_shared<Counts>();
    hero->Run([&] {
        App().AddSystem(Phase::Present, [counts] {
            const Ref<Camera> camera = Camera::Main();
            const std::vector<CanvasSpacing::Area> plates = CanvasSpacing::ShownAreas();
            const bool struckShown = std::ranges::any_of(plates, [&](const CanvasSpacing::Area& shown) {
                const Ref<Monster_Base> monster =
                    shown.object ? shown.object->GetComponentInParents<Monster_Base>() : nullptr;
                return monster && monster->uniqueName() == counts->boar;
            });
            if (!struckShown || !camera || !DamagePopupManager::Instance())
                return;
            for (const Ref<DamagePopUp>& number :
                 DamagePopupManager::Instance()->GetObject().GetComponentsInChildren<DamagePopUp>()) {
                // The player's own wounds sink at the player.
                if (number->textMesh->color == Color::Red)
                    continue;
                WidgetTree tree;
                tree.Add(number->textMesh->GetObject(), nullptr, camera.Get());
                const Appearance& look = tree.Entries().front().appearance;
                const auto onScreen = [&](Vec2 at) {
                    return Vec2(camera->WorldToScreen(Vec3(look.frame * Vec4(at, 0, 1))));
                };
                const Vec2 a = onScreen(look.size / 2.0f), b = onScreen(-look.size / 2.0f);
                const Vec2 low = glm::min(a, b), high = glm::max(a, b);
                ++counts->numbers;
                for (const CanvasSpacing::Area& plate : plates)
                    if (low.x < plate.max.x && plate.min.x < high.x && low.y < plate.max.y && plate.min.y < high.y &&
                        ++counts->over == 1)
                        counts->first = fmt::format("\"{}\" at y {:.0f} to {:.0f}, {} at y {:.0f} to {:.0f}",
                                                    number->textMesh->text, low.y, high.y,
                                                    plate.object->Parent()->Name(), plate.min.y, plate.max.y);
            }
        });
    });
    const float health = Player()->PlayerCombat()->PlayerHP();
    // Just ahead, as it comes up on the left, and on the right.
    for (const Vec3& offset : {Vec3(0, 0, 2.5f), Vec3(-2, 0, 1.5f), Vec3(1.5f, 0, 2.5f)}) {
        SCOPED_TRACE(fmt::format("a boar at {}, {}", offset.x, offset.z));
        Place(*hero, Field);
        const Ref<Monster_Base> boar = GrownBoar(Field + offset);
        Wait(0.5f);
        // Struck once, it comes at the player.
        boar->TakeDamage(1, Conn(), 0, false, false);
        *counts = {.boar = boar->uniqueName()};
        int shots = 0;
        for (int clicks = 0; !boar->IsDead && clicks < 16; ++clicks) {
            hero->Key("mouse-left", 0.06f);
            for (int wait = 0; wait < 18; ++wait) {
                const int before = counts->numbers;
                Wait(0.05f);
                if (counts->numbers > before && shots < 2)
                    hero->Picture(fmt::format("meadow-wound-{}-{}-{}-{}", GetParam(), offset.x, offset.z, shots++));
            }
        }
        EXPECT_TRUE(boar->IsDead);
        EXPECT_GT(counts->numbers, 0);
        EXPECT_EQ(counts->over, 0) << "of " << counts->numbers << " frames of a number drawn; first " << counts->first;
        Player()->PlayerCombat()->SetPlayerHP(health);
        if (boar)
            boar->GetObject().Destroy();
        Wait(4);
    }
}

// A felled boar lies in the grass for a while before it is gone: its plate, an empty bar over a carcass, names no foe
// to fight and goes with its last wound. Risen again, the boar has its plate back, its bar full. Ahead on the right,
// near and further off.
TEST_P(Meadow, AFelledBoarLeavesNoPlateOverItsCarcassAndHasItBackRisen) {
    for (const Vec3& offset : {Vec3(1.5f, 0, 6), Vec3(4, 0, 8)}) {
        SCOPED_TRACE(fmt::format("a boar at {}, {}", offset.x, offset.z));
        Place(*hero, Field);
        const Ref<Monster_Base> boar = GrownBoar(Field + offset, 180);
        auto quick = std::make_shared<MonsterScriptable>(*boar->base_data);
        quick->respawn_time = 2;
        boar->base_data = quick;
        Wait(0.5f);
        boar->GetComponent<BehaviourTree>()->SetEnabled(false);
        boar->Agent().SetEnabled(false);
        const std::string name = boar->uniqueName();
        const auto plateShown = [&](const char* when) {
            if (GetParam() == 15)
                hero->Picture(fmt::format("meadow-felled-boar-{}-{}", RoundToInt(offset.x * 10), when));
            return hero->Run([&] {
                return std::ranges::any_of(CanvasSpacing::ShownAreas(), [&](const CanvasSpacing::Area& shown) {
                    const Ref<Monster_Base> monster =
                        shown.object ? shown.object->GetComponentInParents<Monster_Base>() : nullptr;
                    return monster && monster->uniqueName() == name;
                });
            });
        };
        EXPECT_TRUE(plateShown("grazing")) << "no plate over the boar before the fight";
        boar->TakeDamage(1, Conn(), 0, false, false);
        Wait(0.5f);
        EXPECT_TRUE(plateShown("wounded")) << "no plate over the wounded boar";
        // Its defence takes some of a wound: the last is made large enough for the rest.
        for (int blows = 0; !boar->IsDead && blows < 4; ++blows) {
            boar->TakeDamage(boar->HPHolder()->Health() * 3, Conn(), 0, false, false);
            Wait(0.1f);
        }
        EXPECT_TRUE(boar->IsDead);
        Wait(1);
        EXPECT_FALSE(plateShown("felled")) << "a plate over the carcass";
        // The carcass lies for its fall, then the boar rises where it grazed.
        Wait(8);
        EXPECT_FALSE(boar->IsDead);
        Place(*hero, Field);
        Wait(1);
        EXPECT_TRUE(plateShown("risen")) << "no plate over the risen boar";
        boar->GetObject().Destroy();
        Wait(1);
    }
}

// A boar between the view and the player, in the picture or under its foot, as one comes up from behind: every plate
// shown is drawn under the display, never over its buttons, and only while some of the one it names is in the picture,
// or it would name nothing there.
TEST_P(Meadow, AMonstersPlateShowsOnlyWithTheMonsterInThePictureAndUnderTheDisplay) {
    Place(*hero, Field, 0);
    hero->Run([&] { hero->Player()->PlayerCamera->currentCamera->StandAfresh(0); });
    Wait(0.5f);
    const auto [eye, ahead, right] = hero->Run([] {
        const Object& camera = Camera::Main()->GetObject();
        return std::tuple{camera.Position(), Normalized(Vec3(camera.Forward().x, 0, camera.Forward().z)),
                          camera.Right()};
    });
    int shownInAll = 0;
    for (const float metres : {1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 5.0f})
        for (const float aside : {-1.5f, 0.0f, 1.5f}) {
            SCOPED_TRACE(fmt::format("a boar {} m before the eye, {} m aside", metres, aside));
            const Ref<Monster_Base> boar = GrownBoar(Vec3(eye.x, Field.y, eye.z) + ahead * metres + right * aside);
            Wait(0.5f);
            // Each plate shown, with where its monster's body stands on the screen, and the panels.
            const auto [plates, covers] = hero->Run([&] {
                const Camera& camera = *Camera::Main();
                std::vector<std::tuple<std::string, std::pair<Vec2, Vec2>, std::pair<Vec2, Vec2>>> shown;
                for (const CanvasSpacing::Area& area : CanvasSpacing::ShownAreas()) {
                    const Ref<Monster_Base> monster = area.object->GetComponentInParents<Monster_Base>();
                    if (!monster)
                        continue;
                    const CanvasSpacing& plate = *area.object->GetComponent<CanvasSpacing>();
                    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
                    for (const float height : {0.0f, 1.0f, 2.0f})
                        for (const float side : {-1.0f, 1.0f}) {
                            const Vec3 at =
                                camera.WorldToScreen(monster->Position() + Axis::Up * (height * plate.bodyMiddle) +
                                                     camera.GetObject().Right() * (side * plate.bodyRadius));
                            if (at.z > 0) {
                                low = glm::min(low, Vec2(at));
                                high = glm::max(high, Vec2(at));
                            }
                        }
                    shown.emplace_back(std::string(monster->uniqueName()), std::pair{area.min, area.max},
                                       std::pair{low, high});
                }
                WidgetLooks looks;
                return std::pair{shown, CoversWorldLabels::ShownCovers(looks)};
            });
            const Vec2 screen(1280, 720);
            for (const auto& [name, area, body] : plates) {
                ++shownInAll;
                EXPECT_TRUE(glm::all(glm::lessThan(body.first, screen)) &&
                            glm::all(glm::greaterThan(body.second, Vec2(0))))
                    << name << "'s plate shown at y " << area.first.y << " to " << area.second.y
                    << " with its body out of the picture, at y " << body.first.y << " to " << body.second.y;
                EXPECT_FALSE(std::ranges::any_of(
                    covers, [&](const auto& cover) { return cover.Meets(area.first, area.second); }))
                    << name << "'s plate over a panel of the display";
            }
            if (aside == 0 && GetParam() == 15)
                hero->Picture(fmt::format("meadow-plate-before-the-eye-{}", metres));
            boar->GetObject().Destroy();
            Wait(0.2f);
        }
    EXPECT_GT(shownInAll, 20) << "plates shown";
}

// One click at a boar of the meadow, grown or at its first level, grazing or coming at the player, ahead, beside or
// behind. The blow counts wherever the drawn blade goes into the boar's body, and wherever the hit box meets that body
// at the blow, which reaches further than the blade: a boar side on to the player is hurt from 2.7 m between their
// middles. The collider holds the whole drawn body above the legs but for its bristles and snout tip in
// motion, at both levels.
TEST_P(Meadow, ABladeDrawnThroughABoarsBodyCountsWhereverTheBoarStands) {
    // Whether a swing reaches, not the roll of the miss test.
    ServerStatus::UpdateStat(*Character().PlayerStat, Stat::ACC, StatType::ModifyFlat, 1e9f);
    struct Case {
        float metres, bearing, facing;
        bool firstLevel, coming;
    };
    std::vector<Case> cases;
    for (const bool firstLevel : {false, true}) {
        // Side on.
        for (const float bearing : {0.0f, 90.0f, -90.0f, 180.0f})
            for (const float metres : {1.2f, 1.8f, 2.4f, 3.0f})
                cases.push_back({metres, bearing, bearing + 90, firstLevel, false});
        // Snout first, grazing or struck once so that it comes at the player.
        for (const float metres : {1.8f, 2.4f, 3.0f}) {
            cases.push_back({metres, 0, 180, firstLevel, false});
            cases.push_back({metres, 30, 200, firstLevel, true});
        }
    }
    const float health = Player()->PlayerCombat()->PlayerHP();
    int drawnThrough = 0, counted = 0;
    float furthestCounted = 0, nearestMissed = 100, bladeReach = 0;
    for (const Case& at : cases) {
        SCOPED_TRACE(fmt::format("a Lv.{} boar {} m off at {} degrees, facing {}{}", at.firstLevel ? 1 : 2, at.metres,
                                 at.bearing, at.facing, at.coming ? ", coming" : ""));
        // As the bonfire's Restore would leave them after the bites of the one before.
        Player()->PlayerCombat()->SetPlayerHP(health);
        Place(*hero, Field, 0);
        Wait(0.3f);
        const Vec3 ahead = hero->Run([&] { return hero->Player()->GetObject().Forward(); });
        const Vec3 offset = glm::angleAxis(glm::radians(at.bearing), Vec3(Axis::Up)) * ahead;
        const float yaw = glm::degrees(std::atan2(ahead.x, ahead.z)) + at.facing;
        const Ref<Monster_Base> boar = GrownBoar(Field + offset * at.metres, yaw, at.firstLevel);
        Wait(0.5f);
        ASSERT_EQ(boar->level.Get(), at.firstLevel ? 1 : 2);
        if (at.coming)
            boar->TakeDamage(1, Conn(), 0, false, false);
        const float before = boar->HPHolder()->Health();
        const std::string copyName = boar->GetObject().Name();
        const auto bodyOf = [](const Object& copy) {
            std::vector<geometry::Solid> body;
            copy.GetComponent<CapsuleCollider>()->AddSolids(body);
            return body.front();
        };
        const auto apart = [&](const Object& copy) {
            return Distance(Flattened(copy.Position()), Flattened(hero->Player()->GetObject().Position()));
        };
        // How far the drawn body reaches out of the collider, above the legs, which the box takes in below the body.
        const float outside = hero->Run([&] {
            const Object& copy = *Service<World>().FindObject(copyName);
            const geometry::Solid body = bodyOf(copy);
            const Mat4 local = glm::inverse(copy.WorldMatrix());
            float furthest = -1;
            VisitDrawnVertices(copy, [&](Vec3 drawn) {
                const auto contact = geometry::FindContact(geometry::Solid::Sphere(glm::dvec3(drawn), 0), body, 1);
                if (Vec3(local * Vec4(drawn, 1)).y > 0.3f)
                    furthest = std::max(furthest, contact ? static_cast<float>(contact->distance) : 1.0f);
            });
            return furthest;
        });
        EXPECT_LT(outside, 0.25f) << "the drawn body reaches out of its collider";
        // Frame by frame from the click, how deep the drawn blade goes into the boar's body as the client draws it;
        // at the blow, whether the hit box meets that body and how far apart the middles are.
        float deepest = 1, apartAtBlow = -1;
        bool boxMeets = false;
        const auto measure = [&] {
            hero->Run([&] {
                const Ref<Object> copy = Service<World>().FindObject(copyName);
                const geometry::Solid body = bodyOf(*copy);
                const Vec3 middle = hero->Player()->GetObject().Position();
                for (const Ref<MeshRenderer>& blade :
                     hero->Player()->PlayerAttachpoint->WeaponHolder_R->GetComponentsInChildren<MeshRenderer>()) {
                    if (!blade->GetMesh() || !blade->GetObject().IsActive())
                        continue;
                    const Mat4 placed = blade->GetObject().WorldMatrix();
                    for (const MeshVertex& vertex : blade->GetMesh()->vertices) {
                        const Vec3 drawn(placed * Vec4(vertex.position, 1));
                        bladeReach = std::max(bladeReach, Distance(Flattened(drawn), Flattened(middle)));
                        if (const auto contact =
                                geometry::FindContact(geometry::Solid::Sphere(glm::dvec3(drawn), 0), body, 1))
                            deepest = std::min(deepest, static_cast<float>(contact->distance));
                    }
                }
            });
        };
        auto& blows = hero->Player()->GetComponent<PlayerAnimationEventsHelper>()->OnAttackHit;
        const HandlerId blow = blows.Add([&](const std::string&) {
            const Ref<Object> copy = Service<World>().FindObject(copyName);
            if (apartAtBlow >= 0 || !copy)
                return;
            const AttachPoint& rig = *hero->Player()->PlayerAttachpoint;
            const Collider& box = *rig.AttackPoint_R;
            for (const Ref<Collider>& met :
                 Physics::OverlapBox(box.Bounds().center, box.GetObject().LocalScale() * 2.0f,
                                     box.GetObject().Rotation(), rig.enemyLayer))
                boxMeets |= met == copy->GetComponent<CapsuleCollider>();
            apartAtBlow = apart(*copy);
        });
        const Control mouse = *FindControl("<Mouse>/leftButton");
        hero->Run([&] { Service<Input>().SetButton(mouse, true); });
        const double click = hero->Run([&] { return Time().now; });
        bool pictured = false;
        while (hero->Run([&] { return Time().now; }) < click + 0.9) {
            if (hero->Run([&] { return Time().now; }) > click + 0.06)
                hero->Run([&] { Service<Input>().SetButton(mouse, false); });
            Step();
            measure();
            if (!pictured && apartAtBlow >= 0 && GetParam() == 15 && at.bearing == 0 && !at.coming) {
                pictured = true;
                hero->Picture(fmt::format("meadow-blade-lv{}-{}-{}", at.firstLevel ? 1 : 2, at.metres, at.facing));
            }
        }
        blows.Remove(blow);
        ASSERT_GE(apartAtBlow, 0) << "the click gave no blow";
        const bool hurt = boar->HPHolder()->Health() < before;
        if (deepest < -0.05f) {
            ++drawnThrough;
            EXPECT_TRUE(hurt) << "the blade was drawn " << -deepest << " m into the boar and the blow did not count";
        }
        EXPECT_EQ(hurt, boxMeets) << "the hit box " << (boxMeets ? "met" : "missed") << " the boar's body, "
                                  << apartAtBlow << " m off";
        EXPECT_TRUE(hurt || apartAtBlow > 2.6f) << "a boar " << apartAtBlow << " m off at the blow was not hurt";
        counted += hurt;
        if (hurt)
            furthestCounted = std::max(furthestCounted, apartAtBlow);
        else
            nearestMissed = std::min(nearestMissed, apartAtBlow);
        boar->GetObject().Destroy();
        Wait(1);
    }
    fmt::print(
        "{} of {} blows counted, out to {:.2f} m between middles, none from {:.2f} m; the blade drawn {:.2f} m "
        "from the player's middle, into the boar's body in {}\n",
        counted, cases.size(), furthestCounted, nearestMissed, bladeReach, drawnThrough);
}

// A swing by the mouse and a cast by the skill's key both turn the player, standing with a boar beside them, to the
// nearest living monster in the quarter second after the press, whatever kind it is and whichever side it is on: a
// second boar further off, or one lying dead nearer, takes no turn.
TEST_P(Meadow, ASwingOrACastTurnsToTheNearestLivingMonster) {
    Server().Skill->UnlockSkill(Conn(), "SW001");
    Send([&](PlayerRPCManager& rpc) { rpc.ForceSwapSkill(1, WeaponType::Sword, "", "SW001"); });
    struct Near {
        const char* kind;
        // Metres to the player's right, and ahead.
        float right, ahead;
        bool dead = false;
    };
    struct Case {
        const char* what;
        // The first is the one the player must face.
        std::vector<Near> near;
    };
    const Near boarOnTheRight{"Monster/Kinds/Boar", 1.5f, 0};
    const std::vector<Case> cases{
        {"a boar on the right", {boarOnTheRight}},
        {"a boar on the right, another further off on the left", {boarOnTheRight, {"Monster/Kinds/Boar", -2.5f, 0.5f}}},
        {"a boar on the right, a dead one nearer on the left",
         {boarOnTheRight, {"Monster/Kinds/Boar", -1.0f, 0.3f, true}}},
        // A rabbit runs from the player as it comes, so it starts far nearer than the boar.
        {"a rabbit on the left, a boar further off on the right",
         {{"Monster/Kinds/Rabbit", -1.2f, 0}, {"Monster/Kinds/Boar", 4.0f, 0}}},
        {"a training dummy on the left", {{"Training dummy", -3.0f, 0}}},
    };
    const Control mouse = *FindControl("<Mouse>/leftButton"), slot = *FindControl("<Keyboard>/1");
    for (std::size_t row = 0; row < cases.size(); ++row)
        for (const Control& press : {mouse, slot}) {
            const Case& at = cases[row];
            SCOPED_TRACE(fmt::format("{}, {}", press == mouse ? "a swing" : "a cast", at.what));
            Place(*hero, Field + Vec3(0, 0, 40));
            Wait(press == slot ? 8 : 1);
            Character().MP = 100;
            Place(*hero, Field, 0);
            Wait(0.3f);
            const Object& body = hero->Player()->GetObject();
            const Vec3 ahead = hero->Run([&] { return Flattened(body.Forward()); });
            const Vec3 right = hero->Run([&] { return Flattened(body.Right()); });
            std::vector<Ref<Monster_Base>> monsters;
            for (const Near& near : at.near) {
                const auto monster = Instantiate<Monster_Base>(
                    near.kind,
                    {.position = Field + right * near.right + ahead * near.ahead, .rotation = body.Rotation()});
                Service<NetworkServer>().Spawn(monster->GetObject());
                monsters.push_back(monster);
            }
            Wait(0.3f);
            for (std::size_t i = 0; i < at.near.size(); ++i)
                if (at.near[i].dead)
                    monsters[i]->TakeDamage(1e6f, Conn(), 0, false, false);
            Wait(0.2f);
            ASSERT_EQ(hero->Player()->TavrinStateMachine->combatState, CombatState::PREPARE);
            hero->Run([&] { Service<Input>().SetButton(press, true); });
            Wait(0.06f);
            hero->Run([&] { Service<Input>().SetButton(press, false); });
            Wait(0.3f);
            const std::string faced = monsters.front()->GetObject().Name();
            const float off = hero->Run([&] {
                const Object& copy = *Service<World>().FindObject(faced);
                return Angle(Flattened(body.Forward()), Flattened(copy.Position() - body.Position()));
            });
            if (GetParam() == 15)
                hero->Picture(fmt::format("meadow-turn-{}-{}", press == mouse ? "swing" : "cast", row));
            // A boar beside the player grazes on as it turns, so it is seldom dead ahead.
            EXPECT_LT(off, 20) << "turned away from what the player was to face";
            for (const Ref<Monster_Base>& monster : monsters)
                monster->GetObject().Destroy();
        }
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, Meadow, testing::Values(15.0f, 60.0f));

}  // namespace
