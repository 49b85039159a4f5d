/*
 * Works out, in screen pixels, where a card can stand without covering what a player reads or
 * presses. One group of functions turns widgets, canvases in the world and figures into boxes, and
 * another gathers such boxes into lists of what is taken. `Nearest` searches the safe area for a
 * spot clear of a list, and `MoveNearest` turns its answer back into a widget's local position.
 * Nothing is kept between calls: the boxes hold only for the moment they were measured, so gather
 * them afresh before placing something.
 */
#include "game/ui/client/ClearPlace.h"

#include <algorithm>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Interface.h"
#include "engine/widgets/PointerEvents.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"
#include "game/quests/client/UI_Quest_PopUp.h"
#include "game/quests/client/dialogue/UI_Dialogue_PopUp.h"
#include "game/ui/client/UI_GameHUD_Popup.h"
#include "game/ui/client/UI_Manager.h"

namespace ClearPlace {
namespace {

// Boxes meet only if they overlap on both axes once `a` is grown by `gap`. The comparisons are
// strict, so boxes exactly `gap` apart do not meet: one ending at x = 10 with a gap of 5 is clear
// of one starting at 15.
bool Meet(const Box& a, const Box& b, float gap) {
    return glm::all(glm::lessThan(a.min - gap, b.max)) && glm::all(glm::lessThan(b.min, a.max + gap));
}

/// Whether any of a convex outline lies on a screen of `size`. A figure seen slanting by a corner of the picture may
/// have the box round its ends reach into it while no part of it does.
bool OnTheScreen(std::vector<Vec2> outline, Vec2 size) {
    // Cut by each edge in turn, keeping the side towards the middle.
    for (int axis = 0; axis < 2; ++axis)
        for (const float edge : {0.0f, size[axis]}) {
            // The sign lets one test serve both edges: at 0 the larger values are kept, at the far
            // edge the smaller ones. On a width of 800, a point at 900 gives (900 - 800) * -1 =
            // -100 and is outside.
            const float inward = edge == 0 ? 1.0f : -1.0f;
            const auto inside = [&](Vec2 point) { return (point[axis] - edge) * inward >= 0; };
            std::vector<Vec2> kept;
            // An outline already cut away to nothing skips this loop, so the remainder below is
            // never taken by zero.
            for (size_t at = 0; at < outline.size(); ++at) {
                const Vec2 from = outline[at], to = outline[(at + 1) % outline.size()];
                if (inside(from))
                    kept.push_back(from);
                // Where a side crosses the edge, the crossing becomes a new corner. Its ends lie
                // on different sides, so the divisor cannot be zero: from -20 to 60 across the
                // edge at 0, the share is 20 / 80 = 0.25.
                if (inside(from) != inside(to))
                    kept.push_back(glm::mix(from, to, (edge - from[axis]) / (to[axis] - from[axis])));
            }
            outline = std::move(kept);
        }
    return !outline.empty();
}

/// A card's own panels lie within it, grown by their margins.
bool Within(const Box& inner, const Box& outer) {
    constexpr float Margins = 12;
    return glm::all(glm::greaterThanEqual(inner.min, outer.min - Margins)) &&
           glm::all(glm::lessThanEqual(inner.max, outer.max + Margins));
}

}  // namespace

Box PixelsOf(Object& widget) {
    // Two opposite corners are measured out from the widget's middle, then sorted for each axis,
    // so the box stays the right way round even if the transform flips it.
    const Appearance look = WidgetTree::AppearanceOf(widget);
    const Vec2 a = look.ToScreen(-look.size / 2.0f), b = look.ToScreen(look.size / 2.0f);
    return {glm::min(a, b), glm::max(a, b)};
}

std::vector<Box> TakenByTheDisplay(Object& card) {
    std::vector<Box> taken;
    // This object handles the pointer too, yet it is left out, so a card may stand over it. Of the
    // other widgets, those that handle the pointer count, unless they are all but faded out.
    const Ref<Object> turning = HudView().cameraRotate;
    for (const Interface::Visible& widget : Service<Interface>().VisibleWidgets())
        if (widget.object->GetComponent<PointerHandler>() && widget.object != turning &&
            !widget.object->IsWithin(card) && widget.alpha > 0.05f)
            taken.push_back({widget.min, widget.max});
    // The card's own covers reach out past it by their margins.
    const Box own = PixelsOf(card);
    // A cover is passed over if it lies within the card's grown box or belongs to the card's tree;
    // either is enough.
    WidgetLooks looks;
    for (const CoversWorldLabels::Shown& cover : CoversWorldLabels::ShownCovers(looks))
        if (!Within({cover.min, cover.max}, own) && !cover.object->IsWithin(card))
            taken.push_back({cover.min, cover.max});
    return taken;
}

std::vector<Box> TakenOnTheScreen(Object& card) {
    std::vector<Box> taken = TakenByTheDisplay(card);
    std::ranges::copy(TakenInTheWorld(), std::back_inserter(taken));
    return taken;
}

std::vector<Box> TakenInTheWorld() {
    std::vector<Box> taken;
    for (const CanvasSpacing::Area& name : CanvasSpacing::ShownAreas())
        taken.push_back({name.min, name.max});
    if (const std::optional<Box> figure = PlayersFigure())
        taken.push_back(*figure);
    return taken;
}

std::vector<Box> WearersOfTheNames() {
    std::vector<Box> taken;
    const Ref<Camera> camera = Camera::Main();
    if (!camera)
        return taken;
    // Measured along the camera's right, so a wearer is 0.8 units wide from whatever side he is
    // seen.
    const Vec3 side = camera->GetObject().Right() * 0.4f;
    for (const CanvasSpacing::Area& name : CanvasSpacing::ShownAreas()) {
        // The wearer is the parent of the object that carries the name.
        const Ref<Object> owner = name.object ? name.object->Parent() : nullptr;
        // One whom the view looks past is not drawn, nor is their name, and they take no room.
        if (!owner || NamesOneSeenPast(*camera, *name.object))
            continue;
        const Vec2 a(camera->WorldToScreen(owner->Position() - side)),
            b(camera->WorldToScreen(owner->Position() + side));
        // The box runs from the lower of the two projected points up to the name's lower edge:
        // feet at 200 under a name at 320 take 200 to 320. Feet at or above that edge give no box,
        // which would otherwise be upside down.
        if (std::min(a.y, b.y) < name.min.y)
            taken.push_back({glm::min(a, b), {std::max(a.x, b.x), name.min.y}});
    }
    return taken;
}

std::optional<Box> PlayersFigure() {
    const Ref<PlayerComponents> player = LocalPlayer();
    if (!player)
        return std::nullopt;
    const Vec3 feet = player->GetObject().Position();
    return Figure(feet, feet + Vec3(0, 1.9f, 0));
}

std::optional<Box> Figure(Vec3 feet, Vec3 top) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    const Object& eye = camera->GetObject();
    // Only what stands before the near plane is drawn: a point behind the eye would land mirrored across the screen.
    const auto depth = [&](Vec3 point) { return glm::dot(point - eye.Position(), eye.Forward()); };
    const float near = camera->nearClip, low = depth(feet), high = depth(top);
    if (low <= near && high <= near)
        return std::nullopt;
    // The end behind the near plane slides along the figure up to it. With the plane at 0.3, feet
    // at -0.7 and top at 1.3, the share is 1.0 / 2.0, so the feet move halfway up. The other end
    // is beyond the plane here, so the divisor is never zero.
    if (low < near)
        feet = glm::mix(feet, top, (near - low) / (high - low));
    else if (high < near)
        top = glm::mix(top, feet, (near - high) / (low - high));
    const Vec3 side = eye.Right() * 0.4f;
    // The corners go round the figure in order, since `OnTheScreen` takes neighbours as sides.
    // Corners 0 and 2 are opposite and span the box, which is not cut to the screen and may reach
    // past it.
    std::vector<Vec2> outline;
    for (const Vec3& corner : {feet - side, feet + side, top + side, top - side})
        outline.emplace_back(camera->WorldToScreen(corner));
    if (!OnTheScreen(outline, camera->PixelSize()))
        return std::nullopt;
    return Box{glm::min(outline[0], outline[2]), glm::max(outline[0], outline[2])};
}

