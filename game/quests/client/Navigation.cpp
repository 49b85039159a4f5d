#include "game/quests/client/Navigation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>

#include "engine/base/Roster.h"
#include "engine/content/Layers.h"
#include "engine/content/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/FreeLookCamera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Layouts.h"
#include "engine/widgets/PointerEvents.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/player/client/PlayerCamera.h"
#include "game/quests/client/QuestIcon.h"
#include "game/ui/client/ClearPlace.h"
#include "game/ui/client/UI_GameHUD_Popup.h"

REGISTER_COMPONENT(Tavrin::Quests::Navigation);

namespace Tavrin::Quests {
namespace {

/// The corners of an object's widget in screen pixels, lower left and upper right.
std::pair<Vec2, Vec2> Corners(WidgetLooks& looks, Object& object) {
    const Appearance look = looks.Of(object);
    const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

/// What the marker shows about its centre, in pixels: half its width, or of the distance's where that is wider; how far
/// it reaches down, to the foot of the distance under it; and how far up.
struct Extent {
    float half, below, above;
};

using Block = std::pair<Vec2, Vec2>;

/// Adds each thing under `object` that a player sees or presses on the display, a button, a picture or words, as one
/// block with all that lies inside it. A picture filled to nothing, such as the shade of a cooldown that is not
/// running, shows nothing there.
void AddBlocksUnder(WidgetLooks& looks, const Object& object, const Object* skipped, std::vector<Block>& blocks) {
    for (const Ref<Object>& child : object.Children()) {
        if (!child->IsActiveSelf() || child.Get() == skipped)
            continue;
        const Ref<Label> words = child->GetComponent<Label>();
        const Ref<Image> picture = child->GetComponent<Image>();
        const bool pictureShown = picture && (picture->fill > 0 || picture->backing);
        if (!child->GetComponent<Pressable>() && !pictureShown && !(words && !words->text.empty())) {
            AddBlocksUnder(looks, *child, skipped, blocks);
            continue;
        }
        const Appearance look = looks.Of(*child);
        const Block corners = Corners(looks, *child);
        if (look.alpha > 0.05f && corners.first.x < corners.second.x && corners.first.y < corners.second.y)
            blocks.push_back(corners);
    }
}

/// Every block of the display: the portrait and the bars, the pinned quests, the buttons of the fight and along the
/// bottom, the experience bar, the minimap and the buttons beside it, the buttons for what is near, and the
/// see-through panels, the notices and the banners among them. The area that turns the view by touch lies behind it
/// all and is none.
std::vector<Block> DisplayBlocks(WidgetLooks& looks) {
    std::vector<Block> blocks;
    const UI_GameHUD_Popup& hud = HudView();
    if (hud.HUD && hud.HUD->GetObject().IsActive())
        AddBlocksUnder(looks, hud.HUD->GetObject(), hud.cameraRotate.Get(), blocks);
    for (const auto& cover : CoversWorldLabels::ShownAreas(looks))
        blocks.push_back(cover);
    return blocks;
}

/// Pixels kept between the marker, with its distance, and a block of the display, so that the two read apart.
constexpr float BlockClearance = 3;

/// Whether the marker at the pixel, with its distance, is whole on the screen, as far from its edges as `margin` at
/// its centre, across and up or down, and off every block.
bool ClearOf(const std::vector<Block>& blocks, Vec2 pixel, Extent extent, Vec2 margin) {
    const Vec2 screen = Service<Screen>().Size();
    if (pixel.x < margin.x || pixel.x > screen.x - margin.x || pixel.y < margin.y || pixel.y > screen.y - margin.y ||
        pixel.x - extent.half < 0 || pixel.x + extent.half > screen.x || pixel.y - extent.below < 0 ||
        pixel.y + extent.above > screen.y)
        return false;
    return std::ranges::none_of(blocks, [&](const Block& block) {
        return pixel.x - extent.half < block.second.x + BlockClearance &&
               pixel.x + extent.half > block.first.x - BlockClearance &&
               pixel.y - extent.below < block.second.y + BlockClearance &&
               pixel.y + extent.above > block.first.y - BlockClearance;
    });
}

/// The nearest place to the pixel where the marker, with its distance, is off every block of the display at once.
/// Moved off one block by the shortest way, it may land on another; so from each place that is not clear it tries
/// the ways off each block there, right, left, down and up, a few moves deep, and keeps the nearest place that is
/// clear of all. It looks no farther than `Reach` across or up, and only at the blocks within that; where nothing
/// there is clear, it stays. A move across counts `acrossCost` times its length, so that a marker whose place across
/// the screen tells the way, as for a target behind, rather goes up or down.
Vec2 KeptClearOfTheDisplay(const std::vector<Block>& all, Vec2 pixel, Extent extent, Vec2 margin, float acrossCost) {
    if (ClearOf(all, pixel, extent, margin))
        return pixel;
    constexpr float Reach = 420;
    const auto withinReach = [&](Vec2 place) {
        return glm::all(glm::lessThanEqual(glm::abs(place - pixel), Vec2(Reach)));
    };
    std::vector<Block> blocks;
    const Vec2 room = Vec2(Reach + extent.half, Reach + std::max(extent.below, extent.above)) + BlockClearance;
    for (const Block& block : all)
        if (glm::all(glm::lessThan(block.first, pixel + room)) &&
            glm::all(glm::greaterThan(block.second, pixel - room)))
            blocks.push_back(block);

    const auto away = [&](Vec2 place) { return glm::length((place - pixel) * Vec2(acrossCost, 1)); };
    constexpr int Moves = 4;
    constexpr std::size_t MostPlaces = 200;
    // Places are told apart to half a pixel.
    const auto key = [](Vec2 place) { return std::pair{RoundToInt(place.x * 2), RoundToInt(place.y * 2)}; };
    std::set<std::pair<int, int>> tried{key(pixel)};
    std::vector<Vec2> reached{pixel};
    std::optional<Vec2> nearest;
    const auto consider = [&](Vec2 place, std::vector<Vec2>& next) {
        if (tried.size() >= MostPlaces || !withinReach(place) || (nearest && away(place) >= away(*nearest)) ||
            !tried.insert(key(place)).second)
            return;
        if (ClearOf(blocks, place, extent, margin))
            nearest = place;
        else
            next.push_back(place);
    };
    const float gap = BlockClearance + 1;
    for (int move = 0; move < Moves && !reached.empty(); ++move) {
        std::vector<Vec2> next;
        for (const Vec2& from : reached)
            for (const auto& [low, high] : blocks) {
                if (from.x - extent.half >= high.x + BlockClearance || from.x + extent.half <= low.x - BlockClearance ||
                    from.y - extent.below >= high.y + BlockClearance || from.y + extent.above <= low.y - BlockClearance)
                    continue;
                consider({high.x + extent.half + gap, from.y}, next);
                consider({low.x - extent.half - gap, from.y}, next);
                consider({from.x, low.y - extent.above - gap}, next);
                consider({from.x, high.y + extent.below + gap}, next);
            }
        reached = std::move(next);
    }
    return nearest.value_or(pixel);
}

/// Pixels left between a name and the marker that stands on it or under it, so that the two read apart.
constexpr float NameClearance = 4;
/// Metres past the target within which another name still counts as beside it, and is kept clear of.
constexpr float BeyondTheTarget = 2;
/// Metres from the eye within which a marker held at an edge, or low for a goal behind, keeps off whoever stands there.
constexpr float AnyoneInThePicture = 40;

/// Where a canvas in the world shows on the screen, if it is shown: not too far off, nor where its place is off the
/// screen or behind the eye.
std::optional<CanvasSpacing::Area> ShownInTheWorld(const Ref<Object>& caption, const Camera& camera) {
    const Ref<Canvas> canvas = caption->GetComponent<Canvas>();
    if (!canvas || !canvas->WithinDrawDistance(camera))
        return std::nullopt;
    if (const Ref<CanvasSpacing> spacing = caption->GetComponent<CanvasSpacing>(); spacing && spacing->OutOfSight())
        return std::nullopt;
    const std::optional<ClearPlace::Box> shown = ClearPlace::InTheWorld(*caption);
    return shown ? std::optional(CanvasSpacing::Area{caption, shown->min, shown->max}) : std::nullopt;
}

/// Where a character's name shows on the screen, if the target wears one in the world that is shown. The marker's own
/// place, just over the head, is where the name stands, and from afar the name keeps its size on the screen; so the
/// marker, with the distance under it, rises just far enough to clear the name.
std::optional<CanvasSpacing::Area> NameOf(const Object& target, const Camera& camera) {
    const Ref<Object> caption = target.Find("Caption");
    return caption ? ShownInTheWorld(caption, camera) : std::nullopt;
}

/// Where the marks over townspeople who have a quest to offer show on the screen.
std::vector<CanvasSpacing::Area> QuestMarksShown(const Camera& camera) {
    std::vector<CanvasSpacing::Area> shown;
    for (const Ref<QuestIcon>& mark : Service<Roster<QuestIcon>>().Members())
        if (mark && mark->questIconNPC && mark->questIconNPC->IsActive() && mark->questIconTranform)
            if (const auto area = ShownInTheWorld(mark->questIconTranform, camera))
                shown.push_back(*area);
    return shown;
}

/// Moves the marker, with the distance under it, a little above every name plate on the screen that it would cover,
/// or a little below. It only goes one way, and so passes each plate once.
Vec2 ClearOfPlates(const std::vector<CanvasSpacing::Area>& plates, Vec2 pixel, Vec2 half, float reach, bool up) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const CanvasSpacing::Area& plate : plates) {
            if (pixel.x - half.x < plate.max.x && pixel.x + half.x > plate.min.x && pixel.y - reach < plate.max.y &&
                pixel.y + half.y > plate.min.y) {
                pixel.y = up ? plate.max.y + reach + NameClearance : plate.min.y - half.y - NameClearance;
                moved = true;
            }
        }
    }
    return pixel;
}

