#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/LayerMask.h"
#include "engine/widgets/core/WidgetPart.h"

namespace engine {

class Camera;
class WidgetLooks;
class WidgetTree;

/// Keeps the world canvas on its object from covering others that carry one, and from being cut by the screen's
/// edges. Once a frame, after the camera has moved, each such canvas in view rises above the nearer ones that it would
/// cover on the screen, and settles back where it rests when they part. One that an edge would cut slides in until it
/// is whole, and while the place where it rests is off the screen, or it or what it stands over is at or behind the
/// camera's near plane, it is not shown at all; but one that rests above the top edge, or below the bottom one, over
/// someone who stands in the picture keeps to that edge over them, so that a name close by is not lost, and there, as
/// where that edge cuts it, it steps off the display's panels along that edge; one that an edge has pushed back onto a
/// nearer one moves beside it. One that an end of a shown
/// `CoversWorldLabels` of the display would lie over slides beside it, as far as what it names still stands under
/// it (its middle half, where it names no body); one over someone that can neither slide nor step down under it
/// stands level beside the head; one that it would lie over further is not shown, nor one that what stands in
/// `hiddenBy` hides from the camera. Disabled, it leaves its object where it rests. On a server it does
/// nothing.
class CanvasSpacing : public WidgetPart {
public:
    /// The layers of what hides it, as a wall hides what stands behind it: it is not shown while something there
    /// hides half its width or more in one piece, as a wall or a house's corner does. Something narrower, a post or a
    /// branch, leaves it whole. None by default.
    LayerMask hiddenBy;
    /// What it names, when it stands over something: the middle of that above the origin of the canvas's parent, and
    /// its half width, both in the parent's own units, so that a smaller one of the same kind is tried lower. While
    /// `hiddenBy`, or the body of the one whom the camera follows (`Camera::follows`), hides all of it from the camera,
    /// across and to near its top, the canvas is not shown either, though nothing stands before the canvas itself: a
    /// name over a tent or a haystack, with what it names out of sight behind it, would point at nothing; nor while
    /// all of it lies outside the picture, as a boar right before the eye under the picture's foot. While any of it
    /// can be seen, the canvas is shown though something hides the place over it, as a stall's awning hides the name
    /// over the one behind its counter. None by default.
    float bodyMiddle = 0;
    float bodyRadius = 0;
    /// How high the top of its head stands as drawn, hat and all, over the origin of the canvas's parent, in the
    /// parent's own units: stepped down, the canvas comes no lower than over it, where it would read as a badge on
    /// the hat. Twice `bodyMiddle`, a bare head, where none is given; then, stepped down under a panel, it comes as
    /// low as over the top of the body as drawn, where that stands lower, as a beast's back does.
    float crown = 0;
    /// Whether its body is tried across near its top as well, for a standing figure: one just beyond the figure that
    /// the camera follows, close before the eye, has its middle hidden while its head and a shoulder show beside it.
    bool triedAcrossTheTop = false;
    /// How many of those lines must reach it for it to count as seen. One by default; a small beast drawn narrower
    /// than `bodyRadius`, behind a chest or a stone with one line past its side reaching only the rim of its body, is
    /// all but hidden and names nothing that can be made out.
    int seenAlong = 1;
    /// Whether, over someone beyond the one whom the camera follows or nearer the eye, it is still shown where it
    /// lies across that figure on the screen, as another player's name, which shows wherever he is seen, and the plate
    /// whose bar tells how a fight goes, which must be read: any other would read as a mark on them, and is not shown
    /// there. Not by default.
    bool readAcrossTheFollowed = false;
    FIELDS(hiddenBy, bodyMiddle, bodyRadius, crown, triedAcrossTheTop, seenAlong, readAcrossTheFollowed)

    /// How high the top of the head stands, hat and all: `crown`, or a bare head's where none is given.
    float Crown() const { return crown > 0 ? crown : 2 * bodyMiddle; }

    /// Room kept clear on top of it, in pixels: the half width and the height of a mark that the display sets there,
    /// such as a waypoint over a name. The others rise above the mark as above the canvas itself, so that the mark
    /// reads with this canvas and not with one beside it; and the canvas steps down from under the top edge of the
    /// screen, or a cover above it, far enough for the mark to stand whole over it, but for one that names a body no
    /// lower than the top of the head: where that is not enough, it keeps its place without the room for the frame,
    /// and the mark finds its own beside it. None unless something asks.
    Vec2 keptOver{0};

    /// Where a canvas that carries one shows on the main camera's screen, in pixels from the bottom left.
    struct Area {
        Ref<Object> object;
        Vec2 min, max;
    };
    /// Those in view now, as they stand. Where something drawn over the world would cover their words, it can keep
    /// clear of these.
    static std::vector<Area> ShownAreas();

    /// The widgets under `canvas` as they were laid out this frame to space them apart, fitted where the canvas now
    /// stands for `camera`, if that is the camera that they were spaced for; otherwise none. They are kept, to be
    /// drawn where they lie, until the frame ends. Taken once: a second call for the same canvas gives none.
    static const WidgetTree* TakeLaidOut(const Object& canvas, const Camera& camera);

