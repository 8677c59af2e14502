#include "engine/storage/SettingsStore.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/storage/SqliteMemory.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Column `type` of the settings table: which of the three value kinds a row holds.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

constexpr int kSchemaVersion = 1;

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    bool present = true; // false: deleted, waiting for the next save to remove the row
    bool dirty = false;  // listed in the dirty list
};

// Found by a view of the key (transparent hash and equality): no string built per lookup.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

std::string QuotePath(const fs::path& p) { return "\"" + p.string() + "\""; }

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

/// What a failure to use the file says about the file. Only SQLite's own word makes it damaged.
enum class Verdict {
    Damaged,     // corrupt, not a database, or the integrity check found faults: moved aside
    Foreign,     // a sound database, but no store this build can read: left alone, never written
    Unavailable, // the machine's trouble (disk full, I/O, permissions, handles, locks): left alone
};

struct OpenError {
    std::string message;
    Verdict verdict = Verdict::Unavailable;
};

Verdict VerdictOf(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB ? Verdict::Damaged : Verdict::Unavailable;
}

/// An integrity check that could not read a page says so in its text rather than failing:
/// "unable to get the page. error code=266" (the read's own error) or "failed to get page 27"
/// (a page of the free list). Only corruption is damage.
Verdict VerdictOfCheck(const std::string& report) {
    if (report.find("failed to get page") != std::string::npos) return Verdict::Unavailable;
    constexpr std::string_view kCode = "error code=";
    for (size_t at = report.find(kCode); at != std::string::npos; at = report.find(kCode, at + 1)) {
        const int code = std::atoi(report.c_str() + at + kCode.size());
        if (VerdictOf(code) != Verdict::Damaged) return Verdict::Unavailable;
    }
    return Verdict::Damaged;
}

/// How a connection opens the file.
enum class Access {
    ReadWrite,
    ReadOnly,
    // Read-only without locks or the -shm index (which a read-only folder or a full disk may not
    // allow to be made); it also ignores the -wal, so it is only trusted when that holds nothing.
    Immutable,
};

std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

class SqliteSettingsStore final : public SettingsStore {
public:
    SqliteSettingsStore(fs::path file, SettingsStore::Durability durability, std::chrono::milliseconds retryInterval)
        : file_(std::move(file)), durability_(durability), retryInterval_(retryInterval) {
        dirtyList_.reserve(64);
    }
    ~SqliteSettingsStore() override { Close(); }

    /// Opens file_: writable when it can be, else read as far as it can be. Always leaves a usable store.
    void Open() {
        std::error_code ec;
        const fs::file_status found = fs::status(file_, ec);
        if (fs::exists(found) && !fs::is_regular_file(found))
            return StayInMemory(fs::is_directory(found) ? "is a directory" : "is not a regular file");
        // A path that cannot even be looked at counts as holding a profile.
        const bool existed = found.type() != fs::file_type::not_found;

        OpenError error;
        const bool read = Read(Access::ReadWrite, error);
        if (read && MakeWritable(error)) return;
        Close();
        if (read) return CannotWrite(error.message); // what was read stays
        switch (error.verdict) {
        case Verdict::Damaged: return StartAfresh(error.message);
        case Verdict::Foreign: return StayInMemory(error.message);
        case Verdict::Unavailable: break;
        }
        if (!existed) return CannotWrite(error.message); // nothing there: nothing to lose
        ReadWithoutWriting(error.message);
    }

