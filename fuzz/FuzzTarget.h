#pragma once
// What every fuzz target does with a failed check: name the target and the check, then stop
// as a crash does, so that libFuzzer keeps the input as a finding.
#include <cstdio>
#include <string>

inline int FuzzCheck(const char* target, const std::string& failure) {
    if (failure.empty()) return 0;
    std::fprintf(stderr, "%s: %s\n", target, failure.c_str());
    __builtin_trap();
}
