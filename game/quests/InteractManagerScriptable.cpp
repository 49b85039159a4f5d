/*
 * Turns the listed templates into live interact maps. Until Init has run, the lookup gives null.
 */
#include "game/quests/InteractManagerScriptable.h"

#include "engine/content/Registry.h"
#include "game/quests/InteractMap.h"

REGISTER_ASSET(InteractManagerScriptable);

void InteractManagerScriptable::Init() {
    // Without this, a second Init would leave the former map at the front.
    InteractInstantiate.clear();
    for (const TemplatePtr& map : listInteractMap)
        InteractInstantiate.push_back(Instantiate<InteractMap>(map));
}

Ref<InteractMap> InteractManagerScriptable::GetInteractAreaMap() const {
    return InteractInstantiate.empty() ? nullptr : InteractInstantiate.front();
}
