#pragma once

namespace local_backend {

class Database;

/// Creates the tables of an empty database and upgrades an older one. Throws for a database that a
/// newer program has written.
void UpgradeSchema(Database& database);

}  // namespace local_backend