bool CoversAPlate(const std::vector<CanvasSpacing::Area>& plates, Vec2 pixel, Vec2 half, float reach) {
    return ClearOfPlates(plates, pixel, half, reach, true) != pixel;
}

/// Whether the marker at the pixel stands over the name, and not over what stands beside it.
bool OverTheName(const CanvasSpacing::Area& name, Vec2 pixel) {
    return pixel.x >= name.min.x && pixel.x <= name.max.x && pixel.y > name.max.y;
}

/// Whether the marker at the pixel stands level with the name and next to it, so that it reads as marking it.
bool BesideTheName(const CanvasSpacing::Area& name, Vec2 pixel, Extent extent) {
    const float gap = std::max(name.min.x - (pixel.x + extent.half), (pixel.x - extent.half) - name.max.x);
    return pixel.y - extent.below < name.max.y && pixel.y + extent.above > name.min.y && gap >= 0 && gap <= extent.half;
}

/// Pixels of room to spare over a name that a marker standing beside it needs before it goes back over it, so that a
/// name moving a little by the top edge or under the display does not flip the marker between the two.
constexpr float BackOverTheName = 12;

/// Where the marker stands, whether that is beside its target's name, and whether it stands there only without its
/// distance.
struct ByName {
    Vec2 pixel;
    bool beside = false;
    bool withoutDistance = false;
};

