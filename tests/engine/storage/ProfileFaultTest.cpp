// A profile that only cannot be written right now, or holds something the store cannot use,
// is never moved aside, emptied or overwritten.
//
// Each case puts a profile (or something else) at the path, breaks the machine in one way
// (a full disk, a file size limit, no file handle, a read-only folder or mount, or an error
// injected by the fault VFS), opens the store, earns coins, lifts the fault and saves again.
// The file must be as it was while the fault held, nothing may be renamed, the store must
// show what it could read, and once the fault is gone the coins earned meanwhile must reach
// the file, except where nothing could be read: then nothing is ever written that run.
//
// A case runs in a forked child: limits, capabilities, mount namespaces and the VFS stay
// there. Cases that need what this machine does not allow skip, saying why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCoinsKey = "MoneyInGame";
constexpr int kCoins = 100;          // what the profile holds
constexpr int kCoinsInJournal = 120; // a later save, still in the -wal of a killed run
constexpr int kCoinsEarned = 150;    // earned while the fault holds
// Saved with the coins: bigger than what a nearly full disk has left, so that save must fail.
constexpr const char* kRecordsKey = "LIST_RECORDS";
const std::string kRecords(64 * 1024, 'r');
constexpr int kPageSize = 4096; // SQLite's default, which the store keeps

/// What is at the profile's path before the store opens it.
enum class Contents {
    Profile,                   // a sound profile holding kCoins, closed cleanly
    ProfileWithFreePages,      // ...which once held many more keys: the file has pages on its free list
    ProfileWithUnsavedJournal, // ...whose last save (kCoinsInJournal) is still in the -wal and -shm
    JournalWithoutIndex,       // ...the same with the -shm gone
    Directory,
    Fifo,
    OtherProgramsDatabase,
    NewerFormat, // a settings table of a format this build does not know, holding kCoins
    NotADatabase,
};

enum class Fault {
    None,
    FullDisk,                 // a small tmpfs, filled up
    FullDiskWhileSaving,      // room for opening, not for the save
    FileSizeLimit,            // RLIMIT_FSIZE 0: no file may grow
    FileSizeLimitWhileSaving, // room for opening, not for the save
    NoFileHandle,             // RLIMIT_NOFILE: not one more descriptor
    OneFileHandle,
    ReadOnlyFolder,     // the folder and its files made read-only (as root, also without the override)
    ReadOnlyMount,      // a read-only bind mount
    Vfs,                // the fault VFS answers the chosen call with an error
    FreePageUnreadable, // the fault VFS fails every read of the first page on the free list
};

enum class Outcome {
    Kept,      // read, left as it is, saved into once the fault is lifted
    Untouched, // nothing (or nothing current) could be read: never written this run
};

struct FaultCase {
    const char* name;
    Contents contents;
    Fault fault;
    Outcome outcome;
    int coinsShown;   // what the store shows while the fault holds; -1: no coins at all
    int coinsNextRun; // what the next run reads once the fault is gone; -1: not a profile
    VfsFault vfs = {};
    SettingsStore::Durability durability = SettingsStore::Durability::Process;
};

constexpr Outcome Kept = Outcome::Kept, Untouched = Outcome::Untouched;
constexpr int kNone = -1;

