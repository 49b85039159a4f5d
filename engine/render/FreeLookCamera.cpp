#include "engine/render/FreeLookCamera.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "engine/content/Mesh.h"
#include "engine/content/Registry.h"
#include "engine/input/InputAction.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shapes.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/DrawnWhole.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropField.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

REGISTER_COMPONENT(FreeLookCamera);
REGISTER_COMPONENT(FreeLookInput);

namespace {

/// Wider than the near plane, so that no corner of the view cuts into a wall.
constexpr float cameraRadius = 0.28f;
constexpr float backOutSeconds = 0.25f;
/// The most that the ground lifts it; on steeper ground it closes in.
constexpr float highestRise = 4;
/// How far above the ground it keeps, beyond its radius.
constexpr float clearance = 0.05f;
/// Metres that the parent may move in a frame and still stand where it was.
constexpr float stillWithin = 0.01f;
/// Metres from the body of a thing drawn in several pieces within which the parent's knees stand at its rim, as one who
/// lights a bonfire stands a stride off its stone. What offers the thing may reach further, over the place that a
/// teleport sets the parent down on, and from there the view finds its place as it does anywhere else.
constexpr float rimWithin = 1.2f;
/// How far beyond its radius it keeps from what it rises over, where it can.
constexpr float keepsClearBy = 0.7f;
/// Beyond `hideParentWithin`, the least from the parent at which it stands before someone rather than look through.
constexpr float nearestBefore = 0.2f;
/// So near someone it overlooks, beyond its radius, they would fill much of the picture.
constexpr float besideBy = 0.3f;
/// Of the height between the orbits, for each step down under a roof.
constexpr float dipStep = 0.1f;
/// Degrees to either side of its heading, for each step round what stands at the parent's back.
constexpr float lookAside = 15;
/// The most steps round, to either side: right round, so that backed against a wall under eaves, where it can neither
/// rise nor back out, it looks along the wall or in from before the parent rather than leave them out.
constexpr int widestAside = 12;
/// Steps to either side that a view turned by hand stands over the parent's shoulder, looking along the hand's heading:
/// so far, the parent stays well within the picture.
constexpr int overTheShoulder = 2;
/// Metres below the point above the parent of the middle of its body, which someone it overlooks may hide though the
/// head shows over them.
constexpr float middleBelow = 0.6f;
/// So near before it, beyond its radius, someone it overlooks would fill a corner of the picture.
constexpr float fillsWithin = 1.5f;
/// Of the picture's half-width from its middle, how far out each piece of a thing of the scene's own that it turns to
/// show beside the parent may stand: further out, a bonfire's stone abreast of them lies under the stick or the fight's
/// main button at a bottom corner.
constexpr float besideWithin = 0.35f;
/// The share of the room that it keeps crowded, which counts as room enough.
constexpr float enoughRoom = 0.8f;
/// Degrees below the level: the steepest that it looks down on the parent from over what crowds it, while a place
/// lower down or further round will do, unless its orbit looks down more steeply. From higher, over a town wall or a
/// tall stone at the parent's back, the picture would hold nothing but the ground at the parent's feet.
constexpr float steepestRisen = 50;
/// Degrees below the level: the steepest that a view turned by hand looks down on the parent from over the head, where
/// it can stand neither behind nor over a shoulder; still a look at the parent and the ground about them rather than a
/// map.
constexpr float steepestByHand = 68;
/// Degrees: in the saddle, how much more steeply than its orbit it may look down on the rider from over what crowds it.
constexpr float steeperInTheSaddle = 10;
/// Degrees: turned round by the mouse, how much more steeply than its orbit it may look down on the parent from over
/// what crowds it, as in the saddle, before it rather looks through the ground's props from the open.
constexpr float steeperTurnedRound = steeperInTheSaddle;
/// Of what it passes within `fillsWithin`, the share of the picture that a post it looks past may fill.
constexpr float slenderShare = 0.1f;
/// Metres from the top of the head: the nearest that a view turned by hand rises to over it, where nothing further off
/// shows the parent; nearer, the hair would fill the picture.
constexpr float nearestShown = 1.0f;
/// Metres through, the thickest that a low thing such as a fence stands: the head shows over it, and kept drawn at
/// the parent's back it lays its rails across their legs.
constexpr float railsThick = 0.3f;
/// Metres by which a place over the rim of a thing drawn in several pieces clears it, below the place, at least.
constexpr float spareOverTheRim = 0.3f;
/// Degrees below the level: the steepest that it looks down on the parent over such a rim on the mouse's heading. With
/// the stone at their back it clears the flame from 41; past a horn beside the line it asked up to 50, and the picture
/// held the ground at the feet with a horn's tip at its edge and the rest of the bonfire out of it.
constexpr float steepestOverTheRim = 42;
/// Metres by which the lines from there to the body clear its pieces.
constexpr float clearOfTheRim = 0.05f;
/// Metres at a time by which a place over such a rim comes in along the arm.
constexpr float inAlongTheArm = 0.5f;
/// Metres above the parent's feet of their knees, which a low prop between the eye and the parent may cover.
constexpr float kneesAbove = 0.4f;
/// Metres from the middle of the parent's body out to either side of it.
constexpr float bodyBreadth = 0.3f;
/// Metres from the point above the parent up to the top of the head.
constexpr float headAbove = 0.35f;
/// The most, in metres above the point over the parent, that such a view rises where it can stand no further back.
constexpr float littleRise = 1.5f;
/// Of the picture's half-height below its middle, how low the middle of the parent's body may stand: lower, it would
/// be under the row of buttons along the screen's bottom edge.
constexpr float lowestMiddle = 0.55f;
/// Of the picture's half-height below its middle, how low the head may stand in a picture from close over it: lower,
/// it would be under the hint beside the stick.
constexpr float lowestHead = 0.35f;
/// Of the picture's half-height above its middle, how high the top of the head may stand once the view looks down to
/// keep the feet in: higher, the head would come under the buttons along the top edge, and too near to show the whole
/// figure, it keeps the head and the way ahead rather than the feet.
constexpr float highestHead = 0.75f;
/// Of the picture's half-height below its middle, where the feet stand once they are let go under its bottom edge:
/// beyond it by the height of a shoe.
constexpr float feetBelowTheEdge = 1.1f;
/// Metres from the middle of the head out to the hair on either side.
constexpr float headBreadth = 0.2f;
/// Half the width of someone's shoulders, about their upright.
constexpr float chestBreadth = 0.35f;
/// Seconds in which the view eases a slide that keeps someone's face out from under a part of the picture.
constexpr float slideFromTheFaceSeconds = 0.2f;
/// Of the picture's half-width from its middle, how far aside the middle of the parent's body may stand in a picture
/// from over the head: short of the stick and the skill buttons.
constexpr float sideOfTheButtons = 0.45f;
/// Metres by which what it sees the parent past, on its way from one place to another, keeps clear of the lines to
/// them.
constexpr float glideMargin = 0.06f;
/// Metres a second, the fastest that it glides about the parent from one place to another.
constexpr float glideSpeed = 14;
/// Of the way from one place to another, the most that it glides in a frame before it would rather stand there.
constexpr float mostOfTheWay = 0.95f;
/// Metres, the most that it lifts a place on its way to pass over what stands there.
constexpr float overTheWay = 1.2f;
/// Metres between the heights that it tries there: as little as the glide goes in a frame.
constexpr float liftStep = 0.1f;
/// What the framing of a place gives way by where the parent is out of the picture: more than all of it.
constexpr float offScreen = 2;
/// Metres before the eye: what comes so near, and covers more than `crowdingShare` of the picture nearer than the
/// parent, fills it with one prop or one face instead of the place about the parent (a rune stone beside the way, a
/// lamp post, a fountain's rim, the cooking pot and its tripod, a stall's awning, a townsperson passing), and the
/// picture leaves it out. From the middle orbit, some 6 m off the parent, as far as a metre short of them.
constexpr float crowdsWithin = 5.5f;
constexpr float crowdingShare = 0.06f;
/// The same of someone passing so near: the eye goes to a face, which so near fills the picture sooner than a stone.
constexpr float faceShare = 0.035f;
/// The same of the one the parent is offered to speak with, standing clear beside them: a face that fills no more
/// than this is the place where they speak, and the one spoken to never vanishes while the parent stands there.
constexpr float spokenToShare = 0.045f;
/// The picture's bottom corners, where the thumbs' controls are (the stick at the left, the fight's buttons at the
/// right): the outer columns and the lowest rows of the lines across it on either side. A prop or a piece of the scene
/// beside the eye, within `cornerWithin`, that crosses `cornerCrossed` of a corner's lines or more lays a plank or a
/// wall of stone under those controls (a signpost's arrows at the height of the eye), however little of the rest of
/// the picture it fills, and the picture leaves it out.
constexpr int cornerColumns = 3, cornerRows = 3, cornerCrossed = 3;
constexpr float cornerWithin = 3;
/// Metres nearer than the parent that such a thing comes at the least: what stands at their side, such as someone
/// beside them or the bonfire at whose rim they stand, is the place about them.
constexpr float besideTheParent = 1.0f;
/// The same of someone passing: one who stands at the parent's side is the place about them, but a face a step nearer
/// already stands between the eye and them, over their side.
constexpr float someoneBeside = 0.2f;
/// Metres from the bottom of a kind of prop to its top: the tallest that stands about a place, as a stone, a post or
/// a fountain does, rather than make its walls, as a house does, which the view walks along.
constexpr float standsAboutUpTo = 5;
/// Metres above the parent's feet of the lowest point of the legs that someone passing before them would cover.
constexpr float feetAbove = 0.1f;
/// Degrees more steeply than its orbit looks: lifted over leaves, such as a tree's crown, so much further, it rather
/// closes in before them on its orbit's line, looking as from its orbit, where that leaves it its room.
constexpr float steeperOverLeaves = 10;

/// Whether a kind of the ground's props stands about a place, as a stone, a post, a fountain or an arch does, rather
/// than make its walls or its woods, as a house or a tree does.
bool StandsAbout(const TerrainData::Prop& kind, const Mesh& mesh) {
    return kind.standsAlone || mesh.boundsMax.y - mesh.boundsMin.y <= standsAboutUpTo;
}

/// A copy of one of the ground's props as the picture places it.
RenderQueue::Instance Placed(const TerrainData::Instance& copy) {
    const float turn = copy.yaw * DegreesToRadians;
    return {copy.position, copy.scale, std::cos(turn), std::sin(turn), 1};
}

/// The island whose props `met` holds among its copies, if it holds any.
const TerrainData* IslandOf(const Collider& met) {
    const Ref<Object> holder = met.GetObject().Parent();
    const Ref<TerrainCollider> island = holder ? holder->GetComponent<TerrainCollider>() : Ref<TerrainCollider>();
    return island ? island->Terrain().get() : nullptr;
}

/// Whether `found` holds for some copy of the props of `island` that may come within `reach` of `eye`, given its kind,
/// that kind's mesh and the copy as the drawing of props places it.
bool AnyCopyWithin(
    const TerrainData& island, Vec3 eye, float reach,
    const std::function<bool(const TerrainData::Prop&, const Mesh&, const RenderQueue::Instance&)>& found) {
    for (const TerrainData::Prop& kind : island.props) {
        const std::shared_ptr<const Mesh>& mesh = kind.mesh.Get();
        if (!mesh)
            continue;
        const float size = Length(glm::max(glm::abs(mesh->boundsMin), glm::abs(mesh->boundsMax)));
        for (const TerrainData::Instance& copy : kind.instances) {
            if (Distance(copy.position, eye) > reach + size * copy.scale)
                continue;
            if (found(kind, *mesh, Placed(copy)))
                return true;
        }
    }
    return false;
}

/// A point on the line from `eye` to `beyond` within the bounds of `copy`, seen through to which the picture leaves
/// that copy out, with the share of the way at which the line enters them: the middle of the stretch across the
/// bounds, or, where the line to there meets none of its faces, as past the end of a heap whose bounds stand wide of
/// its barrels, the far end of that stretch. None where the line meets nothing drawn of it.
std::optional<std::pair<Vec3, float>> DrawnCopyMet(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 eye,
                                                   Vec3 beyond) {
    const auto crossing = PropField::Crossing(mesh, copy, eye, beyond);
    if (!crossing)
        return std::nullopt;
    const auto [enter, leave] = *crossing;
    // Short of the far end by a little, so that the point stays within the bounds.
    const float spare = std::min(0.01f, (leave - enter) / 4);
    for (const float share : {(enter + leave) / 2, leave - spare})
        if (const Vec3 point = glm::mix(eye, beyond, share); PropField::Across(mesh, copy, eye, point))
            return std::pair{point, enter};
    return std::nullopt;
}

/// Within the nearest copy of `kind` that the line from `eye` on through `met`, on the shape of a copy, crosses, a
/// point seen through to which the picture leaves that copy out (`DrawnCopyMet`), if there is one. A shape stands a
/// little wide of what it holds, so a point just inside it may lie short of the bounds by which the picture tells a
/// copy across a line, which would then stay drawn (a rune stone's near face).
std::optional<Vec3> WithinTheDrawnCopy(const TerrainData::Prop& kind, const Mesh& mesh, Vec3 eye, Vec3 met) {
    const float size = Length(glm::max(glm::abs(mesh.boundsMin), glm::abs(mesh.boundsMax)));
    const Vec3 way = Normalized(met - eye);
    std::optional<Vec3> within;
    float nearest = std::numeric_limits<float>::max();
    for (const TerrainData::Instance& copy : kind.instances) {
        const float reach = size * copy.scale;
        if (Distance(copy.position, met) > reach + 0.5f)
            continue;
        if (const auto found = DrawnCopyMet(mesh, Placed(copy), eye, met + way * (2 * reach));
            found && found->second < nearest)
            std::tie(within, nearest) = std::pair{found->first, found->second};
    }
    return within;
}

/// Whether the line from `eye` to `point`, within a copy of the ground's props that `met` holds, crosses the bounds of
/// a copy of a kind that does not stand about, such as a house whose eaves reach over a bush before it: seen through
/// to there, the picture would leave that out too.
bool AcrossATallerCopy(const Collider& met, Vec3 eye, Vec3 point) {
    const TerrainData* island = IslandOf(met);
    return island &&
           AnyCopyWithin(*island, eye, Distance(eye, point),
                         [&](const TerrainData::Prop& kind, const Mesh& mesh, const RenderQueue::Instance& copy) {
                             return !StandsAbout(kind, mesh) && PropField::Across(mesh, copy, eye, point);
                         });
}

/// Whether the picture, looking from `eye` through the ground's props of `island` to each of `seen`, would leave out a
/// copy of a kind kept whole (`TerrainData::Prop::keptWhole`), whose bounds stand across one of those lines: a tower of
/// the town wall stays in the picture, so the eye never stands where it would look through one.
bool AcrossAKeptWhole(const TerrainData& island, Vec3 eye, std::initializer_list<Vec3> seen) {
    float reach = 0;
    for (const Vec3& to : seen)
        reach = std::max(reach, Distance(eye, to));
    return AnyCopyWithin(
        island, eye, reach, [&](const TerrainData::Prop& kind, const Mesh& mesh, const RenderQueue::Instance& copy) {
            return kind.keptWhole &&
                   std::ranges::any_of(seen, [&](Vec3 to) { return PropField::Across(mesh, copy, eye, to); });
        });
}

/// Whether `point` lies within the bounds of `copy`, in the copy's own space, as the drawing of props tells it.
bool Holds(const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 point) {
    const Vec3 apart = (point - copy.position) / copy.scale,
               local{apart.x * copy.cosYaw - apart.z * copy.sinYaw, apart.y,
                     apart.x * copy.sinYaw + apart.z * copy.cosYaw};
    return glm::all(glm::greaterThanEqual(local, mesh.boundsMin)) &&
           glm::all(glm::lessThanEqual(local, mesh.boundsMax));
}

/// Whether `parent` stands within the bounds of a copy of a kind with leaves, as under a tree's crown: every line to
/// them crosses it, so the picture that looks through to them leaves it out wherever the eye stands, and the eye's
/// standing near it or inside the house beyond takes nothing more from the place about them.
bool UnderItsLeaves(const TerrainData::Prop& kind, const Mesh& mesh, const RenderQueue::Instance& copy, Vec3 parent,
                    LayerMask leaves) {
    return std::ranges::any_of(kind.collider,
                               [&](const TerrainData::PropShape& shape) { return leaves.Contains(shape.layer); }) &&
           Holds(mesh, copy, parent);
}

/// Whether `near`, what stands within `reach` of `eye`, holds nothing but the ground's props, and `eye` stands `reach`
/// deep inside the bounds of every copy of them that comes so near, each across the line from there to one of `seen`,
/// so that the picture leaves it out: looking through a house, the eye may stand inside it, but not in the thickness
/// of the town wall or beside its next stretch, which stays drawn and which the near plane would cut. A tree
/// whose crown the first of `seen` stands under (`leaves`) is no matter.
bool NearOnlyWhatIsLeftOut(const std::vector<Ref<Collider>>& near, Vec3 eye, float reach,
                           std::initializer_list<Vec3> seen, LayerMask leaves) {
    if (near.empty() ||
        !std::ranges::all_of(near, [](const Ref<Collider>& one) { return TerrainCollider::IsProp(*one); }))
        return false;
    const TerrainData* island = IslandOf(*near.front());
    return island &&
           !AnyCopyWithin(*island, eye, reach,
                          [&](const TerrainData::Prop& kind, const Mesh& mesh, const RenderQueue::Instance& copy) {
                              if (UnderItsLeaves(kind, mesh, copy, *seen.begin(), leaves))
                                  return false;
                              // In the copy's own space, as the drawing of props tells a copy across a line.
                              const Vec3 apart = (eye - copy.position) / copy.scale,
                                         local{apart.x * copy.cosYaw - apart.z * copy.sinYaw, apart.y,
                                               apart.x * copy.sinYaw + apart.z * copy.cosYaw};
                              const Vec3 margin(reach / copy.scale);
                              if (glm::any(glm::lessThan(local, mesh.boundsMin - margin)) ||
                                  glm::any(glm::greaterThan(local, mesh.boundsMax + margin)))
                                  return false;
                              // Deep inside the one that it looks through, as in a house, not in the
                              // thickness of a wall.
                              const bool inside = glm::all(glm::greaterThanEqual(local, mesh.boundsMin + margin)) &&
                                                  glm::all(glm::lessThanEqual(local, mesh.boundsMax - margin));
                              return !inside || std::ranges::none_of(seen, [&](Vec3 to) {
                                  return PropField::Across(mesh, copy, eye, to);
                              });
                          });
}

/// Whether `held` lies within the bounds of a copy of the props of the island of `near` that comes within `reach` of
/// `eye`: left out for the eye to look through, that copy would go from about `held` too; unless it is a tree whose
/// crown `parent` stands under, which goes from the picture that looks through to them wherever the eye stands.
bool ACopyNearHolds(const std::vector<Ref<Collider>>& near, Vec3 eye, float reach, Vec3 held, Vec3 parent,
                    LayerMask leaves) {
    const TerrainData* island = near.empty() ? nullptr : IslandOf(*near.front());
    return island &&
           AnyCopyWithin(*island, eye, reach,
                         [&](const TerrainData::Prop& kind, const Mesh& mesh, const RenderQueue::Instance& copy) {
                             return Holds(mesh, copy, held) && !UnderItsLeaves(kind, mesh, copy, parent, leaves);
                         });
}

/// Looking from `from` at `at` along `heading`, but no more steeply down than a view turned by hand looks: from over
/// the head, the parent then stands low in the picture, which still holds the ground about them.
Quat LookingByHand(Vec3 from, Vec3 at, float heading) {
    const Vec3 way = at - from;
    const float across = Length(Flattened(way));
    const float down = std::min(std::atan2(-way.y, std::max(across, 1e-4f)), steepestByHand * DegreesToRadians);
    return LookRotation(AngleAxis(heading, Axis::Up) * Axis::Forward * std::cos(down) - Axis::Up * std::sin(down));
}

/// Degrees below the level at which something at `offset` from a point looks down on it.
float DownAt(Vec3 offset) {
    return std::atan2(offset.y, std::max(Length(Flattened(offset)), 1e-4f)) / DegreesToRadians;
}

/// Degrees from its heading of a step round, the first steps turned to the right: 0, then 15 right, 15 left, 30
/// right...
float AsideAt(int step) {
    return float((step + 1) / 2) * lookAside * (step % 2 == 1 ? 1.0f : -1.0f);
}

/// Whether a copy of `mesh` is thin and stands lower than `head`, as a fence does.
bool Rails(const Mesh& mesh, const TerrainData::Instance& copy, float head) {
    const Vec3 size = (mesh.boundsMax - mesh.boundsMin) * copy.scale;
    return std::min(size.x, size.z) <= railsThick && copy.position.y + mesh.boundsMax.y * copy.scale < head;
}

/// The screen's width over its height.
float ScreenAspect() {
    const Vec2 screen = Service<Screen>().Size();
    return screen.x / std::max(screen.y, 1.0f);
}

/// The share of a gap that is closed in `seconds` by something that trails by `lag` seconds.
float Closed(float seconds, float lag) {
    return lag > 0 && seconds > 0 ? 1 - std::exp(-seconds / lag) : 1;
}

/// That share of the way from one offset about the parent to another, round the parent rather than straight across: a
/// view that swings far round, as along a wall, would otherwise pass right by the parent's head.
Vec3 Swung(Vec3 from, Vec3 to, float share) {
    const float fromAcross = Length(Flattened(from)), toAcross = Length(Flattened(to));
    if (fromAcross < 0.01f || toAcross < 0.01f)
        return glm::mix(from, to, share);
    const float yaw = Yaw(from) + DeltaAngle(Yaw(from), Yaw(to)) * share;
    // Up or down round the parent too, as from over something that it rose over back down to its orbit: straight
    // across, it would come in nearer the head on the way than it stands at either end.
    const float pitch = glm::mix(std::atan2(from.y, fromAcross), std::atan2(to.y, toAcross), share),
                reach = glm::mix(Length(from), Length(to), share);
    return AngleAxis(yaw, Axis::Up) * Axis::Forward * (reach * std::cos(pitch)) + Axis::Up * (reach * std::sin(pitch));
}

/// Whether someone who stands at `upright`, `breadth` about it, stands across the parent's body as seen from `eye`
/// looking at `anchor` over them, rather than clear beside it.
bool AcrossTheParent(Vec3 eye, Vec3 anchor, Vec3 upright, float breadth) {
    const Vec3 way = Flattened(anchor - eye), from = Flattened(upright - eye);
    if (Length(way) < 1e-4f)
        return true;
    const float aside = std::abs(glm::dot(from, Normalized(glm::cross(Axis::Up, way))));
    return aside - breadth < bodyBreadth;
}

}  // namespace

