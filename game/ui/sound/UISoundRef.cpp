/*
 * Fills the events table from a content node in two passes, so that the node's names and the enum
 * members' names have to agree exactly: first an entry unknown to the enums fails the load, then a
 * member without an entry does.
 */
#include "game/ui/sound/UISoundRef.h"

#include "engine/content/Registry.h"
#include "game/ui/sound/UIEnums.h"

REGISTER_ASSET(UISoundRef);

namespace {

template <class... Groups>
std::map<std::string, EventReference> EmptyTableOf() {
    std::map<std::string, EventReference> table;
    for (const EnumTable* group : {&EnumTableOf<Groups>()...})
        for (const EnumTable::Member& member : group->Members())
            table[member.name] = nullptr;
    return table;
}

}  // namespace

void UISoundRef::Decode(const DataNode& node) {
    using namespace UIEnums;
    // Every expected name starts with a null event, so the keys of this table serve as the list
    // both checks below compare against.
    events = EmptyTableOf<Combat, Blacksmith, Cooking, Dialogue, HUD, Inventory, Login, Map, Pin, PlayerAppearance,
                          UIEnums::Proficiency, Quest, Shop, Skill, UniversalUI, GameWorld>();
    for (const auto& [name, value] : node.Entries())
        if (name != "type" && !events.contains(name))
            value.Fail(fmt::format("there is no interface sound \"{}\"", name));
    for (auto& [name, event] : events) {
        if (!node.Find(name))
            node.Fail(fmt::format("\"{}\" is missing", name));
        event = engine::Decode<EventReference>(node[name]);
    }
}
