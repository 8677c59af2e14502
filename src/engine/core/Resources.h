#pragma once
// Loading game data by resource path. One place maps a path to its file:
//   template "Map/Map 3"        -> resources/Map/Map 3.json
//   text     "Config/DataGun"   -> resources/Config/DataGun.csv (or .txt, .json)
// Parsed templates and JSON documents are cached. Asynchronous loads parse on a
// worker thread (in the browser, which has no threads, when asked) and report done on a later frame; with SetDeterministic(true)
// (the fixed-step loop) a request always completes on the frame after it was made.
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
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

namespace engine {

enum class ResourceKind { Template, Text, Json };

class Resources;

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
        std::string key = std::string(typeid(T).name()) + '|' + std::string(path);
        if (auto it = derived_.find(key); it != derived_.end()) return std::static_pointer_cast<const T>(it->second);
        std::shared_ptr<const T> value = build(path);
        if (value) derived_[key] = value;
        return value;
    }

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

    std::filesystem::path root_;
    const TypeRegistry* types_;
    LayerNames layers_;
    bool deterministic_ = false;
    uint64_t frame_ = 0;

    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json_;
    std::unordered_map<std::string, std::shared_ptr<const void>> derived_;
    std::vector<ResourceRequest> pending_;

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<ResourceRequest::State>> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