std::optional<Box> InTheWorld(Object& canvas) {
    const Ref<Camera> camera = Camera::Main();
    const Ref<Canvas> look = canvas.GetComponent<Canvas>();
    if (!camera || !look || !look->IsActiveAndEnabled() || !look->inWorld)
        return std::nullopt;
    const Object& eye = camera->GetObject();
    if (glm::dot(canvas.Position() - eye.Position(), eye.Forward()) <= camera->nearClip)
        return std::nullopt;
    // As it is drawn, at the scale of what it stands on: a young boar's plate is a quarter narrower than a boar's.
    const Vec2 scale(canvas.WorldScale());
    // Canvas units become world units here: 200 units at 100 to the metre, with scale and growth
    // of 1, are 2 metres wide, so half is 1. The corner below follows the eye's right and up,
    // which treats the canvas as facing the camera.
    const Vec2 half = WidgetOf(canvas).Size() * scale * look->GrowthSeenFrom(eye) / look->unitsPerMetre / 2.0f;
    const Vec3 corner = eye.Right() * half.x + eye.Up() * half.y;
    const Vec2 a(camera->WorldToScreen(canvas.Position() - corner)),
        b(camera->WorldToScreen(canvas.Position() + corner));
    return Box{glm::min(a, b), glm::max(a, b)};
}

