#include "runtime/store/sqlite_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "runtime/store/data_directory.h"
#include "runtime/store/store_error.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The whole layout. `value` has no declared type, so SQLite keeps integers as integers and texts as
// texts, and the value's own type tells the two kinds apart. The format mark follows it.
constexpr const char* CreateSql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

constexpr int MaxErrorsLogged = 20;  // a failing disk must not flood the log every frame

// What SQLite says of a file that cannot serve as a store, as opposed to one that this process may
// not read or write, a busy file or a failing disk, where moving it aside would lose the player's
// progress for nothing.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

// A one-off statement of the open checks, finalized when it goes out of scope.
struct Query {
    sqlite3_stmt* statement = nullptr;
    Query() = default;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() { sqlite3_finalize(statement); }
};

// Resets a reused statement when the call is done with it, so no read snapshot stays open.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() { sqlite3_reset(statement); }
};

// A null data pointer would bind NULL, so an empty view binds "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// The first problem of a multi-line integrity report, so the log keeps one line per event.
std::string FirstProblem(const std::string& report) {
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        if (report.compare(start, 3, "***") != 0 && end > start) {
            return report.substr(start, end - start) + (end + 1 < report.size() ? " (and more)" : "");
        }
        start = end + 1;
    }
    return report;
}

bool SameName(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A name beside `base` that nothing has taken yet: base, base-2, base-3 ...
std::string FreeName(const std::string& base) {
    for (int n = 1;; ++n) {
        std::string name = base + (n > 1 ? "-" + std::to_string(n) : "");
        if (!Exists(name) && !Exists(name + "-wal")) return name;
    }
}

}  // namespace

SqliteStore::Format SqliteStore::GameFormat() {
    // Format 1 is the first; the steps from older formats go here when the layout's use changes.
    return Format{FormatVersion, {}};
}

SqliteStore::SqliteStore(const fs::path& directory, LogSink log, Format format)
    : log_(std::move(log)), format_(format) {
    PrepareDataDirectory(directory);
    path_ = directory / FileName;
    try {
        if (auto damage = OpenFile()) {
            MoveAside(damage->reason);
            if (auto again = OpenFile())
                throw StoreError("cannot create a new store at " + path_.string() + ": " + again->reason);
        }
        Prepare();
    } catch (...) {
        CloseFile();
        throw;
    }
}

SqliteStore::~SqliteStore() {
    if (!db_) return;
    Commit();
    if (hasPendingWrites()) Log("store: the writes to " + path_.string() + " since the last commit are lost");
    CloseFile();
}

std::optional<SqliteStore::Damage> SqliteStore::OpenFile() {
    bool fresh = true;
    int fileFormat = format_.version;
    if (Exists(path_)) {
        std::error_code ec;
        if (!fs::is_regular_file(path_, ec)) return Damage{"it is not a regular file"};
        if (auto damage = CheckFile(fresh, fileFormat)) return damage;
    }
    OpenForWriting(fresh);
    if (fileFormat < format_.version) {
        Upgrade(fileFormat);
        CloseFile();
        return OpenFile();  // the upgraded file passes the same checks as any other
    }
    return std::nullopt;
}

// Stops the start: the file stays exactly as it is, and the message says what to do about it.
void SqliteStore::Refuse(const std::string& doing, const std::string& reason) {
    std::string fix;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path_.string() + suffix;
        if (Exists(file) && access(file.c_str(), R_OK | W_OK) != 0) {
            fix = file + " cannot be read and written by this user (" + std::strerror(errno) +
                  "): give it read and write permission for this user (chmod u+rw; a file owned by another "
                  "user needs chown), or start with --data-dir DIR to keep the progress elsewhere";
            break;
        }
    }
    if (fix.empty()) fix = "nothing was changed; try again once the disk or the other program using it is fine";
    throw StoreError("cannot open the store " + path_.string() + " (" + doing + "): " + reason + ". " + fix);
}

