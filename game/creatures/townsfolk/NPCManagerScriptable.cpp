/*
 * Init rebuilds the instances in template order, so GetManagerMap returns that of the first
 * template, or null when there are no templates.
 */
#include "game/creatures/townsfolk/NPCManagerScriptable.h"

#include "engine/content/Registry.h"

REGISTER_ASSET(NPCManagerScriptable);

void NPCManagerScriptable::Init() {
    npcManagerInstantiate.clear();
    for (const TemplatePtr& manager : npcManager)
        npcManagerInstantiate.push_back(Instantiate(manager));
}

Ref<Object> NPCManagerScriptable::GetManagerMap() const {
    return npcManagerInstantiate.empty() ? nullptr : npcManagerInstantiate.front();
}
