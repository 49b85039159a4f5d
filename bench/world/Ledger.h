#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// What each character owns, by its name: the quantity of each entry in its bag, by "model GUID", and its coins,
/// by the coins' model alone. Empty entries are left out, so that a spent stack and a missing one agree.
using Ledger = std::map<std::string, std::map<std::string, int>>;

/// On the server: the bags and purses of the players in the world, as the server holds them.
Ledger ServerLedger();
/// What the backend's database holds for every character.
Ledger StoredLedger(const std::filesystem::path& database);

/// One entry a line.
void WriteLedger(const Ledger& ledger, const std::filesystem::path& file);
Ledger ReadLedger(const std::filesystem::path& file);

/// Each entry that `stored` holds otherwise than `server`, of the characters in `server`.
std::vector<std::string> Differences(const Ledger& server, const Ledger& stored);
/// Each entry that `stored` holds more of than the most that `server` ever held, of the characters in `server`:
/// an item or coins that were counted twice. `server` is the most of each, as `KeepMost` makes it.
std::vector<std::string> Excess(const Ledger& server, const Ledger& stored);
/// The most of each entry in either.
void KeepMost(Ledger& most, const Ledger& ledger);

}  // namespace bench
