#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/JsonValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace local_backend {

using engine::JsonValue;

/// One SQLite connection, for one thread at a time. A statement's text is a literal and its values
/// are bound, so input never becomes SQL. A row is a JSON object keyed by column name; columns
/// declared BOOLEAN or JSON come back as such. Failures throw std::runtime_error.
class Database {
public:
    /// Statement text that is known at compile time.
    struct Sql {
        consteval Sql(const char* literal) : text(literal) {}
        const char* text;
    };
    using Values = std::initializer_list<JsonValue>;

    /// Rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void Commit();

    private:
        Database& database;
    };

    /// Opens or creates the file; ":memory:" keeps everything in memory.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Runs several statements that take no values.
    void RunScript(Sql script);
    /// Returns the number of rows changed.
    int Run(Sql sql, Values values = {});
    std::vector<JsonValue> Rows(Sql sql, Values values = {});
    std::optional<JsonValue> Row(Sql sql, Values values = {});
    /// The first row of a query that cannot come back empty; throws if it does.
    JsonValue ExistingRow(Sql sql, Values values = {});
    /// The first column of every row.
    std::vector<JsonValue> Column(Sql sql, Values values = {});
    /// The first column of the first row, or null.
    JsonValue Value(Sql sql, Values values = {});

private:
    sqlite3_stmt* Prepare(Sql sql);
    void Check(int result) const;

    sqlite3* connection = nullptr;
    std::map<const char*, sqlite3_stmt*> statements;
};

}  // namespace local_backend
