#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/physics/CollisionSpace.h"

namespace engine {

void TriggerTracker::Step(CollisionSpace& space) {
    ++step;
    const std::vector<Ref<Collider>> moved = space.TakeMoved();
    for (const Ref<Collider>& collider : moved)
        if (collider)
            for (const Ref<Collider>& partner : space.TriggerPartners(*collider))
                See(*collider, *partner);

    Touches ending;
    Touches going;
    for (const auto& [key, touch] : touches) {
        // What was seen in this step is still there: only the others need a look at their colliders.
        if (touch->lastSeen != step &&
            (!BothRemain(*touch) || touch->first->movedSinceStep || touch->second->movedSinceStep))
            ending.push_back(touch);
        else if (!touch->begun || Lingers(*touch))
            going.push_back(touch);
    }
    for (const Ref<Collider>& collider : moved)
        if (collider)
            collider->movedSinceStep = false;

    SortByKey(ending);
    SortByKey(going);
    for (const auto& touch : ending)
        End(*touch);
    for (const auto& touch : going) {
        if (!std::exchange(touch->begun, true))
            Begin(*touch);
        Stay(*touch);
    }
}

void TriggerTracker::EndTouchesOf(Collider& collider) {
    if (collider.touchCount == 0 || App().IsShuttingDown())
        return;
    Touches ending;
    for (const auto& [key, touch] : touches)
        if (touch->first == &collider || touch->second == &collider)
            ending.push_back(touch);
    SortByKey(ending);
    for (const auto& touch : ending)
        End(*touch);
}

void TriggerTracker::SortByKey(Touches& list) {
    std::ranges::sort(list, {}, [](const auto& touch) { return touch->key; });
}

void TriggerTracker::See(Collider& one, Collider& other) {
    Collider& first = one.serial < other.serial ? one : other;
    Collider& second = one.serial < other.serial ? other : one;
    const Key key{first.serial, second.serial};
    auto& touch = touches[key];
    if (!touch) {
        touch = std::make_shared<Touch>(Touch{.key = key, .first = first, .second = second});
        ++first.touchCount;
        ++second.touchCount;
    }
    touch->lastSeen = step;
}

bool TriggerTracker::Lingers(Touch& touch) {
    // A listener that has once shown that it ignores the stay calls never wants them again.
    const auto wantsStay = [](const Audience& told) { return told.listener && told.listener->wantsStay; };
    return touch.lingers && (touch.lingers = std::ranges::any_of(touch.audience, wantsStay));
}

bool TriggerTracker::BothRemain(const Touch& touch) {
    return touch.first && touch.second && touch.key == Key{touch.first->serial, touch.second->serial};
}

void TriggerTracker::Begin(Touch& touch) {
    for (const auto& [own, other] : {std::pair(touch.first, touch.second), std::pair(touch.second, touch.first)}) {
        if (!own)
            return;
        for (const Ref<TriggerListener>& listener : own->GetObject().GetComponents<TriggerListener>()) {
            const Ref<Component> component = listener.As<Component>();
            // What has been destroyed in this frame enters nothing more: a projectile hits only once.
            if (touch.ended || !other || !component || !component->IsActiveAndEnabled() ||
                component->IsBeingDestroyed())
                continue;
            touch.audience.push_back({listener, component, other});
            Guarded("OnTriggerEnter", [&] { listener->OnTriggerEnter(*other); });
        }
    }
}

void TriggerTracker::Stay(Touch& touch) {
    for (const Audience& told : touch.audience)
        if (BothRemain(touch) && told.listener && told.listener->wantsStay && told.component->IsActiveAndEnabled())
            Guarded("OnTriggerStay", [&] { told.listener->OnTriggerStay(*told.other); });
}

void TriggerTracker::End(Touch& touch) {
    if (std::exchange(touch.ended, true))
        return;
    touches.erase(touch.key);
    for (const Ref<Collider>& collider : {touch.first, touch.second})
        if (collider)
            --collider->touchCount;
    for (const Audience& told : touch.audience)
        if (told.listener && told.other && !told.component->IsBeingDestroyed())
            Guarded("OnTriggerExit", [&] { told.listener->OnTriggerExit(*told.other); });
}

}  // namespace engine
