#pragma once

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/geometry/Solid.h"
#include "engine/render/Camera.h"
#include "engine/render/LinesAcrossThePicture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/LayerMask.h"

namespace engine {

class InputAction;

/// A virtual camera that circles its parent object. It orbits in the world's axes, so the parent may turn without
/// turning the view, and it closes in rather than look through a wall, as near as it must; closed in nearer than
/// `keepsWithin`, it rises over what crowds it, where nothing is above, to look down on the parent from that far or a
/// little further, and glides back down once it is passed; under a roof it looks in from a lower orbit, or from further
/// round, instead, though turned by hand, or to a heading written for it, only on that heading; and, where
/// it cannot, nearer than `hideParentWithin`, it leaves the parent out of the view rather than look into its back: the
/// nearest of the parent and its ancestors that holds something drawn.
/// Someone whom it `overlooks`, and can neither look over nor stand before, it looks through (`Shot::seenPast`), as it
/// does someone who passes close before it.
class FreeLookCamera : public VirtualCamera {
public:
    struct InputAxis {
        float value = 0;
        /// The change of `value` for each pixel of look input.
        float maxSpeed = 0;
        FIELDS(value, maxSpeed)
    };

    /// A ring around the parent's origin.
    struct Orbit {
        float height = 0;
        float radius = 1;
        /// Seconds by which the camera trails the parent along each axis of the world.
        Vec3 damping{0};
        FIELDS(height, radius, damping)
    };

    /// The heading of the view, in degrees, kept within -180..180.
    InputAxis xAxis{0, 0.15f};
    /// From 0 on the bottom orbit, through the middle one, to 1 on the top one.
    InputAxis yAxis{0.55f, 0.0016f};
    /// Top, middle and bottom.
    std::array<Orbit, 3> orbits{{{7, 2.5f}, {2.7f, 5.5f}, {0.3f, 3}}};
    /// The point looked at, from the parent's origin: right of the view, up, and ahead of it.
    Vec3 aimOffset{0, 1.5f, 0};
    /// What it may not look through.
    LayerMask obstacles;
    /// What it rises over rather than closes in before, such as a slope behind the parent.
    LayerMask ground;
    /// What it looks over, rising as it would when crowded, rather than closes in before, such as people passing.
    LayerMask overlooks;
    /// Of the ground's props, those that it may look through, leaving them out of the picture between the eye and
    /// the parent, where nothing else on the hand's heading shows the parent, as backed flat against a house's wall
    /// under its eaves.
    LayerMask seenThrough;
    /// Metres from the point above the parent that it rises to keep when something crowds it; 0 never rises.
    float keepsWithin = 0;
    /// The same while something carries the one whom it follows, as a horse its rider, the two standing much taller
    /// and longer than one on foot; 0 keeps `keepsWithin`.
    float keepsWithinCarried = 0;
    /// Metres that the top of the head stands higher while carried, as a rider in the saddle over one on foot.
    float headRisesCarried = 0;
    /// Metres from the point above the parent; 0 always shows it.
    float hideParentWithin = 0;
    /// Turned by hand and standing over a shoulder, the share of the picture's half-width from its middle within which
    /// the middle of the parent's body stays, clear of what the screen shows over the world at its sides; 1 lets it
    /// reach the edge.
    float framesParentWithin = 1;
    /// Of the picture's half-height below its middle, how low the parent's feet may stand, clear of what the screen
    /// shows over the world along its bottom edge: closed in before a wall, the view looks down a little more to keep
    /// them above it, as long as the head stays in the picture; 1 lets them reach the edge.
    float feetWithin = 1;
    /// Someone whom it never leaves out for passing close before it, such as the one that the player is shown the
    /// way to, who would otherwise vanish just as they are reached. Set while it runs.
    Ref<Object> keptInView;
    /// Someone whom the player is offered to speak with where they stand, as the one just spoken with: standing clear
    /// beside the parent, they fill the picture no sooner than a thing at the parent's side does, so that the one
    /// spoken to does not vanish while the parent stands beside them. Set while it runs.
    Ref<Object> spokenTo;
    /// A part of the picture at its right-hand edge, in shares of its width and height from the lower left, that the
    /// face and chest of `spokenTo` are kept out of, as where the buttons that they offer stand: while the parent
    /// stands still, the view slides along its own right, never turning, until they stand clear to the left of it,
    /// and back once they no longer come under it. Empty for none. Set while it runs.
    struct PicturePart {
        Vec2 min{0}, max{0};
        bool Empty() const { return min.x >= max.x || min.y >= max.y; }
    } faceKeptOutOf;
    /// Set while the parent is steered, as by the keys or the stick, though it stand still meanwhile, as before it
    /// gathers pace or against a wall: the view then turns nowhere by itself. Set while it runs.
    bool steered = false;
    FIELDS_WITH_BASE(VirtualCamera, xAxis, yAxis, orbits, aimOffset, obstacles, ground, overlooks, seenThrough,
                     keepsWithin, keepsWithinCarried, headRisesCarried, hideParentWithin, framesParentWithin,
                     feetWithin)

