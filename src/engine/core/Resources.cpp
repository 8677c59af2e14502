/*
 * Turns resource paths into files under one root folder and keeps what was parsed from them in
 * caches by path. A synchronous load looks in its cache, reads and parses on a miss, and stores
 * the result. An asynchronous one queues a shared state for the worker thread, which parses the
 * template and follows its needs; Update, run once per frame, then moves the results into the
 * caches and marks the request done. The caches are touched without a lock, so they belong to the
 * main thread, while mutex_ guards the queue, the claimed keys and the hand-over of a parsed
 * state.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"

namespace engine {

/// A need the loader prepared: a template (key "t|path") or a derived value (its key).
struct PreparedNeed {
    // One of tpl and derived is set; Update tells the two apart by testing tpl.
    std::string key;
    std::shared_ptr<const Template> tpl;
    std::shared_ptr<const void> derived;
};

// Shared by the caller's copies of the request, pending_ and the queue, so it outlives a caller
// that drops its request early.
struct ResourceRequest::State {
    std::string path;
    uint64_t issuedFrame = 0;
    bool prepare = true; // set when made, read by the worker
    // Written by the worker before `parsed` is set under the mutex, read after it by the main thread:
    bool parsed = false;
    std::shared_ptr<const Template> result;
    std::string error;
    std::vector<PreparedNeed> prepared;
    // Main thread only:
    bool done = false;
};

// A default-made request has no state and reports false here, so polling one waits forever;
// valid() tells the two apart.
bool ResourceRequest::isDone() const { return state_ && state_->done; }
std::shared_ptr<const Template> ResourceRequest::asset() const {
    return state_ && state_->done ? state_->result : nullptr;
}
const std::string& ResourceRequest::path() const {
    // Static, because the function returns a reference and a request without a state has no string
    // to refer to.
    static const std::string none;
    return state_ ? state_->path : none;
}

Resources::Resources(std::filesystem::path root, const TypeRegistry* types)
    : root_(std::move(root)), types_(types) {}

Resources::~Resources() {
    {
        // The flag is set under the mutex so that the worker cannot test it, miss the notification
        // and then sleep through the join below.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Reads no member but root_, so the loader thread may call it too. The order of the extensions is
// the precedence: with both DataGun.csv and DataGun.txt present, a text lookup returns the .csv.
std::optional<std::filesystem::path> Resources::Locate(std::string_view path, ResourceKind kind) const {
    if (path.empty()) return std::nullopt;
    std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    // Compares whole path components: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt; // a resource path never leaves resources/
    static const char* kTemplateExt[] = {".json"};
    static const char* kTextExt[] = {".csv", ".txt", ".json"};
    const char* const* exts = kind == ResourceKind::Text ? kTextExt : kTemplateExt;
    size_t n = kind == ResourceKind::Text ? 3 : 1;
    for (size_t i = 0; i < n; ++i) {
        // The extension is appended to the text, not put in with replace_extension, so a dot in
        // the name survives: "Map 1.5" becomes "Map 1.5.json".
        std::filesystem::path p = root_ / (std::string(path) + exts[i]);
        // The error_code overload reports a failed file query as false instead of throwing, so
        // such a file counts as not found.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

namespace {
// Binary mode keeps the bytes as stored, line endings included. An empty file gives an empty
// string; nullopt means it could not be opened.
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

std::optional<nlohmann::json> Resources::ReadJsonFile(std::string_view path, std::string& error) const {
    auto file = Locate(path, ResourceKind::Json);
    if (!file) {
        error = "Resource \"" + std::string(path) + "\" not found under " + root_.string();
        return std::nullopt;
    }
    auto text = ReadFile(*file);
    if (!text) {
        error = "Cannot read " + file->string();
        return std::nullopt;
    }
    std::optional<nlohmann::json> parsed = ParseJsonText(*text, error);
    if (!parsed) error = file->string() + ": " + error;
    return parsed;
}

// Called on a cache miss whether or not the build succeeded, so a failed key is claimed as well.
// The counters are the main thread's own; the lock is for claimed_, which the worker also uses.
void Resources::CountMainThreadBuild(const std::string& key) {
    ++mainThreadBuilds_;
    lastMainThreadBuild_ = key;
    std::lock_guard lock(mutex_);
    claimed_.insert(key); // the loader need not prepare it again
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
    std::string key(path);
    if (auto it = json_.find(key); it != json_.end()) return it->second;
    std::string error;
    std::optional<nlohmann::json> parsed = ReadJsonFile(path, error);
    ++mainThreadBuilds_;
    // Counted here without a claim, because the loader prepares templates and derived values but
    // no JSON documents.
    lastMainThreadBuild_ = "j|" + key;
    if (!parsed) {
        // A failure is not cached: the next call reads the file and logs again.
        Log::Error(error);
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

// Leaves the error to its caller, since it runs on both threads: LoadTemplate logs it at once,
// Load stores it for Update to log, and PrepareNeeds drops it.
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
    CountMainThreadBuild("t|" + key);
    if (!tpl) { Log::Error(error); return nullptr; }
    templates_[key] = tpl;
    return tpl;
}

// Test and insert happen under one lock, so of two callers with the same key exactly one gets
// true. A key stays claimed even when its build fails, until ClearCache.
bool Resources::Claim(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return claimed_.insert(key).second;
}

namespace {
/// A template path as a TemplateRef field holds it: "path" or {"template": "path"}.
void AddTemplatePath(const nlohmann::json& v, ResourceNeeds& needs) {
    // An object without "template" leaves p on the object itself, which is no string, so nothing
    // is added; null and empty strings are passed over too.
    const nlohmann::json* p = &v;
    if (v.is_object())
        if (auto it = v.find("template"); it != v.end()) p = &*it;
    if (p->is_string() && !p->get_ref<const std::string&>().empty()) needs.Template(p->get<std::string>());
}

// Gathers from two sources, the type's own needs function and its template-typed fields, through
// the whole node tree. The same path may be added twice; Claim drops the repeat later.
void CollectNeeds(const TemplateNode& node, ResourceNeeds& needs) {
    for (const TemplateComponent& c : node.components) {
        if (!c.type) continue;
        if (c.type->needs) c.type->needs(c.fields, needs);
        // Every template a field names (a bullet, an effect) is one its owner places.
        if (!c.fields.is_object()) continue;
        for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
            const FieldInfo* f = c.type->FindField(it.key());
            if (!f) continue;
            if (f->typeName == "template") AddTemplatePath(it.value(), needs);
            else if (f->typeName == "list of template" && it.value().is_array())
                for (const nlohmann::json& e : it.value()) AddTemplatePath(e, needs);
        }
    }
    for (const TemplateNode& child : node.children) CollectNeeds(child, needs);
}
} // namespace

// Depth first: a template goes into out before its own needs are followed. Load starts at depth 1.
void Resources::PrepareNeeds(const Template& tpl, std::vector<PreparedNeed>& out, int depth) const {
    // A template naming itself through its needs stops at the claim; the depth bounds a chain.
    if (depth > Template::kMaxNestedInstantiations) return;
    ResourceNeeds needs;
    CollectNeeds(tpl.root(), needs);
    for (const std::string& path : needs.templates_) {
        if (!Claim("t|" + path)) continue;
        std::string error; // a template that fails is left to the Awake that asks, which logs it
        std::shared_ptr<const Template> dep = LoadTemplateUncached(path, error);
        if (!dep) continue;
        out.push_back({"t|" + path, dep, nullptr});
        PrepareNeeds(*dep, out, depth + 1);
    }
    // Derived values are not followed further, and a failed build is left out, so the later
    // LoadDerived on the main thread builds it again.
    for (const ResourceNeeds::DerivedNeed& d : needs.derived_) {
        if (!Claim(d.key)) continue;
        std::string error;
        if (std::shared_ptr<const void> value = d.build(*this, d.path, error)) out.push_back({d.key, nullptr, value});
    }
}

void Resources::Load(ResourceRequest::State& job) const {
    std::string error;
    std::shared_ptr<const Template> tpl = LoadTemplateUncached(job.path, error);
    std::vector<PreparedNeed> prepared;
    if (tpl && job.prepare) PrepareNeeds(*tpl, prepared, 1);
    // Taken only after the parsing: the main thread is not held up by a long load, and Claim,
    // called from PrepareNeeds, locks this same non-recursive mutex.
    std::lock_guard lock(mutex_);
    job.result = std::move(tpl);
    job.error = std::move(error);
    job.prepared = std::move(prepared);
    job.parsed = true;
}

ResourceRequest Resources::LoadTemplateAsync(std::string_view path) {
    ResourceRequest req;
    req.state_ = std::make_shared<ResourceRequest::State>();
    req.state_->path = std::string(path);
    // The frame of the latest Update: a request made after Update(10) is reported done by
    // Update(11) at the earliest.
    req.state_->issuedFrame = frame_;
    req.state_->prepare = prepareNeeds_;
    if (auto it = templates_.find(req.state_->path); it != templates_.end()) {
        // No lock needed, as no other thread has seen this state yet.
        req.state_->result = it->second; // cached: still reports done on a later frame
        req.state_->parsed = true;
    } else if (kInBrowser) {
        // No threads in the browser: parsed now, still reported done on a later frame.
        Load(*req.state_);
    } else {
        std::lock_guard lock(mutex_);
        // The worker starts with the first request that needs it and then serves the rest in the
        // order queued.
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
            // Tested before the queue is looked at, so shutdown drops waiting jobs; one already
            // being loaded finishes first.
            if (stopping_) return;
            job = queue_.front();
            queue_.pop_front();
        }
        Load(*job);
        // Wakes Update, which in deterministic mode waits on this same condition variable for
        // parsed.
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
            // Blocks the frame until the worker has finished this request, so the completion frame
            // does not depend on thread timing.
            if (deterministic_) cv_.wait(lock, [&] { return st->parsed; });
            parsed = st->parsed;
        }
        if (!parsed) { ++i; continue; }
        // The worker is done with this state: what it prepared joins the caches (an entry the
        // main thread made meanwhile stays).
        for (PreparedNeed& p : st->prepared) {
            // Removes the "t|" prefix, as templates_ is keyed by the bare path: "t|Map/Map 3" is
            // stored under "Map/Map 3".
            if (p.tpl) templates_.emplace(p.key.substr(2), std::move(p.tpl));
            else derived_.emplace(p.key, std::move(p.derived));
        }
        st->prepared.clear();
        if (st->result) {
            auto [it, inserted] = templates_.emplace(st->path, st->result);
            st->result = it->second; // share the cached copy if another load won
        } else if (!st->error.empty()) {
            Log::Error(st->error);
        }
        // Set last, because asset() hands out the result once this is true.
        st->done = true;
        // st refers into this element, so it must not be used after the erase; i stays put, as the
        // next request has moved into its slot.
        pending_.erase(pending_.begin() + long(i));
    }
}

void Resources::ClearCache() {
    templates_.clear();
    json_.clear();
    derived_.clear();
    std::lock_guard lock(mutex_);
    // Claims must go with the caches, or the loader would skip needs that are no longer cached.
    claimed_.clear();
}

} // namespace engine