/// Whether one of the display's `panels` lies between the name and the marker at the pixel over it, as the pinned
/// quests' box between a name just under it and a marker put over the box: the two then read apart.
bool APanelBetween(const std::vector<Block>& panels, const CanvasSpacing::Area& name, Vec2 pixel, Extent extent) {
    const float low = name.max.y, high = pixel.y - extent.below;
    return std::ranges::any_of(panels, [&](const Block& panel) {
        return panel.first.y >= low && panel.second.y <= high && panel.first.x < pixel.x + extent.half &&
               panel.second.x > pixel.x - extent.half;
    });
}

/// The nearest place to the pixel clear of every block, the names among them, from which the marker still marks its
/// target's name: over it, with none of the display's `panels` between the two, or where the display or the top of
/// the screen leaves no room there, level with it on either side, rather than down on the body under it or up over
/// the panel; beside it, a quest's mark set level beside the name counts with the name (`besideOf`), so the marker
/// stands past the two; where neither side has room, just under the name. Where none is clear, the nearest clear
/// place, or the pixel. By a name the screen's edges
/// are kept clear of as the display is, rather than by the margin of a marker held at an edge. One that stood beside
/// the name last goes back over it only with room to spare there. Beside the name it never stands in `playersColumn`,
/// over the player's own head, where it would read as a mark on him rather than on the one whose name it stands by.
ByName ByTheName(std::vector<Block> blocks, const std::vector<Block>& panels,
                 const std::optional<CanvasSpacing::Area>& name, const std::optional<CanvasSpacing::Area>& besideOf,
                 Vec2 pixel, Extent extent, float margin, float acrossCost, bool wasBeside,
                 const std::optional<Block>& playersColumn) {
    if (!name)
        return {KeptClearOfTheDisplay(blocks, pixel, extent, Vec2(margin), acrossCost)};
    const Vec2 screen = Service<Screen>().Size();
    blocks.emplace_back(Vec2(-screen.x, screen.y), Vec2(2 * screen.x, 2 * screen.y));
    blocks.emplace_back(Vec2(-screen.x, -screen.y), Vec2(2 * screen.x, 0));
    const Vec2 edges(margin, 0);
    const Vec2 clear = KeptClearOfTheDisplay(blocks, pixel, extent, edges, acrossCost);
    if (OverTheName(*name, clear) && !APanelBetween(panels, *name, clear, extent) &&
        (!wasBeside || ClearOf(blocks, clear + Vec2(0, BackOverTheName), extent, edges)))
        return {clear};
    // The marker with its distance under it is centred on the name's height.
    const float level = (name->min.y + name->max.y) / 2 + (extent.below - extent.above) / 2;
    const auto besideIt = [&](Vec2 kept, const CanvasSpacing::Area& withItsMark) {
        std::optional<Vec2> beside;
        for (const float x :
             {withItsMark.max.x + extent.half + NameClearance, withItsMark.min.x - extent.half - NameClearance}) {
            const Vec2 place = KeptClearOfTheDisplay(blocks, {x, level}, extent, kept, acrossCost);
            const bool overThePlayer = playersColumn && !ClearOf({*playersColumn}, place, extent, Vec2(0));
            if (ClearOf(blocks, place, extent, kept) && BesideTheName(withItsMark, place, extent) && !overThePlayer &&
                (!beside || glm::distance(place, pixel) < glm::distance(*beside, pixel)))
                beside = place;
        }
        return beside;
    };
    if (const std::optional<Vec2> beside = besideIt(edges, besideOf ? *besideOf : *name))
        return {*beside, true};
    // Over one of the display's panels that stands over the name, as the pinned quests' box over a name just under
    // it, the marker reads as the panel's and the two apart. Where the screen's side leaves no room beside the name
    // at the marker's margin, it stands there whole on the screen, as the name beside it does; and where the quest's
    // mark level beside the name leaves none past it, on the name's other side.
    if (!OverTheName(*name, clear) || APanelBetween(panels, *name, clear, extent)) {
        for (const CanvasSpacing::Area& by : {besideOf ? *besideOf : *name, *name})
            if (const std::optional<Vec2> beside = besideIt(Vec2(extent.half, 0), by))
                return {*beside, true};
        // With no room beside either, as with the name level beside its wearer's head under the pinned quests' box
        // and its quest's mark past its other end by the screen's side, it stands just under the name, across its
        // middle and clear of the figure, rather than up over the panel or away on the open ground; without its
        // distance where only that would cross what stands lower, as the stick's ring.
        const Extent alone{extent.half, extent.above, extent.above};
        for (const Extent& asked : {extent, alone}) {
            const Vec2 under((name->min.x + name->max.x) / 2, name->min.y - NameClearance - asked.above);
            const Vec2 place = KeptClearOfTheDisplay(blocks, under, asked, edges, acrossCost);
            const float gap = name->min.y - (place.y + asked.above);
            if (place.x >= name->min.x && place.x <= name->max.x && gap >= 0 && gap <= 3 * NameClearance &&
                ClearOf(blocks, place, asked, edges))
                return {place, true, asked.below < extent.below};
        }
    }
    return {clear};
}

