/*
 * Shows one floating number from its set-up until it goes back to the manager's pool. Each set-up
 * method fills a Look and passes it to Show, which resets the reused number and starts the Display
 * routine. Display moves `path` through the world and writes it as the position; later in the
 * frame KeepClearOfThePlate adds `shift`, in pixels, for a number that has a plate to avoid. The
 * two are kept apart so that dodging a plate does not alter the rise itself.
 */
#include "game/ui/client/effects/DamagePopUp.h"

#include <algorithm>
#include <array>

#include "engine/base/NumberFormat.h"
#include "engine/base/Random.h"
#include "engine/base/Roster.h"
#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/widgets/CanvasSpacing.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/core/WidgetTree.h"
#include "game/ui/client/effects/DamagePopupManager.h"

REGISTER_COMPONENT(DamagePopUp);

namespace {

/// Pixels between a number and a plate.
constexpr float Gap = 6;

/// The plate shown over what stands at `struck`: the nearest whose owner stands within a stride of it, across the
/// ground.
Ref<Object> PlateOver(Vec3 struck) {
    constexpr float Stride = 1;
    Ref<Object> nearest;
    // Starting at the limit itself leaves out owners a stride or more away. With owners 0.4 and
    // 0.7 away the first wins, and on a tie the earlier plate stays.
    float nearestMetres = Stride;
    for (const CanvasSpacing::Area& plate : CanvasSpacing::ShownAreas()) {
        const Ref<Object> owner = plate.object ? plate.object->Parent() : nullptr;
        if (!owner)
            continue;
        if (const float metres = Length(Flattened(owner->Position() - struck)); metres < nearestMetres) {
            nearest = plate.object;
            nearestMetres = metres;
        }
    }
    return nearest;
}

}  // namespace

/// Lifts every shown number once a frame, after the camera has moved and the plates have been spaced apart, which a
/// routine, run before both, could not.
struct DamagePopUp::Keeping {
    Keeping() { StepTheRosterEachFrame(Phase::Overlay, &DamagePopUp::KeepClearOfThePlate, "damage numbers"); }
};

void DamagePopUp::OnEnable() {
    Service<Keeping>();
    Service<Roster<DamagePopUp>>().Add(*this);
}

void DamagePopUp::OnDisable() {
    Service<Roster<DamagePopUp>>().Remove(*this);
}

void DamagePopUp::SetUpMonsterDamage(float amount, Color color, Vec3 hitPosition) {
    // Set before Show, because an amount above 999 goes straight back to the pool from there, and
    // that empties it again.
    clearOf = PlateOver(hitPosition);
    const Vec3 position = hitPosition + Axis::Up;
    if (amount == 0)
        Show(amount, {.text = "MISS", .color = Color::White, .position = position, .size = 2, .sparks = true});
    else
        Show(amount, {.text = FormatFixed(amount, 0), .color = color, .position = position, .sparks = true});
}

void DamagePopUp::SetUpPlayerDamage(float amount, Vec3 position) {
    Show(amount, {.text = amount <= 0 ? "MISS" : FormatFixed(amount, 0),
                  .color = Color::Red,
                  .position = position + Vec3(-0.2f, 0, 0),
                  .direction = -Axis::Up});
}

void DamagePopUp::SetUpPlayerHealing(float amount, Color color, Vec3 position, float startSize) {
    const Vec3 offset{Random().Range(-0.5f, 0.0f) - 0.2f, 1.1f, 0};
    Show(amount,
         {.text = "+" + FormatFixed(amount, 0), .color = color, .position = position + offset, .size = startSize});
}

void DamagePopUp::Show(float amount, const Look& look) {
    if (amount > 999)
        return ReturnToPool();
    textMesh->text = look.text;
    textMesh->color = look.color;
    path = look.position;
    shift = Vec2(0);
    risen = false;
    GetObject().SetPosition(path);
    HitParticle->SetActive(look.sparks);
    SetActive(true);
    Display(look.size, look.direction);
}

Routine DamagePopUp::Display(float size, Vec3 direction) {
    constexpr float Seconds = DisplaySeconds, Growth = 7;
    for (float disappearTime = Seconds; disappearTime > 0;) {
        textMesh->GetObject().SetLocalScale(Vec3(size / NormalSize));
        co_await NextFrame();
        const float step = Time().delta;
        // Over the first 0.2 seconds a size of 5 grows by 7 a second to about 6.4, and over the
        // last 0.2 it shrinks back to about 5.
        size += (disappearTime > Seconds / 2 ? Growth : -Growth) * step;
        path += direction * step;
        GetObject().SetPosition(path);
        disappearTime -= step;
    }
    ReturnToPool();
}

