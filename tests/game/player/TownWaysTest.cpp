#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/navigation/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/widgets/Interface.h"
#include "game/player/client/movement/Test_Mount.h"
#include "game/quests/InteractObject.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "tests/game/player/PlayerTest.h"
#include "tests/game/support/Adventurer.h"

namespace {

/// A newcomer who knows only which way a gate or a place lies, and heads that way from the town's square.
class TownWays : public PlayerTest {
protected:
    static inline const Vec3 Square{640, 29.6f, 757};

    TestClient& ada = Join("Ada");
    Adventurer walker{ada};

    /// On the town's level ground, `metres` from the middle of the square along `bearing` (degrees from north).
    static Vec3 InTown(float bearing, float metres) {
        return Square + Vec3(std::sin(bearing * DegreesToRadians), 0, std::cos(bearing * DegreesToRadians)) * metres;
    }

    /// A picture, called `name`, of the way as seen standing at `at` facing `facing`, once the view has settled.
    void PictureFrom(Vec3 at, float facing, const std::string& name) {
        Stand(ada, at, facing);
        Wait(1);
        ada.Picture(name);
    }

    /// Nobody starts where a stall, a seat or a heap of goods stands; a body as wide as `radius` fits there.
    bool Free(Vec3 place, float radius = 0.4f) {
        return !ada.Run(
            [&] { return Physics::CheckSphere(place + Axis::Up * 0.9f, radius, LayerMask::Of(0), Triggers::Ignore); });
    }

    /// Whether a body `radius` round (a player's is 0.3 m) walks from `from` to `to` on the town's level ground without
    /// leaving the box from `low` to `high`, tried on a grid a quarter of a metre apart.
    bool Reaches(Vec2 from, Vec2 to, Vec2 low, Vec2 high, float radius = 0.3f) {
        constexpr float step = 0.25f;
        const auto cellOf = [&](Vec2 place) { return glm::ivec2(glm::round((place - low) / step)); };
        const glm::ivec2 cells = cellOf(high), goal = cellOf(to);
        // 1 is reached, 2 is taken.
        std::vector<char> seen(cells.x * cells.y);
        const auto at = [&](glm::ivec2 cell) -> char& { return seen[cell.y * cells.x + cell.x]; };
        std::vector<glm::ivec2> open{cellOf(from)};
        at(open[0]) = 1;
        while (!open.empty() && at(goal) != 1) {
            const glm::ivec2 cell = open.back();
            open.pop_back();
            for (const glm::ivec2& side : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
                const glm::ivec2 next = cell + side;
                if (glm::any(glm::lessThan(next, glm::ivec2(0))) || glm::any(glm::greaterThanEqual(next, cells)) ||
                    at(next))
                    continue;
                const Vec2 place = low + Vec2(next) * step;
                at(next) = Free(Vec3(place.x, 29.6f, place.y), radius) ? 1 : 2;
                if (at(next) == 1)
                    open.push_back(next);
            }
        }
        return at(goal) == 1;
    }

    /// Seconds that the walker takes from `start` to within `within` of `goal`, heading straight for it and stepping
    /// round what it meets; none if it gives up there.
    std::optional<float> Walk(Vec3 start, Vec3 goal, float within) {
        Stand(ada, start, Yaw(goal - start));
        Wait(0.3f);
        const double began = ada.Run([] { return Time().now; });
        try {
            walker.WalkTo(goal, within);
        } catch (const DriverError& stuck) {
            ADD_FAILURE() << stuck.what();
            return std::nullopt;
        }
        return float(ada.Run([] { return Time().now; }) - began);
    }

    /// Walks from `start` to within `within` of `goal`, as `Walk` does, and expects it there at about the pace of a
    /// straight walk at `pace`: one that gives up on the way fails like one that goes astray first.
    void ExpectAboutAStraightWalk(Vec3 start, Vec3 goal, float within, float pace) {
        const std::optional<float> seconds = Walk(start, goal, within);
        const float straight = Distance(Flattened(start), Flattened(goal)) / pace;
        EXPECT_LT(seconds.value_or(INFINITY), straight * 1.6f + 4) << "it found its way";
    }

    /// How a newcomer's walk behind the marker went.
    struct Followed {
        bool reached = false;
        float seconds = 0;
        /// The longest that they stood held within half a metre of one spot, and where.
        float longestHeld = 0;
        Vec3 heldAt{};
    };

