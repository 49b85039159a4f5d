/*
 * Keeps the characters in the world in one shared cache, keyed by character id. Look-ups by that
 * id go straight to the key, while those by name, account or connection go through FirstThat,
 * which scans the records.
 */
#include "game/account/server/CharacterData.h"

#include "engine/base/DateTime.h"

namespace Tavrin::Account {
namespace {

struct CharacterCache {
    OrderedMap<std::string, CharacterData::Record> characterDictionary;
};

auto& Cache() {
    return Service<CharacterCache>().characterDictionary;
}

// Returns the first match in the cache's order. It dereferences every record it passes, so a null
// one must not be stored.
CharacterData::Record FirstThat(auto&& matches) {
    for (const auto& [id, record] : Cache())
        if (matches(*record))
            return record;
    return nullptr;
}

}  // namespace

bool CharacterData::Contains(const std::string& character_id) {
    return Cache().contains(character_id);
}

void CharacterData::Add(const Record& record) {
    // The entry is logged only when the record was really added, so a repeated call leaves no
    // second line.
    if (Cache().TryAdd(record->character_id, record))
        LogInfo("[{0}][Database] >>>>> Character : {1}[{2}] enter the world. <<<<<", DateTime::Now().ToString(),
                record->character_name, record->character_id);
}

void CharacterData::Update(const Record& record) {
    if (Record* stored = Cache().Find(record->character_id))
        *stored = record;
}

void CharacterData::Remove(const std::string& character_id) {
    // The id passed in may be the record's own string, as in AccountData::Remove. Holding the
    // record keeps that string alive through the erase.
    const Record record = GetByCharacter(character_id);
    if (!record)
        return;
    LogInfo("[{0}][Database] <<<<< Character : {1}[{2}] Is out of the world. >>>>>", DateTime::Now().ToString(),
            record->character_name, character_id);
    Cache().erase(character_id);
}

std::vector<CharacterData::Record> CharacterData::GetList() {
    return Cache().Values();
}

CharacterData::Record CharacterData::GetByName(std::string_view name) {
    return FirstThat([&](const CharacterScriptable& character) { return character.character_name == name; });
}

CharacterData::Record CharacterData::GetByCharacter(const std::string& character_id) {
    return Cache().Get(character_id);
}

CharacterData::Record CharacterData::GetByAccount(std::string_view account_id) {
    return FirstThat([&](const CharacterScriptable& character) { return character.account_id == account_id; });
}

CharacterData::Record CharacterData::GetByConnection(int clientId) {
    return FirstThat([&](const CharacterScriptable& character) { return character.connection.Id() == clientId; });
}

}  // namespace Tavrin::Account
