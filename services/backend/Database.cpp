/*
 * Wraps SQLite so that every query passes through Rows, which takes a cached statement, binds the
 * values, steps to the end and returns the rows as JSON objects. Run, Row, Column and Value build
 * on it and keep just the part of the result they need. Statements live as long as the connection
 * and are rewound after each use. An SQLite error code becomes an exception in Check, and a
 * Transaction that is unwound by one rolls back.
 */
#include "services/backend/Database.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace local_backend {
namespace {

constexpr int BusyTimeoutMs = 5000;

// The order of the tests matters: integers are tried before numbers in general, so that they keep
// all 64 bits and are not stored as doubles.
int Bind(sqlite3_stmt* statement, int index, const JsonValue& value) {
    if (value.IsNull())
        return sqlite3_bind_null(statement, index);
    if (value.IsBool())
        return sqlite3_bind_int(statement, index, value.Bool() ? 1 : 0);
    if (value.IsInteger())
        return sqlite3_bind_int64(statement, index, value.Integer());
    if (value.IsNumber())
        return sqlite3_bind_double(statement, index, value.Number());

    // What is left is a string, or a list or object stored as its JSON text, which ReadColumn
    // parses again if the column is declared JSON.
    const std::string text = value.IsString() ? value.String() : value.Dump();
    // The local text is gone after the return, so SQLITE_TRANSIENT makes SQLite take its own copy.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

JsonValue ReadColumn(sqlite3_stmt* statement, int index) {
    // SQLite knows a declared type for plain table columns but gives null for an expression. A
    // flag that is computed in the query therefore comes back as the integer 0 or 1, not as a
    // bool.
    const char* declaration = sqlite3_column_decltype(statement, index);
    const std::string_view declared = declaration ? declaration : "";

    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_INTEGER: {
        const std::int64_t number = sqlite3_column_int64(statement, index);
        return declared == "BOOLEAN" ? JsonValue(number != 0) : JsonValue(number);
    }
    default: {
        // The text is fetched before its length, because fetching it may convert the value and
        // change the byte count.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        std::string text(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        if (declared != "JSON")
            return JsonValue(std::move(text));
        std::optional<JsonValue> parsed = JsonValue::Parse(text);
        if (!parsed)
            throw std::runtime_error("a JSON column holds something else");
        return std::move(*parsed);
    }
    }
}

}  // namespace

Database::Transaction::Transaction(Database& database) : database(database) {
    // Immediate, so that an operator's command in another process waits its turn instead of failing.
    database.Run("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    // Autocommit is off while a transaction is open. After a commit, or when SQLite has already
    // rolled back because of an error, it is on again and there is nothing to undo; a failed
    // COMMIT that leaves the transaction open is rolled back here.
    if (!sqlite3_get_autocommit(database.connection))
        sqlite3_exec(database.connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::Commit() {
    database.Run("COMMIT");
}

Database::Database(const std::filesystem::path& file) {
    try {
        Check(sqlite3_open(file.c_str(), &connection));
        sqlite3_busy_timeout(connection, BusyTimeoutMs);
        // FULL: a write is on the disk before its reply leaves.
        RunScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    } catch (const std::exception& error) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        // SQLite usually hands out a handle even when opening fails.
        sqlite3_close(connection);
        throw std::runtime_error(file.string() + ": " + error.what());
    }
}

Database::~Database() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    for (const auto& [text, statement] : statements)
        sqlite3_finalize(statement);
    sqlite3_close(connection);
}

void Database::RunScript(Sql script) {
    Check(sqlite3_exec(connection, script.text, nullptr, nullptr, nullptr));
}

int Database::Run(Sql sql, Values values) {
    Rows(sql, values);
    return sqlite3_changes(connection);
}

std::vector<JsonValue> Database::Rows(Sql sql, Values values) {
    sqlite3_stmt* statement = Prepare(sql);
    // Rewinds the statement on every way out, exceptions included, so that it can be used again
    // and does not keep a read open.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> rewind(statement, sqlite3_reset);

    // A reset keeps the old values, so they are cleared: a parameter that this call leaves out is
    // null instead of left over. Parameters count from 1, hence the increment before use.
    sqlite3_clear_bindings(statement);
    int index = 0;
    for (const JsonValue& value : values)
        Check(Bind(statement, ++index, value));

    std::vector<JsonValue> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        JsonValue& row = rows.emplace_back(JsonValue::Object());
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.Set(sqlite3_column_name(statement, column), ReadColumn(statement, column));
    }
    Check(result);
    return rows;
}

std::optional<JsonValue> Database::Row(Sql sql, Values values) {
    std::vector<JsonValue> rows = Rows(sql, values);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

JsonValue Database::ExistingRow(Sql sql, Values values) {
    std::optional<JsonValue> row = Row(sql, values);
    if (!row)
        throw std::runtime_error(std::string("no row where one must be: ") + sql.text);
    return std::move(*row);
}

std::vector<JsonValue> Database::Column(Sql sql, Values values) {
    std::vector<JsonValue> column;
    // Relies on a row keeping its members in the order of the query's columns.
    for (const JsonValue& row : Rows(sql, values))
        column.push_back(row.Members().front().value);
    return column;
}

JsonValue Database::Value(Sql sql, Values values) {
    std::vector<JsonValue> column = Column(sql, values);
    // No row and a null in the first row look the same to the caller; Row tells them apart.
    return column.empty() ? JsonValue() : std::move(column.front());
}

sqlite3_stmt* Database::Prepare(Sql sql) {
    // The key is the literal's address, not its characters, which is enough because Sql takes
    // compile-time text. The reference points into the map, so preparing fills the entry; after a
    // failure it stays null and the next call tries again.
    sqlite3_stmt*& statement = statements[sql.text];
    if (!statement)
        Check(sqlite3_prepare_v3(connection, sql.text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
    return statement;
}

void Database::Check(int result) const {
    // SQLITE_DONE is how a finished sqlite3_step reports success.
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(connection));
}

}  // namespace local_backend
