#include "engine/widgets/CanvasSpacing.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/base/Application.h"
#include "engine/base/Math.h"
#include "engine/base/Roster.h"
#include "engine/content/Mesh.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"

namespace engine {

REGISTER_COMPONENT(CanvasSpacing);
REGISTER_COMPONENT(CoversWorldLabels);
REGISTER_COMPONENT(GoesUnderCovers);

namespace {

using Covers = std::vector<CoversWorldLabels::Shown>;

/// Whether the area from `low` to `high` on the screen meets one of `covers`.
bool UnderACover(Vec2 low, Vec2 high, const Covers& covers) {
    return std::ranges::any_of(covers, [&](const CoversWorldLabels::Shown& cover) { return cover.Meets(low, high); });
}

}  // namespace

/// The widgets under each canvas in view as they were laid out to space them apart, kept for drawing them in the
/// same frame: nothing runs between the two that changes a widget.
struct CanvasSpacing::LaidOut {
    std::uint64_t frame = 0;
    const Camera* camera = nullptr;
    std::deque<std::pair<const Object*, WidgetTree>> trees;

    /// The widgets under a canvas as they were laid out for this camera in this frame, if they are still kept.
    std::pair<const Object*, WidgetTree>* Kept(const Object& canvas, const Camera& viewer) {
        if (frame != Time().frame || camera != &viewer)
            return nullptr;
        const auto found = std::ranges::find(trees, &canvas, [](const auto& kept) { return kept.first; });
        return found == trees.end() ? nullptr : &*found;
    }
};

/// Once a frame, after the camera has moved, lifts each canvas in view above the nearer ones that it would cover.
struct CanvasSpacing::Rule {
    /// Pixels between a name and the quest's mark set level beside it.
    static constexpr float BesideGap = 4;

    /// A canvas as the camera sees it, in the camera's plane at one metre: positions and sizes there are those on
    /// the screen, divided by one figure.
    struct Seen {
        Ref<CanvasSpacing> spacing;
        float depth;
        Vec2 center, half;
        /// The room kept on top of it, half across and up, in the same units.
        Vec2 over{0};
        /// The room that a label riding over it takes on top of it, as a quest's mark over a name: the two are
        /// placed as one, whole on the screen and clear of the display, but the others do not climb over it.
        Vec2 carried{0};
        /// How far the lowest of those stands clear over it, and the half size and the middle across of the last, in
        /// the same units.
        float carriedGap = 0;
        Vec2 riderHalf{0};
        float riderAcross = 0;
        /// How far the lowest of those lies across its top where both rest, as a mark that keeps its size in the
        /// world over a name that keeps its size on the screen does far off.
        float riderAcrossTop = 0;
        /// Whether it rests off the screen, and so is not shown.
        bool away = false;
        /// Whether it rests above or below the screen over someone who stands in the picture, and so keeps to that
        /// edge.
        bool keptToTheEdge = false;

        float HalfWidth() const { return std::max(half.x, over.x); }
        float Top() const { return center.y + half.y + over.y; }
        float Bottom() const { return center.y - half.y; }
        /// What stands on top of it, kept or carried, half across and up.
        Vec2 Above() const { return glm::max(over, carried); }
        /// Whether it, or what stands on top of it, would meet `cover` with its middle at `at`.
        bool Meets(const CoversWorldLabels::Shown& cover, Vec2 at, Vec2 edge, Vec2 pixels) const {
            const auto toScreen = [&](Vec2 seen) { return (seen / edge * 0.5f + 0.5f) * pixels; };
            if (cover.Meets(toScreen(at - half), toScreen(at + half)))
                return true;
            const Vec2 above = Above();
            return above.y > 0 &&
                   cover.Meets(toScreen(at + Vec2(-above.x, half.y)), toScreen(at + Vec2(above.x, half.y + above.y)));
        }
        bool UnderACover(const Covers& covers, Vec2 at, Vec2 edge, Vec2 pixels) const {
            return std::ranges::any_of(covers, [&](const auto& cover) { return Meets(cover, at, edge, pixels); });
        }
    };

    /// Where on the camera's plane at one metre the figure of each wearer of a canvas in view stands this frame, from
    /// the feet to the top of the head and as wide as the body: a name set level beside its own wearer's head onto
    /// another's figure reads as that one's.
    struct Wearer {
        Ref<Object> who;
        Vec2 low, high;
    };
    std::vector<Wearer> wearers;

    Rule() {
        App().AddSystem(Phase::Layout, [] { Service<Rule>().SpaceApart(); }, "plate_spacing");
        // What was laid out and not drawn is not kept past the frame, when game code runs again.
        App().AddSystem(Phase::Cleanup, [] { Service<LaidOut>().trees.clear(); });
    }

