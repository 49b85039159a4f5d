#include "game/quests/client/Navigation.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/base/Roster.h"
#include "engine/render/Screen.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/quests/client/QuestManager.h"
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

/// Moves a marker at the pixel out from over a block of the screen's display, by the shortest way that keeps it as far
/// from the screen's edges as `margin`: right, left or down, or also up where that is allowed.
Vec2 KeptClearOf(std::pair<Vec2, Vec2> block, Vec2 pixel, Extent extent, float margin, bool orUp = false) {
    const auto [low, high] = block;
    if (pixel.x - extent.half >= high.x || pixel.x + extent.half <= low.x || pixel.y + extent.above <= low.y ||
        pixel.y - extent.below >= high.y)
        return pixel;
    const Vec2 screen = Service<Screen>().Size();
    const std::array ways{Vec2(high.x + extent.half, pixel.y), Vec2(low.x - extent.half, pixel.y),
                          Vec2(pixel.x, low.y - extent.above), Vec2(pixel.x, high.y + extent.below)};
    Vec2 chosen = pixel;
    float shortest = std::numeric_limits<float>::infinity();
    for (const Vec2& way : ways) {
        const bool up = way.y > pixel.y;
        const bool onScreen = way.x >= margin && way.x <= screen.x - margin && way.y >= margin &&
                              way.y <= screen.y - margin && (orUp || !up);
        if (onScreen && glm::distance(way, pixel) < shortest) {
            chosen = way;
            shortest = glm::distance(way, pixel);
        }
    }
    return chosen;
}

/// The corners hold the portrait, the bars and the pinned quests on the left, and the minimap with its row of
/// buttons on the right. A marker held at an edge for a target high above, or one floating over a character close
/// by, often lands there; it would cover them, and so would its distance. So would it the notices, and the buttons
/// low in the middle, where a target behind is shown. Moved off one, it may land on another, so it goes round them
/// again until it is clear of all, a few times at most.
Vec2 KeptClearOfTheDisplay(WidgetLooks& looks, Vec2 pixel, Extent extent, float margin) {
    struct Block {
        std::pair<Vec2, Vec2> corners;
        bool orUp = false;
    };
    std::vector<Block> blocks;
    const auto add = [&](Object* block, bool orUp = false) {
        if (block && block->IsActive())
            blocks.push_back({Corners(looks, *block), orUp});
    };
    const UI_GameHUD_Popup& hud = HudView();
    add(hud.Player_Content.Get());
    if (const Ref<UI_Quest_PopUp> quests = QuestManager::Instance()->UI()) {
        add(quests->questBoxScrollView->GetObject().Parent().Get());
        // The first lesson's words lie low on the left, where a target behind is shown.
        add(quests->tutorialMovement.Get());
    }
    // The pinned quests' boxes, the notices of what was gained and the banners.
    for (const auto& cover : CoversWorldLabels::ShownAreas())
        blocks.push_back({cover});
    // Under the progress of a gathering and the chat button is the row of buttons along the bottom, so the marker may
    // go over them instead.
    add(hud.interacted_progression_contents.Get(), true);
    if (hud.interactedContents)
        for (const Ref<Object>& button : hud.interactedContents->Children())
            add(button.Get());
    if (hud.chatButton)
        add(&hud.chatButton->GetObject(), true);
    if (hud.minimapButton)
        add(&hud.minimapButton->GetObject());
    if (hud.TRH_inventoryButton)
        add(hud.TRH_inventoryButton->GetObject().Parent().Get());

    for (int round = 0; round < 4; ++round) {
        const Vec2 before = pixel;
        for (const Block& block : blocks)
            pixel = KeptClearOf(block.corners, pixel, extent, margin, block.orUp);
        if (pixel == before)
            break;
    }
    return pixel;
}

/// Pixels left between a name and the marker that stands on it or under it, so that the two read apart.
constexpr float NameClearance = 4;

