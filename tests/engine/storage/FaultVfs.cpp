/*
 * Passes SQLite's file calls on to the default VFS and answers some of them with an error when a
 * fault is armed. The constructor registers the wrapper, so SQLite calls Open here. Open ties each
 * file to kMethods, and later calls on that file unwrap it and forward to the wrapped file. Open,
 * Read, Write, Sync, Lock and ShmMap first ask FaultVfs::Fails, which counts the call and matches
 * it against the fault. They reach the one live FaultVfs through a shared pointer, so connections
 * must be closed before it is destroyed.
 */
#include "FaultVfs.h"

#include <stdexcept>

namespace {

// SQLite's callbacks carry no FaultVfs, and pAppData already holds the wrapped VFS, so they find
// the instance here.
FaultVfs* active = nullptr;

/// Our file: which file it is, then the wrapped VFS's own file object right behind it.
struct ShimFile {
    // Must stay first: SQLite passes a pointer to this member, and the helpers below cast it back
    // to ShimFile.
    sqlite3_file base;
    VfsFile kind;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
VfsFile Kind(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->kind; }

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods->xClose(Real(f));
    f->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    // Checked before forwarding, so a failed read leaves the buffer untouched.
    if (active->Fails(VfsCall::Read, Kind(f), offset)) return active->code();
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (active->Fails(VfsCall::Write, Kind(f), offset)) return active->code();
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    // No offset is given, so it counts as 0: a fault whose fromOffset is above 0 never hits a
    // sync.
    if (active->Fails(VfsCall::Sync, Kind(f))) return active->code();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
    if (active->Fails(VfsCall::Lock, Kind(f))) return active->code();
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    if (active->Fails(VfsCall::ShmMap, Kind(f))) {
        *out = nullptr;
        return active->code();
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), offset, p); }

// clang-format off
const sqlite3_io_methods kMethods = {
    3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock, FileControl, SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch,
};
// clang-format on

sqlite3_vfs* RealVfs(sqlite3_vfs* v) { return static_cast<sqlite3_vfs*>(v->pAppData); }

int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // SQLite calls xClose only where pMethods is set, so null keeps an injected open failure from
    // closing a file that was never opened.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Other files, such as temporary ones, become Any and are hit only by a fault that names no
    // particular file.
    shim->kind = (flags & SQLITE_OPEN_MAIN_DB) ? VfsFile::MainDb
        : (flags & SQLITE_OPEN_WAL)            ? VfsFile::Wal
                                               : VfsFile::Any;
    if (active->Fails(VfsCall::Open, shim->kind, 0, (flags & SQLITE_OPEN_READWRITE) != 0)) return active->code();
    int rc = RealVfs(v)->xOpen(RealVfs(v), name, shim->real, flags, outFlags);
    // Tests pMethods, not rc: an open that failed but set its methods must still be closed,
    // through our Close.
    if (shim->real->pMethods) shim->base.pMethods = &kMethods; // the unix VFS's files are version 3, as ours
    return rc;
}
int Delete(sqlite3_vfs* v, const char* name, int syncDir) { return RealVfs(v)->xDelete(RealVfs(v), name, syncDir); }
int Access(sqlite3_vfs* v, const char* name, int flags, int* out) {
    return RealVfs(v)->xAccess(RealVfs(v), name, flags, out);
}
int FullPathname(sqlite3_vfs* v, const char* name, int size, char* out) {
    return RealVfs(v)->xFullPathname(RealVfs(v), name, size, out);
}
void* DlOpen(sqlite3_vfs* v, const char* name) { return RealVfs(v)->xDlOpen(RealVfs(v), name); }
void DlError(sqlite3_vfs* v, int size, char* out) { RealVfs(v)->xDlError(RealVfs(v), size, out); }
void (*DlSym(sqlite3_vfs* v, void* lib, const char* symbol))(void) {
    return RealVfs(v)->xDlSym(RealVfs(v), lib, symbol);
}
void DlClose(sqlite3_vfs* v, void* lib) { RealVfs(v)->xDlClose(RealVfs(v), lib); }
int Randomness(sqlite3_vfs* v, int size, char* out) { return RealVfs(v)->xRandomness(RealVfs(v), size, out); }
int Sleep(sqlite3_vfs* v, int micros) { return RealVfs(v)->xSleep(RealVfs(v), micros); }
int CurrentTime(sqlite3_vfs* v, double* out) { return RealVfs(v)->xCurrentTime(RealVfs(v), out); }
int GetLastError(sqlite3_vfs* v, int size, char* out) { return RealVfs(v)->xGetLastError(RealVfs(v), size, out); }
int CurrentTimeInt64(sqlite3_vfs* v, sqlite3_int64* out) { return RealVfs(v)->xCurrentTimeInt64(RealVfs(v), out); }

} // namespace

FaultVfs::FaultVfs() {
    if (active) throw std::logic_error("one FaultVfs at a time");
    // Looked up before registering; afterwards the default would be this wrapper, forwarding to
    // itself.
    real_ = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which the wrapper forwards.
    if (!real_ || real_->iVersion < 2) throw std::logic_error("no usable default VFS");
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes per file, enough for both objects: a 24-byte shim and a
    // 120-byte wrapped file would need 144.
    vfs_.szOsFile = int(sizeof(ShimFile)) + real_->szOsFile;
    vfs_.mxPathname = real_->mxPathname;
    vfs_.zName = "fault-injection";
    vfs_.pAppData = real_;
    vfs_.xOpen = Open;
    vfs_.xDelete = Delete;
    vfs_.xAccess = Access;
    vfs_.xFullPathname = FullPathname;
    vfs_.xDlOpen = DlOpen;
    vfs_.xDlError = DlError;
    vfs_.xDlSym = DlSym;
    vfs_.xDlClose = DlClose;
    vfs_.xRandomness = Randomness;
    vfs_.xSleep = Sleep;
    vfs_.xCurrentTime = CurrentTime;
    vfs_.xGetLastError = GetLastError;
    vfs_.xCurrentTimeInt64 = CurrentTimeInt64;
    // Set before registering, so the first Open already finds it.
    active = this;
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    active = nullptr;
}

// Replaces any earlier fault; the call counts carry on.
void FaultVfs::Arm(const VfsFault& fault) {
    fault_ = fault;
    armed_ = true;
}

bool FaultVfs::Fails(VfsCall call, VfsFile file, int64_t offset, bool writable) {
    // The enum value is the index, so a new VfsCall also needs a larger calls_.
    ++calls_[int(call)];
    if (!armed_ || fault_.call != call) return false;
    if (fault_.file != VfsFile::Any && fault_.file != file) return false;
    if (call == VfsCall::Open && fault_.writableOpensOnly && !writable) return false;
    // Only the starting offset is tested. With a range of 8192 to 12288, a read at 8192 fails and
    // one at 12288 passes.
    return offset >= fault_.fromOffset && offset < fault_.toOffset;
}
