// SPDX-License-Identifier: MIT
#include "limitedchild.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

namespace
{

// The child's address space now, from /proc/self/statm (in pages).
qint64 addressSpace()
{
    // The first field of /proc/self/statm is the total program size in pages, and multiplying by
    // the page size gives bytes: 5000 pages of 4096 bytes gives 20480000. An unreadable file gives
    // 0, so the cap is then extraMemory alone.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

} // namespace

QString ChildOutcome::describe() const
{
    if (exited)
        return QStringLiteral("exited with %1").arg(code);
    return QStringLiteral("killed by %1").arg(QString::fromLocal8Bit(::sigabbrev_np(signal)));
}

ChildOutcome runInChild(const std::function<int()>& body, const ChildLimits& limits)
{
    // A failed fork returns a default ChildOutcome: not exited, code -1, signal 0, so ok() is
    // false.
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (limits.extraMemory > 0) {
            // The limits are set only in the child, after the fork, so the test process keeps its
            // own. Soft and hard limits are equal, so the child cannot raise its cap again.
            const rlim_t cap = rlim_t(addressSpace() + limits.extraMemory);
            const rlimit as { cap, cap };
            ::setrlimit(RLIMIT_AS, &as);
        }
        if (limits.cpuSeconds > 0) {
            // The hard limit is one second above the soft one. The soft limit sends SIGXCPU, and
            // the hard limit ends a child that still runs with SIGKILL.
            const rlimit cpu { rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 1 };
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        ::alarm(unsigned(limits.wallSeconds));
        // _exit skips the atexit handlers and static destructors inherited from the parent, so
        // gtest's and Qt's state is not torn down a second time.
        int code = 0;
        try {
            code = body();
        } catch (const std::bad_alloc&) {
            code = kEscapedBadAlloc;
        }
        ::_exit(code);
    }
    int status = 0;
    // The wait is retried while a signal interrupts it, so the child is reaped before its status
    // is read.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    ChildOutcome outcome;
    outcome.exited = WIFEXITED(status);
    // Only the low eight bits of the body's result survive: a body returning 300 reports code 44.
    outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

bool killChildWhen(const std::function<void()>& body, const std::function<bool(qint64 pid)>& ready, int timeoutMs)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The child ends with 0 once body returns; it is expected to be killed before that.
        body();
        ::_exit(0);
    }
    bool caught = false;
    // Wall-clock time: a slow `ready` on a loaded machine must not stretch
    // the wait far past what the caller allowed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready(pid)) {
            caught = ::kill(pid, SIGKILL) == 0;
            break;
        }
        // The poll does not block (WNOHANG). A child that has already ended is reaped here, and
        // the function returns false.
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        ::usleep(1000);
    }
    // After the deadline the child is killed anyway, so the blocking wait below cannot hang on it.
    if (!caught)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    // The result is true only when this kill was delivered and the child's status confirms it died
    // by a signal.
    return caught && WIFSIGNALED(status);
}

} // namespace testsupport