    void SpaceApart() {
        for (const Ref<GoesUnderCovers>& label : Service<Roster<GoesUnderCovers>>().Members()) {
            label->covered = false;
            if (label->ridesWith)
                label->GetObject().SetLocalPosition(label->restingPosition);
        }
        const Ref<Camera> camera = Camera::Main();
        if (!camera || camera->orthographic)
            return;
        std::vector<Seen> seen = Look(*camera);
        std::ranges::sort(seen, {}, &Seen::depth);
        const Vec3 up = camera->GetObject().Up(), right = camera->GetObject().Right();
        const Vec2 edge = camera->HalfSizeAt(1);
        WidgetLooks looks;
        const Covers covers = CoversWorldLabels::ShownCovers(looks);
        for (Seen& canvas : seen) {
            canvas.keptToTheEdge = BeyondAnEdgeOverItsWearer(*camera, canvas, edge);
            canvas.away = (glm::any(glm::greaterThan(glm::abs(canvas.center), edge)) ||
                           CutByTheBottomUnderWhichItsWearerStands(*camera, canvas, edge)) &&
                          !canvas.keptToTheEdge;
        }
        LookBehind(*camera, seen);
        FindTheWearers(*camera, seen);
        const std::optional<Figure> followed = FollowedFigure(*camera);
        const Vec2 pixels = camera->PixelSize();
        constexpr float EdgeClearance = 8;
        const Vec2 clearance = EdgeClearance / pixels * 2.0f * edge;
        for (Seen& canvas : seen)
            canvas.over = canvas.spacing->keptOver / pixels * 2.0f * edge;
        MeasureRiders(*camera, seen, edge, pixels);
        const auto toScreen = [&](Vec2 seen) { return (seen / edge * 0.5f + 0.5f) * pixels; };
        const auto isCovered = [&](const Seen& canvas) {
            return UnderACover(toScreen(canvas.center - canvas.half), toScreen(canvas.center + canvas.half), covers);
        };
        const auto labelCovered = [&](const Seen& canvas) {
            return canvas.UnderACover(covers, canvas.center, edge, pixels);
        };
        for (auto canvas = seen.begin(); canvas != seen.end(); ++canvas) {
            const Vec2 resting = canvas->center;
            canvas->spacing->outOfSight = canvas->away || OwnerBehindTheEye(*camera, *canvas->spacing) ||
                                          BodyOutOfThePicture(*camera, *canvas->spacing, edge);
            if (canvas->spacing->outOfSight)
                continue;
            // Kept whole on the screen, a few pixels off its edges, so that a name does not read as cut there; one
            // wider than the screen stays centred where it rests.
            // What rides on it, as a quest's mark turned across the view, may be the wider.
            const Vec2 room =
                glm::max(edge - Vec2(std::max(canvas->half.x, canvas->carried.x), canvas->half.y) - clearance, Vec2(0));
            canvas->center = glm::clamp(canvas->center, -room, room);
            // Kept in from a side by more than a quarter of its width, one that names a body stands over what is
            // beside it, as a plate over the tree by a dummy half beyond the edge, and reads as nobody's: it goes, as
            // one whose place is off the screen; unless it names a head as drawn (`crown`) that stays wholly under
            // it, as a townsperson's whose name rests past the edge while they stand in the picture, or names a beast
            // whose body lies along its length and of which some stays under its middle half, as a boar's half past
            // the edge.
            if (canvas->spacing->bodyMiddle > 0 &&
                std::abs(canvas->center.x - resting.x) > canvas->half.x / 2 + 1e-5f &&
                !(canvas->spacing->crown > 0 && HeadUnder(*camera, *canvas, canvas->center)) &&
                !OverTheBeastInThePicture(*camera, *canvas, canvas->center.x, edge)) {
                canvas->center = resting;
                canvas->spacing->outOfSight = true;
                continue;
            }
            // Over the head of someone beyond as well as its own wearer's, it reads as either's name: it steps off
            // that head, so that theirs finds a place beside it.
            const float offAHeadBeyond =
                StepOffTheHeadsBeyond(*camera, *canvas, std::span<const Seen>(canvas + 1, seen.end()),
                                      std::span<const Seen>(seen.begin(), canvas), covers, room, edge, pixels);
            // It only ever rises, and so passes each nearer canvas once. Over one, it keeps a gap of half the height
            // of the smaller of the two, and beside one the same: two names one just over the other would read as one
            // name of two lines, and two end to end as one name of several words.
            const std::span<const Seen> nearerOnes(seen.begin(), canvas);
            const float before = canvas->center.y;
            for (bool rose = true; rose;) {
                rose = false;
                for (const Seen& nearer : nearerOnes) {
                    const float above = nearer.Top() + std::min(canvas->half.y, nearer.half.y) + canvas->half.y;
                    if (Crowds(*canvas, canvas->center, nearer) && above > canvas->center.y) {
                        canvas->center.y = above;
                        rose = true;
                    }
                }
            }
            // Where a step aside, with its wearer's head still under it, clears the nearer ones, it takes that
            // instead, however little the rise: a name lifted over another floats off over nobody's head, and one of
            // someone a little taller, beside the other, rose where the two names overlapped less up than across.
            float besideANearer = 0;
            if (canvas->center.y > before) {
                const std::optional<float> aside =
                    BesideTheNearer(*canvas, Vec2(canvas->center.x, before), nearerOnes, room);
                // But over one of a pack, where the step aside lands on a panel of the display and the rise stands
                // clear of the panels, still over its wearer, the rise is kept: aside, the plate would go under the
                // panel. Not over one of what hides its wearer, as a townsperson before another: lifted over the
                // nearer name beside its own, it reads as that one's second line, and stands level beside it or goes.
                const Vec2 rests(canvas->center.x, before);
                const bool riseKept = aside && canvas->spacing->bodyMiddle > 0 &&
                                      canvas->UnderACover(covers, Vec2(*aside, before), edge, pixels) &&
                                      !canvas->UnderACover(covers, canvas->center, edge, pixels) &&
                                      canvas->center.y - before <= 4 * canvas->half.y &&
                                      !FloatsOffItsWearer(*camera, *canvas) &&
                                      std::ranges::none_of(nearerOnes, [&](const Seen& other) {
                                          return Crowds(*canvas, rests, other) && HidesItsKind(*canvas, other);
                                      });
                if (aside && !riseKept) {
                    besideANearer = *aside - canvas->center.x;
                    canvas->center = Vec2(*aside, before);
                }
            }
            // A name stands by its wearer or not at all: lifted more than two of its own heights, over a nearer name
            // and the mark on it or over a crowd, or put more than a quarter of its width aside (half, beside a nearer
            // one or a panel, with its wearer's head still under it), it would read as nobody's name, or the house's
            // behind, and goes under the nearer ones instead, as under a panel. One that an edge keeps spreads beside
            // the others along it, as far as its own rule lets it.
            const bool atAnEdge = canvas->keptToTheEdge || glm::any(glm::greaterThan(glm::abs(resting), room));
            const auto underTheNearer = [&] {
                canvas->center = resting;
                canvas->spacing->riderMoved = Vec2(0);
                canvas->spacing->underANearer = true;
            };
            if (!atAnEdge && canvas->center.y - before > 4 * canvas->half.y) {
                underTheNearer();
                continue;
            }
            // Nor, lifted, does it float over its wearer by more than half as much again as they stand tall on the
            // screen: over a small beast some way off, one plate's rise leaves it over the grass beyond, nobody's.
            if (!atAnEdge && canvas->center.y > before && FloatsOffItsWearer(*camera, *canvas)) {
                underTheNearer();
                continue;
            }
            // Lifted over a nearer name that lies across its own wearer's head, it would stand on the other's name as
            // its second line, over nobody's head, and goes under it too.
            if (!atAnEdge && canvas->center.y > before &&
                OnANameOverItsHead(*camera, *canvas, Vec2(canvas->center.x, before), nearerOnes)) {
                underTheNearer();
                continue;
            }
            // Risen under the top edge, it goes back down, where the nearer ones cover it rather than the edge.
            canvas->center = glm::clamp(canvas->center, -room, room);
            // Stepped down from under the edge or a panel, so that the mark kept on top of it stands whole; but not
            // down its wearer's hat or face: where the room kept over it would take its middle under the top of the
            // head as drawn, it stays over the head without that room for the frame, and the mark that asked for it
            // finds its own place beside it.
            float fitsUnder = RoomFitsUnder(*canvas, covers, edge, pixels);
            if (canvas->over != Vec2(0) && fitsUnder < canvas->center.y) {
                const std::optional<float> head = HeadOnThePlane(*camera, *canvas->spacing);
                if (head && fitsUnder < *head) {
                    canvas->over = Vec2(0);
                    fitsUnder = RoomFitsUnder(*canvas, covers, edge, pixels);
                }
            }
            // Nor does it step down so far that its foot comes under the top of its wearer's head as drawn: it
            // would lie across their hat, hair or face.
            const std::optional<float> headTop = HeadOnThePlane(*camera, *canvas->spacing);
            const float overTheHead =
                headTop ? std::min(canvas->center.y, *headTop + canvas->half.y) : std::numeric_limits<float>::lowest();
            // Where that would take it more than its own height from its wearer's head, as a mark drawn large over
            // someone close by under the top edge, or down across the head, the mark stands level beside it instead,
            // if there is room.
            const Vec2 carried = canvas->carried;
            const bool carriedBeside = (canvas->center.y - fitsUnder > 2 * canvas->half.y || fitsUnder < overTheHead) &&
                                       SetWhatItCarriesBeside(*canvas, covers, edge, clearance, pixels);
            if (carriedBeside) {
                canvas->carried = Vec2(0);
                fitsUnder = RoomFitsUnder(*canvas, covers, edge, pixels);
            }
            canvas->center.y = std::max({std::min(canvas->center.y, fitsUnder), overTheHead, -room.y});
            // One that rests above the top or below the bottom, or that either edge cuts, keeps to that edge of the
            // picture that the display leaves open.
            if (canvas->keptToTheEdge || std::abs(resting.y) > room.y)
                StepOffThePanelsAlongTheEdge(*camera, *canvas, covers, edge, pixels);
            const std::span<const Seen> nearer(seen.begin(), canvas);
            float besideACover = 0;
            if (labelCovered(*canvas)) {
                const float before = canvas->center.x;
                SlideBeside(*camera, *canvas, resting.x, nearer, covers, room, edge, pixels,
                            !canvas->keptToTheEdge && std::abs(resting.y) <= room.y);
                besideACover = canvas->center.x - before;
            }
            // Still under a panel, the name of someone who stands in the picture below it steps down under the
            // panel, over its wearer, rather than leave them nameless; how far it stepped is not held against it.
            // But not one kept in from a side of the screen so far that its wearer's head is under its end: stepped
            // down there, the name reads across their hair and face. It keeps its height, or goes.
            const std::optional<Vec2> head = BodyOnThePlane(*camera, *canvas->spacing, 2 * canvas->spacing->bodyMiddle);
            const bool keptInFromASide =
                std::abs(resting.x) > room.x && head && std::abs(head->x - canvas->center.x) > canvas->half.x / 2;
            float steppedDown = 0;
            if (labelCovered(*canvas) && !keptInFromASide) {
                const float before = canvas->center.y;
                StepUnderTheCovers(*camera, *canvas, nearer, covers, room, edge, pixels);
                // Where the room kept on top of it leaves it no place there, it steps down without that room, and
                // the mark that asked for it finds its own place: had it gone, the mark would let the room go and
                // the name come back in the next frame, to go again in the one after.
                if (labelCovered(*canvas) && canvas->over != Vec2(0)) {
                    canvas->over = Vec2(0);
                    StepUnderTheCovers(*camera, *canvas, nearer, covers, room, edge, pixels);
                }
                // Where its quest's mark leaves it no place over its wearer's head either, it steps down alone and
                // the mark stands level beside it, as where the display leaves no room over a name.
                if (labelCovered(*canvas) && canvas->carried != Vec2(0)) {
                    const Vec2 carried = std::exchange(canvas->carried, Vec2(0));
                    StepUnderTheCovers(*camera, *canvas, nearer, covers, room, edge, pixels);
                    canvas->carried = carried;
                }
                // Where no step down leaves its foot over the head, a townsperson's name slides on beside the panel
                // as far as some of the head stays under its end; else a name over someone upright stands level
                // beside the head on a side clear of the panel, rather than leave someone close by nameless.
                Seen alone = *canvas;
                alone.carried = alone.over = Vec2(0);
                // A quest's mark that rides on it goes along: over it where there is room, else level beside it; but
                // not framed close, where the name shrinks and comes down to the hair while the mark keeps its size and
                // height, and beside the head the two no longer read as one.
                const Ref<Canvas> own = canvas->spacing->GetObject().GetComponent<Canvas>();
                const bool framedClose = own && own->GrowthAt(canvas->depth) < 1;
                // Not over a beast whose body lies along its length: beside it, the plate stands off its middle,
                // over the grass by it; it stays over the beast, on its back, or goes.
                const bool upright =
                    canvas->spacing->bodyMiddle > 0 && TopOfTheBody(*canvas->spacing) == canvas->spacing->Crown();
                if (upright && (carried == Vec2(0) || !framedClose) &&
                    alone.UnderACover(covers, alone.center, edge, pixels)) {
                    const Vec2 from = canvas->center;
                    const auto byTheHead = [&] {
                        // Only over a head as drawn given (`crown`), and far off, where a tenth of its wearer's
                        // height is drawn no taller than the name: close by, the name's end, which rests just over the
                        // hair, lay across its top.
                        const std::optional<float> feet = HeightOnThePlane(*camera, *canvas->spacing, 0);
                        if (canvas->spacing->crown > 0 && feet && head &&
                            (head->y - *feet) / 10 <= 2 * canvas->half.y) {
                            SlideBeside(*camera, *canvas, resting.x, nearer, covers, room, edge, pixels,
                                        !canvas->keptToTheEdge && std::abs(resting.y) <= room.y, true);
                            // But not where the room kept over it would stand past the top edge.
                            if (canvas->center.y + canvas->half.y + canvas->Above().y > edge.y - clearance.y)
                                canvas->center.x = from.x;
                        }
                        if (labelCovered(*canvas))
                            StandBesideTheHead(*camera, *canvas, nearer, covers, room, edge, pixels);
                    };
                    byTheHead();
                    if (labelCovered(*canvas) && canvas->carried != Vec2(0)) {
                        canvas->center = from;
                        const Vec2 mark = std::exchange(canvas->carried, Vec2(0));
                        byTheHead();
                        canvas->carried = mark;
                    }
                    // Never without its quest's mark, which would hide the quest: where the mark has room neither
                    // over it, under the panels and the top edge, nor level beside it there, the name stays, to go
                    // under the panel.
                    if (carried != Vec2(0) && canvas->center != from &&
                        !alone.UnderACover(covers, canvas->center, edge, pixels)) {
                        // Over it, the mark stands clear of it, though where both rest it lies across its top.
                        const float lift =
                            canvas->riderAcrossTop > 0 ? canvas->riderAcrossTop + 2 * edge.y / pixels.y : 0;
                        Seen marked = *canvas;
                        marked.carried = carried + Vec2(0, lift);
                        const bool overIt =
                            !marked.UnderACover(covers, canvas->center, edge, pixels) &&
                            canvas->center.y + canvas->half.y + marked.Above().y <= edge.y - clearance.y;
                        marked.carried = carried;
                        const Vec2 riderBefore = std::exchange(canvas->spacing->riderMoved, Vec2(0));
                        if (!overIt && !SetWhatItCarriesBeside(marked, covers, edge, clearance, pixels))
                            canvas->center = from;
                        if (overIt || canvas->center == from)
                            canvas->spacing->riderMoved = riderBefore + (overIt ? Vec2(0, lift) : Vec2(0));
                    }
                    besideACover += canvas->center.x - from.x;
                }
                steppedDown = before - canvas->center.y;
            }
            // Kept to the top over a crowd where there is no room beside the nearer ones above its wearer's middle,
            // it goes under them.
            if (!SpreadBeside(*camera, *canvas, nearer, covers, room, edge, pixels)) {
                underTheNearer();
                continue;
            }
            const Vec2 off = canvas->center + Vec2(0, steppedDown) - Vec2(resting.x, std::min(resting.y, fitsUnder));
            const float asideAllowed = std::max({canvas->half.x / 2, std::abs(besideANearer), std::abs(besideACover)}) +
                                       std::abs(offAHeadBeyond);
            if (!atAnEdge && (std::abs(off.y) > 4 * canvas->half.y || std::abs(off.x) > asideAllowed + 1e-5f)) {
                underTheNearer();
                continue;
            }
            // Across the figure of the one whom the view follows it would read as a mark on them, whether it names
            // someone beyond them or someone nearer, as a beast between them and the eye whose body stands low in the
            // picture: it steps aside off the figure, as far as a name may stand aside, or goes as under a nearer
            // name, unless it is to be read there.
            // A beast's plate may go along its body as far as the beast stays under it, or down onto its flank
            // where it stands before him.
            const Ref<Object> owner = canvas->spacing->GetObject().Parent();
            const bool beast = owner && LyingBody(*owner);
            if (followed && canvas->spacing->bodyMiddle > 0 && !canvas->spacing->readAcrossTheFollowed &&
                followed->Meets(*canvas, canvas->center) &&
                !StepOffTheFigure(*canvas, *followed, nearer, covers, room, edge, pixels,
                                  asideAllowed - std::abs(off.x),
                                  beast ? std::function<bool(float)>([&](float x) {
                                      return OverTheBeastInThePicture(*camera, *canvas, x, edge);
                                  })
                                        : nullptr,
                                  beast ? BellyOnThePlane(*camera, *canvas->spacing) : std::nullopt)) {
                underTheNearer();
                continue;
            }
            // Over the face of someone nearer who stands before it, it would read as a mark on them, and goes under
            // them.
            if (AcrossANearerFace(*camera, *canvas, canvas->center, nearer)) {
                underTheNearer();
                continue;
            }
            // Over a head that a panel hides, just past the panel's edge, it reads as a line of the panel's own over
            // nobody: it goes until the head is clear. One kept to an edge of the screen steps off the panels there.
            if (!atAnEdge && OverAHeadThatACoverHides(*camera, *canvas, covers, edge, pixels)) {
                canvas->center = resting;
                canvas->spacing->riderMoved = Vec2(0);
                canvas->spacing->covered = true;
                continue;
            }
            // It and what rides on it are one label: a name shown without its quest's mark would hide the quest.
            canvas->spacing->covered = isCovered(*canvas);
            if (carriedBeside) {
                // Beside where it now stands.
                canvas->carried = carried;
                canvas->spacing->riderMoved = Vec2(0);
                SetWhatItCarriesBeside(*canvas, covers, edge, clearance, pixels);
                canvas->carried = Vec2(0);
            }
            Seen carrying = *canvas;
            carrying.over = Vec2(0);
            if (!canvas->spacing->covered && carrying.UnderACover(covers, canvas->center, edge, pixels))
                SetWhatItCarriesBeside(*canvas, covers, edge, clearance, pixels);
            canvas->spacing->slid = canvas->center - resting;
            const Vec2 moved = canvas->spacing->slid * canvas->depth;
            Object& object = canvas->spacing->GetObject();
            object.SetPosition(object.Position() + right * moved.x + up * moved.y);
        }
        RideWithTheirCanvases(*camera);
        CoverLabels(*camera, covers);
    }

    /// Whether `canvas`, with its middle at `at`, lies over `nearer` on the screen, or comes within the gap that tells
    /// two names apart, half the height of the smaller, above it, or beside it unless `across` gives a gap of its own.
    static bool Crowds(const Seen& canvas, Vec2 at, const Seen& nearer, std::optional<float> across = std::nullopt) {
        if (nearer.spacing->OutOfSight())
            return false;
        // A hair under the gap kept, so that one set at the gap is clear of it whatever the rounding.
        const float gap = std::min(canvas.half.y, nearer.half.y) * 0.999f, beside = across ? *across * 0.999f : gap;
        return std::abs(at.x - nearer.center.x) < canvas.HalfWidth() + nearer.HalfWidth() + beside &&
               at.y - canvas.half.y < nearer.Top() + gap && at.y + canvas.half.y + canvas.over.y > nearer.Bottom();
    }

    /// The nearest place across from `at` where `canvas` stands beside the nearer ones that it would lie over, clear of
    /// each by the gap that tells two names apart, with the place where it rests still under it and on the screen; none
    /// where there is no such place.
    static std::optional<float> BesideTheNearer(const Seen& canvas, Vec2 at, std::span<const Seen> nearer, Vec2 room) {
        std::optional<float> best;
        for (const Seen& other : nearer) {
            if (!Crowds(canvas, at, other))
                continue;
            const float apart = canvas.HalfWidth() + other.HalfWidth() + std::min(canvas.half.y, other.half.y);
            for (const float x : {other.center.x - apart, other.center.x + apart}) {
                if (std::abs(x - at.x) > canvas.half.x || std::abs(x) > room.x ||
                    (best && std::abs(x - at.x) >= std::abs(*best - at.x)))
                    continue;
                const Vec2 there(x, at.y);
                if (std::ranges::none_of(nearer, [&](const Seen& one) { return Crowds(canvas, there, one); }))
                    best = x;
            }
        }
        return best;
    }

    /// Whether something solid of `object`, or of what stands under it, is of `layers`.
    static bool SolidOf(const Object& object, LayerMask layers) {
        if (layers.Contains(object.Layer()))
            if (const Ref<Collider> solid = object.GetComponent<Collider>(); solid && !solid->IsTrigger())
                return true;
        return std::ranges::any_of(object.Children(),
                                   [&](const Ref<Object>& child) { return SolidOf(*child, layers); });
    }

    /// Whether the one whom `other` names is among what hides the wearer of `canvas`, or of what hides the other's own
    /// kind (a townsperson before another, whether or not that one is in sight, or before another player). Plates over
    /// a pack hide none of each other.
    static bool HidesItsKind(const Seen& canvas, const Seen& other) {
        const Ref<Object> wearer = other.spacing->GetObject().Parent();
        return wearer && SolidOf(*wearer, canvas.spacing->hiddenBy | other.spacing->hiddenBy);
    }

