#pragma once
// A SQLite VFS that wraps the default one and makes chosen calls fail, the way SQLite's own
// tests inject faults: real files and a real SQLite, with an error exactly where a test asks
// for it. While it lives it is the default VFS, so the store under test uses it unchanged.
#include <sqlite3.h>

#include <cstdint>

/// The calls a fault can hit. The -shm index is reached through the main file (ShmMap, ShmLock).
enum class VfsCall { Open, Read, Write, Sync, Lock, ShmMap };

/// Which file a fault hits.
enum class VfsFile { Any, MainDb, Wal };

struct VfsFault {
    VfsCall call = VfsCall::Open;
    VfsFile file = VfsFile::Any;
    int code = SQLITE_IOERR;        // what the call answers
    bool writableOpensOnly = false; // Open: only opens that ask to write
    int64_t fromOffset = 0;         // Read / Write: only from this offset...
    int64_t toOffset = INT64_MAX;   // ...to this one (exclusive)
};

class FaultVfs {
public:
    FaultVfs();  // registers as the default VFS
    ~FaultVfs(); // the wrapped VFS is the default again
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// Every matching call fails with the fault's code until Lift().
    void Arm(const VfsFault& fault);
    void Lift() { armed_ = false; }
    /// How many calls of a kind reached the VFS (failed ones included).
    long Calls(VfsCall call) const { return calls_[int(call)]; }

    /// Whether this call fails now; counts it. Used by the wrapper's methods.
    bool Fails(VfsCall call, VfsFile file, int64_t offset = 0, bool writable = false);
    int code() const { return fault_.code; }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    VfsFault fault_;
    bool armed_ = false;
    long calls_[6] = {};
};
