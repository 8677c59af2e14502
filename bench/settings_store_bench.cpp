// Cost of one coin count-up step: SetInt + Save on a profile-sized store, against the
// usual alternative of rewriting the whole store as one file (temporary file, flush, rename).
//
// Each benchmark times every step on its own and reports the median and the 99th
// percentile in microseconds; a summary with the ratios is printed at the end.
// The goal is a p99 under 1 ms, so a count-up that saves once per frame never costs a frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

struct Figures {
    double medianUs = 0, p99Us = 0;
};

/// Results by benchmark name, for the summary printed after the run.
std::map<std::string, Figures>& Results() {
    // Built on the first call and then shared, so the benchmarks can fill it while they run and
    // main can read it afterwards.
    static std::map<std::string, Figures> results;
    return results;
}

// Gives each benchmark a directory of its own, removed with its contents on destruction. Declare
// it before the store that keeps its file there, so that the store is destroyed first.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "slowshot-bench-XXXXXX").string();
        // Without a directory there is nothing to measure, so the whole run stops here.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~BenchDirectory() {
        std::error_code ec;
        // Errors go to ec, since an exception leaving a destructor would end the program.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// A profile of the size the game keeps: counters, unlocked guns with their skins, lists, stamps.
template <class SetInt, class SetString>
void FillProfile(SetInt setInt, SetString setString) {
    // These 25 keys, the 30 guns, the 20 skins and the 4 single strings below make the 79 keys
    // that main prints. Change the sum there along with this list.
    const char* counters[] = {"MapInGame", "MoneyInGame", "SpinInGame", "KillEnemy", "OpenNewGun", "OpenNewOutfit",
                              "KillEnemyWithPistol", "KillEnemyWithSubmachineGun", "KillEnemyWithAutomaticGun",
                              "KillEnemyWithSuperGun", "KillEnemyWithBaseGun", "Headshot", "KillBoss",
                              "KillBossWithPistol", "RewardMoney", "ShotAExplosionBox", "Die", "WatchAds",
                              "KEY_DAILY_MISSIONS", "KEY_ID_CURRENT_GUN_SELECTED", "KEY_ID_SKIN_GUN_SELECTED",
                              "KEY_ID_CURRENT_OUTFITS_SELECTED", "TRYSKIN", "CURENTSKIN", "NumberInterFail"};
    int n = 0;
    // Each counter gets its own value: 7 for the first, 14 for MoneyInGame, up to 175 for the
    // last.
    for (const char* k : counters) setInt(k, ++n * 7);
    for (int gun = 0; gun < 30; ++gun) setString(std::to_string(gun), ",1,2,4,");
    for (int skin = 0; skin < 20; ++skin) setInt("KEYSKIN" + std::to_string(skin), 1);
    setString("KEY_LIST_ID_OUTFITS_UNLOCK", ",0,1,2,3,4,5,6,7,8,9,");
    setString("KEY_LIST_ID_OUTFITS_VIEW", ",0,1,2,3,4,5,6,7,8,9,");
    setString("KEY_DATA_MISSIONS",
              R"({"listMissionDaily":[{"typeOfMission":0,"numberOfMissions":10,"numberMoneyReward":100},)"
              R"({"typeOfMission":8,"numberOfMissions":5,"numberMoneyReward":150},)"
              R"({"typeOfMission":13,"numberOfMissions":3,"numberMoneyReward":50}]})");
    setString("LASTTIMESPINFREE", "-8584929163842000000");
}

/// Times `step` once per iteration and records median and p99.
template <class Step>
void TimeSteps(benchmark::State& state, const std::string& name, Step step) {
    std::vector<double> samples;
    // Room for 65,536 samples, more than the largest iteration count registered below, so the
    // vector does not grow during the run.
    samples.reserve(1 << 16);
    int coins = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        // The count rises on every step, so each save has a changed value to write.
        if (!step(++coins)) {
            state.SkipWithError("save failed");
            // Leaves before the figures are stored, so a failed benchmark has no entry in Results
            // and the summary omits it.
            return;
        }
        auto t1 = std::chrono::steady_clock::now();
        // Stored after t1 is taken, so the bookkeeping is not part of any sample.
        samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Sorting turns the percentiles into plain indexes: with 20000 samples the median is at 10000
    // and the p99 at 19800.
    std::sort(samples.begin(), samples.end());
    Figures f;
    f.medianUs = samples[samples.size() / 2];
    f.p99Us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["median_us"] = f.medianUs;
    state.counters["p99_us"] = f.p99Us;
    Results()[name] = f;
}

void StoreSetIntSave(benchmark::State& state, SettingsStore::Durability durability, const char* name) {
    BenchDirectory dir;
    auto store = SettingsStore::Open(dir.path() / "profile.db", durability);
    FillProfile([&](const std::string& k, int v) { store->SetInt(k, v); },
                [&](const std::string& k, const std::string& v) { store->SetString(k, v); });
    // Saves the filled profile before timing starts, so the first step does not pay for all 79
    // keys.
    store->Save();
    const std::string key = "MoneyInGame";
    TimeSteps(state, name, [&](int coins) {
        store->SetInt(key, coins);
        return store->Save();
    });
}

