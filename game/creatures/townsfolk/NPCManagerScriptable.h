#pragma once

#include "game/core/Engine.h"

/// The town characters of one world scene, as templates that each have an `NPCManager`.
class NPCManagerScriptable : public Asset {
public:
    std::vector<TemplatePtr> npcManager;
    FIELDS(npcManager)

    std::vector<Ref<Object>> npcManagerInstantiate;

    void Init();
    /// Empty before `Init`.
    Ref<Object> GetManagerMap() const;
};
