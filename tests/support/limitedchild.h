// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>

namespace testsupport
{

// The sanitizers reserve terabytes of address space up front, so a limit on
// the address space cannot be set in their build; tests that need one skip.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

struct ChildLimits {
    qint64 extraMemory = 0; // bytes of address space over what the child has at the start; 0: no limit
    int cpuSeconds = 0; // processor time; 0: no limit
    int wallSeconds = 60; // real time
};

struct ChildOutcome {
    bool exited = false;
    int code = -1; // the body's result when it exited
    int signal = 0; // the signal that ended it otherwise
    bool ok() const { return exited && code == 0; }
    // "exited with 3", "killed by SIGXCPU", for messages.
    QString describe() const;
};

// Runs `body` in a forked child under the limits and reports how it ended:
// a body that runs out of memory or time ends the child, never the test.
// The body's return value is the child's exit code (a std::bad_alloc that
// escapes it exits with kEscapedBadAlloc); it must not use
// gtest's assertions (they would go unseen) and should only call code under
// test.
inline constexpr int kEscapedBadAlloc = 99;
ChildOutcome runInChild(const std::function<int()>& body, const ChildLimits& limits);

// Runs `body` in a forked child and kills it (SIGKILL) as soon as `ready`
// holds, polled every millisecond; then reaps it, so its process id names
// no running process. Returns false when the child ended first or `ready`
// did not come within timeoutMs.
bool killChildWhen(
    const std::function<void()>& body, const std::function<bool(qint64 pid)>& ready, int timeoutMs = 20000);

} // namespace testsupport