    /// Steps a canvas that names a body, resting over the head of someone beyond who is of what hides the other's
    /// kind (a townsperson a little farther beside another) and whose name would meet it, aside off that head, the way
    /// away from it, until its end stands past the head by the gap that tells two names apart and a little more: the
    /// other's name then finds a place level beside it with its own wearer's head under its end, where lifted over it
    /// it would read as its second line and go. No further than half its own width, as beside a nearer one, so that
    /// its own wearer's head stays under it, and only onto a place clear of the nearer ones, the panels and the edges;
    /// else it stays, and the other's name goes under it. How far it stepped.
    static float StepOffTheHeadsBeyond(const Camera& camera, Seen& canvas, std::span<const Seen> farther,
                                       std::span<const Seen> nearer, const Covers& covers, Vec2 room, Vec2 edge,
                                       Vec2 pixels) {
        if (canvas.spacing->bodyMiddle <= 0)
            return 0;
        const float start = canvas.center.x;
        float step = 0;
        for (const Seen& other : farther) {
            if (other.away || other.spacing->OutOfSight() || other.spacing->bodyMiddle <= 0 ||
                !HidesItsKind(other, canvas) || !Crowds(other, other.center, canvas))
                continue;
            const std::optional<Vec2> head = BodyOnThePlane(camera, *other.spacing, other.spacing->Crown());
            if (!head || std::abs(head->x - start) >= canvas.half.x)
                continue;
            const float past = std::min(canvas.half.y, other.half.y) + other.half.x / 4;
            const float needed =
                head->x < start ? head->x + past - (start - canvas.half.x) : head->x - past - (start + canvas.half.x);
            // Heads beyond on both sides leave it nowhere to step.
            if (step != 0 && (needed > 0) != (step > 0))
                return 0;
            if (std::abs(needed) > std::abs(step))
                step = needed;
        }
        const Vec2 there(start + step, canvas.center.y);
        if (step == 0 || std::abs(step) > canvas.half.x || std::abs(there.x) > room.x ||
            canvas.UnderACover(covers, there, edge, pixels) ||
            std::ranges::any_of(nearer, [&](const Seen& one) { return Crowds(canvas, there, one); }))
            return 0;
        // Only where each name beyond that it steps for then finds its place beside it: else that one goes all the
        // same, and this one would stand off its own wearer's head for nothing.
        Seen stepped = canvas;
        stepped.center = there;
        for (auto other = farther.begin(); other != farther.end(); ++other) {
            if (other->away || other->spacing->OutOfSight() || other->spacing->bodyMiddle <= 0 ||
                !HidesItsKind(*other, canvas) || !Crowds(*other, other->center, stepped))
                continue;
            std::vector<Seen> before(nearer.begin(), nearer.end());
            before.push_back(stepped);
            before.insert(before.end(), farther.begin(), other);
            const Vec2 itsRoom = glm::max(
                room + Vec2(canvas.HalfWidth(), canvas.half.y) - Vec2(other->HalfWidth(), other->half.y), Vec2(0));
            const std::optional<float> aside = BesideTheNearer(*other, other->center, before, itsRoom);
            if (!aside || other->UnderACover(covers, Vec2(*aside, other->center.y), edge, pixels))
                return 0;
        }
        canvas.center = there;
        return step;
    }

    /// Whether a nearer name that `canvas`, resting at `at`, lies on stands across the top of its own wearer's head
    /// (its top at most a quarter of its height under it) or just under it, over the head or by its end within this
    /// one's own height, and names someone of what hides its wearer, or of what hides the other's own kind (a
    /// townsperson before another, whether or not that one is in sight, or before another player): lifted over that
    /// name, it would read as the other's second line, over nobody's head. Plates over a pack, whose wearers hide none
    /// of each other, rise over one another as before.
    static bool OnANameOverItsHead(const Camera& camera, const Seen& canvas, Vec2 at, std::span<const Seen> nearer) {
        const CanvasSpacing& spacing = *canvas.spacing;
        const std::optional<Vec2> head = BodyOnThePlane(camera, spacing, 2 * spacing.bodyMiddle);
        if (!head)
            return false;
        return std::ranges::any_of(nearer, [&](const Seen& other) {
            return Crowds(canvas, at, other) && HidesItsKind(canvas, other) &&
                   std::abs(head->x - other.center.x) <= other.HalfWidth() + 2 * canvas.half.y &&
                   head->y <= other.center.y + 1.5f * other.half.y && head->y >= other.Bottom() - canvas.half.y;
        });
    }

    /// Whether `canvas`, with its middle at `at`, lies across the face or chest, from the top of the head to the waist,
    /// of someone nearer who is among what hides its wearer, or, where it names someone, of what hides the other's own
    /// kind: a boar's plate behind the one the player talks to, or another player's behind a townsperson, would read as
    /// a mark on them. Plates over a pack, whose wearers hide none of each other, lie across one another's wearers as
    /// before.
    static bool AcrossANearerFace(const Camera& camera, const Seen& canvas, Vec2 at, std::span<const Seen> nearer) {
        return std::ranges::any_of(nearer, [&](const Seen& other) {
            const CanvasSpacing& body = *other.spacing;
            const Ref<Object> wearer = body.GetObject().Parent();
            const LayerMask hiding =
                canvas.spacing->bodyMiddle > 0 ? canvas.spacing->hiddenBy | body.hiddenBy : canvas.spacing->hiddenBy;
            if (!wearer || wearer == canvas.spacing->GetObject().Parent() || !SolidOf(*wearer, hiding) ||
                LeftOutOfThePicture(camera, *wearer))
                return false;
            const std::optional<Vec2> left = BodyOnThePlane(camera, body, 2 * body.bodyMiddle, -body.bodyRadius),
                                      right = BodyOnThePlane(camera, body, body.bodyMiddle, body.bodyRadius);
            if (!left || !right)
                return false;
            const Vec2 low = glm::min(*left, *right), high = glm::max(*left, *right);
            return at.x - canvas.half.x < high.x && at.x + canvas.half.x > low.x && at.y - canvas.half.y < high.y &&
                   at.y + canvas.half.y > low.y;
        });
    }

    /// The figure of the one whom the camera follows as the eye sees it, in the camera's plane at one metre, and how
    /// far before the eye it stands: their solids, and over them their head as drawn where that rises higher, no wider
    /// than the head.
    struct Figure {
        Vec2 low, high;
        std::optional<std::pair<Vec2, Vec2>> head;
        float depth;
        /// How low the front of the feet shows, which looking down stands under the middle of their foot.
        float toes;

        /// How far across the screen what of it stands at the height of `canvas` resting at `at` reaches, from its
        /// left (x) to its right (y); none where nothing of it does. Beside the head, over the shoulders, is clear.
        std::optional<Vec2> SpanAt(const Seen& canvas, Vec2 at) const {
            std::optional<Vec2> span;
            const auto take = [&](Vec2 from, Vec2 to) {
                if (at.y - canvas.half.y < to.y && at.y + canvas.half.y > from.y)
                    span = span ? Vec2(std::min(span->x, from.x), std::max(span->y, to.x)) : Vec2(from.x, to.x);
            };
            take(low, high);
            if (head)
                take(head->first, head->second);
            return span;
        }

        bool Meets(const Seen& canvas, Vec2 at) const {
            const std::optional<Vec2> span = SpanAt(canvas, at);
            return span && at.x - canvas.half.x < span->y && at.x + canvas.half.x > span->x;
        }
    };

    /// Pixels that the hands of the one whom the camera follows hang past the sides of his solids.
    static constexpr float HandsPast = 6;

    /// Moves `canvas`, which lies across `figure`, beside what of it stands at its height the shorter way, no further
    /// than `reach`; or up off the head; or, over a beast nearer the eye than the figure, down off the feet onto the
    /// beast's flank, its foot no lower than `belly`, or else along the beast as far as `overItsBeast` says that it
    /// still stands over it; so that it lands on no nearer one, under no cover and within the screen. Whether it
    /// could.
    static bool StepOffTheFigure(Seen& canvas, const Figure& figure, std::span<const Seen> nearer, const Covers& covers,
                                 Vec2 room, Vec2 edge, Vec2 pixels, float reach,
                                 const std::function<bool(float)>& overItsBeast = nullptr,
                                 std::optional<float> belly = std::nullopt) {
        const std::optional<Vec2> span = figure.SpanAt(canvas, canvas.center);
        if (!span)
            return true;
        const float start = canvas.center.x;
        const auto clearAt = [&](Vec2 there) {
            return !canvas.UnderACover(covers, there, edge, pixels) &&
                   std::ranges::none_of(nearer, [&](const Seen& one) { return Crowds(canvas, there, one); });
        };
        const auto stepAside = [&](float apart, const std::function<bool(float)>& within) {
            std::optional<float> best;
            for (const float x : {span->x - canvas.half.x - apart, span->y + canvas.half.x + apart}) {
                const Vec2 there(x, canvas.center.y);
                if (!within(x) || std::abs(x) > room.x || !clearAt(there) ||
                    (best && std::abs(x - start) >= std::abs(*best - start)))
                    continue;
                best = x;
            }
            if (best)
                canvas.center.x = *best;
            return best.has_value();
        };
        if (stepAside(0, [&](float x) { return std::abs(x - start) <= reach; }))
            return true;
        // Wholly over the solids, with its middle beside the head, it rises just clear of the hair, which is no
        // further than the head stands over the shoulders: a wearer seen over his shoulder keeps a name that a step
        // aside of half its width could not clear of his head. With its middle over his head it does not, as its
        // wearer stands behind it.
        const bool overTheShoulder = canvas.center.y - canvas.half.y >= figure.high.y;
        if (figure.head && overTheShoulder &&
            (canvas.center.x < figure.head->first.x || canvas.center.x > figure.head->second.x)) {
            const Vec2 there(canvas.center.x, figure.head->second.y + canvas.half.y + 2 * edge.y / pixels.y);
            if (there.y <= room.y && clearAt(there)) {
                canvas.center = there;
                return true;
            }
        }
        // A beast before him, nearer the eye, is drawn over his feet: under them, on its flank, the plate is on
        // the beast and clear of him; or else along the beast, a hand's breadth off him, as his hands hang a little
        // past his sides. One beyond him, whom he hides, goes as before.
        if (canvas.depth >= figure.depth)
            return false;
        if (belly) {
            const Vec2 there(canvas.center.x, figure.toes - canvas.half.y - 2 * edge.y / pixels.y);
            if (there.y - canvas.half.y >= *belly && there.y >= -room.y && clearAt(there)) {
                canvas.center = there;
                return true;
            }
        }
        return overItsBeast && stepAside(HandsPast * 2 * edge.x / pixels.x, overItsBeast);
    }

    /// The figure of the one whom the camera follows, from the foot to the top of their solids and as wide as those
    /// across, with their head as drawn over them where it stands higher, as the eye sees it; none where the camera
    /// follows nobody, the picture leaves them out, or they stand at or behind the near plane.
    static std::optional<Figure> FollowedFigure(const Camera& camera) {
        const Object* followed = camera.follows.Get();
        if (!followed || LeftOutOfThePicture(camera, *followed))
            return std::nullopt;
        std::optional<std::pair<Vec3, Vec3>> box;
        for (const Ref<Collider>& solid : followed->GetComponents<Collider>()) {
            if (!solid->IsActiveAndEnabled() || solid->IsTrigger())
                continue;
            const Collider::Extent extent = solid->Bounds();
            const Vec3 low = extent.center - extent.extents, high = extent.center + extent.extents;
            box = box ? std::pair{glm::min(box->first, low), glm::max(box->second, high)} : std::pair{low, high};
        }
        if (!box)
            return std::nullopt;
        const Object& eye = camera.GetObject();
        const Vec3 middle = (box->first + box->second) / 2.0f - camera.Position();
        const float depth = glm::dot(middle, eye.Forward());
        if (depth <= camera.nearClip)
            return std::nullopt;
        const float halfUp = (box->second.y - box->first.y) / 2,
                    across = std::max(box->second.x - box->first.x, box->second.z - box->first.z) / 2;
        const auto seen = [&](float up) {
            const Vec3 at = middle + Axis::Up * up;
            return Vec2(glm::dot(at, eye.Right()), glm::dot(at, eye.Up())) / depth;
        };
        const Vec2 foot = seen(-halfUp), top = seen(halfUp), aside(across / depth, 0);
        // How low the feet show, each point seen at its own depth: under the middle and at the front, which looking
        // down stands lower.
        float toes = std::numeric_limits<float>::max();
        const Vec3 sole = middle - Axis::Up * halfUp;
        for (const Vec3& at : {sole, sole - Normalized(Flattened(eye.Forward())) * across})
            if (const float there = glm::dot(at, eye.Forward()); there > camera.nearClip)
                toes = std::min(toes, glm::dot(at, eye.Up()) / there);
        if (toes == std::numeric_limits<float>::max())
            toes = foot.y;
        Figure figure{
            .low = glm::min(foot, top) - aside, .high = glm::max(foot, top) + aside, .depth = depth, .toes = toes};
        // Hair, a hood or a helm rises over the solids: a name just over them lay across the head and read as theirs.
        const auto [crown, head] = DrawnHead(*followed);
        if (crown > box->second.y) {
            Vec2 over = seen(halfUp + crown - box->second.y);
            const Vec2 breadth(head / depth, 0);
            // As high as the hair stands on the screen in the pose held, where the figure is bent.
            std::optional<float> bent;
            for (const Ref<SkinnedMeshRenderer>& piece : followed->GetComponentsInChildren<SkinnedMeshRenderer>())
                if (const std::shared_ptr<const Mesh>& mesh = piece->GetMesh(); mesh && piece->IsActiveAndEnabled())
                    if (const std::optional<float> up = BentTopSeen(camera, *piece, *mesh))
                        bent = bent ? std::max(*bent, *up) : *up;
            if (bent && *bent > top.y)
                over.y = *bent;
            figure.head = std::pair{glm::min(top, over) - breadth, glm::max(top, over) + breadth};
        }
        return figure;
    }

    /// The height of the top of what a figure draws as it stands, hat or hair and all, and half the breadth of the
    /// piece that reaches it: the highest of its skinned pieces as they are made, placed where each is. The lowest
    /// float where it draws none.
    static std::pair<float, float> DrawnHead(const Object& figure) {
        std::pair<float, float> head{std::numeric_limits<float>::lowest(), 0};
        for (const Ref<SkinnedMeshRenderer>& piece : figure.GetComponentsInChildren<SkinnedMeshRenderer>()) {
            const std::shared_ptr<const Mesh>& mesh = piece->GetMesh();
            if (!mesh || !piece->IsActiveAndEnabled())
                continue;
            const Object& at = piece->GetObject();
            const Vec3 low = at.TransformPoint(mesh->boundsMin), high = at.TransformPoint(mesh->boundsMax);
            const float top = std::max(low.y, high.y);
            if (top > head.first)
                head = {top, std::max(std::abs(high.x - low.x), std::abs(high.z - low.z)) / 2};
        }
        return head;
    }

