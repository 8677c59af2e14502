// The settings store against real SQLite files in a private temporary directory.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/SqliteMemory.h"
#include "FaultVfs.h"
#include "StoreTestSupport.h"
#include "support/AllocationCounter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// SQLite's memory pool goes in before SQLite starts, as the game's first store does it; here
// before any test of the program, which may open a database of its own first when the tests
// run in one process.
class SqlitePoolFirst : public ::testing::Environment {
public:
    void SetUp() override { SqliteMemory::Install(); }
};
const ::testing::Environment* const kSqlitePoolFirst = ::testing::AddGlobalTestEnvironment(new SqlitePoolFirst);

class SettingsStoreTest : public ::testing::Test {
protected:
    TempDirectory dir;
    fs::path File() const { return dir.path() / "profile.db"; }
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(File()); }
};

TEST_F(SettingsStoreTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->IsMemoryOnly());
        store->SetInt("MoneyInGame", 1250);
        store->SetFloat("KEY_PROCESS_WINNING_MAP", 0.4f);
        store->SetString("KEY_LIST_ID_OUTFITS_UNLOCK", ",0,3,");
        ASSERT_TRUE(store->Save());
        store->SetInt("MoneyInGame", 9999); // never saved: as if the game was killed here
        store->SetString("keyrate", "keyrate");
        EXPECT_EQ(store->GetInt("MoneyInGame"), 9999); // memory sees the write at once
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("MoneyInGame"), 1250);
    EXPECT_FLOAT_EQ(store->GetFloat("KEY_PROCESS_WINNING_MAP"), 0.4f);
    EXPECT_EQ(store->GetString("KEY_LIST_ID_OUTFITS_UNLOCK"), ",0,3,");
    EXPECT_FALSE(store->HasKey("keyrate"));
}

