#pragma once
// The player's key-value settings store: ints, floats and strings by key,
// kept in one SQLite database file per profile.
//
// Setting a value writes to memory at once; Save() commits everything written
// since the last save in one transaction. A Batch groups the saves of one step (a grant
// and what paid for it) into the one save of its end. A key holds one type at a time:
// reading it as another type returns the caller's default (an int key read with
// GetFloat gives the float default, not a converted value), and setting it with
// another type replaces both its value and its type.
//
// Only a file SQLite itself calls damaged (corrupt, not a database, a failed integrity
// check) is ever moved aside. Any other trouble (a full disk, an I/O error, a read-only
// folder, no file handle left) leaves the file where it is: the store plays on from what it
// could read and keeps saving for when the trouble passes (docs/storage.md).
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore {
public:
    /// How hard a save tries to reach the disk.
    enum class Durability {
        /// A completed save survives the process being killed at any moment (the default:
        /// the operating system still writes it out). A power cut may lose the last saves,
        /// never the database.
        Process,
        /// Every save is also flushed to the device before Save() returns; survives a power cut.
        PowerLoss,
    };

    /// Whether changes reach the file.
    enum class Status {
        /// Each Save() commits to the file.
        Saving,
        /// The profile was read (or there is none yet) but cannot be written for now: a full
        /// disk, a read-only folder, an I/O error, no file handle left. Changes stay in memory
        /// and Save() tries again, at most once per retry interval.
        ReadOnly,
        /// Nothing is written for the rest of the run: what is at the path could not be read
        /// (left as it is), is not a store of this game's format, or its latest saves could
        /// not be read. Changes live in memory only.
        MemoryOnly,
    };

    /// The least time between two tries of a failing save: a count-up saves every frame.
    static constexpr std::chrono::milliseconds kRetryInterval{3000};

    /// Opens (or creates) the store at `file`, creating its directory when missing. A damaged
    /// file is moved aside (renamed with a timestamp), the error is logged with its path, and
    /// a fresh store is started; any other trouble is logged and leaves the file as it is
    /// (see Status). Never returns nullptr.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file,
                                               Durability durability = Durability::Process,
                                               std::chrono::milliseconds retryInterval = kRetryInterval);
    /// Where profiles live: $SLOWSHOT_DATA_DIR, else $XDG_DATA_HOME/slowshot,
    /// else ~/.local/share/slowshot.
    static std::filesystem::path DefaultDirectory();

    virtual ~SettingsStore() = default;

    // Keys are views: a key spelled as a literal is looked up, and an existing key written,
    // without building a string (a kill's counters are read and written in the frame).

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, const std::string& value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    /// Makes room for `key` without setting it: it still reads as absent and nothing of it is
    /// saved, but its first write allocates nothing (counters first written in a level's frame).
    virtual void PrepareKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Commits every change since the last save in one transaction. False (and a logged
    /// error, once per run of failures) if nothing pending reached the file; the changes stay
    /// pending. While saves fail, a call within the retry interval of the last try returns
    /// false at once (no file access, no allocation). Once a save works again it is logged.
    /// While a Batch is open it commits nothing and returns true: the batch saves.
    virtual bool Save() = 0;
    /// Save() without waiting for the retry interval: the last chance at shutdown.
    virtual bool SaveNow() = 0;
    /// One step of changes that reach the file together or not at all. While a batch is
    /// open, Save() only defers; when the outermost batch closes it saves once, so every
    /// change made inside it (by any writer, however many saves they asked for) commits in
    /// one transaction. Batches nest. A kill before the end loses the whole step, never part.
    class Batch {
    public:
        explicit Batch(SettingsStore& store) : store_(store) { ++store_.openBatches_; }
        ~Batch() {
            if (--store_.openBatches_ == 0) store_.Save();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };
    /// True while a Batch is open: saves wait for its end.
    bool InBatch() const { return openBatches_ > 0; }
    virtual const std::filesystem::path& file() const = 0;

    virtual Status status() const = 0;
    /// True when the profile was read but changes are not reaching the file for now.
    bool IsReadOnly() const { return status() == Status::ReadOnly; }
    /// True when nothing is written for the rest of the run.
    bool IsMemoryOnly() const { return status() == Status::MemoryOnly; }
    /// Where a damaged file found by Open was moved; empty when none was.
    virtual const std::filesystem::path& movedAsideFile() const = 0;

private:
    int openBatches_ = 0;
};

} // namespace engine