void FreeLookCamera::AddLook(Vec2 pixels) {
    if (pixels.x != 0) {
        // A turn by hand starts from what is shown: a view that stands aside of a wall would otherwise hold still while
        // its heading moved underneath, and then jump.
        if (!turnedByHand && Length(Flattened(shownOffset)) > 0.01f)
            xAxis.value = Yaw(-shownOffset);
        turnedByHand = turnedByMouse = true;
        handTurn += pixels.x * xAxis.maxSpeed;
    }
    xAxis.value = DeltaAngle(0, xAxis.value + pixels.x * xAxis.maxSpeed);
    yAxis.value = Clamp01(yAxis.value - pixels.y * yAxis.maxSpeed);
    handHeading = xAxis.value;
}

VirtualCamera::Shot FreeLookCamera::Frame(float seconds) {
    const Ref<Object> carrier = WhatCarriesTheParent();
    const Physics::PassingOver passingOverCarrier(carrier);
    // A heading written directly, as on signing in or by a dialogue, is kept as a hand's turn is, from the frame it is
    // written: looked round from while the parent stands there, the picture would swing aside by itself, away from the
    // way that the keys carry the parent, and back once they walked on.
    if (xAxis.value != handHeading)
        HoldHeading(xAxis.value);
    // The place shown turns with the hand at once, so that the glide eases only the way that the view finds for itself
    // (a rise, a dip, a look aside) and never trails the hand.
    if (turnedByHand)
        shownOffset = AngleAxis(handTurn, Axis::Up) * shownOffset;
    handTurn = 0;
    AddLook(Vec2(0));  // Brings values that were written directly back into their ranges.
    const Ref<Object> parent = GetObject().Parent();
    const Vec3 target = parent ? parent->Position() : Position();
    const Orbit orbit = OrbitAt(yAxis.value);
    const Vec3 before = followed;
    for (int axis = 0; axis < 3; ++axis)
        followed[axis] = glm::mix(followed[axis], target[axis], Closed(seconds, orbit.damping[axis]));
    standingStill = Distance(before, followed) < stillWithin;
    // Nobody chose a heading that the game wrote and the mouse never turned: once the parent stands still at the rim
    // of a thing drawn in several pieces at their back that the picture left out for hiding them, such as the
    // bonfire that they backed up to to light it, over which the climb found no place that shows it (any piece in the
    // way leaves it out whole), it turns to the nearest heading from which it shows that thing beside them, for they
    // came to use it. A heading that the mouse chose it keeps: what offers itself stays drawn there instead.
    if (std::exchange(leftOutBehind, false) && turnedByHand && !turnedByMouse && standingStill && !steered)
        if (const auto round = RoomyHeading(xAxis.value, WholesToUse(followed + Axis::Up * aimOffset.y));
            round && *round != xAxis.value) {
            // It turns there at once, as a hand's turn does, rather than glide round past what it left out.
            shownOffset = AngleAxis(DeltaAngle(xAxis.value, *round), Axis::Up) * shownOffset;
            HoldHeading(*round);
        }

    const Vec3 aim = followed + AngleAxis(xAxis.value, Axis::Up) * aimOffset;
    auto [anchor, wanted] = Wanted(followed, xAxis.value);
    // Turned by the mouse, it finds its place as though a thing drawn in several pieces that closes it in were not
    // there, such as the bonfire at the parent's back, and the picture leaves out whatever of it stands in the way:
    // climbing over it, it would look down on the hair from close over the head on the heading that the mouse chose,
    // whereas the mouse only turned the view round. At its rim, a stride off its body, looked at through it they would
    // stand among its horns: there it rises, or comes in along the arm, only as far as its stone, horns and flame ask,
    // so that it stays drawn, and only where that is too steep does it climb over it as before.
    std::optional<Physics::PassingOver> passingOverWhole;
    bool nowOverTheRim = false;
    // A thing lower than the middle of the body, such as a chest, leaves nothing to stand among once left out: at its
    // rim too it is passed over, for the climb over its lid looked down 27 to 32 degrees with the lid over the bottom
    // of the picture. So too where no place over the rim keeps it drawn and the climb would be steep, as with a
    // bonfire's horn straight behind at arm's length: the heading stays the mouse's, and the parent is seen whole
    // along it with the bonfire left out while it stands in the way, rather than from over the horn on the hair, or
    // from a heading that nobody chose.
    const Ref<Object> whole = turnedByMouse ? WholeClosingIn(anchor, wanted) : nullptr;
    const Ref<Object> rim = whole ? whole : (turnedByMouse ? WholeStoodIn() : nullptr);
    const bool amongIt = rim && StandsInside(*rim) && RisesToTheMiddle(*rim);
    if (const auto over = amongIt ? OverTheRim(rim, anchor, wanted) : std::nullopt) {
        passingOverWhole.emplace(carrier, rim);
        wanted = *over;
        nowOverTheRim = true;
        pulledIn = 0;
    } else if (rim && (!amongIt || ClimbsSteeplyOver(anchor, wanted))) {
        passingOverWhole.emplace(carrier, rim);
    }
    if (!passingOverWhole)
        wanted = OverTheGroundBehind(anchor, wanted);
    const float blocked = Distance(anchor, wanted) - ClearDistance(anchor, wanted, obstacles);
    // Closed in further in a frame than it glides before leaves that count as ground, as where an oak's crown comes
    // across the way while the parent walks past, it glides in rather than cut, looking through the ground's props
    // meanwhile, as long as nothing else stands in the way; not in a frame in which the hand or the game turned or
    // tilted it, which stands where it is turned. Before a wall, a house or a stone it closes in at once, never beyond
    // them.
    const float backedOut = pulledIn * (1 - Closed(seconds, backOutSeconds)), inAFrame = glideSpeed * seconds;
    const bool turnedSince = xAxis.value != lookShown.x || yAxis.value != lookShown.y;
    passingThrough = seenThrough.bits != 0 && !turnedSince && Length(shownOffset) > clearance &&
                     blocked > backedOut + inAFrame && ClosedInByLeaves(anchor, wanted) &&
                     SeesPastPropsAlone(MoveTowards(wanted, anchor, backedOut + inAFrame), anchor);
    // Otherwise it backs out from where it stood: risen over what closed it in, as a heap of goods a step behind, it
    // stood further out than it would have closed in, and easing out from that depth it would hold its place, pressed
    // in with nothing left on its line, until the ease passed where it stands.
    const float fromWhereItStood = stoodOut > 0
                                       ? std::min(pulledIn, std::max(Distance(anchor, wanted) - stoodOut, 0.0f)) *
                                             (1 - Closed(seconds, backOutSeconds))
                                       : backedOut;
    pulledIn = passingThrough ? backedOut + inAFrame : std::max(blocked, fromWhereItStood);
    const Vec3 closedIn = MoveTowards(wanted, anchor, pulledIn);
    // Turned by hand, it looks along the hand's heading from wherever it stands, over a shoulder too.
    const auto lookingFrom = [&](Vec3 seenFrom) {
        if (turnedByHand && Length(Flattened(seenFrom - anchor)) > 0.01f)
            seenFrom =
                anchor + AngleAxis(DeltaAngle(Yaw(anchor - seenFrom), xAxis.value), Axis::Up) * (seenFrom - anchor);
        return turnedByHand ? LookingByHand(seenFrom, aim, xAxis.value) : LookRotation(aim - seenFrom);
    };
    // Someone standing between, or where it would stand, is looked over from as far as it stands, rather than closed
    // in before; but not one whom the picture would leave out from where it rises to, for filling it by the eye, as
    // one who walks across the square a few steps before the parent: it would look down steeply past someone not
    // drawn. It stands where it would were they not there, and leaves them out.
    bool overlooking = overlooks.bits != 0 && (Physics::IsLineBlocked(closedIn, anchor, overlooks, Triggers::Ignore) ||
                                               HidesMiddle(closedIn, anchor) || Beside(closedIn));
    const float keeps = KeepsWithin();
    float room = overlooking ? std::max(keeps, Distance(closedIn, anchor) + clearance) : keeps;
    const LayerMask blocking = obstacles | overlooks;
    Vec3 risen = RisenOverCrowding(anchor, closedIn, wanted, room, SteepestOverCrowding());
    Ref<Object> leftOutNotOverlooked;
    if (overlooking && risen != closedIn && Distance(risen, anchor) >= HidesWithin())
        if (const Ref<Object> between = Overlooked(closedIn, anchor)) {
            // From where it stands, or where it rises to, or on its way between the two.
            const auto leavesOut = [&](Vec3 place, Vec3 seenFrom) {
                const Quat shotThere = KeepingTheFeetIn(place, lookingFrom(seenFrom));
                const Crowding there = CrowdingThePicture(place, shotThere, anchor);
                return std::ranges::find(there.people, between) != there.people.end() ||
                       CloseBefore(place, shotThere * Axis::Forward) == between || BeforeTheLegs(place) == between;
            };
            if (leavesOut(risen, risen) || leavesOut(closedIn, wanted)) {
                overlooking = false;
                leftOutNotOverlooked = between;
                room = keeps;
                risen = RisenOverCrowding(anchor, closedIn, wanted, room, SteepestOverCrowding());
            }
        }
    // Under a roof, such as a stall's awning, it cannot rise; before a town wall it could only from so high as to look
    // straight down. It looks in from lower down or from further round instead, where that is clear: first where what
    // it passes would not fill a corner of the picture, and at last from as high as it must.
    closeByChoice = false;
    const bool lookedThrough = std::exchange(lookingThrough, false);
    // Risen so near what it climbs over that it would fill a corner of the picture, as over a tall stone at the
    // parent's back, it looks through it instead, from where it would stand were it not there; and once it looks
    // through, it goes on doing so for as long as something still stands in the way, for it would otherwise jump from
    // there to close in or to rise, past what it looked through.
    // Looking through rather than show the parent at the picture's edge, it goes on only from the open, as it began.
    // So too where the mouse only turned it round and the climb would look down on the head from close over
    // something tall at the parent's back, as beside a tent, whose cloth would fill half of a picture of the ground at
    // their feet: from the open, it looks through that instead, as it would through a house front.
    const bool fromTheOpen = std::exchange(throughFromTheOpen, false);
    const bool steepOverTurnedRound =
        turnedByMouse && risen != closedIn && DownAt(risen - anchor) > OrbitDown() + steeperTurnedRound;
    if ((risen != closedIn && !Roomy(risen, anchor, keepsClearBy)) || steepOverTurnedRound ||
        (lookedThrough && blocked > clearance))
        if (const auto through = ThroughTheProps(anchor, wanted, blocking);
            through && (!(fromTheOpen || steepOverTurnedRound) || InTheOpen(*through, anchor, blocking))) {
            risen = *through;
            lookingThrough = true;
            throughFromTheOpen = fromTheOpen || steepOverTurnedRound;
        }
    // Where it stood in the last frame.
    stood = before + Axis::Up * aimOffset.y + shownOffset;
    // Turned by the mouse, it looks past a post that it would otherwise climb steeply over.
    if (risen != closedIn)
        risen = PastRatherThanOver(anchor, risen, room, blocking);
    if (risen == closedIn && Distance(closedIn, anchor) < room)
        risen = turnedByHand ? AlongTheHand(anchor, closedIn, wanted, room, blocking)
                             : LookingIn(anchor, closedIn, wanted, room, blocking, widestAside, true);
    // Where it can do neither, it comes in before them as before a wall, rather than have them fill the picture; and
    // where that would leave the parent out, or them still at its shoulder, it looks through them instead.
    Ref<Object> seenPast;
    if (overlooking && risen == closedIn) {
        const Vec3 before = MoveTowards(anchor, closedIn, ClearDistance(anchor, closedIn, blocking));
        if (Distance(before, anchor) >= hideParentWithin + nearestBefore && !Beside(before))
            risen = before;
        else
            seenPast = Between(closedIn, anchor);
    }
    // Closed in only by what it looks through, it backs out from there once that is passed.
    if (lookingThrough)
        pulledIn = std::min(pulledIn, Distance(anchor, wanted) - Distance(anchor, risen));
    // Over a bonfire's rim or back to climbing over it, it stands there at once: easing between the two, it would pass
    // through the bonfire.
    if (std::exchange(overTheRim, nowOverTheRim) != nowOverTheRim) {
        settling = false;
        shownOffset = Vec3(0);
    }
    Vec3 standing = SettlingFrom(anchor, risen, risen != closedIn, seconds);
    stoodOut = risen != closedIn && !lookingThrough ? Distance(anchor, standing) : 0;
    // What stands in the way of it from there it leaves out, as anything else of the scene's own.
    passingOverWhole.reset();
    // Risen, or settling from a rise, it looks down at the aim; otherwise it looks as it would from its orbit, however
    // far in it stands.
    const Quat looking = lookingFrom(standing == closedIn ? wanted : standing);
    if (!seenPast && leftOutNotOverlooked && Overlooked(standing, anchor) == leftOutNotOverlooked)
        seenPast = leftOutNotOverlooked;
    const bool intoParent = parent && Distance(standing, anchor) < HidesWithin();
    // Left out so near, on the hand's heading, it steps aside from a wall beside it, easing there and back.
    // Beside a house or the town wall, which stays drawn, it steps away from it where it would cover the stick or the
    // fight's buttons.
    const Vec3 aside =
        intoParent
            ? (turnedByHand ? AngleAxis(xAxis.value, Axis::Up) * Axis::Right * AwayFromTheSide(standing, blocking)
                            : Vec3(0))
            : AwayFromAWallByACorner(standing, KeepingTheFeetIn(standing, looking), anchor, blocking);
    sideStep = glm::mix(sideStep, aside, Closed(seconds, backOutSeconds));
    // Easing there and back, it steps only where it still sees them, in the middle of the picture; where the way there
    // passes through something, as round the end of a wall that it comes in past, it stands there at once.
    const auto canStep = [&](Vec3 by) {
        const Vec3 stepped = standing + by;
        return Length(by) > 0.01f && !Physics::CheckSphere(stepped, cameraRadius, blocking, Triggers::Ignore) &&
               (intoParent ||
                (!Physics::IsLineBlocked(stepped, anchor, blocking, Triggers::Ignore) && Frames(stepped, anchor)));
    };
    // Eased so far that it would stand inside something, as a house's upper floor while the view rises beside it, it
    // stops short of it along the way it eases, rather than jump to where the step ends or back to none and out again.
    if (!canStep(sideStep) && Physics::CheckSphere(standing + sideStep, cameraRadius, blocking, Triggers::Ignore))
        for (float share = 0.9f; share > 0.05f; share -= 0.1f)
            if (canStep(sideStep * share)) {
                sideStep *= share;
                break;
            }
    if (!canStep(sideStep))
        sideStep = canStep(aside) ? aside : Vec3(0);
    standing += sideStep;
    // Come in and down past a wall's end, it looks at the aim from where it now stands, as the step was chosen: from
    // where it stood before, higher up, the tilt would carry the head over the picture's top edge, as beside the lamp
    // post by the notice board.
    const Quat lookingThere = std::abs(sideStep.y) > 1e-4f ? lookingFrom(standing) : looking;
    // Closed in before a wall, it still looks as from its orbit, and the feet would sink under the buttons along the
    // screen's bottom edge.
    const Quat shot = intoParent ? lookingThere : KeepingTheFeetIn(standing, lookingThere);
    const Crowding crowding = intoParent ? Crowding() : CrowdingThePicture(standing, shot, anchor);
    if (!seenPast)
        seenPast = CloseBefore(standing, shot * Axis::Forward);
    if (!seenPast && !intoParent)
        seenPast = BeforeTheLegs(standing);
    if (!seenPast && !crowding.people.empty())
        seenPast = crowding.people.front();
    // The scene's own things that stand still, such as a bonfire with its stone and horns, it cannot look through as
    // it does the ground's props, copy by copy: each piece of them between it and the parent, or so near before it as
    // to fill a corner, the picture leaves out, as it does someone it looks past, and shows the rest.
    std::vector<Ref<Object>> sceneryLeftOut =
        SceneryInTheWay(standing, anchor, shot * Axis::Forward, followed - before);
    // What fills the picture by the eye is left out whoever else is, as the cooking pot before Bram.
    // So is everyone else who fills it beside the one it looks past, as a horse beside the knight who leads it.
    for (const Ref<Object>& piece : crowding.scenery)
        if (std::ranges::find(sceneryLeftOut, piece) == sceneryLeftOut.end())
            sceneryLeftOut.push_back(piece);
    std::vector<Ref<Object>> alsoSeenPast;
    for (const Ref<Object>& person : crowding.people)
        if (person != seenPast && std::ranges::find(sceneryLeftOut, person) == sceneryLeftOut.end()) {
            sceneryLeftOut.push_back(person);
            alsoSeenPast.push_back(person);
        }
    // So is someone across the line to the knees or feet while another is looked past, as one who passes a step
    // beyond a townsperson at the parent's elbow: the picture would show the parent cut off at the knees.
    if (seenPast && !intoParent)
        if (const Ref<Object> legs = BeforeTheLegs(standing, seenPast);
            legs && std::ranges::find(sceneryLeftOut, legs) == sceneryLeftOut.end()) {
            sceneryLeftOut.push_back(legs);
            alsoSeenPast.push_back(legs);
        }
    // Wherever it stands, a low prop between it and the middle of the body or the knees, such as a boulder at the
    // parent's back over which only the head shows, would cover them from the waist down: the picture leaves it out
    // as it does what it looks through.
    std::vector<Vec3> seenThroughTo;
    // In the saddle the horse is shown as its rider is: looked at through the town wall from beyond it, the next
    // stretch of the wall would otherwise stand over its rump and the fight's buttons.
    if (!intoParent && (lookingThrough || passingThrough || PropsCoverTheBody(standing, anchor, followed - before))) {
        // What holds them stays drawn about them, as a heap of crates that they are pressed against, seen from over
        // a corner of it: the lines to the head and the middle are seen through only as far as it, and the feet,
        // which may stand behind its foot, not at all across it. Not a fence at their back, whose rails the head
        // shows over: kept, they lay across the legs, from the shins to the waist.
        seenThroughTo = {ShortOfWhatHoldsTheBody(standing, anchor),
                         ShortOfWhatHoldsTheBody(standing, anchor - Axis::Up * middleBelow)};
        if (!AcrossWhatHoldsTheBody(standing, followed, false))
            seenThroughTo.push_back(followed);
        const std::vector<Vec3> ends = EndsOfTheCarrier();
        seenThroughTo.insert(seenThroughTo.end(), ends.begin(), ends.end());
    }
    seenThroughTo.insert(seenThroughTo.end(), crowding.props.begin(), crowding.props.end());
    KeepWhatCarriesTheParent(seenPast, alsoSeenPast, sceneryLeftOut);
    // What offers itself to a parent who stands still, such as the bush whose berries they may pick, is drawn on
    // whatever heading, the mouse's too, as far out as it offers itself, unless it would hide them: not for crowding a
    // corner of the picture, nor for what the lines' spheres only brush on the way. On the move, the spheres' margin
    // keeps what comes across the body as the steps go on out of the picture, as it does everything else.
    if (standingStill && !steered) {
        const std::vector<Piece> onOffer = WholesToUse(anchor);
        std::erase_if(sceneryLeftOut, [&](const Ref<Object>& piece) {
            return std::ranges::find(onOffer, piece, &Piece::drawn) != onOffer.end() &&
                   !HidesTheParent(*piece, standing, anchor);
        });
        // The game's own turn to show it is kept for one that they stand inside, as backed up to a bonfire to light
        // it: from further off it would swing the view round at every pause on the way past, and the keys with it.
        leftOutBehind = std::ranges::any_of(onOffer, [&](const Piece& piece) {
            return std::ranges::find(sceneryLeftOut, piece.drawn) != sceneryLeftOut.end() && StandsInside(*piece.drawn);
        });
    }
    // The face of the one spoken to, beside the parent, is kept out from under the buttons that they offer by a slide
    // along the view's right, which turns it nowhere, so the keys carry the parent as they did. It is chosen only
    // while the parent stands still and the view is neither steered nor turned in this frame, and held otherwise, so
    // that it never slides against a turn of the mouse's; and it eases there and back, short of anything in the way.
    if (spokenTo && !faceKeptOutOf.Empty() && !intoParent) {
        if (standingStill && !steered && !turnedSince)
            slidFromTheFace +=
                (AsideOfTheFace(standing, shot, anchor) - slidFromTheFace) * Closed(seconds, slideFromTheFaceSeconds);
    } else {
        slidFromTheFace *= 1 - Closed(seconds, slideFromTheFaceSeconds);
    }
    if (slidFromTheFace < 0.005f)
        slidFromTheFace = 0;
    if (slidFromTheFace > 0) {
        const Vec3 right = shot * Axis::Right;
        standing += right * ClearDistance(standing, standing + right * slidFromTheFace, blocking);
    }
    return {standing,
            shot,
            fieldOfView,
            intoParent ? LeftOutOfView(parent) : Ref<Object>(),
            parent ? LeftOutOfView(parent) : Ref<Object>(),
            seenPast,
            std::move(alsoSeenPast),
            std::move(sceneryLeftOut),
            std::move(seenThroughTo)};
}