    int GetInt(std::string_view key, int defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<int>(e->value)) return defaultValue;
        return std::get<int>(e->value);
    }
    float GetFloat(std::string_view key, float defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<float>(e->value)) return defaultValue;
        return std::get<float>(e->value);
    }
    std::string GetString(std::string_view key, const std::string& defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<std::string>(e->value)) return defaultValue;
        return std::get<std::string>(e->value);
    }
    void SetInt(std::string_view key, int value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, const std::string& value) override { Set(key, value); }
    bool HasKey(std::string_view key) const override { return Find(key) != nullptr; }
    void PrepareKey(std::string_view key) override {
        // An entry not present and not dirty: read as absent, never written, found by Set.
        if (values_.find(key) == values_.end()) values_.try_emplace(std::string(key)).first->second.present = false;
    }

    void DeleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it == values_.end() || !it->second.present) return;
        it->second.present = false;
        it->second.value = 0; // drop a long string now
        MarkDirty(it);
    }

    void DeleteAll() override {
        dirtyList_.clear();
        values_.clear();
        clearAll_ = true;
    }

    bool Save() override {
        if (InBatch()) return true; // the batch's end saves
        return Commit(/*now=*/false);
    }
    bool SaveNow() override { return Commit(/*now=*/true); }

    const fs::path& file() const override { return file_; }
    Status status() const override {
        if (memoryOnly_) return Status::MemoryOnly;
        return db_ && !failing_ ? Status::Saving : Status::ReadOnly;
    }
    const fs::path& movedAsideFile() const override { return movedAside_; }

