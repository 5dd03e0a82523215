// SPDX-License-Identifier: MIT
#pragma once

#include "platform/launcher.h"

#include <QList>
#include <QMap>
#include <QSet>

namespace fakes
{

// Starts nothing: records each start, fails every start while `failure` is
// set, and lets a test decide how long a child runs (by default it ends at
// once).
class FakeLauncher final : public platform::Launcher
{
public:
    struct Start {
        QString program;
        QStringList arguments;
    };

    platform::Result<Child> start(const QString& dosProgram, const QStringList& arguments) override
    {
        starts.append({ dosProgram, arguments });
        if (!failure.isEmpty())
            return platform::fail(failure);
        const auto child = static_cast<Child>(starts.size());
        if (childrenKeepRunning)
            runningChildren.insert(child);
        return child;
    }
    bool running(Child child) override { return runningChildren.contains(child); }
    std::optional<int> exitStatus(Child child) override
    {
        if (running(child) || child == 0 || child > static_cast<Child>(starts.size()))
            return std::nullopt;
        return exitStatuses.value(child, 0);
    }

    // Every child started so far ends.
    void endAll() { runningChildren.clear(); }
    int count() const { return static_cast<int>(starts.size()); }

    QList<Start> starts;
    QString failure;
    bool childrenKeepRunning = false;
    QSet<Child> runningChildren;
    QMap<Child, int> exitStatuses; // how a child ends; 0 when not given
};

} // namespace fakes