TEST_F(SettingsStoreTest, MissingKeysAndTypeMismatchesReadAsTheDefault) {
    auto store = OpenStore();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    ASSERT_TRUE(store->Save());
    store = OpenStore(); // mismatches must hold after a round trip through the file too

    struct Case { const char* key; int asInt; float asFloat; const char* asString; };
    const Case cases[] = {
        {"i", 7, -1.0f, "dflt"},        // an int is not converted to a float or text
        {"f", -1, 2.5f, "dflt"},
        {"s", -1, -1.0f, "text"},
        {"missing", -1, -1.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_TRUE(store->HasKey("s"));
    EXPECT_FALSE(store->HasKey("missing"));
}

TEST_F(SettingsStoreTest, WritingAnotherTypeReplacesTheType) {
    {
        auto store = OpenStore();
        store->SetInt("k", 3);
        ASSERT_TRUE(store->Save());
        store->SetString("k", "three");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetString("k"), "three");
    EXPECT_EQ(store->GetInt("k", -1), -1);
}

TEST_F(SettingsStoreTest, DeletesReachTheFileOnSave) {
    {
        auto store = OpenStore();
        for (const char* k : {"a", "b", "c"}) store->SetInt(k, 1);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("a");
        EXPECT_FALSE(store->HasKey("a"));
        store->DeleteKey("b");
        store->SetInt("b", 2); // deleted and written again before the save
        store->DeleteKey("never-there");
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenStore();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        EXPECT_TRUE(store->HasKey("c"));
        store->DeleteAll();
        store->SetInt("after", 5); // written after DeleteAll, kept by the same save
        EXPECT_FALSE(store->HasKey("c"));
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(SettingsStoreTest, ABatchCommitsItsStepInTheOneSaveOfItsEnd) {
    auto store = OpenStore();
    store->SetInt("MoneyInGame", 500);
    ASSERT_TRUE(store->Save());
    auto disk = [&](const char* key) { return OpenStore()->GetInt(key, -1); }; // a second connection
    {
        SettingsStore::Batch purchase(*store);
        store->SetInt("MoneyInGame", 300); // the price, saved by its writer ...
        EXPECT_TRUE(store->Save());
        EXPECT_EQ(disk("MoneyInGame"), 500) << "a save inside a batch waits for its end";
        {
            SettingsStore::Batch grant(*store); // a writer that groups its own changes
            store->SetString("5", ",1,");
            store->SetInt("KEY_ID_CURRENT_GUN_SELECTED", 5);
        }
        EXPECT_TRUE(store->InBatch());
        EXPECT_EQ(disk("MoneyInGame"), 500) << "an inner batch's end does not save";
        EXPECT_EQ(disk("KEY_ID_CURRENT_GUN_SELECTED"), -1);
    }
    EXPECT_FALSE(store->InBatch());
    EXPECT_EQ(disk("MoneyInGame"), 300); // the price and the gun together
    EXPECT_EQ(OpenStore()->GetString("5"), ",1,");
    EXPECT_EQ(disk("KEY_ID_CURRENT_GUN_SELECTED"), 5);
}

TEST_F(SettingsStoreTest, KeysAndValuesAreDataNotSql) {
    const std::string nasty = "x'); DROP TABLE settings; --";
    const std::string withNul("a\0b", 3);
    {
        auto store = OpenStore();
        store->SetString(nasty, nasty);
        store->SetString("\"quoted\" ключ", "ünïcødé ✓");
        store->SetInt(withNul, 42);
        store->SetInt("a", 1); // must not collide with "a\0b"
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_EQ(store->GetString(nasty), nasty);
    EXPECT_EQ(store->GetString("\"quoted\" ключ"), "ünïcødé ✓");
    EXPECT_EQ(store->GetInt(withNul), 42);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(IntegrityCheck(File()), "ok");
}

TEST_F(SettingsStoreTest, AFailedSaveKeepsTheChangesForTheNextOne) {
    auto store = SettingsStore::Open(File(), SettingsStore::Durability::Process, std::chrono::milliseconds(0));
    store->SetInt("MoneyInGame", 10);
    ASSERT_TRUE(store->Save());
    store->SetInt("MoneyInGame", 20);
    store->DeleteKey("gone");
    {
        // Another connection holds the write lock, so the commit cannot happen.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture log;
        EXPECT_FALSE(store->Save());
        EXPECT_FALSE(store->Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, File().string()));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u); // once per run of failures, not once per frame
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    EXPECT_EQ(store->GetInt("MoneyInGame"), 20);
    ASSERT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("MoneyInGame"), 20);
}

// --- damaged files -----------------------------------------------------------

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A real store with enough rows to span several pages, closed cleanly.
void WriteFullStore(const fs::path& file) {
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    ASSERT_TRUE(store->Save());
}

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"not a database", [](const fs::path& f) { WriteBytes(f, "this is not a database file at all, just text\n"); }},
        {"cut short", [](const fs::path& f) {
             WriteFullStore(f);
             fs::resize_file(f, fs::file_size(f) / 2);
         }},
        {"pages overwritten", [](const fs::path& f) {
             WriteFullStore(f);
             std::string bytes = ReadBytes(f);
             for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i, 64, std::string(64, '\x5a'));
             WriteBytes(f, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory caseDir;
        const fs::path file = caseDir.path() / "profile.db";
        c.damage(file);
        const std::string original = ReadBytes(file);

        LogCapture log;
        auto store = SettingsStore::Open(file);
        ASSERT_FALSE(store->IsMemoryOnly());
        const fs::path aside = store->movedAsideFile();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), file.parent_path());
        EXPECT_EQ(aside.filename().string().rfind("profile.db.damaged-", 0), 0u) << aside;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside.string()));
        EXPECT_TRUE(ReadBytes(aside) == original); // kept as it was, for a look later

        EXPECT_FALSE(store->HasKey("key1"));
        store->SetInt("MoneyInGame", 5);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(SettingsStore::Open(file)->GetInt("MoneyInGame"), 5);
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
}

TEST_F(SettingsStoreTest, AFreshStoreNeverInheritsTheJournalOfADamagedOne) {
    WriteBytes(File(), "garbage garbage garbage garbage garbage garbage garbage garbage garbage");
    fs::path wal = File();
    wal += "-wal";
    WriteBytes(wal, "stale journal");
    LogCapture log;
    auto store = OpenStore();
    ASSERT_FALSE(store->movedAsideFile().empty());
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_NE(ReadBytes(wal), "stale journal");
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("k"), 1);
    EXPECT_EQ(IntegrityCheck(File()), "ok");
}

TEST_F(SettingsStoreTest, TwoDamagedFilesInOneSecondGetTheirOwnNames) {
    LogCapture log;
    WriteBytes(File(), "first damaged file, not sqlite, long enough to be read as a header");
    fs::path first = OpenStore()->movedAsideFile();
    fs::remove(File());
    WriteBytes(File(), "second damaged file, not sqlite, long enough to be read as a header");
    fs::path second = OpenStore()->movedAsideFile();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
    // What a kill between creating the file and writing its header leaves behind.
    WriteBytes(File(), "");
    LogCapture log;
    auto store = OpenStore();
    EXPECT_TRUE(store->movedAsideFile().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    store->SetInt("k", 1);
    EXPECT_TRUE(store->Save());
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeCreatedYetIsCreatedOnceItCan) {
    WriteBytes(dir.path() / "file", "a file where the profile directory should be");
    LogCapture log;
    auto store = SettingsStore::Open(dir.path() / "file" / "profile.db", SettingsStore::Durability::Process,
                                     std::chrono::milliseconds(0));
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "progress is not being saved"));
    store->SetInt("k", 4);
    EXPECT_EQ(store->GetInt("k"), 4);
    EXPECT_FALSE(store->Save()); // nothing reached a disk: not reported as success
    EXPECT_EQ(ReadBytes(dir.path() / "file"), "a file where the profile directory should be");

    fs::remove(dir.path() / "file"); // the way is clear: the next save makes the directory and the store
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->status(), SettingsStore::Status::Saving);
    store.reset();
    EXPECT_EQ(SettingsStore::Open(dir.path() / "file" / "profile.db")->GetInt("k"), 4);
}