// The checks run on a read-only connection: SQLite never rewrites or deletes the file or its journal
// through it, so a damaged file is moved aside exactly as it was found.
std::optional<SqliteStore::Damage> SqliteStore::CheckFile(bool& fresh, int& fileFormat) {
    struct Connection {
        sqlite3* db = nullptr;
        ~Connection() { sqlite3_close_v2(db); }
    } c;
    auto failed = [&](int rc, const char* doing) -> std::optional<Damage> {
        std::string message = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc);
        if (IsDamage(rc)) return Damage{message};
        Refuse(doing, message);
    };

    int rc = sqlite3_open_v2(path_.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "opening");
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);

    int format = 0;
    {
        Query q;
        rc = sqlite3_prepare_v2(c.db, "PRAGMA user_version", -1, &q.statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.statement);
        if (rc != SQLITE_ROW) return failed(rc, "reading its format");
        format = sqlite3_column_int(q.statement, 0);
    }
    {
        Query q;
        rc = sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &q.statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.statement);
        if (rc != SQLITE_ROW) return failed(rc, "checking it");
        const std::string verdict = ColumnText(q.statement, 0);
        if (verdict != "ok") return Damage{"it fails the integrity check: " + FirstProblem(verdict)};
    }
    int objects = 0;
    bool hasPrefs = false;
    {
        Query q;
        rc = sqlite3_prepare_v2(c.db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                                -1, &q.statement, nullptr);
        if (rc != SQLITE_OK) return failed(rc, "reading its tables");
        while ((rc = sqlite3_step(q.statement)) == SQLITE_ROW) {
            ++objects;
            if (ColumnText(q.statement, 0) == "table" && SameName(ColumnText(q.statement, 1), "prefs")) hasPrefs = true;
        }
        if (rc != SQLITE_DONE) return failed(rc, "reading its tables");
    }
    fresh = format == 0 && objects == 0;  // e.g. an empty file
    if (fresh) return std::nullopt;
    if (format == 0) return Damage{"it is a database of something else (no format mark)"};
    if (format < 0) return Damage{"it has an unknown format " + std::to_string(format)};
    if (format > format_.version) {
        throw StoreError("cannot open the store " + path_.string() + ": it was written by a newer version of the game (format " +
                         std::to_string(format) + "; this version reads formats up to " +
                         std::to_string(format_.version) +
                         "). It was left as it is: play it with that newer version, or start with --data-dir DIR "
                         "to play this version with progress of its own");
    }
    if (!hasPrefs) return Damage{"it has no prefs table"};
    if (format < format_.version) {
        fileFormat = format;  // the upgrade steps know that format's shape
        return std::nullopt;
    }

    Query q;
    rc = sqlite3_prepare_v2(c.db, "PRAGMA table_info(prefs)", -1, &q.statement, nullptr);
    if (rc != SQLITE_OK) return failed(rc, "reading its prefs table");
    int columns = 0;
    bool shaped = true;
    while ((rc = sqlite3_step(q.statement)) == SQLITE_ROW) {
        const std::string name = ColumnText(q.statement, 1), type = ColumnText(q.statement, 2);
        const bool key = sqlite3_column_int(q.statement, 5) == 1;
        if (columns == 0) shaped = shaped && key && SameName(name, "key") && SameName(type, "TEXT");
        // The value column must not convert what is written: no declared type (or BLOB).
        if (columns == 1) shaped = shaped && !key && SameName(name, "value") && (type.empty() || SameName(type, "BLOB"));
        ++columns;
    }
    if (rc != SQLITE_DONE) return failed(rc, "reading its prefs table");
    if (!shaped || columns != 2) return Damage{"its prefs table has another shape"};
    return std::nullopt;
}

void SqliteStore::OpenForWriting(bool fresh) {
    auto failed = [&](const char* doing) { Refuse(doing, db_ ? sqlite3_errmsg(db_) : "out of memory"); };
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        failed("opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) Refuse("opening it for writing", "it cannot be written");

    {
        Query q;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &q.statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q.statement);
        if (rc != SQLITE_ROW) failed("switching it to WAL");
        const std::string mode = ColumnText(q.statement, 0);
        if (mode != "wal") Log("store: " + path_.string() + " cannot use WAL here; journal mode stays " + mode);
    }
    if (sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        failed("setting synchronous");
    if (!fresh) return;
    const std::string create = std::string("BEGIN IMMEDIATE;") + CreateSql +
                               "PRAGMA user_version = " + std::to_string(format_.version) + ";COMMIT;";
    if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Refuse("creating it", message);
    }
}

