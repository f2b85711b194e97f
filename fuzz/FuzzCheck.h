#pragma once
// A property a fuzz target asserts about the code it feeds: when it does not hold, the message goes
// to stderr and the process aborts, which libFuzzer keeps as a crash input and a replay reports.
#include <cstdio>
#include <cstdlib>
#include <string>

inline void FuzzCheck(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}
