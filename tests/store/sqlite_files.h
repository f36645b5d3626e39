/*
 * Gives tests a view of a save file that does not pass through the store under test. The two SQL
 * helpers open a connection of their own and close it before returning, so they hold no lock
 * between calls.
 */
#pragma once
// Reading and writing progress.db directly, as another program using the documented layout would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace quiver::testing {

// Runs SQL on a file directly, as another program reading or writing the documented layout would.
inline void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text, and asserted only after the close, because a
    // failing ASSERT returns at once.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline std::vector<std::string> Rows(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return rows;
    sqlite3_exec(
        db, sql,
        [](void* out, int n, char** values, char**) {
            std::string row;
            // Columns are joined with a bar, so a key a with value 1 becomes a|1, and SQL NULL
            // becomes the word NULL.
            for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            // A nonzero result would make SQLite abort the query.
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return "(no file " + p.string() + ")";
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace quiver::testing