    /// Holds W and turns the view by the mouse towards `goal`, as a newcomer who follows the golden marker does: when
    /// held, they turn a little aside, further the longer it lasts, and back towards the marker once they move again.
    /// Follows the marker from `start` to within `within` of `goal`, on foot or `ridden`, and fails where the goal is
    /// not reached, the player is held 2 s or more on one spot, or the walk takes longer than `bound` gives for the
    /// seconds that a straight walk at `pace` would take.
    template <class Bound>
    void ExpectReachedByTheMarker(Vec3 start, Vec3 goal, float within, float seconds, float firstSide, float pace,
                                  Bound bound, bool ridden = false) {
        const Followed walk = FollowTheMarker(start, goal, within, seconds, firstSide, ridden);
        const float straight = (Distance(Flattened(start), Flattened(goal)) - within) / pace;
        EXPECT_TRUE(walk.reached);
        EXPECT_LT(walk.longestHeld, 2) << "held at " << walk.heldAt.x << " " << walk.heldAt.z;
        EXPECT_LT(walk.seconds, bound(straight)) << "on the way";
    }
    Followed FollowTheMarker(Vec3 start, Vec3 goal, float within, float seconds, float firstSide, bool ridden = false) {
        // A view turned by hand, a little at a time: 0.36 degrees a pixel of the mouse.
        constexpr float tick = 0.1f, degreesAPixel = 0.36f, turnASecond = 90, heldSpan = 0.5f;
        const float ground = ada.Run([&] {
            return Physics::Raycast(Flattened(start) + Axis::Up * 100.0f, -Axis::Up, 200, LayerMask::Of(6))->point.y;
        });
        Followed walk;
        bool setDown = false;
        if (ridden) {
            setDown = RideFrom(Vec3(start.x, ground, start.z), Yaw(goal - start));
        } else {
            Stand(ada, Vec3(start.x, ground + 0.1f, start.z), Yaw(goal - start));
            Wait(0.3f);
            setDown = Distance(Flattened(ada.Position()), Flattened(start)) <= 0.5f;
        }
        if (!setDown) {
            ADD_FAILURE() << "not set down at " << start.x << " " << start.z;
            return walk;
        }
        SetKey(ada, "w", true);
        float aside = 0, side = 0, anchorSince = 0;
        Vec3 anchor = ada.Position();
        const double began = ada.Run([] { return Time().now; });
        for (float now = 0, before = 0; now < seconds;
             before = now, now = float(ada.Run([] { return Time().now; }) - began)) {
            walk.seconds = now;
            const float lately = now - before;
            const Vec3 here = ada.Position();
            if (Length(Flattened(goal - here)) <= within) {
                walk.reached = true;
                break;
            }
            // A lesson that comes up on the way is read and closed, as the marker's follower would.
            bool read = false;
            for (const char* next : {"#popupTutorialNextButton", "#nextSentenceButton", "#closeDialogueButton"})
                if (!read && ada.CanTap(next)) {
                    ada.Tap(next);
                    read = true;
                }
            if (read) {
                Wait(tick);
                anchorSince = now;
                continue;
            }
            if (Distance(Flattened(here), Flattened(anchor)) > 0.5f) {
                anchor = here;
                anchorSince = now;
            } else if (now - anchorSince > walk.longestHeld) {
                walk.longestHeld = now - anchorSince;
                walk.heldAt = anchor;
            }
            // Held for a moment: a turn aside, first to the side that this newcomer favours.
            const float bearing = Yaw(goal - here);
            if (now - anchorSince >= heldSpan) {
                if (side == 0)
                    side = firstSide;
                aside += side * 40 * lately;
                if (std::abs(aside) > 80) {
                    side = -side;
                    aside = 0;
                }
            } else {
                aside -= std::clamp(aside, -15 * lately, 15 * lately);
                if (aside == 0)
                    side = 0;
            }
            const float view = ada.Player()->PlayerCamera->currentCamera->xAxis.value;
            const float turn =
                std::clamp(DeltaAngle(view, bearing + aside), -turnASecond * lately, turnASecond * lately);
            ada.Run([&] { Service<Input>().MoveMouse({600, 400}, {turn / degreesAPixel, 0}); });
            Wait(tick);
        }
        SetKey(ada, "w", false);
        if (ridden) {
            // In the saddle, F only gets the rider down.
            ada.Key("f");
            Wait(2.5f);
        }
        return walk;
    }

    /// Reads and closes a lesson that the end of a walk brought up.
    void ReadTheLessons() {
        for (int page = 0; page < 5 && ada.CanTap("#popupTutorialNextButton"); ++page) {
            ada.Tap("#popupTutorialNextButton");
            Wait(0.2f);
        }
    }

    /// Brings the horse to stand at `place`, looking along `yaw`, and mounts it from its left. Whether the player
    /// rides it there then.
    bool RideFrom(Vec3 place, float yaw) {
        ReadTheLessons();
        const Ref<Object> horse = ada.Run([] { return Service<World>().FindObject("Horse"); });
        const Vec3 left = AngleAxis(yaw - 90, Axis::Up) * Axis::Forward;
        Stand(ada, place + left * 1.4f + Axis::Up * 0.3f, yaw);
        ada.Run([&] {
            horse->GetComponent<Test_Mount>()->Agent->Teleport(place);
            horse->SetRotation(AngleAxis(yaw, Axis::Up));
        });
        Wait(0.5f);
        // The horse's own button, since F beside a townsperson would press what they offer.
        if (!ada.Player()->MovementStateMachine->isMountable || !ada.CanTap("#RideButton"))
            return false;
        ada.Tap("#RideButton");
        Wait(2.5f);
        ada.Player()->PlayerCamera->currentCamera->xAxis.value = yaw;
        Wait(0.2f);
        return ada.Player()->MovementStateMachine->isRiding &&
               Distance(Flattened(ada.Position()), Flattened(place)) < 1;
    }