float FreeLookCamera::AsideOfTheFace(Vec3 standing, Quat looking, Vec3 anchor) const {
    // Slid once, it holds until the face stands a little further under or over the part, so that one whose chin is at
    // its edge as the view bobs does not send it to and fro.
    constexpr float heldWithin = 0.04f;
    // Never so far that the parent's middle leaves the middle share of the picture.
    constexpr float parentWithin = 0.6f;
    const float halfHigh = std::tan(fieldOfView * DegreesToRadians / 2), halfWide = halfHigh * ScreenAspect();
    const float held = slidFromTheFace > 0 ? heldWithin : 0;
    const float left = (faceKeptOutOf.min.x * 2 - 1) * halfWide, right = (faceKeptOutOf.max.x * 2 - 1) * halfWide,
                low = (faceKeptOutOf.min.y * 2 - 1 - held) * halfHigh,
                high = (faceKeptOutOf.max.y * 2 - 1 + held) * halfHigh;
    const Quat into = glm::inverse(looking);
    const Vec3 across = looking * Axis::Right, feet = spokenTo->Position();
    float aside = 0, nearest = std::numeric_limits<float>::max(), lowest = nearest;
    float furthest = std::numeric_limits<float>::lowest(), highest = furthest;
    // From the waist to the top of the head and the shoulders' width, as tall as the parent is.
    for (const float up : {aimOffset.y - middleBelow, aimOffset.y + headAbove})
        for (const float side : {-chestBreadth, chestBreadth}) {
            const Vec3 seen = into * (feet + Axis::Up * up + across * side - standing);
            if (seen.z <= nearestBefore)
                return 0;
            nearest = std::min(nearest, seen.x / seen.z);
            furthest = std::max(furthest, seen.x / seen.z);
            lowest = std::min(lowest, seen.y / seen.z);
            highest = std::max(highest, seen.y / seen.z);
            // Slid by `aside`, this point stands at (seen.x - aside) / seen.z.
            aside = std::max(aside, seen.x - left * seen.z);
        }
    if (furthest <= left || nearest >= right || highest <= low || lowest >= high || nearest > halfWide)
        return 0;
    const Vec3 middle = into * (anchor - Axis::Up * middleBelow - standing);
    if (middle.z <= 0)
        return 0;
    return std::min(aside, std::max(0.0f, middle.x + parentWithin * halfWide * middle.z));
}

Ref<Object> FreeLookCamera::WhatCarriesTheParent() const {
    const Ref<Object> parent = GetObject().Parent();
    return parent && parent->Parent() ? parent->Root() : Ref<Object>();
}

bool FreeLookCamera::Carried() const {
    // The parent is held by the one whom it follows, such as the player; what holds them in turn, such as the horse
    // under a rider, carries them.
    const Ref<Object> parent = GetObject().Parent();
    const Ref<Object> holder = parent ? parent->Parent() : Ref<Object>();
    return holder && holder->Parent();
}

std::vector<Vec3> FreeLookCamera::EndsOfTheCarrier() const {
    // Its length along the rider's facing, at the height of its middle, short of its ends by a little, where a line
    // from the eye meets what hides its head or its rump.
    constexpr float shortOfTheEnd = 0.15f;
    const Ref<Object> parent = GetObject().Parent();
    const Ref<Object> holder = parent ? parent->Parent() : Ref<Object>();
    if (!holder)
        return {};
    // The nearest of those that hold them in turn that has a body of its own, as the horse round its saddle.
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (Ref<Object> carrier = holder->Parent(); carrier && low.x > high.x; carrier = carrier->Parent())
        for (const Ref<Collider>& part : carrier->GetComponentsInChildren<Collider>())
            if (!part->IsTrigger() && !part->GetObject().IsWithin(*holder)) {
                const Collider::Extent box = part->Bounds();
                low = glm::min(low, box.center - box.extents);
                high = glm::max(high, box.center + box.extents);
            }
    const Vec3 along = Flattened(holder->Forward());
    if (low.x > high.x || Length(along) < 1e-4f)
        return {};
    const Vec3 middle = (low + high) / 2.0f, way = Normalized(along);
    const float half = glm::dot(glm::abs(way), (high - low) / 2.0f) - shortOfTheEnd;
    return {middle + way * half, middle - way * half};
}

float FreeLookCamera::KeepsWithin() const {
    // In the saddle it keeps further off: from as near as on foot, the rider's head and the horse's hooves would stand
    // over the picture's edges.
    return keepsWithinCarried > 0 && Carried() ? keepsWithinCarried : keepsWithin;
}

void FreeLookCamera::KeepWhatCarriesTheParent(Ref<Object>& seenPast, std::vector<Ref<Object>>& alsoSeenPast,
                                              std::vector<Ref<Object>>& sceneryLeftOut) const {
    // A horse that the parent climbs onto holds them from the first moment of the climb: looked past as someone in
    // the way, or left out for filling the picture, it would take its rider out of the picture with it.
    const Ref<Object> parent = GetObject().Parent();
    const auto carries = [&](const Ref<Object>& left) { return parent && left && parent->IsWithin(*left); };
    if (carries(seenPast))
        seenPast = {};
    std::erase_if(alsoSeenPast, carries);
    std::erase_if(sceneryLeftOut, carries);
}

Quat FreeLookCamera::KeepingTheFeetIn(Vec3 standing, Quat looking) const {
    if (feetWithin >= 1)
        return looking;
    const Quat seeing = glm::inverse(looking);
    const Vec3 feet = seeing * (followed - standing),
               middle = seeing * (followed + Axis::Up * (aimOffset.y - middleBelow) - standing),
               head = seeing *
                      (followed + Axis::Up * (aimOffset.y + headAbove + (Carried() ? headRisesCarried : 0)) - standing);
    if (feet.z <= 0 || middle.z <= 0 || head.z <= 0)
        return looking;
    const float halfHigh = std::tan(fieldOfView * DegreesToRadians / 2);
    const auto degrees = [&](float share) { return std::atan(halfHigh * share) / DegreesToRadians; };
    // Degrees below the middle of the picture of the feet and the middle of the body, and above it of the top of the
    // head, as it looks now; tilting down by some degrees lifts them all by as many.
    const float feetDown = std::atan2(-feet.y, feet.z) / DegreesToRadians,
                middleDown = std::atan2(-middle.y, middle.z) / DegreesToRadians,
                headUp = std::atan2(head.y, head.z) / DegreesToRadians;
    const float down = std::asin(std::clamp(-(looking * Axis::Forward).y, -1.0f, 1.0f)) / DegreesToRadians;
    // The most that it may tilt down and keep the top of the head clear of the buttons along the top edge.
    const float mostDown = std::min(degrees(highestHead) - headUp, steepestByHand - down);
    const float wholeFigure = feetDown - degrees(feetWithin);
    const float keepingTheFeet = std::max(0.0f, std::min(wholeFigure, mostDown));
    // Too near for the whole figure to stand between the buttons along the bottom edge and those along the top, it
    // keeps the head and the middle of the body clear of them and lets the feet go under the bottom edge of the
    // picture, where nothing covers them, rather than under the chat button in the middle of the bottom row: it tilts
    // as little as does that, up too. It steps from the one tilt to the other rather than glide, which would take the
    // feet across the chat button on the way.
    const float feetOut = feetDown - degrees(feetBelowTheEdge), middleIn = middleDown - degrees(lowestMiddle);
    if (wholeFigure > mostDown && middleIn <= std::min(feetOut, mostDown))
        return looking * AngleAxis(std::clamp(0.0f, middleIn, std::min(feetOut, mostDown)), Axis::Right);
    return looking * AngleAxis(keepingTheFeet, Axis::Right);
}

void FreeLookCamera::StandAfresh(float heading) {
    HoldHeading(heading);
    // What it eased from, stood aside to, closed in by or looked through belongs to the place that the parent has left.
    const Ref<Object> parent = GetObject().Parent();
    followed = parent ? parent->Position() : Position();
    pulledIn = stoodOut = 0;
    shownOffset = Vec3(0);
    settling = false;
    sideStep = Vec3(0);
    slidFromTheFace = 0;
    lookingThrough = throughFromTheOpen = false;
}

float FreeLookCamera::HeadingWithRoom(float heading) const {
    // Put down beside a thing drawn in several pieces, such as the bonfire by the place that a teleport lands on, it
    // rather takes a heading that shows that thing beside the parent, for anything of it in the way leaves it out
    // whole.
    const Ref<Object> parent = GetObject().Parent();
    const Vec3 target = parent ? parent->Position() : Position();
    if (const std::vector<Piece> near = Wholes(SceneryCrowding(target + Axis::Up * aimOffset.y, keepsWithin));
        !near.empty())
        if (const auto showing = RoomyHeading(heading, near))
            return *showing;
    return RoomyHeading(heading, {}).value_or(heading);
}

std::optional<float> FreeLookCamera::RoomyHeading(float heading, const std::vector<Piece>& shown) const {
    const Ref<Object> parent = GetObject().Parent();
    const Vec3 target = parent ? parent->Position() : Position();
    // On its present orbit and on the lowest, to which the mouse may tilt it from there.
    const auto roomy = [&](float round, float height) {
        const auto [anchor, wanted] = Wanted(target, round, height);
        const float room = std::min(keepsWithin, Distance(anchor, wanted)),
                    clear = ClearDistance(anchor, wanted, obstacles & ~ground);
        // Nor where the scene's own things would stand in the way from there, or beside the eye, left out of the
        // picture.
        const Vec3 place = MoveTowards(anchor, wanted, clear);
        return clear >= room - clearance && (seenThrough.bits == 0 || SceneryInTheWayFrom(place, anchor).empty()) &&
               (shown.empty() || height != yAxis.value ||
                (ShowsSomeOf(shown, place, anchor, true) && AtTheirSide(shown, place, anchor)));
    };
    for (int step = 0; step <= widestAside * 2; ++step)
        if (const float round = DeltaAngle(0, heading + AsideAt(step)); roomy(round, yAxis.value) && roomy(round, 0))
            return round;
    return std::nullopt;
}

void FreeLookCamera::HoldHeading(float heading) {
    xAxis.value = DeltaAngle(0, heading);
    handHeading = xAxis.value;
    turnedByHand = true;
    turnedByMouse = false;
}

Vec3 FreeLookCamera::LookingIn(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking, int widest,
                               bool overHead) const {
    if (const auto dipped = DippedUnder(anchor, followed, room, blocking, keepsClearBy, widest))
        return *dipped;
    if (const Vec3 high = RisenOverCrowding(anchor, closedIn, wanted, room, 90, overHead); high != closedIn)
        return high;
    return DippedUnder(anchor, followed, room, blocking, 0, widest).value_or(closedIn);
}