private:
    const Entry* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() || !it->second.present ? nullptr : &it->second;
    }

    template <class V> void Set(std::string_view key, V&& value) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.try_emplace(std::string(key)).first;
        it->second.value = std::forward<V>(value);
        it->second.present = true;
        MarkDirty(it);
    }

    void MarkDirty(Values::iterator it) {
        if (it->second.dirty) return;
        it->second.dirty = true;
        dirtyList_.emplace_back(&it->first, &it->second); // map nodes never move
    }

    // --- what Open ends in -------------------------------------------------------------

    std::string RetryText() const {
        const long long ms = retryInterval_.count();
        return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
    }

    /// Values read (or none there to read), the file not writable: saves are tried again.
    void CannotWrite(const std::string& reason) {
        failing_ = true;
        nextTry_ = std::chrono::steady_clock::now(); // the first save tries at once
        const std::string retry = "saving is tried again every " + RetryText();
        Log::Error("Settings store " + QuotePath(file_) + " cannot be written (" + reason +
                   "): progress is not being saved for now; the file is left as it is and " + retry);
    }

    /// Nothing is written this run: what is at the path is left exactly as it is.
    void StayInMemory(const std::string& reason) {
        Close();
        memoryOnly_ = true;
        Log::Error("Settings store " + QuotePath(file_) + " " + reason +
                   "; it is left as it is and progress is not being saved: this run keeps it in memory only");
    }

    /// SQLite called the file damaged: it is moved aside and a fresh store starts.
    void StartAfresh(const std::string& reason) {
        fs::path aside = MoveAside();
        if (aside.empty()) return StayInMemory("is damaged (" + reason + ") and could not be moved aside");
        movedAside_ = aside;
        Log::Error("Settings store " + QuotePath(file_) + " was damaged (" + reason + "); moved it to " +
                   QuotePath(aside) + " and started a fresh store");
        OpenError second;
        if (Read(Access::ReadWrite, second) && MakeWritable(second)) return;
        Close();
        CannotWrite("a fresh store cannot be created: " + second.message);
    }

    /// The file could not be opened for writing, for a reason that is not its own fault.
    void ReadWithoutWriting(const std::string& reason) {
        OpenError error;
        if (Read(Access::ReadOnly, error)) {
            Close();
            return CannotWrite(reason);
        }
        Close();
        if (error.verdict == Verdict::Foreign) return StayInMemory(error.message);
        std::error_code ec;
        const fs::path wal = WithSuffix(file_, "-wal");
        const bool journalHoldsSaves = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
        if (Read(Access::Immutable, error)) {
            Close();
            if (!journalHoldsSaves) return CannotWrite(reason);
            // Writing on top of older values would undo the saves in the journal.
            return StayInMemory("cannot be opened (" + reason + ") and its latest saves, in " + QuotePath(wal) +
                                ", cannot be read; playing on from the older values");
        }
        Close();
        StayInMemory("cannot be read (" + reason + "; " + error.message + ")");
    }

    // --- saving --------------------------------------------------------------------------

    bool Commit(bool now) {
        if (memoryOnly_) {
            if (!memoryOnlyReported_) {
                memoryOnlyReported_ = true;
                Log::Error("Settings store " + QuotePath(file_) + " is in memory only; nothing was saved");
            }
            return false;
        }
        if (!clearAll_ && dirtyList_.empty()) return true;
        // A count-up saves every frame: between tries a failing save costs a clock read.
        if (failing_ && !now && std::chrono::steady_clock::now() < nextTry_) return false;

        if (!(db_ || Reconnect()) || !WritePending()) {
            if (memoryOnly_) return false;
            if (!failing_) {
                const std::string retry = "saving is tried again every " + RetryText();
                Log::Error(lastError_ + "; progress is not being saved: the changes are kept and " + retry);
            }
            failing_ = true;
            nextTry_ = std::chrono::steady_clock::now() + retryInterval_;
            return false;
        }
        if (failing_) Log::Info("Settings store " + QuotePath(file_) + " is saving again");
        failing_ = false;
        for (auto& [key, entry] : dirtyList_) entry->dirty = false;
        for (auto& [key, entry] : dirtyList_)
            if (!entry->present) values_.erase(values_.find(*key));
        dirtyList_.clear();
        clearAll_ = false;
        FlushPersistentFiles(); // the browser's copy of the profile (docs/storage.md)
        return true;
    }

    bool WritePending() {
        bool ok = Step(begin_, "begin a save");
        if (ok && clearAll_) ok = Step(deleteAll_, "delete all keys");
        for (size_t i = 0; ok && i < dirtyList_.size(); ++i) {
            const std::string& key = *dirtyList_[i].first;
            const Entry& e = *dirtyList_[i].second;
            ok = e.present ? WriteRow(key, e.value) : DeleteRow(key);
        }
        if (ok) ok = Step(commit_, "commit a save");
        // Leave everything pending; the next try writes it again.
        if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

    /// Opens the file for writing again after it could not be written. Writes into it only when
    /// it holds what this run read: the same store, or nothing.
    bool Reconnect() {
        OpenError error;
        bool fresh = false;
        bool ok = Connect(Access::ReadWrite, error) && Examine(Access::ReadWrite, fresh, error);
        if (ok && !fresh && !readStore_ && HoldsRows()) {
            Close();
            StayInMemory("now holds a profile this run did not read; it is not written over");
            return false;
        }
        ok = ok && MakeWritable(fresh, error);
        if (!ok) {
            Close();
            if (error.verdict != Verdict::Unavailable) {
                StayInMemory("cannot be saved into any more (" + error.message + ")");
                return false;
            }
            lastError_ = "Settings store " + QuotePath(file_) + " cannot be opened for writing: " + error.message;
            return false;
        }
        if (fresh && readStore_) {
            // Emptied while it could not be written: every value goes in, not only the changed ones.
            for (auto it = values_.begin(); it != values_.end(); ++it)
                if (it->second.present) MarkDirty(it); // a deleted one is listed already; a prepared one has no row
        }
        readStore_ = true;
        return true;
    }

    // --- SQLite ----------------------------------------------------------------------------

    bool Fail(OpenError& error, std::string_view what) {
        int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
        error.message = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        error.verdict = VerdictOf(code);
        return false;
    }

    bool Exec(const char* sql, OpenError& error) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        Fail(error, sql);
        error.message = std::string(sql) + ": " + text;
        return false;
    }

    /// Runs a query and returns its text results, one line per row ("" when none).
    bool QueryText(const char* sql, std::string& out, OpenError& error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return Fail(error, sql);
        int rc;
        out.clear();
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (!out.empty()) out += "\n";
            if (t) out += reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return Fail(error, sql);
        return true;
    }

    bool Connect(Access access, OpenError& error) {
        std::error_code ec;
        if (access == Access::ReadWrite && file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
        std::string name = file_.string();
        int flags = SQLITE_OPEN_READONLY;
        if (access == Access::ReadWrite) flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (access == Access::Immutable) {
            name = ImmutableUri(file_);
            flags |= SQLITE_OPEN_URI;
        }
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        if (rc != SQLITE_OK) return Fail(error, "open");
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, 250); // another writer: wait a little, never stall frames for long
        if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
            // SQLite fell back to reading: the file or its folder does not let us write.
            error = {"the file is read-only", Verdict::Unavailable};
            return false;
        }
        return true;
    }

    /// Checks the open file before anything is written to it, so a file moved aside is kept
    /// exactly as it was found. `fresh`: an empty database, to become a store. Only reading, a
    /// check that could not read some pages does not stop us: reading the values may not need them.
    bool Examine(Access access, bool& fresh, OpenError& error) {
        std::string check;
        if (!QueryText("PRAGMA quick_check", check, error)) return false;
        if (check != "ok") {
            const Verdict verdict = VerdictOfCheck(check);
            for (char& c : check) c = c == '\n' ? ' ' : c; // one line in the log
            error = {"integrity check failed: " + check, verdict};
            if (access == Access::ReadWrite || error.verdict != Verdict::Unavailable) return false;
        }
        std::string version, tables;
        if (!QueryText("PRAGMA user_version", version, error)) return false;
        fresh = version == "0";
        if (fresh) {
            if (!QueryText("SELECT count(*) FROM sqlite_master", tables, error)) return false;
            if (tables != "0") {
                error = {"is not a settings store (holds other tables)", Verdict::Foreign};
                return false;
            }
        } else if (version != std::to_string(kSchemaVersion)) {
            error = {"is a store of an unknown format (" + version + ")", Verdict::Foreign};
            return false;
        }
        return true;
    }

    /// Opens the file and reads every value it holds.
    bool Read(Access access, OpenError& error) {
        bool fresh = false;
        if (!Connect(access, error) || !Examine(access, fresh, error) || (!fresh && !Load(error))) return false;
        fresh_ = fresh;
        readStore_ = !fresh;
        return true;
    }

    bool MakeWritable(OpenError& error) { return MakeWritable(fresh_, error); }

    bool MakeWritable(bool fresh, OpenError& error) {
        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode, error)) return false;
        if (mode != "wal") {
            error = {"cannot switch to the WAL journal (journal mode is \"" + mode + "\")", Verdict::Unavailable};
            return false;
        }
        if (!Exec(durability_ == Durability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
                  error))
            return false;
        // Table and format number in one transaction: a kill in between leaves an empty file.
        if (fresh && !Exec("BEGIN IMMEDIATE;"
                           "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                           "value NOT NULL) WITHOUT ROWID;"
                           "PRAGMA user_version=1;"
                           "COMMIT",
                           error)) {
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return Prepare(begin_, "BEGIN IMMEDIATE", error) && Prepare(commit_, "COMMIT", error) &&
               Prepare(deleteAll_, "DELETE FROM settings", error) &&
               Prepare(upsert_,
                       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       error) &&
               Prepare(delete_, "DELETE FROM settings WHERE key = ?1", error);
    }

    bool HoldsRows() {
        std::string rows;
        OpenError ignored;
        return !QueryText("SELECT count(*) FROM settings", rows, ignored) || rows != "0";
    }

    bool Prepare(sqlite3_stmt*& s, const char* sql, OpenError& error) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            return Fail(error, sql);
        return true;
    }

    bool Load(OpenError& error) {
        values_.clear();
        sqlite3_stmt* s = nullptr;
        const char* sql = "SELECT key, type, value FROM settings";
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return Fail(error, sql);
        int rc;
        size_t skipped = 0;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(k ? k : "", size_t(sqlite3_column_bytes(s, 0)));
            Entry e;
            switch (ValueType(sqlite3_column_int(s, 1))) {
            case ValueType::Int: e.value = int(sqlite3_column_int64(s, 2)); break;
            case ValueType::Float: e.value = float(sqlite3_column_double(s, 2)); break;
            case ValueType::String: {
                const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                e.value = std::string(v ? v : "", size_t(sqlite3_column_bytes(s, 2)));
                break;
            }
            default: ++skipped; continue;
            }
            values_.emplace(std::move(key), std::move(e));
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            values_.clear();
            return Fail(error, sql);
        }
        if (skipped)
            Log::Warning("Settings store " + QuotePath(file_) + ": skipped " + std::to_string(skipped) +
                         " keys of an unknown type");
        return true;
    }

    bool Step(sqlite3_stmt* s, std::string_view what) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        lastError_ = "Settings store " + QuotePath(file_) + ": cannot " + std::string(what) + ": " + sqlite3_errmsg(db_);
        return false;
    }

    bool WriteRow(const std::string& key, const Value& value) {
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, int(value.index()));
        if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert_, 3, *i);
        else if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert_, 3, double(*f));
        else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
        }
        bool ok = Step(upsert_, "write a key");
        sqlite3_clear_bindings(upsert_);
        return ok;
    }

    bool DeleteRow(const std::string& key) {
        sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        bool ok = Step(delete_, "delete a key");
        sqlite3_clear_bindings(delete_);
        return ok;
    }

    void Close() {
        for (sqlite3_stmt** s : {&begin_, &commit_, &deleteAll_, &upsert_, &delete_}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    /// Renames the file (and its journal) to "<file>.damaged-YYYYMMDD-HHMMSS"; empty on failure.
    fs::path MoveAside() {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        fs::path base = WithSuffix(file_, ".damaged-");
        base += stamp;
        fs::path aside = base;
        std::error_code ec;
        for (int n = 1; fs::exists(aside, ec); ++n) {
            aside = base;
            aside += "-" + std::to_string(n);
        }
        fs::rename(file_, aside, ec);
        if (ec) return {};
        // SQLite usually removes the journal of a file it cannot read when it closes it; whatever is
        // left goes along, since a fresh database must never replay a stale journal.
        const fs::path wal = WithSuffix(file_, "-wal");
        if (fs::exists(wal, ec)) fs::rename(wal, WithSuffix(aside, "-wal"), ec);
        if (fs::exists(wal, ec)) fs::remove(wal, ec);
        fs::remove(WithSuffix(file_, "-shm"), ec);
        return aside;
    }

    fs::path file_;
    fs::path movedAside_;
    Durability durability_;
    std::chrono::milliseconds retryInterval_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    Values values_;
    std::vector<std::pair<const std::string*, Entry*>> dirtyList_;
    bool clearAll_ = false;
    bool fresh_ = false;     // the file last read was an empty database
    bool readStore_ = false; // the values came from a store in the file (not from nothing)
    bool memoryOnly_ = false;
    bool memoryOnlyReported_ = false;
    bool failing_ = false; // saves do not reach the file; reported once
    std::chrono::steady_clock::time_point nextTry_{};
    std::string lastError_;
};

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file, Durability durability,
                                                   std::chrono::milliseconds retryInterval) {
    SqliteMemory::Install(); // before SQLite starts: its saves in frames then allocate nothing
    auto store = std::make_unique<SqliteSettingsStore>(file, durability, retryInterval);
    store->Open();
    return store;
}

std::filesystem::path SettingsStore::DefaultDirectory() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string dir = env("SLOWSHOT_DATA_DIR"); !dir.empty()) return dir;
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty()) return std::filesystem::path(xdg) / "slowshot";
    if (std::string home = env("HOME"); !home.empty())
        return std::filesystem::path(home) / ".local" / "share" / "slowshot";
    return std::filesystem::current_path() / "slowshot-data";
}

} // namespace engine
