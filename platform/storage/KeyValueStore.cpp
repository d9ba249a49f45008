/*
 * Keeps int, float and string values under text keys in one SQLite table, each row tagged with the
 * type it was last set with. The constructor opens the database file, or an in-memory database
 * when that fails, and prepares four statements that are reused for the object's lifetime. Reads
 * and writes take mutex_, step a shared statement and reset it for the next call; lookups go
 * through WithRow and sets through Upsert. A getter returns its default unless the row's kind
 * matches the type asked for. While the statements are null, lookups find nothing and writes
 * return false.
 */
#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"

namespace engine {

namespace {

// Stored next to each value: the type it was last set with. SQLite's own dynamic typing would turn a float
// holding a whole number into an integer on some paths, so the kind is kept explicitly.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

// The value column declares no type, so SQLite applies no conversion to what is bound: the text
// "12" stays text instead of becoming an integer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

constexpr const char* kSelect = "SELECT kind, value FROM prefs WHERE key = ?1";
// Kind and value are replaced by one statement, so a key set as an int and then as a string cannot
// keep the old kind beside the new value.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Open turns on extended result codes, which hold the primary code in their low byte:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsNotADatabase(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    bool persistent = false;

    ~Impl() { Close(); }

    // Statements are finalized first because sqlite3_close refuses a connection that still has
    // some. Clearing the pointers lets the destructor call this again after Fail, and lets the
    // same Impl be opened anew.
    void Close() {
        for (sqlite3_stmt** statement : {&select, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*statement);
            *statement = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string LastError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Opens `file` and prepares everything. Returns SQLITE_OK or the failing step's code (with `error` set).
    int Open(const std::string& file, bool useWal, std::string& error) {
        // NOMUTEX turns off SQLite's own lock on the connection, so callers must serialize its
        // use; KeyValueStore does so with mutex_.
        int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
        if (code != SQLITE_OK) return Fail(code, error);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // journal_mode is the first statement that reads the file, so a foreign file is found here.
        if (useWal && (code = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(code, error);
        // In WAL mode FULL syncs the log at each commit, where NORMAL could lose the latest
        // commits on a power failure.
        if ((code = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(code, error);
        if ((code = Exec(kSchema)) != SQLITE_OK) return Fail(code, error);
        // Preparing compiles against the existing tables, so this has to come after kSchema has
        // run.
        for (auto [sql, statement] : {std::pair{kSelect, &select}, std::pair{kUpsert, &upsert},
                                      std::pair{kDelete, &erase}, std::pair{kDeleteAll, &eraseAll}}) {
            code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (code != SQLITE_OK) return Fail(code, error);
        }
        // A table of the same name but another shape would prepare fine and misbehave later.
        sqlite3_stmt* probe = nullptr;
        code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs LIMIT 0", -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (code != SQLITE_OK) return Fail(code, error);
        return SQLITE_OK;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The message belongs to the connection, so it is copied before Close. The original code is
    // returned for the constructor to classify.
    int Fail(int code, std::string& error) {
        error = LastError();
        Close();
        return code;
    }
};

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    std::string error;
    // This starting code sends an empty path straight to the in-memory fallback.
    int code = SQLITE_CANTOPEN;
    if (path_.empty()) {
        error = "no file name";
    } else {
        code = impl_->Open(path_, true, error);
        // Only a corrupt or foreign file is moved away. Other failures, such as a locked file or a
        // prefs table lacking a column, leave it in place and lead to the in-memory store.
        if (IsNotADatabase(code)) {
            // Keep the unreadable bytes beside the new store rather than deleting what might be recovered.
            if (std::optional<std::string> aside = AtomicFile::MoveAside(path_, "corrupt")) {
                Log::Error("KeyValueStore: " + path_ + " is not a readable store (" + error + "); moved it to " +
                           *aside + " and starting empty");
                std::error_code ignored;
                // The side files follow the database under its new name, since SQLite finds them
                // by name and would associate a leftover log with the new store. Either may be
                // absent, so errors are ignored.
                for (const char* suffix : {"-wal", "-shm"})
                    std::filesystem::rename(path_ + suffix, *aside + suffix, ignored);
            }
            code = impl_->Open(path_, true, error);
        }
    }
    if (code == SQLITE_OK) {
        impl_->persistent = true;
        return;
    }
    Log::Error("KeyValueStore: cannot open " + path_ + " (" + error + "); values are kept in memory for this run only");
    // The failed Open has already closed everything, so impl_ can be reused. persistent stays
    // false whether or not this succeeds.
    if (impl_->Open(":memory:", false, error) != SQLITE_OK)
        Log::Error("KeyValueStore: cannot open an in-memory store either (" + error + ")");
}

// Defined here because destroying impl_ needs the complete Impl type.
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::isPersistent() const {
    // No lock is needed: the flag is written only in the constructor.
    return impl_->persistent;
}

namespace {

// Runs `select` for `key` and hands the row to `read`; resets the statement whatever happens.
template <class Read>
void WithRow(sqlite3* db, sqlite3_stmt* select, std::string_view key, const std::string& path, Read&& read) {
    if (!select) return;
    // SQLITE_STATIC means SQLite does not copy the key, so its bytes must stay valid until the
    // bindings are cleared below.
    sqlite3_bind_text(select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int code = sqlite3_step(select);
    if (code == SQLITE_ROW) {
        read(sqlite3_column_int(select, 0), select);
    } else if (code != SQLITE_DONE) {
        Log::Error("KeyValueStore: cannot read \"" + std::string(key) + "\" from " + path + ": " + sqlite3_errmsg(db));
    }
    // Reset ends the read, which would otherwise hold its snapshot open. It does not drop
    // bindings, so the pointer to the caller's key is cleared separately.
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
}

// Lengths are passed to SQLite as int, and a negative one would mean "read up to the terminator".
bool KeyTooLong(std::string_view key) {
    return key.size() > static_cast<size_t>(std::numeric_limits<int>::max());
}

}  // namespace

bool KeyValueStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (KeyTooLong(key)) return false;
    bool found = false;
    WithRow(impl_->db, impl_->select, key, path_, [&](int, sqlite3_stmt*) { found = true; });
    return found;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(mutex_);
    if (KeyTooLong(key)) return defaultValue;
    int result = defaultValue;
    WithRow(impl_->db, impl_->select, key, path_, [&](int kind, sqlite3_stmt* row) {
        if (kind != kInt || sqlite3_column_type(row, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        // SQLite integers have 64 bits; a stored 3000000000 yields the default rather than a
        // truncated int.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            result = static_cast<int>(value);
    });
    return result;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(mutex_);
    if (KeyTooLong(key)) return defaultValue;
    float result = defaultValue;
    WithRow(impl_->db, impl_->select, key, path_, [&](int kind, sqlite3_stmt* row) {
        int type = sqlite3_column_type(row, 1);
        // The kind decides, so a whole number held as integer 2 still reads as 2.0f.
        if (kind != kFloat || (type != SQLITE_FLOAT && type != SQLITE_INTEGER)) return;
        // Values are written from floats, so the double read back converts exactly.
        result = static_cast<float>(sqlite3_column_double(row, 1));
    });
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    std::string result(defaultValue);
    if (KeyTooLong(key)) return result;
    WithRow(impl_->db, impl_->select, key, path_, [&](int kind, sqlite3_stmt* row) {
        if (kind != kString || sqlite3_column_type(row, 1) != SQLITE_TEXT) return;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        // Asked for after the text, so it is the UTF-8 byte count. Copying by length keeps
        // embedded NULs, and the copy must happen before WithRow resets the row.
        int bytes = sqlite3_column_bytes(row, 1);
        result.assign(text ? text : "", text ? static_cast<size_t>(bytes) : 0);
    });
    return result;
}

namespace {

// The caller's bind fills parameter 3 and returns SQLite's code; if that fails, the step is
// skipped and the row is left as it was.
template <class Bind>
bool Upsert(sqlite3* db, sqlite3_stmt* upsert, std::string_view key, int kind, const std::string& path, Bind&& bind) {
    if (!upsert) return false;
    if (KeyTooLong(key)) {
        Log::Error("KeyValueStore: key too long");
        return false;
    }
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, kind);
    int code = bind(upsert);
    if (code == SQLITE_OK) code = sqlite3_step(upsert);
    bool ok = code == SQLITE_DONE;
    if (!ok)
        Log::Error("KeyValueStore: cannot store \"" + std::string(key) + "\" in " + path + ": " + sqlite3_errmsg(db));
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return ok;
}

}  // namespace

bool KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    return Upsert(impl_->db, impl_->upsert, key, kInt, path_,
                  [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    return Upsert(impl_->db, impl_->upsert, key, kFloat, path_,
                  [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("KeyValueStore: value too long for \"" + std::string(key) + "\"");
        return false;
    }
    return Upsert(impl_->db, impl_->upsert, key, kString, path_, [&](sqlite3_stmt* s) {
        // The uncopied value outlives its use, because Upsert steps and clears the bindings before
        // returning.
        return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* erase = impl_->erase;
    if (!erase || KeyTooLong(key)) return false;
    sqlite3_bind_text(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // Deleting an absent key also ends in SQLITE_DONE, so true means the key is gone, not that it
    // existed.
    bool ok = sqlite3_step(erase) == SQLITE_DONE;
    if (!ok)
        Log::Error("KeyValueStore: cannot delete \"" + std::string(key) + "\" from " + path_ + ": " +
                   sqlite3_errmsg(impl_->db));
    sqlite3_reset(erase);
    sqlite3_clear_bindings(erase);
    return ok;
}

// Removes the rows but keeps the table, so the prepared statements remain usable.
bool KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* eraseAll = impl_->eraseAll;
    if (!eraseAll) return false;
    bool ok = sqlite3_step(eraseAll) == SQLITE_DONE;
    if (!ok) Log::Error("KeyValueStore: cannot clear " + path_ + ": " + sqlite3_errmsg(impl_->db));
    sqlite3_reset(eraseAll);
    return ok;
}

}  // namespace engine