/// The usual alternative: the whole store as one text file, rewritten on every save.
class WholeFileStore {
public:
    WholeFileStore(fs::path file, bool flush) : file_(std::move(file)), flush_(flush) {
        temp_ = file_;
        // The temporary file sits beside the target, which keeps both on one file system, as
        // rename requires.
        temp_ += ".tmp";
        buffer_.reserve(8192);
    }
    std::map<std::string, std::string> values; // typed as text: "i:12", "s:,1,2,"

    bool Save() {
        // clear keeps the buffer's capacity, so later saves reuse the memory.
        buffer_.clear();
        for (const auto& [k, v] : values) {
            buffer_ += k;
            buffer_ += '\t';
            buffer_ += v;
            buffer_ += '\n';
        }
        // O_TRUNC discards whatever an earlier save left in the temporary file.
        int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        // A short write counts as a failure, so a partial file is not renamed over the good one.
        bool ok = ::write(fd, buffer_.data(), buffer_.size()) == ssize_t(buffer_.size());
        // The flush has to come before the rename; otherwise a power cut could leave the final
        // name pointing at contents that never reached the disk.
        if (flush_) ok = ok && ::fsync(fd) == 0;
        // close stands first in the condition so that it runs even when the write or flush failed,
        // and the descriptor is released either way.
        ok = ::close(fd) == 0 && ok;
        // The old file is replaced only after every earlier step succeeded; until then it stays
        // whole.
        return ok && ::rename(temp_.c_str(), file_.c_str()) == 0;
    }

private:
    fs::path file_, temp_;
    bool flush_;
    std::string buffer_;
};

void FileRewrite(benchmark::State& state, bool flush, const char* name) {
    BenchDirectory dir;
    WholeFileStore store(dir.path() / "profile.txt", flush);
    // The prefix keeps the type in the text: the integer 14 is stored as "i:14".
    FillProfile([&](const std::string& k, int v) { store.values[k] = "i:" + std::to_string(v); },
                [&](const std::string& k, const std::string& v) { store.values[k] = "s:" + v; });
    store.Save();
    // References into a std::map stay valid while other entries change, so the step updates the
    // value without a lookup.
    std::string& money = store.values["MoneyInGame"];
    TimeSteps(state, name, [&](int coins) {
        money = "i:" + std::to_string(coins);
        return store.Save();
    });
}

// The last argument is the key under which main looks the figures up, so the two must match.
void BM_Store_SetIntSave(benchmark::State& s) { StoreSetIntSave(s, SettingsStore::Durability::Process, "store"); }
void BM_Store_SetIntSave_PowerLoss(benchmark::State& s) {
    StoreSetIntSave(s, SettingsStore::Durability::PowerLoss, "store_powerloss");
}
void BM_FileRewrite_Rename(benchmark::State& s) { FileRewrite(s, false, "file"); }
void BM_FileRewrite_FsyncRename(benchmark::State& s) { FileRewrite(s, true, "file_fsync"); }

// Counts are fixed so the percentiles rest on known sample sizes: 20000 leave about 200 samples
// above the p99, while the flushed variants use 2000 and leave about 20.
BENCHMARK(BM_Store_SetIntSave)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileRewrite_Rename)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Store_SetIntSave_PowerLoss)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileRewrite_FsyncRename)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the summary needs the results of the finished run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& r = Results();
    auto line = [&](const char* label, const char* key) {
        // A benchmark that was filtered out or failed has no entry; checking first also keeps
        // r[key] from inserting a row of zeros.
        if (!r.count(key)) return;
        std::printf("  %-44s median %8.1f us   p99 %8.1f us\n", label, r[key].medianUs, r[key].p99Us);
    };
    std::printf("\nSetInt + Save on a profile of %d keys:\n", 25 + 30 + 20 + 4);
    line("settings store (survives kill -9)", "store");
    line("whole file: write temp, rename", "file");
    line("settings store, flushed (survives power cut)", "store_powerloss");
    line("whole file: write temp, fsync, rename", "file_fsync");
    // Divides b by a, so a file median of 50 us against a store median of 20 us prints 2.50x.
    auto ratio = [&](const char* label, const char* a, const char* b) {
        if (!r.count(a) || !r.count(b)) return;
        std::printf("  %-44s median %.2fx   p99 %.2fx\n", label, r[b].medianUs / r[a].medianUs,
                    r[b].p99Us / r[a].p99Us);
    };
    std::printf("Whole-file time / store time (above 1: the store is faster):\n");
    ratio("same durability, no flush", "store", "file");
    ratio("same durability, flushed", "store_powerloss", "file_fsync");
    // The verdict covers the unflushed store only, and is printed without affecting the exit
    // status.
    if (r.count("store"))
        std::printf("Goal p99 < 1000 us: %s\n", r["store"].p99Us < 1000.0 ? "met" : "NOT met");
    return 0;
}