// A copy of the file as it is, through SQLite so that what the journal holds is in it too.
void SqliteStore::KeepCopy(int fileFormat) {
    const std::string target = FreeName(path_.string() + ".format-" + std::to_string(fileFormat));
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        if (sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main")) {
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    const std::string message = copy ? sqlite3_errmsg(copy) : sqlite3_errstr(rc);
    sqlite3_close_v2(copy);
    if (rc != SQLITE_OK) {
        std::error_code ec;
        fs::remove(target, ec);
        Refuse("keeping a copy before upgrading it", "cannot write " + target + ": " + message);
    }
    backupPath_ = target;
}

// Every step and the new format mark in one transaction: a failure leaves the file as it was.
void SqliteStore::Upgrade(int fileFormat) {
    if (static_cast<int>(format_.upgrades.size()) < format_.version - 1)
        throw StoreError("cannot open the store " + path_.string() + ": no upgrade from format " +
                         std::to_string(fileFormat));
    KeepCopy(fileFormat);
    std::string steps = "BEGIN IMMEDIATE;";
    for (int from = fileFormat; from < format_.version; ++from) steps += std::string(format_.upgrades[from - 1]) + ";";
    steps += "PRAGMA user_version = " + std::to_string(format_.version) + ";COMMIT;";
    if (sqlite3_exec(db_, steps.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        Log("store: brought " + path_.string() + " from format " + std::to_string(fileFormat) + " to " +
            std::to_string(format_.version) + "; the file as it was is kept as " + backupPath_.string());
        return;
    }
    const std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    std::error_code ec;
    fs::remove(backupPath_, ec);  // the file itself is unchanged
    backupPath_.clear();
    Refuse("bringing it from format " + std::to_string(fileFormat) + " to " + std::to_string(format_.version),
           message);
}

void SqliteStore::MoveAside(const std::string& reason) {
    CloseFile();
    const std::string target = FreeName(path_.string() + ".damaged-" + Timestamp());
    // The main file first: once it is gone, its journal files must follow, or SQLite would apply
    // them to the new file.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = path_.string() + suffix;
        if (!Exists(from)) continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec)
            throw StoreError("cannot move the damaged store " + from.string() + " aside (" + reason +
                             "): " + ec.message());
    }
    movedAsideTo_ = target;
    Log("store: " + path_.string() + " is damaged (" + reason + "); moved it to " + target +
        " and starting from defaults");
}

sqlite3_stmt* SqliteStore::PrepareOne(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        throw StoreError("cannot prepare the store " + path_.string() + ": " + sqlite3_errmsg(db_));
    return statement;
}

