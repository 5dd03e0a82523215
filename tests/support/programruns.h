// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace testsupport
{

class X11Session;
class XWindows;

// The programs an end-to-end test starts on its private X session: each
// runs with the session's environment (DISPLAY pointing there) and the
// desktop backend "none"; whatever still runs when the object goes is
// killed and waited for.
class ProgramRuns
{
public:
    explicit ProgramRuns(const X11Session& session);
    ~ProgramRuns();
    ProgramRuns(const ProgramRuns&) = delete;
    ProgramRuns& operator=(const ProgramRuns&) = delete;

    // Starts the program (failing the test when it cannot start).
    QProcess* start(const QString& program, const QStringList& arguments = {});

private:
    const X11Session& m_session;
    std::vector<std::unique_ptr<QProcess>> m_running;
};

// A file's bytes; empty when it cannot be read.
QByteArray readFile(const QString& path);

// The first window with exactly this title and window class, mapped or not,
// waiting up to timeoutMs for one to appear; 0 when none did.
unsigned long waitForWindow(const XWindows& x, const QString& title, const QString& windowClass, int timeoutMs = 20000);

} // namespace testsupport
