// SPDX-License-Identifier: MIT
#include "launcher.h"

#include "atomicfile.h"
#include "dosfiles.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform
{

namespace
{

// A descriptor that becomes readable when the process ends; -1 where the
// kernel has none (the child is then reaped at the next call).
int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// posix_spawn's attributes for a fresh program: no blocked signals and every
// signal at its default action, whatever this process set up for itself.
class SpawnAttributes
{
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&m_attr);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attr, &none);
        posix_spawnattr_setsigdefault(&m_attr, &all);
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&m_attr); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr;
};

} // namespace

struct HostLauncher::Impl {
    struct Started {
        pid_t pid = 0;
        int descriptor = -1;
        QSocketNotifier* notifier = nullptr;
    };

    explicit Impl(const DosFiles& dosFiles)
        : files(dosFiles)
    {
    }
    ~Impl()
    {
        // The children go on running; only our watch on them ends.
        for (auto& [id, child] : children)
            release(child);
    }

    static void release(Started& child)
    {
        delete child.notifier;
        child.notifier = nullptr;
        if (child.descriptor >= 0)
            ::close(child.descriptor);
        child.descriptor = -1;
    }

    // Reaps the child when it has ended; true when it no longer runs.
    bool reap(Child id)
    {
        const auto it = children.find(id);
        if (it == children.end())
            return true;
        pid_t result = 0;
        int status = 0;
        do {
            result = ::waitpid(it->second.pid, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result == 0)
            return false;
        if (result > 0 && WIFEXITED(status))
            endings[id] = WEXITSTATUS(status);
        else if (result > 0)
            endings[id] = -1;
        // The newest endings only: a resident caller starts children for
        // months and asks about few of them.
        while (endings.size() > kKeptEndings)
            endings.erase(endings.begin());
        // Ended and reaped now, or no longer ours to wait for (SIGCHLD
        // ignored by the process reaps children by itself).
        Started ended = it->second;
        children.erase(it);
        if (ended.notifier) {
            // It may be the notifier that is telling us right now.
            ended.notifier->setEnabled(false);
            ended.notifier->deleteLater();
            ended.notifier = nullptr;
        }
        release(ended);
        return true;
    }

    void reapAll()
    {
        std::vector<Child> ids;
        for (const auto& [id, child] : children)
            ids.push_back(id);
        for (Child id : ids)
            reap(id);
    }

    static constexpr std::size_t kKeptEndings = 64;

    const DosFiles& files;
    std::map<Child, Started> children;
    std::map<Child, int> endings; // exit status, -1 for a signal
    Child next = 1;
};

HostLauncher::HostLauncher(const DosFiles& files)
    : d(std::make_unique<Impl>(files))
{
}

HostLauncher::~HostLauncher() = default;

Result<Launcher::Child> HostLauncher::start(const QString& dosProgram, const QStringList& arguments)
{
    return startIn(dosProgram, arguments, QString());
}

Result<Launcher::Child> HostLauncher::startIn(
    const QString& dosProgram, const QStringList& arguments, const QString& hostDirectory)
{
    d->reapAll();
    const Result<QString> host = d->files.findExecutable(dosProgram);
    if (!host)
        return fail(host.error());

    std::vector<QByteArray> encoded;
    encoded.push_back(QFile::encodeName(host.value()));
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& a : encoded)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray directory = QFile::encodeName(hostDirectory);
    if (!hostDirectory.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.constData());
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, argv[0], &actions, attributes.get(), argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return fail(QStringLiteral("%1: %2").arg(dosProgram, systemError(error)));

    const Child id = d->next++;
    Impl::Started child;
    child.pid = pid;
    child.descriptor = openProcessDescriptor(pid);
    if (child.descriptor >= 0) {
        child.notifier = new QSocketNotifier(child.descriptor, QSocketNotifier::Read);
        QObject::connect(child.notifier, &QSocketNotifier::activated, [impl = d.get(), id] { impl->reap(id); });
    }
    d->children.emplace(id, child);
    return id;
}

bool HostLauncher::running(Child child) { return !d->reap(child); }

std::optional<int> HostLauncher::exitStatus(Child child)
{
    if (!d->reap(child))
        return std::nullopt;
    const auto it = d->endings.find(child);
    if (it == d->endings.end())
        return std::nullopt;
    return it->second;
}

std::int64_t HostLauncher::processId(Child child)
{
    if (d->reap(child))
        return 0;
    return d->children.at(child).pid;
}

} // namespace platform