    /// Pixels to the right turn the view right, from the heading that it shows; pixels up tilt it up.
    void AddLook(Vec2 pixels);
    /// Turns the view to `heading` and keeps it there, as a turn by hand does, until it is turned again: for a heading
    /// that the game chooses, as on signing in. Writing `xAxis.value` does the same from the next frame.
    void HoldHeading(float heading);

    /// Whether the mouse chose the heading that it keeps, rather than the game.
    bool TurnedByMouse() const { return turnedByMouse; }
    /// Turns the view back to `heading`, one that it kept before the game turned it elsewhere for a while, as to show
    /// someone who speaks to the parent, and keeps it as it did then: one that the mouse chose is again the mouse's.
    void ReturnTo(float heading, bool byMouse) {
        HoldHeading(heading);
        turnedByMouse = byMouse;
    }

    /// Turns the view to `heading` as `HoldHeading` does, and has it stand from the next frame where it settles about
    /// its parent as it is now, as on signing in, rather than glide there from where it stood: for a parent that the
    /// game has moved elsewhere at once.
    void StandAfresh(float heading);

    /// The heading nearest `heading`, in steps round to either side, on which it would stand as far from the point
    /// above its parent as it keeps crowded, or out on its orbit if that is nearer, with nothing but the ground in the
    /// way, and from which it shows beside them what is drawn in several pieces nearby, where any heading does:
    /// `heading` itself where none does. For a parent that the game has just put where something may stand at their
    /// back, such as a bonfire by the place that a teleport lands on.
    float HeadingWithRoom(float heading) const;

