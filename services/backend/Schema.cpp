/*
 * Brings a database up to the table layout that this program uses, by running in order the scripts
 * it has not had yet. The database keeps the count in user_version, so a script has to end by
 * setting that number, as the first one does with 1. Where SQLite enforces foreign keys, deleting
 * an account takes its tokens and characters along, and a character takes its items, skills and
 * quests. Chat members and messages hang on chat_sessions instead, and email_codes on nothing. The
 * index one_stack_of_a_kind allows a character one row per model_id, except for rows marked
 * is_unique.
 */
#include "services/backend/Schema.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "services/backend/Database.h"

namespace local_backend {
namespace {

// Script N takes a database from version N to N + 1. Add scripts; never edit one that has shipped.
constexpr std::array<Database::Sql, 1> Upgrades{R"(
CREATE TABLE accounts (
    id            TEXT PRIMARY KEY,
    username      TEXT NOT NULL,
    guest_digest  TEXT UNIQUE,
    email         TEXT UNIQUE COLLATE NOCASE,
    password_hash TEXT,
    sealed_pin    TEXT,
    is_admin      BOOLEAN NOT NULL DEFAULT 0,
    banned_at     INTEGER
);
CREATE TABLE tokens (
    digest     TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX tokens_by_account ON tokens (account_id);
CREATE TABLE email_codes (
    email      TEXT NOT NULL COLLATE NOCASE,
    purpose    TEXT NOT NULL,
    digest     TEXT NOT NULL,
    expires_at INTEGER NOT NULL,
    misses     INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (email, purpose)
);

CREATE TABLE characters (
    id              TEXT PRIMARY KEY,
    account_id      TEXT NOT NULL REFERENCES accounts ON DELETE CASCADE,
    name            TEXT NOT NULL UNIQUE COLLATE NOCASE,
    slot            INTEGER NOT NULL,
    gender          INTEGER NOT NULL,
    appearance      JSON NOT NULL,
    level           INTEGER NOT NULL DEFAULT 1,
    experience      REAL NOT NULL DEFAULT 0,
    health          REAL NOT NULL DEFAULT 100,
    mana            REAL NOT NULL DEFAULT 100,
    farming_point   INTEGER NOT NULL DEFAULT 100,
    statistic_point INTEGER NOT NULL DEFAULT 0,
    position        JSON NOT NULL DEFAULT '{"x":0,"y":0,"z":0}',
    UNIQUE (account_id, slot)
);
CREATE TABLE statistics (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    name         TEXT NOT NULL,
    value        INTEGER NOT NULL,
    PRIMARY KEY (character_id, name)
);
CREATE TABLE teleports (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    teleport_id  TEXT NOT NULL,
    PRIMARY KEY (character_id, teleport_id)
);
CREATE TABLE friendships (
    asker_id    TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    asked_id    TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    accepted_at INTEGER,
    PRIMARY KEY (asker_id, asked_id)
);
CREATE INDEX friendships_by_asked ON friendships (asked_id);

CREATE TABLE items (
    id            TEXT PRIMARY KEY,
    character_id  TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    model_id      TEXT NOT NULL,
    is_unique     BOOLEAN NOT NULL,
    quantity      INTEGER NOT NULL CHECK (quantity >= 0),
    durability    REAL NOT NULL DEFAULT 0,
    forging_level INTEGER NOT NULL DEFAULT 0,
    is_locked     BOOLEAN NOT NULL DEFAULT 0
);
CREATE INDEX items_by_character ON items (character_id);
CREATE UNIQUE INDEX one_stack_of_a_kind ON items (character_id, model_id) WHERE NOT is_unique;
CREATE TABLE equipment (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    slot         TEXT NOT NULL,
    item_id      TEXT NOT NULL REFERENCES items ON DELETE CASCADE,
    PRIMARY KEY (character_id, slot)
);
CREATE INDEX equipment_by_item ON equipment (item_id);

CREATE TABLE skills (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    skill_id     TEXT NOT NULL,
    PRIMARY KEY (character_id, skill_id)
);
CREATE TABLE skill_presets (
    id            TEXT PRIMARY KEY,
    character_id  TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    main_skill_id TEXT NOT NULL,
    slots         JSON NOT NULL,
    UNIQUE (character_id, main_skill_id)
);

CREATE TABLE proficiencies (
    character_id   TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    proficiency_id TEXT NOT NULL,
    level          INTEGER NOT NULL DEFAULT 1,
    experience     REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (character_id, proficiency_id)
);
CREATE TABLE proficiency_nodes (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    node_id      TEXT NOT NULL,
    level        INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (character_id, node_id)
);

CREATE TABLE quests (
    character_id TEXT NOT NULL REFERENCES characters ON DELETE CASCADE,
    quest_id     TEXT NOT NULL,
    is_track     BOOLEAN NOT NULL DEFAULT 0,
    is_pin       BOOLEAN NOT NULL DEFAULT 0,
    counts       JSON NOT NULL DEFAULT '{}',
    counted_at   INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (character_id, quest_id)
);

CREATE TABLE chat_sessions (
    id      TEXT PRIMARY KEY,
    digest  TEXT NOT NULL UNIQUE,
    name    TEXT,  -- Null while it is not logged in.
    seen_at INTEGER NOT NULL
);
CREATE TABLE chat_members (
    player_id TEXT NOT NULL REFERENCES chat_sessions ON DELETE CASCADE,
    channel   TEXT NOT NULL,
    PRIMARY KEY (player_id, channel)
);
CREATE TABLE chat_messages (
    recipient_id TEXT NOT NULL REFERENCES chat_sessions ON DELETE CASCADE,
    sender_id    TEXT NOT NULL,
    sender_name  TEXT NOT NULL,
    channel      TEXT NOT NULL,  -- Empty for a direct message.
    text         TEXT NOT NULL
);

PRAGMA user_version = 1;
)"};

}  // namespace

// A new database reads version 0, so Upgrades[0] runs and leaves 1; at the next start the version
// equals the array's size and no script runs. A new script goes at the end of the array, whose
// size grows with it, because that size is also the highest version accepted here.
void UpgradeSchema(Database& database) {
    // Opened before the version is read, so that the check and the scripts act on the same state
    // of the database.
    Database::Transaction transaction(database);
    // SQLite keeps user_version as a signed number in the file's header, 0 in a new file. A
    // negative one becomes a huge value in this cast, which the check below refuses.
    const auto version = static_cast<std::size_t>(database.Value("PRAGMA user_version").Integer());
    // With one script, versions 0 and 1 pass and 2 is refused. Without this check the loop would
    // do nothing for a newer database, and the program would go on with tables it does not know.
    if (version > Upgrades.size())
        throw std::runtime_error(fmt::format("the database has schema version {}, and this program knows up to {}",
                                             version, Upgrades.size()));

    // The index of a script is the version it starts from. The loop does not read user_version
    // again, so a script that left it unset would run once more at the next start, and its CREATE
    // TABLE would fail on a table that exists.
    for (std::size_t next = version; next < Upgrades.size(); ++next)
        database.RunScript(Upgrades[next]);
    // The tables and user_version are both part of the database file, so this commit makes them
    // take effect together. A script that throws leaves the function before it.
    transaction.Commit();
}

}  // namespace local_backend