    /// How high on the camera's plane at one metre the top of a skinned piece stands as its animator bends it now,
    /// each vertex seen where it is: a figure stands lower in its idle pose than as it is made, and the top of its
    /// bounds, seen at the depth of its middle, stood a pixel or two over its drawn hair. Only the vertices in the top
    /// tenth of the piece as made are bent, where the head stays in any pose that stands; none where nothing bends it.
    static std::optional<float> BentTopSeen(const Camera& camera, const SkinnedMeshRenderer& piece, const Mesh& mesh) {
        const Ref<Animator> animator = piece.GetComponentInParents<Animator>();
        if (!mesh.skeleton || !animator || mesh.vertices.empty())
            return std::nullopt;
        const std::span<const Mat4> skin = animator->SkinMatrices(*mesh.skeleton);
        const Mat4 placed = animator->GetObject().WorldMatrix();
        const Object& eye = camera.GetObject();
        const float near = mesh.boundsMax.y - (mesh.boundsMax.y - mesh.boundsMin.y) / 10;
        std::optional<float> top;
        for (const MeshVertex& vertex : mesh.vertices) {
            if (vertex.position.y < near)
                continue;
            Vec4 bent(0);
            for (int i = 0; i < 4; ++i)
                bent += vertex.weights[i] * (skin[vertex.bones[i]] * Vec4(vertex.position, 1));
            const Vec3 at = Vec3(placed * Vec4(Vec3(bent), 1)) - camera.Position();
            const float depth = glm::dot(at, eye.Forward());
            if (depth <= camera.nearClip)
                continue;
            const float up = glm::dot(at, eye.Up()) / depth;
            top = top ? std::max(*top, up) : up;
        }
        return top;
    }

    /// Moves each label that rides over a spaced canvas as far on the screen as that one slid this frame.
    static void RideWithTheirCanvases(const Camera& camera) {
        const Object& eye = camera.GetObject();
        for (const Ref<GoesUnderCovers>& label : Service<Roster<GoesUnderCovers>>().Members()) {
            if (!label->ridesWith || (label->ridesWith->Slid() == Vec2(0) && label->ridesWith->riderMoved == Vec2(0)))
                continue;
            Object& object = label->GetObject();
            const float depth = glm::dot(object.Position() - eye.Position(), eye.Forward());
            if (depth <= 0)
                continue;
            const Vec2 moved = (label->ridesWith->Slid() + label->ridesWith->riderMoved) * depth;
            object.SetPosition(object.Position() + eye.Right() * moved.x + eye.Up() * moved.y);
        }
    }

    /// Whether `canvas` stands over the top of its wearer's head where a cover of the display lies over that, or over
    /// the middle of the head, with only a hat's tip showing over the cover: the name over it reads as the cover's,
    /// or as whatever stands beside. A beast's back is taken where it is drawn, not at a standing body's height.
    static bool OverAHeadThatACoverHides(const Camera& camera, const Seen& canvas, const Covers& covers, Vec2 edge,
                                         Vec2 pixels) {
        const CanvasSpacing& spacing = *canvas.spacing;
        const float crown = StepsDownTo(spacing);
        const std::optional<Vec2> head = BodyOnThePlane(camera, spacing, crown);
        if (!head || std::abs(head->x - canvas.center.x) > canvas.half.x)
            return false;
        const auto hidden = [&](Vec2 onThePlane) {
            const Vec2 at = (onThePlane / edge * 0.5f + 0.5f) * pixels;
            return UnderACover(at, at, covers);
        };
        if (hidden(*head))
            return true;
        const std::optional<Vec2> middle =
            spacing.crown > 0 ? BodyOnThePlane(camera, spacing, crown - HeadHeight / 2) : std::nullopt;
        return middle && hidden(*middle);
    }

    /// How tall a head stands, from the chin to its top, in a body's own measure.
    static constexpr float HeadHeight = 0.25f;

    /// Sets where the wearers of the canvases in view stand, as `wearers` holds them.
    void FindTheWearers(const Camera& camera, const std::vector<Seen>& seen) {
        wearers.clear();
        for (const Seen& canvas : seen) {
            const CanvasSpacing& spacing = *canvas.spacing;
            const Ref<Object> owner = spacing.GetObject().Parent();
            const std::optional<Vec2> feet = BodyOnThePlane(camera, spacing, 0, -spacing.bodyRadius),
                                      top = BodyOnThePlane(camera, spacing, spacing.Crown(), spacing.bodyRadius);
            if (owner && feet && top)
                wearers.push_back({owner, glm::min(*feet, *top), glm::max(*feet, *top)});
        }
    }

    /// Whether `canvas`, which names a body, set aside at `at` lies across the figure of someone other than its own
    /// wearer.
    static bool AcrossSomeoneElse(const Seen& canvas, Vec2 at) {
        const Ref<Object> own = canvas.spacing->GetObject().Parent();
        return canvas.spacing->bodyMiddle > 0 && std::ranges::any_of(Service<Rule>().wearers, [&](const Wearer& other) {
                   return other.who != own && at.x - canvas.half.x < other.high.x &&
                          at.x + canvas.half.x > other.low.x && at.y - canvas.half.y < other.high.y &&
                          at.y + canvas.half.y > other.low.y;
               });
    }

    /// How far aside from where it rests over its wearer's head a canvas that names a body may slide and still read
    /// as theirs: as far as its middle half keeps the head, or, over someone drawn wider than that (close by), as far
    /// as its middle stays over their body and head; never so far that the head is left under its last letters, where
    /// a name far off would stand over nobody.
    static float ReachOverTheBody(const Camera& camera, const Seen& canvas) {
        const CanvasSpacing& spacing = *canvas.spacing;
        const std::optional<Vec2> middle = BodyOnThePlane(camera, spacing, spacing.Crown()),
                                  side = BodyOnThePlane(camera, spacing, spacing.Crown(), spacing.bodyRadius);
        const float body = middle && side ? std::abs(side->x - middle->x) : 0;
        // The body's half width and, past it, a head's (a third of it) to either side.
        return std::min(canvas.half.x, std::max(canvas.half.x / 2, body * 4 / 3));
    }

    /// Slides a canvas that an end of a cover lies over beside it, the shorter way, so that it still reads as the
    /// name of what it stands over: one that names a body as far as `ReachOverTheBody` (over a beast whose body lies
    /// along its length, as far as its middle stays over the beast as drawn), and any other as far as that place stays
    /// within its middle half; but not onto a nearer one, nor within the gap beside it that tells two names
    /// apart, nor into another cover or an edge; with `byTheHead`, one that names a body may go on as far as some of
    /// its wearer's head stays under its end. Where that is not enough, it stays, to go under the cover. `byTheRound`
    /// lets a round cover wider than the canvas count its round rather than its square.
    static void SlideBeside(const Camera& camera, Seen& canvas, float rests, std::span<const Seen> nearer,
                            const Covers& covers, Vec2 room, Vec2 edge, Vec2 pixels, bool byTheRound,
                            bool byTheHead = false) {
        const float start = canvas.center.x;
        const bool namesABody = canvas.spacing->bodyMiddle > 0;
        const float from = namesABody ? rests : start,
                    reach = namesABody ? ReachOverTheBody(camera, canvas) : canvas.half.x / 2;
        const float toPlane = 2 * edge.x / pixels.x;
        // Over someone, some of the head under its end is enough: by a panel's side far off, the name that the
        // panel's edge pushes a hair past the head's middle still reads as theirs.
        const std::optional<Vec2> head = namesABody && byTheHead ? HeadAcross(camera, *canvas.spacing) : std::nullopt;
        const auto overTheHead = [&](float x) {
            return head && x - canvas.half.x <= head->y && x + canvas.half.x >= head->x;
        };
        // Over a beast whose body lies along its length, its room reaches past its flanks and over its back: past
        // where its middle half keeps the place where it rests, it goes only as far as its middle stays over the beast
        // as drawn, or it reads as the grass's beside it.
        const Ref<Object> owner = canvas.spacing->GetObject().Parent();
        const Ref<CapsuleCollider> lying = namesABody && owner ? LyingBody(*owner) : nullptr;
        const std::optional<Vec2> drawn =
            lying ? DrawnAcross(camera, *canvas.spacing, lying->Center().y - lying->Radius()) : std::nullopt;
        const auto overTheBody = [&](float x) {
            if (!lying)
                return std::abs(x - from) <= reach;
            return std::abs(x - from) <= canvas.half.x / 2 || (drawn && x >= drawn->x && x <= drawn->y);
        };
        const auto within = [&](float x) { return (overTheBody(x) || overTheHead(x)) && std::abs(x) <= room.x; };
        const auto clearAt = [&](float x) {
            if (canvas.UnderACover(covers, Vec2(x, canvas.center.y), edge, pixels))
                return false;
            return std::ranges::none_of(
                nearer, [&](const Seen& other) { return Crowds(canvas, Vec2(x, canvas.center.y), other); });
        };
        std::optional<float> best;
        const float across = std::max(canvas.half.x, canvas.Above().x);
        const auto rowOnScreen = [&](float y) { return (y / edge.y * 0.5f + 0.5f) * pixels.y; };
        const float bottom = rowOnScreen(canvas.center.y - canvas.half.y),
                    top = rowOnScreen(canvas.center.y + canvas.half.y + std::max(canvas.Above().y, 0.0f));
        for (const CoversWorldLabels::Shown& cover : covers) {
            if (!canvas.Meets(cover, canvas.center, edge, pixels))
                continue;
            // Clear of it on either side, by a few pixels: of its square, or, under the side of a round one wider
            // than itself (the minimap), of the round where it stands at the canvas's height, as the rim rises off the
            // corner of its square there; what stands on top of it, narrower, may need less. Along the top or the
            // bottom edge, and beside a round button narrower than itself, its square counts, as for the marker that
            // may stand over it.
            constexpr float Clearance = 4;
            const bool wider = cover.max.x - cover.min.x > (canvas.half.x / edge.x) * pixels.x;
            const auto [left, right] =
                byTheRound && wider ? cover.SidesOver(bottom, top) : std::pair{cover.min.x, cover.max.x};
            for (const float half : {canvas.half.x, canvas.Above().x, across}) {
                if (half <= 0)
                    continue;
                const float low = ((start - half) / edge.x * 0.5f + 0.5f) * pixels.x,
                            high = ((start + half) / edge.x * 0.5f + 0.5f) * pixels.x;
                for (const float x :
                     {start + (left - high - Clearance) * toPlane, start + (right - low + Clearance) * toPlane})
                    if (within(x) && clearAt(x) && (!best || std::abs(x - start) < std::abs(*best - start)))
                        best = x;
            }
        }
        if (best)
            canvas.center.x = *best;
    }

    /// Moves a canvas that an edge of the screen, or a panel along it, has pushed back onto a nearer one beside
    /// that, the shorter way, so that two names kept to an edge read as two and not as one; no further than the two
    /// widths together from where it stood, so that it still stands by what it names, and not onto another nearer
    /// one, under a cover or past the edge. Where there is no such room, as over a crowd, it steps away from that edge
    /// past the nearer ones that it lies on, keeping the gap that tells two names one over the other apart, and looks
    /// again for room beside those it meets there, though from the top no lower than its wearer's middle: where that
    /// leaves it on a nearer one, it stays and says so.
    static bool SpreadBeside(const Camera& camera, Seen& canvas, std::span<const Seen> nearer, const Covers& covers,
                             Vec2 room, Vec2 edge, Vec2 pixels) {
        // On one, or within the gap over it that tells two names apart; along the edge, a few pixels beside one tell
        // them apart, as a wider gap there would take a name of a crowd too far from its wearer.
        constexpr float Gap = 4;
        const float gap = Gap * 2 * edge.x / pixels.x, start = canvas.center.x;
        const auto onto = [&](float x, const Seen& other) {
            return Crowds(canvas, Vec2(x, canvas.center.y), other, gap);
        };
        const auto ontoOne = [&](float x) {
            return std::ranges::any_of(nearer, [&](const Seen& other) { return onto(x, other); });
        };
        const bool fromTheTop = canvas.center.y > 0;
        const float lowest = fromTheTop ? LowestFromTheTop(camera, canvas, edge) : -edge.y, startY = canvas.center.y;
        const auto clearAt = [&](float x) {
            const Vec2 at(x, canvas.center.y);
            return std::abs(x) <= room.x && !ontoOne(x) &&
                   !UnderACover(((at - canvas.half) / edge * 0.5f + 0.5f) * pixels,
                                ((at + canvas.half) / edge * 0.5f + 0.5f) * pixels, covers);
        };
        // Each step passes at least one nearer canvas, and never comes back to it.
        for (std::size_t steps = 0; steps <= nearer.size() && ontoOne(start); ++steps) {
            std::optional<float> best;
            for (const Seen& other : nearer) {
                if (other.spacing->OutOfSight())
                    continue;
                const float apart = canvas.HalfWidth() + other.HalfWidth() + gap;
                for (const float x : {other.center.x - apart, other.center.x + apart})
                    if (std::abs(x - start) <= apart + gap && clearAt(x) &&
                        (!best || std::abs(x - start) < std::abs(*best - start)))
                        best = x;
            }
            if (best) {
                canvas.center.x = *best;
                return true;
            }
            // Past those that it lies on where it stands now, to see what room the next row leaves.
            const float before = canvas.center.y;
            float past = before;
            for (const Seen& other : nearer) {
                if (!onto(start, other))
                    continue;
                const float apart = std::min(canvas.half.y, other.half.y);
                past = fromTheTop ? std::min(past, other.Bottom() - apart - canvas.half.y - canvas.over.y)
                                  : std::max(past, other.Top() + apart + canvas.half.y);
            }
            canvas.center.y = std::clamp(past, -room.y, room.y);
            if (canvas.center.y < lowest) {
                canvas.center = Vec2(start, startY);
                return false;
            }
            if (canvas.center.y == before)
                return true;
        }
        return true;
    }