Vec3 FreeLookCamera::AlongTheHand(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking) {
    // Turned by hand, the picture goes where the hand sends it, and it keeps that heading while the parent walks on, so
    // that the keys carry the parent where it points: it looks in from lower down or from over what crowds it on that
    // heading; failing that, from over a shoulder, a little to one side but still along the hand's heading, so that
    // the parent stands off the middle of the picture, as past a lamp post at their back or round a house's corner;
    // then past a post at the parent's back; then from over the head, but never from right over it, where the picture
    // would hold the ground at the parent's feet and no horizon, a map rather than a view; then closer in over a
    // shoulder, as near as still shows the parent; then risen a little over the head, as far as a roof lets it, and
    // backed or round to a side as far as the walls let it, looking down no more steeply than from over the head, so
    // that the parent stands low in the picture, as in a corner of house fronts; then from a little way off over a
    // shoulder, beyond a wall right beside the head that stops every way out from it. Where none of those frames the
    // parent clear of the display, it takes the first that frames them nearest to that. Only where none of those shows
    // them at all, as backed flat against a house front under its eaves or upper storey and facing away from it, does
    // it stay in as near as the walls keep it on that heading, and so near leave the parent out, rather than look
    // aside, which would turn the picture by itself, or swing round to a place that the walls would choose.
    // It stays where the walls closed it in, or where it finds a place lower or higher on the heading, only with room
    // enough there, and only where the parent does not fill the picture: nearer, as a step from a lamp post or a house
    // front, or looking up at them from the lowest orbit a step from the chapel's or the inn's front, it tries the
    // places below first, and keeps the one lower down for when none of those frames them.
    const Vec3 place = LookingIn(anchor, closedIn, wanted, room, blocking, 0, false);
    // Over a tower of the town wall, which it never looks through, the climb from between it and its gate looked down
    // on the hair from over 5 m up, 68 degrees down: that place it takes only where nothing below frames the parent.
    bool overAKeptWhole = false;
    if (Distance(place, anchor) >= room * enoughRoom && !ParentFillsThePicture(place, anchor)) {
        // Over something tall right at the parent's back, such as a standing stone that they have been turned or
        // have strafed against, the place on the heading looks down so steeply that the picture would be the ground
        // at their feet: it looks through it instead, from where it would stand were it not there.
        if (DownAt(place - anchor) > SteepestOverCrowding()) {
            if (const auto through = ThroughTheProps(anchor, wanted, blocking)) {
                lookingThrough = true;
                return *through;
            }
            overAKeptWhole = ClosedInByAKeptWhole(anchor, wanted);
        }
        if (!overAKeptWhole)
            return PastRatherThanOver(anchor, place, room, blocking);
    }
    // Where no place keeps every rule, the rules give way in one order, so that the parent is seen, and seen whole,
    // before anything else: first the feet clear of the display's buttons (which the tilt keeps only where the head
    // and the middle of the body stay clear too), then, a step at a time, the head and the middle of the body clear of
    // them, as far as the edge of the picture, then a heading that the game wrote and the mouse never turned. The
    // parent shown at all never gives way: where nothing shows them, it stays in on the hand's heading and leaves them
    // out.
    const std::optional<Vec3> nearerDown =
        place != closedIn && Distance(place, anchor) >= hideParentWithin && !overAKeptWhole ? std::optional(place)
                                                                                            : std::nullopt;
    // A place from which the parent would fill the picture, as over a shoulder a step from the inn's front between
    // its bush and the cook's barrels, is kept for when the rules give way no further: a look through from the open,
    // further on, shows them whole.
    std::optional<Vec3> filling;
    for (const float share : {0.0f, 1 / 3.0f, 2 / 3.0f, 1.0f}) {
        // Pressed so near the ground's props, such as a house wall or a stall's crates, that what is left would show
        // the parent large and out towards the edge, under the quest box or the stick, it rather looks through them
        // from where it would stand were they not there, where the parent stands whole in the middle of the picture;
        // but only from the open, a little way off all that the picture still shows, for it would otherwise stand in
        // a tower beside the wall that it looks through.
        if (share > 1 / 3.0f)
            if (const auto through = ThroughTheProps(anchor, wanted, blocking);
                through && InTheOpen(*through, anchor, blocking)) {
                givingWay = 0;
                lookingThrough = throughFromTheOpen = true;
                return *through;
            }
        if (givingWay = share;
            const auto framed = FramedAlongTheHand(anchor, closedIn, wanted, room, blocking, nearerDown)) {
            if (const auto round =
                    share == 1.0f ? RoundAKeptWhole(anchor, closedIn, wanted, room, blocking, *framed) : std::nullopt) {
                givingWay = 0;
                return *round;
            }
            if (!lookingThrough && ParentFillsThePicture(*framed, anchor)) {
                filling = filling.value_or(*framed);
                continue;
            }
            // Risen a little over the head, it looks down on the hair and the shoulders from close by, the parent
            // large at the picture's edge: pressed so near by a house's front that it can look through from the open,
            // as a step from the inn's front turned a little off the heading that looks through it, it rather does.
            if (closeByChoice && !lookingThrough)
                if (const auto through = ThroughTheProps(anchor, wanted, blocking);
                    through && InTheOpen(*through, anchor, blocking)) {
                    closeByChoice = false;
                    givingWay = 0;
                    lookingThrough = throughFromTheOpen = true;
                    return *through;
                }
            givingWay = 0;
            return *framed;
        }
    }
    givingWay = 0;
    if (filling) {
        // Rather than have the parent fill the picture, it looks through what presses it so near from as far out on
        // that line as stands clear of all that it does not look through, though not a metre off it: a step from the
        // inn's front north of Tilda, looking along it, the look through the inn's north end ends by the blossom tree
        // beyond, and the figure stood over four fifths of the picture's height with the feet under its bottom edge.
        if (const auto through = ThroughTheProps(anchor, wanted, blocking))
            for (float away = Distance(*through, anchor); away >= keepsWithin * enoughRoom; away -= inAlongTheArm / 2)
                if (const Vec3 place = MoveTowards(anchor, *through, away);
                    !Physics::CheckSphere(place, cameraRadius, blocking & ~ground, Triggers::Ignore) &&
                    SeesPastProps(place, anchor, blocking) && !ParentFillsThePicture(place, anchor)) {
                    lookingThrough = throughFromTheOpen = true;
                    return place;
                }
        return *filling;
    }
    // Last of the framing, the head's own room clear of the stick and the buttons beside it: from a little over the
    // head, wherever the parent shows at all, as where the places over either shoulder part for a frame while they
    // strafe round a corner.
    givingWay = 1;
    if (const auto risen = RisenALittle(anchor, blocking, false)) {
        givingWay = 0;
        closeByChoice = true;
        return *risen;
    }
    givingWay = 0;
    // Where it stood still shows them, as while they strafe round a corner into a place that nothing else on the
    // heading sees, it stays there for as long as it does, rather than leave them out for a moment on the way.
    for (const float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const Vec3 place = glm::mix(stood, anchor + shownOffset, share);
        if (Distance(place, anchor) >= hideParentWithin && GivesWayAt(place, anchor, sideOfTheButtons) < offScreen &&
            SeesFrom(place, anchor, blocking))
            return place;
    }
    // Nobody chose a heading that the game wrote and the mouse never turned, as on signing in: once the parent stands
    // still where nothing on it shows them, as backed against a house front under its eaves, it turns to look at them
    // from lower down or further round, as a view that keeps no heading does, and keeps the heading that it then
    // looks along, so that the keys carry the parent as the picture shows and it does not swing back once they walk
    // on. While they walk or strafe, it turns nowhere by itself, though the parent stand still meanwhile: in the first
    // frames of a strafe, before they gather pace, or pressed against a wall.
    if (!turnedByMouse && standingStill)
        if (const Vec3 round = LookingIn(anchor, closedIn, wanted, room, blocking, widestAside, true);
            Distance(round, anchor) >= hideParentWithin && Length(Flattened(anchor - round)) > 0.01f) {
            HoldHeading(Yaw(Flattened(anchor - round)));
            return round;
        }
    // Nothing else on the heading shows them: it looks through the props in the way rather than leave them out.
    if (const auto through = ThroughTheProps(anchor, wanted, blocking)) {
        lookingThrough = true;
        return *through;
    }
    return overAKeptWhole ? PastRatherThanOver(anchor, place, room, blocking) : closedIn;
}

std::optional<Vec3> FreeLookCamera::RoundAKeptWhole(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room,
                                                    LayerMask blocking, Vec3 framed) {
    // Backed against a tower of the town wall with the orbit inside it, or beside its gate, the last of the framing on
    // the heading may look down on the hair from close by, more steeply than it ever rises over what crowds it: a
    // shoulder's turn still stands in the round tower, which is too tall to rise over and is never looked through. The
    // parent is rather seen from round the tower, from a way off, and the view keeps the heading it then looks along,
    // as a heading that nobody chose does. Only while they stand still: walking or strafing, it turns nowhere by
    // itself.
    if (lookingThrough || steered || DownAt(framed - anchor) <= SteepestOverCrowding() ||
        !ClosedInByAKeptWhole(anchor, wanted))
        return std::nullopt;
    const Vec3 round = LookingIn(anchor, closedIn, wanted, room, blocking, widestAside, true);
    if (Distance(round, anchor) < room * enoughRoom || DownAt(round - anchor) > SteepestOverCrowding() ||
        ParentFillsThePicture(round, anchor) || Length(Flattened(anchor - round)) <= 0.01f)
        return std::nullopt;
    closeByChoice = false;
    HoldHeading(Yaw(Flattened(anchor - round)));
    return round;
}

std::optional<Vec3> FreeLookCamera::ThroughTheProps(Vec3 anchor, Vec3 wanted, LayerMask blocking) const {
    if (seenThrough.bits == 0)
        return std::nullopt;
    const Vec3 place = MoveTowards(anchor, wanted, ClearDistance(anchor, wanted, blocking & ~seenThrough));
    if (Distance(place, anchor) < hideParentWithin || !SeesPastProps(place, anchor, blocking))
        return std::nullopt;
    return place;
}

std::optional<Vec3> FreeLookCamera::ThroughFromTheOpen(Vec3 anchor, Vec3 wanted, LayerMask blocking) const {
    // Where it would stand were the props not there may be beside a house beyond them; nearer in, on the same line,
    // it may stand in the open between, a little way off everything, what it looks through too, for the near plane
    // would otherwise cut the copies beside it; though no nearer than it would rise over what crowds it, nor where the
    // parent would fill the picture, as under the blossom tree by the inn's north end, where from the nearest such
    // place the feet went under its bottom edge.
    constexpr float nearerBy = 0.25f;
    const auto through = ThroughTheProps(anchor, wanted, blocking);
    if (!through)
        return std::nullopt;
    const auto clear = [&](Vec3 place, float by) {
        return !Physics::CheckSphere(place, cameraRadius + by, blocking & ~ground, Triggers::Ignore);
    };
    // Inside the house that it looks through, it stands in the open too, as long as nothing else that is drawn is
    // within a metre.
    const float open = cameraRadius + keepsClearBy;
    if ((InTheOpen(*through, anchor, blocking) && clear(*through, 0)) ||
        NearOnlyWhatIsLeftOut(Physics::OverlapSphere(*through, open, blocking & ~ground, Triggers::Ignore), *through,
                              open, {anchor, anchor - Axis::Up * middleBelow, followed}, ground))
        return through;
    for (float away = Distance(*through, anchor) - nearerBy; away >= keepsWithin * enoughRoom; away -= nearerBy)
        if (const Vec3 place = MoveTowards(anchor, *through, away); clear(place, keepsClearBy) &&
                                                                    SeesPastProps(place, anchor, blocking) &&
                                                                    !ParentFillsThePicture(place, anchor))
            return place;
    // Where it would stand lies in the thickness of the house's far wall or within a metre of a tree beside it, and
    // no place between is in the open, as behind a player a step from the inn's front, it stands nearer in, deep
    // inside the house, rather than close before its front; but not inside one beside which the parent stands, as a
    // tower of the town wall, which would be left out about them too.
    for (float away = Distance(*through, anchor) - nearerBy; away >= keepsWithin * enoughRoom; away -= nearerBy)
        if (const Vec3 place = MoveTowards(anchor, *through, away);
            SeesPastProps(place, anchor, blocking) && !ParentFillsThePicture(place, anchor))
            if (const auto near = Physics::OverlapSphere(place, open, blocking & ~ground, Triggers::Ignore);
                NearOnlyWhatIsLeftOut(near, place, open, {anchor, anchor - Axis::Up * middleBelow, followed}, ground) &&
                !ACopyNearHolds(near, place, open, anchor, anchor, ground) &&
                !ACopyNearHolds(near, place, open, followed, anchor, ground))
                return place;
    return std::nullopt;
}

bool FreeLookCamera::SeesPastProps(Vec3 place, Vec3 anchor, LayerMask blocking) const {
    // Only the ground's props are left out of the picture: anything else there would still stand in the way.
    const auto isProp = [](const Ref<Collider>& collider) { return TerrainCollider::IsProp(*collider); };
    const auto inside = Physics::OverlapSphere(place, cameraRadius, blocking & seenThrough, Triggers::Ignore);
    if (!std::ranges::all_of(inside, isProp))
        return false;
    const TerrainData* island = inside.empty() ? nullptr : IslandOf(*inside.front());
    for (const Vec3& seen : {anchor, anchor - Axis::Up * middleBelow})
        for (const RaycastHit& hit : Physics::RaycastAll(place, seen - place, Distance(place, seen),
                                                         blocking & seenThrough, Triggers::Ignore)) {
            if (!isProp(hit.collider))
                return false;
            if (!island)
                island = IslandOf(*hit.collider);
        }
    return !island || !AcrossAKeptWhole(*island, place, {anchor, anchor - Axis::Up * middleBelow, followed});
}

bool FreeLookCamera::InTheOpen(Vec3 place, Vec3 anchor, LayerMask blocking) const {
    // The kinds of prop across the lines to the parent are left out of the picture, however near.
    std::vector<const Collider*> leftOut;
    for (const Vec3& seen : {anchor, anchor - Axis::Up * middleBelow, followed})
        for (const RaycastHit& hit :
             Physics::RaycastAll(place, seen - place, Distance(place, seen), blocking, Triggers::Ignore))
            leftOut.push_back(&*hit.collider);
    return std::ranges::all_of(
        Physics::OverlapSphere(place, cameraRadius + keepsClearBy, blocking & ~ground, Triggers::Ignore),
        [&](const Ref<Collider>& near) {
            return TerrainCollider::IsProp(*near) && std::ranges::find(leftOut, &*near) != leftOut.end();
        });
}

bool FreeLookCamera::ClosedInByLeaves(Vec3 anchor, Vec3 wanted) const {
    const auto hit = Physics::SphereCast(anchor, cameraRadius, wanted - anchor, Distance(anchor, wanted), obstacles,
                                         Triggers::Ignore);
    return hit && TerrainCollider::IsProp(*hit->collider) && ground.Contains(hit->collider->Layer());
}

bool FreeLookCamera::ClosedInByAKeptWhole(Vec3 anchor, Vec3 wanted) const {
    const auto hit = Physics::SphereCast(anchor, cameraRadius, wanted - anchor, Distance(anchor, wanted), obstacles,
                                         Triggers::Ignore);
    const TerrainData* island = hit ? IslandOf(*hit->collider) : nullptr;
    return island && AcrossAKeptWhole(*island, wanted, {anchor});
}

bool FreeLookCamera::SeesPastPropsAlone(Vec3 place, Vec3 anchor) const {
    // Past any of the ground's props, trees' crowns too, for the picture leaves out every copy across the lines to
    // the parent, whatever layers its shapes are on; but inside none but leaves, for it never stands in a wall.
    const auto pastProps = [&](Vec3 seen, LayerMask blocking) {
        return std::ranges::all_of(
            Physics::RaycastAll(place, seen - place, Distance(place, seen), blocking, Triggers::Ignore),
            [&](const RaycastHit& hit) { return TerrainCollider::IsProp(*hit.collider); });
    };
    const auto leaves = [&](const Ref<Collider>& collider) {
        return TerrainCollider::IsProp(*collider) && ground.Contains(collider->Layer());
    };
    if (seenThrough.bits == 0)
        return false;
    const std::vector<Ref<Collider>> inside =
        Physics::OverlapSphere(place, cameraRadius, obstacles | overlooks, Triggers::Ignore);
    if (!std::ranges::all_of(inside, leaves) || !pastProps(anchor, obstacles | overlooks) ||
        !pastProps(anchor - Axis::Up * middleBelow, obstacles & ~ground))
        return false;
    // A shape of faces alone, as the town gate's, holds nothing inside it, so a place within its masonry meets none of
    // it: it passes only where the lines to the parent cross no copy kept whole, which stays in the picture.
    for (const Vec3& seen : {anchor, anchor - Axis::Up * middleBelow})
        for (const RaycastHit& hit :
             Physics::RaycastAll(place, seen - place, Distance(place, seen), obstacles | overlooks, Triggers::Ignore))
            if (const TerrainData* island = IslandOf(*hit.collider))
                return !AcrossAKeptWhole(*island, place, {anchor, anchor - Axis::Up * middleBelow, followed});
    if (const TerrainData* island = inside.empty() ? nullptr : IslandOf(*inside.front()))
        return !AcrossAKeptWhole(*island, place, {anchor, anchor - Axis::Up * middleBelow, followed});
    return true;
}

std::array<Vec3, 4> FreeLookCamera::AcrossTheBody(Vec3 standing, Vec3 anchor, Vec3 part, Vec3 moved) const {
    // Across the body's breadth, and where it goes on to, for the parent moves on before the picture is drawn.
    const Vec3 across =
        Normalized(glm::cross(Axis::Up, Flattened(anchor - standing) + Vec3(1e-4f, 0, 0))) * bodyBreadth;
    return {part, part + across, part - across, part + moved};
}

