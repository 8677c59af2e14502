#pragma once
// A stand-in for the desktop's opener (xdg-open): a script first on PATH for the scope of a
// test that records each argument it was given (NUL-separated, in order) and exits with the
// status the test chose.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

class StandInOpener {
public:
    explicit StandInOpener(int exitStatus = 0) : dir_("slowshot-opener") {
        record_ = dir_.path() / "argv";
        const auto script = dir_.path() / "xdg-open";
        {
            std::ofstream out(script);
            out << "#!/bin/sh\n"
                << ": > '" << record_.string() << ".tmp'\n"
                << "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" << record_.string() << ".tmp'; done\n"
                << "mv '" << record_.string() << ".tmp' '" << record_.string() << "'\n"
                << "exit " << exitStatus << "\n";
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        if (const char* old = std::getenv("PATH")) oldPath_ = old;
        setenv("PATH", (dir_.path().string() + ":" + oldPath_.value_or("/usr/bin:/bin")).c_str(), 1);
    }
    ~StandInOpener() {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
        else unsetenv("PATH");
    }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    /// Whether the opener has run (and finished writing what it was given).
    bool Ran() const { return std::filesystem::exists(record_); }
    /// The arguments of its last run, without the program's own name.
    std::vector<std::string> Arguments() const {
        std::ifstream in(record_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        std::vector<std::string> out;
        std::string all = s.str();
        for (size_t start = 0; start < all.size();) {
            const size_t end = all.find('\0', start);
            out.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return out;
    }

private:
    TempDirectory dir_;
    std::filesystem::path record_;
    std::optional<std::string> oldPath_;
};

/// PATH without any opener for the scope of a test.
class NoOpenerOnPath {
public:
    NoOpenerOnPath() : dir_("slowshot-no-opener") {
        if (const char* old = std::getenv("PATH")) oldPath_ = old;
        setenv("PATH", dir_.path().c_str(), 1);
    }
    ~NoOpenerOnPath() {
        if (oldPath_) setenv("PATH", oldPath_->c_str(), 1);
        else unsetenv("PATH");
    }

private:
    TempDirectory dir_;
    std::optional<std::string> oldPath_;
};
