// SPDX-License-Identifier: MIT
#pragma once

#include "platform/dosworld.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport
{

// A temporary home for one test: HOME, XDG_* and VELLUMAX_PREFIX point into
// a fresh directory, removed afterwards. The prefix is laid out on request.
class TempPrefix
{
public:
    TempPrefix();
    ~TempPrefix();

    QString root() const { return m_dir.path(); }
    QString prefix() const { return m_dir.path() + QStringLiteral("/prefix"); }
    QString driveC() const { return prefix() + QStringLiteral("/drive_c"); }
    // Lays out the prefix (failing the test when it cannot).
    platform::DosWorld& world();

    // Writes a host file below root(), making folders as needed.
    void writeFile(const QString& relativePath, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    std::unique_ptr<platform::DosWorld> m_world;
};

} // namespace testsupport