const FreeLookCamera::BodyLines& FreeLookCamera::LinesAcrossTheBody(Vec3 standing, Vec3 anchor, Vec3 moved,
                                                                    bool widened) const {
    BodyLines& lines = bodyLines;
    const std::array<Vec3, BodyLines::count> to = LinesTo(standing, anchor, moved);
    const LayerMask layers = obstacles & seenThrough;
    const std::uint64_t solids = Physics::SolidChanges(layers);
    const bool same =
        lines.cast && lines.from == standing && lines.to == to && lines.layers == layers && lines.solids == solids;
    if (same && (lines.widened || !widened))
        return lines;
    if (!same) {
        lines.from = standing;
        lines.to = to;
        lines.layers = layers;
        lines.solids = solids;
        lines.widened = false;
        Cast(lines, false);
    }
    // By a little to spare as well, for the parent may start to move before the picture is drawn, where the frame
    // before tells nothing of it.
    constexpr float spare = 0.1f;
    if (widened && !lines.widened)
        Cast(lines, true, spare);
    return lines;
}

std::array<Vec3, FreeLookCamera::BodyLines::count> FreeLookCamera::LinesTo(Vec3 standing, Vec3 anchor,
                                                                           Vec3 moved) const {
    std::array<Vec3, BodyLines::count> to;
    std::size_t line = 0;
    for (const Vec3& part : {anchor, anchor - Axis::Up * middleBelow, followed + Axis::Up * kneesAbove})
        for (const Vec3& seen : AcrossTheBody(standing, anchor, part, moved))
            to[line++] = seen;
    return to;
}

void FreeLookCamera::Cast(BodyLines& lines, bool widened, float spare) {
    const Vec3 standing = lines.from;
    if (!widened) {
        for (std::size_t i = 0; i < BodyLines::count; ++i)
            lines.hits[i] = Physics::RaycastAll(standing, lines.to[i] - standing, Distance(standing, lines.to[i]),
                                                lines.layers, Triggers::Ignore);
        lines.cast = true;
        return;
    }
    for (std::size_t i = 0; i < BodyLines::count; ++i)
        lines.touched[i] = Physics::SphereCast(standing, spare, lines.to[i] - standing, Distance(standing, lines.to[i]),
                                               lines.layers, Triggers::Ignore);
    lines.widened = true;
}

bool FreeLookCamera::PropsCoverTheBody(Vec3 standing, Vec3 anchor, Vec3 moved) const {
    if (seenThrough.bits == 0)
        return false;
    for (const std::vector<RaycastHit>& hits : LinesAcrossTheBody(standing, anchor, moved, false).hits)
        for (const RaycastHit& hit : hits)
            if (TerrainCollider::IsProp(*hit.collider))
                return true;
    return false;
}

Ref<Object> FreeLookCamera::SceneryPiece(const Collider& collider) const {
    // The nearest of it and its holders that draws something itself, as the anvil does round the colliders of its
    // stump and its face, or, drawn in several pieces, the whole of which it is one (`DrawnWhole`): a bonfire's horn
    // left out on its own would leave its tip or the flame hanging in the air. Never the parent or what holds the
    // parent, nor the ground's props, which the picture leaves out by their copies.
    const Ref<Object> parent = GetObject().Parent();
    if (!seenThrough.Contains(collider.Layer()) || TerrainCollider::IsProp(collider) ||
        (parent && collider.GetObject().IsWithin(*parent)))
        return {};
    Ref<Object> drawn;
    for (Ref<Object> held = collider.GetObject(); held; held = held->Parent())
        if (held->GetComponent<DrawnWhole>()) {
            drawn = held;
            break;
        } else if (!drawn && held->GetComponent<Renderer>()) {
            drawn = held;
        }
    return drawn && parent && parent->IsWithin(*drawn) ? Ref<Object>() : drawn;
}

std::vector<Ref<Object>> FreeLookCamera::SceneryInTheWay(Vec3 standing, Vec3 anchor, Vec3 forward, Vec3 moved) const {
    if (seenThrough.bits == 0)
        return {};
    return SceneryAcross(LinesAcrossTheBody(standing, anchor, moved, true), forward);
}

std::vector<Ref<Object>> FreeLookCamera::SceneryAcross(const BodyLines& lines, Vec3 forward) const {
    std::vector<Ref<Object>> inTheWay;
    const auto consider = [&](const Collider& collider) {
        if (const Ref<Object> drawn = SceneryPiece(collider);
            drawn && std::ranges::find(inTheWay, drawn) == inTheWay.end())
            inTheWay.push_back(drawn);
    };
    for (std::size_t i = 0; i < BodyLines::count; ++i) {
        for (const RaycastHit& hit : lines.hits[i])
            consider(*hit.collider);
        // What a sphere touches only level with the line's end, within the body's breadth of it, stands beside the
        // body there, not before it: the stone of a bonfire at whose rim one stands, which left out would leave its
        // flame hanging in the air.
        if (const auto& hit = lines.touched[i]) {
            const Vec3 way = lines.to[i] - lines.from;
            if (glm::dot(hit->point - lines.from, Normalized(way)) < Length(way) - bodyBreadth)
                consider(*hit->collider);
        }
    }
    // So near before it, a horn or a flame would fill a corner of the picture, as someone passing close would.
    for (const Ref<Collider>& collider :
         Physics::OverlapSphere(lines.from, fillsWithin, obstacles & seenThrough, Triggers::Ignore))
        if (const Vec3 between = collider->GetObject().Position() - lines.from;
            glm::dot(Flattened(between), Flattened(forward)) > 0)
            consider(*collider);
    return inTheWay;
}

FreeLookCamera::Crowding FreeLookCamera::CrowdingThePicture(Vec3 standing, Quat shot, Vec3 anchor) const {
    Crowding crowding;
    const float within = Distance(standing, anchor) - bodyBreadth;
    if ((seenThrough.bits == 0 && overlooks.bits == 0) || within <= 0)
        return crowding;
    // The same coarse grid as tells a roof across a corner.
    const float high = std::tan(fieldOfView * DegreesToRadians / 2);
    const LayerMask layers = obstacles | overlooks;
    const auto& lines =
        pictureLines.Cast({standing, shot, high, high * ScreenAspect(), within, layers & ~overlooks, overlooks});
    // Where the lines meet what they met before, they crowd it as before.
    if (pictureLines.CastLast() == 0 && crowdingSeen.kept == keptInView && crowdingSeen.spokenTo == spokenTo)
        return crowdingSeen.crowding;
    // A line counts for the whole of each thing that it crosses, as far as the ground: someone passing, however many
    // colliders they have; a piece of the scene's own things, such as the anvil's stump and its face together; a copy
    // of one of the ground's props, by where the lines met it, a bush among them, though the view rises over its
    // leaves as over the ground. What stands behind something else by the eye counts too, for that is left out
    // with it: Bram behind his pot.
    struct Met {
        Ref<Object> drawn;
        const Collider* props = nullptr;
        float breadth = 0;
        bool passing = false;
        int lines = 0;
        float nearest = 0;
        std::vector<Vec3> points;
        int lastLine = -1;
        /// Of the lines through the bottom corners, left and right, those that it crosses.
        std::array<int, 2> inCorner{};
    };
    // Which bottom corner a line passes through, if any.
    const auto cornerOf = [](int line) -> std::optional<int> {
        const int column = line / LinesAcrossThePicture::down, row = line % LinesAcrossThePicture::down;
        if (row >= cornerRows)
            return std::nullopt;
        if (column < cornerColumns)
            return 0;
        if (column >= LinesAcrossThePicture::across - cornerColumns)
            return 1;
        return std::nullopt;
    };
    std::vector<Met> met;
    const Ref<Object> parent = GetObject().Parent();
    for (int line = 0; line < LinesAcrossThePicture::count; ++line)
        for (const RaycastHit& hit : lines[line]) {
            const Collider& collider = *hit.collider;
            if (parent && collider.GetObject().IsWithin(*parent))
                continue;
            Met one;
            // A little inside what it met, for someone or a piece of the scene.
            Vec3 inside = hit.point + pictureLines.Way(line) * 0.02f;
            if (overlooks.Contains(collider.Layer())) {
                one.drawn = LeftOutOfView(collider.GetObject());
                one.passing = true;
                const Vec3 extents = collider.Bounds().extents;
                one.breadth = std::max(extents.x, extents.z);
            } else if (const TerrainData::Prop* kind = TerrainCollider::PropOf(collider)) {
                const std::shared_ptr<const Mesh>& mesh = kind->mesh.Get();
                if (!(seenThrough | ground).Contains(collider.Layer()) || !mesh || !StandsAbout(*kind, *mesh)) {
                    if (ground.Contains(collider.Layer()))
                        break;
                    continue;
                }
                // Seen through to the middle of the copy drawn there, so that the line from the eye to it crosses
                // that copy's bounds; where the line crosses none, it meets nothing drawn.
                const auto drawn = WithinTheDrawnCopy(*kind, *mesh, standing, hit.point);
                if (!drawn)
                    continue;
                one.props = &collider;
                one.breadth = std::max(Length(Flattened(mesh->boundsMax - mesh->boundsMin)), 1.0f);
                inside = *drawn;
            } else if (ground.Contains(collider.Layer())) {
                break;
            } else if (!(one.drawn = SceneryPiece(collider))) {
                continue;
            }
            // Two copies of a kind seldom stand within their own breadth of each other so near the eye.
            auto same = std::ranges::find_if(met, [&](const Met& other) {
                return one.drawn ? other.drawn == one.drawn
                                 : other.props == one.props && Distance(other.points.front(), inside) < one.breadth;
            });
            if (same == met.end())
                same = met.insert(met.end(), {one.drawn, one.props, one.breadth, one.passing, 0, hit.distance, {}});
            if (same->lastLine != line) {
                ++same->lines;
                if (const auto corner = cornerOf(line))
                    ++same->inCorner[*corner];
            }
            same->lastLine = line;
            same->nearest = std::min(same->nearest, hit.distance);
            same->points.push_back(inside);
        }
    std::vector<std::pair<int, Ref<Object>>> people;
    for (const Met& one : met) {
        // The one the parent is offered to speak with, level with them and clear of their side rather than across
        // it, stands where the parent speaks to them: a face there that fills little of the picture stays in it.
        const bool spokenToBeside = one.passing && IsSpokenTo(*one.drawn) && one.nearest > within - besideTheParent &&
                                    !AcrossTheParent(standing, anchor, one.drawn->Position(), one.breadth);
        const float share = spokenToBeside ? spokenToShare : one.passing ? faceShare : crowdingShare;
        const bool fills =
            one.lines > share * LinesAcrossThePicture::count &&
            one.nearest < std::min(crowdsWithin, within - (one.passing ? someoneBeside : besideTheParent));
        // Someone passing by the eye over a corner is left out only as one who fills the picture, for the eye goes to
        // their face wherever it is.
        const bool overTheControls =
            !one.passing && one.nearest < std::min(cornerWithin, within - besideTheParent) &&
            std::ranges::any_of(one.inCorner, [](int lines) { return lines >= cornerCrossed; });
        if (!fills && !overTheControls)
            continue;
        if (one.props) {
            // A point for the copy, and for any other copy that the lines met beside it; but none whose line from the
            // eye crosses a house or a tree too, which would be left out with it, nor what holds the parent's body,
            // as the next fence of a run that they stand against, which would go from about them as they touch it.
            for (const Vec3& point : one.points)
                if (std::ranges::none_of(crowding.props, [&](Vec3 kept) { return Distance(kept, point) < 1; }) &&
                    !AcrossATallerCopy(*one.props, standing, point) && !AcrossWhatHoldsTheBody(standing, point))
                    crowding.props.push_back(point);
        } else if (one.passing) {
            if (!IsKeptInView(*one.drawn))
                people.emplace_back(one.lines, one.drawn);
        } else {
            crowding.scenery.push_back(one.drawn);
        }
    }
    // The one who fills the most of it first, who is looked through as someone in the way is.
    if (const auto most = std::ranges::max_element(people, {}, &std::pair<int, Ref<Object>>::first);
        most != people.end())
        std::rotate(people.begin(), most, std::next(most));
    for (const auto& [lines, person] : people)
        crowding.people.push_back(person);
    crowdingSeen = {keptInView, spokenTo, crowding};
    return crowding;
}

bool FreeLookCamera::AcrossWhatHoldsTheBody(Vec3 eye, Vec3 point, bool railsToo) const {
    return WhereWhatHoldsTheBodyStarts(eye, point, true, railsToo).has_value();
}

Vec3 FreeLookCamera::ShortOfWhatHoldsTheBody(Vec3 eye, Vec3 point) const {
    // A little short of its bounds, so that the line ends outside them rather than on them.
    constexpr float shortBy = 0.05f;
    // A heap's bounds reach round one pressed against it up to 2 m before them; a stall that they stand at the far
    // side of reaches some 4 m towards the eye, and kept it would fill the picture between: that is seen through as
    // before, and so is what stands over them, as the smithy's roof, for kept it would cover all about them.
    constexpr float reachesRoundWithin = 3;
    const auto starts = WhereWhatHoldsTheBodyStarts(eye, point, false, false);
    const float length = Distance(eye, point);
    if (!starts || (1 - *starts) * length > reachesRoundWithin)
        return point;
    return eye + (point - eye) * std::max(*starts - shortBy / length, 0.0f);
}

std::optional<float> FreeLookCamera::WhereWhatHoldsTheBodyStarts(Vec3 eye, Vec3 point, bool overThemToo,
                                                                 bool railsToo) const {
    constexpr float holdsWithin = 0.15f;
    // The nearest of the parent and its holders that has a body, as the player who holds the view's holder.
    std::vector<geometry::Solid> body;
    for (Ref<Object> holder = GetObject().Parent(); holder && body.empty(); holder = holder->Parent())
        for (const Ref<Collider>& part : holder->GetComponentsInChildren<Collider>())
            if (!part->IsTrigger())
                part->AddSolids(body);
    if (body.empty())
        return std::nullopt;
    // The kinds of the ground's props whose shapes come about the body, which stands within a sphere of this reach
    // about the middle of a figure's height over the point it is followed by.
    constexpr float bodyReach = 1.2f;
    const Vec3 middle = followed + Axis::Up * 0.9f;
    std::vector<const TerrainData::Prop*> kinds;
    for (const Ref<Collider>& near :
         Physics::OverlapSphere(middle, bodyReach + holdsWithin, LayerMask::All(), Triggers::Ignore))
        if (const TerrainData::Prop* kind = TerrainCollider::PropOf(*near);
            kind && std::ranges::find(kinds, kind) == kinds.end())
            kinds.push_back(kind);
    std::vector<geometry::Solid> shapes;
    std::optional<float> nearest;
    for (const TerrainData::Prop* kind : kinds) {
        const std::shared_ptr<const Mesh>& mesh = kind->mesh.Get();
        if (!mesh)
            continue;
        const float size = Length(glm::max(glm::abs(mesh->boundsMin), glm::abs(mesh->boundsMax)));
        for (const TerrainData::Instance& copy : kind->instances) {
            if (Distance(copy.position, middle) > bodyReach + holdsWithin + size * copy.scale ||
                (!railsToo && Rails(*mesh, copy, followed.y + aimOffset.y)))
                continue;
            const RenderQueue::Instance placed = Placed(copy);
            if (!PropField::Across(*mesh, placed, eye, point) ||
                (!overThemToo && PropField::Under(*mesh, placed, middle)))
                continue;
            shapes.clear();
            AddCopySolids(*kind, copy, shapes);
            if (std::ranges::any_of(shapes, [&](const geometry::Solid& shape) {
                    return std::ranges::any_of(body, [&](const geometry::Solid& part) {
                        return geometry::FindContact(part, shape, holdsWithin).has_value();
                    });
                }))
                if (const float enters = PropField::Crossing(*mesh, placed, eye, point)->first;
                    !nearest || enters < *nearest)
                    nearest = enters;
        }
    }
    return nearest;
}

Ref<Object> FreeLookCamera::BeforeTheLegs(Vec3 standing, const Ref<Object>& besides) const {
    if (overlooks.bits == 0)
        return {};
    for (const float up : {kneesAbove, feetAbove}) {
        const Vec3 to = followed + Axis::Up * up;
        Ref<Object> nearest;
        float nearestAt = Distance(standing, to);
        for (const RaycastHit& hit :
             Physics::RaycastAll(standing, to - standing, nearestAt, overlooks, Triggers::Ignore))
            if (const Ref<Object> passing = LeftOutOfView(hit.collider->GetObject());
                passing != besides && hit.distance < nearestAt)
                std::tie(nearest, nearestAt) = std::pair{passing, hit.distance};
        if (nearest && !IsKeptInView(*nearest))
            return nearest;
    }
    return {};
}

std::vector<FreeLookCamera::Piece> FreeLookCamera::SceneryCrowding(Vec3 anchor, float room) const {
    std::vector<Piece> crowding;
    if (seenThrough.bits == 0)
        return crowding;
    for (const Ref<Collider>& collider :
         Physics::OverlapSphere(anchor, room, obstacles & seenThrough, Triggers::Ignore))
        if (const Ref<Object> drawn = SceneryPiece(*collider)) {
            auto piece = std::ranges::find(crowding, drawn, &Piece::drawn);
            if (piece == crowding.end())
                piece = crowding.insert(crowding.end(), {drawn, {}});
            piece->middles.push_back(collider->GetObject().TransformPoint(collider->Center()));
        }
    return crowding;
}

std::vector<FreeLookCamera::Piece> FreeLookCamera::Wholes(std::vector<Piece> pieces) {
    std::erase_if(pieces, [](const Piece& piece) { return !piece.drawn->GetComponent<DrawnWhole>(); });
    return pieces;
}