    Shot Frame(float seconds) override;
    /// Where it would stand at `heading` on its present height, with its parent where it is now and the obstacles
    /// allowing: for choosing a heading before turning to it.
    Vec3 PlaceAt(float heading) const;
    /// The share of the picture, seen from `from` towards the point above the parent, in which something that it may
    /// not look through other than the ground stands within `within` metres, as a roof or a wall that it passes close
    /// by; on a screen of `aspect` width to height.
    float CrowdedShare(Vec3 from, float within, float aspect) const;

private:
    /// How far to the right the view, standing at `standing` and looking by `looking`, slides to keep the face of
    /// `spokenTo` out of `faceKeptOutOf`: 0 where it stands clear or out of the picture.
    float AsideOfTheFace(Vec3 standing, Quat looking, Vec3 anchor) const;
    Orbit OrbitAt(float height) const;
    /// The point above `target` that it is measured from, and where it would stand at `heading` if nothing were in
    /// the way.
    std::pair<Vec3, Vec3> Wanted(Vec3 target, float heading) const;
    /// The same on the orbit at `height`, from 0 at the bottom to 1 at the top.
    std::pair<Vec3, Vec3> Wanted(Vec3 target, float heading, float height) const;
    /// `wanted`, or, where nothing but what counts as its ground stands between it and `anchor`, so near the anchor
    /// that it would close in nearer than it keeps, as a bush at the parent's back, the place as far off on the least
    /// steeper line that clears it, if one no steeper than it would climb does.
    Vec3 OverTheGroundBehind(Vec3 anchor, Vec3 wanted) const;
    /// Whether, lifted from `orbiting` to `raised` over leaves that count as its ground, such as a tree's crown, rather
    /// than over the land, it would look down so much more steeply than its orbit that it rather stays on the orbit's
    /// line and closes in before them, which leaves it its room.
    bool RatherBeforeTheLeaves(Vec3 anchor, Vec3 orbiting, Vec3 raised) const;
    /// The thing drawn in several pieces (`DrawnWhole`) that first closes it in from `anchor` towards `wanted`, such as
    /// a bonfire at the parent's back, if that is what does.
    Ref<Object> WholeClosingIn(Vec3 anchor, Vec3 wanted) const;
    /// The thing drawn in several pieces at whose rim the parent stands, a stride or so off its body, if any.
    Ref<Object> WholeStoodIn() const;
    /// Of such a thing, `whole`, within whose own reach the parent stands, as at a bonfire's rim, the lowest place on
    /// the heading towards `wanted`, as far from `anchor`, from which its drawn solid pieces leave the head, the middle
    /// of the body and the knees clear, or else such a place over a shoulder that frames the parent, if there is one:
    /// its body for standing against stands round the whole of it, so high that the climb over it would look down on
    /// the hair from close over the head.
    std::optional<Vec3> OverTheRim(const Ref<Object>& whole, Vec3 anchor, Vec3 wanted);
    /// The solids of what the picture shows of `whole`, each piece drawn where it stands.
    static std::vector<geometry::Solid> DrawnPieces(const Object& whole);
    /// Whether any of `drawn` stands across the lines from `place` to the parent's head, the middle of their body or
    /// their knees, within a few centimetres.
    bool DrawnAcross(const std::vector<geometry::Solid>& drawn, Vec3 place, Vec3 anchor) const;
    /// Whether any of `drawn` stands so near before `place`, looking at `anchor`, that it would fill the picture.
    static bool DrawnBeforeTheEye(const std::vector<geometry::Solid>& drawn, Vec3 place, Vec3 anchor);
    /// How far from `anchor` towards `wanted` the camera may stand, with what is on `blocking` in the way.
    float ClearDistance(Vec3 anchor, Vec3 wanted, LayerMask blocking) const;
    /// `standing`, or where it may rise to, over what crowds it or what it `overlooks` and back towards `wanted`, to be
    /// `room` from `anchor` or more and still see it, looking down on it no more than `steepestDown` degrees below the
    /// level; more steeply than `steepestRisen` only from beyond `standing`, unless `overHead`, which lets it look down
    /// from right over the anchor.
    Vec3 RisenOverCrowding(Vec3 anchor, Vec3 standing, Vec3 wanted, float room, float steepestDown,
                           bool overHead = false) const;
    /// Degrees below the level: the steepest that it looks down on the parent from over what crowds it, while a place
    /// lower down or further round will do.
    float SteepestOverCrowding() const;
    /// Degrees below the level at which it looks down on the parent from its orbit at the present tilt.
    float OrbitDown() const;
    /// `standing`, or on its way there while it is risen or coming down from a rise, eased as it backs out of a wall.
    Vec3 SettlingFrom(Vec3 anchor, Vec3 standing, bool risen, float seconds);
    /// Where it looks in from, crowded at `closedIn` under a roof or before a wall: from a lower orbit or up to
    /// `widest` steps to one side, or from over what crowds it, from right over the anchor only with `overHead`.
    Vec3 LookingIn(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking, int widest,
                   bool overHead) const;
    /// The same for a view turned by hand, which keeps to the hand's heading, or else stays at `closedIn`.
    Vec3 AlongTheHand(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking);
    /// Turned by hand, where nothing further off shows the parent: a little over the head, backed along the hand's
    /// heading or round to either side as far as the walls let it, as far from the head as anywhere there that `Frames`
    /// them, their head too unless not `headToo`.
    std::optional<Vec3> RisenALittle(Vec3 anchor, LayerMask blocking, bool headToo = true) const;
    /// Metres to the right of `standing`, on the hand's heading, that keep a wall beside it out of half the picture.
    float AwayFromTheSide(Vec3 standing, LayerMask blocking) const;
    /// The step from `standing`, looking along `shot`, that takes a house, the town wall, a tower or a gate beside the
    /// eye off a bottom corner of the picture, where the stick and the fight's buttons are: such a thing is never left
    /// out, so the eye steps sideways away from it rather, as far as the corner needs, or else in towards the parent.
    Vec3 AwayFromAWallByACorner(Vec3 standing, Quat shot, Vec3 anchor, LayerMask blocking) const;
    /// Where on a lower orbit, or up to `widest` steps to one side of its heading, it would stand `room` or nearly from
    /// `anchor`, if anywhere; with `margin`, only where it keeps that far beyond its radius from all but the ground;
    /// `framed`, only where it `Frames` the parent.
    std::optional<Vec3> DippedUnder(Vec3 anchor, Vec3 target, float room, LayerMask blocking, float margin, int widest,
                                    bool framed = false) const;
    /// Over a shoulder, `room` from `anchor` beyond something slender that stops it backing out, such as a post at the
    /// parent's back, where the eye sees the parent past it, if anywhere that `Frames` them.
    std::optional<Vec3> PastAPost(Vec3 anchor, float room, LayerMask blocking) const;
    /// `risen`, or, turned by the mouse where that looks down more steeply than `steepestRisen` over something
    /// slender, a place past it that `PastAPost` finds.
    Vec3 PastRatherThanOver(Vec3 anchor, Vec3 risen, float room, LayerMask blocking) const;
    /// Over a shoulder, from a little beyond `room` from `anchor` in to 1.5 m, beyond a wall right beside the head that
    /// stops it backing out on every side, where the eye sees the parent along it, if anywhere that `Frames` them.
    std::optional<Vec3> BeyondTheWallBeside(Vec3 anchor, float room, LayerMask blocking) const;
    /// Where, seen from beyond what stops it, it sees the parent over a shoulder.
    struct Beyond {
        /// Metres from the anchor, tried from the farthest in.
        float nearest, farthest;
        /// Of what it passes within `fillsWithin`, the share of the picture that it may fill.
        float share;
        /// Degrees between the places tried to either side of the heading.
        float aside;
        /// Whether it tries the lower orbits too.
        bool dipping;
    };
    std::optional<Vec3> SeenPast(Vec3 anchor, LayerMask blocking, const Beyond& beyond) const;
    /// Of the places that `AlongTheHand` tries, those where it `Frames` the parent, from the most wanted; `nearerDown`,
    /// a place lower on the heading found too near to be kept at once, comes after those from further off.
    std::optional<Vec3> FramedAlongTheHand(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking,
                                           std::optional<Vec3> nearerDown = std::nullopt);
    /// How far, looking along the hand's heading from `standing`, the rules that `Frames` checks give way there: 0
    /// where it keeps them all, 1 where the parent reaches the edge of the picture, more where they are out of it.
    float GivesWayAt(Vec3 standing, Vec3 anchor, float within = 0, bool headToo = false) const;
    /// The turn from the world into the picture's own space, looking along the hand's heading from `standing`.
    Quat IntoThePictureFrom(Vec3 standing, Vec3 anchor) const;
    /// Whether, looking along the hand's heading from `standing`, the parent stands over most of the picture's height.
    bool ParentFillsThePicture(Vec3 standing, Vec3 anchor) const;
    /// On the hand's heading, as far out as its orbit or what it may not look through lets it, where it sees the
    /// parent past nothing but the props that it is `seenThrough`, if anywhere: stopped by nothing else, it stands
    /// where it would if those were not there.
    std::optional<Vec3> ThroughTheProps(Vec3 anchor, Vec3 wanted, LayerMask blocking) const;
    /// The same, but only in the open (`InTheOpen`, and touching nothing): there, or else as far out on that line as
    /// stands `keepsClearBy` off everything, what it looks through too, and no nearer than it would rise over what
    /// crowds it, if anywhere.
    std::optional<Vec3> ThroughFromTheOpen(Vec3 anchor, Vec3 wanted, LayerMask blocking) const;
    /// Whether one of the props that it is `seenThrough` stands between `standing` and the parent's head, the middle
    /// of their body or their knees, there or `moved` on.
    bool PropsCoverTheBody(Vec3 standing, Vec3 anchor, Vec3 moved) const;
    /// Of the scene's own objects on the layers that it is `seenThrough`, such as a bonfire's pieces, each that stands
    /// between `standing` and the parent's head, the middle of their body or their knees, there or `moved` on, or so
    /// near before it, looking along `forward`, as to fill a corner of the picture, if any.
    std::vector<Ref<Object>> SceneryInTheWay(Vec3 standing, Vec3 anchor, Vec3 forward, Vec3 moved) const;
    /// Points on the parent's body at `part` metres below the anchor: its middle and either side of it, and where it
    /// goes on to `moved` on, as seen from `standing`.
    std::array<Vec3, 4> AcrossTheBody(Vec3 standing, Vec3 anchor, Vec3 part, Vec3 moved) const;
    /// The lines from one place to the points `AcrossTheBody` at the parent's head, the middle of their body and
    /// their knees, with what each meets on the layers that it is `seenThrough`, and where `widened` what a sphere
    /// sent along it first touches.
    struct BodyLines {
        static constexpr std::size_t count = 12;
        Vec3 from{0};
        std::array<Vec3, count> to{};
        LayerMask layers;
        std::uint64_t solids = 0;
        bool cast = false;
        bool widened = false;
        std::array<std::vector<RaycastHit>, count> hits;
        std::array<std::optional<RaycastHit>, count> touched;
    };
    /// The `BodyLines` from `standing`. Both checks of the body ask for the same lines in a frame, and a view that
    /// stands still asks for them again in every frame: while they stay the same to the bit and no solid of those
    /// layers has appeared, moved or gone, they meet what they met before, and are not cast again.
    const BodyLines& LinesAcrossTheBody(Vec3 standing, Vec3 anchor, Vec3 moved, bool widened) const;
    /// Where the `BodyLines` from `standing` go.
    std::array<Vec3, BodyLines::count> LinesTo(Vec3 standing, Vec3 anchor, Vec3 moved) const;
    /// Casts `lines` from their place on their layers: their bare lines, or, `widened`, spheres of `spare` along them.
    static void Cast(BodyLines& lines, bool widened, float spare = 0);
    /// The piece of the scene's own things that `collider` belongs to, if it is one on the layers that it is
    /// `seenThrough`: the nearest of its object and their holders that draws something itself, never the parent nor
    /// the ground's props, which the picture leaves out by their copies.
    Ref<Object> SceneryPiece(const Collider& collider) const;
    /// Of the scene's own things, each piece that `lines` meet, or that stands so near before where they start,
    /// looking along `forward`, as to fill a corner of the picture.
    std::vector<Ref<Object>> SceneryAcross(const BodyLines& lines, Vec3 forward) const;
    /// A piece of the scene's own things, and the middles of its colliders.
    struct Piece {
        Ref<Object> drawn;
        std::vector<Vec3> middles;
    };
    /// The pieces of the scene's own things within `room` of `anchor`, such as a bonfire's stone and horns at the
    /// parent's back.
    std::vector<Piece> SceneryCrowding(Vec3 anchor, float room) const;
    /// Of `pieces`, the things drawn in several pieces (`DrawnWhole`).
    static std::vector<Piece> Wholes(std::vector<Piece> pieces);
    /// Of those, the things drawn in several pieces within `keepsWithin` of `anchor` that offer themselves to the
    /// parent: a trigger of theirs meets one that the parent carries, such as a bonfire to light or a bush to pick.
    std::vector<Piece> WholesToUse(Vec3 anchor) const;
    /// Whether the parent stands at the rim of `drawn`, a stride or so off its body, as backed up to a bonfire's stone.
    bool StandsInside(const Object& drawn) const;
    /// Whether something of what the picture shows of `whole` rises as high as the middle of the parent's body, as a
    /// bonfire's horns do; a chest stays under it.
    bool RisesToTheMiddle(const Object& whole) const;
    /// Whether, on the mouse's heading, the view would climb over what closes it in more steeply than a turn of the
    /// mouse climbs over anything else, or stay in so near that it would look down from over the head.
    bool ClimbsSteeplyOver(Vec3 anchor, Vec3 wanted) const;
    /// Whether `drawn` stands across the line from `place` to `anchor`, over the head, or to the middle of the body or
    /// the knees, or so near before `place` that it would fill the picture.
    bool HidesTheParent(const Object& drawn, Vec3 place, Vec3 anchor) const;
    /// Of the scene's own things, each piece that would stand in the way from `place` with a little to spare, or
    /// beside the eye looking at `anchor`.
    std::vector<Ref<Object>> SceneryInTheWayFrom(Vec3 place, Vec3 anchor) const;
    /// Whether, from `place`, looking at `anchor`, any of `pieces` would be in the picture rather than be left out as
    /// in the way: within as much of the picture's width as of its height, or, `aside`, out towards its sides, though
    /// then no piece drawn stands further out.
    bool ShowsSomeOf(const std::vector<Piece>& pieces, Vec3 place, Vec3 anchor, bool aside = false) const;
    /// Whether, from `place`, all of `pieces` stand as far off as the parent at `anchor` does, less what counts as
    /// standing at their side, so that they are the place about the parent rather than fill the picture by the eye.
    bool AtTheirSide(const std::vector<Piece>& pieces, Vec3 place, Vec3 anchor) const;
    /// The nearest heading to `heading` that `HeadingWithRoom` would take and from which, on its present orbit, it
    /// `ShowsSomeOf` the pieces `shown` beside the parent, `AtTheirSide`, unless there are none, if any.
    std::optional<float> RoomyHeading(float heading, const std::vector<Piece>& shown) const;
    /// Whether `place` is clear of what is on `blocking`, beside nobody it `overlooks`, and sees the point above the
    /// parent and the middle of their body.
    bool SeesFrom(Vec3 place, Vec3 anchor, LayerMask blocking) const;
    /// Whether, of what is on `blocking` and on the layers that it is `seenThrough`, nothing but the ground's props
    /// stands round `place` or between it and the point above the parent or the middle of their body.
    bool SeesPastProps(Vec3 place, Vec3 anchor, LayerMask blocking) const;
    /// Whether, looking through the ground's props at all, `place` stands clear of all but the leaves that count as
    /// `ground`, and sees the point above the parent and the middle of their body past nothing but the ground's props.
    bool SeesPastPropsAlone(Vec3 place, Vec3 anchor) const;
    /// Whether the first thing that closes it in from `anchor` towards `wanted` is one of the ground's props that
    /// counts as `ground`, such as a tree's crown or a bush.
    bool ClosedInByLeaves(Vec3 anchor, Vec3 wanted) const;
    /// Whether the first thing that closes it in from `anchor` towards `wanted` is a copy of a kind kept whole, such as
    /// a tower of the town wall at the parent's back, which it neither looks through nor rises over.
    bool ClosedInByAKeptWhole(Vec3 anchor, Vec3 wanted) const;
    /// Where, rather than at `framed`, which looks down more steeply than it rises over crowding with a copy of a kind
    /// kept whole closing it in, it sees a parent who stands still from round that copy, if anywhere; taking it, it
    /// keeps the heading that it looks along from there.
    std::optional<Vec3> RoundAKeptWhole(Vec3 anchor, Vec3 closedIn, Vec3 wanted, float room, LayerMask blocking,
                                        Vec3 framed);
    /// Whether, of what is on `blocking` other than the ground, nothing stands within `keepsClearBy` beyond its radius
    /// of `place` but the kinds of the ground's props that it would look through to the parent from there.
    bool InTheOpen(Vec3 place, Vec3 anchor, LayerMask blocking) const;
    /// Whether, looking along the hand's heading from `standing`, it sees the middle of the parent's body within
    /// `framesParentWithin` of the picture's middle, above the buttons along the screen's bottom edge, and the head
    /// below the top edge; `within` a share of the half-width other than `framesParentWithin`; `headToo`, with the head
    /// as well within that share and clear of what the display shows low beside the stick: or, where no place keeps
    /// all that, whether it keeps it as nearly as `givingWay` asks.
    bool Frames(Vec3 standing, Vec3 anchor, float within = 0, bool headToo = false) const;
    /// What carries the parent, such as the horse that they ride or climb onto, if anything: every question that it
    /// asks of the world passes over it (`Physics::PassingOver`), as over the parent, so that it is never someone
    /// between, beside or crowding it, nor what it rises over.
    Ref<Object> WhatCarriesTheParent() const;
    /// Whether something carries the one whom it follows, as the horse carries its rider from the first moment of the
    /// climb into the saddle.
    bool Carried() const;
    /// Metres from the point above the parent that it keeps when crowded: `keepsWithinCarried` in the saddle, else
    /// `keepsWithin`.
    float KeepsWithin() const;
    /// The two ends of what carries the one whom it follows, as a horse's head and rump; none on foot.
    std::vector<Vec3> EndsOfTheCarrier() const;
    /// Takes out of what it leaves out of the picture whatever carries the parent, such as the horse that they ride or
    /// climb onto, which would take them with it.
    void KeepWhatCarriesTheParent(Ref<Object>& seenPast, std::vector<Ref<Object>>& alsoSeenPast,
                                  std::vector<Ref<Object>>& sceneryLeftOut) const;
    /// `looking` from `standing`, tilted down as far as keeps the parent's feet within `feetWithin` of the picture's
    /// half-height below its middle, but no further than keeps the top of the head clear of the buttons along its top
    /// edge or looks down more steeply than a view turned by hand; too near for that, tilted as far as lets the feet go
    /// under the bottom edge and keeps the middle of the body above the buttons there.
    Quat KeepingTheFeetIn(Vec3 standing, Quat looking) const;
    /// Nearer than this to the point above the parent, it leaves the parent out of the view.
    float HidesWithin() const;
    /// Whether, at `standing`, it keeps `margin` beyond its radius from all but the ground and sees clear ahead.
    bool Roomy(Vec3 standing, Vec3 anchor, float margin) const;
    /// Whether someone it `overlooks` stands between `standing` and the middle of the parent's body.
    bool HidesMiddle(Vec3 standing, Vec3 anchor) const;
    /// Whether someone it `overlooks` stands so near `standing` as to fill much of the picture.
    bool Beside(Vec3 standing) const;
    /// Who it `overlooks` stands beside it, or between it and `anchor`.
    Ref<Object> Between(Vec3 standing, Vec3 anchor) const;
    /// Who it `overlooks` stands beside it, or between it and `anchor` or the middle of the parent's body.
    Ref<Object> Overlooked(Vec3 standing, Vec3 anchor) const;
    /// The nearest of those it `overlooks` who stands so near before it, looking along `forward` from `standing`, as to
    /// fill a corner of the picture, if anyone.
    Ref<Object> CloseBefore(Vec3 standing, Vec3 forward) const;
    /// Who it `overlooks` stands between `standing` and the parent's knees or feet, if anyone, `besides` one whom the
    /// lines may pass through first.
    Ref<Object> BeforeTheLegs(Vec3 standing, const Ref<Object>& besides = {}) const;
    /// What stands nearer than the parent, and comes within `crowdsWithin`, over so much of the picture looking along
    /// `shot` from `standing` that it would fill it in place of the town: of the ground's props, a point within each
    /// such copy, to see the picture through; of the scene's own objects, each piece; and of those it `overlooks`, each
    /// one, who fills the most of it first.
    struct Crowding {
        std::vector<Vec3> props;
        std::vector<Ref<Object>> scenery;
        std::vector<Ref<Object>> people;
    };
    /// Whether a copy of the ground's props that holds the parent's body, one within a few centimetres of it, stands
    /// across the line from `eye` to `point`: seen through to there, the picture would leave out what they stand
    /// against. A low thin thing such as a fence counts only `railsToo`.
    bool AcrossWhatHoldsTheBody(Vec3 eye, Vec3 point, bool railsToo = true) const;
    /// The point on the line from `eye` to `point` a little short of where such a copy across it begins, where it
    /// reaches round them as a heap does, not over them as a roof does nor far out towards the eye, or else `point`:
    /// seen through to there, the picture leaves out what stands before it and keeps what holds them.
    Vec3 ShortOfWhatHoldsTheBody(Vec3 eye, Vec3 point) const;
    /// Where the nearest such copy across that line begins, as a share of the way from `eye` to `point`; one that
    /// stands over the middle of the body only `overThemToo`, and a low thin one only `railsToo`.
    std::optional<float> WhereWhatHoldsTheBodyStarts(Vec3 eye, Vec3 point, bool overThemToo, bool railsToo) const;
    /// The `Crowding` from `standing`, on the lines across the picture that it keeps from frame to frame
    /// (`LinesAcrossThePicture`), which are cast again only where something can have changed.
    Crowding CrowdingThePicture(Vec3 standing, Quat shot, Vec3 anchor) const;
    /// The last `Crowding`, with whom it kept in view then.
    struct CrowdingSeen {
        Ref<Object> kept, spokenTo;
        Crowding crowding;
    };
    /// Whether `passing` is `keptInView` or a part of it.
    bool IsKeptInView(const Object& passing) const;
    /// Whether `passing` is `spokenTo` or a part of it.
    bool IsSpokenTo(const Object& passing) const;
    /// Whether the nearest part of what it would see, looking from `from` at `towards`, holds nothing but the ground.
    bool ClearAhead(Vec3 from, Vec3 towards) const;
    /// `wanted`, or above it on the ground that it lies in.
    Vec3 AboveGround(Vec3 wanted) const;
    /// What it leaves out of the view when it stands too near its parent.
    static Ref<Object> LeftOutOfView(Ref<Object> parent);