/// Where a body standing at `feet` shows on the screen, `middle` metres up to its waist and `radius` to a side: the
/// face and chest, from the top of the head down to the waist, and the legs, from there to the feet. The marker never
/// stands on either, as it would read as a mark on them, or where they stand. Two blocks, not one round the whole
/// figure: seen from above off the middle of the picture the feet lie farther in than the chest, and one box round both
/// would hold the marker off the place level beside the name. None for a body at or behind the near plane.
std::optional<std::array<Block, 2>> FigureAt(const Camera& camera, Vec3 feet, float middle, float radius) {
    const Object& eye = camera.GetObject();
    const Vec3 across = eye.Right() * radius;
    std::array<Block, 2> blocks;
    const std::array<std::pair<float, float>, 2> spans{std::pair{middle, 2 * middle}, std::pair{0.0f, middle}};
    for (std::size_t part = 0; part < spans.size(); ++part) {
        Block block{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (const float height : {spans[part].first, spans[part].second})
            for (const float side : {-1.0f, 1.0f}) {
                const Vec3 at = feet + Axis::Up * height + across * side;
                if (glm::dot(at - camera.Position(), eye.Forward()) <= camera.nearClip)
                    return std::nullopt;
                const Vec2 pixel(camera.WorldToScreen(at));
                block = {glm::min(block.first, pixel), glm::max(block.second, pixel)};
            }
        blocks[part] = block;
    }
    return blocks;
}

/// Where someone who wears a name spaced among the plates shows on the screen, as wide as the body. None for a target
/// that wears no such name.
std::optional<std::array<Block, 2>> FigureUnder(const Camera& camera, const Object& caption) {
    const Ref<CanvasSpacing> spacing = caption.GetComponent<CanvasSpacing>();
    const Ref<Object> owner = caption.Parent();
    if (!spacing || !owner || spacing->bodyMiddle <= 0)
        return std::nullopt;
    const float scale = owner->WorldScale().y;
    return FigureAt(camera, owner->Position(), spacing->bodyMiddle * scale, spacing->bodyRadius * scale);
}

/// The figures of the townsfolk standing within `metres` of the eye, named or not, as their bodies stand: a walker in
/// the street or a guard wears no name, and a marker drawn on one reads as a mark on them all the same. A body is one
/// standing upright, taller than it is wide, which a horse lying along its capsule is not. Those of `left` (the goal)
/// are not among them.
std::vector<std::array<Block, 2>> TownsfolkWithin(const Camera& camera, float metres, const Object& left) {
    std::vector<std::array<Block, 2>> figures;
    if (metres <= 0)
        return figures;
    for (const Ref<Collider>& body :
         Physics::OverlapSphere(camera.Position(), metres, Layers::Mask({"NPC"}), Triggers::Ignore)) {
        if (!body->GetComponent<CapsuleCollider>() || body->GetObject().IsWithin(left))
            continue;
        const Collider::Extent bounds = body->Bounds();
        const float middle = bounds.extents.y, radius = std::max(bounds.extents.x, bounds.extents.z);
        if (middle < 0.6f || middle < 2 * radius)
            continue;
        if (const auto figure = FigureAt(camera, bounds.center - Axis::Up * middle, middle, radius))
            figures.push_back(*figure);
    }
    return figures;
}

/// The figure of the target, under its name.
std::optional<std::array<Block, 2>> Figure(const Camera& camera, const Object& target) {
    const Ref<Object> caption = target.Find("Caption");
    return caption ? FigureUnder(camera, *caption) : std::nullopt;
}

/// The figure of someone other than the goal, as the marker keeps off it: wider on each side by the marker's `half`
/// width, so that a marker beside them reads apart from them rather than as a mark by their head; and
/// while the marker's own `place` lies on them, far wider on the side away from where the marker `stoodLast` by them,
/// and up over their head, so that it keeps the side that it came from, rather than leap across them as the goal passes
/// behind their middle, or stand over their head as a mark on them.
std::array<Block, 2> KeptOffAside(std::array<Block, 2> body, Vec2 place, std::optional<Vec2> stoodLast, float half) {
    const float left = std::min(body[0].first.x, body[1].first.x), right = std::max(body[0].second.x, body[1].second.x);
    // Only a side that it stood on by them last frame counts, not one from before the view or they moved far.
    const bool byThem = stoodLast && stoodLast->x > left - 3 * half && stoodLast->x < right + 3 * half &&
                        stoodLast->y > body[1].first.y && stoodLast->y < body[0].second.y + half;
    const bool behind = byThem && place.x > left && place.x < right && place.y < body[0].second.y;
    const float farther = right - left + 2 * half;
    for (Block& part : body) {
        part.first.x -= half;
        part.second.x += half;
        if (behind && stoodLast->x < (left + right) / 2)
            part.second.x += farther;
        else if (behind)
            part.first.x -= farther;
    }
    if (behind)
        body[0].second.y = std::numeric_limits<float>::max();
    return body;
}

/// Whether the picture leaves out what stands at the goal, as a standing stone beside the eye: the first thing that the
/// line from the eye to a metre over the goal meets is one that the picture does not draw. A marker over that place
/// stands on bare ground, and does not show the goal.
bool LeftOutOfThePicture(const Camera& camera, const Object& goal) {
    const Vec3 eye = camera.Position(), middle = goal.Position() + Axis::Up;
    const float length = engine::Distance(eye, middle);
    if (length <= 0)
        return false;
    // What stands only to hold players off, as the room over a fire, is drawn nowhere and hides nothing.
    const LayerMask hiding = Physics::DefaultLayers & ~Layers::Mask({"PlayerBarrier"});
    const std::optional<RaycastHit> met =
        Physics::Raycast(eye, (middle - eye) / length, length, hiding, Triggers::Ignore);
    return met && LeftOutAt(camera, *met->collider, met->point, middle);
}

/// How far the goal is, as the marker shows it.
std::string DistanceText(float metres) {
    return metres < 1000 ? fmt::format("{}m", FloorToInt(metres)) : "999m+";
}

/// Where a goal lies for the marker: in the picture, or past its top or bottom edge, where the marker follows the point
/// it shows at; off the picture to one side; or behind the camera.
enum class Lying { InView, Beside, Behind };

/// Off the picture, a goal is behind where it lies behind the camera along the ground, and otherwise beside where it
/// shows past a side edge or lies behind the camera's plane, as one on the ground beside the player may while the view
/// looks down. Its point on the screen is then no guide: past a side edge it runs along the horizon, which the view's
/// tilt puts high on the screen, and so into a corner; behind the camera's plane it is mirrored.
Lying WhereItLies(const Camera& camera, Vec3 toMark, Vec2 pixel, Vec2 screen) {
    const Object& eye = camera.GetObject();
    const bool before = glm::dot(toMark, eye.Forward()) > 0;
    if (before && glm::all(glm::greaterThanEqual(pixel, Vec2(0))) && glm::all(glm::lessThanEqual(pixel, screen)))
        return Lying::InView;
    const Vec3 level = Flattened(toMark), forward = Flattened(eye.Forward());
    if (Length(level) > 0.01f && Length(forward) > 0.01f && glm::dot(level, forward) < 0)
        return Lying::Behind;
    return before && pixel.x >= 0 && pixel.x <= screen.x ? Lying::InView : Lying::Beside;
}

/// A goal off the picture to one side shows at that side's edge, where a line from the middle of the picture towards
/// it meets that edge, but no farther than an eighth of the screen above or below the middle: so it reads as the way
/// to turn, rather than as a goal ahead in a corner wherever the view's tilt puts the horizon. The arrow tells whether
/// it is above or below.
Vec2 BesidePlace(const Camera& camera, Vec3 toMark, Vec2 screen, float margin) {
    const Object& eye = camera.GetObject();
    const float across = glm::dot(toMark, eye.Right()), up = glm::dot(toMark, eye.Up());
    const float toTheEdge = screen.x / 2 - margin;
    const float rise = std::abs(across) > 0.001f ? up / std::abs(across) * toTheEdge : std::copysign(screen.y, up);
    return {across >= 0 ? screen.x - margin : margin, screen.y / 2 + std::clamp(rise, -screen.y / 8, screen.y / 8)};
}

/// A point behind the camera projects mirrored, so a target there shows low in the middle of the screen, as if over
/// the shoulder: at the centre when it is straight behind, and up to an eighth of the screen off towards the side of
/// the shorter turn. It stands just over the row of buttons along the bottom edge, by the player's feet, where the
/// display leaves room.
Vec2 BehindPlace(const Camera& camera, Vec3 toTarget, Vec2 screen) {
    constexpr float overTheBottomRow = 0.24f;
    const Vec3 level = Flattened(toTarget), right = Flattened(camera.GetObject().Right());
    const float side =
        Length(level) > 0.01f && Length(right) > 0.01f ? glm::dot(Normalized(level), Normalized(right)) : 0;
    return {screen.x / 2 + side * screen.x / 8, screen.y * overTheBottomRow};
}

}  // namespace

