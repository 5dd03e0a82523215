// SPDX-License-Identifier: MIT
#include "programruns.h"

#include "eventually.h"
#include "x11session.h"
#include "xwindows.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport
{

ProgramRuns::ProgramRuns(const X11Session& session)
    : m_session(session)
{
}

ProgramRuns::~ProgramRuns()
{
    // Every process this object started is killed and waited for up to 5 seconds each, so none
    // outlives the session it was given.
    for (auto& p : m_running) {
        p->kill();
        p->waitForFinished(5000);
    }
}

QProcess* ProgramRuns::start(const QString& program, const QStringList& arguments)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = m_session.environment();
    env.insert(QStringLiteral("VELLUMAX_DESKTOP"), QStringLiteral("none"));
    p->setProcessEnvironment(env);
    p->setProgram(program);
    p->setArguments(arguments);
    p->start();
    // EXPECT rather than ASSERT lets a failed start still be recorded and returned, so the caller
    // always gets a pointer.
    EXPECT_TRUE(p->waitForStarted()) << program.toStdString();
    m_running.push_back(std::move(p));
    // The QProcess stays owned here until destruction; vector growth moves only the unique_ptrs,
    // so the returned pointer stays valid.
    return m_running.back().get();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned long waitForWindow(const XWindows& x, const QString& title, const QString& windowClass, int timeoutMs)
{
    unsigned long window = 0;
    eventually(
        [&] {
            const QList<unsigned long> found = x.find(title, windowClass);
            // The first match in find's order is taken. It is retried every 50 ms (eventually's
            // default step) until it is nonzero or the timeout passes.
            window = found.isEmpty() ? 0 : found.first();
            return window != 0;
        },
        timeoutMs);
    // eventually's result is not needed: window stays 0 when nothing appeared.
    return window;
}

} // namespace testsupport