    Vec3 followed;
    /// How much nearer than its orbit obstacles are keeping it.
    float pulledIn = 0;
    /// How far from the anchor it stood in the last frame, before any step aside, where it had risen over what closed
    /// it in; else 0.
    float stoodOut = 0;
    /// Where it stood in the last frame.
    Vec3 stood{0};
    /// Looking through the ground's props that stand between it and the parent.
    bool lookingThrough = false;
    /// Looking through them rather than show the parent large at the picture's edge, from the open.
    bool throughFromTheOpen = false;
    /// On its way in this frame to where they keep it, or from one place to another, past the ground's props that
    /// stand between it and the parent, which the picture then leaves out.
    bool passingThrough = false;
    /// Where it stood last, from the point above the parent.
    Vec3 shownOffset{0};
    bool settling = false;
    /// Whether it stood over the rim of a thing drawn in several pieces in the last frame (`OverTheRim`).
    bool overTheRim = false;
    /// What `OverTheRim` last found, and for what: while the parent, the heading and the pieces drawn stay the same to
    /// the bit, it is not sought again.
    struct RimFound {
        const Object* whole = nullptr;
        Vec3 anchor{0}, wanted{0};
        size_t pieces = 0;
        std::optional<Vec3> place;
    } rimFound;
    /// Where it has stepped aside to, from where it would stand: left out beside a wall, or away from one by a corner.
    Vec3 sideStep{0};
    /// Metres that it stands slid along its right to keep the face of the one spoken to out of `faceKeptOutOf`.
    float slidFromTheFace = 0;
    /// Risen a little over the head, nearer than `hideParentWithin`, to a place that still shows the parent.
    bool closeByChoice = false;
    /// How far the framing of a place may give way for it to be taken: above 0 only where no place keeps it all.
    float givingWay = 0;
    /// Turned by hand, or written, to `handHeading`: kept on that heading.
    bool turnedByHand = false;
    /// Turned by the mouse since a heading was last written.
    bool turnedByMouse = false;
    /// The last picture, with the parent standing still, left out a thing drawn in several pieces that offers itself
    /// to them, for hiding them, and at whose rim they stand.
    bool leftOutBehind = false;
    float handHeading = 0;
    /// The parent has not moved since the last frame.
    bool standingStill = false;
    /// Degrees that the hand has turned it since the last frame.
    float handTurn = 0;
    /// `xAxis.value` and `yAxis.value` in the last frame; the tilt below 0 before the first.
    Vec2 lookShown{0, -1};
    mutable BodyLines bodyLines;
    mutable LinesAcrossThePicture pictureLines;
    mutable CrowdingSeen crowdingSeen;
    /// Whether a wall crosses a bottom corner of the picture (`AwayFromAWallByACorner`), from each place tried, for
    /// the eye standing at `standing` and looking along `shot`, while no solid of `layers` has changed since.
    struct CornerLines {
        Vec3 standing{0};
        Quat shot{1, 0, 0, 0};
        float high = 0, wide = 0;
        LayerMask layers;
        std::uint64_t solids = 0;
        const Object* passedOver = nullptr;
        struct Found {
            Vec3 from{0};
            int corner = 0;
            bool wall = false;
        };
        std::vector<Found> found;
        bool SameLookAs(const CornerLines& other) const {
            return standing == other.standing && shot == other.shot && high == other.high && wide == other.wide &&
                   layers == other.layers && solids == other.solids && passedOver == other.passedOver;
        }
    };
    mutable CornerLines cornerLines;
};

/// Whether the picture of `camera` draws nothing of what `met` holds at `point`, on the line from the eye to `to`: it
/// lies within what the camera leaves out (`Camera::hidden`, `seenPast`, `sceneryLeftOut`), or on a copy of the
/// ground's props that the picture leaves out, one that stands between the eye and a point that it is seen through
/// to, or beside the eye (of one that draws its `closeMesh` there, only where the line meets none of that). A line
/// from the eye that meets only such things meets nothing drawn.
bool LeftOutAt(const Camera& camera, const Collider& met, Vec3 point, Vec3 to);

/// Turns the `FreeLookCamera` on its object by a two-dimensional action, while that action is enabled.
class FreeLookInput : public Component {
public:
    std::shared_ptr<InputAction> lookAction;

private:
    void Update() override;
};

}  // namespace engine