std::vector<FreeLookCamera::Piece> FreeLookCamera::WholesToUse(Vec3 anchor) const {
    std::vector<Piece> crowding = Wholes(SceneryCrowding(anchor, keepsWithin));
    if (crowding.empty())
        return crowding;
    // Where the parent may use it: where a trigger of its own meets one that the parent carries, as a bonfire's reach
    // or a bush's meets the player's own, the very meeting that offers it to them, however far each reaches.
    // Those are held by the nearest of the parent and its holders that holds any collider, as the player who holds the
    // view's holder.
    std::vector<Ref<Collider>> carried;
    for (Ref<Object> holder = GetObject().Parent(); holder && carried.empty(); holder = holder->Parent())
        carried = holder->GetComponentsInChildren<Collider>();
    std::erase_if(carried, [](const Ref<Collider>& reach) { return !reach->IsTrigger(); });
    std::erase_if(crowding, [&](const Piece& piece) {
        return std::ranges::none_of(piece.drawn->GetComponentsInChildren<Collider>(), [&](const Ref<Collider>& reach) {
            return reach->IsTrigger() && std::ranges::any_of(carried, [&](const Ref<Collider>& theirs) {
                       return Physics::Touch(*reach, *theirs);
                   });
        });
    });
    return crowding;
}

bool FreeLookCamera::StandsInside(const Object& drawn) const {
    // By its body for standing against, not by its trigger: that is how far it offers itself, which says nothing of
    // how near its stone and horns stand.
    return std::ranges::any_of(
        Physics::OverlapSphere(followed + Axis::Up * kneesAbove, rimWithin, LayerMask::All(), Triggers::Ignore),
        [&](const Ref<Collider>& body) { return body->GetObject().IsWithin(drawn); });
}

bool FreeLookCamera::RisesToTheMiddle(const Object& whole) const {
    const float middle = followed.y + aimOffset.y - middleBelow;
    for (const Ref<MeshRenderer>& piece : whole.GetComponentsInChildren<MeshRenderer>()) {
        if (!piece->IsActiveAndEnabled() || !piece->GetMesh())
            continue;
        const Mat4& world = piece->GetObject().WorldMatrix();
        for (const MeshVertex& vertex : piece->GetMesh()->vertices)
            if ((world * Vec4(vertex.position, 1)).y >= middle)
                return true;
    }
    return false;
}

bool FreeLookCamera::ClimbsSteeplyOver(Vec3 anchor, Vec3 wanted) const {
    // As the view would stand with what closes it in there: risen over it, or, where it cannot rise, closed in before
    // it as near as the walls keep it, which a hand's turn then looks down from over the head.
    const Vec3 overGround = OverTheGroundBehind(anchor, wanted);
    const Vec3 closedIn =
        MoveTowards(overGround, anchor, Distance(anchor, overGround) - ClearDistance(anchor, overGround, obstacles));
    const Vec3 risen = RisenOverCrowding(anchor, closedIn, overGround, KeepsWithin(), SteepestOverCrowding());
    if (risen == closedIn)
        return Distance(closedIn, anchor) < KeepsWithin();
    return DownAt(risen - anchor) > OrbitDown() + steeperTurnedRound;
}

bool FreeLookCamera::HidesTheParent(const Object& drawn, Vec3 place, Vec3 anchor) const {
    // What it draws across the line from the eye to the head, the middle of the body or the knees, or so near before
    // the eye that it would fill the picture, as a bonfire's horn does: its body for standing against rounds its stone
    // and horns up to twice the stone's height, over the flame, which a look across its rim clears.
    const std::vector<geometry::Solid> pieces = DrawnPieces(drawn);
    return DrawnAcross(pieces, place, anchor) || DrawnBeforeTheEye(pieces, place, anchor);
}

std::vector<Ref<Object>> FreeLookCamera::SceneryInTheWayFrom(Vec3 place, Vec3 anchor) const {
    // With room to spare, for a place where a piece clears the way only by a hair, as the stone's rim past the knees,
    // loses it to the least move on its way there: as though the parent stood that much lower.
    constexpr float spare = 0.3f;
    BodyLines lines;
    lines.from = place;
    lines.to = LinesTo(place, anchor, -Axis::Up * spare);
    lines.layers = obstacles & seenThrough;
    Cast(lines, false);
    Cast(lines, true, spare);
    return SceneryAcross(lines, anchor - place);
}

bool FreeLookCamera::ShowsSomeOf(const std::vector<Piece>& pieces, Vec3 place, Vec3 anchor, bool aside) const {
    const std::vector<Ref<Object>> leftOut = SceneryInTheWayFrom(place, anchor);
    // Shown, and in the picture that looks at the anchor from there, by the middle of one of its colliders at least:
    // a rim at the picture's edge is hardly a bonfire. Beside the parent, it may stand out towards either side, as
    // far as the picture's own width leaves it clear of its edges.
    const Vec3 looking = Normalized(anchor - place);
    const float within = std::cos(fieldOfView / 2 * DegreesToRadians);
    const Quat seeing = glm::inverse(LookRotation(anchor - place));
    const float high = std::tan(fieldOfView / 2 * DegreesToRadians), wide = high * ScreenAspect() * besideWithin;
    const auto inThePicture = [&](Vec3 middle) {
        if (!aside)
            return glm::dot(Normalized(middle - place), looking) >= within;
        const Vec3 seen = seeing * (middle - place);
        return seen.z > 0 && std::abs(seen.x) <= wide * seen.z && std::abs(seen.y) <= high * seen.z;
    };
    const auto drawn = [&](const Piece& piece) { return std::ranges::find(leftOut, piece.drawn) == leftOut.end(); };
    // Beside the parent, every piece drawn stands so, none out at a bottom corner where the thumbs' controls are,
    // as a bonfire's stone abreast of the parent does while a horn stands in.
    if (aside && !std::ranges::all_of(pieces, [&](const Piece& piece) {
            return !drawn(piece) || std::ranges::all_of(piece.middles, inThePicture);
        }))
        return false;
    return std::ranges::any_of(
        pieces, [&](const Piece& piece) { return drawn(piece) && std::ranges::any_of(piece.middles, inThePicture); });
}

bool FreeLookCamera::AtTheirSide(const std::vector<Piece>& pieces, Vec3 place, Vec3 anchor) const {
    // A metre nearer than the parent, it would fill the picture in place of the place about them, and be left out.
    const float nearest = std::min(crowdsWithin, Distance(place, anchor) - bodyBreadth - besideTheParent);
    if (nearest <= 0)
        return false;
    return std::ranges::none_of(Physics::OverlapSphere(place, nearest, obstacles & seenThrough, Triggers::Ignore),
                                [&](const Ref<Collider>& near) {
                                    const Ref<Object> drawn = SceneryPiece(*near);
                                    return drawn && std::ranges::find(pieces, drawn, &Piece::drawn) != pieces.end();
                                });
}

std::optional<Vec3> FreeLookCamera::FramedAlongTheHand(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room,
                                                       LayerMask blocking, std::optional<Vec3> nearerDown) {
    // From where the parent would fill the picture, as over a shoulder from the lowest orbit a step from the chapel's
    // front, it first looks through what presses it so near, from the open, and comes back there only where it
    // cannot.
    std::optional<Vec3> filling;
    const auto fromAWayOff = [&](const std::optional<Vec3>& place) {
        if (!place || !ParentFillsThePicture(*place, anchor))
            return place.has_value();
        if (!filling)
            filling = place;
        return false;
    };
    // Over a shoulder only where the parent stays in the middle of the picture, clear of what the screen shows at its
    // sides.
    for (const float margin : {keepsClearBy, 0.0f})
        if (const auto shoulder = DippedUnder(anchor, followed, room, blocking, margin, overTheShoulder, true);
            fromAWayOff(shoulder))
            return *shoulder;
    if (const auto past = PastAPost(anchor, room, blocking); fromAWayOff(past))
        return *past;
    const Vec3 high = RisenOverCrowding(anchor, closedIn, wanted, room, steepestByHand, true);
    if (high != closedIn && Distance(high, anchor) >= room * enoughRoom && fromAWayOff(high))
        return high;
    // Nearer than that it would look down on the hair or into the back from close by, as backed against the town
    // wall, which is too tall to rise over, or against the chapel's front: it rather looks through what presses it so
    // near, from the open.
    if (const auto through = ThroughFromTheOpen(anchor, wanted, blocking)) {
        lookingThrough = throughFromTheOpen = true;
        return *through;
    }
    if (filling)
        return *filling;
    if (high != closedIn)
        return high;
    if (nearerDown && Frames(*nearerDown, anchor))
        return *nearerDown;
    // Closer in over a shoulder it stands only once the framing has given way as far as it goes, and risen a little
    // over the head only once it has begun to: from a little further round, or framed a little less strictly, a place
    // a way off may show the parent whole. A step from the inn's front under the blossom tree, the place over a
    // shoulder beside the upper floor, under the eaves, showed them from 1.7 m with the head at the picture's top.
    if (hideParentWithin > 0 && givingWay >= 1)
        if (const auto nearer = DippedUnder(anchor, followed, hideParentWithin / enoughRoom + clearance, blocking, 0,
                                            overTheShoulder, true))
            return *nearer;
    if (const auto risen = givingWay > 0 ? RisenALittle(anchor, blocking) : std::nullopt) {
        closeByChoice = true;
        return *risen;
    }
    return BeyondTheWallBeside(anchor, room, blocking);
}

std::optional<Vec3> FreeLookCamera::RisenALittle(Vec3 anchor, LayerMask blocking, bool headToo) const {
    // Up from the head, as far as a roof lets it, and then back along the hand's heading or round to either side, as
    // far round as along the wall at the parent's back, and as far out as the walls let it: looking down so steeply, it
    // sees the parent near the middle of the picture from beside them too. The furthest such place from the head that
    // sees the parent whole, clear of the buttons at the screen's edges: the nearest that will do would show little
    // but the hair.
    constexpr float upStep = 0.15f, furthestBack = 1.5f;
    constexpr int alongTheWall = 6;
    constexpr std::array shares{1.0f, 0.6f, 0.3f};
    const Vec3 head = anchor + Axis::Up * headAbove;
    const auto roof = Physics::SphereCast(anchor, cameraRadius, Axis::Up, littleRise, obstacles, Triggers::Ignore);
    const float highest = roof ? roof->distance - clearance : littleRise;
    // The furthest first; of those as far, the lowest and the nearest its heading, in the order found.
    struct Place {
        float away;
        int order;
        Vec3 at;
    };
    std::vector<Place> places;
    for (float up = upStep; up <= highest; up += upStep)
        for (int step = 0; step <= alongTheWall * 2; ++step) {
            const Vec3 top = anchor + Axis::Up * up;
            const Vec3 back = AngleAxis(xAxis.value + AsideAt(step), Axis::Up) * -Axis::Forward;
            const float clear = std::max(0.0f, ClearDistance(top, top + back * furthestBack, blocking) - clearance);
            for (const float share : shares)
                if (const Vec3 place = top + back * (clear * share); Distance(place, head) >= nearestShown)
                    places.push_back({std::round(Distance(place, head) / clearance), int(places.size()), place});
        }
    std::ranges::sort(places, [](const Place& one, const Place& other) {
        return one.away != other.away ? one.away > other.away : one.order < other.order;
    });
    // The framing first, which asks nothing of the physics.
    for (const auto& [away, order, place] : places)
        if (Frames(place, anchor, sideOfTheButtons, headToo) && SeesFrom(place, anchor, blocking))
            return place;
    return std::nullopt;
}

Vec3 FreeLookCamera::PastRatherThanOver(Vec3 anchor, Vec3 risen, float room, LayerMask blocking) const {
    // Risen more steeply than it looks down over what crowds it while a place further round will do, as over a lamp
    // post a little aside of the parent's back once the mouse turns the view, the picture would hold little but the
    // ground at their feet; from beyond the post over a shoulder, on its own orbit, it keeps the horizon. A heading
    // that the game wrote and the mouse never turned still climbs over, for the game turns the view to what the
    // parent walks up to, which from over a shoulder might stand beside the picture, such as a bonfire under its
    // horns.
    // In the saddle the rider stands over the horse's back, and a rise over a banner's pole or a signpost beside the
    // horse would look down on them as from a roof: it looks past it on any heading where it would look down more
    // steeply than its orbit by more than a little.
    const bool carried = Carried();
    const Orbit orbit = OrbitAt(yAxis.value);
    const float steepest =
        carried ? DownAt(Vec3(0, orbit.height - aimOffset.y, orbit.radius)) + steeperInTheSaddle : steepestRisen;
    if ((!turnedByMouse && !carried) || DownAt(risen - anchor) <= steepest)
        return risen;
    return PastAPost(anchor, room, blocking).value_or(risen);
}

std::optional<Vec3> FreeLookCamera::PastAPost(Vec3 anchor, float room, LayerMask blocking) const {
    // Something slender at the parent's back stops a camera that backs out from the parent, though from beyond it,
    // a little to one side, nothing stands between the eye and the parent; something broader, such as a bonfire's
    // horn, would fill a side of the picture from there. As far out as its orbit first, for from just beyond the post
    // the parent would stand tall over the picture's bottom edge.
    const Orbit orbit = OrbitAt(yAxis.value);
    const float out = std::max(room, Length(Vec2(orbit.radius, orbit.height - aimOffset.y)));
    return SeenPast(anchor, blocking, {room, out, slenderShare, lookAside, false});
}

std::optional<Vec3> FreeLookCamera::BeyondTheWallBeside(Vec3 anchor, float room, LayerMask blocking) const {
    // A wall right beside the head stops every way out from it, though from a little way off over a shoulder the eye
    // sees the parent along it: in finer steps round than elsewhere, for the framing allows little more than one of
    // those, and on the lower orbits too, under the window boxes. The wall along that side of the picture may fill a
    // third of it.
    constexpr float nearest = 1.5f, farther = 0.5f, wallShare = 0.35f, finerAside = 5;
    return SeenPast(anchor, blocking, {nearest, room + farther, wallShare, finerAside, true});
}

std::optional<Vec3> FreeLookCamera::SeenPast(Vec3 anchor, LayerMask blocking, const Beyond& beyond) const {
    constexpr float nearerBy = 0.25f;
    const int steps = int(std::round(lookAside * overTheShoulder / beyond.aside));
    for (float away = beyond.farthest; away >= beyond.nearest - 0.01f; away -= nearerBy)
        for (float height = yAxis.value; height > (beyond.dipping ? -dipStep : yAxis.value - dipStep);
             height -= dipStep) {
            const Orbit orbit = OrbitAt(std::max(height, 0.0f));
            for (int step = 1; step <= steps * 2; ++step) {
                const float aside = AsideAt(step) * beyond.aside / lookAside;
                const Vec3 orbiting = AboveGround(followed + AngleAxis(xAxis.value + aside, Axis::Up) *
                                                                 Vec3(aimOffset.x, orbit.height, -orbit.radius));
                const Vec3 place = MoveTowards(anchor, orbiting, away);
                if (Frames(place, anchor) && SeesFrom(place, anchor, blocking) &&
                    CrowdedShare(place, fillsWithin, ScreenAspect()) <= beyond.share)
                    return place;
            }
        }
    return std::nullopt;
}

bool FreeLookCamera::SeesFrom(Vec3 place, Vec3 anchor, LayerMask blocking) const {
    return !Physics::CheckSphere(place, cameraRadius, blocking, Triggers::Ignore) &&
           !Physics::IsLineBlocked(place, anchor, blocking, Triggers::Ignore) &&
           !Physics::IsLineBlocked(place, anchor - Axis::Up * middleBelow, obstacles & ~ground, Triggers::Ignore) &&
           !Beside(place);
}

bool FreeLookCamera::Frames(Vec3 standing, Vec3 anchor, float within, bool headToo) const {
    return GivesWayAt(standing, anchor, within, headToo) <= givingWay;
}

Quat FreeLookCamera::IntoThePictureFrom(Vec3 standing, Vec3 anchor) const {
    // As `Frame` looks from there: along the hand's heading, at the aim; from right over the head, it looks down along
    // the heading as steeply as a view turned by hand may.
    const Vec3 offset = standing - anchor;
    const Vec3 seenFrom = Length(Flattened(offset)) < 0.01f
                              ? standing
                              : anchor + AngleAxis(DeltaAngle(Yaw(-offset), xAxis.value), Axis::Up) * offset;
    const Vec3 aim = anchor + AngleAxis(xAxis.value, Axis::Up) * Vec3(aimOffset.x, 0, aimOffset.z);
    return glm::inverse(LookingByHand(seenFrom, aim, xAxis.value));
}

bool FreeLookCamera::ParentFillsThePicture(Vec3 standing, Vec3 anchor) const {
    // From the feet to the top of the head, as high in the picture as more than this share of it: looked up at from
    // the lowest orbit a step from a house front, the parent stands over the buttons along both edges.
    constexpr float mostOfTheHeight = 2 / 3.0f;
    const Quat looking = IntoThePictureFrom(standing, anchor);
    const Vec3 feet = looking * (anchor - Axis::Up * aimOffset.y - standing),
               top = looking * (anchor + Axis::Up * headAbove - standing);
    if (feet.z <= 0 || top.z <= 0)
        return false;
    const float halfHigh = std::tan(fieldOfView * DegreesToRadians / 2);
    return (top.y / top.z - feet.y / feet.z) / (2 * halfHigh) > mostOfTheHeight;
}

float FreeLookCamera::GivesWayAt(Vec3 standing, Vec3 anchor, float within, bool headToo) const {
    if (within <= 0)
        within = framesParentWithin;
    if (within >= 1)
        return 0;
    const Quat looking = IntoThePictureFrom(standing, anchor);
    const Vec3 middle = looking * (anchor - Axis::Up * middleBelow - standing), head = looking * (anchor - standing);
    if (middle.z <= 0 || head.z <= 0)
        return offScreen;
    const float halfHigh = std::tan(fieldOfView * DegreesToRadians / 2), halfWide = halfHigh * ScreenAspect();
    // Shares of the picture's half-width from its middle, and of its half-height below it (above it for the head).
    const Vec2 middleAt(std::abs(middle.x / middle.z) / halfWide, -middle.y / middle.z / halfHigh),
        headAt(std::abs(head.x / head.z) / halfWide, head.y / head.z / halfHigh);
    if (std::max({middleAt.x, std::abs(middleAt.y), headAt.x, std::abs(headAt.y)}) > 1)
        return offScreen;
    // How far a share lies beyond its limit, of the way from that limit to the edge.
    const auto beyond = [](float share, float limit) { return std::max(0.0f, (share - limit) / (1 - limit)); };
    float needed = std::max(beyond(middleAt.x, within), beyond(middleAt.y, lowestMiddle));
    // From close above, the head stands apart from the body in the picture, and must keep as clear of the display.
    if (headToo)
        needed = std::max({needed, beyond((std::abs(head.x) + headBreadth) / head.z / halfWide, within),
                           beyond(-(head.y - headBreadth) / head.z / halfHigh, lowestHead)});
    return needed;
}