    /// Whether a canvas rests above the top of the screen, or below its bottom, within its sides, over someone who
    /// stands in the picture before the eye, their feet under that top edge or over that bottom edge: the eye is then
    /// so close, or so low, that the name's place is above the picture while its wearer fills it, or so close over
    /// them, looking down, that it lies below the picture's foot beyond their head.
    static bool BeyondAnEdgeOverItsWearer(const Camera& camera, const Seen& canvas, Vec2 edge) {
        if (std::abs(canvas.center.y) <= edge.y || std::abs(canvas.center.x) > edge.x)
            return false;
        const Ref<Object> owner = canvas.spacing->GetObject().Parent();
        if (!owner || AtOrBehindTheEye(camera, *owner))
            return false;
        const Vec3 offset = owner->Position() - camera.Position();
        const float feet = glm::dot(offset, camera.GetObject().Up()) / glm::dot(offset, camera.GetObject().Forward());
        return canvas.center.y > 0 ? feet < edge.y : feet > -edge.y;
    }

    /// Whether the bottom edge cuts a canvas over someone whose head lies under that edge, out of the picture, as
    /// the view passes close by a townsperson: slid in, it would read as a name over the grass or the buttons there.
    static bool CutByTheBottomUnderWhichItsWearerStands(const Camera& camera, const Seen& canvas, Vec2 edge) {
        if (canvas.Bottom() >= -edge.y)
            return false;
        const std::optional<float> head = HeadOnThePlane(camera, *canvas.spacing);
        return head && *head < -edge.y;
    }

    /// How low a canvas kept to the top of the screen may come down, in the camera's plane at one metre: to the
    /// middle of its wearer, where their body is known, so that a name over someone far off, small at the top of the
    /// picture, does not end up at their feet; else, and over one who fills half the picture's height or more, the
    /// eye close by them, to the bottom edge.
    static float LowestFromTheTop(const Camera& camera, const Seen& canvas, Vec2 edge) {
        const Ref<Object> owner = canvas.spacing->GetObject().Parent();
        if (!owner || canvas.spacing->bodyMiddle <= 0)
            return -edge.y;
        const float scale = owner->WorldScale().y;
        const auto onThePlane = [&](float height) -> std::optional<float> {
            const Vec3 at = owner->Position() + Axis::Up * (height * scale) - camera.Position();
            const float depth = glm::dot(at, camera.GetObject().Forward());
            if (depth <= camera.nearClip)
                return std::nullopt;
            return glm::dot(at, camera.GetObject().Up()) / depth;
        };
        const std::optional<float> feet = onThePlane(0), middle = onThePlane(canvas.spacing->bodyMiddle),
                                   top = onThePlane(2 * canvas.spacing->bodyMiddle);
        if (!feet || !middle || !top || *top - *feet >= edge.y)
            return -edge.y;
        return *middle;
    }

    /// Steps a canvas kept to the top or the bottom of the screen, whichever it stands nearer, off the panels along
    /// that edge which lie over it, so that it shows at that edge of the open picture over its wearer, as the edge
    /// itself keeps it whole. From the top it steps no lower than the middle of a wearer whose body is known: a
    /// name under the buttons there over someone far off, small at the top of the picture, stood at their feet.
    static void StepOffThePanelsAlongTheEdge(const Camera& camera, Seen& canvas, const Covers& covers, Vec2 edge,
                                             Vec2 pixels) {
        const auto toPlane = [&](Vec2 pixel) { return (pixel / pixels - 0.5f) * 2.0f * edge; };
        const bool atTheTop = canvas.center.y > 0;
        const float apart = 2 * edge.y / pixels.y, start = canvas.center.y;
        const float lowest = atTheTop ? LowestFromTheTop(camera, canvas, edge) : -edge.y;
        // A panel that reaches past its middle from that edge is over it. Each step may bring it to one that reaches
        // further, as the portrait's level hangs below its bars.
        for (std::size_t steps = 0; steps <= covers.size(); ++steps) {
            const auto over = std::ranges::find_if(covers, [&](const CoversWorldLabels::Shown& cover) {
                return canvas.Meets(cover, canvas.center, edge, pixels) &&
                       (atTheTop ? toPlane(cover.max).y > canvas.center.y : toPlane(cover.min).y < canvas.center.y);
            });
            if (over == covers.end())
                return;
            canvas.center.y = atTheTop ? toPlane(over->min).y - canvas.half.y - canvas.Above().y - apart
                                       : toPlane(over->max).y + canvas.half.y + apart;
            if (canvas.center.y < lowest) {
                canvas.center.y = start;
                return;
            }
        }
    }

    /// Marks each world label that a cover lies over where the camera draws it now, as it will be drawn, and each that
    /// rides over a canvas that is not shown: a mark over a name reads with the name, and alone names nothing.
    static void CoverLabels(const Camera& camera, const Covers& covers) {
        for (const Ref<GoesUnderCovers>& label : Service<Roster<GoesUnderCovers>>().Members()) {
            if (label->ridesWith && label->ridesWith->OutOfSight()) {
                label->covered = true;
                continue;
            }
            if (covers.empty())
                continue;
            Object& object = label->GetObject();
            if (!DrawnInTheWorld(camera, object))
                continue;
            const std::optional<std::pair<Vec2, Vec2>> drawn = DrawnArea(camera, object);
            label->covered = drawn && UnderACover(drawn->first, drawn->second, covers);
        }
    }

    /// The highest that a canvas may stand for the room kept on top of it to be whole under the top edge and under
    /// each cover above it, so that the mark set there stands over it rather than beside it.
    static float RoomFitsUnder(const Seen& canvas, const Covers& covers, Vec2 edge, Vec2 pixels) {
        const Vec2 above = canvas.Above();
        if (above.y <= 0)
            return std::numeric_limits<float>::max();
        const auto toPlane = [&](Vec2 pixel) { return (pixel / pixels - 0.5f) * 2.0f * edge; };
        const float across = std::max(canvas.half.x, above.x);
        float top = edge.y;
        for (const auto& [low, high, round, object] : covers) {
            const Vec2 from = toPlane(low), to = toPlane(high);
            if (from.x < canvas.center.x + across && to.x > canvas.center.x - across &&
                from.y >= canvas.center.y + canvas.half.y && from.y < canvas.center.y + canvas.half.y + above.y)
                top = std::min(top, from.y);
        }
        // A pixel clear, as touching counts.
        return top - canvas.half.y - above.y - 2 * edge.y / pixels.y;
    }

    /// How high on the camera's plane at one metre the top of the head of the one whom `spacing` names shows as
    /// drawn, with what they wear on it (`crown`); none for a canvas that names no body, or one whose owner is at or
    /// behind the near plane.
    static std::optional<float> HeadOnThePlane(const Camera& camera, const CanvasSpacing& spacing) {
        return HeightOnThePlane(camera, spacing, spacing.Crown());
    }

    /// The top of the body that `spacing` names, over its feet in its own measure: the back of one whose collider lies
    /// along its length, as a four-legged beast's does, else the top of the head as drawn.
    static float TopOfTheBody(const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        if (const Ref<CapsuleCollider> lying = owner ? LyingBody(*owner) : nullptr)
            return lying->Center().y + lying->Radius();
        return spacing.Crown();
    }

    /// The solid capsule of `owner` that lies along its length, as a four-legged beast's body does; none for one who
    /// stands upright. A trigger is a reach round someone, not their body, however it lies.
    static Ref<CapsuleCollider> LyingBody(const Object& owner) {
        for (const Ref<CapsuleCollider>& capsule : owner.GetComponents<CapsuleCollider>())
            if (!capsule->IsTrigger() && capsule->Along() != CapsuleCollider::Direction::Y)
                return capsule;
        return nullptr;
    }

    /// How low on the camera's plane at one metre the belly of a beast whose body lies along its length shows, under
    /// the lower of its two ends; none for one who stands upright, or whose trunk reaches to or behind the near plane.
    static std::optional<float> BellyOnThePlane(const Camera& camera, const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        const Ref<CapsuleCollider> lying = owner ? LyingBody(*owner) : nullptr;
        if (!lying)
            return std::nullopt;
        const float scale = owner->WorldScale().y;
        const Vec3 middle = owner->TransformPoint(lying->Center());
        const Vec3 along =
            owner->Rotation() * (lying->Along() == CapsuleCollider::Direction::Z ? Axis::Forward : Axis::Right);
        const float thick = lying->Radius() * scale;
        const Vec3 end = along * std::max(lying->Height() * scale / 2 - thick, 0.0f);
        const Object& eye = camera.GetObject();
        std::optional<float> belly;
        for (const Vec3& point : {middle - end, middle + end}) {
            const Vec3 at = point - Axis::Up * thick - camera.Position();
            const float depth = glm::dot(at, eye.Forward());
            if (depth - thick <= camera.nearClip)
                return std::nullopt;
            const float seen = glm::dot(at, eye.Up()) / depth;
            belly = belly ? std::min(*belly, seen) : seen;
        }
        return belly;
    }

    /// Whether a canvas over a beast whose body lies along its length, with its middle across at `x`, has under its
    /// middle half some of what the picture shows of the beast as drawn from its belly up, head and rump and all,
    /// which `edge` bounds: it reads as the beast's there, however far it slid.
    static bool OverTheBeastInThePicture(const Camera& camera, const Seen& canvas, float x, Vec2 edge) {
        const Ref<Object> owner = canvas.spacing->GetObject().Parent();
        const Ref<CapsuleCollider> lying = owner ? LyingBody(*owner) : nullptr;
        if (!lying)
            return false;
        const std::optional<Vec2> drawn = DrawnAcross(camera, *canvas.spacing, lying->Center().y - lying->Radius());
        return drawn && std::min(drawn->y, edge.x) > x - canvas.half.x / 2 &&
               std::max(drawn->x, -edge.x) < x + canvas.half.x / 2;
    }

    /// How far over the top of its wearer a canvas may stand, in the wearer's own height on the screen.
    static constexpr float FloatsOver = 1.5f;

    /// Whether a canvas's lower edge stands higher over the top of the body that it names than half as far again as
    /// that body stands tall, on the camera's plane: so far over it, it reads as nobody's.
    static bool FloatsOffItsWearer(const Camera& camera, const Seen& canvas) {
        const CanvasSpacing& spacing = *canvas.spacing;
        const std::optional<float> top = HeightOnThePlane(camera, spacing, TopOfTheBody(spacing)),
                                   feet = HeightOnThePlane(camera, spacing, 0);
        return top && feet && canvas.center.y - canvas.half.y - *top > FloatsOver * (*top - *feet);
    }

    /// How high on the camera's plane at one metre the place `height` over the feet of the one whom `spacing` names
    /// shows, in the body's own measure; none as for `BodyOnThePlane`.
    static std::optional<float> HeightOnThePlane(const Camera& camera, const CanvasSpacing& spacing, float height) {
        const std::optional<Vec2> at = BodyOnThePlane(camera, spacing, height);
        return at ? std::optional(at->y) : std::nullopt;
    }

    /// Where on the camera's plane at one metre a point of the body of the one whom `spacing` names shows, `height`
    /// over their feet and `aside` to the view's right, both in the body's own measure; none for a canvas that names
    /// no body, or a point at or behind the near plane.
    static std::optional<Vec2> BodyOnThePlane(const Camera& camera, const CanvasSpacing& spacing, float height,
                                              float aside = 0) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        if (spacing.bodyMiddle <= 0 || !owner)
            return std::nullopt;
        const Object& eye = camera.GetObject();
        const float scale = owner->WorldScale().y;
        const Vec3 at =
            owner->Position() + Axis::Up * (height * scale) + eye.Right() * (aside * scale) - camera.Position();
        const float depth = glm::dot(at, eye.Forward());
        if (depth <= camera.nearClip)
            return std::nullopt;
        return Vec2(glm::dot(at, eye.Right()), glm::dot(at, eye.Up())) / depth;
    }

    /// Steps a canvas that stands over someone, and that the display's panels still lie over, down under them with
    /// what it carries, so far as its foot stays over the top of its wearer's head as drawn, hat and all, or a beast's
    /// back (`StepsDownTo`), and it lands on no nearer one, nor within the gap over or beside one, nor past the bottom
    /// edge; where that is not enough, it stays, to go under the panel: a name stepped lower lies across its wearer's
    /// hat, hair or face, near or far.
    static void StepUnderTheCovers(const Camera& camera, Seen& canvas, std::span<const Seen> nearer,
                                   const Covers& covers, Vec2 room, Vec2 edge, Vec2 pixels) {
        const std::optional<float> head = HeightOnThePlane(camera, *canvas.spacing, FootUnderACover(*canvas.spacing));
        if (!head)
            return;
        // A pixel clear of it, as a feather's tip in its wearer's idle sway rises a hair over the top given.
        const float lowest = std::max(*head + canvas.half.y + 2 * edge.y / pixels.y, -room.y);
        const auto toPlane = [&](Vec2 pixel) { return (pixel / pixels - 0.5f) * 2.0f * edge; };
        const float apart = 4 * 2 * edge.y / pixels.y, start = canvas.center.y;
        // What rides on it comes down to stand just over it, as the room under a panel is short.
        const Vec2 carried = canvas.carried;
        const float closing = canvas.carried.y > 0 ? std::max(canvas.carriedGap - apart, 0.0f) : 0;
        canvas.carried.y -= closing;
        const auto giveUp = [&] {
            canvas.center.y = start;
            canvas.carried = carried;
        };
        // Each step takes it under one more panel, as one that hangs below another.
        for (std::size_t steps = 0; steps <= covers.size(); ++steps) {
            const auto over = std::ranges::find_if(covers, [&](const CoversWorldLabels::Shown& cover) {
                return canvas.Meets(cover, canvas.center, edge, pixels);
            });
            if (over == covers.end())
                break;
            canvas.center.y = toPlane(over->min).y - apart - canvas.half.y - canvas.Above().y;
            if (canvas.center.y < lowest) {
                giveUp();
                return;
            }
        }
        // Just over a nearer one, the two would read as one name of two lines.
        const bool onANearer =
            std::ranges::any_of(nearer, [&](const Seen& other) { return Crowds(canvas, canvas.center, other); });
        if (onANearer || canvas.UnderACover(covers, canvas.center, edge, pixels) || canvas.center.y == start)
            giveUp();
        else
            canvas.spacing->riderMoved = Vec2(0, -closing);
    }

