#pragma once

#include "game/core/Engine.h"

class InteractMap;

/// The interact maps of a world scene.
class InteractManagerScriptable : public Asset {
public:
    std::vector<TemplatePtr> listInteractMap;
    FIELDS(listInteractMap)

    std::vector<Ref<InteractMap>> InteractInstantiate;

    void Init();
    /// The first map made by `Init`, if any.
    Ref<InteractMap> GetInteractAreaMap() const;
};
