/*
 * Finds the managers that components ask for and caches them. A SystemElement searches its own
 * parents for the root, while the other bases reach their hub through the root's singleton.
 */
#include "game/core/SystemElement.h"

#include "game/core/TavrinsSystem.h"

namespace {

template <class Hub>
Ref<Hub> FromRoot(Ref<Hub>& cache, Ref<Hub> TavrinsSystem::* property) {
    // The member pointer picks which hub to read from the root. If the root exists but its hub is
    // not set yet, an empty reference is stored, so the next call tries again.
    if (const Ref<TavrinsSystem> root = TavrinsSystem::Instance(); !cache && root)
        cache = *root.*property;
    return cache;
}

}  // namespace

Ref<TavrinsSystem> SystemElement::System() const {
    if (!systemManager)
        systemManager = GetComponentInParents<TavrinsSystem>();
    return systemManager;
}

Ref<TavrinsUIManager> UIElements::UI() const {
    return FromRoot(uiManager, &TavrinsSystem::UI);
}

Ref<TavrinsDatabaseManager> DatabaseElements::Database() const {
    return FromRoot(databaseManager, &TavrinsSystem::Database);
}

Ref<TavrinsAccountManager> AccountElements::Account() const {
    return FromRoot(accountManager, &TavrinsSystem::Account);
}