    /// How low, over the feet in the body's own measure, a canvas stepped down under a panel may bring its foot: over
    /// one whose body lies along its length, as a beast's does, as low as the middle of its trunk, so that the plate
    /// lies on its back and reads as its own, rather than leave a beast in plain sight just under the panel unnamed;
    /// over one who stands upright, no lower than the top of the head as drawn (`StepsDownTo`), where it would lie
    /// across the hair or the face.
    static float FootUnderACover(const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        const float top = StepsDownTo(spacing);
        if (const Ref<CapsuleCollider> lying = owner ? LyingBody(*owner) : nullptr)
            return std::min(lying->Center().y, top);
        return top;
    }

    /// How low, over the feet in the body's own measure, a canvas stepped down under a panel may bring its foot: to
    /// the `crown` given, or where none is, to the top of the body as its pieces are drawn where that stands lower
    /// than a bare head's place, as a boar's back does under twice its middle.
    static float StepsDownTo(const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        if (spacing.crown > 0 || !owner)
            return spacing.Crown();
        const float top = DrawnHead(*owner).first;
        const float scale = owner->WorldScale().y;
        if (top == std::numeric_limits<float>::lowest() || scale <= 0)
            return spacing.Crown();
        return std::clamp((top - owner->Position().y) / scale, spacing.bodyMiddle, spacing.Crown());
    }

