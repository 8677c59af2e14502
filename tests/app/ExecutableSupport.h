#pragma once
// Running the built slowshot executable from a test, as a shell would.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

/// Starts the executable with `args` as a child process, `env` (NAME=value) added to this
/// process's environment and its standard output and error written to `output`; its pid, or
/// -1. The child dies with the test (a crashed test leaves no game running).
inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::filesystem::path& output) {
    const std::string exe = Executable().string();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
}

/// Waits for the child; its exit code, or 128 + the signal that ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace slowshot::testing