    /// How many of the copper rocks within 20 m of `diggings` a player sees: on the screen, clear of the display, and
    /// hidden by no stone, leaves or ground.
    int RocksInSight(Vec3 diggings) {
        return ada.Run([&] {
            const Camera& view = *Camera::Main();
            const Vec3 eye = view.GetObject().Position();
            int rocks = 0;
            for (const Ref<InteractObject>& node : Service<World>().FindComponents<InteractObject>()) {
                const Vec3 top = node->Position() + Axis::Up * 0.7f;
                if (node->type != InteractType::Mining || Distance(top, diggings) > 20)
                    continue;
                const Vec3 on = view.WorldToViewport(top);
                if (on.z <= 0 || on.x <= 0 || on.x >= 1 || on.y <= 0 || on.y >= 1)
                    continue;
                // The area that turns the view by touch lies behind the whole display, and hides nothing.
                const auto covering = Service<Interface>().ObjectsAt(Vec2(view.WorldToScreen(top)));
                if (!covering.empty() && covering.front() != HudView().cameraRotate)
                    continue;
                const auto hit =
                    Physics::Raycast(eye, Normalized(top - eye), Distance(top, eye),
                                     LayerMask::Of(0) | LayerMask::Of(2) | LayerMask::Of(6), Triggers::Ignore);
                rocks += !hit || Distance(hit->point, top) < 1.2f;
            }
            return rocks;
        });
    }
};

/// Walks to one of the town's gates, each gate a case of its own: the walks from every side of the square to all four
/// take longer than one test may.
class TownGate : public TownWays, public testing::WithParamInterface<int> {
protected:
    static constexpr std::pair<const char*, float> Gates[] = {
        {"north", 0.0f}, {"east", 90.0f}, {"south", 180.0f}, {"west", 270.0f}};
};

// Heading for a gate from anywhere on the square, a newcomer goes out through it at about the pace of a straight walk:
// nothing on the way pens them in among the stalls, the townspeople, the cook's fire and the house fronts.
TEST_P(TownGate, AWalkerHeadingForItFromTheSquareGoesOutThroughIt) {
    const auto& [gate, bearing] = Gates[GetParam()];
    const float pace = OpenGroundPace(ada);
    for (float side = 0; side < 360; side += 22.5f) {
        for (const float metres : {8.0f, 11.0f, 14.0f}) {
            const Vec3 start = InTown(side, metres), beyond = InTown(bearing, 51);
            if (!Free(start))
                continue;
            SCOPED_TRACE(fmt::format("to the {} gate, from {} m along {}", gate, metres, side));
            ExpectAboutAStraightWalk(start, beyond, 2, pace);
        }
    }
    ada.Picture(fmt::format("out-of-the-{}-gate", gate));
}

INSTANTIATE_TEST_SUITE_P(EachGate, TownGate, testing::Range(0, 4));

/// Follows the golden marker of the first hour from one of the places where it sends a newcomer, each place a case of
/// its own.
class FirstHourWay : public TownWays, public testing::WithParamInterface<int> {
protected:
    /// The town character or place of an objective, or a place that a newcomer finds on the map or is told of.
    struct Target {
        const char* name;
        const char* goal;
        float within;
        Vec3 place;
    };
    struct From {
        const char* name;
        Vec3 start;
        std::vector<Target> next;
    };

    static inline const Target Osric{"Osric", "NPCCV2", 1.8f}, Maud{"Elder Maud", "NPCCV4", 1.8f},
        Bram{"Bram", "NPCCV6", 1.8f}, Gorm{"Gorm", "NPCBlacksmith", 1.8f}, Hob{"Hob", "NPCCV8", 1.8f},
        Meadow{"the meadow", "IA_Meadow", 20}, Boars{"the meadow's boars", "MS002", 3},
        Diggings{"the diggings", "IA_Diggings", 8}, Bonfire{"the town bonfire", nullptr, 1.8f, {633, 29.5f, 767}},
        // Among the five bushes "just out of the east gate".
        Berries{"the berry bushes", nullptr, 4, {705.6f, 29.6f, 743.2f}};
    // Where one stands who has just talked to each, or come there.
    static inline const From Places[] = {
        {"Osric", {641.6f, 29.6f, 720.8f}, {Maud, Meadow}},
        {"Maud", {650.9f, 29.6f, 768.9f}, {Meadow, Bram, Bonfire, Hob, Berries}},
        {"behind Maud", {652, 29.6f, 771.5f}, {Meadow}},
        {"Bram", {627.6f, 29.6f, 766.2f}, {Gorm, Meadow, Berries}},
        {"Gorm", {649.5f, 29.6f, 747.3f}, {Meadow, Boars, Bram, Bonfire, Diggings, Berries}},
        {"the town bonfire", {634.5f, 29.6f, 764.5f}, {Meadow, Maud, Gorm, Bram, Hob, Berries}},
        {"the meadow", {682, 29.6f, 668}, {Hob, Gorm, Bram, Osric}},
        {"Hob", {736.7f, 29.5f, 737.8f}, {Maud, Gorm, Diggings}},
        {"the square", {648, 29.6f, 757}, {Hob}},
        {"south of the fountain", {640, 29.6f, 752}, {Berries}},
        {"the diggings", {632, 31.6f, 839}, {Gorm}},
        {"the east gate", {684, 29.6f, 757}, {Berries}},
    };