TEST_F(SettingsStoreTest, FailingSavesAreTriedOncePerIntervalAndWaitWithoutAllocating) {
    ASSERT_TRUE(CounterSeesAnAllocation());
    FaultVfs vfs; // outlives the store
    auto store = SettingsStore::Open(File(), SettingsStore::Durability::Process, std::chrono::hours(1));
    store->SetInt("MoneyInGame", 100);
    ASSERT_TRUE(store->Save());

    vfs.Arm({.call = VfsCall::Write, .file = VfsFile::Wal, .code = SQLITE_FULL});
    LogCapture log;
    store->SetInt("MoneyInGame", 101);
    EXPECT_FALSE(store->Save()); // tried at once, failed: the next try waits for the interval
    const long writes = vfs.Calls(VfsCall::Write);
    const long allocated = allocations.load();
    for (int frame = 0; frame < 600; ++frame) { // ten seconds of a count-up saving every frame
        store->SetInt("MoneyInGame", 102 + frame);
        EXPECT_FALSE(store->Save());
    }
    EXPECT_EQ(allocations.load() - allocated, 0);
    EXPECT_EQ(vfs.Calls(VfsCall::Write), writes) << "a save was tried within the interval";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    EXPECT_FALSE(store->SaveNow()); // the last chance at shutdown does not wait
    EXPECT_GT(vfs.Calls(VfsCall::Write), writes);
    vfs.Lift();
    EXPECT_TRUE(store->SaveNow());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "saving again"));
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("MoneyInGame"), 701);
}