float FreeLookCamera::AwayFromTheSide(Vec3 standing, LayerMask blocking) const {
    // So near the parent's head, in a corner, the wall beside it would fill that half of the picture; over the other
    // shoulder, still looking along the hand's heading, it fills a sliver.
    constexpr float nearSide = 1.2f, shoulder = 0.6f;
    const Vec3 right = AngleAxis(xAxis.value, Axis::Up) * Axis::Right;
    const float toRight = ClearDistance(standing, standing + right * nearSide, blocking),
                toLeft = ClearDistance(standing, standing - right * nearSide, blocking);
    if (std::min(toRight, toLeft) >= nearSide || std::abs(toRight - toLeft) < clearance)
        return 0;
    return toRight > toLeft ? std::min(toRight, shoulder) : -std::min(toLeft, shoulder);
}

Vec3 FreeLookCamera::AwayFromAWallByACorner(Vec3 standing, Quat shot, Vec3 anchor, LayerMask blocking) const {
    // The same lines through a bottom corner as tell a prop beside the eye there, which is left out; but what a lane
    // is made of, with no leaves, which stays.
    constexpr float mostAside = 2.0f, stepAside = 0.25f;
    const float high = std::tan(fieldOfView * DegreesToRadians / 2), wide = high * ScreenAspect();
    const auto isWall = [&](const Collider& collider) {
        const TerrainData::Prop* kind = TerrainCollider::PropOf(collider);
        const std::shared_ptr<const Mesh> mesh = kind ? kind->mesh.Get() : nullptr;
        return mesh && !StandsAbout(*kind, *mesh) &&
               std::ranges::none_of(kind->collider,
                                    [&](const TerrainData::PropShape& shape) { return ground.Contains(shape.layer); });
    };
    const LayerMask layers = obstacles & ~ground;
    const auto castAt = [&](Vec3 from, int corner) {
        // Every line is as long as the sphere round the eye, so where no wall stands within it none meets one.
        if (std::ranges::none_of(Physics::OverlapSphere(from, cornerWithin, layers, Triggers::Ignore),
                                 [&](const Ref<Collider>& near) { return isWall(*near); }))
            return false;
        int crossed = 0;
        for (int of = 0; of < cornerColumns; ++of)
            for (int row = 0; row < cornerRows; ++row) {
                const int column = corner == 0 ? of : LinesAcrossThePicture::across - 1 - of;
                const Vec3 way =
                    Normalized(shot * Vec3(((column + 0.5f) / LinesAcrossThePicture::across * 2 - 1) * wide,
                                           ((row + 0.5f) / LinesAcrossThePicture::down * 2 - 1) * high, 1));
                const auto hit = Physics::Raycast(from, way, cornerWithin, layers, Triggers::Ignore);
                crossed += hit && isWall(*hit->collider);
            }
        return crossed >= cornerCrossed;
    };
    // What the lines found from each place tried is kept while the eye and its look stand still and nothing that
    // they could meet has appeared, moved or gone; a frame like the last asks the same places again.
    if (const CornerLines look{standing, shot, high, wide, layers, Physics::SolidChanges(layers),
                               Physics::PassedOver()};
        !cornerLines.SameLookAs(look))
        cornerLines = look;
    const auto wallAt = [&](Vec3 from, int corner) {
        for (const CornerLines::Found& found : cornerLines.found)
            if (found.from == from && found.corner == corner)
                return found.wall;
        const bool wall = castAt(from, corner);
        cornerLines.found.push_back({from, corner, wall});
        return wall;
    };
    if (seenThrough.bits == 0)
        return Vec3(0);
    const auto clearAt = [&](Vec3 place, int corner) {
        return !Physics::CheckSphere(place, cameraRadius, blocking, Triggers::Ignore) &&
               !Physics::IsLineBlocked(place, anchor, blocking, Triggers::Ignore) && !wallAt(place, corner);
    };
    for (int corner = 0; corner < 2; ++corner) {
        if (!wallAt(standing, corner))
            continue;
        // Away from the corner's side of the picture.
        const Vec3 away = Normalized(Flattened(shot * Vec3(corner == 0 ? 1.0f : -1.0f, 0, 0)));
        for (float by = stepAside; by <= mostAside + 1e-3f; by += stepAside)
            if (clearAt(standing + away * by, corner))
                return away * by;
        // Where the first step aside has room but the wall stands between it and the parent, as out through a gap in
        // the town wall with the end of the wall beside the eye, it comes in towards them past the wall's end, as near
        // as it keeps when crowded, and lower where that keeps it from looking down much more steeply than it does.
        if (const Vec3 beside = standing + away * stepAside;
            Physics::CheckSphere(beside, cameraRadius, blocking, Triggers::Ignore) ||
            !Physics::IsLineBlocked(beside, anchor, blocking, Triggers::Ignore))
            return Vec3(0);
        constexpr float steeperBy = 4, lowest = 1.5f;
        const float nearest = std::max(KeepsWithin(), HidesWithin());
        const Vec3 aim = anchor + AngleAxis(xAxis.value, Axis::Up) * Vec3(aimOffset.x, 0, aimOffset.z);
        const auto downAt = [&](Vec3 place) {
            const Quat there = KeepingTheFeetIn(
                place, turnedByHand ? LookingByHand(place, aim, xAxis.value) : LookRotation(aim - place));
            return std::asin(std::clamp(-(there * Axis::Forward).y, -1.0f, 1.0f)) / DegreesToRadians;
        };
        const float steepest = downAt(standing) + steeperBy;
        for (float by = stepAside; Distance(standing, anchor) - by >= nearest; by += stepAside)
            for (float lower = 0; lower <= lowest + 1e-3f; lower += stepAside)
                if (const Vec3 place = MoveTowards(standing, anchor, by) - Axis::Up * lower;
                    Distance(place, anchor) >= nearest && downAt(place) <= steepest && clearAt(place, corner))
                    return place - standing;
        return Vec3(0);
    }
    return Vec3(0);
}

std::optional<Vec3> FreeLookCamera::DippedUnder(Vec3 anchor, Vec3 target, float room, LayerMask blocking, float margin,
                                                int widest, bool framed) const {
    // Down through the lower orbits to the lowest, on its own heading and then a little further to either side at
    // each step, turned to the right first, as round a post at the parent's back, or along the wall of a house whose
    // eaves are over the parent.
    for (int step = 0; step <= widest * 2; ++step) {
        const float aside = AsideAt(step);
        for (float height = aside == 0 ? yAxis.value - dipStep : yAxis.value; height > -dipStep; height -= dipStep) {
            const Orbit orbit = OrbitAt(std::max(height, 0.0f));
            const Vec3 orbiting = AboveGround(target + AngleAxis(xAxis.value + aside, Axis::Up) *
                                                           Vec3(aimOffset.x, orbit.height, -orbit.radius));
            const float whole = Distance(anchor, orbiting), clear = ClearDistance(anchor, orbiting, blocking);
            // Keeping clear of what crowded it, it stands no further than it would have risen, so that it comes back
            // from there as gently as from a rise once the parent walks on.
            const Vec3 dipped = MoveTowards(anchor, orbiting, margin > 0 ? std::min(clear, room) : clear);
            if (clear >= std::min(room, whole) * enoughRoom && !Beside(dipped) && Roomy(dipped, anchor, margin) &&
                (!framed || aside == 0 || Frames(dipped, anchor)))
                return dipped;
        }
    }
    return std::nullopt;
}

bool FreeLookCamera::HidesMiddle(Vec3 standing, Vec3 anchor) const {
    return overlooks.bits != 0 &&
           Physics::IsLineBlocked(standing, anchor - Axis::Up * middleBelow, overlooks, Triggers::Ignore);
}

bool FreeLookCamera::Beside(Vec3 standing) const {
    return Physics::CheckSphere(standing, cameraRadius + besideBy, overlooks, Triggers::Ignore);
}

Ref<Object> FreeLookCamera::Between(Vec3 standing, Vec3 anchor) const {
    const auto beside = Physics::OverlapSphere(standing, cameraRadius + besideBy, overlooks, Triggers::Ignore);
    if (!beside.empty())
        return LeftOutOfView(beside.front()->GetObject());
    const auto hit = Physics::Linecast(standing, anchor, overlooks, Triggers::Ignore);
    return hit ? LeftOutOfView(hit->collider->GetObject()) : Ref<Object>();
}

Ref<Object> FreeLookCamera::Overlooked(Vec3 standing, Vec3 anchor) const {
    if (const Ref<Object> between = Between(standing, anchor))
        return between;
    const auto hit = Physics::Linecast(standing, anchor - Axis::Up * middleBelow, overlooks, Triggers::Ignore);
    return hit ? LeftOutOfView(hit->collider->GetObject()) : Ref<Object>();
}

Ref<Object> FreeLookCamera::CloseBefore(Vec3 standing, Vec3 forward) const {
    // Someone passing so near before it, though not between it and the parent, would fill a corner of the picture.
    Ref<Object> nearest;
    float nearestApart = fillsWithin;
    for (const Ref<Collider>& collider : Physics::OverlapSphere(standing, fillsWithin, overlooks, Triggers::Ignore)) {
        const Vec3 between = collider->GetObject().Position() - standing;
        if (glm::dot(Flattened(between), Flattened(forward)) <= 0 || Length(Flattened(between)) >= nearestApart)
            continue;
        const Ref<Object> passing = LeftOutOfView(collider->GetObject());
        if (!IsKeptInView(*passing))
            std::tie(nearest, nearestApart) = std::pair{passing, Length(Flattened(between))};
    }
    return nearest;
}

namespace {

bool IsOrWithin(const Object& passing, const Ref<Object>& whole) {
    for (const Object* part = &passing; part; part = part->Parent().Get())
        if (whole == part)
            return true;
    return false;
}

}  // namespace

bool FreeLookCamera::IsKeptInView(const Object& passing) const {
    return IsOrWithin(passing, keptInView);
}

bool FreeLookCamera::IsSpokenTo(const Object& passing) const {
    return IsOrWithin(passing, spokenTo);
}

bool FreeLookCamera::ClearAhead(Vec3 from, Vec3 towards) const {
    // The nearest part of what it would see, of which something so near would fill a corner.
    const Vec3 ahead = Normalized(towards - from);
    for (const float along : {0.6f, 1.2f})
        if (Physics::CheckSphere(from + ahead * along, along * 0.6f, (obstacles & ~ground) | overlooks,
                                 Triggers::Ignore))
            return false;
    return true;
}

Vec3 FreeLookCamera::SettlingFrom(Vec3 anchor, Vec3 standing, bool risen, float seconds) {
    // Up over what crowds it, from one height to another as the parent moves, and back down once it is passed, it
    // glides as it does when it backs out of a wall: but only through places that are clear and see the anchor, and it
    // starts to rise at once, rather than linger so near that the parent fills the view. Wherever else the place
    // that it finds moves on further in a frame than it glides, as where a bonfire's horn comes between it and the
    // head and it closes in and rises over it, it glides there too, rather than cut to it; only from nowhere, as on
    // standing afresh, does it stand there at once.
    Vec3 shown = standing;
    const float gap = Distance(shownOffset, standing - anchor);
    // Nor where the hand or the game has turned or tilted it since the last frame: the glide never trails the hand.
    const bool shownBefore =
        Length(shownOffset) > clearance && yAxis.value == lookShown.y && xAxis.value == lookShown.x;
    lookShown = {xAxis.value, yAxis.value};
    if ((settling || (shownBefore && gap > glideSpeed * seconds)) && seconds > 0) {
        const float hides = HidesWithin();
        // How closely a place on the way sees the parent: with a little to spare, for the parent moves on before the
        // next frame, and the way past a corner that it glides along would hide them then; or, where nothing on the
        // way does so, by a bare line, or else past the ground's props alone, which the picture then leaves out, rather
        // than cut.
        enum class Sight { Spare, Bare, PastProps };
        // Looking through the ground's props, it passes them too, for the picture leaves them out.
        const auto isProp = [](const Ref<Collider>& collider) { return TerrainCollider::IsProp(*collider); };
        const auto clear = [&](Vec3 eased, Sight sight) {
            // Nor nearer than leaves the parent out, unless it goes so near.
            const bool nearer = Distance(eased, anchor) < hides && Distance(standing, anchor) >= hides;
            const bool framed = !turnedByHand || GivesWayAt(eased, anchor) < offScreen;
            if (sight == Sight::PastProps)
                return !nearer && framed && SeesPastPropsAlone(eased, anchor);
            const auto seen = [&](Vec3 at, LayerMask blocking) {
                if (lookingThrough)
                    return std::ranges::all_of(
                        Physics::RaycastAll(eased, at - eased, Distance(eased, at), blocking, Triggers::Ignore),
                        [&](const RaycastHit& hit) { return isProp(hit.collider); });
                return sight == Sight::Spare ? !Physics::SphereCast(eased, glideMargin, at - eased, Distance(eased, at),
                                                                    blocking, Triggers::Ignore)
                                             : !Physics::IsLineBlocked(eased, at, blocking, Triggers::Ignore);
            };
            const bool head = seen(anchor, obstacles | overlooks),
                       middle = seen(anchor - Axis::Up * middleBelow, obstacles & ~ground);
            const bool inside =
                lookingThrough
                    ? !std::ranges::all_of(
                          Physics::OverlapSphere(eased, cameraRadius, obstacles | overlooks, Triggers::Ignore), isProp)
                    : Physics::CheckSphere(eased, cameraRadius, obstacles | overlooks, Triggers::Ignore);
            return !nearer && !inside && head && middle && framed;
        };
        // Round the parent, or, where that passes behind what it looked aside of, straight across to where it goes;
        // easing in, and no faster than a run about the parent, so that a long way reads as a glide, not a cut. Where
        // the parent has moved on so that nothing so near where it stood still sees them, as a horn that it rises
        // over comes across the line to them, it goes as little further on as does; and only where nothing on the
        // way sees them even so does it cut to where it goes.
        const float easing = std::min(Closed(seconds, backOutSeconds), glideSpeed * seconds / std::max(gap, 1e-4f));
        const auto glide = [&](Sight sight) -> std::optional<Vec3> {
            for (float share = easing; share < mostOfTheWay; share = share < 0.5f ? share * 2 : (1 + share) / 2)
                for (const Vec3& eased : {anchor + Swung(shownOffset, standing - anchor, share),
                                          anchor + glm::mix(shownOffset, standing - anchor, share)})
                    // Over what stands on the way, such as a horn's tip that it comes down past, rather than
                    // through it; but never lifted so far that it ends no nearer where it goes than it started, for
                    // the next frame would ease it back in and it would hover there, pressed in over the head.
                    for (float lift = 0; lift <= overTheWay; lift += liftStep)
                        if (const Vec3 place = eased + Axis::Up * lift;
                            Distance(place, standing) < gap && clear(place, sight))
                            return place;
            return std::nullopt;
        };
        std::optional<Vec3> eased;
        for (const Sight sight : {Sight::Spare, Sight::Bare, Sight::PastProps})
            if (eased = seenThrough.bits != 0 || sight != Sight::PastProps ? glide(sight) : std::nullopt; eased) {
                passingThrough |= sight == Sight::PastProps;
                break;
            }
        shown = eased.value_or(standing);
    }
    settling = risen || Distance(shown, standing) > clearance;
    if (!settling)
        shown = standing;
    shownOffset = shown - anchor;
    return shown;
}

float FreeLookCamera::HidesWithin() const {
    // Risen a little over the head by choice, it shows the parent below the eye.
    return closeByChoice ? std::min(hideParentWithin, nearestShown * enoughRoom) : hideParentWithin;
}

bool FreeLookCamera::Roomy(Vec3 standing, Vec3 anchor, float margin) const {
    return margin <= 0 ||
           (!Physics::CheckSphere(standing, cameraRadius + margin, obstacles & ~ground, Triggers::Ignore) &&
            ClearAhead(standing, anchor));
}