Box Around(const Box& a, const Box& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

std::vector<Box> OpenWindows() {
    std::vector<Box> taken;
    const Ref<UI_Manager> views = UI_Manager::Instance();
    if (!views)
        return taken;
    const Ref<Object> windows[] = {
        views->Quest_PopUp->popupTutorial->Find("Window"), views->Quest_PopUp->questDisplay->Find("Card"),
        views->Dialogue_PopUp->dialogue_UI->FindDescendant("Speech"), views->Dialogue_PopUp->choiceContent};
    // An entry that is null or hidden takes no room.
    for (const Ref<Object>& window : windows)
        if (window && window->IsActive())
            taken.push_back(PixelsOf(*window));
    return taken;
}

bool FillsTheScreen(const Box& box) {
    return glm::all(glm::lessThanEqual(box.min, Vec2(0))) &&
           glm::all(glm::greaterThanEqual(box.max, Vec2(Service<Screen>().Size())));
}

bool WithinTheSafeArea(const Box& box) {
    const Screen::Area safe = Service<Screen>().SafeArea();
    return glm::all(glm::greaterThanEqual(box.min, safe.min)) && glm::all(glm::lessThanEqual(box.max, safe.max));
}

bool Meets(const Box& box, const std::vector<Box>& taken, float gap) {
    return std::ranges::any_of(taken, [&](const Box& other) { return Meet(box, other, gap); });
}

std::optional<Vec2> Nearest(Vec2 size, Vec2 wanted, const std::vector<Box>& taken, float gap,
                            const std::function<bool(const Box&)>& allowed) {
    const Screen::Area safe = Service<Screen>().SafeArea();
    const auto clear = [&](Vec2 low) {
        const Box box{low, low + size};
        return !Meets(box, taken, gap) && (!allowed || allowed(box));
    };
    // The wanted place is tried first, just as it is. It needs only to lie in the safe area, while
    // the places searched below also keep `gap` from that area's edges.
    if (clear(wanted) && WithinTheSafeArea({wanted, wanted + size}))
        return wanted;
    // Tried every few pixels: the card shows for a moment, and is placed once.
    constexpr float Step = 6;
    // In a safe area from 0 to 800, a card 300 wide with a gap of 10 is tried at x = 10, 16 and so
    // on up to 490. One too large to fit never enters the loops, and the result is none. Distance
    // is compared before clearness, which spares the walk through the taken boxes for places no
    // nearer than the best; of equally near ones the first found stays.
    std::optional<Vec2> nearest;
    for (float x = safe.min.x + gap; x + size.x <= safe.max.x - gap; x += Step)
        for (float y = safe.min.y + gap; y + size.y <= safe.max.y - gap; y += Step)
            if (const Vec2 low(x, y);
                (!nearest || glm::distance(low, wanted) < glm::distance(*nearest, wanted)) && clear(low))
                nearest = low;
    return nearest;
}

bool MoveNearest(Object& widget, const std::vector<Box>& taken, float gap,
                 const std::function<bool(const Box&)>& preferred, bool fromWhereItStands) {
    // The offset is remembered and then zeroed, so that the widget is measured where its layout
    // puts it. Each path from here must reach the `SetLocalPosition` at the end, or the widget
    // would lose its offset.
    const Vec3 standing = widget.LocalPosition();
    widget.SetLocalPosition(Vec3(0));
    const Box resting = PixelsOf(widget);
    const Appearance look = WidgetTree::AppearanceOf(widget);
    // How many pixels one local unit covers along each axis; subtracting the projected origin
    // leaves only the scale.
    const Vec2 across = look.ToScreen(Vec2(1, 0)) - look.ToScreen(Vec2(0));
    const Vec2 up = look.ToScreen(Vec2(0, 1)) - look.ToScreen(Vec2(0));
    const Vec2 size = resting.max - resting.min;
    // With a resting edge at 100, an offset of 30 and 2 pixels to the unit, the widget now stands
    // at 160. The division at the end goes the other way: a place at 160 is a move of 60 pixels,
    // an offset of 30.
    const Vec2 wanted = fromWhereItStands ? resting.min + Vec2(standing.x * across.x, standing.y * up.y) : resting.min;
    std::optional<Vec2> place = preferred ? Nearest(size, wanted, taken, gap, preferred) : std::nullopt;
    if (!place)
        place = Nearest(size, wanted, taken, gap);
    // With no clear place, the widget keeps its present offset if the search began from where it
    // stands, and otherwise goes back to its layout's place.
    const Vec2 move = place.value_or(fromWhereItStands ? wanted : resting.min) - resting.min;
    widget.SetLocalPosition({move.x / across.x, move.y / up.y, 0});
    return place.has_value();
}

}  // namespace ClearPlace
