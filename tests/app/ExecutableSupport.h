#pragma once
// Running the built slowshot executable from a test, as a shell would.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace slowshot::testing {

/// The executable of this build tree (build/<preset>/src/slowshot).
inline std::filesystem::path Executable() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "src" / "slowshot";
}

/// Runs a shell command; its exit status (-1 when it did not exit) and what it printed on
/// standard output, appended to `out`.
inline int RunAndRead(const std::string& command, std::string& out) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), int(buffer.size()), p)) out += buffer.data();
    int rc = ::pclose(p);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

} // namespace slowshot::testing