void SqliteStore::Prepare() {
    select_ = PrepareOne("SELECT value FROM prefs WHERE key = ?1");
    upsert_ = PrepareOne(
        "INSERT INTO prefs(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    delete_ = PrepareOne("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = PrepareOne("DELETE FROM prefs");
    beginRead_ = PrepareOne("BEGIN");
    beginWrite_ = PrepareOne("BEGIN IMMEDIATE");
    commit_ = PrepareOne("COMMIT");
}

void SqliteStore::CloseFile() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_, &beginRead_, &beginWrite_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

const SqliteStore::Kept* SqliteStore::FindKept(std::string_view key) const {
    auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
}

void SqliteStore::Keep(std::string_view key, Kept value) {
    auto it = pending_.find(key);
    if (it == pending_.end()) pending_.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

bool SqliteStore::Find(std::string_view key) {
    BeginReading();
    if (BindText(select_, 1, key) != SQLITE_OK) {
        Report("read", key);
        return false;
    }
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", key);
    return rc == SQLITE_ROW;
}

std::optional<int32_t> SqliteStore::GetInt(std::string_view key) {
    if (const Kept* kept = FindKept(key)) {
        if (const auto* v = std::get_if<int32_t>(kept)) return *v;
        return std::nullopt;
    }
    if (clearAll_) return std::nullopt;
    ResetOnExit reset{select_};
    if (!Find(key) || sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
    // Only this code writes the file, but a number outside 32 bits is not one of our integers.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<std::string> SqliteStore::GetString(std::string_view key) {
    if (const Kept* kept = FindKept(key)) {
        if (const auto* v = std::get_if<std::string>(kept)) return *v;
        return std::nullopt;
    }
    if (clearAll_) return std::nullopt;
    ResetOnExit reset{select_};
    if (!Find(key) || sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::nullopt;
    return ColumnText(select_, 0);
}

bool SqliteStore::HasKey(std::string_view key) {
    if (const Kept* kept = FindKept(key)) return !std::holds_alternative<Deleted>(*kept);
    if (clearAll_) return false;
    ResetOnExit reset{select_};
    return Find(key);
}

void SqliteStore::SetInt(std::string_view key, int32_t value) { Keep(key, value); }

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    auto it = pending_.find(key);
    if (it != pending_.end())
        if (auto* text = std::get_if<std::string>(&it->second)) {
            text->assign(value);  // keeps its buffer
            return;
        }
    Keep(key, std::string(value));
}

void SqliteStore::DeleteKey(std::string_view key) { Keep(key, Deleted{}); }

void SqliteStore::DeleteAll() {
    pending_.clear();
    clearAll_ = true;
}

void SqliteStore::Commit() {
    EndReading();
    if (!hasPendingWrites()) return;
    if (!WriteKept()) {
        commitFailing_ = true;  // the writes stay kept and readable; the next commit tries again
        return;
    }
    pending_.clear();
    clearAll_ = false;
    if (commitFailing_) {
        commitFailing_ = false;
        Log("store: " + path_.string() + " takes writes again; the writes kept since the failure are in it");
    }
}

bool SqliteStore::WriteKept() {
    auto failed = [&](std::string_view what, std::string_view key) {
        Report(what, key);  // before the rollback, which would replace SQLite's message
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    {
        ResetOnExit reset{beginWrite_};
        if (sqlite3_step(beginWrite_) != SQLITE_DONE) return failed("start a transaction to write", "the frame's writes");
    }
    if (clearAll_) {
        ResetOnExit reset{deleteAll_};
        if (sqlite3_step(deleteAll_) != SQLITE_DONE) return failed("delete", "every key");
    }
    for (const auto& [key, kept] : pending_) {
        sqlite3_stmt* statement = std::holds_alternative<Deleted>(kept) ? delete_ : upsert_;
        ResetOnExit reset{statement};
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) {
            if (const auto* n = std::get_if<int32_t>(&kept)) rc = sqlite3_bind_int(statement, 2, *n);
            else if (const auto* text = std::get_if<std::string>(&kept)) rc = BindText(statement, 2, *text);
        }
        if (rc != SQLITE_OK || sqlite3_step(statement) != SQLITE_DONE) return failed("write", key);
    }
    ResetOnExit reset{commit_};
    if (sqlite3_step(commit_) != SQLITE_DONE) return failed("commit", "the frame's writes (kept, tried again at the next commit)");
    return true;
}

// A read opens the frame's transaction as a reading one: a read inside a transaction costs a fraction
// of one that has to take a snapshot of its own.
void SqliteStore::BeginReading() {
    if (!sqlite3_get_autocommit(db_)) return;
    ResetOnExit reset{beginRead_};
    if (sqlite3_step(beginRead_) != SQLITE_DONE) Report("start a transaction to read", "");  // reads still work
}

void SqliteStore::EndReading() {
    if (sqlite3_get_autocommit(db_)) return;
    ResetOnExit reset{commit_};
    if (sqlite3_step(commit_) != SQLITE_DONE) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteStore::Report(std::string_view what, std::string_view key) {
    if (errorsLogged_ > MaxErrorsLogged) return;
    if (errorsLogged_++ == MaxErrorsLogged) {
        Log("store: further errors of " + path_.string() + " are not logged");
        return;
    }
    Log("store: cannot " + std::string(what) + " " + std::string(key) + " in " + path_.string() + ": " +
        sqlite3_errmsg(db_));
}

void SqliteStore::Log(const std::string& line) {
    if (log_) log_(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace engine