/// Places every shown marker once a frame, after the camera has moved and the name plates have been spaced apart: a
/// marker placed before would point where the target was on the screen a frame earlier, and trail every turn.
struct Navigation::Placing {
    Placing() { StepTheRosterEachFrame(Phase::Overlay, &Navigation::DisplayWaypoint, "waypoints"); }
};

void Navigation::OnEnable() {
    Service<Placing>();
    Service<Roster<Navigation>>().Add(*this);
    DisplayNavigation(true);
}

void Navigation::OnDisable() {
    Service<Roster<Navigation>>().Remove(*this);
    KeepTargetInView(false);
    KeepRoomOn(nullptr, Vec2(0));
    stoodLast.reset();
}

void Navigation::KeepRoomOn(const Ref<CanvasSpacing>& name, Vec2 room) {
    if (roomOn && roomOn != name)
        roomOn->keptOver = Vec2(0);
    roomOn = name;
    if (roomOn)
        roomOn->keptOver = room;
}

void Navigation::KeepTargetInView(bool kept) {
    const Ref<PlayerComponents> player = LocalPlayer();
    if (!player || !player->PlayerCamera || !player->PlayerCamera->currentCamera)
        return;
    Ref<Object>& asked = player->PlayerCamera->currentCamera->keptInView;
    // Another marker may have asked since.
    if (asked == keptInView)
        asked = nullptr;
    keptInView = kept ? target : nullptr;
    if (keptInView)
        asked = keptInView;
}

float Navigation::Distance() const {
    return target && playerTarget ? engine::Distance(target->Position(), playerTarget->Position()) : 0;
}

