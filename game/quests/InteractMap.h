#pragma once

#include "game/core/Engine.h"

/// The places and objects that quests lead to. Each is named by its objective's id, which several may share.
class InteractMap : public Component {
public:
    std::vector<Ref<Object>> interactAreaGO;
    FIELDS(interactAreaGO)

    Ref<Object> GetInteracArea(std::string_view id) const;
    std::vector<Ref<Object>> GetInteractAreaList(std::string_view id) const;
    /// The one nearest to the local player.
    Ref<Object> GetInteractAreaCose(std::string_view id) const;
};