    Vec3 Where(const Target& target) { return target.goal ? walker.Goal(target.goal) : target.place; }
};

// The marker points at the target itself, through whatever stands between. Heading straight for it from where the
// first hour's quests leave a newcomer, and stepping round what they meet, they reach each next target at about the
// pace of a straight walk: nothing on the way holds them against it, neither the smithy behind the smith nor the house
// beside it, nor the wall between the square and the meadow or the farm, nor the towers beside the gates, nor the lanes
// behind the houses by the chapel and by the east gate.
TEST_P(FirstHourWay, AWalkerHeadingForTheMarkerFromThereReachesEachNextPlace) {
    const From& from = Places[GetParam()];
    const float pace = OpenGroundPace(ada);
    for (const Target& target : from.next) {
        SCOPED_TRACE(fmt::format("from {} to {}", from.name, target.name));
        ExpectAboutAStraightWalk(from.start, Where(target), target.within, pace);
    }
    ada.Picture(fmt::format("first-hour-from-{}", from.name));
}

INSTANTIATE_TEST_SUITE_P(EachPlace, FirstHourWay, testing::Range(0, 12));

// Heading east for the gate from before the forge, from under its roof or from the hearth's end of its front, a
// newcomer goes out through it at about the pace of a straight walk. Under the roof the bench, a fence across the open
// side and the house beyond left them no way on east, and one who came in there was held till they backed out: the side
// now opens onto the yard, and the gap between the houses along the street leads on from the yard to the street, each
// a way as wide as a body and more, which the town's walkers take from the yard to the smith too.
TEST_F(TownWays, FromTheForgeAWalkerHeadingEastGoesOutThroughTheGate) {
    const Vec2 smith{650, 745.25f}, underTheRoof{655, 742}, yard{664, 743}, street{670, 753.5f};
    EXPECT_TRUE(Reaches(underTheRoof, yard, {645, 736}, {672, 752}, 0.5f)) << "the yard, from under the forge's roof";
    EXPECT_TRUE(Reaches(yard, smith, {645, 736}, {672, 752}, 0.5f)) << "the smith, from the yard";
    EXPECT_TRUE(Reaches(yard, street, {660, 738}, {676, 755}, 0.5f)) << "the street, from the yard";

    const float pace = OpenGroundPace(ada);
    const Vec3 beyondTheGate = InTown(90, 51);
    for (const auto& [from, x, z] : {std::tuple{"before the smith", 648.5f, 747.0f},
                                     {"north of the smith", 651, 749},
                                     {"north of the smith, nearer the house", 653.5f, 749.5f},
                                     {"south of the smith", 649.5f, 745},
                                     {"before the hearth", 651, 743.5f},
                                     {"before the bench's end", 652.5f, 745},
                                     {"the hearth's end of the front", 650.9f, 741.6f},
                                     {"before the hearth's end of the front", 650.9f, 742.7f},
                                     {"before the hearth's middle", 651.45f, 743.3f},
                                     {"under the roof at the hearth's end of the back", 653.7f, 738.8f},
                                     {"under the roof at the back, between the hearth and the bench", 656, 741},
                                     {"under the roof at the bench's end of the back", 658.25f, 743.3f},
                                     {"under the roof at the hearth's end", 652.6f, 739.9f},
                                     {"under the roof in the middle", 654.85f, 742.15f},
                                     {"under the roof at the bench's end", 657.1f, 744.4f},
                                     {"under the roof at the hearth's end of the front", 651.45f, 741},
                                     {"under the roof in the middle of the front", 653.7f, 743.3f},
                                     {"under the roof at the bench's end of the front", 656, 745.55f}}) {
        SCOPED_TRACE(fmt::format("from {}", from));
        ExpectAboutAStraightWalk({x, 29.6f, z}, beyondTheGate, 3, pace);
    }
    ada.Picture("from-the-forge-out-of-the-east-gate");
    PictureFrom({648.5f, 29.6f, 747}, 135, "the-forges-front");
    PictureFrom({653.7f, 29.6f, 743.3f}, 45, "under-the-forges-roof-facing-the-side");
    PictureFrom({664, 29.6f, 743}, 20, "the-yard-facing-the-gap-to-the-street");
}

/// Walks at a frame rate of its own, each rate a case.
class TownWaysAtRate : public TownWays, public testing::WithParamInterface<float> {
protected:
    TownWaysAtRate() { RunClientsAt(GetParam()); }
};

// Heading for the square from anywhere in the yard behind the forge, or from the gap between the houses that leads up
// from it to the street, a newcomer gets there at about the pace of a straight walk: through the forge's open side and
// out at its front, or up the gap and along the street. The fences from the forge's corner post to the street left a
// slot along the front of the house beside the forge, open to the yard, and one who came along that house's back wall
// was held at its narrow end; and a fence from the corner of that house into the gap closed the way up along its other
// wall, so that one who came up the gap was held in the corner that the two made.
TEST_P(TownWaysAtRate, FromTheYardBehindTheForgeAWalkerHeadingForTheSquareGetsThere) {
    const float pace = OpenGroundPace(ada);
    for (const auto& [from, x, z] : {std::tuple{"beside the forge's open side", 659.0f, 745.5f},
                                     {"by the forge's back", 660, 738.5f},
                                     {"before the chest", 663, 737},
                                     {"behind the house by the forge", 664.5f, 741.5f},
                                     {"the yard's middle", 667.5f, 740},
                                     {"at the foot of the gap", 669, 744},
                                     {"in the gap", 668.5f, 747},
                                     {"in the gap, by the house beside the forge", 666.5f, 749},
                                     {"between the houses behind the yard", 670.5f, 741.5f},
                                     {"the yard's east end", 673.5f, 740},
                                     {"the lane's mouth", 676.5f, 738.5f},
                                     {"the lane", 678, 741.5f}}) {
        SCOPED_TRACE(fmt::format("from {} at {} frames a second", from, GetParam()));
        ExpectAboutAStraightWalk({x, 29.6f, z}, Square, 4.5f, pace);
    }
    PictureFrom({664, 29.6f, 743}, 300, fmt::format("the-yard-facing-the-square-{}", GetParam()));
    PictureFrom({668.5f, 29.6f, 746}, 10, fmt::format("the-gap-up-to-the-street-{}", GetParam()));
}

// A town fence stands lower than a jump rises: with W held, a jump from against one or a stride or two before it clears
// it, there and back, walking or running: into the corner that the fences behind the postern close off beside the house
// there, into the lane behind the houses north of the east street past the fences in the alley by the chapel, and
// across the fences in the gap between the two houses nearest the east gate.
TEST_P(TownWaysAtRate, AJumpWithWHeldClearsAFence) {
    // Each fence's face looks along the bearing `out`, away from the street.
    const struct {
        const char *where, *picture;
        Vec3 fence;
        float out;
    } fences[] = {{"behind the postern", "behind-the-postern", {653.3f, 29.6f, 717.6f}, 120},
                  {"in the alley by the chapel", "by-the-chapel", {660.9f, 29.6f, 769.45f}, 0},
                  {"in the gap by the east gate", "by-the-east-gate", {668.4f, 29.6f, 751.25f}, 230}};
    for (const auto& [where, picture, fence, out] : fences) {
        const auto across = [&] {
            return glm::dot(Flattened(ada.Position() - fence), AngleAxis(out, Axis::Up) * Axis::Forward);
        };
        for (const bool running : {false, true}) {
            // From pressed against it, and from a stride or two before it.
            for (const float off : {0.0f, 1.0f, 2.0f}) {
                SCOPED_TRACE(fmt::format("{}, {} from {} m, at {} frames a second", where,
                                         running ? "running" : "walking", off, GetParam()));
                Stand(ada, fence + AngleAxis(out, Axis::Up) * Axis::Forward * (off + 1.2f), out + 180);
                Wait(0.5f);
                for (const float heading : {out + 180, out}) {
                    ada.Player()->PlayerCamera->currentCamera->xAxis.value = heading;
                    SetKey(ada, "w", true);
                    if (running)
                        ada.Key("shift");
                    const float side = across();
                    if (off > 0)
                        ASSERT_TRUE(WaitUntil([&] { return std::abs(across()) < off; }, 3)) << "came up to the fence";
                    else
                        Wait(2);
                    ada.Key("space");
                    Wait(1.2f);
                    SetKey(ada, "w", false);
                    Wait(0.5f);
                    EXPECT_LT(across() * side, 0) << "over the fence, going " << (heading == out ? "out" : "in");
                    EXPECT_EQ(Movement(ada).movementStateIndex, PlayerMovementState::GROUNDED);
                }
            }
        }
        Stand(ada, fence - AngleAxis(out, Axis::Up) * Axis::Forward * 2.2f, out);
        Wait(1);
        ada.Picture(fmt::format("before-the-fence-{}-{}", picture, GetParam()));
    }
}

// Pressed at a slant into the front of the house north of the east street, nearest the square, a walker or a runner
// who holds one heading slides along it and round its corner onto the street, as along any other wall: the fence from
// that corner along the house's side stood out past the front, and its end held them in the corner that it made.
TEST_P(TownWaysAtRate, PressedIntoTheHouseFrontByTheEastStreetAWalkerSlidesRoundItsCorner) {
    // Where the front meets the fence, in the square's terms.
    const Vec2 corner{20.1f, 3.2f};
    const auto round = [&] {
        return ada.Position().x > Square.x + corner.x + 0.3f && ada.Position().z < Square.z + corner.y - 0.3f;
    };
    for (const auto& [x, z, heading] :
         {std::tuple{15.5f, 6.5f, 130.0f}, {17, 8, 130}, {17, 6.5f, 110}, {18.5f, 5, 110}, {18.5f, 5, 100}}) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(fmt::format("{} from {} {} heading {} at {} frames a second", running ? "running" : "walking",
                                     x, z, heading, GetParam()));
            Stand(ada, Square + Vec3(x, 0, z), heading);
            ada.Player()->PlayerCamera->currentCamera->xAxis.value = heading;
            Wait(0.3f);
            SetKey(ada, "w", true);
            if (running)
                ada.Key("shift");
            EXPECT_TRUE(WaitUntil(round, 5))
                << "held at " << ada.Position().x - Square.x << " " << ada.Position().z - Square.z;
            SetKey(ada, "w", false);
            Wait(0.5f);
        }
    }
    PictureFrom(Square + Vec3(17, 0, 6.5f), 130, fmt::format("the-house-front-by-the-east-street-{}", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, TownWaysAtRate, testing::Values(15.0f, 60.0f));

// Behind the forge and the houses along the east street, the yard where the town's chest stands and the lane by the
// wall lead on to the gate's road by a way as wide as a street beside the tower: a newcomer who heads for the east
// gate from the cook's pot or from anywhere in the yard or the lane goes out through it at about the pace of a
// straight walk, and nothing at the foot of the tower catches them.
TEST_F(TownWays, BehindTheForgeTheYardAndTheLaneLeadOnToTheEastGate) {
    const Vec2 lane{681, 745}, road{681, 755.5f}, chest{660, 736.5f}, southStreet{643, 729};
    EXPECT_TRUE(Reaches(lane, road, {674, 738}, {690, 756}, 2)) << "a way 4 m wide from the lane to the gate's road";
    EXPECT_TRUE(Reaches(southStreet, chest, {641, 725}, {668, 745})) << "the chest, from the street to the south gate";

    const float pace = OpenGroundPace(ada);
    const Vec3 beyondTheGate = InTown(90, 51);
    for (const auto& [from, start] : {std::pair{"the cook's pot", Vec3(628.5f, 29.6f, 761.5f)},
                                      {"the chest", Vec3(chest.x, 29.6f, chest.y)},
                                      {"behind the house by the forge", Vec3(664, 29.6f, 743)},
                                      {"between the houses behind the yard", Vec3(670, 29.6f, 741.5f)},
                                      {"the yard's way in from the south", Vec3(664, 29.6f, 733)},
                                      {"the lane by the wall", Vec3(lane.x, 29.6f, lane.y)},
                                      {"the wall's foot south of the tower", Vec3(680.5f, 29.6f, 740)},
                                      {"the tower's foot", Vec3(681.8f, 29.6f, 747.5f)}}) {
        SCOPED_TRACE(fmt::format("from {}", from));
        ExpectAboutAStraightWalk(start, beyondTheGate, 3, pace);
    }
    ada.Picture("from-the-yard-out-of-the-east-gate");
    PictureFrom({chest.x, 29.6f, chest.y + 1}, 60, "the-yard-by-the-chest");
    PictureFrom({680.5f, 29.6f, 743}, 10, "the-lane-by-the-tower");
}

// Heading east from the square's north side, by Elder Maud, the chapel and the stall before it, a newcomer finds the
// way is the street: the gap between the chapel and the house beside it no longer lets them into the grass lane behind
// the houses by the wall, which leads to no gate; that lane is still entered from the north street, by the alley.
TEST_F(TownWays, FromTheSquaresNorthSideTheWayEastIsTheStreet) {
    const Vec2 byMaud{655, 767}, lane{672, 778}, alley{660, 793};
    // North of the east street, and short of the way round the chapel's far end from the north street.
    const Vec2 low{645, 763.25f}, high{688, 779.25f};
    EXPECT_FALSE(Reaches(byMaud, lane, low, high)) << "the lane behind the houses, from beside the chapel";
    EXPECT_TRUE(Reaches(alley, lane, {645, 763.25f}, {688, 800})) << "the lane, from the alley";

    const float pace = OpenGroundPace(ada);
    const Vec3 beyondTheGate = InTown(90, 51);
    for (const auto& [from, start] : {std::pair{"beside the chapel", Vec3(byMaud.x, 29.6f, byMaud.y)},
                                      {"Elder Maud", Vec3(650.9f, 29.6f, 768.9f)},
                                      {"the stall before the chapel", Vec3(650.2f, 29.6f, 762.4f)},
                                      {"the town bonfire", Vec3(634, 29.6f, 768)}}) {
        SCOPED_TRACE(fmt::format("from {}", from));
        ExpectAboutAStraightWalk(start, beyondTheGate, 3, pace);
    }
    ada.Picture("from-the-chapel-out-of-the-east-gate");
    PictureFrom({653, 29.6f, 765}, 40, "the-chapel-gap-from-the-square");
}

// Coming up beside the house north-east of the square, between its front and the chapel, a newcomer meets a fence in
// line with both rather than a nook behind the chapel's fences that leads nowhere and hides them from the view; from
// there, heading for a gate or the forge takes them there at about the pace of a straight walk.
TEST_F(TownWays, BesideTheHouseNorthEastOfTheSquareNoNookLeadsOutOfTheWay) {
    const Vec2 mouth{656.5f, 767.5f}, nook{660, 768.5f};
    EXPECT_FALSE(Reaches(mouth, nook, {650, 760}, {666, 772})) << "the nook between the house's side and the fences";

    const float pace = OpenGroundPace(ada);
    const Vec3 forge{648.5f, 29.6f, 749};
    for (const auto& [from, start] : {std::pair{"beside the house's front", Vec3(mouth.x, 29.6f, mouth.y)},
                                      {"before the house's front", Vec3(657, 29.6f, 763)}}) {
        for (const auto& [to, goal, within] : {std::tuple{"the east gate", InTown(90, 51), 3.0f},
                                               {"the north gate", InTown(0, 51), 3.0f},
                                               {"the forge", forge, 1.5f}}) {
            SCOPED_TRACE(fmt::format("from {} to {}", from, to));
            ExpectAboutAStraightWalk(start, goal, within, pace);
        }
    }
    PictureFrom(Vec3(mouth.x, 29.6f, mouth.y), 75, "beside-the-house-north-east-of-the-square");
}

// A newcomer who heads for the meadow from a few steps off the bonfire, where they wake after a death, or from the
// square's south-west or the street to the south gate, reaches it at about the pace of a straight walk: neither the
// west corner of the tall house beside that street, which stands square to their way, nor the log in the meadow, which
// lay across the way out of the postern, holds them.
TEST_F(TownWays, FromTheSquaresSouthWestTheMeadowIsReached) {
    const float pace = OpenGroundPace(ada);
    const Vec3 meadow = walker.Goal("IA_Meadow");
    for (const auto& [x, z] :
         {std::pair{628.0f, 760.0f}, {634, 751}, {631, 742}, {640, 742}, {634, 739}, {640, 730}, {643, 727}}) {
        SCOPED_TRACE(fmt::format("from {} {}", x, z));
        ExpectAboutAStraightWalk({x, 29.6f, z}, meadow, 20, pace);
    }
    ada.Picture("from-the-square-to-the-meadow");
    PictureFrom({639, 29.6f, 745}, 150, "the-south-street-by-the-tall-house");
}

// Behind a market stall, a newcomer who heads across it for the square's middle, the smith or the gate across the
// square slides along its boards and round its end at about the pace of a straight walk: a barrel that stood out behind
// the boards held them in the corner that it made with them.
TEST_F(TownWays, BehindAStallAWalkerComesRoundItsEnd) {
    const float pace = OpenGroundPace(ada);
    const Vec3 gorm = walker.Goal("NPCBlacksmith");
    // Each with the gate across the square from it.
    for (const auto& [stall, bearing, end, gate] :
         {std::tuple{"teal", 62.0f, 1.0f, 270.0f}, {"red", 218.0f, -1.0f, 0.0f}, {"blue", 244.0f, -1.0f, 90.0f}}) {
        // Along the stall's back, either side of its middle, a stride and more behind the boards.
        const Vec3 middle = InTown(bearing, 14), out = Normalized(Flattened(middle - Square)),
                   along = glm::cross(Axis::Up, out) * end;
        for (const float aside : {-1.0f, 0.0f, 1.0f}) {
            const Vec3 start = middle + out * 2.5f + along * aside;
            for (const auto& [to, goal, within] : {std::tuple{"the square's middle", Square, 4.5f},
                                                   {"the smith", gorm, 1.8f},
                                                   {"the gate across the square", InTown(gate, 51), 3.0f}}) {
                SCOPED_TRACE(fmt::format("behind the {} stall, {} m along it towards its barrel's end, to {}", stall,
                                         aside, to));
                ExpectAboutAStraightWalk(start, goal, within, pace);
            }
        }
        ada.Picture(fmt::format("behind-the-{}-stall", stall));
    }
}

// Coming out of the north gate and facing along the road, a newcomer has the rocks of the diggings before them, left
// of the road as the smith tells them, and heading that way takes them there.
TEST_F(TownWays, OutOfTheNorthGateTheDiggingsAreSeenAndReached) {
    const Vec3 gate = InTown(0, 49), diggings = walker.Goal("IA_Diggings");
    for (const float metres : {0.0f, 4.0f, 8.0f}) {
        Stand(ada, gate + Axis::Forward * metres, 0);
        Wait(1);
        EXPECT_GE(RocksInSight(diggings), 3) << "copper rocks in sight " << metres << " m out of the gate";
    }
    ada.Picture("diggings-from-the-north-gate");
    EXPECT_TRUE(Walk(gate, diggings, 8));
    ada.Picture("at-the-diggings");
}

}  // namespace