    /// Whether the place where it rests is off the screen, or the display or the world covers it, so that it is not
    /// shown.
    bool OutOfSight() const { return outOfSight || covered || hidden || underANearer; }
    /// Whether it is not shown because clearing the nearer ones that it would cover would take it more than two of
    /// its heights above where it rests, or a quarter of its width aside, and so it goes under them.
    bool UnderANearer() const { return underANearer; }
    /// How far it stands on the screen from where it rests this frame, in the camera's plane at one metre: none
    /// while it rests there or is not shown.
    Vec2 Slid() const { return slid; }
    void DescribeLook(Fingerprint& fingerprint) const override { fingerprint.Add(OutOfSight()); }

    void Style(Appearance& appearance) const override;

private:
    friend class GoesUnderCovers;
    struct Rule;
    struct LaidOut;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Where the canvas stands when nothing is in its way.
    Vec3 restingPosition{0};
    /// Where it rests as `camera` sees it: over a given `crown`, a canvas that shrinks close by keeps its gap over the
    /// head shrunk with it, so that a name a few strides off stands just over its wearer's hair, not a hand above it.
    Vec3 RestingFor(const Camera& camera) const;
    Vec2 slid{0};
    /// How much further than it slid what rides on it has moved on the screen, in the camera's plane at one metre: down
    /// to stand just over it where it stepped down under a panel, or level beside it where there is no room over it.
    Vec2 riderMoved{0};
    bool started = false;
    bool outOfSight = false;
    bool covered = false;
    bool hidden = false;
    bool underANearer = false;
    /// What hid it when last tried, from where and at what frame, and the last frame when it was on the screen; the
    /// camera's right across its width then, the count of changes to what can hide it, the points that the view
    /// was seen through to and what it left out; and since when it has waited to be tried again, if it has.
    bool behind = false;
    std::vector<Vec3> triedThrough;
    std::vector<const Object*> triedLeftOut;
    std::uint64_t triedFrame = 0, onScreenFrame = 0, triedSolids = 0, dueSince = 0;
    Vec3 triedFrom{0}, triedAt{0}, triedAcross{0};
};

/// Marks a panel of the screen's display, such as a see-through box or a notice, that the labels spaced over the world
/// go under, as under the rest of the display: one that it would lie over, or come within `margin` pixels of, is not
/// shown while the panel is, so that no name reads through it or against it, nor cut at its edge where the world shows
/// through it dimmed.
class CoversWorldLabels : public WidgetPart {
public:
    float margin = 0;
    /// Whether what it draws is round, as a round button or the minimap is: a label in a corner of its square, clear
    /// of the round and its margin, is not under it.
    bool round = false;
    FIELDS(margin, round)

    /// Where the shown ones lie on the screen, in pixels from the bottom left, grown by their margins.
    static std::vector<std::pair<Vec2, Vec2>> ShownAreas();
    /// The same, measured in `looks`, which may hold the display's widgets already.
    static std::vector<std::pair<Vec2, Vec2>> ShownAreas(WidgetLooks& looks);

    /// A shown one as the labels meet it: its square, grown by its margin, and whether only the round inside counts.
    struct Shown {
        Vec2 min, max;
        bool round = false;
        /// What carries it.
        Ref<Object> object;

        /// Whether the area from `low` to `high`, in the same pixels, meets it.
        bool Meets(Vec2 low, Vec2 high) const;
        /// Where its sides stand over the rows from `low` to `high`: a round one is narrower there, off its middle.
        std::pair<float, float> SidesOver(float low, float high) const;
    };
    static std::vector<Shown> ShownCovers(WidgetLooks& looks);

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Puts a world canvas that is not spaced among the plates, such as a damage number, under the display's
/// `CoversWorldLabels` as the plates go: while one that is shown lies over where it is drawn, or comes within its
/// margin, it is not shown, so that it never reads through a see-through button or against its rim. Where it stands
/// and how it is drawn are its own. One that rides over a spaced canvas, as a quest's mark over a name, moves on the
/// screen as that one slides off a cover or a nearer plate, the two placed as one label (where the display leaves
/// no room over the name, it stands level beside it), and only then goes under what still lies over it, so that it
/// reads with the name and is never cut; and while that canvas is not shown, under a cover, off the screen or
/// behind a wall, neither is it, so that it never stands alone over a head with nothing to say whose it is. Beyond the
/// canvas's own draw distance, where no name is drawn at all, it shows as it would alone. On a server it does
/// nothing.
class GoesUnderCovers : public WidgetPart {
public:
    /// The spaced canvas that it stands over and moves with, if any. Set from code; none by default.
    Ref<CanvasSpacing> ridesWith;

    /// Whether a cover of the display lay over it as the main camera saw it in this frame, or the canvas that it rides
    /// over was not shown.
    bool Covered() const { return covered; }
    void DescribeLook(Fingerprint& fingerprint) const override { fingerprint.Add(covered); }

    void Style(Appearance& appearance) const override;

private:
    friend struct CanvasSpacing::Rule;

    void OnEnable() override;
    void OnDisable() override;

    bool covered = false;
    /// Where it stands among its parent's children while it rides on nothing that slid.
    Vec3 restingPosition{0};
    bool rests = false;
};

}  // namespace engine
