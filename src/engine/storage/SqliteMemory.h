#pragma once
// SQLite's memory, recycled: the store saves in frames of play (a kill's counters), and each
// save's statements ask SQLite's allocator for the same few sizes again and again. Installed
// before SQLite starts (SettingsStore::Open does it), SQLite takes its blocks from lists of
// free blocks by size class, made in slabs, so that a save in steady state asks the C
// allocator for nothing. Blocks go back to their list, never to the system; the slabs stay
// reachable from the pool for the rest of the process (SQLite may free a block late at exit).
#include <cstdint>

namespace engine {

class SqliteMemory {
public:
    /// Makes SQLite use the pool. True once installed; false (SQLite keeps the C allocator,
    /// which works as well) when SQLite had started before the first call.
    static bool Install();
    static bool installed();
    /// Times the pool asked the C allocator for memory (a slab, or a block too large for one).
    static uint64_t systemAllocations();
    /// SQLite's blocks in use now.
    static uint64_t liveBlocks();
};

} // namespace engine
