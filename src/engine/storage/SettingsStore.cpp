#include "engine/storage/SettingsStore.h"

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

namespace engine {
namespace {

// Column `type` of the settings table: which of the three value kinds a row holds.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

constexpr int kSchemaVersion = 1;

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    bool present = true; // false: deleted, waiting for the next save to remove the row
    bool dirty = false;  // listed in the dirty list
};

std::string QuotePath(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

/// An open failure: the message for the log and whether the file itself is at fault.
struct OpenError {
    std::string message;
    bool fileAtFault = true; // false: the file may be fine but is busy (another process holds it)
};

class SqliteSettingsStore final : public SettingsStore {
public:
    SqliteSettingsStore(std::filesystem::path file, SettingsStore::Durability durability)
        : file_(std::move(file)), durability_(durability) {
        dirtyList_.reserve(64);
    }
    ~SqliteSettingsStore() override { Close(); }

    /// Opens file_, recovering from a damaged file. Always leaves a usable store.
    void Open() {
        OpenError error;
        if (TryOpen(error)) return;
        Close();
        values_.clear();
        if (!error.fileAtFault) {
            Log::Error("Settings store " + QuotePath(file_) + " could not be opened (" + error.message +
                       "); settings are kept in memory only for this run");
            return;
        }
        std::filesystem::path aside = MoveAside();
        if (aside.empty()) {
            Log::Error("Settings store " + QuotePath(file_) + " is unreadable (" + error.message +
                       ") and could not be moved aside; settings are kept in memory only for this run");
            return;
        }
        movedAside_ = aside;
        Log::Error("Settings store " + QuotePath(file_) + " was damaged (" + error.message + "); moved it to " +
                   QuotePath(aside) + " and started a fresh store");
        OpenError second;
        if (!TryOpen(second)) {
            Close();
            values_.clear();
            Log::Error("Settings store " + QuotePath(file_) + " could not be created (" + second.message +
                       "); settings are kept in memory only for this run");
        }
    }

    int GetInt(const std::string& key, int defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<int>(e->value)) return defaultValue;
        return std::get<int>(e->value);
    }
    float GetFloat(const std::string& key, float defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<float>(e->value)) return defaultValue;
        return std::get<float>(e->value);
    }
    std::string GetString(const std::string& key, const std::string& defaultValue) const override {
        const Entry* e = Find(key);
        if (!e || !std::holds_alternative<std::string>(e->value)) return defaultValue;
        return std::get<std::string>(e->value);
    }
    void SetInt(const std::string& key, int value) override { Set(key, value); }
    void SetFloat(const std::string& key, float value) override { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
    bool HasKey(const std::string& key) const override { return Find(key) != nullptr; }

    void DeleteKey(const std::string& key) override {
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
        if (!db_) {
            if (!memoryOnlyReported_) {
                memoryOnlyReported_ = true;
                Log::Error("Settings store " + QuotePath(file_) + " is in memory only; nothing was saved");
            }
            return false;
        }
        if (!clearAll_ && dirtyList_.empty()) return true;
        bool ok = Step(begin_, "begin a save");
        if (clearAll_) ok = Step(deleteAll_, "delete all keys");
        for (size_t i = 0; ok && i < dirtyList_.size(); ++i) {
            const std::string& key = *dirtyList_[i].first;
            const Entry& e = *dirtyList_[i].second;
            ok = e.present ? WriteRow(key, e.value) : DeleteRow(key);
        }
        if (ok) ok = Step(commit_, "commit a save");
        if (!ok) {
            // Leave everything pending; the next Save() tries again.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // A count-up saves every frame: report a failure once, not sixty times a second.
            if (!saveFailing_) Log::Error(lastError_ + "; the changes are kept for the next save");
            saveFailing_ = true;
            return false;
        }
        if (saveFailing_) Log::Info("Settings store " + QuotePath(file_) + " saved again");
        saveFailing_ = false;
        for (auto& [key, entry] : dirtyList_) entry->dirty = false;
        for (auto& [key, entry] : dirtyList_)
            if (!entry->present) values_.erase(values_.find(*key));
        dirtyList_.clear();
        clearAll_ = false;
        return true;
    }

    const std::filesystem::path& file() const override { return file_; }
    bool IsMemoryOnly() const override { return db_ == nullptr; }
    const std::filesystem::path& movedAsideFile() const override { return movedAside_; }

private:
    const Entry* Find(const std::string& key) const {
        auto it = values_.find(key);
        return it == values_.end() || !it->second.present ? nullptr : &it->second;
    }

    template <class V> void Set(const std::string& key, V&& value) {
        auto [it, inserted] = values_.try_emplace(key);
        it->second.value = std::forward<V>(value);
        it->second.present = true;
        MarkDirty(it);
    }

    void MarkDirty(std::unordered_map<std::string, Entry>::iterator it) {
        if (it->second.dirty) return;
        it->second.dirty = true;
        dirtyList_.emplace_back(&it->first, &it->second); // map nodes never move
    }

    // --- SQLite ----------------------------------------------------------------

    bool Fail(OpenError& error, std::string_view what) {
        int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
        error.message = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        error.fileAtFault = code != SQLITE_BUSY && code != SQLITE_LOCKED;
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

    /// Runs a one-row pragma and returns its text result ("" when none).
    bool QueryText(const char* sql, std::string& out, OpenError& error) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return Fail(error, sql);
        int rc = sqlite3_step(s);
        out.clear();
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            if (t) out = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(error, sql);
        return true;
    }

    bool TryOpen(OpenError& error) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            error.message = "cannot create directory " + QuotePath(file_.parent_path()) + ": " + ec.message();
            error.fileAtFault = false;
            return false;
        }
        if (std::filesystem::is_directory(file_, ec)) {
            error.message = "the path is a directory";
            return false;
        }
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(error, "open");
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, 250); // another writer: wait a little, never stall frames for long

        // Check before writing anything, so a file moved aside is kept exactly as it was found.
        std::string check;
        if (!QueryText("PRAGMA quick_check", check, error)) return false;
        if (check != "ok") {
            error.message = "integrity check failed: " + check;
            return false;
        }
        std::string version, tables;
        if (!QueryText("PRAGMA user_version", version, error)) return false;
        const bool fresh = version == "0";
        if (fresh) {
            if (!QueryText("SELECT count(*) FROM sqlite_master", tables, error)) return false;
            if (tables != "0") {
                error.message = "not a settings store (holds other tables)";
                return false;
            }
        } else if (version != std::to_string(kSchemaVersion)) {
            error.message = "unknown store format " + version;
            return false;
        } else if (!Load(error)) {
            return false;
        }

        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode, error)) return false;
        if (mode != "wal") {
            error.message = "cannot switch to the WAL journal (journal mode is \"" + mode + "\")";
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
                           error))
            return false;
        return Prepare(begin_, "BEGIN IMMEDIATE", error) && Prepare(commit_, "COMMIT", error) &&
               Prepare(deleteAll_, "DELETE FROM settings", error) &&
               Prepare(upsert_,
                       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                       error) &&
               Prepare(delete_, "DELETE FROM settings WHERE key = ?1", error);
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
        if (rc != SQLITE_DONE) return Fail(error, sql);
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
    std::filesystem::path MoveAside() {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
        std::filesystem::path base = file_;
        base += std::string(".damaged-") + stamp;
        std::filesystem::path aside = base;
        std::error_code ec;
        for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
            aside = base;
            aside += "-" + std::to_string(n);
        }
        std::filesystem::rename(file_, aside, ec);
        if (ec) return {};
        // SQLite usually removes the journal of a file it cannot read when it closes it; whatever is
        // left goes along, since a fresh database must never replay a stale journal.
        std::filesystem::path wal = file_, walAside = aside;
        wal += "-wal";
        walAside += "-wal";
        if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, walAside, ec);
        if (std::filesystem::exists(wal, ec)) std::filesystem::remove(wal, ec);
        std::filesystem::path shm = file_;
        shm += "-shm";
        std::filesystem::remove(shm, ec);
        return aside;
    }

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::unordered_map<std::string, Entry> values_;
    std::vector<std::pair<const std::string*, Entry*>> dirtyList_;
    bool clearAll_ = false;
    bool memoryOnlyReported_ = false;
    bool saveFailing_ = false;
    std::string lastError_;
};

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file, Durability durability) {
    auto store = std::make_unique<SqliteSettingsStore>(file, durability);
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
