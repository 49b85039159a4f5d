/*
 * Finds quest areas by exact object name: the first match, every match, or the match nearest to
 * the local player. Null entries in the list are skipped.
 */
#include "game/quests/InteractMap.h"

#include <algorithm>

#include "engine/content/Registry.h"
#include "game/core/client/LocalClientGameManagers.h"
#include "game/player/PlayerComponents.h"

REGISTER_COMPONENT(InteractMap);

Ref<Object> InteractMap::GetInteracArea(std::string_view id) const {
    const auto areas = GetInteractAreaList(id);
    return areas.empty() ? nullptr : areas.front();
}

std::vector<Ref<Object>> InteractMap::GetInteractAreaList(std::string_view id) const {
    std::vector<Ref<Object>> areas;
    for (const Ref<Object>& area : interactAreaGO)
        if (area && area->Name() == id)
            areas.push_back(area);
    return areas;
}

Ref<Object> InteractMap::GetInteractAreaCose(std::string_view id) const {
    const Ref<PlayerComponents> player = LocalPlayer();
    const auto areas = GetInteractAreaList(id);
    // With no player there is no distance to compare, so the first match serves. With no areas,
    // min_element would return the end iterator, which must not be dereferenced; GetInteracArea
    // gives null instead.
    if (!player || areas.empty())
        return GetInteracArea(id);
    return *std::ranges::min_element(
        areas, {}, [&](const Ref<Object>& area) { return Distance(area->Position(), player->Position()); });
}