/// Where a character's name shows on the screen, if the target wears one in the world that is shown. The marker's own
/// place, just over the head, is where the name stands, and from afar the name keeps its size on the screen; so the
/// marker, with the distance under it, rises just far enough to clear the name.
std::optional<CanvasSpacing::Area> NameOf(const Object& target, const Camera& camera) {
    const Ref<Object> caption = target.Find("Caption");
    const Ref<Canvas> canvas = caption ? caption->GetComponent<Canvas>() : nullptr;
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->inWorld)
        return std::nullopt;
    // Too far off, or where its place is off the screen, the name is not shown.
    const float metres = engine::Distance(caption->Position(), camera.Position());
    if (metres > canvas->drawDistance)
        return std::nullopt;
    if (const Ref<CanvasSpacing> spacing = caption->GetComponent<CanvasSpacing>(); spacing && spacing->OutOfSight())
        return std::nullopt;
    const Vec2 half = WidgetOf(*caption).Size() * canvas->GrowthAt(metres) / canvas->unitsPerMetre / 2.0f;
    const Object& eye = camera.GetObject();
    const Vec3 corner = eye.Right() * half.x + eye.Up() * half.y;
    const Vec2 a(camera.WorldToScreen(caption->Position() - corner)),
        b(camera.WorldToScreen(caption->Position() + corner));
    return CanvasSpacing::Area{caption, glm::min(a, b), glm::max(a, b)};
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
    Placing() {
        App().AddSystem(Phase::Overlay, [] {
            for (const Ref<Navigation>& marker : Service<Roster<Navigation>>().Members())
                if (marker)
                    marker->DisplayWaypoint();
        });
    }
};

void Navigation::OnEnable() {
    Service<Placing>();
    Service<Roster<Navigation>>().Add(*this);
    DisplayNavigation(true);
}

void Navigation::OnDisable() {
    Service<Roster<Navigation>>().Remove(*this);
}

float Navigation::Distance() const {
    return target && playerTarget ? engine::Distance(target->Position(), playerTarget->Position()) : 0;
}

void Navigation::DisplayWaypoint() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !target || !playerTarget || !navigationImage->IsActiveSelf())
        return;
    DisplayHeight(target->Position().y - playerTarget->Position().y);

    const Vec3 toTarget = target->Position() - camera->Position();
    const float ahead = glm::dot(toTarget, camera->GetObject().Forward());
    const float metres = Distance();
    const Vec2 screen = Service<Screen>().Size();
    Vec2 pixel(camera->WorldToScreen(target->Position() + offset));
    // Close before the camera a target is in plain sight; held at an edge for one beside or behind, even one that is
    // close, the marker alone would not tell how far it is.
    const bool whereItPoints = ahead >= 0 && glm::all(glm::greaterThanEqual(pixel, Vec2(radius))) &&
                               glm::all(glm::lessThanEqual(pixel, screen - radius));
    const bool inPlainSight = whereItPoints && ahead <= 5;
    navigationText->text = inPlainSight ? "" : metres < 1000 ? fmt::format("{}m", FloorToInt(metres)) : "999m+";

    std::vector<CanvasSpacing::Area> names = CanvasSpacing::ShownAreas();
    const std::optional<CanvasSpacing::Area> own = ahead < 0 ? std::nullopt : NameOf(*target, *camera);
    if (ahead < 0)
        pixel = BehindPlace(*camera, toTarget, screen);
    else if (own)
        names.push_back(*own);
    Vec2 placed;
    bool acrossAName = false;
    {
        // The display as it stands until the marker is moved, laid out once for all that is measured in it.
        WidgetLooks looks;
        const Vec2 half = Footprint(looks);
        const float reach = Reach(looks);
        const Extent extent{half.x, reach, half.y};
        pixel = ClearOfPlates(names, pixel, half, reach, true);
        pixel = glm::max(glm::min(pixel, screen - radius), Vec2(radius));
        placed = KeptClearOfTheDisplay(looks, pixel, extent, radius);
        if (CoversAPlate(names, placed, half, reach)) {
            // Held down onto a name by the edge of the screen or by the display, it goes under the name where there
            // is room; elsewhere it leaves out the distance that would lie across the name.
            const Vec2 under = ClearOfPlates(names, placed, half, reach, false);
            if (under.y - reach >= 0 && KeptClearOfTheDisplay(looks, under, extent, radius) == under &&
                !CoversAPlate(names, under, half, reach))
                placed = under;
            else
                acrossAName = true;
        }
    }
    if (acrossAName)
        navigationText->text = "";
    WidgetOf(GetObject()).SetScreenPosition(placed);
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
