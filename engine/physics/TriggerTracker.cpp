#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/base/WorkerPool.h"
#include "engine/physics/CollisionSpace.h"

namespace engine {

namespace {

/// Moved colliders searched by one thread at a time: enough to be worth a hand-over, few enough that a step's
/// searches share out over several threads.
constexpr std::size_t RunLength = 64;

}  // namespace

void TriggerTracker::Step(CollisionSpace& space) {
    ++step;
    space.TakeMoved(moved);
    // What a moved collider has not seen yet may still be seen by another that has also moved, so its unseen touches
    // are only candidates until every search is done. One that had no touch is not asked for its touches: what this
    // step makes it is seen already. One whose tree's moved parts search nothing, as a roaming crowd's sensors whose
    // pairs the players name, is not visited for a search, and is asked for its touches only once every search is
    // done, when those that were seen are marked; one that searches is asked right after what it found is seen.
    unseen.clear();
    lookers.clear();
    searching.clear();
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const CollisionSpace::Moved& entry = moved[i];
        if (!entry.collider)
            continue;
        if (space.Searches(entry))
            searching.push_back(static_cast<std::uint32_t>(i));
        else if (entry.touches)
            lookers.push_back(entry.collider);
    }

    // The searches only read the space, which nothing changes until the step's calls, and what one finds does not
    // depend on what another's partners were seen as, so they may run on any thread and in any order; what each
    // found is then seen here in the order of the list, as though each had been seen right after its search. On one
    // thread each run is seen while what it searched is still at hand.
    const std::size_t count = (searching.size() + RunLength - 1) / RunLength;
    if (runs.size() < count)
        runs.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        runs[i].first = i * RunLength;
        runs[i].count = std::min(RunLength, searching.size() - runs[i].first);
    }
    WorkerPool& workers = App().Workers();
    const auto search = [&](std::size_t i) { Search(space, runs[i]); };
    if (workers.Threads() == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            workers.Run(1, [&](std::size_t) { search(i); });
            TakeFound(runs[i]);
        }
    } else {
        workers.Run(count, search);
        for (std::size_t i = 0; i < count; ++i)
            TakeFound(runs[i]);
    }
    for (const Ref<Collider>& collider : lookers)
        CollectUnseen(*collider, unseen);

    // A touch ends only when one of its colliders has moved, appeared or gone and it was not seen again.
    // The lists of the last step lend their memory; a listener that ends a touch meanwhile holds its own copy.
    Touches ending = std::exchange(spareEnding, {});
    ending.clear();
    for (Touch* touch : unseen)
        if (touch->lastSeen != step && !std::exchange(touch->leaving, true))
            if (auto held = Held(*touch))
                ending.push_back(std::move(held));
    unseen.clear();
    Touches going = std::exchange(fresh, std::exchange(spareFresh, {}));
    fresh.clear();
    for (const auto& touch : lingering)
        if (!touch->ended && !touch->leaving && Lingers(*touch))
            going.push_back(touch);

    SortByKey(ending);
    SortByKey(going);
    for (const auto& touch : ending)
        End(*touch);
    for (const auto& touch : going) {
        if (!std::exchange(touch->begun, true))
            Begin(*touch);
        Stay(*touch);
    }
    std::erase_if(going, [](const auto& touch) { return touch->ended; });
    spareFresh = std::exchange(lingering, std::move(going));
    spareFresh.clear();
    ending.clear();
    spareEnding = std::move(ending);
}

void TriggerTracker::Search(const CollisionSpace& space, Run& run) const {
    run.partners.clear();
    run.ends.clear();
    for (std::size_t i = run.first; i < run.first + run.count; ++i) {
        space.FindTriggerPartners(*moved[searching[i]].collider, run.numbers, run.partners);
        run.ends.push_back(static_cast<std::uint32_t>(run.partners.size()));
    }
}