// clang-format off
const FaultCase kCases[] = {
    // The machine itself.
    {"FullDisk", Contents::Profile, Fault::FullDisk, Kept, kCoins, kCoinsEarned},
    {"FullDiskWhileSaving", Contents::Profile, Fault::FullDiskWhileSaving, Kept, kCoins, kCoinsEarned},
    {"FileSizeLimit", Contents::Profile, Fault::FileSizeLimit, Kept, kCoins, kCoinsEarned},
    {"FileSizeLimitWhileSaving", Contents::Profile, Fault::FileSizeLimitWhileSaving, Kept, kCoins, kCoinsEarned},
    {"NoFileHandleLeft", Contents::Profile, Fault::NoFileHandle, Untouched, kNone, kCoins},
    {"OneFileHandleLeft", Contents::Profile, Fault::OneFileHandle, Kept, kCoins, kCoinsEarned},
    {"ReadOnlyFolder", Contents::Profile, Fault::ReadOnlyFolder, Kept, kCoins, kCoinsEarned},
    {"ReadOnlyFolderWithUnsavedJournal", Contents::ProfileWithUnsavedJournal, Fault::ReadOnlyFolder, Kept,
     kCoinsInJournal, kCoinsEarned},
    // The journal's latest save cannot be read without its index: the older coins are shown,
    // and never written over the newer ones.
    {"ReadOnlyFolderJournalWithoutIndex", Contents::JournalWithoutIndex, Fault::ReadOnlyFolder, Untouched, kCoins,
     kCoinsInJournal},
    {"ReadOnlyMount", Contents::Profile, Fault::ReadOnlyMount, Kept, kCoins, kCoinsEarned},
    // Not a profile of this build: left alone, never written.
    {"DirectoryAtThePath", Contents::Directory, Fault::None, Untouched, kNone, kNone},
    {"FifoAtThePath", Contents::Fifo, Fault::None, Untouched, kNone, kNone},
    {"OtherProgramsDatabase", Contents::OtherProgramsDatabase, Fault::None, Untouched, kNone, kNone},
    {"NewerStoreFormat", Contents::NewerFormat, Fault::None, Untouched, kNone, kNone},
    // Damaged, but it cannot be moved aside: left as it is too.
    {"DamagedInAReadOnlyFolder", Contents::NotADatabase, Fault::ReadOnlyFolder, Untouched, kNone, kNone},
    // Every error class, injected, on any machine.
    {"CannotOpenForWriting", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Open, .file = VfsFile::MainDb, .code = SQLITE_CANTOPEN, .writableOpensOnly = true}},
    {"CannotOpenAtAll", Contents::Profile, Fault::Vfs, Untouched, kNone, kCoins,
     {.call = VfsCall::Open, .file = VfsFile::MainDb, .code = SQLITE_CANTOPEN}},
    {"CannotOpenTheJournal", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Open, .file = VfsFile::Wal, .code = SQLITE_CANTOPEN}},
    {"IndexCannotGrowDiskFull", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::ShmMap, .code = SQLITE_FULL}},
    {"IndexCannotGrowIoError", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::ShmMap, .code = SQLITE_IOERR_SHMSIZE}},
    {"JournalWriteDiskFull", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Write, .file = VfsFile::Wal, .code = SQLITE_FULL}},
    {"JournalWriteIoError", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Write, .file = VfsFile::Wal, .code = SQLITE_IOERR_WRITE}},
    {"FlushIoError", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Sync, .code = SQLITE_IOERR_FSYNC}, SettingsStore::Durability::PowerLoss},
    {"LockIoError", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Lock, .file = VfsFile::MainDb, .code = SQLITE_IOERR_LOCK}},
    {"LockBusy", Contents::Profile, Fault::Vfs, Kept, kCoins, kCoinsEarned,
     {.call = VfsCall::Lock, .file = VfsFile::MainDb, .code = SQLITE_BUSY}},
    {"ReadIoError", Contents::Profile, Fault::Vfs, Untouched, kNone, kCoins,
     {.call = VfsCall::Read, .file = VfsFile::MainDb, .code = SQLITE_IOERR_READ}},
    // Page 1 reads, the rest does not: the integrity check meets the error, not damage.
    {"ReadIoErrorPastTheFirstPage", Contents::Profile, Fault::Vfs, Untouched, kNone, kCoins,
     {.call = VfsCall::Read, .file = VfsFile::MainDb, .code = SQLITE_IOERR_READ, .fromOffset = kPageSize}},
    // The integrity check reports a free page it cannot read as text, not as an error.
    {"FreePageUnreadable", Contents::ProfileWithFreePages, Fault::FreePageUnreadable, Kept, kCoins, kCoinsEarned},
    {"JournalReadIoError", Contents::ProfileWithUnsavedJournal, Fault::Vfs, Untouched, kCoins, kCoinsInJournal,
     {.call = VfsCall::Read, .file = VfsFile::Wal, .code = SQLITE_IOERR_READ}},
};
// clang-format on

