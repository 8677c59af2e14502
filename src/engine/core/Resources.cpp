#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace engine {

struct ResourceRequest::State {
    std::string path;
    uint64_t issuedFrame = 0;
    // Written by the worker under the mutex:
    bool parsed = false;
    std::shared_ptr<const Template> result;
    std::string error;
    // Main thread only:
    bool done = false;
};

bool ResourceRequest::isDone() const { return state_ && state_->done; }
std::shared_ptr<const Template> ResourceRequest::asset() const {
    return state_ && state_->done ? state_->result : nullptr;
}
const std::string& ResourceRequest::path() const {
    static const std::string none;
    return state_ ? state_->path : none;
}

Resources::Resources(std::filesystem::path root, const TypeRegistry* types)
    : root_(std::move(root)), types_(types) {}

Resources::~Resources() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path, ResourceKind kind) const {
    if (path.empty()) return std::nullopt;
    std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt; // a resource path never leaves resources/
    static const char* kTemplateExt[] = {".json"};
    static const char* kTextExt[] = {".csv", ".txt", ".json"};
    const char* const* exts = kind == ResourceKind::Text ? kTextExt : kTemplateExt;
    size_t n = kind == ResourceKind::Text ? 3 : 1;
    for (size_t i = 0; i < n; ++i) {
        std::filesystem::path p = root_ / (std::string(path) + exts[i]);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

namespace {
std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Locate(path, ResourceKind::Text);
    if (!file) {
        Log::Error("Text resource \"" + std::string(path) + "\" not found under " + root_.string());
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) Log::Error("Cannot read " + file->string());
    return text;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    std::string key(path);
    if (auto it = json_.find(key); it != json_.end()) return it->second;
    auto file = Locate(path, ResourceKind::Json);
    if (!file) {
        Log::Error("Resource \"" + key + "\" not found under " + root_.string());
        return nullptr;
    }
    auto text = ReadFile(*file);
    if (!text) { Log::Error("Cannot read " + file->string()); return nullptr; }
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJsonText(*text, error);
    if (!parsed) {
        Log::Error(file->string() + ": " + error);
        return nullptr;
    }
    auto doc = std::make_shared<const nlohmann::json>(std::move(*parsed));
    json_[key] = doc;
    return doc;
}

std::shared_ptr<Template> Resources::ParseTemplate(const std::string& text, const std::string& path,
                                                   const std::string& file, std::string& error) const {
    if (!types_) { error = file + ": no component registry"; return nullptr; }
    std::optional<nlohmann::json> doc = ParseJsonText(text, error);
    if (!doc) {
        error = file + ": " + error;
        return nullptr;
    }
    return Template::Parse(*doc, path, file, *types_, this, &layers_, error);
}

std::shared_ptr<const Template> Resources::LoadTemplateUncached(const std::string& path, std::string& error) const {
    auto file = Locate(path, ResourceKind::Template);
    if (!file) {
        error = "Template \"" + path + "\" not found under " + root_.string();
        return nullptr;
    }
    auto text = ReadFile(*file);
    if (!text) { error = "Cannot read " + file->string(); return nullptr; }
    return ParseTemplate(*text, path, file->string(), error);
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    std::string error;
    auto tpl = LoadTemplateUncached(key, error);
    if (!tpl) { Log::Error(error); return nullptr; }
    templates_[key] = tpl;
    return tpl;
}

ResourceRequest Resources::LoadTemplateAsync(std::string_view path) {
    ResourceRequest req;
    req.state_ = std::make_shared<ResourceRequest::State>();
    req.state_->path = std::string(path);
    req.state_->issuedFrame = frame_;
    if (auto it = templates_.find(req.state_->path); it != templates_.end()) {
        req.state_->result = it->second; // cached: still reports done on a later frame
        req.state_->parsed = true;
    } else if (kInBrowser) {
        // No threads in the browser: parsed now, still reported done on a later frame.
        std::string error;
        req.state_->result = LoadTemplateUncached(req.state_->path, error);
        req.state_->error = error;
        req.state_->parsed = true;
    } else {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
        queue_.push_back(req.state_);
        cv_.notify_one();
    }
    pending_.push_back(req);
    return req;
}

void Resources::WorkerLoop() {
    for (;;) {
        std::shared_ptr<ResourceRequest::State> job;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = queue_.front();
            queue_.pop_front();
        }
        std::string error;
        auto tpl = LoadTemplateUncached(job->path, error);
        {
            std::lock_guard lock(mutex_);
            job->result = tpl;
            job->error = error;
            job->parsed = true;
        }
        cv_.notify_all();
    }
}

void Resources::Update(uint64_t frame) {
    frame_ = frame;
    for (size_t i = 0; i < pending_.size();) {
        auto& st = pending_[i].state_;
        if (st->issuedFrame >= frame) { ++i; continue; } // never done in the frame it was made
        bool parsed;
        {
            std::unique_lock lock(mutex_);
            if (deterministic_) cv_.wait(lock, [&] { return st->parsed; });
            parsed = st->parsed;
        }
        if (!parsed) { ++i; continue; }
        if (st->result) {
            auto [it, inserted] = templates_.emplace(st->path, st->result);
            st->result = it->second; // share the cached copy if another load won
        } else if (!st->error.empty()) {
            Log::Error(st->error);
        }
        st->done = true;
        pending_.erase(pending_.begin() + long(i));
    }
}

void Resources::ClearCache() {
    templates_.clear();
    json_.clear();
    derived_.clear();
}

} // namespace engine