namespace {

/// Follows the marker by W and the mouse at a frame rate of its own, each rate a case.
class FollowingTheMarker : public TownWays, public testing::WithParamInterface<float> {
protected:
    FollowingTheMarker() { RunClientsAt(GetParam()); }
};

// Coming back from the young boars or the herbs with W held towards the marker over Wren, a newcomer who turns a little
// when held, to whichever side they favour, is held nowhere for long: the boulder east of the stones lay beside the
// broken column there, and the nook between the two held them until they had turned half round.
TEST_P(FollowingTheMarker, FromTheGladesBoarsBackToWrenNothingHoldsANewcomer) {
    const Vec3 wren{591, 31, 586};
    const float pace = OpenGroundPace(ada);
    // Among the boars east of the stones, and by the herbs to the south.
    for (const auto& [x, z] : {std::pair{610.0f, 570.0f},
                               {612, 568},
                               {612, 570},
                               {614, 566},
                               {614, 568},
                               {608, 566},
                               {604, 566},
                               {597, 567.5f},
                               {591, 562.5f}}) {
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(fmt::format("from {} {}, turning first to the {}, at {} frames a second", x, z,
                                     side < 0 ? "left" : "right", GetParam()));
            ExpectReachedByTheMarker({x, 31, z}, wren, 1.8f, 30, side, pace,
                                     [](float straight) { return straight + 3; });
        }
    }
    PictureFrom({609, 31, 569}, Yaw(wren - Vec3(609, 31, 569)),
                fmt::format("east-of-the-stones-facing-wren-{}", GetParam()));
}

