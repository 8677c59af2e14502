#pragma once
// Shared by the services tests: a private profile directory, an engine whose settings store
// lives in it, and reading back the JSON-lines files the local services write.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

class TempProfile {
public:
    TempProfile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slowshot-services-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempProfile() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;
    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

inline engine::EngineConfig ConfigIn(const TempProfile& profile) {
    engine::EngineConfig c;
    c.deterministic = true;
    c.dataDirectory = profile.path();
    return c;
}

/// Every line of a JSON-lines file, parsed (ordered, as written).
inline std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}
