#pragma once

#include "game/account/CharacterScriptable.h"

namespace Tavrin::Account {

/// The server's cache of the characters in the world. A look-up that finds nothing gives null.
class CharacterData {
public:
    using Record = std::shared_ptr<CharacterScriptable>;

    static bool Contains(const std::string& character_id);
    /// Does nothing if the character is there already.
    static void Add(const Record& record);
    /// Replaces the record of that character, if there is one.
    static void Update(const Record& record);
    static void Remove(const std::string& character_id);

    static std::vector<Record> GetList();
    static Record GetByName(std::string_view name);
    static Record GetByCharacter(const std::string& character_id);
    static Record GetByAccount(std::string_view account_id);
    static Record GetByConnection(int clientId);
};

}  // namespace Tavrin::Account