    /// How far across the camera's plane at one metre what the wearer of `spacing` draws from `from` up, in their own
    /// measure, reaches, from its left (x) to its right (y), each vertex where its animator bends it now, as for
    /// `BentTopSeen`, or as made where nothing bends it; none where nothing is drawn there, or it stands at or behind
    /// the near plane.
    static std::optional<Vec2> DrawnAcross(const Camera& camera, const CanvasSpacing& spacing, float from) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        if (!owner)
            return std::nullopt;
        const Object& eye = camera.GetObject();
        const float scale = owner->WorldScale().y;
        const float lowest = owner->Position().y + from * scale;
        std::optional<Vec2> span;
        for (const Ref<SkinnedMeshRenderer>& piece : owner->GetComponentsInChildren<SkinnedMeshRenderer>()) {
            const std::shared_ptr<const Mesh>& mesh = piece->GetMesh();
            if (!mesh || !piece->IsActiveAndEnabled())
                continue;
            const Ref<Animator> animator = piece->GetComponentInParents<Animator>();
            const bool bent = mesh->skeleton && animator;
            const std::span<const Mat4> skin = bent ? animator->SkinMatrices(*mesh->skeleton) : std::span<const Mat4>();
            const Mat4 placed = bent ? animator->GetObject().WorldMatrix() : piece->GetObject().WorldMatrix();
            for (const MeshVertex& vertex : mesh->vertices) {
                Vec4 at(vertex.position, 1);
                if (bent) {
                    Vec4 sum(0);
                    for (int i = 0; i < 4; ++i)
                        sum += vertex.weights[i] * (skin[vertex.bones[i]] * at);
                    at = Vec4(Vec3(sum), 1);
                }
                const Vec3 point(placed * at);
                if (point.y < lowest)
                    continue;
                const Vec3 seen = point - camera.Position();
                const float depth = glm::dot(seen, eye.Forward());
                if (depth <= camera.nearClip)
                    return std::nullopt;
                const float x = glm::dot(seen, eye.Right()) / depth;
                span = span ? Vec2(std::min(span->x, x), std::max(span->y, x)) : Vec2(x);
            }
        }
        return span;
    }

    /// How far across the camera's plane at one metre the wearer's head reaches at its top, from left (x) to right
    /// (y): a third of the body's half width to each side, as a head is narrower than the shoulders, and a hat's brim
    /// does not make it wider.
    static std::optional<Vec2> HeadAcross(const Camera& camera, const CanvasSpacing& spacing) {
        const float crown = spacing.Crown(), side = spacing.bodyRadius / 3;
        const std::optional<Vec2> left = BodyOnThePlane(camera, spacing, crown, -side),
                                  right = BodyOnThePlane(camera, spacing, crown, side);
        if (!left || !right)
            return std::nullopt;
        return Vec2(std::min(left->x, right->x), std::max(left->x, right->x));
    }

    /// Whether the column of the head that `canvas` names, as wide as the head, stands wholly under it with its middle
    /// at `at`.
    static bool HeadUnder(const Camera& camera, const Seen& canvas, Vec2 at) {
        const std::optional<Vec2> head = HeadAcross(camera, *canvas.spacing);
        return head && head->x >= at.x - canvas.half.x && head->y <= at.x + canvas.half.x;
    }

    /// Sets a canvas over someone close by, whom a panel leaves no place over nor stepped down to over the head,
    /// level beside the head instead, its top with the top of the head (or, where a panel hides that top, just under
    /// the panel beside the face), and its end a few pixels off what of its wearer is drawn across its rows, or just
    /// clear of a panel that hides that side of them, on the side nearer the
    /// middle of the screen first, wherever that is clear of the panels, of the nearer ones, of the screen's edges and
    /// of the figures of others there, on whom it reads as theirs (a name just past a panel over the legs of someone
    /// beyond), but not under a round one. Whether it could; where it could not, it stays, to go under the panel.
    static bool StandBesideTheHead(const Camera& camera, Seen& canvas, std::span<const Seen> nearer,
                                   const Covers& covers, Vec2 room, Vec2 edge, Vec2 pixels) {
        const CanvasSpacing& spacing = *canvas.spacing;
        // The top of the head as drawn, or of a beast's back where that is lower.
        const float crown = StepsDownTo(spacing);
        const std::optional<Vec2> top = BodyOnThePlane(camera, spacing, crown);
        const std::optional<float> feet = HeightOnThePlane(camera, spacing, 0);
        if (!top || !feet || top->y <= *feet)
            return false;
        // Not under a round one, the minimap or a round button: a name that finds no place over the head there goes.
        if (std::ranges::any_of(covers, [&](const CoversWorldLabels::Shown& cover) {
                return cover.round && canvas.Meets(cover, canvas.center, edge, pixels);
            }))
            return false;
        const float perUnit = (top->y - *feet) / crown;
        // A plate over one whose head as drawn is not given, as a training dummy, whose arms and target stand out
        // beside its head, keeps its end touching the head's column: past them, or past a panel over the head, it
        // stands over what is beside its wearer and reads as nobody's. A townsperson's shoulders are their own.
        const std::optional<Vec2> head = HeadAcross(camera, spacing);
        if (!head)
            return false;
        // Where a panel hides the top of the head and the face shows under it, first just under the panel, level
        // with the face and touching it: level with the top, just past the panel, it stood a hand or more off the
        // head of someone a few strides off with their hair behind the pinned quests' box. Else its top with the
        // head's.
        const std::optional<float> byTheFace = UnderTheCoverOverTheHead(canvas, *top, perUnit, covers, edge, pixels);
        if (byTheFace && StandBesideTheHeadAt(camera, canvas, *byTheFace, true, *top, *head, crown, perUnit, nearer,
                                              covers, room, edge, pixels))
            return true;
        return StandBesideTheHeadAt(camera, canvas, top->y - canvas.half.y, false, *top, *head, crown, perUnit, nearer,
                                    covers, room, edge, pixels);
    }

    /// Where a canvas set beside a head whose top a cover of the display hides stands just under that cover, in the
    /// camera's plane at one metre, with what rides on it, so long as its foot stays over the chin: lower, beside the
    /// neck or the chest, it reads as nobody's. None where no cover hides the top of the head.
    static std::optional<float> UnderTheCoverOverTheHead(const Seen& canvas, Vec2 top, float perUnit,
                                                         const Covers& covers, Vec2 edge, Vec2 pixels) {
        const Vec2 at = (top / edge * 0.5f + 0.5f) * pixels;
        const auto over = std::ranges::find_if(
            covers, [&](const CoversWorldLabels::Shown& cover) { return !cover.round && cover.Meets(at, at); });
        if (over == covers.end())
            return std::nullopt;
        const float apart = 2 * edge.y / pixels.y;
        const float y = (over->min.y / pixels.y - 0.5f) * 2 * edge.y - apart - canvas.half.y - canvas.Above().y;
        if (y - canvas.half.y < top.y - HeadHeight * perUnit)
            return std::nullopt;
        return y;
    }

    /// Sets `canvas` level beside the head with its middle at the height `y`, as `StandBesideTheHead` does; by the face
    /// under a cover, its end touching what the figure draws there. Whether it could.
    static bool StandBesideTheHeadAt(const Camera& camera, Seen& canvas, float y, bool byTheFace, Vec2 top, Vec2 head,
                                     float crown, float perUnit, std::span<const Seen> nearer, const Covers& covers,
                                     Vec2 room, Vec2 edge, Vec2 pixels) {
        const CanvasSpacing& spacing = *canvas.spacing;
        // What it draws across the rows that the name stands by, from its foot up.
        const std::optional<Vec2> across =
            DrawnAcross(camera, spacing, crown - (top.y - (y - canvas.half.y)) / perUnit);
        if (!across)
            return false;
        const float gap = BesideGap * 2 * edge.x / pixels.x, first = top.x > 0 ? -1.0f : 1.0f;
        const bool touchesTheHead = spacing.crown <= 0;
        const float farthest = byTheFace ? gap : 2 * canvas.half.y;
        const bool inSight = FigureShowsBesideTheCovers(camera, spacing, covers, edge, pixels);
        for (const float side : {first, -first}) {
            Vec2 there(side > 0 ? across->y + gap + canvas.half.x : across->x - gap - canvas.half.x, y);
            // Where a panel lies there, as one that hides that side of the figure, it stands just past the panel
            // instead, so long as some of the figure shows and its end is no farther off what the figure draws
            // there than its own height.
            if (inSight)
                there.x = ClearOfTheCoversAside(canvas, there, side, covers, edge, pixels);
            const float off = side > 0 ? there.x - canvas.half.x - across->y : across->x - (there.x + canvas.half.x);
            const float offTheHead = side > 0 ? there.x - canvas.half.x - head.y : head.x - (there.x + canvas.half.x);
            // Whole on the screen, with what rides on it.
            if (off > farthest + 1e-5f || (touchesTheHead && offTheHead > gap + 1e-5f) || std::abs(there.x) > room.x ||
                std::abs(there.y) > room.y || there.y + canvas.half.y + canvas.Above().y > edge.y ||
                canvas.UnderACover(covers, there, edge, pixels) || AcrossSomeoneElse(canvas, there) ||
                std::ranges::any_of(nearer, [&](const Seen& one) { return Crowds(canvas, there, one); }))
                continue;
            canvas.center = there;
            return true;
        }
        return false;
    }

    /// Where `canvas` at `at` stands once moved towards `side` (1 right, -1 left) just clear of each cover that it
    /// meets there, a few pixels off its side; at itself where it meets none.
    static float ClearOfTheCoversAside(const Seen& canvas, Vec2 at, float side, const Covers& covers, Vec2 edge,
                                       Vec2 pixels) {
        constexpr float Clearance = 4;
        // Each step clears one more cover, as one that stands beside another.
        for (std::size_t steps = 0; steps <= covers.size(); ++steps) {
            const auto met = std::ranges::find_if(
                covers, [&](const CoversWorldLabels::Shown& cover) { return canvas.Meets(cover, at, edge, pixels); });
            if (met == covers.end())
                break;
            const float sideOf = (side > 0 ? met->max.x + Clearance : met->min.x - Clearance) / pixels.x;
            at.x = (sideOf - 0.5f) * 2 * edge.x + side * canvas.half.x;
        }
        return at.x;
    }

    /// Whether some of the figure of the one whom `spacing` names, from the feet to the top of the head as drawn and
    /// as wide as its body, stands clear of every cover: one wholly behind a panel has nothing beside it to name.
    static bool FigureShowsBesideTheCovers(const Camera& camera, const CanvasSpacing& spacing, const Covers& covers,
                                           Vec2 edge, Vec2 pixels) {
        const std::optional<Vec2> feetLeft = BodyOnThePlane(camera, spacing, 0, -spacing.bodyRadius),
                                  topRight = BodyOnThePlane(camera, spacing, spacing.Crown(), spacing.bodyRadius);
        if (!feetLeft || !topRight)
            return false;
        const auto toScreen = [&](Vec2 seen) { return (seen / edge * 0.5f + 0.5f) * pixels; };
        const Vec2 low = toScreen(glm::min(*feetLeft, *topRight)), high = toScreen(glm::max(*feetLeft, *topRight));
        return std::ranges::none_of(covers, [&](const CoversWorldLabels::Shown& cover) {
            return glm::all(glm::lessThanEqual(cover.min, low)) && glm::all(glm::greaterThanEqual(cover.max, high));
        });
    }

    /// Where there is no room on top of a shown canvas for what rides on it, as a quest's mark over a name that the
    /// display's panels leave no room over, sets it level beside the canvas instead, on the side nearer the middle of
    /// the screen first, so that the name still tells that its wearer has a quest; where neither side has room, it
    /// stays, to go under the panel, and the name shows alone.
    static bool SetWhatItCarriesBeside(Seen& canvas, const Covers& covers, Vec2 edge, Vec2 clearance, Vec2 pixels) {
        if (canvas.spacing->riderMoved != Vec2(0) || canvas.carried.y <= canvas.carriedGap)
            return false;
        // A few pixels apart, so that the mark reads as the name's own and not as a letter of it.
        const float gap = BesideGap * 2 * edge.x / pixels.x;
        const auto toScreen = [&](Vec2 seen) { return (seen / edge * 0.5f + 0.5f) * pixels; };
        const float first = canvas.center.x > 0 ? -1.0f : 1.0f;
        // Nor on its own wearer, as beside a name level with the head, on the head's side: on a hat or a face it
        // reads as a mark on them.
        const Ref<Object> own = canvas.spacing->GetObject().Parent();
        const auto onTheWearer = [&](Vec2 low, Vec2 high) {
            return std::ranges::any_of(Service<Rule>().wearers, [&](const Wearer& wearer) {
                return wearer.who == own && low.x < wearer.high.x && high.x > wearer.low.x && low.y < wearer.high.y &&
                       high.y > wearer.low.y;
            });
        };
        for (const float side : {first, -first}) {
            const Vec2 rider = canvas.riderHalf,
                       at(canvas.center.x + side * (canvas.half.x + gap + rider.x), canvas.center.y);
            if (glm::any(glm::greaterThan(glm::abs(at) + rider, edge - clearance)) ||
                UnderACover(toScreen(at - rider), toScreen(at + rider), covers) ||
                (own && onTheWearer(at - rider, at + rider)))
                continue;
            canvas.spacing->riderMoved =
                Vec2(at.x - canvas.center.x - canvas.riderAcross, -(canvas.half.y + canvas.carriedGap + rider.y));
            return true;
        }
        return false;
    }

    /// Sets the room that each label riding over a canvas in view takes on top of it where both rest, as the
    /// camera draws them now.
    static void MeasureRiders(const Camera& camera, std::vector<Seen>& seen, Vec2 edge, Vec2 pixels) {
        for (const Ref<GoesUnderCovers>& label : Service<Roster<GoesUnderCovers>>().Members()) {
            if (!label->ridesWith)
                continue;
            const auto under = std::ranges::find(seen, label->ridesWith, &Seen::spacing);
            if (under == seen.end())
                continue;
            Object& object = label->GetObject();
            if (!DrawnInTheWorld(camera, object))
                continue;
            const std::optional<std::pair<Vec2, Vec2>> drawn = DrawnArea(camera, object);
            if (!drawn)
                continue;
            const auto toPlane = [&](Vec2 pixel) { return (pixel / pixels - 0.5f) * 2.0f * edge; };
            Vec2 low = toPlane(drawn->first), high = toPlane(drawn->second);
            float gap = low.y - (under->center.y + under->half.y);
            // One that keeps its size on the screen nearer than some distance, as a quest's mark does, keeps the room
            // over the canvas that it has there too: framed close, as in a talk, the mark still stands just over the
            // name rather than at its height in the world, drawn ever further above it.
            if (const Ref<Canvas> own = object.GetComponent<Canvas>(); own && gap > 0) {
                const float depth = glm::dot(object.Position() - camera.Position(), camera.GetObject().Forward());
                const float closing = gap * (1 - own->GrowthSeenFrom(camera.GetObject()));
                if (closing > 0 && depth > 0) {
                    object.SetPosition(object.Position() - camera.GetObject().Up() * (closing * depth));
                    low.y -= closing;
                    high.y -= closing;
                    gap -= closing;
                }
            }
            under->riderHalf = (high - low) / 2.0f;
            under->riderAcross = (low.x + high.x) / 2 - under->center.x;
            under->riderAcrossTop = std::max(under->riderAcrossTop, -gap);
            under->carriedGap = under->carried.y > 0 ? std::min(under->carriedGap, gap) : std::max(gap, 0.0f);
            under->carried = glm::max(
                under->carried, Vec2(std::max(std::abs(low.x - under->center.x), std::abs(high.x - under->center.x)),
                                     high.y - (under->center.y + under->half.y)));
        }
    }

    /// Where the widgets under a world canvas are drawn by the camera, in pixels from the bottom left, as turned as
    /// they stand; none if it draws none.
    static std::optional<std::pair<Vec2, Vec2>> DrawnArea(const Camera& camera, Object& object) {
        WidgetTree tree;
        tree.Add(object, nullptr, &camera);
        if (tree.Entries().empty())
            return std::nullopt;
        Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const WidgetTree::Entry& entry : tree.Entries()) {
            const Appearance& look = entry.appearance;
            for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
                const Vec2 at(camera.WorldToScreen(Vec3(look.frame * Vec4(corner * look.size / 2.0f, 0, 1))));
                low = glm::min(low, at);
                high = glm::max(high, at);
            }
        }
        return std::pair{low, high};
    }

    /// Whether a canvas is hidden changes slowly, and the lines cast to find it out are dear. So of those on the
    /// screen, each is tried again in turn, the longest untried first, so that none goes more than `turns` frames
    /// untried; and one is tried at once when it comes on the screen or when it or the eye has jumped since it was.
    /// One whose lines would be cast again as they were, since neither the eye nor it has moved more than `still`
    /// nor turned across it, among solids of its `hiddenBy` that have not changed since, keeps its last answer and
    /// takes no turn; once that no longer holds, it is tried within `turns` frames, as the others are.
    static void LookBehind(const Camera& camera, const std::vector<Seen>& seen) {
        constexpr std::uint64_t turns = 4;
        constexpr float jump = 1, still = 0.05f;
        const std::uint64_t frame = Time().frame;
        const Vec3 from = camera.Position();
        const std::vector<const Object*> leftOut = LeftOutBy(camera);
        const auto tryNow = [&](const Seen& canvas) {
            CanvasSpacing& spacing = *canvas.spacing;
            spacing.behind = IsHidden(camera, canvas);
            spacing.triedFrame = frame;
            spacing.triedFrom = from;
            spacing.triedAt = spacing.GetObject().Position();
            spacing.triedAcross = Across(camera, canvas);
            spacing.triedSolids = Physics::SolidChanges(HidingLayers(camera, spacing));
            spacing.triedThrough = camera.seenThroughTo;
            spacing.triedLeftOut = leftOut;
            spacing.dueSince = 0;
        };
        const auto unchanged = [&](const Seen& canvas) {
            const CanvasSpacing& spacing = *canvas.spacing;
            return Distance(from, spacing.triedFrom) <= still &&
                   Distance(spacing.GetObject().Position(), spacing.triedAt) <= still &&
                   Distance(Across(camera, canvas), spacing.triedAcross) <= still &&
                   Physics::SolidChanges(HidingLayers(camera, spacing)) == spacing.triedSolids &&
                   spacing.triedThrough == camera.seenThroughTo && spacing.triedLeftOut == leftOut;
        };
        std::vector<const Seen*> waiting;
        std::uint64_t onScreen = 0;
        for (const Seen& canvas : seen) {
            CanvasSpacing& spacing = *canvas.spacing;
            if (spacing.hiddenBy == LayerMask() || canvas.away)
                continue;
            const bool jumped = spacing.onScreenFrame + 1 != frame || Distance(from, spacing.triedFrom) > jump ||
                                Distance(spacing.GetObject().Position(), spacing.triedAt) > jump;
            spacing.onScreenFrame = frame;
            if (jumped) {
                ++onScreen;
                tryNow(canvas);
            } else if (unchanged(canvas)) {
                spacing.dueSince = 0;
            } else {
                ++onScreen;
                if (spacing.dueSince == 0)
                    spacing.dueSince = frame;
                waiting.push_back(&canvas);
            }
        }
        // As many as keep every one that waits within its turns, and at least a share of those that take turns.
        const auto dueBy = [&](const Seen* canvas) { return canvas->spacing->dueSince + turns - 1; };
        std::uint64_t due = (onScreen + turns - 1) / turns;
        for (std::uint64_t ahead = 0; ahead < turns; ++ahead) {
            const auto count = static_cast<std::uint64_t>(
                std::ranges::count_if(waiting, [&](const Seen* canvas) { return dueBy(canvas) <= frame + ahead; }));
            due = std::max(due, (count + ahead) / (ahead + 1));
        }
        due = std::min<std::uint64_t>(due, waiting.size());
        std::ranges::partial_sort(
            waiting, waiting.begin() + static_cast<std::ptrdiff_t>(due), {},
            [](const Seen* canvas) { return std::pair(canvas->spacing->dueSince, canvas->spacing->triedFrame); });
        for (std::size_t i = 0; i < due; ++i)
            tryNow(*waiting[i]);
        for (const Seen& canvas : seen)
            if (canvas.spacing->onScreenFrame == frame)
                canvas.spacing->hidden = canvas.spacing->behind;
    }

    /// The layers of what can hide it: its `hiddenBy`, and over someone, that of the one whom the view follows.
    static LayerMask HidingLayers(const Camera& camera, const CanvasSpacing& spacing) {
        if (spacing.bodyMiddle > 0 && camera.follows)
            return spacing.hiddenBy | LayerMask::Of(camera.follows->Layer());
        return spacing.hiddenBy;
    }

    /// Half its width on the screen, as a line across it in the world, along which its wording is tried.
    static Vec3 Across(const Camera& camera, const Seen& canvas) {
        return camera.GetObject().Right() * (canvas.half.x * canvas.depth);
    }

    /// Whether the camera leaves `object` out of its picture, with what it stands under.
    static bool LeftOutOfThePicture(const Camera& camera, const Object& object) {
        const std::vector<const Object*> left = LeftOutBy(camera);
        for (const Object* at = &object; at; at = at->Parent().Get())
            if (std::ranges::find(left, at) != left.end())
                return true;
        return false;
    }

    /// What the camera leaves out of its picture, with everything under each.
    static std::vector<const Object*> LeftOutBy(const Camera& camera) {
        std::vector<const Object*> left;
        for (const Ref<Object>& one : {camera.hidden, camera.seenPast})
            if (one)
                left.push_back(&*one);
        for (const Ref<Object>& one : camera.sceneryLeftOut)
            left.push_back(&*one);
        return left;
    }

    /// Whether something of `layers` that the picture draws stands between the camera and `to`, or of `before` (one
    /// whose body stands before what is behind it, whatever its layer): what it leaves out, as a house or a stall that
    /// the view looks through, a bonfire left out whole, a banner beside the eye or the one whom it has closed in on,
    /// hides nothing (`LeftOutAt`); nor, where `to` lies inside `own`, does anything beyond the first of its solids
    /// met. A line `thick` round is met as well by what it passes within that of; one moved `aside` runs beside the
    /// line from the eye, from the eye's place so moved to `to` so moved.
    static bool IsLineBlocked(const Camera& camera, Vec3 to, LayerMask layers, const Object* own = nullptr,
                              const Object* before = nullptr, float thick = 0, Vec3 aside = Vec3(0)) {
        const Vec3 from = camera.Position() + aside;
        to += aside;
        const float length = Distance(from, to);
        if (length <= 0)
            return false;
        const auto under = [](const Collider& collider, const Object* one) {
            for (const Object* object = &collider.GetObject(); one && object; object = object->Parent().Get())
                if (object == one)
                    return true;
            return false;
        };
        // Others of the layer of `before` that `layers` leaves out are looked through.
        const auto hides = [&](const RaycastHit& hit) {
            return (layers.Contains(hit.collider->GetObject().Layer()) || under(*hit.collider, before)) &&
                   !LeftOutAt(camera, *hit.collider, hit.point, to);
        };
        const LayerMask cast = before ? layers | LayerMask::Of(before->Layer()) : layers;
        // Most lines meet nothing, or first something that the picture draws, and are cast once; only past what it
        // leaves out are all that they meet asked for, nearest first.
        const Vec3 way = (to - from) / length;
        const std::optional<RaycastHit> first = Physics::SphereCast(from, thick, way, length, cast, Triggers::Ignore);
        if (!first || under(*first->collider, own))
            return false;
        if (hides(*first))
            return true;
        for (const RaycastHit& hit : Physics::SphereCastAll(from, thick, way, length, cast, Triggers::Ignore)) {
            if (under(*hit.collider, own))
                return false;
            if (hides(hit))
                return true;
        }
        return false;
    }

    /// Whether what stands in its `hiddenBy` hides it from the camera: one over someone, when nothing of them can be
    /// seen; one over nothing, when half its width or more is hidden in one piece, as a wall or a house's corner does,
    /// where it rests. That way is tried at five places across it, from end to end; a post or a branch, which blocks
    /// one or two of them, leaves it whole.
    static bool IsHidden(const Camera& camera, const Seen& canvas) {
        const LayerMask layers = canvas.spacing->hiddenBy;
        if (layers == LayerMask())
            return false;
        // Over someone, it goes only with them: their name shows while they can be seen, though an awning or the
        // eaves stand between the eye and the place over their head.
        if (canvas.spacing->bodyMiddle > 0 && canvas.spacing->GetObject().Parent())
            return IsBodyHidden(camera, *canvas.spacing);
        return IsWordingHidden(camera, canvas);
    }

    /// Whether nothing of what it names can be seen: the lines from the camera to points inside its body (its middle,
    /// both its sides as the eye sees them, near its top, and for a body that lies along its length its two ends) are
    /// all blocked, or all but fewer than `seenAlong` of them.
    static bool IsBodyHidden(const Camera& camera, const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        if (spacing.bodyMiddle <= 0 || !owner)
            return false;
        // The points lie inside the body: a line that meets it first sees it, and someone standing before it, in
        // `hiddenBy` as the others are, hides it, as does the one whom the view follows, who stands nearest the eye.
        const Object* followed = camera.follows.Get();
        const int needed = std::max(spacing.seenAlong, 1);
        int seen = 0;
        const auto sees = [&](Vec3 point) {
            return Reaches(camera, point, spacing.hiddenBy, owner.Get(), followed) && ++seen >= needed;
        };
        return std::ranges::none_of(PointsInTheBody(camera, spacing, *owner), sees);
    }

    /// Half the width of the narrowest gap, across the picture, through which a line reaches a body: one that threads
    /// a narrower gap between two things, as between the two barrels of a heap of goods, sees a sliver of the body
    /// that names nothing that can be made out.
    static constexpr float halfTheNarrowestGap = 0.12f;

    /// Whether the line from the eye to `point` reaches it, and not through a gap narrower than the narrowest that
    /// counts: a line that passes only on one side of what it grazes, as past a stone's edge or over a chest's lid,
    /// still does. Most lines, met by nothing as thick as that gap, or first by the body itself, are cast once.
    static bool Reaches(const Camera& camera, Vec3 point, LayerMask layers, const Object* own, const Object* before) {
        const auto blocked = [&](float thick, Vec3 aside) {
            return IsLineBlocked(camera, point, layers, own, before, thick, aside);
        };
        if (!blocked(halfTheNarrowestGap, Vec3(0)))
            return true;
        if (blocked(0, Vec3(0)))
            return false;
        const Vec3 across = camera.GetObject().Right() * halfTheNarrowestGap;
        return !blocked(0, -across) || !blocked(0, across);
    }

    /// Where the lines that look for a named body go: round the middle of an upright one, and in its head where its
    /// `crown` says how high that is; within the collider of one that lies along its length, as a four-legged beast's
    /// does, on its flanks as the eye sees them, its back and towards its two ends. Such a body is lower and narrower
    /// than its room, and points round the room's middle lay in the air beside its flanks and over its back, which a
    /// line past a stone or over a bush reached with nothing of the beast in sight.
    static std::vector<Vec3> PointsInTheBody(const Camera& camera, const CanvasSpacing& spacing, const Object& owner) {
        // A young one, drawn smaller than its kind, is as much lower and narrower.
        const float scale = owner.WorldScale().y;
        const Vec3 right = camera.GetObject().Right();
        if (const Ref<CapsuleCollider> lying = LyingBody(owner)) {
            const Vec3 middle = owner.TransformPoint(lying->Center());
            const Vec3 along =
                owner.Rotation() * (lying->Along() == CapsuleCollider::Direction::Z ? Axis::Forward : Axis::Right);
            const float thick = lying->Radius() * scale;
            const Vec3 end = along * std::max(lying->Height() * scale / 2 - thick, 0.0f);
            const Vec3 across = right * (thick * 0.75f);
            return {middle,       middle - across, middle + across, middle + Axis::Up * (thick * 0.75f),
                    middle - end, middle + end};
        }
        const float height = spacing.bodyMiddle * scale;
        const Vec3 middle = owner.Position() + Axis::Up * height;
        const Vec3 across = right * (spacing.bodyRadius * scale * 0.75f);
        const Vec3 top = middle + Axis::Up * (height * 0.75f);
        std::vector<Vec3> points{middle, middle - across, middle + across, top};
        if (spacing.triedAcrossTheTop)
            points.insert(points.end(), {top - across, top + across});
        // Where the top of the head is known, and stands higher, one in the head as well: over the shoulders of one
        // nearer, a head and a hat can show with everything lower hidden.
        const float crown = spacing.crown * scale, below = height * 1.75f;
        if (crown > below)
            points.push_back(owner.Position() + Axis::Up * ((crown + below) / 2));
        return points;
    }

    static bool IsWordingHidden(const Camera& camera, const Seen& canvas) {
        const LayerMask layers = canvas.spacing->hiddenBy;
        const Vec3 resting = canvas.spacing->GetObject().Position();
        const Vec3 across = Across(camera, canvas);
        const auto blocked = [&](float share) { return IsLineBlocked(camera, resting + across * share, layers); };
        // Three blocked in a row always take in the middle one, so most plates, in the open, cost one line.
        if (!blocked(0))
            return false;
        const bool left = blocked(-0.5f), right = blocked(0.5f);
        return (left && right) || (left && blocked(-1)) || (right && blocked(1));
    }

    /// Puts every canvas back where it rests, and returns those in view, keeping how each was laid out.
    static std::vector<Seen> Look(const Camera& camera) {
        LaidOut& laidOut = Service<LaidOut>();
        laidOut.trees.clear();
        laidOut.frame = Time().frame;
        laidOut.camera = &camera;
        std::vector<Seen> seen;
        for (const Ref<CanvasSpacing>& spacing : Service<Roster<CanvasSpacing>>().Members()) {
            spacing->GetObject().SetLocalPosition(spacing->RestingFor(camera));
            spacing->slid = Vec2(0);
            spacing->riderMoved = Vec2(0);
            spacing->outOfSight = spacing->covered = spacing->hidden = spacing->underANearer = false;
            // Laid out where it is kept for drawing, and only once it is known to be in view.
            const auto keep = [&]() -> WidgetTree& {
                return laidOut.trees
                    .emplace_back(std::piecewise_construct, std::forward_as_tuple(&spacing->GetObject()),
                                  std::forward_as_tuple())
                    .second;
            };
            if (const std::optional<Seen> one = SeenBy(camera, spacing, keep)) {
                seen.push_back(*one);
            } else {
                // At or behind the near plane it would be drawn cut and larger than the screen.
                spacing->outOfSight = AtOrBehindTheEye(camera, spacing->GetObject());
            }
        }
        return seen;
    }

    /// Whether what the canvas stands over is at or behind the near plane, though the canvas itself is before it: the
    /// view then looks up past something beside or behind the eye, and a name shown there would name nothing in sight.
    static bool OwnerBehindTheEye(const Camera& camera, const CanvasSpacing& spacing) {
        const Ref<Object> owner = spacing.GetObject().Parent();
        return owner && AtOrBehindTheEye(camera, *owner);
    }

    /// Whether what the canvas names, where its body is known, lies wholly outside the picture, as a boar right before
    /// the eye under the picture's foot, whose plate over it stands in the picture: shown, it would name nothing there.
    static bool BodyOutOfThePicture(const Camera& camera, const CanvasSpacing& spacing, Vec2 edge) {
        if (spacing.bodyMiddle <= 0 || !spacing.GetObject().Parent())
            return false;
        Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const float height : {0.0f, spacing.bodyMiddle, 2 * spacing.bodyMiddle})
            for (const float side : {-spacing.bodyRadius, spacing.bodyRadius})
                if (const std::optional<Vec2> onThePlane = BodyOnThePlane(camera, spacing, height, side)) {
                    low = glm::min(low, *onThePlane);
                    high = glm::max(high, *onThePlane);
                }
        return glm::any(glm::lessThan(high, -edge)) || glm::any(glm::greaterThan(low, edge));
    }

    static bool AtOrBehindTheEye(const Camera& camera, const Object& object) {
        return glm::dot(object.Position() - camera.Position(), camera.GetObject().Forward()) <= camera.nearClip;
    }
    /// Whether the object's canvas is drawn in the world this frame: one at or before the near plane is not drawn at
    /// all.
    static bool DrawnInTheWorld(const Camera& camera, const Object& object) {
        const Ref<Canvas> canvas = object.GetComponent<Canvas>();
        return canvas && canvas->IsActiveAndEnabled() && canvas->inWorld && !AtOrBehindTheEye(camera, object);
    }

    /// Where the camera sees the canvas as it stands, if it is in view, with its widgets laid out into the tree that
    /// `treeFor` gives, unless it holds them already; one that is not in view asks for none. They are listed only
    /// when drawn, from where the spacing has moved the canvas.
    template <class TreeFor>
    static std::optional<Seen> SeenBy(const Camera& camera, const Ref<CanvasSpacing>& spacing, TreeFor&& treeFor) {
        const Object& eye = camera.GetObject();
        Object& object = spacing->GetObject();
        const Ref<Canvas> canvas = object.GetComponent<Canvas>();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->inWorld)
            return std::nullopt;
        const Vec3 offset = object.Position() - camera.Position();
        const float depth = glm::dot(offset, eye.Forward());
        if (depth <= camera.nearClip || !canvas->WithinDrawDistance(camera))
            return std::nullopt;
        WidgetTree& tree = treeFor();
        const Vec2 size = tree.Empty() ? tree.AddUnlisted(object, nullptr) : tree.FirstSize();
        // Measured as it is drawn, at the scale of what it stands on as well: a young boar's plate is a quarter
        // narrower than a boar's, and its middle half as much narrower.
        const Vec2 scale(object.WorldScale());
        const Vec2 half = size * scale * (canvas->GrowthAt(depth) / canvas->unitsPerMetre / 2 / depth);
        const Vec2 center = Vec2(glm::dot(offset, eye.Right()), glm::dot(offset, eye.Up())) / depth;
        return Seen{spacing, depth, center, half};
    }
};