// --- what is at the path ---------------------------------------------------------------

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path Sibling(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

bool Exec(const fs::path& file, const char* sql, bool keepJournal = false) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
    if (ok && keepJournal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

/// The first page of the database's free list (0 when none), from the file's header.
int64_t FreelistTrunkPage(const fs::path& file) {
    const std::string header = ReadBytes(file).substr(0, 100);
    if (header.size() < 36) return 0;
    int64_t page = 0;
    for (int i = 32; i < 36; ++i) page = page * 256 + (unsigned char)header[i];
    return page;
}

std::string WriteContents(Contents contents, const fs::path& file) {
    auto profile = [&] {
        auto store = SettingsStore::Open(file);
        store->SetInt(kCoinsKey, kCoins);
        store->SetString("KEY_LIST_ID_OUTFITS_UNLOCK", ",0,3,");
        return store->Save() ? "" : "could not write the profile";
    };
    switch (contents) {
    case Contents::Profile: return profile();
    case Contents::ProfileWithFreePages: {
        if (std::string e = profile(); !e.empty()) return e;
        auto store = SettingsStore::Open(file);
        for (int i = 0; i < 400; ++i) store->SetString("record" + std::to_string(i), std::string(200, 'r'));
        if (!store->Save()) return "could not write the records";
        for (int i = 0; i < 400; ++i) store->DeleteKey("record" + std::to_string(i));
        if (!store->Save()) return "could not delete the records";
        store.reset();
        return FreelistTrunkPage(file) > 0 ? "" : "no page is on the free list";
    }
    case Contents::ProfileWithUnsavedJournal:
    case Contents::JournalWithoutIndex: {
        if (std::string e = profile(); !e.empty()) return e;
        // A run killed after a save: the save is in the -wal, the main file still holds the older one.
        const std::string sql = "UPDATE settings SET value = " + std::to_string(kCoinsInJournal) + " WHERE key = '" +
                                kCoinsKey + "'";
        if (!Exec(file, sql.c_str(), /*keepJournal=*/true)) return "could not leave a save in the journal";
        if (!fs::exists(Sibling(file, "-wal")) || !fs::exists(Sibling(file, "-shm"))) return "no journal was left";
        if (contents == Contents::JournalWithoutIndex) fs::remove(Sibling(file, "-shm"));
        return "";
    }
    case Contents::Directory: fs::create_directories(file / "inside"); return "";
    case Contents::Fifo: return mkfifo(file.c_str(), 0644) == 0 ? "" : std::string("mkfifo: ") + strerror(errno);
    case Contents::OtherProgramsDatabase:
        return Exec(file, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ann', 7)")
                   ? ""
                   : "could not write the database";
    case Contents::NotADatabase: {
        std::ofstream(file, std::ios::binary) << "this is not a database file at all, just text\n";
        return "";
    }
    case Contents::NewerFormat:
        return Exec(file, "CREATE TABLE settings(key TEXT PRIMARY KEY, type INTEGER, value);"
                          "INSERT INTO settings VALUES('MoneyInGame', 0, 100); PRAGMA user_version = 2")
                   ? ""
                   : "could not write the database";
    }
    return "unknown contents";
}

/// The profile's folder as found: its names, and the profile's type and bytes.
struct Snapshot {
    std::set<std::string> names;
    fs::file_type type = fs::file_type::none;
    std::string bytes;
};

Snapshot Snap(const fs::path& file) {
    Snapshot s;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) s.names.insert(entry.path().filename());
    s.type = fs::symlink_status(file, ec).type();
    if (s.type == fs::file_type::regular) s.bytes = ReadBytes(file); // never read a FIFO: it would block
    return s;
}

/// Empty when `now` shows the profile as it was `before`; else what changed.
std::string Changes(const Snapshot& before, const Snapshot& now, const fs::path& file) {
    std::string changes;
    if (now.type != before.type) changes += "the path changed its type; ";
    else if (now.bytes != before.bytes) changes += "the profile's bytes changed; ";
    const std::string name = file.filename();
    for (const std::string& n : now.names)
        if (!before.names.count(n) && n != name + "-wal" && n != name + "-shm") changes += "new file " + n + "; ";
    for (const std::string& n : before.names)
        if (!now.names.count(n)) changes += "gone: " + n + "; ";
    return changes;
}

// --- breaking the machine ----------------------------------------------------------------

std::string Errno(const std::string& what) { return what + ": " + strerror(errno); }

bool WriteSmallFile(const char* path, const std::string& text) {
    int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

/// A mount namespace of this process's own: as root, or as the owner of a new user namespace.
std::string EnterPrivateMounts() {
    if (unshare(CLONE_NEWNS) != 0) {
        const std::string asRoot = Errno("unshare(CLONE_NEWNS)");
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return "needs a private mount namespace: " + asRoot + ", and " + Errno("unshare(CLONE_NEWUSER)");
        WriteSmallFile("/proc/self/setgroups", "deny");
        if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return Errno("mapping the user namespace");
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Errno("making the mounts private");
    return "";
}

/// Turns the effective file-permission overrides of root on or off (they stay permitted).
bool SetPermissionOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        const unsigned bit = 1u << cap;
        if (on) data[0].effective |= data[0].permitted & bit;
        else data[0].effective &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}

/// Empty when nothing can be created in `folder`; else why something could.
std::string ExpectUnwritable(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return "";
    close(fd);
    unlink(probe.c_str());
    return "the folder stays writable here";
}

/// Writes `folder`/filler until the disk is full, then gives back `leaveFree` bytes.
std::string FillDisk(const fs::path& folder, off_t leaveFree) {
    const fs::path filler = folder / "filler";
    int fd = open(filler.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return Errno("creating the filler");
    const std::string block(64 * 1024, 'f');
    off_t size = 0;
    for (;;) {
        ssize_t n = write(fd, block.data(), block.size());
        if (n <= 0) break;
        size += n;
    }
    if (errno != ENOSPC) return Errno("filling the disk");
    if (leaveFree && ftruncate(fd, size > leaveFree ? size - leaveFree : 0) != 0) return Errno("making room");
    close(fd);
    return "";
}

/// The fault of one case in this (child) process: where the profile lives, how the machine is
/// broken and how it is mended.
class BrokenMachine {
public:
    explicit BrokenMachine(const FaultCase& c) : c_(c) {}

    /// Before the contents are written: a full disk is a small tmpfs in a mount namespace.
    std::string Prepare(const fs::path& folder) {
        if (c_.fault != Fault::FullDisk && c_.fault != Fault::FullDiskWhileSaving) return "";
        if (std::string e = EnterPrivateMounts(); !e.empty()) return e;
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) return Errno("mounting a tmpfs");
        return "";
    }

    /// Breaks the machine; a reason to skip when it cannot be broken this way here.
    std::string Inject(const fs::path& folder) {
        folder_ = folder;
        switch (c_.fault) {
        case Fault::None: return "";
        case Fault::FullDisk: return FillDisk(folder, 0);
        // Enough for the -shm index (32 KiB) and the first page of the -wal, not for a save of 64 KiB.
        case Fault::FullDiskWhileSaving: return FillDisk(folder, 40 * 1024);
        case Fault::FileSizeLimit: return LimitFileSize(0);
        case Fault::FileSizeLimitWhileSaving: return LimitFileSize(40 * 1024);
        case Fault::NoFileHandle: return LimitHandles(0);
        case Fault::OneFileHandle: return LimitHandles(1);
        case Fault::ReadOnlyFolder:
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.is_regular_file()) chmod(entry.path().c_str(), 0444);
            if (chmod(folder.c_str(), 0555) != 0) return Errno("chmod");
            if (geteuid() == 0 && !SetPermissionOverrides(false))
                return Errno("running as root, and cannot drop the capability that overrides permissions");
            return ExpectUnwritable(folder);
        case Fault::ReadOnlyMount:
            if (std::string e = EnterPrivateMounts(); !e.empty()) return e;
            if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                return Errno("mounting the folder read-only");
            return ExpectUnwritable(folder);
        case Fault::Vfs:
            vfs_.emplace();
            vfs_->Arm(c_.vfs);
            return "";
        case Fault::FreePageUnreadable: {
            const int64_t page = FreelistTrunkPage(folder / "profile.db");
            vfs_.emplace();
            vfs_->Arm({.call = VfsCall::Read, .file = VfsFile::MainDb, .code = SQLITE_IOERR_READ,
                       .fromOffset = (page - 1) * kPageSize, .toOffset = page * kPageSize});
            return "";
        }
        }
        return "unknown fault";
    }

    void Lift() {
        switch (c_.fault) {
        case Fault::FullDisk:
        case Fault::FullDiskWhileSaving: fs::remove(folder_ / "filler"); break;
        case Fault::FileSizeLimit:
        case Fault::FileSizeLimitWhileSaving:
        case Fault::NoFileHandle:
        case Fault::OneFileHandle: setrlimit(limited_, &before_); break;
        case Fault::ReadOnlyFolder:
            if (geteuid() == 0) SetPermissionOverrides(true);
            chmod(folder_.c_str(), 0755);
            for (const auto& entry : fs::directory_iterator(folder_))
                if (entry.is_regular_file()) chmod(entry.path().c_str(), 0644);
            break;
        case Fault::ReadOnlyMount: mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr); break;
        case Fault::Vfs:
        case Fault::FreePageUnreadable: vfs_->Lift(); break;
        case Fault::None: break;
        }
    }

private:
    std::string LimitFileSize(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of killing us
        return Limit(RLIMIT_FSIZE, bytes);
    }

    /// Leaves exactly `handles` descriptors free: the limit is the number of the next one after them.
    std::string LimitHandles(int handles) {
        std::vector<int> free;
        for (int i = 0; i <= handles; ++i) free.push_back(open("/dev/null", O_RDONLY));
        for (int fd : free) close(fd);
        return Limit(RLIMIT_NOFILE, rlim_t(free.back()));
    }

    std::string Limit(int resource, rlim_t soft) {
        limited_ = resource;
        if (getrlimit(resource, &before_) != 0) return Errno("getrlimit");
        rlimit lowered = before_;
        lowered.rlim_cur = soft;
        return setrlimit(resource, &lowered) == 0 ? "" : Errno("setrlimit");
    }

    const FaultCase& c_;
    fs::path folder_;
    int limited_ = 0;
    rlimit before_{};
    std::optional<FaultVfs> vfs_;
};

// --- one case ---------------------------------------------------------------------------

struct Report {
    std::string skip;
    std::vector<std::string> failures;
    void Expect(bool ok, const std::string& what) {
        if (!ok) failures.push_back(what);
    }
};

void RunCase(const FaultCase& c, const fs::path& folder, Report& r) {
    BrokenMachine machine(c);
    if ((r.skip = machine.Prepare(folder)) != "") return;
    const fs::path file = folder / "profile.db";
    if (std::string e = WriteContents(c.contents, file); !e.empty()) return r.Expect(false, e);
    const Snapshot before = Snap(file);
    if ((r.skip = machine.Inject(folder)) != "") return;

    {
        LogCapture log;
        auto store = SettingsStore::Open(file, c.durability, std::chrono::milliseconds(0));
        r.Expect(store->movedAsideFile().empty(), "moved aside to " + store->movedAsideFile().string());
        if (c.outcome == Kept) r.Expect(!store->IsMemoryOnly(), "memory only although the profile could be read");
        else r.Expect(store->IsMemoryOnly(), "not memory only although nothing current could be read");
        r.Expect(store->GetInt(kCoinsKey, kNone) == c.coinsShown,
                 "shows " + std::to_string(store->GetInt(kCoinsKey, kNone)) + " coins, not " +
                     std::to_string(c.coinsShown));

        store->SetInt(kCoinsKey, kCoinsEarned);
        store->SetString(kRecordsKey, kRecords);
        r.Expect(!store->Save(), "Save() reported success while the fault holds");
        r.Expect(store->status() != SettingsStore::Status::Saving, "reports Saving while the fault holds");
        r.Expect(log.Contains(LogLevel::Error, "progress is not being saved") &&
                     log.Contains(LogLevel::Error, file.string()),
                 "the log does not say that progress is not being saved");

        machine.Lift();
        const std::string changes = Changes(before, Snap(file), file);
        r.Expect(changes.empty(), "while the fault held: " + changes);

        const bool saved = store->Save();
        if (c.outcome == Kept) {
            r.Expect(saved, "Save() still fails once the fault is lifted");
            r.Expect(store->status() == SettingsStore::Status::Saving, "not Saving once a save worked");
            r.Expect(log.Contains(LogLevel::Info, "saving again"), "the log does not say saving works again");
        } else {
            r.Expect(!saved, "wrote into a profile it could not read");
        }
    }

    if (c.outcome == Untouched) {
        const std::string changes = Changes(before, Snap(file), file);
        r.Expect(changes.empty(), "after the run: " + changes);
    }
    if (c.coinsNextRun == kNone) return; // not a profile: nothing more to read
    LogCapture quiet;
    auto next = SettingsStore::Open(file);
    r.Expect(next->status() == SettingsStore::Status::Saving && next->movedAsideFile().empty(),
             "the next run cannot use the profile");
    r.Expect(next->GetInt(kCoinsKey, kNone) == c.coinsNextRun,
             "the next run reads " + std::to_string(next->GetInt(kCoinsKey, kNone)) + " coins, not " +
                 std::to_string(c.coinsNextRun));
    if (c.outcome == Kept) r.Expect(next->GetString(kRecordsKey) == kRecords, "the records saved with the coins are lost");
    r.Expect(next->GetString("KEY_LIST_ID_OUTFITS_UNLOCK") == ",0,3,", "a key not changed this run is lost");
    next.reset();
    r.Expect(IntegrityCheck(file) == "ok", "the integrity check fails: " + IntegrityCheck(file));
}

// --- the child ----------------------------------------------------------------------------

void Send(int fd, char kind, const std::string& text) {
    const uint32_t size = uint32_t(text.size());
    (void)!write(fd, &kind, 1);
    (void)!write(fd, &size, sizeof size);
    (void)!write(fd, text.data(), size);
}

/// Runs the case in a child with a time limit (a store that blocks on a FIFO never returns).
Report RunInChild(const FaultCase& c, const fs::path& folder) {
    int fds[2];
    Report r;
    if (pipe(fds) != 0) {
        r.Expect(false, Errno("pipe"));
        return r;
    }
    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(fds[0]);
        Report mine;
        RunCase(c, folder, mine);
        if (!mine.skip.empty()) Send(fds[1], 'S', mine.skip);
        for (const std::string& f : mine.failures) Send(fds[1], 'F', f);
        _exit(0);
    }
    close(fds[1]);
    std::string received;
    constexpr int kSeconds = 30;
    bool hung = false;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, kSeconds * 1000) <= 0) {
            hung = true;
            break;
        }
        char buffer[4096];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (hung) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (hung) r.Expect(false, "did not finish within " + std::to_string(kSeconds) + " s: the store blocked");
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        r.Expect(false, "the child died (status " + std::to_string(status) + ")");
    for (size_t at = 0; at + 5 <= received.size();) {
        const char kind = received[at];
        uint32_t size;
        std::memcpy(&size, received.data() + at + 1, sizeof size);
        const std::string text = received.substr(at + 5, size);
        at += 5 + size;
        if (kind == 'S') r.skip = text;
        else r.failures.push_back(text);
    }
    return r;
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ProfileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ProfileFaultTest, TheProfileIsKeptAndSavedIntoOnceTheFaultIsGone) {
    const FaultCase& c = GetParam();
    TempDirectory dir;
    const fs::path folder = dir.path() / "profile";
    fs::create_directories(folder);
    const Report r = RunInChild(c, folder);
    chmod(folder.c_str(), 0755); // for the clean-up, whatever the child left
    for (const std::string& f : r.failures) ADD_FAILURE() << f;
    if (!r.skip.empty() && r.failures.empty()) GTEST_SKIP() << c.name << " cannot be set up here: " << r.skip;
}

INSTANTIATE_TEST_SUITE_P(Faults, ProfileFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
