// SPDX-License-Identifier: MIT
#include "tempprefix.h"

#include "platform/prefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport
{

TempPrefix::TempPrefix()
    : m_oldHome(qgetenv("HOME"))
{
    // m_dir is declared before m_oldHome, so it is already constructed and its path is valid here.
    const QByteArray root = QFile::encodeName(m_dir.path());
    setenv("HOME", (root + "/home").constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/home/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/home/.config").constData(), 1);
    setenv("XDG_CACHE_HOME", (root + "/home/.cache").constData(), 1);
    // The runtime directory is made owner-only (0700) below, as the XDG base directory rules
    // require.
    setenv("XDG_RUNTIME_DIR", (root + "/run").constData(), 1);
    // The prefix directory itself is not created here; world() lays it out when first asked.
    setenv("VELLUMAX_PREFIX", (root + "/prefix").constData(), 1);
    QDir().mkpath(m_dir.path() + QStringLiteral("/home"));
    QDir().mkpath(m_dir.path() + QStringLiteral("/run"));
    QFile::setPermissions(m_dir.path() + QStringLiteral("/run"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TempPrefix::~TempPrefix()
{
    // Read-only leftovers of a test must not stop the clean-up.
    std::function<void(const QString&)> makeWritable = [&](const QString& path) {
        QFileInfo info(path);
        if (info.isSymLink())
            return;
        QFile::setPermissions(
            path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (info.isDir()) {
            for (const QString& e :
                QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                makeWritable(path + u'/' + e);
        }
    };
    // This runs before m_dir's own destructor, which is where QTemporaryDir deletes the tree.
    makeWritable(m_dir.path());
    unsetenv("VELLUMAX_PREFIX");
    // Of the variables the constructor set, only HOME is restored to its earlier value.
    setenv("HOME", m_oldHome.constData(), 1);
}

platform::DosWorld& TempPrefix::world()
{
    // The layout and the DosWorld are made once; later calls return the same object. A failed
    // layout fails the test but still constructs the world.
    if (!m_world) {
        platform::Status s = platform::ensurePrefixLayout(prefix());
        EXPECT_TRUE(s.ok()) << s.error().toStdString();
        m_world = std::make_unique<platform::DosWorld>(prefix());
    }
    return *m_world;
}

void TempPrefix::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = m_dir.path() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT in this void function returns early, so nothing is written when the file cannot be
    // opened.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

} // namespace testsupport