// A kill reads and writes its counters by keys spelled as literals longer than a short string
// holds, and saves: once the keys exist, none of it allocates.
TEST_F(SettingsStoreTest, KnownKeysAreReadWrittenAndSavedWithoutAllocating) {
    ASSERT_TRUE(CounterSeesAnAllocation());
    auto store = OpenStore();
    const char* kKey = "KILL_ENEMY_WITH_BASE_GUN";
    store->SetInt(kKey, 1);
    store->SetFloat("KEY_PROCESS_WINNING_MAP", 0.25f);
    store->SetString("KEY_LIST_ID_OUTFITS_UNLOCK", ",0,3,");
    ASSERT_TRUE(store->Save());

    struct Case { const char* name; std::function<void()> step; };
    int value = 1;
    const Case cases[] = {
        {"HasKey", [&] { EXPECT_TRUE(store->HasKey(kKey)); }},
        {"HasKey of a missing key", [&] { EXPECT_FALSE(store->HasKey("KEY_THAT_WAS_NEVER_WRITTEN")); }},
        {"GetInt", [&] { EXPECT_EQ(store->GetInt(kKey, -1), value); }},
        {"GetFloat", [&] { EXPECT_FLOAT_EQ(store->GetFloat("KEY_PROCESS_WINNING_MAP"), 0.25f); }},
        {"SetInt and Save", [&] {
             store->SetInt(kKey, ++value);
             EXPECT_TRUE(store->Save());
         }},
        {"SetFloat", [&] { store->SetFloat("KEY_PROCESS_WINNING_MAP", 0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step(); // the first save of a key may prepare what it keeps
        const long before = allocations.load();
        for (int i = 0; i < 10; ++i) c.step();
        EXPECT_EQ(allocations.load() - before, 0);
    }
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt(kKey), value);
}

// A kill's counters are saved in the frame of the kill: once the first saves have run, SQLite
// takes the memory of each save (its statements' values, the pages written) from the pool the
// store installs, which asks the C allocator for nothing more; what is saved reads back.
TEST_F(SettingsStoreTest, SavesInPlayTakeSqlitesMemoryFromItsPool) {
    auto store = OpenStore();
    ASSERT_TRUE(SqliteMemory::installed()) << "installed before SQLite started";
    auto save = [&](int i) {
        store->SetInt("KILL_ENEMY_WITH_BASE_GUN", i);
        store->SetInt("KILL_ENEMY_HEADSHOT", i / 3);
        store->SetString("KEY_LIST_ID_OUTFITS_UNLOCK", ",0,3," + std::to_string(i % 7) + ",");
        ASSERT_TRUE(store->Save());
    };
    for (int i = 0; i < 50; ++i) save(i);
    EXPECT_GT(SqliteMemory::liveBlocks(), 0u) << "SQLite's memory comes from the pool";
    const uint64_t system = SqliteMemory::systemAllocations();
    for (int i = 50; i < 550; ++i) save(i);
    EXPECT_EQ(SqliteMemory::systemAllocations() - system, 0u);
    store.reset();
    auto again = OpenStore();
    EXPECT_EQ(again->GetInt("KILL_ENEMY_WITH_BASE_GUN"), 549);
    EXPECT_EQ(again->GetString("KEY_LIST_ID_OUTFITS_UNLOCK"), ",0,3,3,");
}

// A fresh profile writes its mission counters for the first time at its first kill, in a level's
// frame: the game prepares their keys as the profile opens. A prepared key reads as absent and
// leaves no row until it is written; its first write and save allocate nothing.
TEST_F(SettingsStoreTest, APreparedKeyReadsAsAbsentUntilItsFirstWriteWhichAllocatesNothing) {
    ASSERT_TRUE(CounterSeesAnAllocation());
    const char* kKey = "KillEnemyWithSubmachineGun"; // longer than a short string
    {
        auto store = OpenStore();
        store->PrepareKey(kKey);
        store->PrepareKey(kKey); // twice is once
        EXPECT_FALSE(store->HasKey(kKey));
        EXPECT_EQ(store->GetInt(kKey, -1), -1);
        store->DeleteKey(kKey);
        store->SetInt("KEY_WARM", 1); // the store's first save prepares what saving keeps
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey(kKey)) << "a prepared key leaves no row";
    EXPECT_EQ(store->GetInt("KEY_WARM"), 1);
    store->PrepareKey(kKey);
    store->SetInt("KEY_WARM", 2);
    ASSERT_TRUE(store->Save());
    const long before = allocations.load();
    store->SetInt(kKey, 1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(allocations.load() - before, 0) << "the first write and save of a prepared key";
    EXPECT_TRUE(store->HasKey(kKey));
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt(kKey, -1), 1);
}

TEST_F(SettingsStoreTest, TheEngineSavesOnceMoreAtShutdownWhileFailedSavesWait) {
    FaultVfs vfs; // outlives the engine
    LogCapture log;
    {
        EngineConfig config;
        config.dataDirectory = dir.path();
        Engine engine(config);
        SettingsStore& settings = engine.settings();
        settings.SetInt("MoneyInGame", 100);
        ASSERT_TRUE(settings.Save());
        vfs.Arm({.call = VfsCall::Write, .file = VfsFile::Wal, .code = SQLITE_FULL});
        settings.SetInt("MoneyInGame", 250);
        EXPECT_FALSE(settings.Save());
        vfs.Lift(); // space again, but the next try is seconds away: the game quits first
        EXPECT_FALSE(settings.Save());
    }
    EXPECT_EQ(OpenStore()->GetInt("MoneyInGame"), 250);
}

// --- where the store lives -----------------------------------------------------

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(SettingsStoreDirectory, DataDirFirstThenXdgThenHome) {
    struct Case { const char* dataDir; const char* xdg; const char* home; const char* expected; };
    const Case cases[] = {
        {"/d/own", "/x", "/h", "/d/own"},
        {nullptr, "/x", "/h", "/x/slowshot"},
        {"", "/x", "/h", "/x/slowshot"},
        {nullptr, nullptr, "/h", "/h/.local/share/slowshot"},
    };
    for (const Case& c : cases) {
        ScopedEnv a("SLOWSHOT_DATA_DIR", c.dataDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultDirectory(), fs::path(c.expected));
    }
}

TEST_F(SettingsStoreTest, TheEngineOpensProfileDbInItsDataDirectoryOnFirstUse) {
    const fs::path data = dir.path() / "nested" / "data";
    {
        EngineConfig config;
        config.dataDirectory = data;
        Engine engine(config);
        EXPECT_FALSE(fs::exists(data / "profile.db")); // nothing opened before it is needed
        SettingsStore& settings = engine.settings();
        EXPECT_EQ(&settings, &engine.settings());
        EXPECT_EQ(settings.file(), data / "profile.db");
        settings.SetInt("MapInGame", 4); // written without a save: reaches the disk at shutdown
    }
    EXPECT_EQ(SettingsStore::Open(data / "profile.db")->GetInt("MapInGame"), 4);
}

} // namespace
