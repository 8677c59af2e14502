#pragma once
// The checked-in seed corpus of a fuzz target (fuzz/corpus/<target>/), for the tests that
// replay it through the target's own entry point under the normal test build.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

/// Every file of the target's corpus, by name, with its bytes.
inline std::vector<std::pair<std::string, std::string>> FuzzCorpus(const std::string& target) {
    // This header is tests/support/FuzzCorpus.h; the corpora live in fuzz/corpus/ at the root.
    const std::filesystem::path dir =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / "corpus" / target;
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files.emplace_back(entry.path().filename().string(), bytes.str());
    }
    std::sort(files.begin(), files.end());
    return files;
}
