#pragma once
// Loading game data by resource path. One place maps a path to its file:
//   template "Map/Map 3"        -> resources/Map/Map 3.json
//   text     "Config/DataGun"   -> resources/Config/DataGun.csv (or .txt, .json)
// Parsed templates and JSON documents are cached. Asynchronous loads parse on a
// worker thread (in the browser, which has no threads, when asked) and report done on a later frame; with SetDeterministic(true)
// (the fixed-step loop) a request always completes on the frame after it was made.
// With a template the loader also prepares what its components will load when they awake
// (ResourceNeeds, declared per type with TypeBuilder::Needs: the guns a soldier holds, the
// skeletons of its characters), so that building it on the main thread parses nothing.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

namespace engine {

enum class ResourceKind { Template, Text, Json };

class Resources;
struct PreparedNeed; // a need the loader prepared, on its way to the caches

/// What a template's components will load when they awake, gathered on the loader thread
/// from their fields. A derived value's builder runs on that thread too: it may only read
/// files (Resources::ReadJsonFile, Locate) and build a value that is immutable afterwards.
class ResourceNeeds {
public:
    template <class T>
    using Builder = std::shared_ptr<const T> (*)(const Resources& resources, std::string_view path, std::string& error);

    /// A template by resource path, prepared with its own needs in turn.
    void Template(std::string path) { templates_.push_back(std::move(path)); }
    /// A value built from a resource, cached as Resources::LoadDerived<T> caches it.
    template <class T>
    void Derived(std::string path, Builder<T> build) {
        derived_.push_back({DerivedKey<T>(path), std::move(path),
                            [build](const Resources& r, std::string_view p, std::string& e) -> std::shared_ptr<const void> {
                                return build(r, p, e);
                            }});
    }

    /// The cache key of a derived value (its type and its path).
    template <class T>
    static std::string DerivedKey(std::string_view path) {
        return std::string(typeid(T).name()) + '|' + std::string(path);
    }

private:
    friend class Resources;
    struct DerivedNeed {
        std::string key, path;
        std::function<std::shared_ptr<const void>(const Resources&, std::string_view, std::string&)> build;
    };
    std::vector<std::string> templates_;
    std::vector<DerivedNeed> derived_;
};

/// A pending asynchronous template load. Poll isDone() once per frame.
class ResourceRequest {
public:
    ResourceRequest() = default;
    bool isDone() const;
    bool valid() const { return bool(state_); }
    /// The loaded template once done; nullptr if it failed (the error is logged).
    std::shared_ptr<const Template> asset() const;
    const std::string& path() const;

private:
    friend class Resources;
    struct State;
    std::shared_ptr<State> state_;
};

class Resources {
public:
    Resources(std::filesystem::path root, const TypeRegistry* types);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& root() const { return root_; }
    /// The file a resource path names, if it exists. Rejects absolute paths and "..".
    std::optional<std::filesystem::path> Locate(std::string_view path, ResourceKind kind) const;
    bool Exists(std::string_view path, ResourceKind kind) const { return Locate(path, kind).has_value(); }

    /// Whole text of a text resource; logs an error naming the path when missing.
    std::optional<std::string> LoadText(std::string_view path);
    /// Parsed JSON resource ("<path>.json"), cached; nullptr and a logged error on failure.
    std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
    /// Parsed and validated template, cached; nullptr and a logged error on failure.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    /// Starts an asynchronous template load.
    ResourceRequest LoadTemplateAsync(std::string_view path);
    /// Drops cached templates and JSON (next load reads the files again).
    void ClearCache();

    /// A value built from a resource (a parsed skeleton, say), cached per path and type
    /// like templates: `build(path)` runs once and returns shared_ptr<const T>; a null
    /// result (the builder logs why) is not cached.
    template <class T, class Build>
    std::shared_ptr<const T> LoadDerived(std::string_view path, Build&& build) {
        std::string key = ResourceNeeds::DerivedKey<T>(path);
        if (auto it = derived_.find(key); it != derived_.end()) return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> value = build(path);
        CountMainThreadBuild(key);
        if (value) derived_[key] = value;
        return value;
    }

    /// Parses a JSON resource without the cache; safe on the loader thread (it touches no
    /// member that changes). nullopt with `error` set when missing or malformed.
    std::optional<nlohmann::json> ReadJsonFile(std::string_view path, std::string& error) const;

    /// Templates, JSON documents and derived values parsed on the main thread (a cache miss of
    /// LoadTemplate, LoadJson or LoadDerived), and the last one's key: what the level bench
    /// blames for a long load frame.
    uint64_t mainThreadBuilds() const { return mainThreadBuilds_; }
    const std::string& lastMainThreadBuild() const { return lastMainThreadBuild_; }

    /// Whether asynchronous loads prepare their templates' needs (on by default; off, the
    /// Awakes that ask parse them on the main thread, as before: the bench compares both).
    void SetPrepareNeeds(bool prepare) { prepareNeeds_ = prepare; }
    bool prepareNeeds() const { return prepareNeeds_; }

    void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }
    /// Called once per frame (EarlyUpdate): completes requests made on earlier frames.
    void Update(uint64_t frame);

    LayerNames& layers() { return layers_; }
    const LayerNames& layers() const { return layers_; }
    const TypeRegistry* types() const { return types_; }

    /// Parses a template from text (the worker and the synchronous path share this).
    std::shared_ptr<Template> ParseTemplate(const std::string& text, const std::string& path,
                                            const std::string& file, std::string& error) const;

private:
    std::shared_ptr<const Template> LoadTemplateUncached(const std::string& path, std::string& error) const;
    void WorkerLoop();
    /// Loads a request's template and, when asked, its needs (loader thread, or the browser's).
    void Load(ResourceRequest::State& job) const;
    void PrepareNeeds(const Template& tpl, std::vector<PreparedNeed>& out, int depth) const;
    /// True the first time a key is asked for since the cache was cleared (guarded).
    bool Claim(const std::string& key) const;
    void CountMainThreadBuild(const std::string& key);

    std::filesystem::path root_;
    const TypeRegistry* types_;
    LayerNames layers_;
    bool deterministic_ = false;
    bool prepareNeeds_ = true;
    uint64_t frame_ = 0;
    uint64_t mainThreadBuilds_ = 0;
    std::string lastMainThreadBuild_;

    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json_;
    std::unordered_map<std::string, std::shared_ptr<const void>> derived_;
    std::vector<ResourceRequest> pending_;

    mutable std::mutex mutex_;
    /// Keys of the templates ("t|path") and derived values prepared or cached since the last
    /// ClearCache, so that two requests do not prepare the same need (under mutex_).
    mutable std::unordered_set<std::string> claimed_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<ResourceRequest::State>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