// Heading for the meadow from the east street, where the marker points through the houses and the wall, a newcomer
// who holds W towards it comes down the lane behind the houses onto the wall by the postern and through it at about
// the pace of a straight walk, whichever way they turn when held: the last stretch of wall before the postern met
// them at a slant of some 12 degrees, so that they crept along it, and one who took that for being held and turned
// left slid along the wall away from the postern and went out by the gap beside the east gate's tower.
TEST_P(FollowingTheMarker, FromTheEastStreetTheMeadowIsReachedThroughThePostern) {
    const float pace = OpenGroundPace(ada);
    const Vec3 meadow = walker.Goal("IA_Meadow");
    for (const auto& [x, z] : {std::pair{670.0f, 757.0f}, {675, 757}, {680, 757}, {676, 752}, {672, 754}, {680, 753}}) {
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(fmt::format("from {} {}, turning first to the {}, at {} frames a second", x, z,
                                     side < 0 ? "left" : "right", GetParam()));
            ExpectReachedByTheMarker({x, 29.6f, z}, meadow, 20, 90, side, pace,
                                     [](float straight) { return straight * 1.6f + 4; });
        }
    }
    PictureFrom({667, 29.6f, 723}, 160, fmt::format("the-postern-from-the-lane-{}", GetParam()));
}

