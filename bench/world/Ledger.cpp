/*
 * Brings what characters own into one form from two places, the players in the running server's
 * memory and the rows of the backend's database, so that the two can be compared. Both sides build
 * their keys alike, through `EntryOf` or the coins' model alone, and the comparisons then match
 * entries as plain strings. A ledger can also go through a text file, which `ReadLedger` takes
 * apart word by word as `WriteLedger` put it together. `KeepMost` folds ledgers taken over time
 * into the one that `Excess` expects as its `server`.
 */
#include "bench/world/Ledger.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/base/Files.h"
#include "game/core/server/ServerSystemManager.h"
#include "game/items/ItemStruct.h"
#include "game/player/CharacterData.h"
#include "game/player/PlayerComponents.h"
#include "services/backend/Database.h"

namespace bench {
namespace {

// `ReadLedger` splits this key at the space again, so neither part may contain one.
std::string EntryOf(std::string_view model, std::string_view guid) {
    return fmt::format("{} {}", model, guid);
}

// Quantities under the same entry add up: rows of 30 and 20 coins become 50. A zero returns before
// `operator[]` can create the entry or the character.
void Add(Ledger& ledger, const std::string& character, const std::string& entry, int quantity) {
    if (quantity != 0)
        ledger[character][entry] += quantity;
}

int QuantityIn(const Ledger& ledger, const std::string& character, const std::string& entry) {
    const auto owner = ledger.find(character);
    if (owner == ledger.end())
        return 0;
    const auto found = owner->second.find(entry);
    return found == owner->second.end() ? 0 : found->second;
}

}  // namespace

Ledger ServerLedger() {
    Ledger ledger;
    for (const auto& [conn, player] : Server().PlayersDictionary) {
        // A player still loading is left out, since an empty bag here would make `Differences`
        // report everything stored for that character.
        if (!player || !player->CharacterData || !player->CharacterData->IsLoaded())
            continue;
        const CharacterData& data = *player->CharacterData;
        const std::string name(data.characterName);
        // Enters the character even with nothing to its name, or `Differences` would not look at
        // what is stored for it.
        ledger[name];
        for (const auto& [guid, item] : data.ItemInServerbBag)
            Add(ledger, name, EntryOf(item->itemModelID, item->itemGUID), item->itemQty);
        Add(ledger, name, CoinItemId, data.coin);
    }
    return ledger;
}

Ledger StoredLedger(const std::filesystem::path& database) {
    Ledger ledger;
    local_backend::Database stored(database);
    for (const engine::JsonValue& row :
         stored.Rows("SELECT characters.name, items.model_id, items.id, items.quantity "
                     "FROM items JOIN characters ON characters.id = items.character_id")) {
        const std::string name = row["name"].String(), model = row["model_id"].String();
        // Coins are rows with an id of their own, which is dropped here to match the key that
        // `ServerLedger` gives them.
        Add(ledger, name, model == CoinItemId ? model : EntryOf(model, row["id"].String()),
            static_cast<int>(row["quantity"].Number()));
    }
    return ledger;
}

void WriteLedger(const Ledger& ledger, const std::filesystem::path& file) {
    std::string text;
    for (const auto& [character, entries] : ledger) {
        text += fmt::format("{}\n", character);
        for (const auto& [entry, quantity] : entries)
            text += fmt::format("{} {} {}\n", character, entry, quantity);
    }
    engine::WriteFileAtomically(file, text);
}

Ledger ReadLedger(const std::filesystem::path& file) {
    Ledger ledger;
    std::istringstream text(engine::ReadFile(file).value_or(""));
    for (std::string line; std::getline(text, line);) {
        std::istringstream words(line);
        std::string character, model, guid;
        int quantity = 0;
        words >> character >> model;
        // A name alone on its line keeps a character that owns nothing.
        if (model.empty()) {
            ledger[character];
            continue;
        }
        if (model != CoinItemId)
            words >> guid;
        words >> quantity;
        Add(ledger, character, model == CoinItemId ? model : EntryOf(model, guid), quantity);
    }
    return ledger;
}

std::vector<std::string> Differences(const Ledger& server, const Ledger& stored) {
    std::vector<std::string> differences;
    for (const auto& [character, entries] : server) {
        // The keys of both sides, so that an entry missing on one counts as 0 there. The values
        // merged here are not used.
        std::map<std::string, int> both = entries;
        if (const auto found = stored.find(character); found != stored.end())
            both.insert(found->second.begin(), found->second.end());
        for (const auto& [entry, ignored] : both) {
            const int held = QuantityIn(server, character, entry), kept = QuantityIn(stored, character, entry);
            if (held != kept)
                differences.push_back(fmt::format("{}: {}, {} on the server, {} stored", character, entry, held, kept));
        }
    }
    return differences;
}

std::vector<std::string> Excess(const Ledger& server, const Ledger& stored) {
    std::vector<std::string> excess;
    for (const auto& [character, entries] : stored) {
        if (!server.contains(character))
            continue;
        for (const auto& [entry, kept] : entries) {
            const int most = QuantityIn(server, character, entry);
            // A piece that the server never saw is the newest purchase, whose row came before the reply.
            const bool seen = most > 0 || entry == CoinItemId;
            // With a most of 5, 7 stored is reported and 5 or 3 is not. Coins are checked even at
            // a most of 0, as their key is never new.
            if (seen && kept > most)
                excess.push_back(
                    fmt::format("{}: {}, {} stored, at most {} on the server", character, entry, kept, most));
        }
    }
    return excess;
}

void KeepMost(Ledger& most, const Ledger& ledger) {
    for (const auto& [character, entries] : ledger)
        for (const auto& [entry, quantity] : entries)
            most[character][entry] = std::max(most[character][entry], quantity);
}

}  // namespace bench
