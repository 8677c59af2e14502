#pragma once
// Shared by the services tests: a private profile directory, an engine whose settings store
// lives in it, and reading back the JSON-lines files the local services write.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"
#include "support/EngineConfigIn.h"
#include "support/TempDirectory.h"

/// A profile folder of the services tests' own.
class TempProfile : public TempDirectory {
public:
    TempProfile() : TempDirectory("slowshot-services") {}
};

/// Every line of a JSON-lines file, parsed (ordered, as written).
inline std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

#include <initializer_list>
#include <string_view>

#include "services/platform/PlatformServices.h"

using namespace slowshot;

/// A run with the local services on a private profile. The flags go to the services before
/// anything uses them (default: loads answer at once, videos complete at once).
class ServicesWorld {
public:
    explicit ServicesWorld(std::initializer_list<std::string_view> flags = {"--ads-latency=0", "--headless"},
                           const std::string& servicesJson = "")
        : e_(Prepare(servicesJson)) {
        platform = slowshot::PlatformServices::Instance();
        const std::vector<std::string_view> args(flags);
        platform->ApplyArguments(args);
    }
    engine::Engine& e() { return e_; }
    const std::filesystem::path& dir() const { return profile_.path(); }
    const TempProfile& profile() const { return profile_; }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) e_.Tick(dt);
    }
    /// The analytics events written so far (user-property lines left out).
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : ReadLines(profile_.path() / "analytics" / "events.jsonl"))
            if (l.contains("name")) out.push_back(l);
        return out;
    }
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : Events())
            if (l["name"] == name) out.push_back(l);
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& l : Events()) out.push_back(l["name"].get<std::string>());
        return out;
    }
    std::vector<std::string> AttributionNames() const {
        std::vector<std::string> out;
        for (auto& l : ReadLines(profile_.path() / "analytics" / "attribution.jsonl"))
            out.push_back(l["name"].get<std::string>());
        return out;
    }
    std::vector<nlohmann::ordered_json> UserProperties() const {
        std::vector<nlohmann::ordered_json> out;
        for (auto& l : ReadLines(profile_.path() / "analytics" / "events.jsonl"))
            if (l.contains("userProperty")) out.push_back(l);
        return out;
    }

    slowshot::PlatformServices* platform = nullptr;

private:
    engine::EngineConfig Prepare(const std::string& servicesJson) {
        if (!servicesJson.empty()) profile_.Write("services.json", servicesJson);
        return ConfigIn(profile_.path());
    }
    TempProfile profile_;
    engine::Engine e_;
};