// Outside the wall between the south gate and the postern, a newcomer who heads for the berries beyond the east gate
// with W held towards the marker, on foot or in the saddle, is held nowhere for long, whichever way they turn: the
// fence before the back of the house behind the postern, which turns one who comes from the meadow up the lane, stood
// out from the house's corner and left a nook between itself and the house's back, open towards the gate, whose narrow
// end held whoever came along that back.
TEST_P(FollowingTheMarker, OutsideTheSouthGateTheBerriesAreReachedPastTheHouseBehindThePostern) {
    // The horse's pace at a walk.
    const float pace = OpenGroundPace(ada), ridingPace = 4.9f;
    const Vec3 berries{705.6f, 29.6f, 743.2f};
    for (const auto& [x, z, ridden] : {std::tuple{644.0f, 714.0f, false},
                                       {644, 718, false},
                                       {646, 716, false},
                                       {648, 716, false},
                                       {650, 716, false},
                                       {648, 715, true},
                                       {650, 716, true},
                                       {652, 712, true}}) {
        for (const float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(fmt::format("from {} {} {}, turning first to the {}, at {} frames a second", x, z,
                                     ridden ? "in the saddle" : "on foot", side < 0 ? "left" : "right", GetParam()));
            // The straight line from there runs inside the wall, so the way round it is longer.
            ExpectReachedByTheMarker(
                {x, 29.6f, z}, berries, 8, 60, side, ridden ? ridingPace : pace,
                [](float straight) { return straight * 2 + 4; }, ridden);
        }
    }
    ReadTheLessons();
    PictureFrom({650, 29.6f, 713}, 20, fmt::format("the-house-behind-the-postern-from-the-south-gate-{}", GetParam()));
    PictureFrom({648, 29.6f, 715.5f}, 50, fmt::format("along-the-back-of-the-house-behind-the-postern-{}", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, FollowingTheMarker, testing::Values(15.0f, 60.0f));

}  // namespace