std::vector<CanvasSpacing::Area> CanvasSpacing::ShownAreas() {
    std::vector<Area> areas;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || camera->orthographic || App().IsServer())
        return areas;
    // From the camera's plane at one metre to pixels from the bottom left.
    const Vec2 edge = camera->HalfSizeAt(1), pixels = camera->PixelSize();
    const auto toScreen = [&](Vec2 seen) { return (seen / edge * 0.5f + 0.5f) * pixels; };
    // The plates were laid out to be spaced apart in this frame, and have only moved since.
    LaidOut& laidOut = Service<LaidOut>();
    for (const Ref<CanvasSpacing>& spacing : Service<Roster<CanvasSpacing>>().Members()) {
        if (spacing->OutOfSight())
            continue;
        std::optional<WidgetTree> fresh;
        const auto kept = laidOut.Kept(spacing->GetObject(), *camera);
        const auto treeFor = [&]() -> WidgetTree& { return kept ? kept->second : fresh.emplace(); };
        if (const std::optional<Rule::Seen> seen = Rule::SeenBy(*camera, spacing, treeFor))
            areas.push_back(
                {spacing->GetObject(), toScreen(seen->center - seen->half), toScreen(seen->center + seen->half)});
    }
    return areas;
}

const WidgetTree* CanvasSpacing::TakeLaidOut(const Object& canvas, const Camera& camera) {
    const auto kept = Service<LaidOut>().Kept(canvas, camera);
    if (!kept)
        return nullptr;
    kept->first = nullptr;
    kept->second.Refit(&camera);
    return &kept->second;
}

void CanvasSpacing::Style(Appearance& appearance) const {
    if (OutOfSight())
        appearance.alpha = 0;
}

Vec3 CanvasSpacing::RestingFor(const Camera& camera) const {
    const Ref<Canvas> canvas = GetObject().GetComponent<Canvas>();
    if (crown <= 0 || restingPosition.y <= crown || !canvas)
        return restingPosition;
    const Ref<Object> parent = GetObject().Parent();
    const Vec3 at = parent ? parent->TransformPoint(restingPosition) : restingPosition;
    const Object& eye = camera.GetObject();
    const float depth = glm::dot(at - eye.Position(), eye.Forward());
    // Behind the eye it is not drawn; it keeps the gap that its distance gives.
    const float growth = canvas->GrowthAt(depth > 0 ? depth : Distance(at, eye.Position()));
    if (growth >= 1)
        return restingPosition;
    return {restingPosition.x, crown + (restingPosition.y - crown) * growth, restingPosition.z};
}

void CanvasSpacing::OnStart() {
    restingPosition = GetObject().LocalPosition();
    started = true;
    OnEnable();
}

void CanvasSpacing::OnEnable() {
    if (!started || App().IsServer())
        return;
    Service<Rule>();
    Service<Roster<CanvasSpacing>>().Add(*this);
}

void CanvasSpacing::OnDisable() {
    if (started && !App().IsServer()) {
        Service<Roster<CanvasSpacing>>().Remove(*this);
        GetObject().SetLocalPosition(restingPosition);
        slid = Vec2(0);
        riderMoved = Vec2(0);
        outOfSight = covered = hidden = underANearer = false;
    }
}

std::vector<std::pair<Vec2, Vec2>> CoversWorldLabels::ShownAreas() {
    WidgetLooks looks;
    return ShownAreas(looks);
}

std::vector<std::pair<Vec2, Vec2>> CoversWorldLabels::ShownAreas(WidgetLooks& looks) {
    std::vector<std::pair<Vec2, Vec2>> areas;
    for (const Shown& cover : ShownCovers(looks))
        areas.emplace_back(cover.min, cover.max);
    return areas;
}

std::vector<CoversWorldLabels::Shown> CoversWorldLabels::ShownCovers(WidgetLooks& looks) {
    std::vector<Shown> covers;
    for (const Ref<CoversWorldLabels>& cover : Service<Roster<CoversWorldLabels>>().Members()) {
        const Appearance look = looks.Of(cover->GetObject());
        // A notice that has faded out, or not yet in, hides nothing.
        if (look.alpha < 0.05f)
            continue;
        const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
        covers.push_back(
            {glm::min(a, b) - cover->margin, glm::max(a, b) + cover->margin, cover->round, Ref(&cover->GetObject())});
    }
    return covers;
}

bool CoversWorldLabels::Shown::Meets(Vec2 low, Vec2 high) const {
    if (!(low.x < max.x && high.x > min.x && low.y < max.y && high.y > min.y))
        return false;
    if (!round)
        return true;
    // The point of the area nearest the middle of the round, in halves of the round's size.
    const Vec2 middle = (min + max) / 2.0f, half = (max - min) / 2.0f;
    const Vec2 nearest = (glm::clamp(middle, low, high) - middle) / half;
    return glm::dot(nearest, nearest) < 1;
}

std::pair<float, float> CoversWorldLabels::Shown::SidesOver(float low, float high) const {
    if (!round)
        return {min.x, max.x};
    const Vec2 middle = (min + max) / 2.0f, half = (max - min) / 2.0f;
    const float up = std::min(std::abs(std::clamp(middle.y, low, high) - middle.y) / half.y, 1.0f);
    const float across = half.x * std::sqrt(1 - up * up);
    return {middle.x - across, middle.x + across};
}

void GoesUnderCovers::Style(Appearance& appearance) const {
    if (covered)
        appearance.alpha = 0;
}

void GoesUnderCovers::OnEnable() {
    if (App().IsServer())
        return;
    if (!rests) {
        restingPosition = GetObject().LocalPosition();
        rests = true;
    }
    Service<CanvasSpacing::Rule>();
    Service<Roster<GoesUnderCovers>>().Add(*this);
}

void GoesUnderCovers::OnDisable() {
    if (!App().IsServer())
        Service<Roster<GoesUnderCovers>>().Remove(*this);
    if (ridesWith && rests)
        GetObject().SetLocalPosition(restingPosition);
    covered = false;
}

void CoversWorldLabels::OnEnable() {
    if (!App().IsServer())
        Service<Roster<CoversWorldLabels>>().Add(*this);
}

void CoversWorldLabels::OnDisable() {
    if (!App().IsServer())
        Service<Roster<CoversWorldLabels>>().Remove(*this);
}

}  // namespace engine
