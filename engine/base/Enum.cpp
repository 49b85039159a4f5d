/*
 * Recovers the names of an enumeration from the text of a compiler-made function signature, then
 * looks members up by value or name.
 */
#include "engine/base/Enum.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace engine {

EnumTable::EnumTable(std::string_view signature) {
    // "... [Values = <(Kind)-1, Kind::First, Kind::Second, (Kind)2, ...>]"
    signature.remove_prefix(signature.find("= <") + 3);
    // Drops the closing ">]".
    signature.remove_suffix(2);
    int value = Lowest;
    for (const std::string& spelling : Split(signature, ',')) {
        // "Kind::First" gives "First", and "(Kind)2" gives "2", which marks a value without a
        // name.
        const std::string name(Trim(spelling.substr(spelling.find_last_of(":)") + 1)));
        if (!ParseNumber<double>(name) || std::isalpha(static_cast<unsigned char>(name[0])))
            members.push_back({value, name});
        // Unnamed values count too, because position alone tells a member's value.
        ++value;
    }
}

const EnumTable::Member* EnumTable::Find(int value) const {
    const auto found = std::ranges::find(members, value, &Member::value);
    return found == members.end() ? nullptr : &*found;
}

const EnumTable::Member* EnumTable::Find(std::string_view name) const {
    const auto found = std::ranges::find(members, name, &Member::name);
    return found == members.end() ? nullptr : &*found;
}

}  // namespace engine