Vec3 FreeLookCamera::RisenOverCrowding(Vec3 anchor, Vec3 standing, Vec3 wanted, float room, float steepestDown,
                                       bool overHead) const {
    if (keepsWithin <= 0 || Distance(standing, anchor) >= room)
        return standing;
    // Up over what crowds it, and then back towards its orbit, so as to look down on the anchor from the side at no
    // steeper than this; over something taller it climbs higher, as high as the view's top orbit, and looks down more
    // steeply, so as to see past the top of it.
    constexpr float steepest = 60, leastAside = 0.3f, higherBy = 0.5f;
    constexpr std::array shares{1.0f, 0.6f, 0.35f, 0.2f, 0.0f};
    const float widest = room * std::sin(steepest * DegreesToRadians);
    const Vec3 back = Normalized(Flattened(wanted - anchor));
    // A hair off what closed it in, so as not to start in touch with it; and, closed in right to the anchor, from
    // before it, so as not to rise scraping what stands at the parent's back.
    Vec3 foot = MoveTowards(standing, anchor, clearance);
    foot -= back * std::max(0.0f, cameraRadius + clearance - glm::dot(Flattened(foot - anchor), back));
    const float highest = orbits[0].height - aimOffset.y;
    const float closedBack = glm::dot(Flattened(standing - anchor), back);
    // The first place, looking down no more steeply than `steepestAt`, `aside` shares of the widest back, that `takes`.
    const auto firstPlace = [&](float steepestAt, std::span<const float> aside,
                                const auto& takes) -> std::optional<Vec3> {
        // Where it can, it keeps a little way off what it rises over, which so near would fill a corner of the view.
        for (const float margin : {keepsClearBy, 0.0f})
            for (float height = room * std::cos(steepest * DegreesToRadians); height <= highest; height += higherBy) {
                const float rise = anchor.y + height - foot.y;
                if (rise < 0)
                    continue;
                if (Physics::SphereCast(foot, cameraRadius, Axis::Up, rise, obstacles, Triggers::Ignore))
                    break;  // A roof: higher would be no better.
                const Vec3 top = foot + Axis::Up * rise;
                for (const float share : aside) {
                    const float across =
                        std::max(0.0f, std::max(leastAside, widest * share) - glm::dot(Flattened(top - anchor), back));
                    const auto hit = Physics::SphereCast(top, cameraRadius, back, across, obstacles, Triggers::Ignore);
                    const Vec3 risen = top + back * (hit ? hit->distance : across);
                    // By a line, for the anchor may stand too near what crowds it for the camera's sphere to reach
                    // it; by a little to spare, for the parent moves on before the next frame, and a line over the top
                    // of what it rises over would then pass through it.
                    const bool seen = !Physics::SphereCast(risen, glideMargin, anchor - risen, Distance(risen, anchor),
                                                           obstacles | overlooks, Triggers::Ignore) &&
                                      !Physics::IsLineBlocked(risen, anchor - Axis::Up * middleBelow,
                                                              obstacles & ~ground, Triggers::Ignore) &&
                                      !HidesMiddle(risen, anchor);
                    const bool roomy = !Beside(risen) && Roomy(risen, anchor, margin);
                    const float backBy = glm::dot(Flattened(risen - anchor), back);
                    // More steeply than that only to see past the top of something tall, and so from over it: beyond
                    // where it closed in, by its own width. Before it, it would look straight down on the head, which
                    // it does only where nothing else is left but to swing far round.
                    const float down = DownAt(risen - anchor);
                    const bool over = overHead || down <= steepestRisen || backBy >= closedBack + cameraRadius * 2;
                    if (seen && roomy && over && backBy >= leastAside && Distance(risen, anchor) >= room * enoughRoom &&
                        down <= steepestAt && takes(risen))
                        return risen;
                }
            }
        return std::nullopt;
    };
    // Over the scene's own things, such as a bonfire at the parent's back, it climbs to where some of them still
    // show beside the parent, looking down more steeply for it if it must, though no more than a view turned by hand
    // does over the head: standing over its stone between the tips of its horns, every piece would be in the way and
    // left out, and the picture would hold nothing of what the parent came to. Only where no place shows any does it
    // take the first that it finds.
    const std::vector<Piece> crowding = SceneryCrowding(anchor, room);
    // First from as near as it rises elsewhere; then from beyond them, looking down past them at the parent; then
    // more steeply from as near.
    constexpr std::array beyond{2.5f, 2.0f, 1.5f};
    const auto any = [](Vec3) { return true; };
    if (crowding.empty())
        return firstPlace(steepestDown, shares, any).value_or(standing);
    const auto showing = [&](Vec3 risen) { return ShowsSomeOf(crowding, risen, anchor); };
    // Turned by the mouse, it climbs no more steeply for them, as it would not over a post: the mouse chose the
    // heading, not what the parent walked up to.
    const float steeper = turnedByMouse ? steepestDown : std::max(steepestDown, steepestByHand);
    for (const auto& [steepestAt, aside] : {std::pair{steepestDown, std::span<const float>(shares)},
                                            {steepestDown, std::span<const float>(beyond)},
                                            {steeper, std::span<const float>(shares)}})
        if (const auto shown = firstPlace(steepestAt, aside, showing))
            return *shown;
    return firstPlace(steepestDown, shares, any).value_or(standing);
}

float FreeLookCamera::SteepestOverCrowding() const {
    // No more steeply than that, or than its orbit itself looks.
    return std::max(steepestRisen, OrbitDown());
}

float FreeLookCamera::OrbitDown() const {
    const Orbit orbit = OrbitAt(yAxis.value);
    return DownAt(Vec3(0, orbit.height - aimOffset.y, orbit.radius));
}

Vec3 FreeLookCamera::PlaceAt(float heading) const {
    const Ref<Object> parent = GetObject().Parent();
    const auto [anchor, wanted] = Wanted(parent ? parent->Position() : Position(), heading);
    return MoveTowards(anchor, wanted, ClearDistance(anchor, wanted, obstacles));
}

float FreeLookCamera::CrowdedShare(Vec3 from, float within, float aspect) const {
    const Ref<Object> parent = GetObject().Parent();
    const Vec3 anchor = (parent ? parent->Position() : Position()) + Axis::Up * aimOffset.y;
    if (Distance(from, anchor) < 0.01f)
        return 1;
    // A coarse grid of lines across the picture is enough to tell a roof's edge across a corner from a clear view.
    constexpr int across = 12, down = 7;
    const Quat looking = LookRotation(anchor - from);
    const float high = std::tan(fieldOfView * DegreesToRadians / 2), wide = high * aspect;
    int crowded = 0;
    for (int column = 0; column < across; ++column)
        for (int row = 0; row < down; ++row) {
            const Vec3 way =
                looking * Vec3(((column + 0.5f) / across * 2 - 1) * wide, ((row + 0.5f) / down * 2 - 1) * high, 1);
            crowded += Physics::Raycast(from, way, within, obstacles & ~ground, Triggers::Ignore).has_value();
        }
    return float(crowded) / (across * down);
}

std::pair<Vec3, Vec3> FreeLookCamera::Wanted(Vec3 target, float heading) const {
    return Wanted(target, heading, yAxis.value);
}

std::pair<Vec3, Vec3> FreeLookCamera::Wanted(Vec3 target, float heading, float height) const {
    const Orbit orbit = OrbitAt(height);
    const Vec3 orbiting = target + AngleAxis(heading, Axis::Up) * Vec3(aimOffset.x, orbit.height, -orbit.radius);
    // Measured from above the parent, which is never inside a wall as a point beside it may be.
    const Vec3 anchor = target + Axis::Up * aimOffset.y;
    // Not onto a deck overhead, which it would have to look through.
    const Vec3 raised = AboveGround(orbiting);
    const bool seen = ClearDistance(anchor, raised, obstacles) >= Distance(anchor, raised) - clearance;
    return {anchor, seen && !RatherBeforeTheLeaves(anchor, orbiting, raised) ? raised : orbiting};
}

Vec3 FreeLookCamera::OverTheGroundBehind(Vec3 anchor, Vec3 wanted) const {
    // What counts as its ground right at the parent's back, such as a wild bush a step behind them, would close it in
    // so near that it climbed over it from a couple of metres and looked down on the hair, where a couple of degrees
    // more from its orbit clear a bush a step off. It looks over it from its orbit's own distance instead, as it rises
    // over a slope behind them, no more steeply than it would climb. Only where nothing but the ground stands in the
    // way, and it would close in nearer than it keeps: before a wall it closes in as ever, and before leaves further
    // off, such as a tree's crown, it closes in and keeps its tilt.
    const float whole = Distance(anchor, wanted), keeps = KeepsWithin();
    if (ground.bits == 0 || keeps <= 0 ||
        ClearDistance(anchor, wanted, obstacles) >= std::min(keeps, whole - clearance) ||
        ClearDistance(anchor, wanted, obstacles & ~ground) < whole - clearance)
        return wanted;
    const Vec3 back = Normalized(Flattened(wanted - anchor));
    const float from = DownAt(wanted - anchor);
    // Turned round by the mouse, it rather looks through from the open than climb steeply, as over anything else.
    const float steepest = turnedByMouse ? OrbitDown() + steeperTurnedRound : SteepestOverCrowding();
    // The least tilt on which it gets beyond what crowds it; something further out on that line, such as a tree's
    // crown over the bush, it then closes in before as ever, no nearer than it keeps.
    for (float tilt = from + 1; tilt <= steepest; tilt += 1) {
        const float radians = tilt * DegreesToRadians;
        const Vec3 place = anchor + (back * std::cos(radians) + Axis::Up * std::sin(radians)) * whole;
        if (ClearDistance(anchor, place, obstacles) >= std::min(keeps + keepsClearBy, whole - clearance))
            return place;
    }
    return wanted;
}

bool FreeLookCamera::RatherBeforeTheLeaves(Vec3 anchor, Vec3 orbiting, Vec3 raised) const {
    // The land lifts it as a slope behind the parent must; a tree's crown, as tall as a house, would lift it so high
    // that it looked down on the parent as from a tower, with no horizon, though nothing but leaves stands there.
    if (raised == orbiting || DownAt(raised - anchor) <= DownAt(orbiting - anchor) + steeperOverLeaves)
        return false;
    // What `AboveGround` lifted it onto.
    const auto under = Physics::SphereCast(orbiting + Axis::Up * highestRise, cameraRadius, -Axis::Up, highestRise,
                                           ground, Triggers::Ignore);
    return under && TerrainCollider::IsProp(*under->collider) &&
           ClearDistance(anchor, orbiting, obstacles) >= keepsWithin;
}

Ref<Object> FreeLookCamera::LeftOutOfView(Ref<Object> parent) {
    // A rig often hangs under a holder of cameras beside the body that it follows.
    for (Ref<Object> held = parent; held; held = held->Parent())
        if (held->GetComponentInChildren<Renderer>())
            return held;
    return parent;
}

FreeLookCamera::Orbit FreeLookCamera::OrbitAt(float height) const {
    // The parabola through the three rings.
    const float t = height * 2 - 1;
    const auto blend = [&](auto Orbit::* member) {
        const auto &top = orbits[0].*member, &middle = orbits[1].*member, &bottom = orbits[2].*member;
        return middle + (top - bottom) * (t / 2) + (top + bottom - middle * 2.0f) * (t * t / 2);
    };
    return {blend(&Orbit::height), blend(&Orbit::radius), blend(&Orbit::damping)};
}

Vec3 FreeLookCamera::AboveGround(Vec3 wanted) const {
    if (ground.bits == 0)
        return wanted;
    const Vec3 top = wanted + Axis::Up * highestRise;
    const auto hit = Physics::SphereCast(top, cameraRadius, -Axis::Up, highestRise, ground, Triggers::Ignore);
    return hit && hit->distance > clearance ? top - Axis::Up * (hit->distance - clearance) : wanted;
}

Ref<Object> FreeLookCamera::WholeClosingIn(Vec3 anchor, Vec3 wanted) const {
    if (seenThrough.bits == 0)
        return {};
    const auto hit = Physics::SphereCast(anchor, cameraRadius, wanted - anchor, Distance(anchor, wanted), obstacles,
                                         Triggers::Ignore);
    const Ref<Object> drawn = hit ? SceneryPiece(*hit->collider) : Ref<Object>();
    return drawn && drawn->GetComponent<DrawnWhole>() ? drawn : Ref<Object>();
}

Ref<Object> FreeLookCamera::WholeStoodIn() const {
    if (seenThrough.bits == 0)
        return {};
    for (const Ref<Collider>& body :
         Physics::OverlapSphere(followed + Axis::Up * kneesAbove, rimWithin, LayerMask::All(), Triggers::Ignore))
        for (Ref<Object> held = body->GetObject(); held; held = held->Parent())
            if (held->GetComponent<DrawnWhole>())
                return held;
    return {};
}

std::optional<Vec3> FreeLookCamera::OverTheRim(const Ref<Object>& whole, Vec3 anchor, Vec3 wanted) {
    const std::vector<geometry::Solid> drawn = DrawnPieces(*whole);
    if (rimFound.whole == whole.Get() && rimFound.anchor == anchor && rimFound.wanted == wanted &&
        rimFound.pieces == drawn.size())
        return rimFound.place;
    rimFound = {whole.Get(), anchor, wanted, drawn.size(), std::nullopt};
    // Up from the orbit's own tilt a degree at a time, and at each tilt in from as far off as the orbit towards the
    // parent: nearer, the lines to the knees rise more steeply over the rim, so closing in along the arm clears the
    // stone and the flame from lower down than a climb from the orbit, which looked 43 degrees down from 6 m. Seen
    // from where it would close in before anything else on the way, as a tree.
    const Physics::PassingOver past(WhatCarriesTheParent(), whole);
    const Vec3 out = wanted - anchor, across = Normalized(Flattened(out));
    const float away = Length(out), nearest = std::min(away, keepsWithin + 0.5f);
    // On the mouse's heading first, then over a shoulder, a step round at a time to either side, still looking along
    // that heading, where the parent stays clear of the display's buttons: with a horn straight behind them at arm's
    // length, nothing on the heading clears the knees short of looking down on the hair from close over the horn,
    // whereas a little round it the horn stands beside them.
    for (int step = 0; step <= overTheShoulder * 2; ++step) {
        const Vec3 along = AngleAxis(AsideAt(step), Axis::Up) * across;
        // With room to spare, for the least turn on from there would lose a place that clears them by a hair.
        const auto clearAt = [&](float tilt, float from) -> std::optional<Vec3> {
            const Vec3 place = anchor + (along * std::cos(tilt) + Axis::Up * std::sin(tilt)) * from;
            const Vec3 closedIn = MoveTowards(anchor, place, ClearDistance(anchor, place, obstacles));
            if (DrawnAcross(drawn, closedIn, anchor) ||
                DrawnAcross(drawn, closedIn - Axis::Up * spareOverTheRim, anchor) ||
                DrawnBeforeTheEye(drawn, closedIn, anchor) || (step > 0 && !Frames(closedIn, anchor)))
                return std::nullopt;
            return place;
        };
        // Over a shoulder the parent already stands off the middle of the picture: from there it looks down no more
        // steeply than the mouse's turn climbs over anything else, or the picture holds the parent at its edge over
        // the ground at their feet, and nothing of the thing that they stand at.
        const float steepest = step == 0 ? steepestOverTheRim : OrbitDown() + steeperTurnedRound;
        for (float up = std::asin(std::clamp(out.y / away, -1.0f, 1.0f)) / DegreesToRadians; up <= steepest; up += 1) {
            const float tilt = up * DegreesToRadians;
            for (float from = away; from > nearest - 0.01f; from -= inAlongTheArm)
                if (const auto place = clearAt(tilt, std::max(from, nearest)))
                    return rimFound.place = place;
        }
    }
    return std::nullopt;
}

std::vector<geometry::Solid> FreeLookCamera::DrawnPieces(const Object& whole) {
    // Every piece that the picture shows of it, the flame over the basket too, which holds no collider.
    std::vector<geometry::Solid> solid;
    for (const Ref<MeshRenderer>& piece : whole.GetComponentsInChildren<MeshRenderer>())
        if (piece->IsActiveAndEnabled())
            if (const auto surface = SurfaceOfMesh(piece->GetMesh())) {
                const Object& placed = piece->GetObject();
                solid.push_back(geometry::Solid::Of(
                    surface, placed.Position(), geometry::BasisOf(placed.Rotation()) * double(placed.WorldScale().x)));
            }
    return solid;
}

bool FreeLookCamera::DrawnBeforeTheEye(const std::vector<geometry::Solid>& drawn, Vec3 place, Vec3 anchor) {
    const Vec3 forward = Flattened(anchor - place);
    return std::ranges::any_of(drawn, [&](const geometry::Solid& piece) {
        const auto near = geometry::FindContact(geometry::Solid::Sphere(place, 0), piece, fillsWithin);
        return near && near->distance < fillsWithin && glm::dot(Flattened(Vec3(near->point) - place), forward) > 0;
    });
}

bool FreeLookCamera::DrawnAcross(const std::vector<geometry::Solid>& drawn, Vec3 place, Vec3 anchor) const {
    const geometry::Solid eye = geometry::Solid::Sphere(place, clearOfTheRim);
    return std::ranges::any_of(drawn, [&](const geometry::Solid& piece) {
        return std::ranges::any_of(
            std::array{anchor, anchor - Axis::Up * middleBelow, followed + Axis::Up * kneesAbove},
            [&](Vec3 part) { return geometry::Sweep(eye, geometry::DVec3(part - place), piece).has_value(); });
    });
}

float FreeLookCamera::ClearDistance(Vec3 anchor, Vec3 wanted, LayerMask blocking) const {
    const float whole = Distance(anchor, wanted);
    if (blocking.bits == 0)
        return whole;
    const auto hit = Physics::SphereCast(anchor, cameraRadius, wanted - anchor, whole, blocking, Triggers::Ignore);
    return hit ? hit->distance : whole;
}

void FreeLookInput::Update() {
    if (!lookAction || lookAction->Value() == Vec2(0))
        return;
    if (const Ref<FreeLookCamera> rig = GetComponent<FreeLookCamera>())
        rig->AddLook(lookAction->Value());
}

bool LeftOutAt(const Camera& camera, const Collider& met, Vec3 point, Vec3 to) {
    const Object& holder = met.GetObject();
    const auto within = [&](const Ref<Object>& left) { return left && holder.IsWithin(*left); };
    if (within(camera.hidden) || within(camera.seenPast) || std::ranges::any_of(camera.sceneryLeftOut, within))
        return true;
    const TerrainData::Prop* kind = TerrainCollider::PropOf(met);
    const std::shared_ptr<const Mesh> mesh = kind ? kind->mesh.Get() : nullptr;
    if (!mesh || (camera.seenThroughTo.empty() && kind->hiddenWithin <= 0))
        return false;
    const Vec3 eye = camera.Position();
    const float size = Length(glm::max(glm::abs(mesh->boundsMin), glm::abs(mesh->boundsMax)));
    const Vec3 way = Normalized(point - eye);
    // The shape stands a little wide of the drawn copy, so the copy met is one whose bounds the line enters by a
    // little past where it met the shape.
    const Vec3 past = point + way * 0.5f;
    return std::ranges::any_of(kind->instances, [&](const TerrainData::Instance& copy) {
        if (Distance(copy.position, point) > size * copy.scale + 0.5f)
            return false;
        const RenderQueue::Instance placed = Placed(copy);
        if (!PropField::Crossing(*mesh, placed, eye, past))
            return false;
        // Beside the eye the picture leaves the copy out, or draws only what it keeps so near (a stall's counter
        // without its awning), which the line then passes unless it meets one of its faces.
        if (kind->hiddenWithin > 0 && PropField::BesideTheEye(*mesh, placed, eye, kind->hiddenWithin)) {
            const std::shared_ptr<const Mesh> close = kind->closeMesh.Get();
            if (!close || !PropField::Meets(*close, placed, eye, to))
                return true;
        }
        return std::ranges::any_of(camera.seenThroughTo, [&](Vec3 through) {
            return kind->keptWhole ? PropField::Meets(*mesh, placed, eye, through)
                                   : PropField::Across(*mesh, placed, eye, through);
        });
    });
}

}  // namespace engine