void DamagePopUp::KeepClearOfThePlate() {
    const Ref<Camera> camera = Camera::Main();
    if (!clearOf || !camera)
        return;
    const Vec3 onPath = camera->WorldToScreen(path);
    // A point at or before the near plane has no usable place on the screen, so the number stays
    // where Display put it.
    if (onPath.z <= camera->nearClip)
        return;
    // Display has written the bare path, so the shift found in earlier frames is put back first.
    // The box measured below then includes it, which is why a new way is added to `shift` rather
    // than replacing it.
    GetObject().SetPosition(camera->ScreenToWorld(onPath + Vec3(shift, 0)));
    const std::vector<CanvasSpacing::Area> plates = CanvasSpacing::ShownAreas();
    const auto struck =
        std::ranges::find_if(plates, [&](const CanvasSpacing::Area& shown) { return shown.object == clearOf; });
    if (struck == plates.end())
        return;
    WidgetTree tree;
    tree.Add(textMesh->GetObject(), nullptr, camera.Get());
    if (tree.Entries().empty())
        return;
    const Appearance& look = tree.Entries().front().appearance;
    const auto onScreen = [&](Vec2 at) { return Vec2(camera->WorldToScreen(Vec3(look.frame * Vec4(at, 0, 1)))); };
    const Vec2 a = onScreen(look.size / 2.0f), b = onScreen(-look.size / 2.0f);
    const Vec2 low = glm::min(a, b), high = glm::max(a, b);
    // At first, what it would rise into during its whole moment counts, so that it starts clear rather than leap
    // over a plate on its way up.
    const float rise = risen ? 0 : std::max(camera->WorldToScreen(path + Axis::Up * DisplaySeconds).y - onPath.y, 0.0f);
    risen = true;
    const auto plateMet = [&](Vec2 by) {
        const Vec2 from = low + by, to = high + by;
        return std::ranges::find_if(plates, [&](const CanvasSpacing::Area& plate) {
            // Touching at exactly Gap does not count as meeting: a plate from 100 to 200 across is
            // met by a box that starts before 206 and ends beyond 94.
            return from.x < plate.max.x + Gap && plate.min.x - Gap < to.x && from.y < plate.max.y + Gap &&
                   plate.min.y - Gap < to.y + rise;
        });
    };
    const auto meetsAPlate = [&](Vec2 by) { return plateMet(by) != plates.end(); };
    if (!meetsAPlate(Vec2(0)))
        return;
    const Vec2 screen(Service<Screen>().Size());
    const auto clear = [&](Vec2 by) {
        const bool whole = glm::all(glm::greaterThanEqual(low + by, Vec2(0))) &&
                           glm::all(glm::lessThanEqual(high + by + Vec2(0, rise), screen));
        return whole && !meetsAPlate(by);
    };
    // Over the plate, or else beside it, where it is whole on the screen and no other plate stands, or else over the
    // plates beyond that stand over it; over it where nothing is clear.
    const Vec2 over(0, struck->max.y + Gap - low.y);
    Vec2 overAll = over;
    // Climbs from plate to plate: if one with its top at 340 is met there, the move grows from 26
    // to 66. It ends when no plate is met or the next would not take it higher, and after one
    // round for each plate at the latest.
    for (std::size_t climbed = 0; climbed < plates.size(); ++climbed) {
        const auto met = plateMet(overAll);
        if (met == plates.end() || met->max.y + Gap - low.y <= overAll.y)
            break;
        overAll.y = met->max.y + Gap - low.y;
    }
    const std::array<Vec2, 4> ways{over, Vec2(struck->max.x + Gap - low.x, 0), Vec2(struck->min.x - Gap - high.x, 0),
                                   overAll};
    const auto way = std::ranges::find_if(ways, clear);
    shift += way == ways.end() ? over : *way;
    GetObject().SetPosition(camera->ScreenToWorld(onPath + Vec3(shift, 0)));
}

void DamagePopUp::ReturnToPool() {
    // Emptied because the next use may be a player's number, which sets no plate of its own and
    // would otherwise dodge this one.
    clearOf = nullptr;
    DamagePopupManager::Instance()->ReturnPopUpDamage(this);
}