void Navigation::DisplayWaypoint() {
    const Ref<Camera> camera = Camera::Main();
    // Someone whom the marker points at is not left out of the picture, or it would point at no one.
    KeepTargetInView(target && navigationImage->IsActiveSelf());
    if (!camera || !target || !playerTarget || !navigationImage->IsActiveSelf()) {
        KeepRoomOn(nullptr, Vec2(0));
        stoodLast.reset();
        return;
    }
    // The display is laid out once a frame, before the marker is placed, and is told what the marker changes in it.
    Interface& display = Service<Interface>();
    Object& arrow = navigationDirectionImage->GetObject();
    const bool arrowWasShown = arrow.IsActiveSelf();
    const Vec3 arrowWasAt = arrow.LocalPosition(), arrowWasScaled = arrow.LocalScale();
    const std::string distanceWas = navigationText->text;
    DisplayHeight(target->Position().y - playerTarget->Position().y);

    const Vec3 toTarget = target->Position() - camera->Position();
    const float ahead = glm::dot(toTarget, camera->GetObject().Forward());
    const float metres = Distance();
    const Vec2 screen = Service<Screen>().Size();
    Vec2 pixel(camera->WorldToScreen(target->Position() + offset));
    // A goal a stride or more behind the player, and nearer straight behind than to a side, between them and the view,
    // is behind them as one behind the camera is: where it projects, by their feet, the view leaves out what stands
    // beside the eye, and a marker there would read as a bare place ahead. One more to a side, or at an edge of the
    // picture, shows as before: at that edge, or where it is in the picture.
    constexpr float strideBehind = 1;
    const Vec3 viewsWay = Flattened(camera->GetObject().Forward());
    const Vec3 fromThePlayer = Flattened(target->Position() - playerTarget->Position());
    const float back = Length(viewsWay) > 0.01f ? -glm::dot(fromThePlayer, Normalized(viewsWay)) : 0;
    const bool behindThePlayer = back > strideBehind && back > Length(fromThePlayer) * std::cos(45 * DegreesToRadians);
    Lying lying = WhereItLies(*camera, toTarget + offset, pixel, screen);
    // Someone whose name shows is in the picture, wherever they stand, and the marker stands on their name. So is
    // someone whose name a panel of the display hides, close before the eye with their head behind the pinned quests'
    // box: the view never leaves out the one that the marker points at, and a marker low in the middle, away from the
    // body in plain sight, would read as a place on the ground there.
    // So too one nearer straight behind still, within a third of a right angle, off the picture by the view's side or
    // under its foot: where it projects swings from one edge of the screen to the other as it passes by the eye, while
    // the way to turn to it stays the same. One further to a side, or on the screen by its edge, still shows there.
    const bool straightBehind = behindThePlayer && back > Length(fromThePlayer) * std::cos(30 * DegreesToRadians);
    const bool onTheScreen =
        glm::all(glm::greaterThanEqual(pixel, Vec2(0))) && glm::all(glm::lessThanEqual(pixel, screen));
    const bool inThePicture = lying == Lying::InView && glm::all(glm::greaterThanEqual(pixel, Vec2(radius))) &&
                              glm::all(glm::lessThanEqual(pixel, screen - radius));
    if (behindThePlayer && !NameOf(*target, *camera) &&
        ((inThePicture && !Figure(*camera, *target)) ||
         (straightBehind && (lying == Lying::Beside || (lying == Lying::InView && !onTheScreen)))))
        lying = Lying::Behind;
    // Close before the camera a target is in plain sight; held at an edge for one beside or behind, even one that is
    // close, the marker alone would not tell how far it is.
    const bool whereItPoints = lying == Lying::InView && ahead >= 0 &&
                               glm::all(glm::greaterThanEqual(pixel, Vec2(radius))) &&
                               glm::all(glm::lessThanEqual(pixel, screen - radius));
    const bool inPlainSight = whereItPoints && ahead <= 5 && !LeftOutOfThePicture(*camera, *target);
    navigationText->text = inPlainSight ? "" : DistanceText(metres);
    if (arrow.IsActiveSelf() != arrowWasShown)
        display.DisplayChanged();
    else if (arrow.LocalPosition() != arrowWasAt || arrow.LocalScale() != arrowWasScaled)
        display.DisplayMoved(arrow);

    const std::vector<CanvasSpacing::Area> shown = CanvasSpacing::ShownAreas();
    std::vector<CanvasSpacing::Area> names = shown;
    // A name that stands well beyond the target is not climbed over, as that would lift the marker off the target, up
    // whatever stands behind; the marker only steps off it, as off the marks of quests on offer, by the shortest way.
    const float targetsDistance = engine::Distance(target->Position() + offset, camera->Position());
    std::vector<CanvasSpacing::Area> steppedOff = QuestMarksShown(*camera);
    for (const CanvasSpacing::Area& name : names)
        if (name.object &&
            engine::Distance(name.object->Position(), camera->Position()) > targetsDistance + BeyondTheTarget)
            steppedOff.push_back(name);
    std::erase_if(names, [&](const CanvasSpacing::Area& name) {
        return !name.object ||
               engine::Distance(name.object->Position(), camera->Position()) > targetsDistance + BeyondTheTarget;
    });
    const std::optional<CanvasSpacing::Area> own = lying == Lying::InView ? NameOf(*target, *camera) : std::nullopt;
    // Behind the player, the side of the shorter turn is taken from him: from the eye, a goal that passes by it
    // would swing from one side to the other.
    if (lying == Lying::Behind)
        pixel = BehindPlace(*camera, behindThePlayer ? fromThePlayer : toTarget, screen);
    else if (lying == Lying::Beside)
        pixel = BesidePlace(*camera, toTarget + offset, screen, radius);
    else if (own)
        names.push_back(*own);
    const Ref<Object> caption = target->Find("Caption");
    const Ref<CanvasSpacing> ownSpacing = own && caption ? caption->GetComponent<CanvasSpacing>() : nullptr;
    // The name with its quest's mark where the mark stands level beside it, as where the display leaves no room over
    // the name: the marker set beside the name stands past the two.
    std::optional<CanvasSpacing::Area> withItsMark = own;
    if (own && ownSpacing)
        for (const Ref<QuestIcon>& mark : Service<Roster<QuestIcon>>().Members()) {
            const Ref<GoesUnderCovers> rides =
                mark && mark->questIconTranform ? mark->questIconTranform->GetComponent<GoesUnderCovers>() : nullptr;
            if (!rides || rides->ridesWith != ownSpacing || !mark->questIconNPC || !mark->questIconNPC->IsActive())
                continue;
            if (const auto area = ShownInTheWorld(mark->questIconTranform, *camera);
                area && area->min.y < own->max.y && area->max.y > own->min.y) {
                withItsMark->min = glm::min(withItsMark->min, area->min);
                withItsMark->max = glm::max(withItsMark->max, area->max);
            }
        }
    // Where the marker stands with what it shows now, and whether that is off its goal: moved off a panel of the
    // display, a name beyond the goal or the player's figure, rather than kept over the goal or beside its name.
    struct Placed {
        Vec2 at{0};
        bool leavesOutDistance = false, displaced = false;
    };
    const auto place = [&](Clearing& last) {
        Placed placed;
        // The display as it stands until the marker is moved, laid out once for all that is measured in it.
        WidgetLooks looks;
        const Vec2 half = Footprint(looks);
        const float reach = Reach(looks);
        const Extent extent{half.x, reach, half.y};
        const std::vector<Block> blocks = DisplayBlocks(looks);
        // From the display's buttons and panels it keeps the gap that the display's own layouts keep between their
        // parts, so that it reads apart from the chat button beside it as from the pinned quests' box; from names and
        // figures it keeps its own small clearance.
        const float apart = std::max(Row().gap * looks.Of(GetObject()).pixelsPerUnit - BlockClearance, 0.0f);
        std::vector<Block> spaced = blocks;
        for (auto& [low, high] : spaced) {
            low -= apart;
            high += apart;
        }
        // On its target's name, centred and just clear of it, the marker reads with that name. The plates about it
        // keep off the room that it takes there, from the next frame on, so that it need not climb over them and
        // come to stand by someone else's name instead; a little is kept over it as under it, so that it reads
        // apart from a plate above, with the room to spare that brings it back over from beside. The name steps
        // down from under the top of the screen and the minimap to leave that room whole.
        KeepRoomOn(ownSpacing, Vec2(half.x, NameClearance + reach + half.y + NameClearance + BackOverTheName));
        Vec2 at = own ? Vec2((own->min.x + own->max.x) / 2, own->max.y + NameClearance + reach) : pixel;
        at = ClearOfPlates(names, at, half, reach, true);
        at = glm::max(glm::min(at, screen - radius), Vec2(radius));
        // Kept off the display, it keeps off the names too, so that the minimap or the buttons along the top do not
        // push it down from over a name onto the name and the body under it.
        std::vector<Block> clearOf = spaced;
        for (const auto& areas : {names, steppedOff})
            for (const CanvasSpacing::Area& area : areas)
                clearOf.emplace_back(area.min, area.max);
        // A goal straight ahead lies behind the player as the view follows them, and the marker would stand on their
        // back; it steps off the figure, as off a plate beyond its target, by the shortest way. For a goal behind, low
        // in the middle, it steps aside rather than up over the head, where it would read as a goal ahead. On its
        // target's name it stays, as the name itself is drawn over whoever stands before it.
        std::optional<ClearPlace::Box> figure = ClearPlace::PlayersFigure();
        // Level beside its target's name, where the room over it is taken, it keeps out of the player's own column,
        // from his feet to twice its own height over his hair: a townsperson beside him has their name level with it.
        std::optional<Block> playersColumn;
        if (own && figure)
            playersColumn = Block(figure->min, figure->max + Vec2(0, 2 * (reach + half.y)));
        if (own)
            figure.reset();
        if (figure) {
            if (lying == Lying::Behind)
                figure->max.y = std::max(figure->max.y, screen.y);
            clearOf.emplace_back(figure->min, figure->max);
        }
        // A goal in the picture behind a panel of the display, or whose name lies under one, is marked off it where
        // the marker reads as "that way": up or down in the goal's own column before across, and, as beside, never
        // into the top quarter, where the portrait and the minimap stand with the buttons about them and a marker
        // reads as one of those. Beside, it keeps to the middle of the screen's height, as a corner would read as a
        // goal ahead: held off a button there, it goes up, down or in along the edge, but not into the top or bottom
        // quarter.
        const bool hidden =
            lying == Lying::InView &&
            (own ? std::ranges::any_of(blocks,
                                       [&](const Block& block) {
                                           return own->min.x < block.second.x && own->max.x > block.first.x &&
                                                  own->min.y < block.second.y && own->max.y > block.first.y;
                                       })
                 : !ClearOf(blocks, at, extent, Vec2(radius)));
        // Nor does it stand on the one it marks: level beside a name stepped down to the top of the head, or, where
        // the name does not show, stepped down its own column from under a panel before the head and the body, it
        // would read as a mark on them. It goes to the name's other side, or across, over the head, or under the feet;
        // but from behind a panel not with its middle under the feet, where it reads as a place on the ground before
        // them: it stands beside them there, or beside the panel level with them.
        std::optional<Block> underTheFeet;
        if (lying == Lying::InView)
            if (const auto body = Figure(*camera, *target)) {
                clearOf.insert(clearOf.end(), body->begin(), body->end());
                if (hidden)
                    underTheFeet =
                        Block(Vec2(-screen.x, -screen.y),
                              Vec2(2 * screen.x, std::min((*body)[0].first.y, (*body)[1].first.y) - extent.below));
            }
        // Nor, away from its goal's name, on anyone well before the goal, in line with it, whether their name shows
        // or they wear none: on a townsperson beside the player, a marker for someone far across the town reads as a
        // mark on them. Held at an edge for a goal beside, or low in the middle for one behind, it marks no one in the
        // picture, and keeps off everyone there. It steps off their figure as off its own goal's; on its goal's name
        // it stays, as that is drawn over them.
        if (!own) {
            const float before = lying == Lying::InView ? targetsDistance - BeyondTheTarget : AnyoneInThePicture;
            const auto keepOff = [&](const std::array<Block, 2>& body) {
                const std::array<Block, 2> aside = KeptOffAside(body, at, stoodLast, extent.half);
                clearOf.insert(clearOf.end(), aside.begin(), aside.end());
            };
            for (const CanvasSpacing::Area& name : shown)
                if (name.object && name.object != caption &&
                    engine::Distance(name.object->Position(), camera->Position()) < before)
                    if (const auto body = FigureUnder(*camera, *name.object))
                        keepOff(*body);
            for (const auto& body : TownsfolkWithin(*camera, before, *target))
                keepOff(body);
        }
        if (lying == Lying::Beside || hidden)
            clearOf.emplace_back(Vec2(-screen.x, screen.y * 0.75f), Vec2(2 * screen.x, 2 * screen.y));
        if (lying == Lying::Beside)
            clearOf.emplace_back(Vec2(-screen.x, -screen.y), Vec2(2 * screen.x, screen.y * 0.25f));
        // Behind or beside, the marker's place across the screen tells which way to turn. Most frames ask again what
        // the last one did.
        const Vec3 asked(half.x, reach, half.y);
        const float acrossCost = lying == Lying::InView && !hidden ? 1 : 4;
        // Where no place clear of the display stands higher than the feet, as with the view looking down on someone at
        // the top of the picture, it takes the nearest place below them rather than stay on them.
        std::vector<Block> higher = clearOf;
        if (underTheFeet)
            higher.push_back(*underTheFeet);
        if (last.from != at || last.extent != asked || last.acrossCost != acrossCost || last.blocks != higher ||
            last.playersColumn != playersColumn) {
            ByName by = ByTheName(higher, blocks, own, withItsMark, at, extent, radius, acrossCost, last.besideTheName,
                                  playersColumn);
            if (underTheFeet && !ClearOf(higher, by.pixel, extent, Vec2(radius)))
                by = ByTheName(clearOf, blocks, own, withItsMark, at, extent, radius, acrossCost, last.besideTheName,
                               playersColumn);
            last = {higher, at, by.pixel, asked, acrossCost, by.beside, playersColumn, by.withoutDistance};
        }
        placed.at = last.to;
        placed.leavesOutDistance = last.withoutDistance;
        placed.displaced = own ? !last.besideTheName && !OverTheName(*own, placed.at) : placed.at != at;
        if (CoversAPlate(names, placed.at, half, reach)) {
            // Held down onto a name by the edge of the screen, with no clear place near, it goes under the name where
            // there is room; elsewhere it leaves out the distance that would lie across the name.
            const Vec2 under = ClearOfPlates(names, placed.at, half, reach, false);
            if (under.y - reach >= 0 && ClearOf(spaced, under, extent, Vec2(radius)) &&
                !CoversAPlate(names, under, half, reach))
                placed.at = under;
            else
                placed.leavesOutDistance = true;
        }
        return placed;
    };
    // A goal close in plain sight needs no distance; but a marker moved off it reads as a place where it stands, and
    // so tells how far the goal is, and is placed again with the distance under it.
    const bool withoutDistance = navigationText->text.empty();
    Placed placed = place(lastClearing[withoutDistance ? 0 : 1]);
    if (withoutDistance && placed.displaced && !placed.leavesOutDistance) {
        navigationText->text = DistanceText(metres);
        placed = place(lastClearing[1]);
    }
    if (placed.leavesOutDistance)
        navigationText->text = "";
    if (navigationText->text != distanceWas)
        display.DisplayChanged();
    WidgetOf(GetObject()).SetScreenPosition(placed.at);
    stoodLast = placed.at;
}

Vec2 Navigation::Footprint(WidgetLooks& looks) const {
    const auto [low, high] = Corners(looks, GetObject());
    Vec2 half = (high - low) / 2.0f;
    if (!navigationText->text.empty()) {
        const auto [textLow, textHigh] = Corners(looks, navigationText->GetObject());
        half.x = std::max(half.x, (textHigh.x - textLow.x) / 2);
    }
    return half;
}

float Navigation::Reach(WidgetLooks& looks) const {
    const auto [low, high] = Corners(looks, GetObject());
    const float centre = (low.y + high.y) / 2;
    if (navigationText->text.empty())
        return centre - low.y;
    return centre - Corners(looks, navigationText->GetObject()).first.y;
}

void Navigation::DisplayHeight(float above) {
    const float side = above > 0 ? 1 : -1;
    Object& arrow = navigationDirectionImage->GetObject();
    arrow.SetActive(std::abs(above) > 5);
    arrow.SetLocalPosition({0, 26 * side, 0});
    arrow.SetLocalScale(scaleOfset * Vec3(1, side, 1));
}

}  // namespace Tavrin::Quests