void TriggerTracker::TakeFound(const Run& run) {
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < run.count; ++i) {
        const CollisionSpace::Moved& entry = moved[searching[run.first + i]];
        Collider& collider = *entry.collider;
        for (std::uint32_t k = start; k < run.ends[i]; ++k) {
            const CollisionSpace::Partner& partner = run.partners[k];
            if (!partner.sameRoot || !CollisionSpace::ShareBody(collider, *partner.collider))
                See(collider, partner);
        }
        start = run.ends[i];
        if (entry.touches)
            CollectUnseen(collider, unseen);
    }
}

void TriggerTracker::CollectUnseen(const Collider& collider, std::vector<Touch*>& found) const {
    for (const Collider::TouchEntry& entry : collider.touches)
        if (entry.seen != step && entry.touch->lastSeen != step)
            found.push_back(entry.touch.get());
}

// A touch that has not ended is listed by those of its colliders that are still there.
std::shared_ptr<TriggerTouch> TriggerTracker::Held(Touch& touch) {
    for (const Ref<Collider>& collider : {touch.first, touch.second})
        if (collider) {
            const auto& listed = collider->touches;
            const auto entry = std::ranges::find(listed, &touch, [](const auto& each) { return each.touch.get(); });
            if (entry != listed.end())
                return entry->touch;
        }
    return nullptr;
}

void TriggerTracker::EndTouchesOf(Collider& collider) {
    if (collider.touches.empty() || App().IsShuttingDown())
        return;
    Touches ending;
    for (const Collider::TouchEntry& entry : collider.touches)
        ending.push_back(entry.touch);
    SortByKey(ending);
    for (const auto& touch : ending)
        End(*touch);
}

void TriggerTracker::SortByKey(Touches& list) {
    std::ranges::sort(list, {}, [](const auto& touch) { return touch->key; });
}

// Both colliders list every touch of theirs. The moved one's own list is read next anyway, so a short one is sought
// in whole rather than the partner's record, which is seldom at hand, and the mark that it found the touch is left
// in its own entry. The touch itself is marked only where the partner moved too and so asks after its own touches,
// or where the touch was found in the partner's list.
void TriggerTracker::See(Collider& one, const CollisionSpace::Partner& partner) {
    const Key key = std::minmax(one.serial, partner.serial);
    const auto find = [&key](auto& listed) { return std::ranges::find(listed, key, &Collider::TouchEntry::key); };
    constexpr std::size_t ShortList = 16;
    if (one.touches.size() <= ShortList) {
        if (const auto known = find(one.touches); known != one.touches.end()) {
            known->seen = step;
            if (partner.moved)
                known->touch->lastSeen = step;
            return;
        }
    } else {
        auto& other = partner.collider->touches;
        auto& shorter = one.touches.size() <= other.size() ? one.touches : other;
        if (const auto known = find(shorter); known != shorter.end()) {
            known->touch->lastSeen = step;
            return;
        }
    }
    Collider& other = *partner.collider;
    Collider& first = one.serial < other.serial ? one : other;
    Collider& second = one.serial < other.serial ? other : one;
    const auto touch = std::make_shared<Touch>(Touch{.key = key, .first = first, .second = second, .lastSeen = step});
    first.touches.push_back({key, touch, step});
    second.touches.push_back({key, touch, step});
    fresh.push_back(touch);
}

bool TriggerTracker::Lingers(Touch& touch) {
    // A listener that has once shown that it ignores the stay calls never wants them again.
    const auto wantsStay = [](const Touch::Audience& told) { return told.listener && told.listener->wantsStay; };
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
    for (const Touch::Audience& told : touch.audience)
        if (BothRemain(touch) && told.listener && told.listener->wantsStay && told.component->IsActiveAndEnabled())
            Guarded("OnTriggerStay", [&] { told.listener->OnTriggerStay(*told.other); });
}

void TriggerTracker::End(Touch& touch) {
    if (std::exchange(touch.ended, true))
        return;
    for (const Ref<Collider>& collider : {touch.first, touch.second})
        if (collider)
            std::erase_if(collider->touches, [&](const auto& listed) { return listed.touch.get() == &touch; });
    for (const Touch::Audience& told : touch.audience)
        if (told.listener && told.other && !told.component->IsBeingDestroyed())
            Guarded("OnTriggerExit", [&] { told.listener->OnTriggerExit(*told.other); });
}

}  // namespace engine
